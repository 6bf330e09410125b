// Stereo fader: a track, two thumbs and two peak bars. The left 30 % of the width moves
// the left thumb, the right 30 % the right one, the middle both. Its bars take the level
// message of kit/peakbars.h. The keys move both sides, or with Shift the left side alone
// and with Ctrl the right side alone: Up and Down by one, Page Up and Page Down by a
// quarter of the range (rounded up), Home to the top and End to the bottom; a key that moves
// neither side reports nothing. A drag that loses the mouse before its release (another
// window takes it, or the system cancels the drag) reports WM_VSCROLL with SB_ENDSCROLL.
#pragma once

#include <windows.h>

#include "kit/peakbars.h"

extern const char DualFaderClassName[];  // "Zel_DBLVSClass"

struct DualFaderState {
    int travel;          // track height minus left thumb height
    int topValue;        // value with the thumb at the top
    int bottomValue;     // value with the thumb at the bottom
    int leftLevel;       // peak levels, percent
    int rightLevel;
    int leftValue;
    int rightValue;
    int hotZone;         // -1 none, 0 left, 1 both, 2 right
    int halfThumb;       // left thumb height / 2
    int leftZoneEnd;     // first x of the middle zone
    int rightZoneStart;  // first x of the right zone
    HBITMAP track;
    HBITMAP leftThumb;
    HBITMAP leftThumbHot;
    HBITMAP rightThumb;
    HBITMAP rightThumbHot;
    HBITMAP peakBar;
    int spare;           // stored from the creation arguments, never read
    int pressed;         // 1 from a press to its release: the fader holds the mouse
};

// Zones of the pointer's x.
const int FaderNoZone = -1;
const int FaderLeftZone = 0;
const int FaderBothZone = 1;
const int FaderRightZone = 2;

HWND CreateDualFader(HINSTANCE instance, HWND parent, int id, int x, int y, int bottomValue, int topValue,
                     const char* track, const char* leftThumb, const char* leftThumbHot, const char* rightThumb,
                     const char* rightThumbHot, const char* peakBar, int spare);
struct KitBehaviour;
extern const KitBehaviour DualFaderBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
// What screen readers are told: a slider with the parts "Left" (1) and "Right" (2), whose
// values a client may set as a drag does.
extern const KitAccessInfo DualFaderAccess;

// The composed picture of the fader, drawn into dc at the client rectangle.
void DrawDualFader(const DualFaderState* state, HDC dc, const RECT* client);
// The two peak bars alone, drawn into dc for a client rectangle of width x height.
void DrawFaderBars(const DualFaderState* state, HDC dc, int width, int height);

// Arithmetic of the fader, no window needed.
int FaderZoneOf(const DualFaderState* state, int x);
// The value under a pointer's y; not clamped. A fader whose thumb cannot move answers
// topValue.
int FaderValueAt(const DualFaderState* state, int y);
// Top edge of the thumb for a value, inside 0..travel; 0 when the thumb cannot move or
// the fader has a single value.
int FaderThumbTop(const DualFaderState* state, int value);
// Holds leftValue, then rightValue, inside bottomValue..topValue.
void FaderClamp(DualFaderState* state);
// The zone a key moves: the left side with Shift alone, the right side with Ctrl alone,
// otherwise both.
int FaderKeyZone(bool shift, bool control);
// The step of Page Up and Page Down: a quarter of the range, rounded up.
long long FaderPageStep(const DualFaderState* state);
