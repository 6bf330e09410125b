/*
 * Translates between the settings as words and the request and settings records. One table of keys
 * ties each key's name to its bit in `changes`, the kind of value it takes, and member pointers to
 * its request field and record word. FindKey matches a name case-insensitively, ReadValue fills a
 * request field from text, and ValueText turns a record's word back into the text a preset holds.
 * ParseSetting adds one key to a request, refusing an unknown key, a repeated key or a value the
 * key does not take. Every text from outside goes into messages through Shown, which decodes it
 * with NextCharacter.
 */
#include "remote/words.h"

#include "record/values.h"
#include "remote/faderlaw.h"

namespace {

const char On[] = "on";
const char Off[] = "off";
const char Auto[] = "auto";

// Counted in characters, not bytes.
const size_t ShownLength = 40;

enum class Kind { Source, Switch, Fader, Latency, Rate, Wheel };

// The member pointers let ReadValue and ValueText handle every key other than a fader with one
// line per kind, as r->*key.field or s.*key.word.
struct Key {
    const char* name;
    uint32_t bit;
    Kind kind;
    int32_t RemoteRequest::*field;  // the request's value; null for faders (by entry)
    int32_t MixerSettings::*word;   // the record's word; null for faders and the rate
    int entry;                      // faders: the record's fader entry
};

// In the order a preset holds them: the latency last, since no cut of its values is another
// value, so that a preset cut in its last line is never taken for a whole one.
const Key Keys[SettingKeyCount] = {
    {"source", ChangesSource, Kind::Source, &RemoteRequest::source, &MixerSettings::inputSource, 0},
    {"boost", ChangesBoost, Kind::Switch, &RemoteRequest::boost, &MixerSettings::micBoost, 0},
    {"phantom", ChangesPhantom, Kind::Switch, &RemoteRequest::phantom, &MixerSettings::phantom, 0},
    {"monitor", ChangesMonitor, Kind::Switch, &RemoteRequest::monitor, &MixerSettings::inputMonitor, 0},
    {"input", ChangesInput, Kind::Fader, nullptr, nullptr, InputFader},
    {"output", ChangesOutput, Kind::Fader, nullptr, nullptr, OutputFader},
    {"master", ChangesMaster, Kind::Fader, nullptr, nullptr, MasterFader},
    {"rate", ChangesRate, Kind::Rate, &RemoteRequest::rate, nullptr, 0},
    {"wheel", ChangesWheel, Kind::Wheel, &RemoteRequest::wheel, &MixerSettings::wheelStep, 0},
    {"latency", ChangesLatency, Kind::Latency, &RemoteRequest::latency, &MixerSettings::latency, 0},
};

// ASCII only: any other byte passes unchanged, so a multibyte character never matches a key.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text is lowered and compared with `word`, so `word` must itself be lowercase. "Source"
// matches "source"; "sources" does not, because both must end together.
bool SameWord(const std::string& text, const char* word)
{
    size_t i = 0;
    for (; i < text.size() && word[i]; ++i) {
        if (Lower(text[i]) != word[i]) return false;
    }
    return i == text.size() && !word[i];
}

// A carriage return counts as a space, so a line ending in CR LF trims to its words.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const Key* FindKey(const std::string& name)
{
    for (const Key& key : Keys) {
        if (SameWord(name, key.name)) return &key;
    }
    return nullptr;
}

// "a, b, c or d"
template <size_t N> std::string Choices(const int32_t (&values)[N], const char* last = nullptr)
{
    std::string text;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) text += (i + 1 == N && !last) ? " or " : ", ";
        text += std::to_string(values[i]);
    }
    if (last) text += std::string(" or ") + last;
    return text;
}

// What a key takes, for its messages.
std::string Takes(const Key& key)
{
    std::string takes = std::string(key.name) + " takes ";
    switch (key.kind) {
    case Kind::Source:
        return takes + "line, cd, mic or all";
    case Kind::Switch:
        return takes + "on or off";
    case Kind::Fader: {
        int top = FaderTopPosition(key.entry);
        return takes + "levels from " + FaderLevelText(key.entry, 0) + " to " + FaderLevelText(key.entry, top) +
               " or pos:0 to pos:" + std::to_string(top) + ", one for both sides or LEFT,RIGHT";
    }
    case Kind::Latency:
        return takes + Choices(Latencies);
    case Kind::Rate:
        return takes + Choices(SampleRates, Auto);
    case Kind::Wheel:
        return takes + Choices(WheelSteps);
    }
    return takes;
}

