// Preset files: a setup of the card as plain UTF-8 text. The first line names the format
// and its version ("OSTRA preset 1"); each further line is "key = value" with a key of
// `ostractl set`, every key once; blank lines and lines starting with '#' are skipped.
// Reading it is `set` with the file's values.
#pragma once

#include <string>

#include "remote/request.h"

extern const char PresetFormat[];  // "OSTRA preset"
const int PresetVersion = 1;
const size_t PresetLargest = 64 * 1024;  // bytes; a larger file is no preset

// The preset of a record's settings, lines ending in CR LF. False with a message naming
// the key and the value when the record holds a value that no preset can hold.
bool PresetText(const MixerSettings& settings, std::string* text, std::string* error);

// Reads a preset into a set request of all its settings. False with a message and the
// number of the line it is about (0: the file as a whole).
bool ParsePreset(const std::string& bytes, RemoteRequest* request, int* line, std::string* error);
