// Helpers for tests that run the program itself in-process on the simulated card.
#pragma once

#include <windows.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

#include "record/settings_record.h"
#include "sim/sim.h"

// Two settings records equal word for word.
inline bool SameRecord(const MixerSettings& a, const MixerSettings& b) { return memcmp(&a, &b, sizeof(a)) == 0; }

namespace testprog {

// The program's module: its resources are linked into every test executable.
HINSTANCE Instance();

// The path of an executable of the build tree (the folder above the test executables'),
// such as "ostradesk-sim.exe".
std::string BuiltProgramPath(const char* fileName);

// Removes the stored window position (HKEY_LOCAL_MACHINE\Software\TARNEX\Ostra).
void ClearPlacement();

// Configures the simulated card with the scenario (its kept record in memory only, unless
// the scenario names a store) and runs the program's start up to its hidden main window.
// Null when the program would end there. The card's device calls are watched (below).
HWND Start(const std::string& scenario = "");

// Starts the card again with another scenario while the program runs, as when its driver
// is removed or replaced: the program's handle is no longer the card's. The device calls
// stay watched.
void RestartCard(const std::string& scenario);

// Device control calls that the link made on a handle it did not hold open at that moment
// (never opened, or closed by CloseDevice), since the last Start: none may happen. The
// card does not journal them, since they never reach it.
int StrayDeviceCalls();

// Forgets what a process remembers across one start of the program (the meters, the rate
// last shown, Always on Top, the wheel step), so that a test may start the program again
// in the same process and see what a new process would.
void ForgetProgramRun();

// Name of a request ("Identify", "SetSettings", ...) by its group and command.
std::string RequestName(const SimRequest& request);

// The names of the requests received since the last ClearRequests, space-separated; without
// those named `skipped` when one is given.
std::string RequestNames(const char* skipped = nullptr);
// The same without the meter tick's RefreshStatus.
std::string RequestNamesBesideTicks();
// The requests of one name received since the last ClearRequests.
std::vector<SimRequest> RequestsNamed(const std::string& name);

// The record carried by a journal entry, as a MixerSettings.
MixerSettings RecordOf(const SimRequest& request);

// The factory record.
MixerSettings Defaults();

// Runs the meter tick n times, as the timer would.
void Ticks(int n);

// Menu item state of the main window's menu, by command id, as the user sees it: the pop-up
// of the menu bar that holds the item is opened first, as far as the window can tell
// (WM_INITMENUPOPUP, as the system sends it when the pop-up opens).
void OpenMenuOf(HWND window, UINT id);
bool MenuChecked(HWND window, UINT id);
bool MenuGrayed(HWND window, UINT id);
std::string MenuText(HWND window, UINT id);
// The same, read without opening anything: what the program has set in the menu by itself.
bool MenuCheckedUnopened(HWND window, UINT id);
bool MenuGrayedUnopened(HWND window, UINT id);
std::string MenuTextUnopened(HWND window, UINT id);

}  // namespace testprog
