// Curve editor: one cubic Bezier curve over a background picture, from the left end to the
// right end of a horizontal middle line, with both inner control points on a single handle
// that the user places with the mouse. The handle's place is the control's position: two
// 8-bit values packed into 16 bits, scaled between pixels and value units per axis. The
// control never repaints after a change of its own: the handle moves on screen when the
// host writes the position back with SBM_SETPOS.
#pragma once

#include <windows.h>

extern const char VezierClassName[];  // "Zel_VezierClass"

// Filled by the host before the window is shown; the record holds no defaults.
struct VezierState {
    int handleX;         // the handle, client pixels (y grows downwards)
    int handleY;
    int extentX;         // pixels across which rangeX value units lie (normally the client width)
    int extentY;         // pixels across which rangeY value units lie (normally the client height)
    int rangeX;          // value units across extentX pixels (at most 255)
    int rangeY;
    HBITMAP background;  // copied under the curve; owned by the host
};

// Half the side of the handle's square: it runs from handle - 4 to handle + 4, end excluded.
const int VezierHandleHalf = 4;

struct KitBehaviour;
extern const KitBehaviour VezierBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo VezierAccess;  // what screen readers are told
// Background, middle line, curve and handle, composed off screen and copied to (0, 0) of dc
// at the client size. Where the client area is larger than the background, the window colour
// shows.
void DrawVezier(const VezierState* state, HDC dc, const RECT* client);

// Arithmetic of the editor, no window needed. An axis whose range or extent is 0 has one
// place: its value and its pixel are both 0 there.

// Pixel of a value along one axis: trunc(value / range x extent), in floating point.
int VezierPixelOf(int value, int range, int extent);
// Value of a pixel along one axis: trunc(pixel / extent x range), in floating point.
int VezierValueOf(int pixel, int extent, int range);
// The position of the handle: y value (low 8 bits) in bits 8-15, x value in bits 0-7.
WORD VezierPosition(const VezierState* state);
// Places the handle at a position; the bits above bit 15 are ignored.
void VezierSetPosition(VezierState* state, WPARAM position);
// The curve's four points for a client of width x height: the ends of the middle line, one
// pixel in from each side, and the handle twice.
void VezierCurvePoints(const VezierState* state, int width, int height, POINT points[4]);
