// The remote control's addresses: what each message asks of the desk, checked by the same
// rules as ostractl's requests, with numbers of any type where a number is expected, queries,
// and patterns matched against the table; and the values the desk sends back, each address
// with its one type.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "remote/oscaddresses.h"
#include "remote/oscpattern.h"
#include "tests/support/oscpackets.h"

namespace {

// The working record the messages are read against: its sides differ.
MixerSettings Working()
{
    // Every field not set below keeps its factory default, which is where the answers later in
    // this file get their other values: rate 44100 in auto, latency 1024, wheel 1, monitor on,
    // output at position 8.
    MixerSettings s;
    FillFactoryDefaults(&s);
    // The sides are set apart so a one-sided message shows the other side kept. For example,
    // /ostra/input/left 6.0 reads as input=4,5: the left side moves to 4 and the right side stays
    // at 5.
    s.fader[0].left = 3;
    s.fader[0].right = 5;
    s.masterLeft = 20;
    s.masterRight = 24;
    return s;
}

// Callback for ReadOscPacket: copies the message it is handed into the OscMessage behind context.
// If it is called more than once, the last message is the one kept.
void Keep(const OscMessage& m, void* context) { *static_cast<OscMessage*>(context) = m; }

// Turns a request into the short text the cases compare. The four commands give their own word. A
// change gives "set" followed by each field whose bit is in r.changes. For example, changes of
// ChangesInput with fader[0] = {4,5} gives "set input=4,5".
std::string RequestText(const RemoteRequest& r)
{
    if (r.command == RemoteDefault) return "default";
    if (r.command == RemoteUndo) return "undo";
    if (r.command == RemoteRedo) return "redo";
    if (r.command == RemoteRecall) return std::string("recall ") + r.name;
    // Each value text is built for every field, whether or not its bit is set. Only the bits
    // decide what is printed, and the table fixes the order, whatever order the message named them
    // in.
    struct Field {
        uint32_t bit;
        const char* name;
        std::string value;
    } const fields[] = {
        {ChangesSource, "source", std::to_string(r.source)},
        {ChangesBoost, "boost", std::to_string(r.boost)},
        {ChangesPhantom, "phantom", std::to_string(r.phantom)},
        {ChangesMonitor, "monitor", std::to_string(r.monitor)},
        {ChangesInput, "input", std::to_string(r.fader[0][0]) + "," + std::to_string(r.fader[0][1])},
        {ChangesOutput, "output", std::to_string(r.fader[1][0]) + "," + std::to_string(r.fader[1][1])},
        {ChangesMaster, "master", std::to_string(r.fader[2][0]) + "," + std::to_string(r.fader[2][1])},
        {ChangesLatency, "latency", std::to_string(r.latency)},
        {ChangesRate, "rate", std::to_string(r.rate)},
        {ChangesWheel, "wheel", std::to_string(r.wheel)},
    };
    std::string text = "set";
    for (const Field& f : fields) {
        if (r.changes & f.bit) text += std::string(" ") + f.name + "=" + f.value;
    }
    return text;
}

// What a message asks of one address, in short: "set boost=1", "query /ostra/boost",
// "status 9000", "subscribe 0", "meters 9000 10", "unsubscribe 0", "nothing"; or why it is
// refused: "arguments", "range".
std::string AskedOf(int row, const OscMessage& m)
{
    // Each call reads against a fresh Working() record, so rows of one pattern never see each
    // other's changes. Both "set master=30,24" and "set master=20,30" keep the untouched side from
    // the same record.
    OscAction a;
    switch (ReadOscAction(row, m, Working(), &a)) {
    case OscRefusal::BadArguments:
        return "arguments";
    case OscRefusal::OutOfRange:
        return "range";
    case OscRefusal::None:
        break;
    }
    // Every verb except Change returns here. A change falls through so its request can be checked
    // and printed.
    switch (a.verb) {
    case OscVerb::Query:
        return std::string("query ") + OscAddressOf(a.row);
    case OscVerb::Status:
        return "status " + std::to_string(a.port);
    case OscVerb::Subscribe:
        return "subscribe " + std::to_string(a.port);
    case OscVerb::SubscribeMeters:
        return "meters " + std::to_string(a.port) + " " + std::to_string(static_cast<int>(a.hertz));
    case OscVerb::Unsubscribe:
        return "unsubscribe " + std::to_string(a.port);
    case OscVerb::Nothing:
        return "nothing";
    case OscVerb::Change:
        break;
    }
    // The request a read accepts must also pass the remote request check. A read that let a bad
    // value through fails here even when its text happens to match.
    EXPECT_TRUE(RemoteRequestValid(a.request));
    return RequestText(a.request);
}

// What a message asks of every address it names, "; " between them; "unknown" or "pattern"
// when it names none.
std::string Asked(const std::string& packet)
{
    // Zeroed, so a packet the reader rejects never leaves a half-filled message behind. Such a
    // packet gives "not a packet", which is kept apart from an unknown address.
    OscMessage m = {};
    if (ReadOscPacket(packet.data(), packet.size(), Keep, &m) != OscFault::None) return "not a packet";
    // Sized for a pattern that names every address in the table.
    int rows[OscAddressCount];
    int count = 0;
    switch (RouteOscAddress(m.address, rows, &count)) {
    case OscRoute::Unknown:
        return "unknown";
    case OscRoute::BadPattern:
        return "pattern";
    case OscRoute::Found:
        break;
    }
    std::string asked;
    // Each matched row is read on its own against the same message, and its result takes its place
    // in the list. So one row's refusal sits beside the others' changes, as in "set phantom=1;
    // range".
    for (int i = 0; i < count; ++i) asked += (i ? "; " : "") + AskedOf(rows[i], m);
    return asked;
}

using testosc::Message;

// A case holds the packet bytes and the text Asked should give for them.
struct Case {
    std::string message;
    const char* asked;
};

void Check(const std::vector<Case>& cases)
{
    // On a failure, the message is described so the case can be found among the others.
    for (const Case& c : cases) EXPECT_EQ(Asked(c.message), c.asked) << testosc::Describe(c.message);
}

}  // namespace

