// The desk's history of changes, for undo and redo: the last MostUndoSteps steps, each the
// record before it and the record after it, with a name for the menu ("master level",
// "Factory Default", "preset Recording"). Pure logic over a clock that the caller passes in
// (milliseconds, wrapping as GetTickCount does); the desk's glue (app/undo.h) feeds it every
// change of the settings, by any road, and applies what it gives back.
//
// Steps group as a user thinks of them: one drag of a fader, from press to release, is one
// step; so are changes of one control (or of one remote address) that follow each other
// within RepeatMs, as a held key repeats. A step that changed nothing is not kept; a new
// step clears what was taken back.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "remote/request.h"

const int MostUndoSteps = 50;
const uint32_t RepeatMs = 1000;
// "preset " and a preset's name.
const size_t LongestStepName = 8 + PresetNameBytes;

// What a change is, as the road it came by knows it.
struct StepMark {
    const char* name;  // "Factory Default", "preset Recording"; null: named by the words it changes
    int group;         // the control, or the remote address, whose changes group; 0: none
    bool held;         // a drag step whose button is still down
};

struct HistoryStep {
    MixerSettings before;
    MixerSettings after;
    char name[LongestStepName];
    int group;
    bool drag;      // began as a drag
    bool dragging;  // the drag goes on: the next step of its control joins it
    uint32_t lastAt;
};

// Steps 0 .. done-1 can be undone, the last first; steps done .. count-1 have been undone
// and can be redone, the first first.
struct ChangeHistory {
    HistoryStep steps[MostUndoSteps];
    int count;
    int done;
};

void ClearHistory(ChangeHistory* history);

// Whether a change is one the user made: some word differs, the card's sample rate aside while
// both records leave the rate to the card ("Auto"), since the card itself changes it then.
bool StepChanges(const MixerSettings& before, const MixerSettings& after);

// The name of a change by the words it changes: "input source", "microphone boost", "phantom
// power", "input monitor", "input level", "output level", "master level", "latency", "sample
// rate", "wheel step"; "settings" for more than one of them, or for words of no control.
void StepNameOf(const MixerSettings& before, const MixerSettings& after, char* name, size_t size);

// A change of the settings, from `before` to `after`, at `now`: a new step, or a part of the
// last one (the same group, while its drag goes on or as a repeat within RepeatMs); a step
// that comes to change nothing goes. A change that changes nothing only ends a drag of its
// group. The oldest step goes when the history is full.
void NoteChange(ChangeHistory* history, const MixerSettings& before, const MixerSettings& after,
                const StepMark& mark, uint32_t now);

// The drag of a group ends without a change (its control lost the mouse before a release):
// the group's next change is a step of its own.
void EndDrag(ChangeHistory* history, int group);

// The step that undo takes back, or that redo does again; null when there is none.
const HistoryStep* StepToUndo(const ChangeHistory& history);
const HistoryStep* StepToRedo(const ChangeHistory& history);
// The step was taken back (undo), or done again (redo), as StepToUndo or StepToRedo gave it.
void StepUndone(ChangeHistory* history);
void StepRedone(ChangeHistory* history);

// The record that undo or redo applies to go back to `target`: the target's words, but the
// card's own current rate (from `current`) when the target leaves the rate to the card.
MixerSettings RecordToApply(const MixerSettings& target, const MixerSettings& current);
