// What a scenario tells the simulated card: how many interfaces it publishes, which of them
// misbehave, which requests fail, and the values it reports instead of its own.
#pragma once

#include <stdint.h>
#include <string>
#include <vector>

// How an interface answers Identify.
enum class IdentifyAnswer {
    Ok,         // the program's identity pair
    Wrong,      // two other codes
    Swapped,    // the pair in the wrong order
    Untouched,  // succeeds without writing the words
    Fail,       // the request fails
};

// Where the card keeps the record of StoreSettings between runs.
enum class StoreKind {
    Registry,  // HKEY_CURRENT_USER, SimStoreKey
    File,      // a file of its own
    Memory,    // nowhere: every start begins with the factory defaults
};

// Registry key and value of the kept record (a 228-byte REG_BINARY).
extern const char SimStoreKey[];
extern const char SimStoreValue[];

// Largest number of interfaces a scenario may publish.
const int SimMaxCards = 16;

struct SimRecordWord {
    int word;
    int32_t value;
};

struct SimScenario {
    int cards = 1;
    std::vector<int> openFail;
    IdentifyAnswer identify = IdentifyAnswer::Ok;
    std::vector<IdentifyAnswer> identifyOf;  // per interface, filled from `identify` and `identify.N`
    int detailFail = -1;
    std::vector<uint32_t> failing;           // RequestKey of each request that fails
    std::vector<SimRecordWord> record;
    bool hasLatencyReport = false;
    uint32_t latencyReport = 0;
    uint32_t resetLatency = 1024;
    bool hasRate = false;
    uint32_t rate = 0;
    bool hasLevels = false;
    uint32_t levels[4] = {};
    uint32_t irq = 0;
    StoreKind store = StoreKind::Registry;
    std::string storePath;
    std::string journal;
};

// A request's group and command in one value.
inline uint32_t RequestKey(uint32_t group, uint32_t command) { return group << 16 | command; }

// Reads a scenario text ("key=value;key=value"; null or empty for the defaults). Every
// unknown key and bad value adds one line to `problems`, naming the key and the value;
// the rest of the scenario still applies.
SimScenario ParseScenario(const char* text, std::vector<std::string>* problems);