TEST(OscAddresses, EachMessageAsksWhatItsAddressAndValueSay)
{
    Check({
        {Message("/ostra/source", {OscString("mic")}), "set source=2"},
        {Message("/ostra/source", {OscInt(3)}), "set source=3"},
        {Message("/ostra/source/name", {OscString("cd")}), "set source=1"},
        {Message("/ostra/boost", {OscInt(1)}), "set boost=1"},
        {Message("/ostra/phantom", {OscBool(true)}), "set phantom=1"},
        {Message("/ostra/monitor", {OscBool(false)}), "set monitor=0"},
        // Levels: both sides, one side (the other keeps its place), positions and faders.
        {Message("/ostra/input", {OscFloat(12.0f)}), "set input=8,8"},
        {Message("/ostra/input", {OscFloat(13.0f)}), "set input=9,9"},
        {Message("/ostra/input/left", {OscFloat(6.0f)}), "set input=4,5"},
        {Message("/ostra/input/right/pos", {OscInt(12)}), "set input=3,12"},
        {Message("/ostra/master", {OscFloat(-6.0f)}), "set master=28,28"},
        {Message("/ostra/master/left/fader", {OscFloat(0.75f)}), "set master=24,24"},
        {Message("/ostra/master/right/fader", {OscFloat(0.0f)}), "set master=20,0"},
        {Message("/ostra/output/fader", {OscFloat(1.0f)}), "set output=12,12"},
        // The menu's groups.
        {Message("/ostra/rate", {OscInt(48000)}), "set rate=48000"},
        {Message("/ostra/rate", {OscString("auto")}), "set rate=0"},
        {Message("/ostra/rate/auto", {OscInt(1)}), "set rate=0"},
        {Message("/ostra/rate/auto", {OscInt(0)}), "set rate=44100"},
        {Message("/ostra/latency", {OscInt(128)}), "set latency=128"},
        {Message("/ostra/wheel", {OscInt(4)}), "set wheel=4"},
        {Message("/ostra/default"), "default"},
        // The remote control's own requests; a port of 0 is the sender's own.
        {Message("/ostra/status"), "status 0"},
        {Message("/ostra/status", {OscInt(9000)}), "status 9000"},
        {Message("/ostra/subscribe", {OscInt(9000)}), "subscribe 9000"},
        {Message("/ostra/subscribe"), "subscribe 0"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(10.0f)}), "meters 9000 10"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(30.0f)}), "meters 9000 30"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(0.0f)}), "meters 9000 0"},
        {Message("/ostra/subscribe/meters", {OscFloat(15.0f)}), "meters 0 15"},
        {Message("/ostra/unsubscribe"), "unsubscribe 0"},
        {Message("/ostra/unsubscribe", {OscInt(9000)}), "unsubscribe 9000"},
    });
}

