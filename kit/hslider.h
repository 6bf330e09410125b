// Horizontal slider: one thumb on a track bitmap, a value from 0 to maxValue. A press sets
// the value under the pointer and holds the mouse until the release, which reports it;
// drags, the wheel and keys report with WM_HSCROLL. The thumb moves on screen only when
// the parent sets the value back with SBM_SETPOS.
#pragma once

#include <windows.h>

extern const char HSliderClassName[];  // "Zel_HSClass"

// The slider record of this class; a host that creates the window itself fills every field.
struct HSliderState {
    int endPos;          // x of the thumb's centre at maxValue; the scale runs from x 0
    int startPos;        // smallest pointer x taken into account
    int maxValue;        // values run 0..maxValue
    int value;
    int focused;         // 1 while the control has the keyboard focus
    HBITMAP track;       // background; bitmaps belong to the skin cache
    HBITMAP thumb;
    HBITMAP focusThumb;  // the thumb while focused
};

// Creates, fills and shows a slider the size of its track, value 0. The scale runs from
// the track's left edge (startPos 0) to the centre of a thumb that touches the right edge
// (endPos = track width - thumb width + thumb width / 2, at least 0). Null when it cannot
// be created.
HWND CreateHSlider(HINSTANCE instance, HWND parent, int id, int x, int y, int maxValue, const char* track,
                   const char* thumb, const char* focusThumb);
struct KitBehaviour;
extern const KitBehaviour HSliderBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo HSliderAccess;  // what screen readers are told
// Track at the client size, the thumb (the focused one while focused) opaque at its place.
void DrawHSlider(const HSliderState* state, HDC dc, const RECT* client);

// Arithmetic of the slider, no window needed.
// The value under a pointer's x: maxValue x p / endPos with p = x held inside
// startPos..endPos; 0 on a scale of no length (endPos 0).
int HSliderValueAt(const HSliderState* state, int x);
// x of the thumb's centre for the stored value: endPos x value / maxValue, at most endPos,
// then at least startPos; a single-value slider (maxValue 0) counts its value as 0.
int HSliderThumbCentre(const HSliderState* state);
// x of the thumb's left edge: its centre less half its width, at least 0.
int HSliderThumbLeft(const HSliderState* state, int thumbWidth);
