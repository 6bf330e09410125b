// Winsock 2 before the system's other headers, which would bring in the first Winsock.
#include <winsock2.h>

#include "app/oscserver.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "app/userprefs.h"
#include "device/device.h"
#include "mixer/refresh.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "remote/oscaddresses.h"
#include "res/resource.h"

DWORD(WINAPI* OscClock)() = GetTickCount;

namespace {

const char ItemText[] = "Remote control (OSC)";
const char NotifyClassName[] = "OstraOscServer";

// The socket's notifications and the server's timers go to a message-only window of the
// interface thread, so that the desk's message loop serves them between its own messages.
const UINT SocketMessage = WM_APP + 1;
const UINT_PTR ReadTimerId = 1;   // reading goes on after the queued messages
const UINT_PTR MetersTimerId = 2;  // the meters of subscribers

// Datagrams read at one go; then the reading rests until the window's queue is empty
// (a timer's message comes last), so that clicks and paints never wait behind a flood.
const int ReadBatch = 256;
const UINT RestMs = 10;

const DWORD BudgetPerMs = OscMessagesPerSecond;  // thousandths of a message
const DWORD FullBudget = OscMessagesPerSecond * 1000;
const UINT FastestMeterTimer = 10;  // ms
const uint32_t MetersRebase = 3000;  // meter messages after which their schedule starts anew
const DWORD MetersFarBehind = 1000;  // ms: a schedule this late starts anew

const size_t LongestSent = 512;  // bytes of a message the desk sends

struct Subscriber {
    ULONG address;  // network byte order, as in sockaddr_in
    USHORT port;    // network byte order
    DWORD renewedAt;
    float hertz;  // meters a second; 0: none
    DWORD metersFrom;
    uint32_t metersSent;
};

// The budget of messages of all senders together: it fills at OscMessagesPerSecond up to a
// second's worth. One budget for every sender, so that no number of sockets or source ports
// reads more than the limit.
struct Budget {
    DWORD left = FullBudget;  // thousandths of a message
    DWORD filledAt = 0;
    bool started = false;
};

struct Server {
    HWND window = nullptr;  // the main window
    HWND notify = nullptr;
    SOCKET socket = INVALID_SOCKET;
    bool winsock = false;
    bool resting = false;
    OscAccess access = {};
    int subscriberCount = 0;
    Subscriber subscribers[MostOscSubscribers] = {};
    Budget budget;
    UINT meterTimer = 0;  // the meter timer's period, 0 while it is off
};

Server State;
char ItemTextNow[96] = "";
char Received[OscLargestPacket + 4];  // a larger datagram is cut short, and counted too large

void Drop(OscDrop kind, uint32_t count = 1) { RemoteOscCounts.dropped[kind] += count; }

bool Elapsed(DWORD now, DWORD since, DWORD span) { return now - since >= span; }

// ---- sending ----

void SendTo(ULONG address, USHORT port, const char* bytes, size_t size)
{
    if (!size) return;
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = port;
    // The socket does not block: a datagram that finds no room is lost, as UDP may lose it.
    sendto(State.socket, bytes, static_cast<int>(size), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

void SendValue(ULONG address, USHORT port, const OscValue& value)
{
    char packet[LongestSent];
    SendTo(address, port, packet, WriteOscMessage(packet, sizeof(packet), value.address, &value.argument, 1));
}

void SendAllValues(ULONG address, USHORT port)
{
    OscValue values[OscValueCount];
    OscValuesOf(Settings, values);
    for (const OscValue& value : values) SendValue(address, port, value);
}

void SendMeters(const Subscriber& s)
{
    uint32_t level[4] = {0, 0, 0, 0};
    const StatusBlock* block = MappedStatus;
    if (block) {
        for (int i = 0; i < 4; ++i) level[i] = block->level[i];
    }
    char packet[LongestSent];
    SendTo(s.address, s.port, packet, WriteOscMeters(packet, sizeof(packet), level));
}

// ---- subscribers ----

void MeterTimerFits();

void CountSubscribers() { RemoteOscCounts.subscribers = static_cast<uint32_t>(State.subscriberCount); }

void RemoveSubscriber(int index)
{
    State.subscribers[index] = State.subscribers[--State.subscriberCount];
    CountSubscribers();
}

void DropLapsed()
{
    DWORD now = OscClock();
    bool removed = false;
    for (int i = State.subscriberCount - 1; i >= 0; --i) {
        if (Elapsed(now, State.subscribers[i].renewedAt, OscLapseMs)) {
            RemoveSubscriber(i);
            removed = true;
        }
    }
    if (removed) MeterTimerFits();
}

Subscriber* FindSubscriber(ULONG address, USHORT port)
{
    for (int i = 0; i < State.subscriberCount; ++i) {
        if (State.subscribers[i].address == address && State.subscribers[i].port == port) return &State.subscribers[i];
    }
    return nullptr;
}

// A new subscription or a renewal; false when there is no room for another.
bool Subscribe(ULONG address, USHORT port, float hertz)
{
    DropLapsed();
    DWORD now = OscClock();
    Subscriber* s = FindSubscriber(address, port);
    if (!s) {
        if (State.subscriberCount == MostOscSubscribers) return false;
        s = &State.subscribers[State.subscriberCount++];
        *s = Subscriber();
        s->address = address;
        s->port = port;
        CountSubscribers();
    }
    s->renewedAt = now;
    if (hertz != s->hertz) {
        s->hertz = hertz;
        s->metersFrom = now;
        s->metersSent = 0;
    }
    MeterTimerFits();
    return true;
}

void Unsubscribe(ULONG address, USHORT port)
{
    for (int i = State.subscriberCount - 1; i >= 0; --i) {
        const Subscriber& s = State.subscribers[i];
        if (s.address == address && (port == 0 || s.port == port)) RemoveSubscriber(i);
    }
    MeterTimerFits();
}

// The meter timer runs at half the shortest meter period of the subscribers, so that each
// schedule is kept within half a period; it is off while no one takes meters.
void MeterTimerFits()
{
    float fastest = 0;
    for (int i = 0; i < State.subscriberCount; ++i) {
        if (State.subscribers[i].hertz > fastest) fastest = State.subscribers[i].hertz;
    }
    UINT period = 0;
    if (fastest > 0) {
        period = static_cast<UINT>(500.0f / fastest);
        if (period < FastestMeterTimer) period = FastestMeterTimer;
    }
    if (period == State.meterTimer || !State.notify) return;
    if (period) SetTimer(State.notify, MetersTimerId, period, nullptr);
    else KillTimer(State.notify, MetersTimerId);
    State.meterTimer = period;
}

// The meters of every subscriber whose next message is due: the n-th message of a schedule
// is due n periods after its start, so that the rate holds however late a tick comes.
void SendDueMeters()
{
    DropLapsed();
    DWORD now = OscClock();
    for (int i = 0; i < State.subscriberCount; ++i) {
        Subscriber& s = State.subscribers[i];
        if (s.hertz <= 0) continue;
        DWORD due = s.metersFrom + static_cast<DWORD>(floor(s.metersSent * 1000.0 / s.hertz));
        if (static_cast<LONG>(now - due) < 0) continue;
        if (now - due > MetersFarBehind) {
            s.metersFrom = now;
            s.metersSent = 0;
        }
        SendMeters(s);
        if (++s.metersSent == MetersRebase) {
            s.metersFrom += static_cast<DWORD>(floor(MetersRebase * 1000.0 / s.hertz));
            s.metersSent = 0;
        }
    }
}

// Told of every change of the working record: each subscriber hears the values that differ.
void TellSubscribers(HWND, const MixerSettings& before, const MixerSettings& now)
{
    DropLapsed();
    if (State.subscriberCount == 0) return;
    OscValue was[OscValueCount], is[OscValueCount];
    OscValuesOf(before, was);
    OscValuesOf(now, is);
    for (int v = 0; v < OscValueCount; ++v) {
        if (SameOscValue(was[v], is[v])) continue;
        for (int i = 0; i < State.subscriberCount; ++i) {
            SendValue(State.subscribers[i].address, State.subscribers[i].port, is[v]);
        }
    }
}

// ---- reading ----

// Takes `messages` from the sender's budget; false when it has not that many left.
bool Afford(int messages)
{
    DWORD now = OscClock();
    Budget& b = State.budget;
    if (!b.started) {
        b.started = true;
        b.filledAt = now;
    }
    DWORD elapsed = now - b.filledAt;
    if (elapsed > 1000) elapsed = 1000;
    b.left = b.left + elapsed * BudgetPerMs > FullBudget ? FullBudget : b.left + elapsed * BudgetPerMs;
    b.filledAt = now;
    DWORD cost = static_cast<DWORD>(messages) * 1000;
    if (b.left < cost) return false;
    b.left -= cost;
    return true;
}

void TakeMessage(const OscMessage& message, void* context)
{
    const sockaddr_in& from = *static_cast<const sockaddr_in*>(context);
    OscAction action;
    switch (ReadOscAction(message, Settings, &action)) {
    case OscRefusal::UnknownAddress:
        return Drop(OscDropUnknownAddress);
    case OscRefusal::BadArguments:
        return Drop(OscDropBadArguments);
    case OscRefusal::OutOfRange:
        return Drop(OscDropOutOfRange);
    case OscRefusal::None:
        break;
    }
    USHORT port = htons(static_cast<USHORT>(action.port));
    switch (action.verb) {
    case OscVerb::Change:
        if (TakeRemoteRequest(State.window, action.request) != RemoteDone) return Drop(OscDropRefused);
        break;
    case OscVerb::Status:
        SendAllValues(from.sin_addr.s_addr, action.port ? port : from.sin_port);
        break;
    case OscVerb::Subscribe:
    case OscVerb::SubscribeMeters:
        if (!Subscribe(from.sin_addr.s_addr, port, action.verb == OscVerb::SubscribeMeters ? action.hertz : 0)) {
            return Drop(OscDropOutOfRange);
        }
        SendAllValues(from.sin_addr.s_addr, port);
        break;
    case OscVerb::Unsubscribe:
        Unsubscribe(from.sin_addr.s_addr, action.port ? port : 0);
        break;
    }
    ++RemoteOscCounts.taken;
}

void TakePacket(const char* data, size_t size, const sockaddr_in& from)
{
    ++RemoteOscCounts.packets;
    if (!OscSenderAllowed(State.access, ntohl(from.sin_addr.s_addr))) return Drop(OscDropNotAllowed);
    int messages = 0;
    switch (ReadOscPacket(data, size, nullptr, nullptr, &messages)) {
    case OscFault::Malformed:
        return Drop(OscDropMalformed);
    case OscFault::TooLarge:
        return Drop(OscDropTooLarge);
    case OscFault::TooDeep:
        return Drop(OscDropTooDeep);
    case OscFault::None:
        break;
    }
    if (!Afford(messages)) return Drop(OscDropFlood, static_cast<uint32_t>(messages));
    sockaddr_in sender = from;
    ReadOscPacket(data, size, TakeMessage, &sender);
}

// Reads what is waiting, a batch at a time.
void ReadDatagrams()
{
    for (int i = 0; i < ReadBatch; ++i) {
        sockaddr_in from = {};
        int fromSize = sizeof(from);
        int got = recvfrom(State.socket, Received, sizeof(Received), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got == SOCKET_ERROR) {
            int error = WSAGetLastError();
            if (error == WSAEMSGSIZE) {
                ++RemoteOscCounts.packets;
                Drop(OscDropTooLarge);
                continue;
            }
            // A datagram sent earlier found no one (the system reports it on a later read):
            // the next datagram is read. Otherwise nothing waits; the socket tells of the next.
            if (error == WSAECONNRESET) continue;
            return;
        }
        if (fromSize != sizeof(from) || from.sin_family != AF_INET) continue;
        TakePacket(Received, static_cast<size_t>(got), from);
    }
    State.resting = true;
    SetTimer(State.notify, ReadTimerId, RestMs, nullptr);
}

void OnSocket(WPARAM socket, LPARAM event)
{
    if (static_cast<SOCKET>(socket) != State.socket || !(WSAGETSELECTEVENT(event) & FD_READ)) return;
    // While the reading rests, the timer takes it up again.
    if (!State.resting) ReadDatagrams();
}

void OnTimer(WPARAM id)
{
    if (id == ReadTimerId) {
        KillTimer(State.notify, ReadTimerId);
        State.resting = false;
        ReadDatagrams();
    } else if (id == MetersTimerId) {
        SendDueMeters();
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

// The item's text when the port cannot be listened on.
void ShowFailure(DWORD port, int error)
{
    switch (error) {
    case WSAEADDRINUSE:
        snprintf(ItemTextNow, sizeof(ItemTextNow), "%s: port %lu is in use", ItemText, static_cast<unsigned long>(port));
        break;
    case WSAEACCES:
        snprintf(ItemTextNow, sizeof(ItemTextNow), "%s: port %lu is not allowed", ItemText,
                 static_cast<unsigned long>(port));
        break;
    default:
        snprintf(ItemTextNow, sizeof(ItemTextNow), "%s: cannot listen on port %lu (error %d)", ItemText,
                 static_cast<unsigned long>(port), error);
        break;
    }
}

// Opens the socket; 0, or the error that stopped it.
int Listen(const OscChoices& choices)
{
    WSADATA data;
    int error = WSAStartup(MAKEWORD(2, 2), &data);
    if (error) return error;
    State.winsock = true;
    State.socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (State.socket == INVALID_SOCKET) return WSAGetLastError();
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<USHORT>(choices.port));
    // Never any address unless other computers are allowed.
    at.sin_addr.s_addr = htonl(choices.access.network ? INADDR_ANY : INADDR_LOOPBACK);
    if (bind(State.socket, reinterpret_cast<const sockaddr*>(&at), sizeof(at)) == SOCKET_ERROR) {
        return WSAGetLastError();
    }
    State.notify = CreateNotifyWindow();
    if (!State.notify) return static_cast<int>(GetLastError());
    if (WSAAsyncSelect(State.socket, State.notify, SocketMessage, FD_READ) == SOCKET_ERROR) return WSAGetLastError();
    return 0;
}

}  // namespace

void ReadOscChoices(OscChoices* choices)
{
    *choices = OscChoices();
    choices->on = UserDwordOr("Osc", 0) == 1;
    choices->port = UserDwordOr("OscPort", DefaultOscPort);
    if (choices->port < 1 || choices->port > 65535) choices->port = DefaultOscPort;
    choices->access.network = UserDwordOr("OscNetwork", 0) == 1;
    if (!choices->access.network) return;
    char allow[1024];
    if (!ReadUserText("OscAllow", allow, sizeof(allow)) || !ReadOscAllowList(allow, &choices->access)) {
        AddLocalSubnets(&choices->access);
    }
}

bool StartOscServer(HWND window, const OscChoices& choices)
{
    StopOscServer();
    State.window = window;
    State.access = choices.access;
    int error = Listen(choices);
    if (error) {
        StopOscServer();
        ShowFailure(choices.port, error);
        RefreshOscMenu(window);
        return false;
    }
    AddSettingsListener(TellSubscribers);
    RemoteOscCounts.listening = choices.access.network ? OscListensOnNetwork : OscListensOnLoopback;
    RemoteOscCounts.port = choices.port;
    RefreshOscMenu(window);
    return true;
}

void StopOscServer()
{
    RemoveSettingsListener(TellSubscribers);
    if (State.notify) DestroyWindow(State.notify);  // its timers go with it
    if (State.socket != INVALID_SOCKET) closesocket(State.socket);
    if (State.winsock) WSACleanup();
    HWND window = State.window;
    State = Server();
    State.window = window;
    lstrcpynA(ItemTextNow, ItemText, sizeof(ItemTextNow));
    RemoteOscCounts.listening = OscListensNowhere;
    RemoteOscCounts.port = 0;
    CountSubscribers();
}

bool OscServerRunning() { return State.socket != INVALID_SOCKET && State.notify; }

void StartOscServerIfChosen(HWND window)
{
    State.window = window;
    lstrcpynA(ItemTextNow, ItemText, sizeof(ItemTextNow));
    OscChoices choices;
    ReadOscChoices(&choices);
    if (choices.on) StartOscServer(window, choices);
    else RefreshOscMenu(window);
}

void ToggleOscServer(HWND window)
{
    if (OscServerRunning()) {
        StopOscServer();
        WriteUserDword("Osc", 0);
        RefreshOscMenu(window);
        return;
    }
    WriteUserDword("Osc", 1);
    OscChoices choices;
    ReadOscChoices(&choices);
    StartOscServer(window, choices);
}

void RefreshOscMenu(HWND window)
{
    HMENU menu = GetMenu(window);
    if (!ItemTextNow[0]) lstrcpynA(ItemTextNow, ItemText, sizeof(ItemTextNow));
    SetMenuItemText(menu, IDC_REMOTE_OSC, ItemTextNow);
    CheckMenuItem(menu, IDC_REMOTE_OSC, MF_BYCOMMAND | (OscServerRunning() ? MF_CHECKED : MF_UNCHECKED));
}
