// Which senders may drive the desk by remote control. This computer may always; other
// computers only when the user allows them ("OscNetwork"), and then only those on the
// machine's own subnets, or those of the user's list ("OscAllow") when there is one. Both
// families: an IPv4 address is held as ::ffff:a.b.c.d, an IPv4 network a.b.c.d/n as that
// address with a prefix of 96 + n bits.
#pragma once

#include <stdint.h>

// A network: its address and the number of leading bits that name it.
struct OscSubnet {
    uint8_t network[16];
    int prefix;  // 0..128
};

const int MostOscSubnets = 32;

struct OscAccess {
    bool network;  // other computers may send
    int count;
    OscSubnet subnets[MostOscSubnets];  // where they may send from
};

// Reads an "OscAllow" text into the subnets: IPv4 addresses ("192.168.1.20") and networks
// ("192.168.1.0/24"), IPv6 addresses ("fd00::20") and prefixes ("fd00::/64"), separated by
// commas, semicolons or spaces. False, with no subnet taken, for a text with anything else,
// with no entry, or with more than MostOscSubnets.
bool ReadOscAllowList(const char* text, OscAccess* access);

// Adds the subnets of the machine's own addresses of both families (the loopback aside), as
// many as fit.
void AddLocalSubnets(OscAccess* access);

// Whether a sender may drive the desk.
bool OscSenderAllowed(const OscAccess& access, const uint8_t (&address)[16]);

// The machine's own addresses of both families, the loopback aside; answers how many were
// written, at most `most`.
int LocalAddresses(uint8_t (*addresses)[16], int most);
