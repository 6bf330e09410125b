// The remote control's sockets: UDP on the loopback addresses of both families (127.0.0.1 and
// ::1), or on every address of the machine when other computers are allowed. The socket's
// notifications and the timers go to a message-only window of the interface thread, so that
// the desk's message loop serves them between its own messages: datagrams are read a batch at
// a time, then the reading rests until the window's queue is empty, so that clicks and
// paints never wait behind a flood.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "remote/oscsession.h"

// Where the sockets hand what they read, and the wake timer's tick.
struct OscSocketEvents {
    void (*packet)(const char* data, size_t size, const OscEndpoint& from);
    void (*wake)();
};

// Opens the sockets on a port (0: one the system chooses, the same for both families). 0, or
// the Winsock error that stopped it; `bound` receives the port.
int OpenOscSockets(DWORD port, bool network, const OscSocketEvents& events, uint16_t* bound);
void CloseOscSockets();
bool OscSocketsOpen();

// Sends one datagram from the socket of the destination's family; one that finds no room is
// lost, as UDP may lose it.
void SendOscDatagram(const OscEndpoint& to, const char* bytes, size_t size);

// The wake timer: `wake` is called after `ms` (OscSessionIdle: never).
void WakeOscAfter(uint32_t ms);

// An address of either family as an endpoint; false for another family.
bool OscEndpointOf(const sockaddr* address, OscEndpoint* endpoint);
