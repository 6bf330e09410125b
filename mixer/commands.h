// Turning menu commands, switch clicks and fader moves into changes of the working record.
#pragma once

#include <windows.h>

#include "record/settings_record.h"

LRESULT HandleCommand(HWND window, int id, HWND control);
LRESULT HandleFaderScroll(HWND window, HWND control);
int ShowLatencyWarning(HWND window);

// The latency of a menu choice, in a request of its own: the working record takes the
// latency that the driver then reports. False when the driver refuses it; the record keeps
// its latency.
bool RequestLatency(int samples);

// A whole record as one change, as undo and redo apply it: its latency first, by a request of
// its own when it differs from the working record's (false, and nothing changed, when the
// driver refuses it), then every other word in one ApplySettings.
bool ApplyRecord(HWND window, const MixerSettings& record);
