/*
 * Keeps the user's presets as files named after them, with the .preset extension, in a folder
 * below the application data folder, and converts between UTF-8 names and the wide paths Windows
 * takes. A name passes PresetNameProblem before any path is built from it. Listing takes only
 * files whose names pass that check, sorts them and cuts the list to MostPresets; reading parses a
 * file's bytes into a request. Each call that can fail gives false with a readable problem naming
 * the file. Storing writes a temporary file in the same folder and then moves it over the preset.
 */
#include "mixer/presets.h"

#include <shlobj.h>

#include <algorithm>

#include "remote/presettext.h"

namespace {

const wchar_t PresetsBelowAppData[] = L"TARNEX\\Ostra\\Presets";
const wchar_t PresetExtension[] = L".preset";
// The wide extension's length without its terminator; NameOfFile cuts this many characters.
const size_t PresetExtensionLength = 7;
const wchar_t TempPrefix[] = L"pst";

std::string FileNameOf(const std::string& name) { return name + ".preset"; }

std::wstring PathOf(const std::wstring& folder, const std::string& name)
{
    return folder + L"\\" + WideText(name) + PresetExtension;
}

bool IsFolder(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The name of a file of the folder, when it is a preset's: "Recording.preset" gives "Recording".
bool NameOfFile(const WIN32_FIND_DATAW& found, std::string* name)
{
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    size_t length = wcslen(found.cFileName);
    // A file named only ".preset" gives no name.
    if (length <= PresetExtensionLength) return false;
    const wchar_t* extension = found.cFileName + length - PresetExtensionLength;
    // The suffix is compared without case, so "Mix.PRESET" gives "Mix".
    if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, extension, -1, PresetExtension, -1) != CSTR_EQUAL) {
        return false;
    }
    *name = Utf8Text(found.cFileName, static_cast<int>(length - PresetExtensionLength));
    // A file whose name fails the name check is no preset, so the list never offers what
    // ReadPreset would refuse.
    return PresetNameProblem(*name).empty();
}

bool BeforeInList(const std::string& a, const std::string& b)
{
    std::wstring x = WideText(a), y = WideText(b);
    // Names equal without case fall back to the wide text itself, so "a" and "A" still get a fixed
    // order.
    int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x.c_str(), -1, y.c_str(), -1);
    if (order != CSTR_EQUAL) return order == CSTR_LESS_THAN;
    return x < y;
}

// A checked name and the path of its file; false with the problem when the name is bad or
// there is no folder.
bool PresetPath(const std::string& name, std::wstring* path, std::string* problem)
{
    std::string bad = PresetNameProblem(name);
    if (!bad.empty()) {
        *problem = bad;
        return false;
    }
    std::wstring folder = PresetsFolder();
    if (folder.empty()) {
        *problem = "the user has no application data folder (%APPDATA%) to keep presets in";
        return false;
    }
    *path = PathOf(folder, name);
    return true;
}

// Either code means the file or a folder on its path is absent.
bool Missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

}  // namespace

std::wstring WideText(const std::string& utf8)
{
    if (utf8.empty()) return std::wstring();
    // The first call only measures; the second fills exactly that many characters.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
    return wide;
}

std::string Utf8Text(const wchar_t* wide, int length)
{
    // A negative length means the text runs to its terminator.
    if (length < 0) length = static_cast<int>(wcslen(wide));
    if (length == 0) return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, &utf8[0], size, nullptr, nullptr);
    return utf8;
}

std::string SystemMessage(DWORD code)
{
    wchar_t text[256];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof(text) / sizeof(text[0]), nullptr);
    // The period and line break are cut so the text fits after a colon: "...not found.\r\n"
    // becomes "...not found".
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L'.')) {
        --length;
    }
    // A code with no system text is named by its number.
    if (length == 0) return "system error " + std::to_string(code);
    return Utf8Text(text, static_cast<int>(length));
}

std::wstring PresetsFolder()
{
    wchar_t base[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"APPDATA", base, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base))) return std::wstring();
        length = static_cast<DWORD>(wcslen(base));
    }
    while (length > 0 && (base[length - 1] == L'\\' || base[length - 1] == L'/')) --length;
    if (length == 0) return std::wstring();
    return std::wstring(base, length) + L"\\" + PresetsBelowAppData;
}