// What tablets send: every plain number as a float (a switch, an index, a position, a rate, a
// port), an integer or a 64-bit number for a level, a double for anything.
TEST(OscAddresses, NumbersOfEveryTypeWhereverANumberIsExpected)
{
    // A switch turns on from 0.5 up (0.49 is off), and from any positive integer (-1 is off). An
    // index within about a thousandth of a whole number is taken: 2.0009 gives 2 and 0.9995 gives
    // 1. A level is rounded to the nearest position: a double of 4.5 dB gives position 3.
    Check({
        {Message("/ostra/phantom", {OscFloat(1.0f)}), "set phantom=1"},
        {Message("/ostra/phantom", {OscFloat(0.5f)}), "set phantom=1"},
        {Message("/ostra/phantom", {OscFloat(0.49f)}), "set phantom=0"},
        {Message("/ostra/phantom", {OscInt(2)}), "set phantom=1"},
        {Message("/ostra/phantom", {OscInt(-1)}), "set phantom=0"},
        {Message("/ostra/boost", {OscDouble(1.0)}), "set boost=1"},
        {Message("/ostra/monitor", {OscInt64(0)}), "set monitor=0"},
        {Message("/ostra/source", {OscFloat(2.0f)}), "set source=2"},
        {Message("/ostra/source", {OscFloat(2.0009f)}), "set source=2"},
        {Message("/ostra/source", {OscDouble(0.9995)}), "set source=1"},
        {Message("/ostra/input/pos", {OscFloat(7.0f)}), "set input=7,7"},
        {Message("/ostra/master/left/pos", {OscDouble(30.0)}), "set master=30,24"},
        {Message("/ostra/rate", {OscFloat(48000.0f)}), "set rate=48000"},
        {Message("/ostra/rate", {OscInt64(32000)}), "set rate=32000"},
        {Message("/ostra/rate/auto", {OscBool(false)}), "set rate=44100"},
        {Message("/ostra/latency", {OscFloat(256.0f)}), "set latency=256"},
        {Message("/ostra/wheel", {OscFloat(4.0f)}), "set wheel=4"},
        {Message("/ostra/master", {OscInt(-24)}), "set master=16,16"},
        {Message("/ostra/input/right", {OscInt64(18)}), "set input=3,12"},
        {Message("/ostra/output", {OscDouble(4.5)}), "set output=3,3"},
        {Message("/ostra/output/fader", {OscInt(1)}), "set output=12,12"},
        {Message("/ostra/input/fader", {OscDouble(0.5)}), "set input=6,6"},
        {Message("/ostra/subscribe", {OscFloat(9000.0f)}), "subscribe 9000"},
        {Message("/ostra/status", {OscDouble(9000.0)}), "status 9000"},
        {Message("/ostra/unsubscribe", {OscInt64(9000)}), "unsubscribe 9000"},
        {Message("/ostra/subscribe/meters", {OscFloat(9000.0f), OscInt(15)}), "meters 9000 15"},
        // A button's press and release on the factory default.
        {Message("/ostra/default", {OscFloat(1.0f)}), "default"},
        {Message("/ostra/default", {OscFloat(0.0f)}), "nothing"},
    });
}

