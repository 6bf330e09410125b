// Turning menu commands, switch clicks and fader moves into changes of the working record.
#pragma once

#include <windows.h>

LRESULT HandleCommand(HWND window, int id, HWND control);
LRESULT HandleFaderScroll(HWND window, HWND control);
int ShowLatencyWarning(HWND window);
