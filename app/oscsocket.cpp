// Winsock 2 before the system's other headers, which would bring in the first Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "app/oscsocket.h"

#include <string.h>

namespace {

const char NotifyClassName[] = "OstraOscServer";
const UINT SocketMessage = WM_APP + 1;
const UINT_PTR ReadTimerId = 1;  // reading goes on after the queued messages
const UINT_PTR WakeTimerId = 2;  // the session's next tick

// Datagrams read at one go; then the reading rests until the window's queue is empty (a
// timer's message comes last).
const int ReadBatch = 256;
const UINT RestMs = 10;
const UINT LongestWake = 0x7FFFFFFF;

const int MostSockets = 4;
// Tries at a port that the system chooses for the first family and that another program
// already holds in the other.
const int PortTries = 20;

struct Sockets {
    HWND notify = nullptr;
    int count = 0;
    SOCKET socket[MostSockets] = {INVALID_SOCKET, INVALID_SOCKET, INVALID_SOCKET, INVALID_SOCKET};
    int family[MostSockets] = {};
    bool winsock = false;
    bool resting = false;
    OscSocketEvents events = {};
};

Sockets State;
char Received[OscLargestPacket + 4];  // a larger datagram is cut short, and counted too large

// Where to listen: an address of either family.
struct Place {
    sockaddr_storage address;
    int size;
};

const int MostPlaces = MostSockets;

void AddPlaces(const char* host, int flags, Place (&places)[MostPlaces], int* count)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, "0", &hints, &list) != 0) return;
    for (const addrinfo* a = list; a && *count < MostPlaces; a = a->ai_next) {
        if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) || a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        bool known = false;
        for (int i = 0; i < *count; ++i) known = known || places[i].address.ss_family == a->ai_family;
        if (known) continue;
        Place& p = places[(*count)++];
        memset(&p, 0, sizeof(p));
        memcpy(&p.address, a->ai_addr, a->ai_addrlen);
        p.size = static_cast<int>(a->ai_addrlen);
    }
    freeaddrinfo(list);
}

// The loopback address of each family, or every address of each family; IPv4 first.
int ListenPlaces(bool network, Place (&places)[MostPlaces])
{
    int count = 0;
    if (network) {
        AddPlaces(nullptr, AI_PASSIVE | AI_NUMERICHOST, places, &count);
    } else {
        AddPlaces("127.0.0.1", AI_NUMERICHOST, places, &count);
        AddPlaces("::1", AI_NUMERICHOST, places, &count);
    }
    for (int i = 1; i < count; ++i) {
        if (places[i].address.ss_family == AF_INET) {
            Place first = places[0];
            places[0] = places[i];
            places[i] = first;
        }
    }
    return count;
}

void SetPort(sockaddr_storage* address, uint16_t port)
{
    if (address->ss_family == AF_INET) reinterpret_cast<sockaddr_in*>(address)->sin_port = htons(port);
    else reinterpret_cast<sockaddr_in6*>(address)->sin6_port = htons(port);
}

void CloseSockets()
{
    for (int i = 0; i < State.count; ++i) {
        if (State.socket[i] != INVALID_SOCKET) closesocket(State.socket[i]);
        State.socket[i] = INVALID_SOCKET;
    }
    State.count = 0;
}

// Binds a socket to a place at a port; 0, or the error.
int BindOne(Place place, uint16_t port)
{
    int family = place.address.ss_family;
    SOCKET s = socket(family, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return WSAGetLastError();
    if (family == AF_INET6) {
        // Each family its own socket: the IPv6 one takes no IPv4 senders.
        DWORD only = 1;
        setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&only), sizeof(only));
    }
    SetPort(&place.address, port);
    if (bind(s, reinterpret_cast<const sockaddr*>(&place.address), place.size) == SOCKET_ERROR) {
        int error = WSAGetLastError();
        closesocket(s);
        return error;
    }
    State.socket[State.count] = s;
    State.family[State.count] = family;
    ++State.count;
    return 0;
}

uint16_t BoundPort(SOCKET s)
{
    sockaddr_storage at = {};
    int size = sizeof(at);
    if (getsockname(s, reinterpret_cast<sockaddr*>(&at), &size) == SOCKET_ERROR) return 0;
    return at.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&at)->sin_port)
                                   : ntohs(reinterpret_cast<sockaddr_in6*>(&at)->sin6_port);
}

// Binds every place at one port. The first place must take it; a family that this machine
// lacks is left out. 0, or the error.
int BindAll(const Place (&places)[MostPlaces], int count, uint16_t port, uint16_t* bound)
{
    if (count == 0) return WSAEADDRNOTAVAIL;
    int error = BindOne(places[0], port);
    if (error) return error;
    *bound = BoundPort(State.socket[0]);
    for (int i = 1; i < count; ++i) {
        error = BindOne(places[i], *bound);
        if (error == WSAEAFNOSUPPORT || error == WSAEADDRNOTAVAIL || error == WSAEPROTONOSUPPORT) continue;
        if (error) return error;
    }
    return 0;
}

