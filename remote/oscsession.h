// The remote control's session: what a packet asks and who hears what, and when. Pure logic
// over a clock that the caller passes in (milliseconds, wrapping as GetTickCount does): the
// reading of packets into requests, queries and subscriptions; the subscribers, their lapse
// and what each has heard; the meters' schedule; the budget of incoming messages and the
// budgets of outgoing datagrams. The socket, the card and the panel are the caller's, reached
// through OscSessionIo, so that every rule here is checked on a clock that a test steps.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "remote/oscaddresses.h"
#include "remote/request.h"

// Where a datagram comes from or goes: an IPv6 address (an IPv4 address as ::ffff:a.b.c.d)
// and a port, in host byte order.
struct OscEndpoint {
    uint8_t address[16];
    uint16_t port;
};

OscEndpoint OscIpv4Endpoint(uint32_t address, uint16_t port);  // the address in host byte order
bool OscIsIpv4(const OscEndpoint& endpoint);
bool SameOscEndpoint(const OscEndpoint& a, const OscEndpoint& b);
bool SameOscAddress(const uint8_t (&a)[16], const uint8_t (&b)[16]);
// The loopback addresses: 127.0.0.0/8 and ::1.
bool OscLoopback(const uint8_t (&address)[16]);

const int MostOscSubscribers = 8;
const uint32_t OscLapseMs = 60000;       // a subscription not renewed for this long ends
const int OscMessagesPerSecond = 500;    // taken from all senders together; the rest are dropped
const int OscSentPerSecond = 1000;       // datagrams sent in any second, to all together
const int OscSentPerSecondToOne = 200;   // datagrams sent in any second to one address and port
const uint32_t OscRefusalEveryMs = 1000; // at most one refusal a second to each sender
const uint32_t OscBudgetWindowMs = 1000;
const int MostOscOwnAddresses = 16;
const int OscPeerCount = 40;  // addresses and ports sent to lately, the subscribers' among them

// What the session asks of its owner.
struct OscSessionIo {
    void* context;
    // Sends one datagram; the session has kept it within the budgets.
    void (*send)(void* context, const OscEndpoint& to, const char* bytes, size_t size);
    // Carries out a request on the remote-request road.
    RemoteResult (*carryOut)(void* context, const RemoteRequest& request);
    // Whether a sender may drive the desk.
    bool (*allowed)(void* context, const OscEndpoint& from);
    // The status block's four level words (zeros while there is none).
    void (*levels)(void* context, uint32_t (&level)[4]);
    const MixerSettings* working;  // the working record, as it is at each moment
    OscCounts* counts;             // where the session counts what it read, took, sent and dropped
};

// What the session may also ask of its owner, given after OscSessionBegin (none until then).
struct OscSessionDesk {
    // The presets and the one in force; what the pointers show holds until the session's call
    // returns.
    void (*presets)(void* context, OscPresets* presets);
    // What went wrong with the last request that carryOut refused.
    const char* (*problem)(void* context);
};

// The times of the last sends to one destination, or to all: at most Most in any window of
// OscBudgetWindowMs.
template <int Most> struct OscWindow {
    uint32_t at[Most];
    int next;
    int filled;
};

struct OscPeer {
    bool used;
    OscEndpoint who;
    bool refused;
    uint32_t refusedAt;  // the last refusal sent to it
    OscWindow<OscSentPerSecondToOne> sent;
};

struct OscSubscriber {
    OscEndpoint to;
    uint32_t renewedAt;
    float hertz;  // meters a second; 0: none
    uint32_t metersFrom;
    uint32_t metersSent;
    bool heard[OscValueCount];  // whether it has been sent the value in `last`
    OscValue last[OscValueCount];
    char preset[PresetNameBytes];  // the preset in force it heard of last; "" (none) at first
};

struct OscBucket {
    uint32_t left;  // thousandths of a message
    uint32_t filledAt;
    bool started;
};

struct OscSession {
    OscSessionIo io;
    OscSessionDesk desk;
    uint16_t port;  // the desk's own
    int ownCount;
    uint8_t own[MostOscOwnAddresses][16];  // the machine's addresses besides the loopback
    OscBucket incoming;
    OscWindow<OscSentPerSecond> sent;
    int subscriberCount;
    OscSubscriber subscribers[MostOscSubscribers];
    OscPeer peers[OscPeerCount];
};

// Begins a session on the desk's port. The session's record is large: keep it static.
void OscSessionBegin(OscSession* session, const OscSessionIo& io, uint16_t port);
// The presets for the preset rows and the subscribers, and the desk's words for a refusal.
void OscSessionKnowDesk(OscSession* session, const OscSessionDesk& desk);
// One of the machine's addresses, which with the desk's port is the desk's own socket.
void OscSessionAddOwnAddress(OscSession* session, const uint8_t (&address)[16]);
// Whether an address and port are the desk's own socket.
bool OscOwnEndpoint(const OscSession& session, const OscEndpoint& endpoint);

// A datagram from a sender.
void OscSessionTakePacket(OscSession* session, const void* data, size_t size, const OscEndpoint& from, uint32_t now);
// After a change of the working record, or of the presets: each subscriber is sent what differs
// from what it has heard (the preset in force among it), as far as the budgets allow; the
// rest waits for the budget.
void OscSessionTell(OscSession* session, uint32_t now);
// The meters that are due, what waits for the budget, and the lapse of subscriptions.
void OscSessionTick(OscSession* session, uint32_t now);
// Milliseconds from now until the next tick has something to do; OscSessionIdle when nothing
// will be due until a packet or a change comes.
const uint32_t OscSessionIdle = 0xFFFFFFFF;
uint32_t OscSessionWake(OscSession* session, uint32_t now);
// The live subscriptions (lapsed ones end here), and the count kept up to date.
int OscSessionSubscribers(OscSession* session, uint32_t now);
