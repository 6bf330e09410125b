// What ostractl prints of a reply: the status for people, the status as one JSON object
// for scripts, and one frame of the live level bars.
#pragma once

#include <string>

#include "remote/request.h"

// Lines of "name  value": the switches, the three faders with the texts their labels show
// and their positions, wheel step, latency, the card's rate with "Auto" or "Lock", the
// interrupt conflicts and the current peak levels in dB below full scale; then, when the
// desk's remote control is on or has read anything, where it listens and its counts.
std::string StatusText(const RemoteReply& reply);

// The same as one JSON object on one line, ending in a line feed (the remote control's
// part, when shown, as the object "osc"). A value that no setting gives (from the driver)
// is shown as its number.
std::string StatusJson(const RemoteReply& reply);

// Six lines, one per level bar as the panel shows them: the input pair, the output pair and
// the master pair (which shows the output's levels), each with its peak level in dB.
const int MeterFrameLines = 6;
const int MeterBarWidth = 40;  // characters for a meter height of 100
std::string MeterFrame(const RemoteReply& reply);
