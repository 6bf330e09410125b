// Stereo fader: a track, two thumbs and two peak bars. The left 30 % of the width moves
// the left thumb, the right 30 % the right one, the middle both.
#pragma once

#include <windows.h>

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
};

HWND CreateDualFader(HINSTANCE instance, HWND parent, int id, int x, int y, int bottomValue, int topValue,
                     const char* track, const char* leftThumb, const char* leftThumbHot, const char* rightThumb,
                     const char* rightThumbHot, const char* peakBar, int spare);
LRESULT CALLBACK DualFaderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The composed picture of the fader, drawn into dc at the client rectangle.
void DrawDualFader(const DualFaderState* state, HDC dc, const RECT* client);

// Arithmetic of the fader, no window needed.
int FaderZoneOf(const DualFaderState* state, int x);
int FaderValueAt(const DualFaderState* state, int y);
int FaderThumbTop(const DualFaderState* state, int value);
void FaderClamp(DualFaderState* state);
