// Where ostractl's requests go. When the control desk runs, to its main window: one
// WM_COPYDATA request at a time, the reply coming back to a message window of ostractl's
// own, and the card stays the desk's alone. When no desk runs, to the card itself, opened
// for the length of one command and left as it was found (attach, read, change, store,
// detach, close), through the desk's own functions on the process-wide records.
#pragma once

#include <windows.h>
#include <string>

#include "mixer/remote.h"

struct CtlSession {
    HWND desk = nullptr;    // the desk's main window; null while the card is open here
    bool cardOpen = false;  // the card is open in this process
    bool changed = false;   // a request changed the settings of the open card
    std::string problem;    // what went wrong, for the message of a failed request
};

// How long ostractl waits for the desk to answer a request.
const UINT DeskAnswerTimeout = 10000;  // milliseconds

// Finds the running desk, or else opens the card: Attach, the status block mapped, the
// settings read, the status brought up to date. RemoteNoCard when there is neither;
// RemoteRefused when the card gives no settings (it is closed again).
RemoteResult OpenSession(CtlSession* session);

// Carries out one request, through the desk or on the open card, and fills the reply.
RemoteResult Ask(CtlSession* session, const RemoteRequest& request, RemoteReply* reply);

// One meter tick on the open card, as the desk's timer gives one; nothing while the desk
// runs, whose own timer ticks.
void TickMeters(CtlSession* session);

// Ends the session. On the open card: the settings stored when a request changed them, then
// Detach, the block unmapped, the device closed.
void CloseSession(CtlSession* session);
