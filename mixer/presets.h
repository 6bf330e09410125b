// The user's presets: one file NAME.preset each (remote/presettext.h) in the per-user folder
// %APPDATA%\TARNEX\Ostra\Presets. The desk and ostractl both keep them here, by the same
// rules: a name is checked before any path is made of it, a file larger than PresetLargest
// is not read, and a preset is written whole or not at all (into a new file beside it, then
// moved over the old one), so that no refusal leaves a file behind or touches a file outside
// the folder. Texts are UTF-8; paths go to the system as UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "remote/request.h"

// The folder: %APPDATA% of the process's environment, else the system's folder of the user's
// roaming application data, and "TARNEX\Ostra\Presets" in it. Empty when there is neither.
std::wstring PresetsFolder();

// The presets listed at most; more are left out of the list (the first in alphabetical order
// are kept).
const int MostPresets = 100;

// The names of the presets in the folder, in alphabetical order without regard to case:
// files whose names end in ".preset" and name a preset as PresetNameProblem takes it. None
// when there is no folder.
std::vector<std::string> ListPresets();

// A preset and the set request of its settings.
struct KnownPreset {
    std::string name;
    RemoteRequest request;
};
// Every preset of the names (as ListPresets gives them) that reads as one, in their order;
// those that do not are left out. Without names, those of the folder's list.
std::vector<KnownPreset> ReadPresets(const std::vector<std::string>& names);
std::vector<KnownPreset> ReadPresets();
// The first of them whose settings the record equals exactly (PresetMatches); null for none.
const KnownPreset* MatchingPreset(const std::vector<KnownPreset>& presets, const MixerSettings& settings);

// The problems are one line, naming the file ("Recording.preset") and, for a file that is no
// preset, its line ("Recording.preset:3: ...").

// Reads the preset of a name into a set request of all its settings.
bool ReadPreset(const std::string& name, RemoteRequest* request, std::string* problem);
// Writes the settings as the preset of a name, replacing one of that name; the folder is made
// when it is missing.
bool StorePreset(const std::string& name, const MixerSettings& settings, std::string* problem);
bool DeletePreset(const std::string& name, std::string* problem);
// Whether the folder holds a preset of the name (without regard to case); its name as the
// file spells it goes to `spelt` when asked.
bool PresetExists(const std::string& name, std::string* spelt = nullptr);
// Makes the folder (and the folders above it) when it is missing.
bool MakePresetsFolder(std::string* problem);

// A whole file of at most PresetLargest bytes; problems as "cannot read it: ..." or "not a
// preset (larger than 64 KiB)".
bool ReadPresetFile(const std::wstring& path, std::string* bytes, std::string* problem);
// A whole file, written into a new file in the same folder and then moved over the path, so
// that the path holds the old file or the new one and never a part; problems as "cannot write
// it: ...".
bool WritePresetFile(const std::wstring& path, const std::string& text, std::string* problem);

// UTF-8 and UTF-16 texts, and the system's message for an error code ("Access denied").
std::wstring WideText(const std::string& utf8);
std::string Utf8Text(const wchar_t* wide, int length = -1);
std::string SystemMessage(DWORD code);
