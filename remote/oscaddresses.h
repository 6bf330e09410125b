// The remote control's addresses: an OSC message becomes one of the desk's remote requests
// (checked and carried out as ostractl's are) or a request of the remote control itself
// (a status, a subscription); and the desk's values become the messages that answer a
// status and tell subscribers of a change. Pure functions: no socket, no window.
//
//   /ostra/source     s line|cd|mic|all, or i 0..3
//   /ostra/boost, /ostra/phantom, /ostra/monitor     i 0|1, or T or F
//   /ostra/input, /ostra/output, /ostra/master       f level in dB, both sides
//       .../left, .../right          one side (the other keeps its position)
//       .../pos i, .../fader f 0..1  a position, or a fader widget's value
//   /ostra/rate       i 48000|44100|32000, or s auto
//   /ostra/latency, /ostra/wheel     i
//   /ostra/default    the factory settings
//   /ostra/status [i PORT]   every value, answered to the sender (at PORT of its address)
//   /ostra/subscribe i PORT, /ostra/subscribe/meters i PORT f HZ (0.1..30),
//   /ostra/unsubscribe [i PORT]
#pragma once

#include "remote/osc.h"
#include "remote/request.h"

const float OscFastestMeters = 30.0f;  // Hz
const float OscSlowestMeters = 0.1f;   // Hz

enum class OscVerb {
    Change,           // `request`: a set or default request
    Status,           // answer every value to the sender, at `port` when it is not 0
    Subscribe,        // feedback to the sender's address at `port`
    SubscribeMeters,  // the same, and the meters `hertz` times a second
    Unsubscribe,      // `port`, or 0 for every subscription of the sender's address
};

struct OscAction {
    OscVerb verb;
    RemoteRequest request;
    int port;
    float hertz;
};

// Why a message is not taken; counted as the drop of that kind.
enum class OscRefusal { None, UnknownAddress, BadArguments, OutOfRange };

// Reads a message. A level for one side fills the other side from the working record, so
// that the request changes that side alone. A change is taken only when RemoteRequestValid
// takes its request.
OscRefusal ReadOscAction(const OscMessage& message, const MixerSettings& working, OscAction* action);

// One value of the desk as the remote control sends it: an address and one argument.
struct OscValue {
    const char* address;
    OscArgument argument;  // a string argument points to a text of the program's own
};

// The values of a record, always in this order: source, boost, phantom, monitor; for each
// of input, output and master the level in dB and the fader's value (0..1) of both sides
// (those of the left side), of the left side and of the right side; rate, latency, wheel.
const int OscValueCount = 25;
void OscValuesOf(const MixerSettings& settings, OscValue (&values)[OscValueCount]);

// Whether two values of the same address say the same.
bool SameOscValue(const OscValue& a, const OscValue& b);

// The meters message: the six levels in dB below full scale (-110 is silence) of the input
// pair, the output pair and the master pair (which shows the output's levels), from the
// status block's four level words. `out` as WriteOscMessage.
const char OscMetersAddress[] = "/ostra/meters";
size_t WriteOscMeters(char* out, size_t capacity, const uint32_t (&level)[4]);
