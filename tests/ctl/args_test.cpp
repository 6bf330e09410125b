// ostractl's command line and its settings as key=value pairs: what each accepts, that the
// desk takes the request made of them, and how each refusal reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctl/args.h"
#include "mixer/remote.h"
#include "remote/words.h"

namespace {

// The shared tail of the input and output faders' refusal message, after the key name. The ranges
// fit 1.5 dB a position: twelve positions span 0 to +18.0, so +12.0 is pos:8 and +4.5 is pos:3.
const char StripTakes[] = "takes levels from 0 dB to +18.0 or pos:0 to pos:12, one for both sides or LEFT,RIGHT";
const char MasterTakes[] =
    "master takes levels from -48.0 to 0 dB or pos:0 to pos:32, one for both sides or LEFT,RIGHT";

// Parses one pair into a fresh set request and expects it to be accepted. On a refusal the failure
// shows the pair and the parser's error, and the request still comes back so the field checks can
// report what they saw.
RemoteRequest SetRequestOf(const std::string& pair)
{
    RemoteRequest request = NewRemoteRequest(RemoteSet);
    std::string error;
    EXPECT_TRUE(ParsePair(pair, &request, &error)) << pair << ": " << error;
    return request;
}

// Expects the pair to be refused and the request's changes to stay 0. A refused pair must leave no
// change bit behind, so nothing half-parsed can reach the desk. Returns the error text for
// comparison.
std::string ErrorOf(const std::string& pair)
{
    RemoteRequest request = NewRemoteRequest(RemoteSet);
    std::string error;
    EXPECT_FALSE(ParsePair(pair, &request, &error)) << pair;
    EXPECT_EQ(request.changes, 0u) << pair;
    return error;
}

}  // namespace

