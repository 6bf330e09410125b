// The settings as words: a key and a value, as ostractl takes them on its command line
// ("key=value") and a preset file holds them ("key = value"). Each word is checked and
// gathered into a request record before anything is sent.
#pragma once

#include <stddef.h>

#include <string>

#include "remote/request.h"

// A fader's position as its label on the panel shows it ("+12.0", "0 dB", "-6.0").
std::string FaderLevelText(int entry, int32_t position);

// The keys of the settings, by index 0 to SettingKeyCount - 1 in the order a preset holds
// them.
const int SettingKeyCount = 10;
const char* SettingKey(int index);
// The bit of a key in a set request's `changes`; 0 for no key.
uint32_t SettingBit(const std::string& key);

// Adds one setting to a set request: its value, and its bit to `changes`. False with a
// message naming the key and the value: an unknown key, a value the key does not take, or
// a key the request already holds.
bool ParseSetting(const std::string& key, const std::string& value, RemoteRequest* request, std::string* error);

// A "key=value" argument, read by ParseSetting.
bool ParsePair(const std::string& pair, RemoteRequest* request, std::string* error);

// The value of a key in a record, as a preset holds it and ParseSetting reads it back.
// False, with a message naming the key and the value, for a value that no setting gives
// (a driver's latency of 100, an unknown source).
bool SettingText(const char* key, const MixerSettings& settings, std::string* text, std::string* error);

// A whole number of at most `digits` digits (LongestWhole at the most), nothing else.
const size_t LongestWhole = 9;  // digits of a whole number: any fits an int
bool ParseWhole(const std::string& text, size_t digits, int* value);

// A text from outside as a message shows it: every character as it is, in any language,
// but a control character, a byte that is no UTF-8 and a character that turns the direction
// of the text around it shown as '?'; cut after 40 characters.
std::string Shown(const std::string& text);

// The character of a UTF-8 text at *at, strictly read, and *at moved past it: false (and *at
// moved one byte on) for a byte sequence that is no character: cut short, overlong, a
// surrogate, beyond U+10FFFF.
bool NextCharacter(const std::string& text, size_t* at, char32_t* c);

// A text without the spaces, tabs and carriage returns at either end.
std::string Trimmed(const std::string& text);
