// The tray icon's tip: the program's name on the first line, and on a second the input
// source, the master level and the card's rate ("Mic, master -6.0 dB, 44.1 kHz"), after the
// name of the preset in force when there is one ("Recording: Mic, master -6.0 dB, 48 kHz"). A
// settings listener keeps it up to date whatever road a change takes; a meter tick that
// changes none of them changes nothing.
#pragma once

#include <windows.h>
#include <stddef.h>

#include "record/settings_record.h"

// The characters of the tip that the shell reads, its end included: the first version of
// the tray's record, which the program gives, holds 63 characters.
const size_t TrayTipRoom = 64;

// The tip of a record, into text (size bytes, size > 0), at most TrayTipRoom bytes of it
// whatever size allows; what does not fit is cut. `preset` (UTF-8), when given and not empty,
// is the name of the preset in force, shown in the system's code page.
void TrayTipText(const MixerSettings& settings, char* text, size_t size, const char* preset = nullptr);

// Gives the tip again when it differs from the one last given: after the presets were read
// again, which may change the preset in force without a change of the settings.
void RefreshTrayTip();

// Gives the tip of the working record and follows its changes from then on (after the
// first apply). False when the settings have no room for another listener: the tip then
// stays the program's name alone. Stops following them (at the end).
bool StartTrayTip();
void StopTrayTip();

// Gives the shell the tip again, after it has lost the icon and it was added back.
void ShowTrayTipAgain();

// The tip last given to the shell; "" before the first.
const char* TrayTipNow();
