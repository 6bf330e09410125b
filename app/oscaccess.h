// Which senders may drive the desk by remote control. This computer may always; other
// computers only when the user allows them ("OscNetwork"), and then only those on the
// machine's own subnets, or those of the user's list ("OscAllow") when there is one.
#pragma once

#include <stdint.h>

// An IPv4 network, in host byte order.
struct OscSubnet {
    uint32_t network;
    uint32_t mask;
};

const int MostOscSubnets = 32;

struct OscAccess {
    bool network;  // other computers may send
    int count;
    OscSubnet subnets[MostOscSubnets];  // where they may send from
};

// Reads an "OscAllow" text into the subnets: IPv4 addresses ("192.168.1.20") and networks
// ("192.168.1.0/24") separated by commas, semicolons or spaces. False, with no subnet
// taken, for a text with anything else, with no entry, or with more than MostOscSubnets.
bool ReadOscAllowList(const char* text, OscAccess* access);

// Adds the subnets of the machine's own IPv4 addresses (the loopback aside), as many as fit.
void AddLocalSubnets(OscAccess* access);

// Whether a sender (IPv4, host byte order) may drive the desk.
bool OscSenderAllowed(const OscAccess& access, uint32_t address);