template <size_t N> bool ReadChoice(const std::string& value, const int32_t (&values)[N], int32_t* out)
{
    int number = 0;
    // ParseWhole takes no sign and at most LongestWhole digits, so the number fits an int; it must
    // then be one of the listed values.
    if (!ParseWhole(value, LongestWhole, &number) || !IsOneOf(values, number)) return false;
    *out = number;
    return true;
}

// One side of a fader: a level in dB, snapped, or pos:N.
bool ReadFaderSide(const std::string& text, int entry, int32_t* position)
{
    return ParseFaderSide(text.data(), text.size(), entry, position);
}

bool ReadFader(const std::string& value, int entry, RemoteRequest* r)
{
    // "a" sets both sides to "a"; "a,b" reads the left side as "a" and the right as "b"; "a,b,c"
    // is refused, because its right part still holds a comma.
    size_t comma = value.find(',');
    std::string left = value.substr(0, comma);
    std::string right = comma == std::string::npos ? left : value.substr(comma + 1);
    if (right.find(',') != std::string::npos) return false;
    return ReadFaderSide(left, entry, &r->fader[entry][0]) && ReadFaderSide(right, entry, &r->fader[entry][1]);
}

bool ReadValue(const Key& key, const std::string& value, RemoteRequest* r)
{
    switch (key.kind) {
    case Kind::Source:
        for (int i = 0; i < SourceCount; ++i) {
            // The source is stored as the index of the name it matched.
            if (SameWord(value, SourceName(i))) {
                r->*key.field = i;
                return true;
            }
        }
        return false;
    case Kind::Switch:
        // Matched case-insensitively, so "ON" and "Off" are both taken.
        if (SameWord(value, On) || SameWord(value, Off)) {
            r->*key.field = SameWord(value, On) ? 1 : 0;
            return true;
        }
        return false;
    case Kind::Fader:
        return ReadFader(value, key.entry, r);
    case Kind::Latency:
        return ReadChoice(value, Latencies, &(r->*key.field));
    case Kind::Rate:
        // "auto" is tried first, because ReadChoice takes digits only.
        if (SameWord(value, Auto)) {
            r->*key.field = AutoRate;
            return true;
        }
        return ReadChoice(value, SampleRates, &(r->*key.field));
    case Kind::Wheel:
        return ReadChoice(value, WheelSteps, &(r->*key.field));
    }
    return false;
}

// The record's value of a key as the key's text; false when no setting gives it.
bool ValueText(const Key& key, const MixerSettings& s, std::string* text)
{
    switch (key.kind) {
    case Kind::Source: {
        const char* name = SourceName(s.*key.word);
        // An index that SourceName gives no name for cannot be written to a preset.
        if (!name) return false;
        *text = name;
        return true;
    }
    case Kind::Switch:
        // Only 0 and 1 have a word.
        if (s.*key.word != 0 && s.*key.word != 1) return false;
        *text = s.*key.word ? On : Off;
        return true;
    case Kind::Fader: {
        int32_t left = *FaderLeft(&s, key.entry);
        int32_t right = *FaderRight(&s, key.entry);
        int top = FaderTopPosition(key.entry);
        // Positions outside 0..top are refused before FaderLevelText sees them.
        if (left < 0 || left > top || right < 0 || right > top) return false;
        *text = FaderLevelText(key.entry, left) + "," + FaderLevelText(key.entry, right);
        return true;
    }
    case Kind::Latency:
        if (!IsOneOf(Latencies, s.*key.word)) return false;
        *text = std::to_string(s.*key.word);
        return true;
    case Kind::Wheel:
        if (!IsOneOf(WheelSteps, s.*key.word)) return false;
        *text = std::to_string(s.*key.word);
        return true;
    case Kind::Rate:
        // With rateLock 0 the rate is "auto" whatever sampleRate holds, the converse of
        // ApplyRemoteChanges.
        if (s.rateLock == 0) {
            *text = Auto;
            return true;
        }
        if (!IsOneOf(SampleRates, s.sampleRate)) return false;
        *text = std::to_string(s.sampleRate);
        return true;
    }
    return false;
}

