// Presets: a setup of the card as plain UTF-8 text. The first line names the format and its
// version ("OSTRA preset 1"); each further line is "key = value" with a key of `ostractl
// set`, every key once; blank lines and lines starting with '#' are skipped. Reading it is
// `set` with the file's values. The user's presets are named: the rules of a name are here,
// the folder and its files in mixer/presets.h.
#pragma once

#include <string>

#include "remote/request.h"

extern const char PresetFormat[];  // "OSTRA preset"
const int PresetVersion = 1;
const size_t PresetLargest = 64 * 1024;  // bytes; a larger file is no preset

// The program that reads presets in this process, as a refusal of a newer version names it
// ("... is newer than this control desk reads (1)"): the desk unless ostractl, which reads
// its own files and, without a desk, the user's presets, says it is the reader.
extern const char* PresetReader;

// The preset of a record's settings, lines ending in CR LF. False with a message naming
// the key and the value when the record holds a value that no preset can hold.
bool PresetText(const MixerSettings& settings, std::string* text, std::string* error);

// Reads a preset into a set request of all its settings. False with a message and the
// number of the line it is about (0: the file as a whole).
bool ParsePreset(const std::string& bytes, RemoteRequest* request, int* line, std::string* error);

// Why a text (UTF-8) cannot name a preset, "" when it can: a name is 1 to PresetNameLongest
// characters, holds no path separator, no character that Windows forbids in a file name (<
// > : " | ? * and the control characters), neither starts with a space nor ends with a space
// or a period, and is no name that Windows keeps for a device (CON, NUL, COM1, ... also with
// an extension: "con.txt").
std::string PresetNameProblem(const std::string& name);

// Whether the settings are exactly those a preset (a set request of all its settings) gives:
// the preset applied over them, its latency too, changes no word.
bool PresetMatches(const RemoteRequest& preset, const MixerSettings& settings);
