// Dual pan control: two thumbs on one horizontal track, each holding a value between
// minValue (left end) and maxValue (right end). A press picks the thumb nearer to the
// pointer and a drag moves that thumb alone; the wheel and the arrow keys move both at once
// in opposite directions, spreading them apart or closing them in. Changes are reported
// with WM_HSCROLL; the thumbs move on screen only when the parent sets the values back.
#pragma once

#include <windows.h>

extern const char DualPanClassName[];  // "Zel_DBLPANClass"

// A host that creates the window itself fills every field.
struct DualPanState {
    int endPos;          // x of a thumb's left edge at maxValue
    int startPos;        // x of a thumb's left edge at minValue
    int maxValue;        // upper bound of both values
    int minValue;        // lower bound of both values
    int panA;            // travels in the high word of SBM_SETPOS and SBM_GETPOS
    int panB;            // travels in the low word
    int hotZone;         // -1 none, 0 thumb A selected, 1 both highlighted, 2 thumb B selected
    int grabOffset;      // pixels between the pointer and the left edge of the dragged thumb
    HBITMAP track;       // background; bitmaps belong to the skin cache
    HBITMAP thumbA;
    HBITMAP thumbB;
    HBITMAP thumbAHot;
    HBITMAP thumbBHot;
};

const int PanNoZone = -1;
const int PanThumbA = 0;
const int PanBothThumbs = 1;
const int PanThumbB = 2;

// Creates, fills and shows a control the size of its track, thumb A at minValue and thumb
// B at maxValue. A thumb's left edge runs from x 0 (startPos) to the track width less
// thumb A's width (endPos, at least 0); the pointer drags a thumb by its middle (grabOffset = thumb A's
// width / 2). Null when it cannot be created.
HWND CreateDualPan(HINSTANCE instance, HWND parent, int id, int x, int y, int minValue, int maxValue,
                   const char* track, const char* thumbA, const char* thumbAHot, const char* thumbB,
                   const char* thumbBHot);
struct KitBehaviour;
extern const KitBehaviour DualPanBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo DualPanAccess;  // what screen readers are told
// Track at the client size, thumb A then thumb B over it, opaque, highlighted as hotZone says.
void DrawDualPan(const DualPanState* state, HDC dc, const RECT* client);

// Arithmetic of the control, no window needed.
// Left edge of a thumb for a value, inside startPos..endPos; startPos for a control with a
// single value (maxValue equal to minValue).
int PanThumbX(const DualPanState* state, int value);
// The value under a pointer's x, the thumb grabbed grabOffset pixels right of its left
// edge; minValue for a track without travel (endPos equal to startPos).
int PanValueAt(const DualPanState* state, int x);
// The thumb a press at x selects: PanThumbA when it is strictly nearer, else PanThumbB.
int PanNearestThumb(const DualPanState* state, int x);
// Holds panA, then panB, inside minValue..maxValue.
void PanClamp(DualPanState* state);