TEST(OscAddresses, RefusalsOfTypeAndRange)
{
    // NaN can't be written as a literal in the list, so it is held here for the float cases below.
    const float nan = NAN;
    // "arguments" covers a wrong type or a wrong count; "range" covers a readable value outside
    // what the address takes. A string for source is the right type, so "LINE" is a range refusal,
    // while a string for monitor is an argument refusal. Port 0 is refused for subscribe when
    // given, though leaving it out means the sender. A meters rate of 0 is taken, but 0.05 is
    // refused.
    Check({
        {Message("/ostra/source", {OscString("LINE")}), "range"},
        {Message("/ostra/source", {OscInt(4)}), "range"},
        {Message("/ostra/source", {OscFloat(1.5f)}), "range"},
        {Message("/ostra/source", {OscFloat(1.002f)}), "range"},
        {Message("/ostra/monitor", {OscString("on")}), "arguments"},
        {Message("/ostra/boost", {OscInt(1), OscInt(1)}), "arguments"},
        {Message("/ostra/phantom", {OscFloat(nan)}), "range"},
        {Message("/ostra/phantom", {OscFloat(INFINITY)}), "range"},
        {Message("/ostra/input/pos", {OscInt(13)}), "range"},
        {Message("/ostra/input/pos", {OscFloat(6.5f)}), "range"},
        {Message("/ostra/input/pos", {OscInt64(1LL << 40)}), "range"},
        {Message("/ostra/master", {OscFloat(1.5f)}), "range"},
        {Message("/ostra/master", {OscString("-6")}), "arguments"},
        {Message("/ostra/output/fader", {OscFloat(1.2f)}), "range"},
        {Message("/ostra/output/fader", {OscFloat(nan)}), "range"},
        {Message("/ostra/output", {OscFloat(INFINITY)}), "range"},
        {Message("/ostra/output", {OscDouble(-INFINITY)}), "range"},
        {Message("/ostra/output", {OscFloat(nan)}), "range"},
        {Message("/ostra/rate", {OscInt(0)}), "range"},
        {Message("/ostra/rate", {OscInt(44101)}), "range"},
        {Message("/ostra/rate", {OscString("fast")}), "range"},
        {Message("/ostra/rate/auto", {OscString("yes")}), "arguments"},
        {Message("/ostra/latency", {OscInt(100)}), "range"},
        {Message("/ostra/wheel", {OscInt(3)}), "range"},
        {Message("/ostra/wheel", {OscString("4")}), "arguments"},
        {Message("/ostra/default", {OscInt(1), OscInt(1)}), "arguments"},
        {Message("/ostra/default", {OscString("now")}), "arguments"},
        {Message("/ostra/meters", {OscInt(1)}), "arguments"},
        {Message("/ostra/status", {OscString("me")}), "arguments"},
        {Message("/ostra/status", {OscInt(1), OscInt(2)}), "arguments"},
        {Message("/ostra/subscribe", {OscInt(0)}), "range"},
        {Message("/ostra/subscribe", {OscInt(65536)}), "range"},
        {Message("/ostra/subscribe", {OscFloat(9000.5f)}), "range"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(31.0f)}), "range"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(0.05f)}), "range"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(nan)}), "range"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscString("fast")}), "arguments"},
        {Message("/ostra/subscribe/meters"), "arguments"},
        // Addresses of no value.
        {Message("/ostra/volume", {OscInt(1)}), "unknown"},
        {Message("/ostra/input/middle", {OscFloat(1)}), "unknown"},
        {Message("/ostra/input/left/right", {OscFloat(1)}), "unknown"},
        {Message("/ostra/input/fader/left", {OscFloat(1)}), "unknown"},
        {Message("/ostra/boost/", {OscInt(1)}), "unknown"},
        {Message("/ostra/subscribe/meter", {OscInt(9000)}), "unknown"},
        {Message("/ostra", {OscInt(1)}), "unknown"},
        {Message("/other/boost", {OscInt(1)}), "unknown"},
        {Message("/OSTRA/boost", {OscInt(1)}), "unknown"},
        {Message("/ostra/refused"), "unknown"},
    });
}

