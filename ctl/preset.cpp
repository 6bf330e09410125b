/*
 * Writes and reads preset files. PresetText emits the format line and then one "key = value" line
 * per setting key, in key order, taking each value from SettingText. ParsePreset splits the bytes
 * on line feeds and trims each line. It checks the first line for the format and version and hands
 * every later line that is neither blank nor a comment to ParseSetting, which fills a set request.
 * Last, it requires every key's change bit, so an accepted file sets every setting.
 */
#include "ctl/preset.h"

#include <stdlib.h>
#include <string.h>

#include "remote/words.h"

const char PresetFormat[] = "OSTRA preset";

namespace {

const char LineEnd[] = "\r\n";
const char Utf8Mark[] = "\xEF\xBB\xBF";
// Nine digits always fit in an int, so atoi below cannot overflow; a longer version is refused as
// newer without being converted.
const size_t LongestVersion = 9;  // digits

std::string FormatLine() { return std::string(PresetFormat) + " " + std::to_string(PresetVersion); }

// The first line: the format's name and a version this program reads.
bool ReadFormatLine(const std::string& line, std::string* error)
{
    std::string head = std::string(PresetFormat) + " ";
    std::string version = line.compare(0, head.size(), head) == 0 ? line.substr(head.size()) : "";
    bool digits = !version.empty() && version.find_first_not_of("0123456789") == std::string::npos;
    // An empty, non-digit or all-zero version is refused. "OSTRA preset 0" and "OSTRA preset 1x"
    // fail here, while "OSTRA preset 01" passes and reads as version 1.
    if (!digits || version.find_first_not_of('0') == std::string::npos) {
        *error = "not an OSTRA preset (its first line must read \"" + FormatLine() + "\")";
        return false;
    }
    if (version.size() > LongestVersion || atoi(version.c_str()) > PresetVersion) {
        *error = "preset version " + Shown(version) + " is newer than this ostractl reads (" +
                 std::to_string(PresetVersion) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool PresetText(const MixerSettings& settings, std::string* text, std::string* error)
{
    std::string out = FormatLine() + LineEnd;
    for (int i = 0; i < SettingKeyCount; ++i) {
        const char* key = SettingKey(i);
        std::string value;
        if (!SettingText(key, settings, &value, error)) return false;
        out += std::string(key) + " = " + value + LineEnd;
    }
    *text = out;
    return true;
}

bool ParsePreset(const std::string& bytes, RemoteRequest* request, int* line, std::string* error)
{
    *line = 0;
    // The size is checked before any parsing, and line stays 0, which stands for the file as a
    // whole.
    if (bytes.size() > PresetLargest) {
        *error = "not a preset (larger than " + std::to_string(static_cast<int>(PresetLargest / 1024)) + " KiB)";
        return false;
    }
    *request = NewRemoteRequest(RemoteSet);
    size_t start = bytes.compare(0, strlen(Utf8Mark), Utf8Mark) == 0 ? strlen(Utf8Mark) : 0;
    // The `<=` lets a last line without a line feed be read. For "a\n", a first pass reads "a",
    // then start is 2 and a second pass reads an empty line, which is skipped as blank. An empty
    // file yields one empty first line, and ReadFormatLine rejects it.
    for (int number = 1; start <= bytes.size(); ++number) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string text = bytes.substr(start, end - start);
        start = end + 1;
        *line = number;
        // The NUL check runs on the raw line, before trimming.
        if (text.find('\0') != std::string::npos) {
            *error = "not a preset (binary data)";
            return false;
        }
        text = Trimmed(text);
        if (number == 1) {
            if (!ReadFormatLine(text, error)) return false;
            continue;
        }
        // Comments and blank lines are allowed only after the format line.
        if (text.empty() || text[0] == '#') continue;
        size_t equals = text.find('=');
        if (equals == std::string::npos) {
            *error = Shown(text) + ": not a \"key = value\" line";
            return false;
        }
        if (!ParseSetting(Trimmed(text.substr(0, equals)), Trimmed(text.substr(equals + 1)), request, error)) {
            return false;
        }
    }
    // Every setting, so that a file cut short is never taken for a whole one.
    for (int i = 0; i < SettingKeyCount; ++i) {
        const char* key = SettingKey(i);
        if (!(request->changes & SettingBit(key))) {
            *error = std::string("the preset ends without its ") + key + " line (is the file cut short?)";
            return false;
        }
    }
    return true;
}