void ReadDatagrams()
{
    for (int i = 0; i < ReadBatch; ++i) {
        bool read = false;
        for (int k = 0; k < State.count; ++k) {
            sockaddr_storage from = {};
            int fromSize = sizeof(from);
            int got = recvfrom(State.socket[k], Received, sizeof(Received), 0, reinterpret_cast<sockaddr*>(&from),
                               &fromSize);
            OscEndpoint sender;
            if (got == SOCKET_ERROR) {
                int error = WSAGetLastError();
                // A datagram larger than the buffer is cut short: handed on at the buffer's size,
                // it is counted too large.
                if (error == WSAEMSGSIZE && OscEndpointOf(reinterpret_cast<sockaddr*>(&from), &sender)) {
                    State.events.packet(Received, sizeof(Received), sender);
                }
                // A datagram sent earlier found no one (the system reports it on a later read):
                // the next datagram is read. Otherwise nothing waits on this socket.
                read = read || error == WSAEMSGSIZE || error == WSAECONNRESET;
                continue;
            }
            read = true;
            if (OscEndpointOf(reinterpret_cast<sockaddr*>(&from), &sender)) {
                State.events.packet(Received, static_cast<size_t>(got), sender);
            }
            // The events may have closed the sockets (a request that turns the server off).
            if (!State.notify) return;
        }
        // Nothing waits: the sockets tell of the next datagram.
        if (!read) return;
    }
    State.resting = true;
    SetTimer(State.notify, ReadTimerId, RestMs, nullptr);
}

void OnSocket(WPARAM socket, LPARAM event)
{
    bool ours = false;
    for (int k = 0; k < State.count; ++k) ours = ours || State.socket[k] == static_cast<SOCKET>(socket);
    if (!ours || !(WSAGETSELECTEVENT(event) & FD_READ)) return;
    // While the reading rests, the timer takes it up again.
    if (!State.resting) ReadDatagrams();
}

void OnTimer(WPARAM id)
{
    if (id == ReadTimerId) {
        KillTimer(State.notify, ReadTimerId);
        State.resting = false;
        ReadDatagrams();
    } else if (id == WakeTimerId) {
        KillTimer(State.notify, WakeTimerId);
        State.events.wake();
    }
}

LRESULT CALLBACK NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SocketMessage:
        OnSocket(wParam, lParam);
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CreateNotifyWindow()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = NotifyProc;
    wc.hInstance = instance;
    wc.lpszClassName = NotifyClassName;
    RegisterClassExA(&wc);
    return CreateWindowExA(0, NotifyClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
}

}  // namespace

int OpenOscSockets(DWORD port, bool network, const OscSocketEvents& events, uint16_t* bound)
{
    CloseOscSockets();
    State.events = events;
    WSADATA data;
    int error = WSAStartup(MAKEWORD(2, 2), &data);
    if (error) return error;
    State.winsock = true;
    Place places[MostPlaces];
    int count = ListenPlaces(network, places);
    for (int attempt = 0; attempt < PortTries; ++attempt) {
        error = BindAll(places, count, static_cast<uint16_t>(port), bound);
        // A port of the system's choice that another program holds in the other family: another.
        if (!error || port != 0 || error != WSAEADDRINUSE) break;
        CloseSockets();
    }
    if (error) return error;
    State.notify = CreateNotifyWindow();
    if (!State.notify) return static_cast<int>(GetLastError());
    for (int k = 0; k < State.count; ++k) {
        if (WSAAsyncSelect(State.socket[k], State.notify, SocketMessage, FD_READ) == SOCKET_ERROR) {
            return WSAGetLastError();
        }
    }
    return 0;
}

void CloseOscSockets()
{
    if (State.notify) DestroyWindow(State.notify);  // its timers go with it
    CloseSockets();
    if (State.winsock) WSACleanup();
    State = Sockets();
}

bool OscSocketsOpen() { return State.count > 0 && State.notify; }

void SendOscDatagram(const OscEndpoint& to, const char* bytes, size_t size)
{
    int family = OscIsIpv4(to) ? AF_INET : AF_INET6;
    sockaddr_storage address = {};
    int addressSize = 0;
    if (family == AF_INET) {
        sockaddr_in* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        memcpy(&v4->sin_addr, to.address + 12, 4);
        addressSize = sizeof(sockaddr_in);
    } else {
        sockaddr_in6* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        memcpy(&v6->sin6_addr, to.address, 16);
        addressSize = sizeof(sockaddr_in6);
    }
    SetPort(&address, to.port);
    for (int k = 0; k < State.count; ++k) {
        if (State.family[k] != family) continue;
        // The socket does not block: a datagram that finds no room is lost, as UDP may lose it.
        sendto(State.socket[k], bytes, static_cast<int>(size), 0, reinterpret_cast<const sockaddr*>(&address),
               addressSize);
        return;
    }
}

void WakeOscAfter(uint32_t ms)
{
    if (!State.notify) return;
    if (ms == OscSessionIdle) {
        KillTimer(State.notify, WakeTimerId);
        return;
    }
    SetTimer(State.notify, WakeTimerId, ms > LongestWake ? LongestWake : static_cast<UINT>(ms), nullptr);
}

bool OscEndpointOf(const sockaddr* address, OscEndpoint* endpoint)
{
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const sockaddr_in* v4 = reinterpret_cast<const sockaddr_in*>(address);
        *endpoint = OscIpv4Endpoint(ntohl(v4->sin_addr.s_addr), ntohs(v4->sin_port));
        return true;
    }
    if (address->sa_family == AF_INET6) {
        const sockaddr_in6* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        memcpy(endpoint->address, &v6->sin6_addr, 16);
        endpoint->port = ntohs(v6->sin6_port);
        return true;
    }
    return false;
}
