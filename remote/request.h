// The record of a request from outside the panel and the menu, and of its reply. The
// command-line companion (ostractl) and the remote control (OSC) both ask the desk in one
// request record; the desk checks it, carries it out exactly as its own menu and panel
// commands do, and answers with a reply record: the resulting settings, the status block's
// rate, levels and conflicts, the meters as the panel shows them, and the remote control's
// counts.
//
// Both records are plain 32-bit words, so that a 32-bit and a 64-bit program read them
// alike. A request is taken only when its size and its version match and every value lies
// in its range.
#pragma once

#include <stdint.h>

#include "record/settings_record.h"

// The version of both records; a change of either layout takes a new version. Version 2:
// the reply carries the remote control's counts; version 3: of what it sent too; version 4:
// the request carries a preset's name, the reply the text of what went wrong.
const uint32_t RemoteVersion = 4;

enum RemoteCommand : uint32_t {
    RemoteStatus = 1,   // change nothing; answer the state
    RemoteSet = 2,      // change the values named in `changes`, as one apply
    RemoteDefault = 3,  // "&Factory Default"
    RemoteRecall = 4,   // the preset named in `name`, as one set of all its values
    RemoteStore = 5,    // the working record as the preset named in `name`, replacing one of that name
    RemoteDelete = 6,   // the preset named in `name`
    RemoteUndo = 7,     // the desk's last step taken back
    RemoteRedo = 8,     // the step last taken back done again
};

// The values of a RemoteSet, by bit of `changes`.
enum : uint32_t {
    ChangesSource = 1u << 0,
    ChangesBoost = 1u << 1,
    ChangesPhantom = 1u << 2,
    ChangesMonitor = 1u << 3,
    ChangesInput = 1u << 4,
    ChangesOutput = 1u << 5,
    ChangesMaster = 1u << 6,
    ChangesLatency = 1u << 7,
    ChangesRate = 1u << 8,
    ChangesWheel = 1u << 9,
    AllChanges = (1u << 10) - 1,
};

// Fader entries of RemoteRequest::fader, as in the settings record.
enum : int { InputFader = 0, OutputFader = 1, MasterFader = 2 };

// Rate value of a request that gives the rate back to the card ("Auto").
const int32_t AutoRate = 0;

// A preset's name in a record: UTF-8, at most PresetNameLongest characters of up to four bytes
// each, ended by a zero byte, every byte after it zero too.
const int PresetNameLongest = 40;  // characters
const size_t PresetNameBytes = 164;

struct RemoteRequest {
    uint32_t size;       // sizeof(RemoteRequest)
    uint32_t version;    // RemoteVersion
    uint32_t command;    // RemoteCommand
    uint32_t changes;    // RemoteSet: the values below that it changes, at least one; else 0
    int32_t source;      // 0 line, 1 CD-ROM, 2 microphone, 3 all
    int32_t boost;       // 0 off, 1 on
    int32_t phantom;     // 0 off, 1 on
    int32_t monitor;     // 0 off, 1 on
    int32_t fader[3][2];  // left and right positions: input, output 0..12, master 0..32
    int32_t latency;     // samples: one of Latencies
    int32_t rate;        // AutoRate, or one of SampleRates, locked
    int32_t wheel;       // one of WheelSteps
    // A value whose bit is not in `changes` is 0.
    char name[PresetNameBytes];  // recall, store, delete: the preset's name; else every byte 0
};
static_assert(sizeof(RemoteRequest) == 232, "the request record is 58 words");

// Results of a request: the reply's `result` and WM_COPYDATA's answer. A window that takes
// no requests answers 0.
enum RemoteResult : int32_t {
    RemoteDone = 1,
    RemoteBadRequest = 2,  // not a request of this version, or a value out of range
    RemoteNoCard = 3,      // no card is open (or the desk is still starting)
    RemoteRefused = 4,     // the driver refused: the latency, or the settings at the start
    RemotePresetFailed = 5,  // no such preset, or its file cannot be read or written, or is no
                             // preset: nothing changed; the reply's text says which, and where
    RemoteNothingToDo = 6,   // nothing to undo, or nothing to redo
};

// What the remote control (OSC) dropped, by reason: packets for the first five reasons,
// messages (each address a message goes to) for the others.
enum OscDrop {
    OscDropMalformed,       // not OSC, cut short, a bad type tag or padding
    OscDropTooLarge,        // larger than OscLargestPacket
    OscDropTooDeep,         // bundles nested too deep
    OscDropNotAllowed,      // from a sender that may not control the desk
    OscDropOwn,             // from the desk's own socket
    OscDropUnknownAddress,  // no such address, or a pattern that matches none
    OscDropBadPattern,      // a pattern too long, not well formed, or too costly to match
    OscDropBadArguments,    // arguments of the wrong number or type
    OscDropOutOfRange,      // a value out of range, the desk's own port, or no room for another subscriber
    OscDropRefused,         // the driver refused it (a latency)
    OscDropFlood,           // beyond the messages all senders may send in a second
    OscDropKinds
};

// Where the remote control listens.
enum OscListening : uint32_t {
    OscListensNowhere = 0,
    OscListensOnLoopback = 1,  // this computer only
    OscListensOnNetwork = 2,   // the machine's addresses too
};

struct OscCounts {
    uint32_t listening;    // OscListening
    uint32_t port;         // while it listens
    uint32_t subscribers;  // live subscriptions
    uint32_t packets;      // datagrams read since the desk started
    uint32_t taken;        // messages carried out or answered
    uint32_t dropped[OscDropKinds];
    uint32_t sent;        // datagrams sent
    uint32_t droppedOut;  // datagrams not sent: over the budget, or to the desk's own socket
};
static_assert(sizeof(OscCounts) == 72, "the remote control's counts are 18 words");

const size_t RemoteTextBytes = 256;

struct RemoteReply {
    uint32_t size;           // sizeof(RemoteReply)
    uint32_t version;        // RemoteVersion
    int32_t result;          // RemoteResult; nothing changed unless RemoteDone
    uint32_t statusMapped;   // 1 when the four fields after `settings` come from the status block
    MixerSettings settings;  // the working record after the request
    uint32_t sampleRate;     // the card's current rate in Hz
    uint32_t level[4];       // level words: pair 0 (output) left, right; pair 1 (input) left, right
    uint32_t irqConflicts;
    int32_t meter[4];        // meter heights 0..100 of the level words, as the panel shows them
    OscCounts osc;           // the remote control (OSC)
    char text[RemoteTextBytes];  // UTF-8, ended by a zero byte: what went wrong, when something did
};
static_assert(sizeof(RemoteReply) == 612, "the reply record is 153 words");

// A new request of a command, every other word 0.
RemoteRequest NewRemoteRequest(RemoteCommand command);

// A request of a command about a preset: its name copied in, cut to the room of the record
// (a name that does not fit is then no valid name).
RemoteRequest NewPresetRequest(RemoteCommand command, const char* name);

// Whether a request's values are those of its command, each in its range; a preset's name
// is one that PresetNameProblem takes.
bool RemoteRequestValid(const RemoteRequest& request);

// Writes a set request's values, the latency aside, into a record.
void ApplyRemoteChanges(const RemoteRequest& request, MixerSettings* record);