// An address that holds a value and gets no arguments is read as a query of that address; the
// test's second half checks the answers.
TEST(OscAddresses, AValueAddressWithoutArgumentsIsAQuery)
{
    Check({
        {Message("/ostra/phantom"), "query /ostra/phantom"},
        {Message("/ostra/source/name"), "query /ostra/source/name"},
        {Message("/ostra/master/right/pos"), "query /ostra/master/right/pos"},
        {Message("/ostra/input/fader"), "query /ostra/input/fader"},
        {Message("/ostra/rate/auto"), "query /ostra/rate/auto"},
        {Message("/ostra/wheel"), "query /ostra/wheel"},
        {Message("/ostra/meters"), "query /ostra/meters"},
    });

    // The answer is the value's own message, of its address's one type.
    MixerSettings s = Working();
    // Four meter words: 32767 reads as 0 dB, 3276 as -20 dB, and a silent word as -110, in the six
    // floats of the meters answer.
    const uint32_t level[4] = {32767, 3276, 0, 0};
    struct Answer {
        const char* address;
        const char* message;
    } const answers[] = {
        {"/ostra/source", "/ostra/source i 0"},
        {"/ostra/source/name", "/ostra/source/name s \"line\""},
        {"/ostra/monitor", "/ostra/monitor i 1"},
        {"/ostra/input/left/pos", "/ostra/input/left/pos i 3"},
        {"/ostra/input/right", "/ostra/input/right f 7.500000"},
        {"/ostra/master/pos", "/ostra/master/pos i 20"},
        {"/ostra/master/right/fader", "/ostra/master/right/fader f 0.750000"},
        {"/ostra/rate", "/ostra/rate i 44100"},
        {"/ostra/rate/auto", "/ostra/rate/auto i 1"},
        {"/ostra/meters", "/ostra/meters ffffff -110.000000 -110.000000 0.000000 -20.000000 0.000000 -20.000000"},
    };
    // A plain address routes to exactly one row, so rows[0] is the one answered. WriteOscAnswer
    // returns the size it wrote, and only that many bytes are described.
    for (const Answer& a : answers) {
        int rows[OscAddressCount];
        int count = 0;
        ASSERT_EQ(RouteOscAddress(a.address, rows, &count), OscRoute::Found) << a.address;
        char bytes[256];
        EXPECT_EQ(testosc::Describe(std::string(bytes, WriteOscAnswer(rows[0], s, level, bytes, sizeof(bytes)))),
                  a.message);
    }
}

TEST(OscAddresses, APatternGoesToEveryAddressItMatchesInTableOrder)
{
    Check({
        {Message("/ostra/*/fader", {OscFloat(0.5f)}), "set input=6,6; set output=6,6; set master=16,16"},
        {Message("/ostra/{input,output}", {OscInt(6)}), "set input=4,4; set output=4,4"},
        {Message("/ostra/{output,input}/pos", {OscInt(2)}), "set input=2,2; set output=2,2"},
        {Message("/ostra/master/*/pos", {OscInt(30)}), "set master=30,24; set master=20,30"},
        {Message("/ostra/p?antom", {OscInt(1)}), "set phantom=1"},
        {Message("/ostra/[bp]*", {OscInt(1)}), "set boost=1; set phantom=1"},
        {Message("/ostra/[!bp]oost", {OscInt(1)}), "unknown"},
        {Message("/ostra/[a-c]oost", {OscInt(1)}), "set boost=1"},
        {Message("/ostra/*/left"), "query /ostra/input/left; query /ostra/output/left; query /ostra/master/left"},
        {Message("/ostra/rate/*"), "query /ostra/rate/auto"},
        {Message("/*/wheel", {OscInt(2)}), "set wheel=2"},
        {Message("/ostra/*/*/fader", {OscFloat(1.0f)}),
         "set input=12,5; set input=3,12; set output=12,8; set output=8,12; set master=32,24; set master=20,32"},
        // A part matches a part: '*' never reaches across a '/'.
        {Message("/ostra/input*pos", {OscInt(1)}), "unknown"},
        {Message("/ostra/nothing*", {OscInt(1)}), "unknown"},
        // Patterns that are not well formed.
        {Message("/ostra/[bp", {OscInt(1)}), "pattern"},
        {Message("/ostra/{input,output", {OscInt(1)}), "pattern"},
        {Message("/ostra/boost]", {OscInt(1)}), "pattern"},
        {Message("/ostra/{in/put}", {OscInt(1)}), "pattern"},
    });
}

