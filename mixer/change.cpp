#include "mixer/change.h"

#include <stdint.h>

#include "device/device.h"
#include "mixer/commands.h"
#include "mixer/settings.h"

ChangeStepHooks ChangeSteps = {nullptr, nullptr, nullptr};

namespace {

const char FactoryDefaultStep[] = "Factory Default";

// How many changes are under way, one inside another, and whether one of them owes the user
// the latency warning.
int OpenChanges = 0;
bool WarningOwed = false;

// The roads whose user is there to read a box.
bool UsersOwn(ChangeRoadName road) { return road == RoadMenu; }

// A GetLatency that fails reports nothing (it answers the zero it sent, which is no latency):
// the record then keeps the latency that the driver has just taken, rather than handing a zero
// back to the driver and storing it.
bool RequestLatency(int32_t samples)
{
    if (!SetLatency(static_cast<uint32_t>(samples), 1)) return false;
    uint32_t reported = GetLatency();
    Settings.latency = reported ? static_cast<int32_t>(reported) : samples;
    return true;
}

bool LatencyGoes(const MixerSettings& wanted, LatencyRequest latency)
{
    return latency != LatencyIfItDiffers || wanted.latency != Settings.latency;
}

}  // namespace

RoadChange::RoadChange(HWND window, const ChangeRoad& road) : window_(window), road_(road.name)
{
    ++OpenChanges;
    if (ChangeSteps.begin) ChangeSteps.begin(road.step);
}

RoadChange::~RoadChange()
{
    if (ChangeSteps.end) ChangeSteps.end();
    if (--OpenChanges > 0 || !WarningOwed) return;
    // The box's own message loop takes other changes meanwhile: each is a change of its own.
    WarningOwed = false;
    ShowLatencyWarning(window_);
}

RemoteResult RoadChange::Refused()
{
    if (UsersOwn(road_)) WarningOwed = true;
    return RemoteRefused;
}

RemoteResult ChangeSettings(HWND window, const MixerSettings& wanted, const ChangeRoad& road, LatencyRequest latency)
{
    RoadChange change(window, road);
    bool refused = LatencyGoes(wanted, latency) && !RequestLatency(wanted.latency);
    if (refused && latency != LatencyMenuChoice) return change.Refused();
    int32_t taken = Settings.latency;
    Settings = wanted;
    Settings.latency = taken;
    ApplySettings(window);
    return refused ? change.Refused() : RemoteDone;
}

RemoteResult RestoreFactorySettings(HWND window, const ChangeRoad& road)
{
    ChangeRoad named = road;
    if (!named.step.name) named.step.name = FactoryDefaultStep;
    RoadChange change(window, named);
    RestoreFactoryDefaults(window);
    if (MappedStatus) SetLatency(MappedStatus->resetLatency, 0);
    ApplySettings(window);
    return RemoteDone;
}

void EndDragStep(int group)
{
    if (ChangeSteps.dragEnded) ChangeSteps.dragEnded(group);
}
