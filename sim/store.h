// Where the simulated card keeps its settings record between runs: under
// HKEY_CURRENT_USER, in a file of its own, or nowhere.
#pragma once

#include <string>
#include <vector>

#include "record/settings_record.h"
#include "sim/scenario.h"

// Reads the kept record into `record`. Returns false, leaving `record` alone, when there is
// none; a record of the wrong length or type also adds a line to `problems`.
bool LoadKeptRecord(const SimScenario& scenario, MixerSettings* record, std::vector<std::string>* problems);

// Keeps `record` for the next run; false if it could not be written.
bool SaveKeptRecord(const SimScenario& scenario, const MixerSettings& record);
