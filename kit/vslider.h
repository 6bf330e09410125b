// Vertical slider: one thumb, drawn transparently over a track bitmap, a value from 0 (at
// the bottom) to maxValue (at the top). A press reports the value under the pointer at
// once; drags report each step, the wheel and the arrow keys a step each. The thumb moves
// on screen only when the parent sets the value back with SBM_SETPOS; the value is brought
// back into range only when the parent reads it with SBM_GETPOS.
#pragma once

#include <windows.h>

extern const char VSliderClassName[];  // "Zel_VSClass"

// The slider record of this class (its two thumbs in the other order than the horizontal
// slider's); a host that creates the window itself fills every field.
struct VSliderState {
    int endPos;          // y of the thumb's centre at 0, and the length of the scale
    int startPos;        // smallest pointer y taken into account
    int maxValue;        // values run 0..maxValue
    int value;
    int focused;         // 1 while the control has the keyboard focus
    HBITMAP track;       // background; bitmaps belong to the skin cache
    HBITMAP focusThumb;  // the thumb while focused
    HBITMAP thumb;
};

// Creates, fills and shows a slider the size of its track, value 0. The scale runs from
// the track's top edge (startPos 0) down to the centre of a thumb that touches the bottom
// edge (endPos = track height - thumb height + thumb height / 2, at least 0). Null when it
// cannot be created.
HWND CreateVSlider(HINSTANCE instance, HWND parent, int id, int x, int y, int maxValue, const char* track,
                   const char* thumb, const char* focusThumb);
struct KitBehaviour;
extern const KitBehaviour VSliderBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo VSliderAccess;  // what screen readers are told
// Composed at the track's size: the track, then the thumb (the focused one while focused)
// centred across it, its top-left pixel's colour left transparent.
void DrawVSlider(const VSliderState* state, HDC dc, const RECT* client);

// Arithmetic of the slider, no window needed.
// The value under a pointer's y: maxValue x (endPos - p) / endPos with p = y held inside
// startPos..endPos; 0 on a scale of no length (endPos 0).
int VSliderValueAt(const VSliderState* state, int y);
// The thumb's distance above the 0 position for the stored value: endPos x value /
// maxValue, at most endPos, no lower bound; 0 for a single-value slider (maxValue 0).
long long VSliderThumbOffset(const VSliderState* state);
// y of the thumb's top edge: endPos - thumbHeight / 2 - offset, at least 0.
long long VSliderThumbTop(const VSliderState* state, int thumbHeight);
// value held inside 0..maxValue, as SBM_GETPOS stores it.
int VSliderClamped(const VSliderState* state);

// Draws bitmap at (x, y) of dc with the colour of its top-left pixel left transparent,
// through a monochrome mask; the bitmap itself is copied first and never changed.
void DrawTransparentBitmap(HDC dc, int x, int y, HBITMAP bitmap);