std::vector<std::string> ListPresets()
{
    std::vector<std::string> names;
    std::wstring folder = PresetsFolder();
    if (folder.empty()) return names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*" + PresetExtension).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name;
        if (NameOfFile(found, &name)) names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // Sorting comes before the cut, so the first MostPresets names in the user's order are kept.
    std::sort(names.begin(), names.end(), BeforeInList);
    if (names.size() > static_cast<size_t>(MostPresets)) names.resize(static_cast<size_t>(MostPresets));
    return names;
}

std::vector<KnownPreset> ReadPresets(const std::vector<std::string>& names)
{
    std::vector<KnownPreset> presets;
    for (const std::string& name : names) {
        KnownPreset preset;
        std::string problem;
        // A preset that cannot be read is dropped with its problem; the result can be shorter than
        // the names.
        if (!ReadPreset(name, &preset.request, &problem)) continue;
        preset.name = name;
        presets.push_back(preset);
    }
    return presets;
}

std::vector<KnownPreset> ReadPresets() { return ReadPresets(ListPresets()); }

const KnownPreset* MatchingPreset(const std::vector<KnownPreset>& presets, const MixerSettings& settings)
{
    for (const KnownPreset& preset : presets) {
        // When several presets match, the first in the list's order wins.
        if (PresetMatches(preset.request, settings)) return &preset;
    }
    return nullptr;
}

bool ReadPreset(const std::string& name, RemoteRequest* request, std::string* problem)
{
    std::wstring path;
    if (!PresetPath(name, &path, problem)) return false;
    std::string bytes, error;
    // A missing file reads as no such preset unless PresetExists still finds it; a too large file
    // clears the code and reports its own error.
    if (!ReadPresetFile(path, &bytes, &error)) {
        *problem = Missing(GetLastError()) && !PresetExists(name) ? "there is no preset named \"" + name + "\""
                                                                   : FileNameOf(name) + ": " + error;
        return false;
    }
    int line = 0;
    // A line of 0 gives "Name.preset: error"; a line of 4 gives "Name.preset:4: error".
    if (!ParsePreset(bytes, request, &line, &error)) {
        *problem = FileNameOf(name) + (line ? ":" + std::to_string(line) : "") + ": " + error;
        return false;
    }
    return true;
}

bool MakePresetsFolder(std::string* problem)
{
    std::wstring folder = PresetsFolder();
    if (folder.empty()) {
        *problem = "the user has no application data folder (%APPDATA%) to keep presets in";
        return false;
    }
    if (IsFolder(folder)) return true;
    // Each folder of the path from the top, past the drive or the server's share.
    size_t from = folder.compare(0, 2, L"\\\\") == 0 ? folder.find(L'\\', folder.find(L'\\', 2) + 1) : 2;
    // Each round takes the path up to the next backslash; the round with end at npos takes the
    // whole path and is the last.
    for (size_t end = folder.find(L'\\', from + 1);; end = folder.find(L'\\', end + 1)) {
        std::wstring part = folder.substr(0, end);
        if (!IsFolder(part) && !CreateDirectoryW(part.c_str(), nullptr)) {
            DWORD code = GetLastError();
            // Something that is no folder stands where one should be.
            if (code == ERROR_ALREADY_EXISTS) code = ERROR_DIRECTORY;
            *problem = "cannot create the presets folder " + Utf8Text(part.c_str()) + ": " + SystemMessage(code);
            return false;
        }
        if (end == std::wstring::npos) return true;
    }
}

bool StorePreset(const std::string& name, const MixerSettings& settings, std::string* problem)
{
    std::wstring path;
    if (!PresetPath(name, &path, problem)) return false;
    std::string text, error;
    // The text is made first, so a record that cannot become text leaves the disk untouched.
    if (!PresetText(settings, &text, &error)) {
        *problem = FileNameOf(name) + ": " + error;
        return false;
    }
    if (!MakePresetsFolder(problem)) return false;
    if (!WritePresetFile(path, text, &error)) {
        *problem = FileNameOf(name) + ": " + error;
        return false;
    }
    return true;
}

