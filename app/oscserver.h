// The desk's remote control over OSC (Open Sound Control on UDP). While the user has it on
// (Config, "Remote control (OSC)"), the desk reads OSC messages on a UDP port of its own and
// takes them on its interface thread, through its message loop, as ostractl's requests are
// taken: a change goes the remote-request road to the panel and the card. Subscribers hear of
// every change, by any road, and may have the meters sent to them.
//
// Three units: the sockets (app/oscsocket.h), the session's rules (remote/oscsession.h, on
// the clock below) and the user's choices with the menu item (app/oscchoices.h). This one
// joins them to the desk.
#pragma once

#include <windows.h>

#include "app/oscchoices.h"
#include "remote/oscsession.h"

// Listens with these choices (a server that runs is stopped first). False when the port
// cannot be bound: the menu item then stays unchecked and its text gives the reason. The
// port it listens on is in RemoteOscCounts.port.
bool StartOscServer(HWND window, const OscChoices& choices);

// Closes the sockets and forgets the subscribers; the counts stay.
void StopOscServer();

bool OscServerRunning();

// Subscribers hear what differs from what they heard: after the presets were read again,
// which may change the preset in force without a change of the settings. Nothing while the
// server does not run.
void TellOscSubscribers();

// The clock of lapses, meters and both budgets, in milliseconds: GetTickCount, unless a test
// sets its own.
extern DWORD(WINAPI* OscClock)();