// The first pattern has 1300 empty choices, and the second has 2000 choices. Both are refused with
// "pattern" before any address is matched.
TEST(OscAddresses, PatternMatchingIsBoundedByItsBudget)
{
    // A pattern that would take long to match the whole table is refused before it does.
    std::string costly = "/ostra/";
    for (int i = 0; i < 1300; ++i) costly += "{,}";
    costly += "boost";
    EXPECT_EQ(Asked(Message(costly.c_str(), {OscInt(1)})), "pattern");
    std::string alternatives = "/ostra/{";
    for (int i = 0; i < 2000; ++i) alternatives += "x,";
    alternatives += "boost}";
    EXPECT_EQ(Asked(Message(alternatives.c_str(), {OscInt(1)})), "pattern");

    // One pattern against one address, step by step.
    int steps = OscPatternSteps;
    // steps is counted down by the match, so a success leaves fewer than the budget given.
    EXPECT_EQ(MatchOscPattern("/ostra/*", "/ostra/boost", &steps), OscMatch::Yes);
    EXPECT_LT(steps, OscPatternSteps);
    // With only 3 steps, a match that would succeed runs out and is refused rather than answered.
    steps = 3;
    EXPECT_EQ(MatchOscPattern("/ostra/b?o?s?t", "/ostra/boost", &steps), OscMatch::Refused);
    steps = OscPatternSteps;
    // A pattern longer than OscLongestPattern is refused even with the full budget.
    std::string tooLong = "/" + std::string(OscLongestPattern, 'a');
    EXPECT_EQ(MatchOscPattern(tooLong.c_str(), "/ostra/boost", &steps), OscMatch::Refused);
}