bool DeletePreset(const std::string& name, std::string* problem)
{
    std::wstring path;
    if (!PresetPath(name, &path, problem)) return false;
    // Checking first gives a plain "no preset" problem instead of a system message.
    if (!PresetExists(name)) {
        *problem = "there is no preset named \"" + name + "\"";
        return false;
    }
    if (!DeleteFileW(path.c_str())) {
        *problem = FileNameOf(name) + ": cannot delete it: " + SystemMessage(GetLastError());
        return false;
    }
    return true;
}

bool PresetExists(const std::string& name, std::string* spelt)
{
    std::wstring path;
    std::string problem;
    if (!PresetPath(name, &path, &problem)) return false;
    WIN32_FIND_DATAW found;
    // The search reports the name as stored, so spelt gets its case: asking for "mix" may give
    // "Mix".
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    std::string own;
    if (!NameOfFile(found, &own)) return false;
    if (spelt) *spelt = own;
    return true;
}

bool ReadPresetFile(const std::wstring& path, std::string* bytes, std::string* problem)
{
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        *problem = "cannot read it: " + SystemMessage(code);
        // The open's code is put back after SystemMessage, so ReadPreset can tell a missing file.
        SetLastError(code);
        return false;
    }
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(file, &size) != 0;
    // A file above PresetLargest is refused before memory is taken; the cleared code keeps it from
    // reading as missing.
    if (ok && size.QuadPart > static_cast<LONGLONG>(PresetLargest)) {
        CloseHandle(file);
        *problem = "not a preset (larger than " + std::to_string(PresetLargest / 1024) + " KiB)";
        SetLastError(ERROR_SUCCESS);
        return false;
    }
    DWORD got = 0;
    if (ok) {
        bytes->assign(static_cast<size_t>(size.QuadPart), '\0');
        // An empty file gives empty bytes without a read; a short read fails.
        ok = bytes->empty() || (ReadFile(file, &(*bytes)[0], static_cast<DWORD>(bytes->size()), &got, nullptr) &&
                                got == bytes->size());
    }
    DWORD code = GetLastError();
    CloseHandle(file);
    if (!ok) {
        *problem = "cannot read it: " + SystemMessage(code);
        SetLastError(ERROR_SUCCESS);
    }
    return ok;
}

bool WritePresetFile(const std::wstring& path, const std::string& text, std::string* problem)
{
    wchar_t full[MAX_PATH];
    wchar_t* fileName = nullptr;
    DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, &fileName);
    // The folder part, up to the file name, takes the temporary file; a failure with a nonzero
    // length reports a name too long.
    if (length == 0 || length >= MAX_PATH || !fileName || fileName == full) {
        *problem = "cannot write it: " + SystemMessage(length ? ERROR_FILENAME_EXCED_RANGE : GetLastError());
        return false;
    }
    std::wstring folder(full, static_cast<size_t>(fileName - full));
    wchar_t temp[MAX_PATH];
    // With 0 as its number, GetTempFileNameW creates the empty file itself, in the preset's
    // folder.
    if (!GetTempFileNameW(folder.c_str(), TempPrefix, 0, temp)) {
        *problem = "cannot write it: " + SystemMessage(GetLastError());
        return false;
    }
    HANDLE file = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    DWORD code = ok ? ERROR_SUCCESS : GetLastError();
    if (ok) {
        DWORD written = 0;
        // The flush comes before the close and the move, so the file moved into place has its text
        // written out.
        ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
             written == text.size() && FlushFileBuffers(file);
        if (!ok) code = GetLastError();
        // A failed close counts only when the writing succeeded, so the first error's code is
        // kept.
        if (!CloseHandle(file) && ok) {
            ok = false;
            code = GetLastError();
        }
    }
    if (ok && !MoveFileExW(temp, full, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        code = GetLastError();
    }
    if (!ok) {
        // On any failure the temporary file is removed.
        DeleteFileW(temp);
        *problem = "cannot write it: " + SystemMessage(code);
    }
    return ok;
}
