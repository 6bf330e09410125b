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

// Zones of the pointer's x.
const int FaderNoZone = -1;
const int FaderLeftZone = 0;
const int FaderBothZone = 1;
const int FaderRightZone = 2;

// WM_USER+1: new peak levels, lParam = (right << 16) | (left & 0xFFFF), percent.
const UINT FaderSetLevels = WM_USER + 1;

HWND CreateDualFader(HINSTANCE instance, HWND parent, int id, int x, int y, int bottomValue, int topValue,
                     const char* track, const char* leftThumb, const char* leftThumbHot, const char* rightThumb,
                     const char* rightThumbHot, const char* peakBar, int spare);
LRESULT CALLBACK DualFaderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The composed picture of the fader, drawn into dc at the client rectangle.
void DrawDualFader(const DualFaderState* state, HDC dc, const RECT* client);
// The two peak bars alone, drawn into dc for a client rectangle of width x height.
void DrawFaderBars(const DualFaderState* state, HDC dc, int width, int height);

// Peak bars, shared with the peak meter (Zel_PeakClass).
struct KitBitmapSource;
// Both bars of a client area of width x height, from the colour scale peakBar (nothing
// without one): centred side by side three pixels apart, black above each level and the
// scale's own rows below it. source is the memory DC of the drawing.
void DrawPeakBars(KitBitmapSource* source, HDC dc, int width, int height, HBITMAP peakBar, int leftLevel,
                  int rightLevel);
// The level message (WM_USER+1): lParam = (right << 16) | (left & 0xFFFF), signed. New
// levels are stored into *leftLevel and *rightLevel, drawn at once onto a shown window
// and its paint requested; levels equal to the stored ones cost nothing. Answers 0.
LRESULT SetPeakLevels(HWND window, int* leftLevel, int* rightLevel, HBITMAP peakBar, LPARAM lParam);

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
// Dark rows at the top of a bar of barHeight rows for a level; levels outside 0..100 count
// as the nearer end.
int FaderDarkRows(int barHeight, int level);