// Each accepted pair must set exactly its own change bit, with no other bit in `changes`, and
// store the value in the field that bit names. Rounding sits at half a position: +0.74/1.5 is just
// under 0.5, so pos:0. +0.75 is exactly half, so pos:1. On the master, -0.7 and -0.75 both round
// up to 32.
TEST(SetPairs, EachKeyTakesTheValuesOfItsControl)
{
    struct Case {
        const char* pair;
        uint32_t bit;
        // A pointer to the request's member, read back with `r.*field`. It is null for a fader,
        // whose two sides are found in `r.fader[entry]` instead.
        int32_t RemoteRequest::*field;  // null for a fader: `entry`
        int entry;
        // For a fader this is the left side and `right` is the right side. A single level given,
        // as in "input=12", must fill both sides with the same position.
        int32_t value;  // the field, or the fader's left side
        int32_t right;
    } cases[] = {
        {"source=line", ChangesSource, &RemoteRequest::source, 0, 0, 0},
        {"source=CD", ChangesSource, &RemoteRequest::source, 0, 1, 0},
        {"source=mic", ChangesSource, &RemoteRequest::source, 0, 2, 0},
        {"source=all", ChangesSource, &RemoteRequest::source, 0, 3, 0},
        {"boost=on", ChangesBoost, &RemoteRequest::boost, 0, 1, 0},
        {"boost=OFF", ChangesBoost, &RemoteRequest::boost, 0, 0, 0},
        {"phantom=on", ChangesPhantom, &RemoteRequest::phantom, 0, 1, 0},
        {"monitor=off", ChangesMonitor, &RemoteRequest::monitor, 0, 0, 0},
        // Levels as the labels show them, snapped to the nearest position; one side is both.
        {"input=+12.0", ChangesInput, nullptr, InputFader, 8, 8},
        {"input=12", ChangesInput, nullptr, InputFader, 8, 8},
        {"input=+6,+3", ChangesInput, nullptr, InputFader, 4, 2},
        {"input=0 dB", ChangesInput, nullptr, InputFader, 0, 0},
        {"input=+18.0", ChangesInput, nullptr, InputFader, 12, 12},
        {"input=+13", ChangesInput, nullptr, InputFader, 9, 9},
        {"input=+0.74", ChangesInput, nullptr, InputFader, 0, 0},
        {"input=+0.75", ChangesInput, nullptr, InputFader, 1, 1},  // halfway: the higher position
        {"input=-0.7", ChangesInput, nullptr, InputFader, 0, 0},
        {"input= +4.5dB , 3 ", ChangesInput, nullptr, InputFader, 3, 2},
        {"input=pos:12,pos:0", ChangesInput, nullptr, InputFader, 12, 0},
        {"output=POS:5", ChangesOutput, nullptr, OutputFader, 5, 5},
        {"master=0 dB", ChangesMaster, nullptr, MasterFader, 32, 32},
        {"master=-6", ChangesMaster, nullptr, MasterFader, 28, 28},
        {"master=-48.0", ChangesMaster, nullptr, MasterFader, 0, 0},
        {"master=-1.5,-0.7", ChangesMaster, nullptr, MasterFader, 31, 32},
        {"master=-0.75", ChangesMaster, nullptr, MasterFader, 32, 32},
        {"master=+0.7", ChangesMaster, nullptr, MasterFader, 32, 32},
        {"master=pos:0,pos:32", ChangesMaster, nullptr, MasterFader, 0, 32},
        {"latency=48", ChangesLatency, &RemoteRequest::latency, 0, 48, 0},
        {"latency=2048", ChangesLatency, &RemoteRequest::latency, 0, 2048, 0},
        {"rate=auto", ChangesRate, &RemoteRequest::rate, 0, AutoRate, 0},
        {"rate=Auto", ChangesRate, &RemoteRequest::rate, 0, AutoRate, 0},
        {"rate=44100", ChangesRate, &RemoteRequest::rate, 0, 44100, 0},
        {"rate=32000", ChangesRate, &RemoteRequest::rate, 0, 32000, 0},
        {"wheel=1", ChangesWheel, &RemoteRequest::wheel, 0, 1, 0},
        {"wheel=16", ChangesWheel, &RemoteRequest::wheel, 0, 16, 0},
    };
    // All cases run even after one fails; each failure message carries the pair so the failing row
    // can be found.
    for (const Case& c : cases) {
        RemoteRequest r = SetRequestOf(c.pair);
        EXPECT_EQ(r.changes, c.bit) << c.pair;
        // The switch, rate, latency and wheel rows are checked through their member pointer, the
        // fader rows through the fader array.
        if (c.field) {
            EXPECT_EQ(r.*c.field, c.value) << c.pair;
        } else {
            EXPECT_EQ(r.fader[c.entry][0], c.value) << c.pair;
            EXPECT_EQ(r.fader[c.entry][1], c.right) << c.pair;
        }
        // The request the parser builds is also run through the desk's own validity check, so an
        // accepted command line never produces a request the desk would refuse.
        EXPECT_TRUE(RemoteRequestValid(r)) << c.pair << ": the desk takes what the command line gives";
    }
}

