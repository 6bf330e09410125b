/*
 * Builds the undo history from settings applies. OnApplied, a settings listener, records each
 * apply as a step from Known to the new record. Between BeginUndoStep and EndUndoStep, which nest
 * and are counted by Depth, applies are only held and become one step at the outermost end.
 * StepBack applies a step's before or after record through ChangeSettings with Replaying set, so
 * that apply only moves Known and records no step. StartUndo installs these functions in
 * RemoteHistory and ChangeSteps, and StopUndo removes them.
 */
#include "app/undo.h"

#include <stdio.h>

#include "app/presetmenu.h"
#include "mixer/change.h"
#include "mixer/remote.h"
#include "mixer/settings.h"

// Time stamp for noted steps; a test can replace it.
DWORD(WINAPI* UndoClock)() = GetTickCount;

namespace {

// Prefix of a recall's step name, as in "preset Recording".
const char PresetStep[] = "preset ";

ChangeHistory History;
bool Following = false;
// The record as the history last saw it applied: the next step's record before.
MixerSettings Known;

// The step that the roads have marked, while one is open.
int Depth = 0;
StepMark Mark;
char MarkName[LongestStepName];
bool Pending = false;       // an apply happened inside the marks
MixerSettings PendingNow;   // the record after it
bool Replaying = false;     // undo or redo applies: no step of its own

// Three applies inside one open step make a single step from Known to the third record. Known
// always moves on, so the next step starts where this one ended.
void OnApplied(HWND, const MixerSettings&, const MixerSettings& now)
{
    if (Replaying) {
        Known = now;
    } else if (Depth > 0) {
        Pending = true;
        PendingNow = now;
    } else {
        NoteChange(&History, Known, now, StepMark{nullptr, 0, false}, UndoClock());
        Known = now;
    }
}

// The first non-empty name wins; it is copied, cut to LongestStepName - 1 characters, so that the
// caller's string need not outlive the step.
void NameMark(const char* name)
{
    if (!name || !name[0] || Mark.name) return;
    snprintf(MarkName, sizeof(MarkName), "%s", name);
    Mark.name = MarkName;
}

// A request's step: "preset Recording" (as the folder spells the name), or as the road names it
// ("Factory Default"), or named by its words.
void BeginRequest(const RemoteRequest& request)
{
    char name[LongestStepName] = "";
    if (request.command == RemoteRecall) {
        std::string spelt = request.name;
        PresetSpelling(&spelt);
        snprintf(name, sizeof(name), "%s%s", PresetStep, spelt.c_str());
    }
    BeginUndoStep(StepMark{nullptr, 0, false});
    NameMark(name);
}

void EndRequest(const RemoteRequest& request, RemoteResult)
{
    EndUndoStep();
    // Whatever the result, since a store or delete changes the folder and a recall may change the
    // preset in force.
    if (request.command == RemoteRecall || request.command == RemoteStore || request.command == RemoteDelete) {
        ReadPresetsAgain();
    }
}

RemoteResult StepBack(HWND window, bool redo, const ChangeRoad& road)
{
    const HistoryStep* step = redo ? StepToRedo(History) : StepToUndo(History);
    if (!Following || !step) {
        RemoteProblem = redo ? "nothing to redo" : "nothing to undo";
        return RemoteNothingToDo;
    }
    // The step's record as RecordToApply makes it against the current settings.
    MixerSettings record = RecordToApply(redo ? step->after : step->before, Settings);
    Replaying = true;
    RemoteResult result = ChangeSettings(window, record, road);
    Replaying = false;
    // On failure the history does not move, so the same step stays there to undo or redo; every
    // failure is reported with this latency message.
    if (result != RemoteDone) {
        RemoteProblem = "latency=" + std::to_string(record.latency) + ": the driver refused this latency; nothing changed";
        return RemoteRefused;
    }
    if (redo) StepRedone(&History);
    else StepUndone(&History);
    return RemoteDone;
}

}  // namespace

bool StartUndo()
{
    // Known starts as the current record, so the first step's before is the settings at this
    // point.
    ClearHistory(&History);
    Known = Settings;
    Depth = 0;
    Pending = false;
    // Without a listener nothing is recorded; the hooks below are still installed, and StepBack
    // then answers that there is nothing to do.
    Following = AddSettingsListener(OnApplied);
    RemoteHistory = {BeginRequest, EndRequest, StepBack};
    ChangeSteps = {BeginUndoStep, EndUndoStep, EndUndoDrag};
    return Following;
}

void StopUndo()
{
    RemoveSettingsListener(OnApplied);
    Following = false;
    RemoteHistory = {nullptr, nullptr, nullptr};
    ChangeSteps = {nullptr, nullptr, nullptr};
    ClearHistory(&History);
}

const ChangeHistory& UndoHistory() { return History; }

void BeginUndoStep(const StepMark& mark)
{
    // Only the outermost begin takes the group and held flag and clears Pending; inner begins can
    // only add a name.
    if (Depth++ == 0) {
        Mark = StepMark{nullptr, mark.group, mark.held};
        Pending = false;
    }
    NameMark(mark.name);
}

void EndUndoStep()
{
    // An end with no open step is ignored; only the outermost end, after an apply, notes a step.
    if (Depth == 0 || --Depth > 0 || !Pending) return;
    Pending = false;
    NoteChange(&History, Known, PendingNow, Mark, UndoClock());
    Known = PendingNow;
}

void EndUndoDrag(int group) { EndDrag(&History, group); }

std::string UndoMenuText(bool redo)
{
    const HistoryStep* step = Following ? (redo ? StepToRedo(History) : StepToUndo(History)) : nullptr;
    std::string text = redo ? "&Redo" : "&Undo";
    // For example "&Undo preset Rock && Roll\tCtrl+Z", with '&' doubled for the menu.
    if (step) text += " " + MenuItemName(step->name);
    return text + (redo ? "\tCtrl+Y" : "\tCtrl+Z");
}

bool CanUndo() { return Following && StepToUndo(History); }
bool CanRedo() { return Following && StepToRedo(History); }

void UndoFromMenu(HWND window, bool redo)
{
    // Uses the remote-request road, so undo from the menu works as a remote undo does.
    TakeRemoteRequest(window, NewRemoteRequest(redo ? RemoteRedo : RemoteUndo), RoadOf(RoadMenu));
}
