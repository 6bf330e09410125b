// The scenario text of the simulated card: "key=value" items separated by ';', lists
// inside a value separated by ','.
#include "sim/scenario.h"

#include <stdio.h>
#include <string.h>

#include "device/device.h"
#include "record/settings_record.h"

// Names of the registry key and value that hold the kept record, shared with other code through
// the header.
const char SimStoreKey[] = "Software\\OSTRA Simulated Card";
const char SimStoreValue[] = "Settings";

namespace {

// Links a request's name in the scenario to its group and command, so that fail= can name requests
// in words.
struct NamedRequest {
    const char* name;
    uint32_t group;
    uint32_t command;
};

// Every request the card answers; a name missing from this table can't be given to fail=.
const NamedRequest Requests[] = {
    {"Identify", LinkGroup, IdentifyCommand},
    {"Attach", LinkGroup, AttachCommand},
    {"Detach", LinkGroup, DetachCommand},
    {"GetSettings", MixerGroup, GetSettingsCommand},
    {"SetSettings", MixerGroup, SetSettingsCommand},
    {"MapStatus", MixerGroup, MapStatusCommand},
    {"SetLatency", MixerGroup, SetLatencyCommand},
    {"GetLatency", MixerGroup, GetLatencyCommand},
    {"RefreshStatus", MixerGroup, RefreshStatusCommand},
    {"StoreSettings", MixerGroup, StoreSettingsCommand},
};

struct NamedAnswer {
    const char* name;
    IdentifyAnswer answer;
};

// The values of identify= and identify.N=. They are matched exactly, so case matters here, unlike
// request names.
const NamedAnswer Answers[] = {
    {"ok", IdentifyAnswer::Ok},
    {"wrong", IdentifyAnswer::Wrong},
    {"swapped", IdentifyAnswer::Swapped},
    {"untouched", IdentifyAnswer::Untouched},
    {"fail", IdentifyAnswer::Fail},
};

// Strips only spaces and tabs at both ends. Text that is all blanks gives an empty string, which
// callers skip as an absent item or element.
std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Always returns at least one part: an empty text gives one empty part, and "a;;b" gives "a", ""
// and "b", each trimmed.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A decimal number from `least` to `most`, nothing else in the text.
bool ReadNumber(const std::string& text, long long least, long long most, long long* value)
{
    // A sign must be followed by at least one digit, so "" and "-" fail. Reading stops once the
    // magnitude passes 0xFFFFFFFF, which keeps the sum within long long; "-2147483648" still fits
    // a 32-bit range, and "4294967296" fails at its last digit.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long long number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
        if (number > 0xFFFFFFFFLL) return false;
    }
    if (negative) number = -number;
    if (number < least || number > most) return false;
    *value = number;
    return true;
}

bool ReadWord(const std::string& text, uint32_t* value)
{
    long long number = 0;
    if (!ReadNumber(text, 0, 0xFFFFFFFFLL, &number)) return false;
    *value = static_cast<uint32_t>(number);
    return true;
}

// Only the range 0 to SimMaxCards - 1 is checked here. Whether the interface exists is checked in
// Finish, because cards= may come after the index.
bool ReadIndex(const std::string& text, int* value)
{
    long long number = 0;
    if (!ReadNumber(text, 0, SimMaxCards - 1, &number)) return false;
    *value = static_cast<int>(number);
    return true;
}

bool ReadAnswer(const std::string& text, IdentifyAnswer* answer)
{
    for (const NamedAnswer& named : Answers) {
        if (text == named.name) {
            *answer = named.answer;
            return true;
        }
    }
    return false;
}

// Case-insensitive, so "getsettings" names GetSettings; the key packs group and command the same
// way the card looks them up.
bool ReadRequestKey(const std::string& text, uint32_t* key)
{
    for (const NamedRequest& named : Requests) {
        if (_stricmp(text.c_str(), named.name) == 0) {
            *key = RequestKey(named.group, named.command);
            return true;
        }
    }
    return false;
}

// Reads an element of record=: "3:-5" sets word 3 of the record to -5. Only the first colon
// splits, so a second colon makes the value fail.
bool ReadRecordWord(const std::string& text, SimRecordWord* word)
{
    size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    long long index = 0;
    long long value = 0;
    if (!ReadNumber(text.substr(0, colon), 0, MixerSettingsWords - 1, &index) ||
        !ReadNumber(text.substr(colon + 1), INT32_MIN, INT32_MAX, &value))
        return false;
    word->word = static_cast<int>(index);
    word->value = static_cast<int32_t>(value);
    return true;
}

// Applies items one by one to a scenario and collects complaints. Finish must run once after the
// last item, because index checks and per-interface answers depend on cards.
class Reader {
public:
    Reader(SimScenario* scenario, std::vector<std::string>* problems) : s_(*scenario), problems_(*problems) {}

    void Item(const std::string& item);
    void Finish();

private:
    // snprintf cuts a line longer than 511 characters, so a very long value appears shortened.
    void Bad(const std::string& key, const std::string& value, const char* expected)
    {
        char line[512];
        snprintf(line, sizeof(line), "OSTRA_SIM: bad value for %s: \"%s\" (expected %s)", key.c_str(),
                 value.c_str(), expected);
        problems_.push_back(line);
    }

    // Reads each element of a comma-separated list; a bad element is reported and skipped.
    template <typename T, typename ReadOne>
    std::vector<T> List(const std::string& key, const std::string& value, const char* expected, ReadOne readOne)
    {
        std::vector<T> list;
        for (const std::string& part : Split(value, ',')) {
            if (part.empty()) continue;
            T element{};
            if (readOne(part, &element))
                list.push_back(element);
            else
                Bad(key, part, expected);
        }
        return list;
    }

