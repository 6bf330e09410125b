// The user's presets folder of a test's own: APPDATA names a fresh folder of the temporary
// folder while the object lives, so that the desk in this process and every program it starts
// keep their presets there (%APPDATA%\TARNEX\Ostra\Presets); at the end the folder goes with
// all in it, and APPDATA is as it was. Tests that make one hold the "desk" lock, as for the
// per-user registry values.
#pragma once

#include <string>
#include <vector>

#include "record/settings_record.h"

namespace testpresets {

class OwnPresetsFolder {
public:
    OwnPresetsFolder();
    ~OwnPresetsFolder();
    OwnPresetsFolder(const OwnPresetsFolder&) = delete;
    OwnPresetsFolder& operator=(const OwnPresetsFolder&) = delete;

    // The folder APPDATA names, and the presets' folder in it (made by Write, or by the program).
    const std::string& AppData() const { return appData_; }
    std::string Folder() const;
    std::string PathOf(const std::string& name) const;  // NAME.preset in the presets' folder
    // A preset's file of these bytes (the folder made first).
    void Write(const std::string& name, const std::string& bytes) const;
    // The names of the files and folders in the presets' folder, in order.
    std::vector<std::string> Entries() const;

private:
    std::string appData_;
    std::string before_;
    bool had_;
};

// A preset of the settings, as the desk writes it.
std::string TextOf(const MixerSettings& settings);

// The settings of the two setups of the README: recording (the microphone with phantom power and
// boost, heard through the monitor, 48 kHz locked, latency 128) and playback (the line input,
// nothing else on, "Auto", latency 1024).
MixerSettings Recording();
MixerSettings Playback();

}  // namespace testpresets