// Record values are listed in table order: 27 addresses, rate at 23 and rate/auto at 24. A
// both-sides address reports the left side. /ostra/input is 4.5, as its left side (position 3) is,
// while its right side is 7.5 (position 5).
TEST(OscAddresses, TheValuesOfARecordInTheirOrderEachAddressWithItsOneType)
{
    MixerSettings s = Working();
    const std::vector<std::string> expected = {
        "/ostra/source i 0",
        "/ostra/source/name s \"line\"",
        "/ostra/boost i 0",
        "/ostra/phantom i 0",
        "/ostra/monitor i 1",
        "/ostra/input f 4.500000",
        "/ostra/input/fader f 0.250000",
        "/ostra/input/left f 4.500000",
        "/ostra/input/left/fader f 0.250000",
        "/ostra/input/right f 7.500000",
        "/ostra/input/right/fader f 0.416667",
        "/ostra/output f 12.000000",
        "/ostra/output/fader f 0.666667",
        "/ostra/output/left f 12.000000",
        "/ostra/output/left/fader f 0.666667",
        "/ostra/output/right f 12.000000",
        "/ostra/output/right/fader f 0.666667",
        "/ostra/master f -18.000000",
        "/ostra/master/fader f 0.625000",
        "/ostra/master/left f -18.000000",
        "/ostra/master/left/fader f 0.625000",
        "/ostra/master/right f -12.000000",
        "/ostra/master/right/fader f 0.750000",
        "/ostra/rate i 44100",
        "/ostra/rate/auto i 1",
        "/ostra/latency i 1024",
        "/ostra/wheel i 1",
    };
    EXPECT_EQ(testosc::ValuesOf(s), expected);

    // Locked at another rate, from another source: the types stay.
    MixerSettings locked = s;
    // rateLock 1 turns the auto answer to 0 while the rate stays an integer. Source 3 gives the
    // name "all", still a string.
    locked.rateLock = 1;
    locked.sampleRate = 48000;
    locked.inputSource = 3;
    std::vector<std::string> after = testosc::ValuesOf(locked);
    EXPECT_EQ(after[0], "/ostra/source i 3");
    EXPECT_EQ(after[1], "/ostra/source/name s \"all\"");
    EXPECT_EQ(after[23], "/ostra/rate i 48000");
    EXPECT_EQ(after[24], "/ostra/rate/auto i 0");

    // What differs between two records: a change of the right side alone.
    MixerSettings now = s;
    // Moving master right from 24 to 32 changes only the right side's two addresses. /ostra/master
    // and /ostra/master/fader report the left side and stay the same.
    now.masterRight = 32;
    OscValue before[OscValueCount], later[OscValueCount];
    OscValuesOf(s, before);
    OscValuesOf(now, later);
    std::vector<std::string> differing;
    for (int i = 0; i < OscValueCount; ++i) {
        if (!SameOscValue(before[i], later[i])) differing.push_back(before[i].address);
    }
    EXPECT_EQ(differing, (std::vector<std::string>{"/ostra/master/right", "/ostra/master/right/fader"}));

    // Every value's address is one the desk takes.
    for (const OscValue& v : later) {
        int rows[OscAddressCount];
        int count = 0;
        EXPECT_EQ(RouteOscAddress(v.address, rows, &count), OscRoute::Found) << v.address;
    }
}

TEST(OscAddresses, TheMetersInDbBelowFullScaleAsThePanelPairsThemAndARefusal)
{
    const uint32_t level[4] = {32767, 3276, 0, 0x8000 | 327};  // output 0, -20; input silent, -40
    char bytes[128];
    // The six meter floats come in the panel's pairing. 0x8000|327 in the fourth word still reads
    // as a level.
    size_t size = WriteOscMeters(bytes, sizeof(bytes), level);
    EXPECT_EQ(testosc::Describe(std::string(bytes, size)),
              "/ostra/meters ffffff -110.000000 -40.000000 0.000000 -20.000000 0.000000 -20.000000");
    // A refusal names the refused address and the reason as two string arguments.
    size = WriteOscRefusal(bytes, sizeof(bytes), "/ostra/wheel", "out of range");
    EXPECT_EQ(testosc::Describe(std::string(bytes, size)), "/ostra/refused ss \"/ostra/wheel\" \"out of range\"");
}

// The preset, presets, undo and redo addresses are taken at their own address alone: no
// pattern reaches them. A preset's name is checked as ostractl checks it.
TEST(OscAddresses, ThePresetAndUndoAddressesAreTakenAtTheirOwnAddressAlone)
{
    // A preset name fails on a path separator, an empty name or "NUL", each as a range refusal.
    // Undo and redo act on any argument but a zero (0.0 is a release: nothing) or a string. Only
    // phantom and rate are reached by "/ostra/[pr]*". The 1 sets phantom, and as a rate 1 is out
    // of range; preset and presets are left out.
    Check({
        {Message("/ostra/preset", {OscString("Recording")}), "recall Recording"},
        {Message("/ostra/preset"), "query /ostra/preset"},
        {Message("/ostra/presets"), "query /ostra/presets"},
        {Message("/ostra/presets", {OscInt(1)}), "arguments"},
        {Message("/ostra/preset", {OscInt(3)}), "arguments"},
        {Message("/ostra/preset", {OscString("a"), OscString("b")}), "arguments"},
        {Message("/ostra/preset", {OscString("..\\Recording")}), "range"},
        {Message("/ostra/preset", {OscString("")}), "range"},
        {Message("/ostra/preset", {OscString("NUL")}), "range"},
        {Message("/ostra/undo"), "undo"},
        {Message("/ostra/undo", {OscInt(1)}), "undo"},
        {Message("/ostra/redo", {OscBool(true)}), "redo"},
        {Message("/ostra/undo", {OscFloat(0.0f)}), "nothing"},
        {Message("/ostra/redo", {OscString("x")}), "arguments"},
        {Message("/ostra/pre*", {OscString("Recording")}), "unknown"},
        {Message("/ostra/{undo,redo}"), "unknown"},
        {Message("/ostra/[pr]*", {OscInt(1)}), "set phantom=1; range"},
    });
    // With no arguments every address the pattern reaches becomes a query. So the text lists every
    // one-part address, and neither preset nor undo may be among them.
    std::string all = Asked(Message("/ostra/*"));
    EXPECT_EQ(all.find("preset"), std::string::npos) << all;
    EXPECT_EQ(all.find("undo"), std::string::npos) << all;
}

