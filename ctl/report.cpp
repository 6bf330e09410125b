/*
 * Turns a RemoteReply into text: aligned lines for people, one JSON object for scripts, and the
 * six-row meter frame. Both status forms walk the same settings in the same order, read the fader
 * pairs through FaderLeft and FaderRight, and take the rate from CurrentRate. They include the
 * conflict count and levels only when the reply says a status block is mapped. The remote-control
 * part is appended by OscText or OscJson only when ShowsOsc holds.
 */
#include "ctl/report.h"

#include <stdio.h>

#include "record/values.h"
#include "remote/levels.h"
#include "remote/words.h"

namespace {

const int MeterTop = 100;

struct Fader {
    const char* name;
    int entry;
};
// This order sets the order of the fader lines and keys in both status forms.
const Fader Faders[3] = {{"input", InputFader}, {"output", OutputFader}, {"master", MasterFader}};

// Level words of the status block shown by each fader: the input strip shows pair 1, the
// output strip and the master pair 0.
const int InputLevelWord = 2;
const int OutputLevelWord = 0;

// Values other than 0 and 1 are printed as their numbers, in text and in JSON alike.
bool IsSwitch(int32_t value) { return value == 0 || value == 1; }

// The source's word, or its number when no word gives it.
std::string SourceText(int32_t source) { return SourceName(source) ? SourceName(source) : std::to_string(source); }

// The card's current rate: the status block's, or the record's while no block is mapped.
uint32_t CurrentRate(const RemoteReply& r)
{
    return r.statusMapped ? r.sampleRate : static_cast<uint32_t>(r.settings.sampleRate);
}

// The LevelToDb result is negated, so a result of 6 prints as -6.
int LevelDb(const RemoteReply& r, int word) { return -LevelToDb(r.level[word]); }

// The levels of a pair of level words, "left" + between + "right".
std::string LevelPair(const RemoteReply& r, int firstWord, const char* between)
{
    return std::to_string(LevelDb(r, firstWord)) + between + std::to_string(LevelDb(r, firstWord + 1));
}

std::string Line(const char* name, const std::string& value)
{
    char head[16];
    // Pads the name to 11 columns so the values line up. The 16 bytes hold that and the
    // terminator; a name longer than 15 characters would be cut.
    snprintf(head, sizeof(head), "%-11s", name);
    return head + value + "\n";
}

std::string SwitchText(int32_t value) { return IsSwitch(value) ? (value ? "on" : "off") : std::to_string(value); }

std::string JsonSwitch(int32_t value) { return IsSwitch(value) ? (value ? "true" : "false") : std::to_string(value); }

std::string JsonString(const std::string& text) { return "\"" + text + "\""; }

// The remote control's drops, in the order of OscDrop: for people and for scripts.
const char* const DropNames[OscDropKinds] = {
    "malformed", "too large",    "too deep",      "not allowed", "from itself", "unknown address",
    "bad pattern", "bad arguments", "out of range", "refused",     "flood",
};
// Index for index with DropNames, since OscText and OscJson walk each array by the same drop
// index.
const char* const DropKeys[OscDropKinds] = {
    "malformed",   "too_large",     "too_deep",     "not_allowed", "from_itself", "unknown_address",
    "bad_pattern", "bad_arguments", "out_of_range", "refused",     "flood",
};

// A desk whose remote control is on, or was and read something, reports it.
bool ShowsOsc(const OscCounts& c) { return c.listening != OscListensNowhere || c.packets != 0; }

std::string OscListeningText(const OscCounts& c)
{
    if (c.listening == OscListensNowhere) return "off";
    // Any listening other than on the network reads as local. For example, port 8000 with two
    // subscribers on loopback gives "on, port 8000 (this computer only), 2 subscribers".
    std::string where = c.listening == OscListensOnNetwork ? "other computers allowed" : "this computer only";
    return "on, port " + std::to_string(c.port) + " (" + where + "), " + std::to_string(c.subscribers) +
           (c.subscribers == 1 ? " subscriber" : " subscribers");
}

std::string OscText(const OscCounts& c)
{
    std::string drops;
    for (int i = 0; i < OscDropKinds; ++i) {
        drops += (i ? ", " : "") + std::string(DropNames[i]) + " " + std::to_string(c.dropped[i]);
    }
    return Line("osc", OscListeningText(c)) +
           Line("osc read", std::to_string(c.packets) + " packets, " + std::to_string(c.taken) + " messages taken") +
           Line("osc drops", drops) +
           Line("osc sent", std::to_string(c.sent) + " datagrams, dropped out " + std::to_string(c.droppedOut));
}

std::string OscJson(const OscCounts& c)
{
    const char* listening = c.listening == OscListensOnNetwork    ? "network"
                            : c.listening == OscListensOnLoopback ? "loopback"
                                                                  : "off";
    // Begins with a comma because it is appended after the other fields of the status object.
    std::string out = ",\"osc\":{\"listening\":" + JsonString(listening) + ",\"port\":" + std::to_string(c.port) +
                      ",\"subscribers\":" + std::to_string(c.subscribers) + ",\"packets\":" +
                      std::to_string(c.packets) + ",\"taken\":" + std::to_string(c.taken) + ",\"dropped\":{";
    for (int i = 0; i < OscDropKinds; ++i) {
        out += (i ? ",\"" : "\"") + std::string(DropKeys[i]) + "\":" + std::to_string(c.dropped[i]);
    }
    // Closes the "dropped" object and then the "osc" object.
    return out + "},\"sent\":" + std::to_string(c.sent) + ",\"dropped_out\":" + std::to_string(c.droppedOut) + "}";
}

std::string Bar(int32_t height)
{
    if (height < 0) height = 0;
    if (height > MeterTop) height = MeterTop;
    // Rounds to the nearest character. With a width of 40, height 50 gives (2000 + 50) / 100 = 20
    // filled, height 2 gives 1, and height 1 gives 0.
    int filled = (height * MeterBarWidth + MeterTop / 2) / MeterTop;
    return "|" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(MeterBarWidth - filled), '-') + "|";
}

}  // namespace

