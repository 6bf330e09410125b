/*
 * Reads and writes preset files: a first line naming the format and a version, then one "key =
 * value" line per setting, written with CRLF line ends. PresetText writes every setting key
 * through SettingText; ParsePreset reads lines back through ParseSetting into a RemoteSet request,
 * skipping an optional UTF-8 byte order mark, blank lines and '#' lines, and refuses a file
 * without a line for every key. PresetNameProblem checks a name against UTF-8 and Windows file
 * name rules, and PresetMatches tells whether applying a preset would leave the settings
 * unchanged.
 */
#include "remote/presettext.h"

#include <stdlib.h>
#include <string.h>

#include "remote/words.h"

const char PresetFormat[] = "OSTRA preset";
const char* PresetReader = "control desk";

namespace {

const char LineEnd[] = "\r\n";
const char Utf8Mark[] = "\xEF\xBB\xBF";
const size_t LongestVersion = 9;  // digits

std::string FormatLine() { return std::string(PresetFormat) + " " + std::to_string(PresetVersion); }

// The first line: the format's name and a version this program reads.
bool ReadFormatLine(const std::string& line, std::string* error)
{
    std::string head = std::string(PresetFormat) + " ";
    std::string version = line.compare(0, head.size(), head) == 0 ? line.substr(head.size()) : "";
    bool digits = !version.empty() && version.find_first_not_of("0123456789") == std::string::npos;
    // A version of zeros only, such as "0" or "000", is refused here as no format line at all.
    if (!digits || version.find_first_not_of('0') == std::string::npos) {
        *error = "not an OSTRA preset (its first line must read \"" + FormatLine() + "\")";
        return false;
    }
    // The length test comes before atoi so that a digit run too long for an int never reaches it;
    // "1234567890" has ten digits and is reported as newer without being converted.
    if (version.size() > LongestVersion || atoi(version.c_str()) > PresetVersion) {
        *error = "preset version " + Shown(version) + " is newer than this " + PresetReader + " reads (" +
                 std::to_string(PresetVersion) + ")";
        return false;
    }
    return true;
}

// The characters of a UTF-8 text, strictly read: false for a byte sequence that is no
// character (cut short, overlong, a surrogate, beyond U+10FFFF).
bool Characters(const std::string& text, std::u32string* out)
{
    out->clear();
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (!NextCharacter(text, &i, &c)) return false;
        out->push_back(c);
    }
    return true;
}

// The device names that Windows keeps, whatever follows them after a period.
bool DeviceName(const std::u32string& name)
{
    // Without a period find gives npos and the whole name is the base; "nul.txt" gives "nul", and
    // "COM1 .log" gives "COM1 " before its trailing spaces go.
    std::u32string base = name.substr(0, name.find(U'.'));
    while (!base.empty() && base.back() == U' ') base.pop_back();
    std::string upper;
    for (char32_t c : base) {
        if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
        // The superscript digits one to three count as digits after COM and LPT.
        if (c == 0xB9) c = U'1';
        else if (c == 0xB2) c = U'2';
        else if (c == 0xB3) c = U'3';
        // Any other non-ASCII character makes the base no device name.
        if (c > 0x7F) return false;
        upper += static_cast<char>(c);
    }
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (upper == device) return true;
    }
    // One digit after COM or LPT, 0 included; "LPT³" reads as "LPT3" through the mapping above.
    return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           upper[3] >= '0' && upper[3] <= '9';
}

}  // namespace

std::string PresetNameProblem(const std::string& name)
{
    std::u32string characters;
    if (!Characters(name, &characters)) return "a name must be UTF-8 text";
    if (characters.empty()) return "a name needs at least one character";
    if (characters.size() > static_cast<size_t>(PresetNameLongest)) {
        return "a name has at most " + std::to_string(PresetNameLongest) + " characters";
    }
    for (char32_t c : characters) {
        if (c == U'\\' || c == U'/') return "a name may not contain a path separator (\\ or /)";
        if (c < 0x20) return "a name may not contain control characters";
        // c is never 0 here, since control characters returned above; strchr would otherwise match
        // the string's terminator.
        if (c < 0x80 && strchr("<>:\"|?*", static_cast<char>(c))) {
            return std::string("a name may not contain \"") + static_cast<char>(c) +
                   "\" (Windows keeps < > : \" | ? * out of file names)";
        }
    }
    if (characters.front() == U' ' || characters.back() == U' ' || characters.back() == U'.') {
        return "a name may not start with a space, nor end with a space or a period";
    }
    if (DeviceName(characters)) return "\"" + name + "\" is a name that Windows keeps for a device";
    return "";
}

bool PresetMatches(const RemoteRequest& preset, const MixerSettings& settings)
{
    // Applies the preset to a copy and compares whole records byte for byte; the copy starts from
    // the settings, so only what the preset changes can differ.
    MixerSettings applied = settings;
    ApplyRemoteChanges(preset, &applied);
    if (preset.changes & ChangesLatency) applied.latency = preset.latency;
    return memcmp(&applied, &settings, sizeof(applied)) == 0;
}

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
    // Refused before any line is split, so an oversized file is never scanned.
    if (bytes.size() > PresetLargest) {
        *error = "not a preset (larger than " + std::to_string(static_cast<int>(PresetLargest / 1024)) + " KiB)";
        return false;
    }
    *request = NewRemoteRequest(RemoteSet);
    size_t start = bytes.compare(0, strlen(Utf8Mark), Utf8Mark) == 0 ? strlen(Utf8Mark) : 0;
    // start <= size lets a text ending in '\n' yield one last empty line, which is skipped; an
    // empty file yields one empty first line, which fails the format check.
    for (int number = 1; start <= bytes.size(); ++number) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string text = bytes.substr(start, end - start);
        start = end + 1;
        *line = number;
        // Tested before trimming, so a NUL byte anywhere on a line ends the parse.
        if (text.find('\0') != std::string::npos) {
            *error = "not a preset (binary data)";
            return false;
        }
        text = Trimmed(text);
        if (number == 1) {
            if (!ReadFormatLine(text, error)) return false;
            continue;
        }
        if (text.empty() || text[0] == '#') continue;
        // Only the first '=' splits the line, so a value may itself hold '='.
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