TEST(OscAddresses, ThePresetInForceAndEveryPresetsNameAreAnswered)
{
    const MixerSettings s = Working();
    const uint32_t level[4] = {0, 0, 0, 0};
    // count is reused by both routes; only the first row of each is used.
    int preset[OscAddressCount], presets[OscAddressCount], count = 0;
    ASSERT_EQ(RouteOscAddress("/ostra/preset", preset, &count), OscRoute::Found);
    ASSERT_EQ(RouteOscAddress("/ostra/presets", presets, &count), OscRoute::Found);
    const char* const names[] = {"Night", "Recording", "a b & c"};
    OscPresets known = {"Recording", names, 3};
    char bytes[OscLongestPresetList];
    auto answer = [&](int row, const OscPresets* given) {
        return testosc::Describe(std::string(bytes, WriteOscAnswer(row, s, level, bytes, sizeof(bytes), given)));
    };
    EXPECT_EQ(answer(preset[0], &known), "/ostra/preset s \"Recording\"");
    EXPECT_EQ(answer(presets[0], &known), "/ostra/presets sss \"Night\" \"Recording\" \"a b & c\"");
    // With no presets given, the preset answer is one empty string and the presets answer has no
    // arguments.
    EXPECT_EQ(answer(preset[0], nullptr), "/ostra/preset s \"\"") << "none known: none in force";
    EXPECT_EQ(answer(presets[0], nullptr), "/ostra/presets");

    // As many names as the desk lists, each a string argument, longest names and all.
    std::vector<std::string> many;
    std::vector<const char*> pointers;
    // The longest list: OscMostPresetNames names, each PresetNameBytes − 1 letters long, cycling
    // through a to z.
    for (int i = 0; i < OscMostPresetNames; ++i) many.push_back(std::string(PresetNameBytes - 1, 'a' + i % 26));
    for (const std::string& name : many) pointers.push_back(name.c_str());
    OscPresets full = {"", pointers.data(), OscMostPresetNames};
    size_t size = WriteOscAnswer(presets[0], s, level, bytes, sizeof(bytes), &full);
    ASSERT_GT(size, 0u);
    std::string tags = std::string(",") + std::string(OscMostPresetNames, 's');
    // "/ostra/presets" is 14 bytes, plus its NUL makes 15, which pads to 16. The type tags start
    // there: a comma, then one s for each name.
    EXPECT_EQ(std::string(bytes + 16, tags.size()), tags);
    // OSC pads each string with its NUL to a multiple of 4. Tags of length L take (L+4)&~3 bytes,
    // so ",sss" takes 8. Each name of PresetNameBytes − 1 letters takes PresetNameBytes rounded up
    // to 4.
    EXPECT_EQ(size, 16 + ((tags.size() + 4) & ~size_t(3)) + OscMostPresetNames * ((PresetNameBytes + 3) & ~size_t(3)));
}
