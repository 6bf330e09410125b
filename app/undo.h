// Undo and redo in the desk: the history of changes (remote/history.h) fed with every change
// of the settings, by any road. A settings listener sees each apply; the change road
// (mixer/change.h) marks where each change begins and ends, what it is called and how it
// groups, whoever asked for it: a menu command or a switch click, a fader's step (held
// together while the fader holds the mouse), and every request of ostractl, the remote
// control and the presets' commands (which RemoteHistory names, around TakeRemoteRequest).
// An apply that no road marked is a step of its own, named by the words it changes.
//
// Undo and redo are requests of that road too (RemoteUndo, RemoteRedo): the record before
// or after the step applied as one change (ChangeSettings), which the history does not take
// as a step of its own.
#pragma once

#include <windows.h>

#include <string>

#include "remote/history.h"

// The history's clock in milliseconds: GetTickCount, unless a test sets its own.
extern DWORD(WINAPI* UndoClock)();

// Once the panel shows the first record: the history starts empty, and follows the settings
// and the change road's marks from then on. False when the settings have no room for another
// listener: the desk then keeps no history, and Undo and Redo stay greyed.
bool StartUndo();
void StopUndo();

// The history, as the menu and the tests read it.
const ChangeHistory& UndoHistory();

// Marks the changes until the matching EndUndoStep as one step, as the mark says. Marks nest:
// the outermost says how the step groups, the first with a name names it.
void BeginUndoStep(const StepMark& mark);
void EndUndoStep();

struct UndoStepScope {
    explicit UndoStepScope(const StepMark& mark) { BeginUndoStep(mark); }
    ~UndoStepScope() { EndUndoStep(); }
    UndoStepScope(const UndoStepScope&) = delete;
    UndoStepScope& operator=(const UndoStepScope&) = delete;
};

// The drag of a group ended without a release: its next change is a step of its own.
void EndUndoDrag(int group);

// The items' texts: "&Undo master level\tCtrl+Z", "&Redo preset Recording\tCtrl+Y"; without a
// name when there is nothing to undo or redo. A '&' of a name is doubled, so that it shows.
std::string UndoMenuText(bool redo);
bool CanUndo();
bool CanRedo();

// Undo (redo false) or redo from the menu or the keys: the request on the menu's road, which
// shows the latency warning when the driver refuses the record's latency.
void UndoFromMenu(HWND window, bool redo);
