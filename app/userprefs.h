// The desk's per-user choices (zoom, hotkey, remote control, ...), kept under
// HKEY_CURRENT_USER\Software\TARNEX\Ostra. The window position stays machine-wide, under
// HKEY_LOCAL_MACHINE, beside the values other installations of the program rely on.
//
// A value that is missing, of another type or of another size reads as missing: each
// caller then takes its default and checks the range of what it read.
#pragma once

#include <windows.h>

// The program's key, "Software\TARNEX\Ostra": under HKEY_CURRENT_USER for the per-user
// choices, under HKEY_LOCAL_MACHINE for the window position (app/placement.h).
extern const char ProgramKey[];
const char* const UserChoicesKey = ProgramKey;

// A value of the program's key under root, of the type, into out (size bytes): the bytes
// read, or -1 when the key or the value is missing, of another type or larger than out. The
// key is opened as RegOpenKeyA opens it.
LONG ReadProgramValue(HKEY root, const char* name, DWORD type, void* out, DWORD size);

// A REG_DWORD value: true and *value set when it is there and 4 bytes long.
bool ReadUserDword(const char* name, DWORD* value);
// The value, or fallback when it is missing or malformed.
DWORD UserDwordOr(const char* name, DWORD fallback);
// Writes a REG_DWORD value, creating the key when needed; false when the registry refuses.
bool WriteUserDword(const char* name, DWORD value);

// A REG_SZ value into out (size bytes, size > 0): true when it is there and fits with its
// terminating zero. Otherwise out is the empty text and the answer false.
bool ReadUserText(const char* name, char* out, DWORD size);
// Writes a REG_SZ value; false when the registry refuses.
bool WriteUserText(const char* name, const char* text);
