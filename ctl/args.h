// ostractl's command line and its settings. A setting is a key and a value, on the command
// line as key=value and in a preset file as "key = value"; every one is checked, and all
// of a call gathered into one request, before anything is sent.
#pragma once

#include <string>
#include <vector>

#include "mixer/choices.h"
#include "mixer/refresh.h"
#include "mixer/remote.h"

enum class CtlVerb { Help, Status, Set, Default, Save, Load, Meters };

struct CtlCommand {
    CtlVerb verb = CtlVerb::Help;
    bool json = false;           // status --json
    RemoteRequest request = {};  // the request of the verb (load: the file's); set: every pair checked
    std::string file;            // save and load
    int frames = 0;              // meters --count N; 0 runs until Ctrl+C
};

// A fader's position as its label on the panel shows it ("+12.0", "0 dB", "-6.0").
std::string FaderLevelText(int entry, int32_t position);

// The keys of the settings, by index 0 to SettingKeyCount - 1 in the order a preset holds
// them.
const int SettingKeyCount = 10;
const char* SettingKey(int index);
// The bit of a key in a set request's `changes`; 0 for no key.
uint32_t SettingBit(const std::string& key);

// Reads the arguments after the program's name. False with a one-line message on a bad
// usage or value.
bool ParseCommandLine(const std::vector<std::string>& args, CtlCommand* command, std::string* error);

// Adds one setting to a set request: its value, and its bit to `changes`. False with a
// message naming the key and the value: an unknown key, a value the key does not take, or
// a key the request already holds.
bool ParseSetting(const std::string& key, const std::string& value, RemoteRequest* request, std::string* error);

// A "key=value" argument, read by ParseSetting.
bool ParsePair(const std::string& pair, RemoteRequest* request, std::string* error);

// A level in dB as the faders' labels show it: "+12.0", "-6", "0 dB", "+4.5dB". False when
// the text is no such number.
bool ParseDb(const std::string& text, double* db);

// The value of a key in a record, as a preset holds it and ParseSetting reads it back.
// False, with a message naming the key and the value, for a value that no setting gives
// (a driver's latency of 100, an unknown source).
bool SettingText(const char* key, const MixerSettings& settings, std::string* text, std::string* error);

// A text from outside as a message shows it: unprintable bytes as '?', cut after 40
// characters.
std::string Shown(const std::string& text);

// A text without the spaces, tabs and carriage returns at either end.
std::string Trimmed(const std::string& text);
