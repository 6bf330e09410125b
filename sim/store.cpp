// The simulated card's kept record: 228 bytes, the record as the program sent it.
#include "sim/store.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

namespace {

// Builds the one problem line for a kept record of the wrong length, quoting the length found and
// the record's size; each caller then returns false, so the card starts from factory defaults.
void ReportLength(const std::string& where, unsigned long length, std::vector<std::string>* problems)
{
    char line[512];
    snprintf(line, sizeof(line), "OSTRA_SIM: the kept record in %s has %lu bytes, not %u: factory defaults",
             where.c_str(), length, unsigned(sizeof(MixerSettings)));
    problems->push_back(line);
}

bool LoadFromRegistry(MixerSettings* record, std::vector<std::string>* problems)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SimStoreKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    // Reading into a local keeps the caller's record untouched on every false return.
    MixerSettings read = {};
    DWORD type = 0;
    DWORD size = sizeof(read);
    // The size goes in as the buffer's length and comes back as the bytes read, or the bytes
    // needed when ERROR_MORE_DATA says the value is longer than a record.
    LONG result = RegQueryValueExA(key, SimStoreValue, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size);
    RegCloseKey(key);
    // A key without the value is no record and no problem: false, and nothing reported.
    if (result == ERROR_FILE_NOT_FOUND) return false;
    std::string where = std::string("HKEY_CURRENT_USER\\") + SimStoreKey;
    if (result == ERROR_MORE_DATA || (result == ERROR_SUCCESS && size != sizeof(read))) {
        ReportLength(where, size, problems);
        return false;
    }
    // A read failure other than the cases above is reported with the same line as a wrong type.
    if (result != ERROR_SUCCESS || type != REG_BINARY) {
        problems->push_back("OSTRA_SIM: the kept record in " + where + " is not a binary value: factory defaults");
        return false;
    }
    *record = read;
    return true;
}

bool SaveToRegistry(const MixerSettings& record)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SimStoreKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExA(key, SimStoreValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record),
                                 sizeof(record));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool LoadFromFile(const std::string& path, MixerSettings* record, std::vector<std::string>* problems)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    // One byte more than a record, to tell a longer file from a record.
    unsigned char bytes[sizeof(MixerSettings) + 1];
    // Asking for 229 bytes tells the cases apart: exactly 228 is a record; 229 means the file is
    // longer, and that is the length reported even for a 300-byte file.
    size_t length = fread(bytes, 1, sizeof(bytes), file);
    fclose(file);
    if (length != sizeof(MixerSettings)) {
        ReportLength(path, static_cast<unsigned long>(length), problems);
        return false;
    }
    memcpy(record, bytes, sizeof(MixerSettings));
    return true;
}

bool SaveToFile(const std::string& path, const MixerSettings& record)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = fwrite(&record, sizeof(record), 1, file) == 1;
    // The file is closed whether or not the write succeeded, and a failing close also counts as
    // not written.
    return fclose(file) == 0 && written;
}

}  // namespace

bool LoadKeptRecord(const SimScenario& scenario, MixerSettings* record, std::vector<std::string>* problems)
{
    switch (scenario.store) {
    case StoreKind::Registry:
        return LoadFromRegistry(record, problems);
    case StoreKind::File:
        return LoadFromFile(scenario.storePath, record, problems);
    // The memory store keeps nothing between runs, so loading finds no record.
    case StoreKind::Memory:
        break;
    }
    return false;
}

bool SaveKeptRecord(const SimScenario& scenario, const MixerSettings& record)
{
    switch (scenario.store) {
    case StoreKind::Registry:
        return SaveToRegistry(record);
    case StoreKind::File:
        return SaveToFile(scenario.storePath, record);
    case StoreKind::Memory:
        // With nowhere to write, saving counts as success.
        break;
    }
    return true;
}
