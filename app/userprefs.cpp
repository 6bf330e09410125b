/*
 * Reads and writes the program's values under ProgramKey. ReadProgramValue opens the key under any
 * root and answers the bytes read or -1, and the per-user readers build on it. WriteUserValue
 * creates the key under HKEY_CURRENT_USER when it is missing and backs both writers.
 */
#include "app/userprefs.h"

const char ProgramKey[] = "Software\\TARNEX\\Ostra";

LONG ReadProgramValue(HKEY root, const char* name, DWORD type, void* out, DWORD size)
{
    HKEY key;
    if (RegOpenKeyA(root, ProgramKey, &key) != ERROR_SUCCESS) return -1;
    DWORD got = size;
    DWORD found = 0;
    LONG status = RegQueryValueExA(key, name, nullptr, &found, static_cast<BYTE*>(out), &got);
    RegCloseKey(key);
    // A value larger than out fails the query, so it reads as missing like a value of another
    // type.
    if (status != ERROR_SUCCESS || found != type) return -1;
    return static_cast<LONG>(got);
}

namespace {

bool WriteUserValue(const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ProgramKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    LONG status = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

}  // namespace

bool ReadUserDword(const char* name, DWORD* value)
{
    DWORD read = 0;
    // Only a read of exactly four bytes counts as a value.
    if (ReadProgramValue(HKEY_CURRENT_USER, name, REG_DWORD, &read, sizeof(read)) != static_cast<LONG>(sizeof(read))) return false;
    *value = read;
    return true;
}

DWORD UserDwordOr(const char* name, DWORD fallback)
{
    DWORD value = fallback;
    return ReadUserDword(name, &value) ? value : fallback;
}

bool WriteUserDword(const char* name, DWORD value) { return WriteUserValue(name, REG_DWORD, &value, sizeof(value)); }

bool ReadUserText(const char* name, char* out, DWORD size)
{
    if (size == 0) return false;
    LONG got = ReadProgramValue(HKEY_CURRENT_USER, name, REG_SZ, out, size);
    // The registry need not have stored the terminating zero: a text without one still
    // takes a byte more, and one that leaves no room for it reads as missing.
    if (got > 0 && out[got - 1] == '\0') return true;
    // With size 8, a stored "abc" without its zero gives got 3 and out[3] set to zero; an 8-byte
    // text without one leaves no room and reads as missing.
    if (got >= 0 && static_cast<DWORD>(got) < size) {
        out[got] = '\0';
        return true;
    }
    out[0] = '\0';
    return false;
}

bool WriteUserText(const char* name, const char* text)
{
    // The length plus one stores the terminating zero with the text.
    return WriteUserValue(name, REG_SZ, text, static_cast<DWORD>(lstrlenA(text) + 1));
}
