// Requests from outside the panel and the menu, as the desk takes them. The command-line
// companion (ostractl) sends one request record (remote/request.h) to the desk's main
// window by WM_COPYDATA; the desk checks it, carries it out exactly as its own menu and
// panel commands do, and answers with a reply record. When no desk runs, ostractl carries
// out the same request on the card itself with the same functions. The remote control
// (OSC) hands its requests to the same road; each front end names its own.
//
// A record is taken only when its tag, its size, its version and every value are right;
// anything else changes nothing and is answered with RemoteBadRequest.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>

#include "mixer/change.h"
#include "remote/request.h"

// The class of the desk's main window, where requests go (the text of string 109).
extern const char DeskWindowClass[];

// COPYDATASTRUCT.dwData of a request and of a reply.
const ULONG_PTR RemoteRequestTag = 0x4F435251;  // "OCRQ"
const ULONG_PTR RemoteReplyTag = 0x4F435250;    // "OCRP"

// The remote control's state and counts: its server keeps them, the reply carries them.
extern OscCounts RemoteOscCounts;
// Brings RemoteOscCounts up to date just before a reply carries them: set by the remote
// control's server while it runs, so that a reply counts the subscriptions live at that moment.
extern void (*RefreshOscCounts)();

// Reads a request from WM_COPYDATA's record: false unless the tag, the size, the version
// and every value are right.
bool ReadRemoteRequest(const COPYDATASTRUCT* data, RemoteRequest* request);

// What went wrong with the last request that did not end in RemoteDone, for its reply and
// its front end: "Recording.preset:3: ...", "nothing to undo". Empty after one that did.
extern std::string RemoteProblem;

// The desk's history of changes, as the requests reach it: set by the desk, which keeps one
// (app/undo.h); null where none is kept (ostractl on the card).
struct RemoteHistoryHooks {
    // Around a request of a front end that may change the settings, inside its change on the
    // road: the request's own mark of the step (a recall's is named after its preset).
    void (*begin)(const RemoteRequest& request);
    void (*end)(const RemoteRequest& request, RemoteResult result);
    // Undo (redo false) or redo on a road: the record before or after the step applied as one
    // change.
    RemoteResult (*step)(HWND window, bool redo, const ChangeRoad& road);
};
extern RemoteHistoryHooks RemoteHistory;

// Carries out a valid request on the working record by the change road (mixer/change.h),
// on `road`: a set request as one change (its latency by a request of its own when it names
// one; a refusal changes nothing more); a default request as "&Factory Default"; a recall as
// the set request of the preset's file (a file that cannot be read, or is no preset, changes
// nothing); a store or a delete on the preset's file; undo and redo through RemoteHistory.
// `window` is the main window, or null where there is no panel.
RemoteResult CarryOutRemoteRequest(HWND window, const RemoteRequest& request, const ChangeRoad& road);

// A request of any of the desk's front ends: carried out when it is valid and the panel is
// built (before that the desk has no card to offer), as one change on `road`, inside the
// history's begin and end; RemoteBadRequest when it is not valid. Without a road, the road of
// ostractl's requests (RoadCommandLine).
RemoteResult TakeRemoteRequest(HWND window, const RemoteRequest& request, const ChangeRoad& road);
RemoteResult TakeRemoteRequest(HWND window, const RemoteRequest& request);

// The reply of a request: the working record, the status block (while it is mapped) and
// the meters, the remote control's counts, and RemoteProblem.
void FillRemoteReply(RemoteResult result, RemoteReply* reply);

// Reads a reply from WM_COPYDATA's record: false unless tag, size and version are right.
bool ReadRemoteReply(const COPYDATASTRUCT* data, RemoteReply* reply);

// The desk's WM_COPYDATA: reads the request, carries it out, and sends the reply to
// `replyTo` (the window that passed the data) unless the request was bad. Answers the
// result. The reply never waits longer than RemoteReplyTimeout for the peer.
LRESULT AnswerRemoteRequest(HWND window, HWND replyTo, const COPYDATASTRUCT* data);
const UINT RemoteReplyTimeout = 250;  // milliseconds
