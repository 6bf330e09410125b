// The remote control's addresses: the table of every address the desk takes, what a message
// to one of them asks (one of the desk's remote requests, checked and carried out as
// ostractl's are, or a request of the remote control itself), and the desk's values as the
// messages that answer a query or a status and tell subscribers of a change. Pure functions:
// no socket, no window.
//
//   /ostra/source         a number 0..3, or s line|cd|mic|all        /ostra/source/name   s
//   /ostra/boost, /ostra/phantom, /ostra/monitor    a switch: a number (on from 0.5), or T or F
//   /ostra/input, /ostra/output, /ostra/master      a level in dB, both sides
//       .../left, .../right          one side (the other keeps its position)
//       .../pos, .../fader           a whole position, or a fader widget's value 0..1
//   /ostra/rate           48000|44100|32000 (locked), or s auto     /ostra/rate/auto   a switch
//   /ostra/latency, /ostra/wheel     a whole number of the menu's choices
//   /ostra/meters         (a query only)
//   /ostra/default        the factory settings
//   /ostra/status [PORT]  every value, answered to the sender (or to PORT of its address)
//   /ostra/subscribe [PORT], /ostra/subscribe/meters [PORT] HZ, /ostra/unsubscribe [PORT]
//   /ostra/preset s NAME  the preset recalled; without an argument, the one in force
//   /ostra/presets        (a query only) every preset's name
//   /ostra/undo, /ostra/redo         as /ostra/default: the last change taken back, or done again
//
// The last four are taken at their own address alone: no pattern reaches them, so that a
// pattern meant for the values never recalls a preset or takes a change back.
//
// A number is any of the types i, f, h and d; a whole number may be a float within 0.001 of
// one. A value address without arguments is a query of its value.
#pragma once

#include "remote/osc.h"
#include "remote/request.h"

const float OscFastestMeters = 30.0f;  // Hz
const float OscSlowestMeters = 0.1f;   // Hz; 0 turns the meters off

// The rows of the address table, in its order.
const int OscAddressCount = 46;
const char* OscAddressOf(int row);

// What a message's address names: the row of an address, or every row that a pattern
// matches, in table order. Unknown for an address of no row or a pattern that matches none;
// BadPattern for a pattern that is too long, not well formed, or too costly to match.
enum class OscRoute { Found, Unknown, BadPattern };
OscRoute RouteOscAddress(const char* address, int (&rows)[OscAddressCount], int* count);

enum class OscVerb {
    Change,           // `request`: a set, default, recall, undo or redo request
    Nothing,          // taken, and nothing to do (a button's release on /ostra/default)
    Query,            // answer the value of `row` to the sender (the preset in force, every preset)
    Status,           // answer every value to the sender, at `port` when it is not 0
    Subscribe,        // feedback to the sender's address at `port` (0: the sender's port)
    SubscribeMeters,  // the same, and the meters `hertz` times a second (0: none)
    Unsubscribe,      // the subscription at `port` of the sender's address (0: the sender's port)
};

struct OscAction {
    OscVerb verb;
    RemoteRequest request;
    int row;
    int port;
    float hertz;
};

// Why a message is not taken; counted as the drop of that kind.
enum class OscRefusal { None, BadArguments, OutOfRange };

// Reads a message to one row. A level for one side fills the other side from the working
// record, so that the request changes that side alone; so does a rate locked at the rate in
// force. A change is taken only when RemoteRequestValid takes its request.
OscRefusal ReadOscAction(int row, const OscMessage& message, const MixerSettings& working, OscAction* action);

// What a row takes, for the reason of a refusal: "a number 0 or 1, or T or F".
const char* OscAddressTakes(int row);

// One value of the desk as the remote control sends it: an address and one argument, of the
// one type that address always has.
struct OscValue {
    const char* address;
    OscArgument argument;  // a string argument points to a text of the program's own
};

// The values of a record, always in this order: the source and its name; boost, phantom,
// monitor; for each of input, output and master the level in dB and the fader's value (0..1)
// of both sides (those of the left side), of the left side and of the right side; the rate,
// its "Auto" mode, the latency and the wheel step.
const int OscValueCount = 27;
void OscValuesOf(const MixerSettings& settings, OscValue (&values)[OscValueCount]);

// Whether two values of the same address say the same.
bool SameOscValue(const OscValue& a, const OscValue& b);

// The presets as the desk knows them, for the answers and the feedback of the preset rows.
const int OscMostPresetNames = 100;
struct OscPresets {
    const char* current;       // the preset whose settings are in force; "" for none
    const char* const* names;  // every preset's name, in their order
    int count;
};

// The preset in force: /ostra/preset s NAME ("" for none). `out` as WriteOscMessage.
const char OscPresetAddress[] = "/ostra/preset";
size_t WriteOscPreset(char* out, size_t capacity, const char* name);
// Every preset: /ostra/presets s NAME s NAME ..., none for no preset. `out` as WriteOscMessage;
// the largest such message takes OscLongestPresetList bytes.
const char OscPresetsAddress[] = "/ostra/presets";
const size_t OscLongestPresetList = 32 + OscMostPresetNames * (PresetNameBytes + 4);
size_t WriteOscPresetList(char* out, size_t capacity, const OscPresets& presets);

// The answer to a query of a row: its value's message (a position for the .../pos rows, the
// meters for /ostra/meters, the presets for /ostra/preset and /ostra/presets, none when not
// given). `out` as WriteOscMessage; 0 for a row of no value.
size_t WriteOscAnswer(int row, const MixerSettings& settings, const uint32_t (&level)[4], char* out,
                      size_t capacity, const OscPresets* presets = nullptr);

// The meters message: the six levels in dB below full scale (-110 is silence) of the input
// pair, the output pair and the master pair (which shows the output's levels), from the
// status block's four level words. `out` as WriteOscMessage.
const char OscMetersAddress[] = "/ostra/meters";
size_t WriteOscMeters(char* out, size_t capacity, const uint32_t (&level)[4]);

// A refusal: /ostra/refused s ADDRESS s REASON. `out` as WriteOscMessage.
const char OscRefusedAddress[] = "/ostra/refused";
size_t WriteOscRefusal(char* out, size_t capacity, const char* address, const char* reason);
