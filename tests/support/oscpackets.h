// OSC packets built and described, for the tests of the remote control's codec, its
// addresses, its session and its server.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "remote/osc.h"
#include "remote/oscaddresses.h"

namespace testosc {

// A message's bytes, as WriteOscMessage makes them.
std::string Message(const char* address, std::initializer_list<OscArgument> arguments = {});
// A bundle of elements (messages or bundles), with a time tag of 1 ("at once").
std::string Bundle(std::initializer_list<std::string> elements);

// A datagram as oscdump shows a message, without its time: `/ostra/boost i 1`; floats with
// six decimals, strings in quotes; "?" for bytes that are no single message.
std::string Describe(const std::string& datagram);
std::vector<std::string> Described(const std::vector<std::string>& datagrams);

// Every value of a record as the desk sends it, described, in its order.
std::vector<std::string> ValuesOf(const MixerSettings& settings);

}  // namespace testosc
