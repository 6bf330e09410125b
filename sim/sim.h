// The simulated card: the driver's side of the control protocol, in the program's own
// process, behind the device seam. It publishes device interfaces, answers the ten
// requests, keeps a settings record between runs, maps a status block whose levels move
// like music, and can be told by a scenario to misbehave in the ways a driver can.
#pragma once

#include <stdint.h>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/device_api.h"
#include "record/settings_record.h"

// Resets the simulated card, configures it from a scenario text ("key=value;key=value",
// the syntax of the OSTRA_SIM environment variable; null or empty for the defaults) and
// binds it as the device calls. Unknown keys and bad values, a kept record of the wrong
// length and a journal that cannot be opened are reported on stderr, one line each, and
// otherwise ignored. Returns the number of problems reported. Handles of an earlier start
// are no longer the card's: close the device before starting the card again.
int SimStart(const char* scenario);

// The simulated card's device calls (what SimStart binds).
const DeviceApi* SimDeviceApi();

// The problems that the last SimStart reported on stderr, one line each.
const std::vector<std::string>& SimProblems();

// One request as the card received it.
struct SimRequest {
    uint32_t group;
    uint32_t command;
    int result;                   // 1 success, 0 failure
    uint32_t words[6];            // words 2..7 as the program sent them
    bool hasRecord;               // GetSettings (as returned), SetSettings, StoreSettings
    int32_t record[MixerSettingsWords];
};

// Every request received since SimStart (or the last SimClearRequests), in order.
const std::vector<SimRequest>& SimRequests();
void SimClearRequests();

// Whether the card keeps the requests it receives for SimRequests; SimStart turns it on.
// The program bound to the card turns it off: nothing in it reads them, and its memory
// would grow with each of the 30 requests a second of the meter tick. The journal file
// (scenario key `journal`) is written either way.
void SimKeepRequests(bool keep);

// The journal line of a request: "group command result w2 w3 w4 w5 w6 w7[ record words]".
std::string SimJournalLine(const SimRequest& request);

// The card's status block (also while unmapped), for tests that set levels, rate or
// conflicts by hand. A word set by hand keeps its value: from then on the card no longer
// writes it, until the next SimStart. (A value equal to the one the card wrote last goes
// unnoticed.)
StatusBlock* SimStatusBlock();

// Handles of the simulated device that are open now.
int SimOpenHandleCount();
// Device information sets handed out and not yet destroyed.
int SimOpenInfoSetCount();
// Whether the status block is mapped (MapStatus mode 1 not yet undone).
bool SimStatusMapped();
// Whether the program is attached (Attach not yet followed by Detach).
bool SimAttached();

// The record the card keeps for the next run: the last StoreSettings; before any, the
// record kept by an earlier run (or the factory defaults) with the scenario's record words.
MixerSettings SimStoredRecord();
// The record the card has in force (the last SetSettings, or the stored one).
MixerSettings SimAppliedRecord();
// The latency in force.
uint32_t SimLatency();
