// The desk's remote control over OSC (Open Sound Control on UDP). While the user has it on
// (Config, "Remote control (OSC)"), the desk reads OSC messages on a UDP port of its own and
// takes them on its interface thread, through its message loop, as ostractl's requests are
// taken: a change goes the remote-request road to the panel and the card. Subscribers
// hear of every change, by any road, and may have the meters sent to them.
//
// Per-user choices (HKEY_CURRENT_USER\Software\TARNEX\Ostra): "Osc" 1 turns it on;
// "OscPort" (1..65535, else 7001); "OscNetwork" 1 listens on the machine's addresses too,
// for senders on the local subnets or, when given, those of "OscAllow". Otherwise only
// the loopback address is listened on.
#pragma once

#include <windows.h>

#include "app/oscaccess.h"

const DWORD DefaultOscPort = 7001;
const int MostOscSubscribers = 8;
const DWORD OscLapseMs = 60000;         // a subscription not renewed for this long ends
const int OscMessagesPerSecond = 500;   // from all senders together; the rest are dropped and counted

struct OscChoices {
    bool on;
    DWORD port;
    OscAccess access;
};

// The user's choices; a missing or bad value means its default.
void ReadOscChoices(OscChoices* choices);

// Listens with these choices (a server that runs is stopped first). False when the port
// cannot be bound: the menu item then stays unchecked and its text gives the reason.
bool StartOscServer(HWND window, const OscChoices& choices);

// Closes the socket and forgets the subscribers; the counts stay.
void StopOscServer();

bool OscServerRunning();

// At the main window's creation: the server when the user chose it.
void StartOscServerIfChosen(HWND window);

// The menu item: turns the server on or off and keeps the choice.
void ToggleOscServer(HWND window);

// The menu item's text: "Remote control (OSC)", or why the port cannot be listened on. The
// item is checked while OscServerRunning (the main menu's table, app/menustate.h).
const char* OscMenuItemText();

// The clock of lapses, meters and the flood limit, in milliseconds: GetTickCount, unless a
// test sets its own.
extern DWORD(WINAPI* OscClock)();