// Every refusal reads "PAIR: reason", with the pair echoed as given, non-ASCII bytes included.
// Numbers too large for 32 bits are refused rather than wrapped: 4294967300 is 2^32 + 4, so
// wrapping would give 4, a wheel value that is accepted. Values just outside a fader's half-step
// margin are refused too: +18.8 is above +18.75, and -48.8 is below -48.75.
TEST(SetPairs, ABadPairNamesItsKeyAndValueAndWhatTheKeyTakes)
{
    // StripTakes starts at "takes", so the key name is put in front of it here and for output
    // below.
    std::string input = std::string("input ") + StripTakes;
    struct Case {
        std::string pair;
        std::string message;
    } cases[] = {
        {"volume=3", "volume=3: unknown key volume"},
        {"boost", "boost: not a KEY=VALUE pair"},
        {"boost=", "boost=: boost takes on or off"},
        {"boost=yes", "boost=yes: boost takes on or off"},
        {"phantom=1", "phantom=1: phantom takes on or off"},
        {"source=usb", "source=usb: source takes line, cd, mic or all"},
        {"source=\xC3\xA9", "source=\xC3\xA9: source takes line, cd, mic or all"},
        {"rate=44101", "rate=44101: rate takes 48000, 44100, 32000 or auto"},
        {"rate=48kHz", "rate=48kHz: rate takes 48000, 44100, 32000 or auto"},
        {"latency=100", "latency=100: latency takes 48, 64, 128, 256, 512, 1024 or 2048"},
        {"latency=-48", "latency=-48: latency takes 48, 64, 128, 256, 512, 1024 or 2048"},
        {"latency=1024.0", "latency=1024.0: latency takes 48, 64, 128, 256, 512, 1024 or 2048"},
        {"latency=99999999999999", "latency=99999999999999: latency takes 48, 64, 128, 256, 512, 1024 or 2048"},
        {"wheel=4294967300", "wheel=4294967300: wheel takes 1, 2, 4, 8 or 16"},
        {"wheel=3", "wheel=3: wheel takes 1, 2, 4, 8 or 16"},
        {"input=+19", "input=+19: " + input},
        {"input=+18.8", "input=+18.8: " + input},
        {"input=-1", "input=-1: " + input},
        {"input=pos:13", "input=pos:13: " + input},
        {"input=pos:99999999999", "input=pos:99999999999: " + input},
        {"input=pos:-1", "input=pos:-1: " + input},
        {"input=pos:", "input=pos:: " + input},
        {"input=pos:1.5", "input=pos:1.5: " + input},
        {"input=1,2,3", "input=1,2,3: " + input},
        {"input=,", "input=,: " + input},
        {"input=6,", "input=6,: " + input},
        {"input=nan", "input=nan: " + input},
        {"input=inf", "input=inf: " + input},
        {"input=1e1", "input=1e1: " + input},
        {"input=0x10", "input=0x10: " + input},
        {"input=+-3", "input=+-3: " + input},
        {"input=3 dBu", "input=3 dBu: " + input},
        {"input=99999999999999", "input=99999999999999: " + input},
        {"output=+19", std::string("output=+19: output ") + StripTakes},
        {"master=+1", std::string("master=+1: ") + MasterTakes},
        {"master=-48.8", std::string("master=-48.8: ") + MasterTakes},
        // Texts from outside are cut in the message.
        {"input=" + std::string(10000, '1'), "input=" + std::string(34, '1') + "...: " + input},
        {std::string(10000, 'k') + "=1",
         std::string(40, 'k') + "...: unknown key " + std::string(40, 'k') + "..."},
        {std::string(10000, 'x'), std::string(40, 'x') + "...: not a KEY=VALUE pair"},
    };
    // The 10000-character pairs show the 40-character cut. The whole pair is cut, so "input=" plus
    // 34 ones makes 40 before "...". An unknown key is cut both in the echoed pair and where the
    // message names the key. The trace shows only the first 60 bytes of each pair.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.pair), c.message) << c.pair.substr(0, 60);
}

// A text from outside shows in a message as it is, in any language; what would garble the
// message shows as '?': a control character, a byte that is no UTF-8, a character that turns
// the text's direction or ends its line. Forty characters at most, cut between characters.
TEST(MessageText, ShowsEveryLanguageAndNothingThatGarblesTheMessage)
{
    // Forty of these make 120 bytes but 40 characters. The limit counts characters, so `forty` is
    // shown whole, and one more character cuts it with "...".
    const std::string kanji = "\xE9\x8C\xB2";  // one character, three bytes
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += kanji;
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"\xCE\x95\xCE\xBB", "\xCE\x95\xCE\xBB"},
        {"\xF0\x9F\x8E\xB5 on", "\xF0\x9F\x8E\xB5 on"},  // beyond the 16 bits
        {"a\tb\r\nc\x7F", "a?b??c?"},
        {"\xC2\x85x", "?x"},                        // a C1 control
        {"\xFF\xC3", "??"},                         // no UTF-8; cut short
        {"\xC0\xAF", "??"},                         // overlong
        {"\xED\xA0\x80", "???"},                   // a surrogate
        {"ab\xE2\x80\xAE" "cd", "ab?cd"},            // right-to-left override
        {"\xE2\x81\xA6x\xE2\x81\xA9", "?x?"},        // an isolate and its end
        {"a\xE2\x80\xA8" "b", "a?b"},                // line separator
        {forty, forty},
        {forty + "x", forty + "..."},
        {std::string(41, 'x'), std::string(40, 'x') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.text), c.shown) << c.shown;
}