std::string StatusText(const RemoteReply& r)
{
    const MixerSettings& s = r.settings;
    std::string out;
    out += Line("source", SourceText(s.inputSource));
    out += Line("boost", SwitchText(s.micBoost));
    out += Line("phantom", SwitchText(s.phantom));
    out += Line("monitor", SwitchText(s.inputMonitor));
    for (const Fader& f : Faders) {
        int32_t left = *FaderLeft(&s, f.entry);
        int32_t right = *FaderRight(&s, f.entry);
        char text[96];
        // The level texts are padded to 7 columns so the positions line up; 96 bytes leave room
        // for both texts and the numbers.
        snprintf(text, sizeof(text), "left %-7s right %-7s (positions %ld, %ld)", FaderLevelText(f.entry, left).c_str(),
                 FaderLevelText(f.entry, right).c_str(), static_cast<long>(left), static_cast<long>(right));
        out += Line(f.name, text);
    }
    out += Line("wheel", std::to_string(s.wheelStep));
    out += Line("latency", std::to_string(s.latency) + " samples");
    // LockItemText is indexed 0 when rateLock is zero and 1 otherwise.
    out += Line("rate", std::to_string(CurrentRate(r)) + " Hz, " + LockItemText[s.rateLock != 0]);
    // Without a mapped block, only a "levels" line explains why, and no conflicts line appears.
    if (!r.statusMapped) {
        out += Line("levels", "none: the card maps no status");
    } else {
        out += Line("conflicts", std::to_string(r.irqConflicts));
        out += Line("levels", "input " + LevelPair(r, InputLevelWord, " / ") + " dB, output " +
                                  LevelPair(r, OutputLevelWord, " / ") + " dB");
    }
    if (ShowsOsc(r.osc)) out += OscText(r.osc);
    return out;
}

std::string StatusJson(const RemoteReply& r)
{
    const MixerSettings& s = r.settings;
    // A source with a word becomes a JSON string; one without a word becomes its bare number.
    std::string source = SourceName(s.inputSource) ? JsonString(SourceName(s.inputSource)) : SourceText(s.inputSource);
    std::string out = "{\"source\":" + source;
    out += ",\"boost\":" + JsonSwitch(s.micBoost);
    out += ",\"phantom\":" + JsonSwitch(s.phantom);
    out += ",\"monitor\":" + JsonSwitch(s.inputMonitor);
    for (const Fader& f : Faders) {
        int32_t left = *FaderLeft(&s, f.entry);
        int32_t right = *FaderRight(&s, f.entry);
        out += ",\"" + std::string(f.name) + "\":{\"left\":" + std::to_string(left) +
               ",\"right\":" + std::to_string(right) + ",\"left_db\":" + JsonString(FaderLevelText(f.entry, left)) +
               ",\"right_db\":" + JsonString(FaderLevelText(f.entry, right)) + "}";
    }
    out += ",\"wheel\":" + std::to_string(s.wheelStep);
    out += ",\"latency\":" + std::to_string(s.latency);
    out += ",\"rate\":" + std::to_string(CurrentRate(r));
    out += ",\"rate_lock\":" + JsonSwitch(s.rateLock != 0);
    if (r.statusMapped) {
        out += ",\"irq_conflicts\":" + std::to_string(r.irqConflicts);
        out += ",\"levels_db\":{\"input\":[" + LevelPair(r, InputLevelWord, ",") + "],\"output\":[" +
               LevelPair(r, OutputLevelWord, ",") + "]}";
    } else {
        // The keys are kept as null so a script finds the same keys whether or not a block is
        // mapped.
        out += ",\"irq_conflicts\":null,\"levels_db\":null";
    }
    if (ShowsOsc(r.osc)) out += OscJson(r.osc);
    return out + "}\n";
}

std::string MeterFrame(const RemoteReply& r)
{
    // The master rows read the output's level words, as the panel shows them.
    struct Row {
        const char* name;
        int word;
    } const rows[MeterFrameLines] = {
        {"input   L", InputLevelWord},  {"input   R", InputLevelWord + 1}, {"output  L", OutputLevelWord},
        {"output  R", OutputLevelWord + 1}, {"master  L", OutputLevelWord}, {"master  R", OutputLevelWord + 1},
    };
    std::string out;
    for (const Row& row : rows) {
        char level[24];
        // Without a mapped block, the dB column shows a dash padded to the same 8 characters as
        // "%5d dB", while the bar is still drawn.
        if (r.statusMapped) snprintf(level, sizeof(level), "%5d dB", LevelDb(r, row.word));
        else snprintf(level, sizeof(level), "%8s", "-");
        // The bar height comes from the reply's meter words and the dB figure from its level
        // words, both at the same index.
        out += std::string(row.name) + " " + Bar(r.meter[row.word]) + " " + level + "\n";
    }
    return out;
}
