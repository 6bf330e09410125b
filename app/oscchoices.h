// The remote control's per-user choices and its menu item (Config, "Remote control (OSC)").
//
// Per-user choices (HKEY_CURRENT_USER\Software\TARNEX\Ostra): "Osc" 1 turns it on;
// "OscPort" (1..65535, else 7001); "OscNetwork" 1 listens on the machine's addresses too,
// for senders on the local subnets or, when given, those of "OscAllow". Otherwise only the
// loopback addresses are listened on.
#pragma once

#include <windows.h>

#include "app/oscaccess.h"

const DWORD DefaultOscPort = 7001;

struct OscChoices {
    bool on;
    DWORD port;  // 0 only from a caller of StartOscServer: a port the system chooses
    OscAccess access;
};

// The user's choices; a missing or bad value means its default.
void ReadOscChoices(OscChoices* choices);

// At the main window's creation: the server, when the user chose it.
void StartOscServerIfChosen(HWND window);

// The menu item: turns the server on or off and keeps the choice.
void ToggleOscServer(HWND window);

// The menu item's text: "Remote control (OSC)", with the reason after it while the port
// cannot be listened on ("Remote control (OSC): port 7001 is in use"). The item is checked
// while OscServerRunning; the main menu's table (app/menustate.h) sets both when the menu opens.
const char* OscMenuItemText();

// The reason the port could not be listened on, for the item's text; ClearOscFailure when it
// listens.
void ShowOscFailure(DWORD port, int error);
void ClearOscFailure();