    void CheckIndex(const char* key, int index)
    {
        if (index < s_.cards) return;
        char line[160];
        snprintf(line, sizeof(line), "OSTRA_SIM: bad value for %s: \"%d\" (no interface %d with cards=%d)", key,
                 index, index, s_.cards);
        problems_.push_back(line);
    }

    struct OneAnswer {
        int index;
        IdentifyAnswer answer;
    };

    SimScenario& s_;
    std::vector<std::string>& problems_;
    // Collected identify.N answers, applied in Finish in the order given, so for a repeated N the
    // last one wins.
    std::vector<OneAnswer> answerOf_;
};

void Reader::Item(const std::string& item)
{
    // Only the first '=' splits, so a value may itself contain '='.
    size_t equals = item.find('=');
    if (equals == std::string::npos) {
        problems_.push_back("OSTRA_SIM: \"" + item + "\" is not key=value");
        return;
    }
    std::string key = Trim(item.substr(0, equals));
    std::string value = Trim(item.substr(equals + 1));
    long long number = 0;

    if (key == "cards") {
        // Unlike an interface index, the count may equal SimMaxCards; cards=0 publishes no
        // interface.
        if (ReadNumber(value, 0, SimMaxCards, &number))
            s_.cards = static_cast<int>(number);
        else
            Bad(key, value, "0 to 16");
    } else if (key == "open_fail") {
        // A repeated list key replaces the earlier list rather than adding to it; the same holds
        // for fail= and record=.
        s_.openFail = List<int>(key, value, "interface indexes", ReadIndex);
    } else if (key == "identify") {
        if (!ReadAnswer(value, &s_.identify)) Bad(key, value, "ok, wrong, swapped, untouched or fail");
    } else if (key.compare(0, 9, "identify.") == 0) {
        OneAnswer one = {};
        if (!ReadIndex(key.substr(9), &one.index))
            Bad(key, value, "identify.N with an interface index N");
        else if (!ReadAnswer(value, &one.answer))
            Bad(key, value, "ok, wrong, swapped, untouched or fail");
        else
            answerOf_.push_back(one);
    } else if (key == "detail_fail") {
        if (!ReadIndex(value, &s_.detailFail)) Bad(key, value, "an interface index");
    } else if (key == "fail") {
        s_.failing = List<uint32_t>(key, value, "request names", ReadRequestKey);
    } else if (key == "record") {
        s_.record = List<SimRecordWord>(key, value, "WORD:VALUE, WORD 0 to 56", ReadRecordWord);
    } else if (key == "latency_report") {
        // A bad value clears an earlier good one, so the card then reports its own latency;
        // latencyReport keeps its old number but is no longer used.
        s_.hasLatencyReport = ReadWord(value, &s_.latencyReport);
        if (!s_.hasLatencyReport) Bad(key, value, "a number of samples");
    } else if (key == "reset_latency") {
        if (!ReadWord(value, &s_.resetLatency)) Bad(key, value, "a number of samples");
    } else if (key == "rate") {
        s_.hasRate = ReadWord(value, &s_.rate);
        if (!s_.hasRate) Bad(key, value, "a rate in Hz");
    } else if (key == "levels") {
        std::vector<uint32_t> levels = List<uint32_t>(key, value, "32-bit level words", ReadWord);
        // Bad elements are reported and dropped first, so levels=1,2,x,4 gives two problems: one
        // for x, then one for the whole value, which has only three words left.
        if (levels.size() == 4) {
            s_.hasLevels = true;
            for (int i = 0; i < 4; ++i) s_.levels[i] = levels[size_t(i)];
        } else {
            Bad(key, value, "four level words");
        }
    } else if (key == "irq") {
        if (!ReadWord(value, &s_.irq)) Bad(key, value, "a count");
    } else if (key == "store") {
        // A bare store= is rejected rather than read as none; any other text is taken as a file
        // path without checking it.
        if (value.empty()) {
            Bad(key, value, "a file path or none");
        } else if (value == "none") {
            s_.store = StoreKind::Memory;
        } else {
            s_.store = StoreKind::File;
            s_.storePath = value;
        }
    } else if (key == "journal") {
        if (value.empty())
            Bad(key, value, "a file path");
        else
            s_.journal = value;
    } else {
        char line[512];
        snprintf(line, sizeof(line), "OSTRA_SIM: unknown key %s (value \"%s\")", key.c_str(), value.c_str());
        problems_.push_back(line);
    }
}

// Checks the interface indexes against the number of interfaces (the keys may come in
// any order) and settles each interface's answer to Identify.
void Reader::Finish()
{
    for (int index : s_.openFail) CheckIndex("open_fail", index);
    // The default -1 means that no interface fails its detail query, so nothing needs checking.
    if (s_.detailFail >= 0) CheckIndex("detail_fail", s_.detailFail);
    // Every interface first gets the common answer and then its override, so identify and
    // identify.N may come in either order.
    s_.identifyOf.assign(size_t(s_.cards), s_.identify);
    for (const OneAnswer& one : answerOf_) {
        if (one.index < s_.cards)
            s_.identifyOf[size_t(one.index)] = one.answer;
        else
            CheckIndex("identify.N", one.index);
    }
}

}  // namespace

// A null text still goes through Finish, so the default scenario has identifyOf holding one Ok
// answer for its single interface.
SimScenario ParseScenario(const char* text, std::vector<std::string>* problems)
{
    SimScenario scenario;
    Reader reader(&scenario, problems);
    if (text) {
        // Empty and all-blank items are skipped without a problem, so a trailing ';' is allowed.
        for (const std::string& item : Split(text, ';')) {
            if (!item.empty()) reader.Item(item);
        }
    }
    reader.Finish();
    return scenario;
}