// The record's value of a key as it is, for a message: a number, or both positions.
std::string RawText(const Key& key, const MixerSettings& s)
{
    // Only used for messages after ValueText fails. For the rate, that happens only when the rate
    // is locked to an unlisted value, so the raw sampleRate is what is shown.
    if (key.kind == Kind::Rate) return std::to_string(s.sampleRate);
    if (key.word) return std::to_string(s.*key.word);
    return "pos:" + std::to_string(*FaderLeft(&s, key.entry)) + ",pos:" + std::to_string(*FaderRight(&s, key.entry));
}

// The key and the value are cut and cleaned together, at 40 characters in all.
std::string PairText(const std::string& key, const std::string& value) { return Shown(key + "=" + value); }

}  // namespace

std::string FaderLevelText(int entry, int32_t position)
{
    char text[32];
    return entry == MasterFader ? MasterLevelText(position, text) : StripGainText(position, text);
}

std::string Trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

const char* SettingKey(int index) { return Keys[index].name; }

uint32_t SettingBit(const std::string& key)
{
    const Key* k = FindKey(key);
    return k ? k->bit : 0;
}

bool NextCharacter(const std::string& text, size_t* at, char32_t* c)
{
    size_t i = *at;
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the count of continuation bytes: 0 for 0xxxxxxx, 1 for 110xxxxx, 2 for
    // 1110xxxx, 3 for 11110xxx. Any other lead byte, a stray continuation byte too, gives -1.
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    *at = i + 1;
    // The last continuation byte must lie inside the text: C3 alone at the end is cut short.
    if (more < 0 || i + static_cast<size_t>(more) >= text.size()) return false;
    // The lead keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes (0x1F, 0x0F, 0x07).
    char32_t value = more == 0 ? lead : lead & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    // The least value each length may encode rejects overlong forms: C0 80 decodes to 0, below
    // 0x80, and is refused.
    const char32_t least[4] = {0, 0x80, 0x800, 0x10000};
    if (value < least[more] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *c = value;
    *at = i + static_cast<size_t>(more) + 1;
    return true;
}

namespace {

// The characters that a message shows as '?': the control characters, and those that turn
// the direction of the text around them (which would show the message's own words out of
// order) or end its line.
bool Unshown(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string Shown(const std::string& text)
{
    std::string shown;
    size_t at = 0, count = 0;
    // Both a character and a bad byte count as one of the 40.
    for (; at < text.size() && count < ShownLength; ++count) {
        size_t start = at;
        char32_t c = 0;
        bool whole = NextCharacter(text, &at, &c);
        if (whole && !Unshown(c)) shown.append(text, start, at - start);
        else shown += '?';
    }
    // "..." is added only when bytes remain unread.
    if (at < text.size()) shown += "...";
    return shown;
}

bool ParseSetting(const std::string& key, const std::string& value, RemoteRequest* request, std::string* error)
{
    const Key* k = FindKey(key);
    if (!k) {
        *error = PairText(key, value) + ": unknown key " + Shown(key);
        return false;
    }
    // A repeat is refused before its value is read, so the first value given stays.
    if (request->changes & k->bit) {
        *error = PairText(key, value) + ": " + k->name + " is given twice";
        return false;
    }
    if (!ReadValue(*k, value, request)) {
        *error = PairText(key, value) + ": " + Takes(*k);
        return false;
    }
    // The bit is set only after the value was read.
    request->changes |= k->bit;
    return true;
}

bool ParsePair(const std::string& pair, RemoteRequest* request, std::string* error)
{
    // The text is split at the first '=' and neither side is trimmed. "source = mic" gives the key
    // "source ", which is unknown, and "a=b=c" gives the value "b=c".
    size_t equals = pair.find('=');
    if (equals == std::string::npos) {
        *error = Shown(pair) + ": not a KEY=VALUE pair";
        return false;
    }
    return ParseSetting(pair.substr(0, equals), pair.substr(equals + 1), request, error);
}

bool SettingText(const char* key, const MixerSettings& settings, std::string* text, std::string* error)
{
    const Key* k = FindKey(key);
    if (!k) {
        *error = std::string("unknown key ") + key;
        return false;
    }
    if (ValueText(*k, settings, text)) return true;
    *error = std::string(k->name) + "=" + RawText(*k, settings) + ": no preset holds the card's value (" + Takes(*k) +
             ")";
    return false;
}

bool ParseWhole(const std::string& text, size_t digits, int* value)
{
    // Nine digits at most, 999999999, fits an int. A sign or a space is refused, while leading
    // zeros pass: "007" reads as 7.
    if (text.empty() || text.size() > digits || text.size() > LongestWhole) return false;
    int v = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}
