/*
 * Gives a test its own APPDATA folder and the preset helpers that work in it. The constructor
 * makes a fresh temporary folder, keeps APPDATA's old value and points APPDATA at the new folder.
 * The destructor restores the variable, or deletes it, and removes the folder tree with
 * RemoveTree. Folder, PathOf, Write and Entries are all built on that folder, while TextOf,
 * Recording and Playback supply the bytes and records the tests store there.
 */
#include "tests/support/presets.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "remote/presettext.h"
#include "tests/support/files.h"

namespace testpresets {

namespace {

// Deletes a file, or a whole folder tree depth first; a path that does not exist is left alone,
// and failures go unreported.
void RemoveTree(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // The attributes are reset first because DeleteFileA refuses a read-only file.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
        return;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name != "." && name != "..") RemoveTree(path + "\\" + name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

}  // namespace

OwnPresetsFolder::OwnPresetsFolder()
{
    appData_ = FreshTempPath("apd");
    EXPECT_TRUE(CreateDirectoryA(appData_.c_str(), nullptr));
    char value[4096];
    DWORD length = GetEnvironmentVariableA("APPDATA", value, sizeof(value));
    // GetEnvironmentVariableA returns 0 when the variable is absent, and the needed size when the
    // buffer is too small, so only a value that fit is kept.
    had_ = length > 0 && length < sizeof(value);
    before_ = had_ ? std::string(value, length) : std::string();
    SetEnvironmentVariableA("APPDATA", appData_.c_str());
}

OwnPresetsFolder::~OwnPresetsFolder()
{
    // A null value deletes the variable, so a run that started without APPDATA also ends without
    // it.
    SetEnvironmentVariableA("APPDATA", had_ ? before_.c_str() : nullptr);
    RemoveTree(appData_);
}

std::string OwnPresetsFolder::Folder() const { return appData_ + "\\TARNEX\\Ostra\\Presets"; }

std::string OwnPresetsFolder::PathOf(const std::string& name) const { return Folder() + "\\" + name + ".preset"; }

void OwnPresetsFolder::Write(const std::string& name, const std::string& bytes) const
{
    // CreateDirectoryA makes only the last folder of a path, so each level is made in turn; a
    // level that already exists just fails quietly.
    CreateDirectoryA((appData_ + "\\TARNEX").c_str(), nullptr);
    CreateDirectoryA((appData_ + "\\TARNEX\\Ostra").c_str(), nullptr);
    CreateDirectoryA(Folder().c_str(), nullptr);
    WriteBytes(PathOf(name), bytes);
}

std::vector<std::string> OwnPresetsFolder::Entries() const
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((Folder() + "\\*").c_str(), &found);
    // A presets folder that was never made gives an empty list.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // FindFirstFileA promises no order, so the names are sorted before tests compare them as a
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TextOf(const MixerSettings& settings)
{
    std::string text, error;
    EXPECT_TRUE(PresetText(settings, &text, &error)) << error;
    return text;
}

MixerSettings Recording()
{
    MixerSettings s;
    // Both setups start from the factory record and change only the fields set below.
    FillFactoryDefaults(&s);
    s.inputSource = 2;
    s.micBoost = 1;
    s.phantom = 1;
    s.inputMonitor = 1;
    s.fader[0].left = s.fader[0].right = 8;
    s.fader[1].left = s.fader[1].right = 4;
    s.masterLeft = s.masterRight = 28;
    s.rateLock = 1;
    s.sampleRate = 48000;
    s.latency = 128;
    return s;
}

MixerSettings Playback()
{
    MixerSettings s;
    FillFactoryDefaults(&s);
    s.inputMonitor = 0;
    s.fader[0].left = s.fader[0].right = 0;
    s.fader[1].left = s.fader[1].right = 8;
    return s;
}

}  // namespace testpresets
