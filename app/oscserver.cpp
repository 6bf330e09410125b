// Winsock 2 before the system's other headers, which would bring in the first Winsock.
#include <winsock2.h>

#include "app/oscserver.h"

#include "app/oscsocket.h"
#include "app/presetmenu.h"
#include "device/device.h"
#include "mixer/remote.h"
#include "mixer/settings.h"

DWORD(WINAPI* OscClock)() = GetTickCount;

namespace {

struct Server {
    HWND window = nullptr;  // the main window
    OscAccess access = {};
};

Server State;
OscSession Session;  // large: kept here, not on a stack

void Send(void*, const OscEndpoint& to, const char* bytes, size_t size) { SendOscDatagram(to, bytes, size); }

// A stream of changes to one address (a tablet's fader, sending as it moves) groups in the
// history as a held key does: by the values the requests change.
const int OscStepGroup = 0x10000;

RemoteResult CarryOut(void*, const RemoteRequest& request)
{
    int group = request.command == RemoteSet ? OscStepGroup | static_cast<int>(request.changes) : 0;
    return TakeRemoteRequest(State.window, request, RoadOf(RoadRemoteControl, StepMark{nullptr, group, false}));
}

void Presets(void*, OscPresets* presets) { PresetsForOsc(presets); }

const char* Problem(void*) { return RemoteProblem.c_str(); }

bool Allowed(void*, const OscEndpoint& from) { return OscSenderAllowed(State.access, from.address); }

void Levels(void*, uint32_t (&level)[4])
{
    const StatusBlock* block = MappedStatus;
    for (int i = 0; i < 4; ++i) level[i] = block ? block->level[i] : 0;
}

// The wake timer, set for whatever the session has due next.
void Reschedule() { WakeOscAfter(OscSessionWake(&Session, OscClock())); }

void OnPacket(const char* data, size_t size, const OscEndpoint& from)
{
    OscSessionTakePacket(&Session, data, size, from, OscClock());
    if (OscSocketsOpen()) Reschedule();
}

void OnWake()
{
    OscSessionTick(&Session, OscClock());
    Reschedule();
}

// Told of every change of the working record, by any road.
void TellSubscribers(HWND, const MixerSettings&, const MixerSettings&)
{
    OscSessionTell(&Session, OscClock());
    Reschedule();
}

void CountLiveSubscribers() { OscSessionSubscribers(&Session, OscClock()); }

}  // namespace

bool StartOscServer(HWND window, const OscChoices& choices)
{
    StopOscServer();
    State.window = window;
    State.access = choices.access;
    const OscSocketEvents events = {OnPacket, OnWake};
    uint16_t port = 0;
    int error = OpenOscSockets(choices.port, choices.access.network, events, &port);
    if (error) {
        CloseOscSockets();
        ShowOscFailure(choices.port, error);
        return false;
    }
    // Subscribers hear of changes through the settings' listeners: without a place among
    // them the server would answer with stale values, so it does not start.
    if (!AddSettingsListener(TellSubscribers)) {
        CloseOscSockets();
        ShowOscFailure(choices.port, WSAENOBUFS);
        return false;
    }
    const OscSessionIo io = {nullptr, Send, CarryOut, Allowed, Levels, &Settings, &RemoteOscCounts};
    OscSessionBegin(&Session, io, port);
    OscSessionKnowDesk(&Session, OscSessionDesk{Presets, Problem});
    uint8_t own[MostOscOwnAddresses][16];
    int count = LocalAddresses(own, MostOscOwnAddresses);
    for (int i = 0; i < count; ++i) OscSessionAddOwnAddress(&Session, own[i]);
    RefreshOscCounts = CountLiveSubscribers;
    RemoteOscCounts.listening = choices.access.network ? OscListensOnNetwork : OscListensOnLoopback;
    RemoteOscCounts.port = port;
    ClearOscFailure();
    return true;
}

void StopOscServer()
{
    RemoveSettingsListener(TellSubscribers);
    RefreshOscCounts = nullptr;
    CloseOscSockets();
    RemoteOscCounts.listening = OscListensNowhere;
    RemoteOscCounts.port = 0;
    RemoteOscCounts.subscribers = 0;
}

bool OscServerRunning() { return OscSocketsOpen(); }

void TellOscSubscribers()
{
    if (!OscSocketsOpen()) return;
    OscSessionTell(&Session, OscClock());
    Reschedule();
}
