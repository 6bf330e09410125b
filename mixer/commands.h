// Turning menu commands, switch clicks and fader moves into changes of the working record,
// each on the change road (mixer/change.h): a command with a control is the panel's (its step
// groups the clicks of one kind of switch, the four sources as one), one without is the
// menu's; a fader's notification is the panel's, its step held together while the fader
// holds the mouse.
#pragma once

#include <windows.h>

LRESULT HandleCommand(HWND window, int id, HWND control);
LRESULT HandleFaderScroll(HWND window, HWND control);
// A fader lost the mouse in the middle of a drag (it reports WM_VSCROLL with SB_ENDSCROLL):
// the drag's step ends. Nothing changes and nothing is sent.
LRESULT HandleFaderDragEnd(HWND control);
int ShowLatencyWarning(HWND window);
