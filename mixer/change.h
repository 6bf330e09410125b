// The one road of every change of the settings, whoever asks for it: the panel's switches and
// faders, the menu and its keys, ostractl, the remote control, a preset's recall, undo and
// redo. A front end says what it wants, as a whole record, and by which road it comes; the
// road does the rest, always in the same order:
//
//   1. the latency, when it is to go, by a request of its own (SetLatency, then GetLatency,
//      whose answer the record keeps); a refusal changes nothing more;
//   2. one ApplySettings: the panel's refresh, SetSettings, the shadow, the listeners;
//   3. all of it one step of the history, named and grouped as the road says;
//   4. on the user's own road (the menu and its keys, undo and redo from them), a refused
//      latency told in the warning box, once the step has ended, so that no box holds a step
//      open while changes from other roads arrive.
//
// The panel's click and a remote message thus differ only in the road they name.
#pragma once

#include <windows.h>

#include "record/settings_record.h"
#include "remote/history.h"
#include "remote/request.h"

// The front end a change comes from.
enum ChangeRoadName {
    RoadPanel,          // a switch clicked, a fader moved: mouse, wheel, keys, a screen reader
    RoadMenu,           // the menu and its keys: its commands, the presets' items, undo and redo
    RoadCommandLine,    // ostractl, through the desk or on the card itself
    RoadRemoteControl,  // OSC
};

struct ChangeRoad {
    ChangeRoadName name;
    StepMark step;  // how the change's step of the history groups and what it is called
};

// A road whose step is marked as `step` says; by default a step of its own, named by the
// words it changes.
inline ChangeRoad RoadOf(ChangeRoadName name, const StepMark& step = StepMark{nullptr, 0, false})
{
    return ChangeRoad{name, step};
}

// When the wanted record's latency goes to the driver by a request of its own.
enum LatencyRequest {
    LatencyIfItDiffers,  // only when it differs from the latency in force (undo and redo)
    LatencyNamed,        // also when it is the latency in force: the change names it (a set,
                         // a recall); a refusal sends nothing more
    LatencyMenuChoice,   // as named, but a refusal still ends in the apply (of the record
                         // unchanged), as every command of the menu does
};

// Changes the working record to `wanted` on `road`: the latency first, as `latency` says, then
// every other word in one ApplySettings, also when no word differs; the record keeps the
// latency that the driver reports. One step of the history. `window` is the main window, or
// null where there is no panel (ostractl on the card). RemoteDone, or RemoteRefused when the
// driver refused the latency (nothing changed then, LatencyMenuChoice aside).
RemoteResult ChangeSettings(HWND window, const MixerSettings& wanted, const ChangeRoad& road,
                            LatencyRequest latency = LatencyIfItDiffers);

// "&Factory Default" on `road`: the factory record applied in full (every control and mark set
// again), the driver's own reset latency (SetLatency with flag 0, while the status block is
// mapped, its answer not looked at), then the record applied once more. One step, named
// "Factory Default". RemoteDone.
RemoteResult RestoreFactorySettings(HWND window, const ChangeRoad& road);

// One change on a road, from its start to its end, for a front end whose change is made of
// several (a request: a recall reads its file, then sets): whatever is applied in between is
// one step of the history, marked as the road says. Nested, the outermost says how the step
// groups and the first with a name names it; a latency warning owed by a road inside is shown
// when the outermost change has ended.
class RoadChange {
public:
    RoadChange(HWND window, const ChangeRoad& road);
    ~RoadChange();
    RoadChange(const RoadChange&) = delete;
    RoadChange& operator=(const RoadChange&) = delete;

    // The driver refused the latency: on the user's own road the warning is owed. Answers
    // RemoteRefused.
    RemoteResult Refused();

private:
    HWND window_;
    ChangeRoadName road_;
};

// A control's drag ended without a release (the control lost the mouse): the drag's step of
// that group ends, so that the control's next change is a step of its own. Nothing changes
// and nothing is sent.
void EndDragStep(int group);

// The desk's history of changes, as the road marks its steps: set by the desk, which keeps one
// (app/undo.h); empty where none is kept (ostractl on the card).
struct ChangeStepHooks {
    void (*begin)(const StepMark& mark);  // what is applied until the matching end is one step
    void (*end)();
    void (*dragEnded)(int group);
};
extern ChangeStepHooks ChangeSteps;
