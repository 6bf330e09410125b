// The two peak bars of the dual fader and the peak meter: their level message, the packing
// of its two levels, their drawing and the handling of the message.
#pragma once

#include <windows.h>

// New levels for the bars, percent: lParam = (right << 16) | (left & 0xFFFF), each signed
// 16 bits; wParam is 0.
const UINT PeakLevelsMessage = WM_USER + 1;

struct PeakLevels {
    int left;
    int right;
};
// The lParam of the level message: the low 16 bits of each level.
LPARAM PackPeakLevels(int left, int right);
// The two levels of the message's lParam, sign-extended from 16 bits.
PeakLevels UnpackPeakLevels(LPARAM lParam);

// Dark rows at the top of a bar of barHeight rows for a level; levels outside 0..100 count
// as the nearer end.
int PeakBarDarkRows(int barHeight, int level);

// The places of both bars in a client area of width x height, for the colour scale peakBar:
// centred side by side, three pixels apart (empty places without a scale).
void PeakBarPlaces(int width, int height, HBITMAP peakBar, RECT (&bars)[2]);

struct KitBitmapSource;
// Both bars of a client area of width x height, from the colour scale peakBar (nothing
// without one): centred side by side three pixels apart, black above each level and the
// scale's own rows below it. source is the memory DC of the drawing.
void DrawPeakBars(KitBitmapSource* source, HDC dc, int width, int height, HBITMAP peakBar, int leftLevel,
                  int rightLevel);

// The level message: new levels are stored into *leftLevel and *rightLevel, drawn at once
// onto a shown window and its paint requested; levels equal to the stored ones cost
// nothing. Answers 0.
LRESULT SetPeakLevels(HWND window, int* leftLevel, int* rightLevel, HBITMAP peakBar, LPARAM lParam);