// Errors that belong to the verb start with "verb:", while a bad pair under set is reported by its
// pair alone. A key given twice is refused at its second appearance, naming that pair.
TEST(CommandLine, VerbsTheirArgumentsAndUsageErrors)
{
    // One message covers a zero, an overflowing, a non-numeric or a missing N. An unknown option
    // such as -n gets its own option name in front instead of "--count".
    const char CountUsage[] = "meters: --count: meters takes only --count N, N from 1 to 1000000";
    struct Case {
        std::vector<std::string> args;
        CtlVerb verb;
        // Null means the line must parse. Otherwise parsing must fail, and the error must equal
        // this text exactly.
        const char* error;  // null when the line is good
    } cases[] = {
        {{}, CtlVerb::Help, "no command (try ostractl --help)"},
        {{"--help"}, CtlVerb::Help, nullptr},
        {{"help"}, CtlVerb::Help, nullptr},
        {{"frob"}, CtlVerb::Help, "frob: unknown command (try ostractl --help)"},
        {{"status"}, CtlVerb::Status, nullptr},
        {{"status", "--json"}, CtlVerb::Status, nullptr},
        {{"status", "--xml"}, CtlVerb::Status, "status: --xml: status takes only --json"},
        {{"status", "--json", "--json"}, CtlVerb::Status, "status: --json: status takes only --json"},
        {{"set"}, CtlVerb::Set,
         "set: no KEY=VALUE pair (keys: source, boost, phantom, monitor, input, output, master, latency, rate, "
         "wheel)"},
        {{"set", "source=mic", "latency=256"}, CtlVerb::Set, nullptr},
        {{"set", "boost=on", "boost=off"}, CtlVerb::Set, "boost=off: boost is given twice"},
        {{"set", "boost=on", "volume=1"}, CtlVerb::Set, "volume=1: unknown key volume"},
        {{"default"}, CtlVerb::Default, nullptr},
        {{"default", "now"}, CtlVerb::Default, "default: now: default takes no argument"},
        {{"save", "a.preset"}, CtlVerb::Save, nullptr},
        {{"save"}, CtlVerb::Save, "save: save takes one FILE"},
        {{"load", "a", "b"}, CtlVerb::Load, "load: load takes one FILE"},
        {{"load", "a.preset"}, CtlVerb::Load, nullptr},
        {{"meters"}, CtlVerb::Meters, nullptr},
        {{"meters", "--count", "5"}, CtlVerb::Meters, nullptr},
        {{"meters", "--count", "0"}, CtlVerb::Meters, CountUsage},
        {{"meters", "--count", "99999999999"}, CtlVerb::Meters, CountUsage},
        {{"meters", "--count", "x"}, CtlVerb::Meters, CountUsage},
        {{"meters", "--count"}, CtlVerb::Meters, CountUsage},
        {{"meters", "-n", "3"}, CtlVerb::Meters, "meters: -n: meters takes only --count N, N from 1 to 1000000"},
    };
    for (const Case& c : cases) {
        std::string line;
        // Joins the arguments, each followed by a space, only to label failures; it is not passed
        // to the parser.
        for (const std::string& a : c.args) line += a + " ";
        CtlCommand command;
        std::string error;
        // The verb is checked only on lines that parse, so the verb column of a failing row
        // documents intent and is not compared.
        bool good = ParseCommandLine(c.args, &command, &error);
        EXPECT_EQ(good, c.error == nullptr) << line;
        if (!good) {
            EXPECT_EQ(error, c.error) << line;
            continue;
        }
        EXPECT_EQ(command.verb, c.verb) << line;
        // For every other good line, including status, default, save and meters, which give no
        // pairs, the request the parser leaves must still pass the desk's validity check.
        if (c.verb != CtlVerb::Help && c.verb != CtlVerb::Load) {
            EXPECT_TRUE(RemoteRequestValid(command.request)) << line;
        }
    }

    // One command object is reused across these parses. Each assertion reads only the field its
    // verb fills: several pairs OR their bits into `changes`, --json sets `json`, --count sets
    // `frames`, and load keeps its FILE argument in `file`.
    CtlCommand command;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"set", "source=mic", "latency=256"}, &command, &error));
    EXPECT_EQ(command.request.changes, ChangesSource | ChangesLatency);
    ASSERT_TRUE(ParseCommandLine({"status", "--json"}, &command, &error));
    EXPECT_TRUE(command.json);
    ASSERT_TRUE(ParseCommandLine({"meters", "--count", "5"}, &command, &error));
    EXPECT_EQ(command.frames, 5);
    ASSERT_TRUE(ParseCommandLine({"load", "a.preset"}, &command, &error));
    EXPECT_EQ(command.file, "a.preset");
}
