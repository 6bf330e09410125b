// Turning knob: a face with a small marker on a circle round its centre. Its state is an
// angle in radians (0 straight up, positive clockwise); the value 0..maxValue follows from
// the angle over a sweep of -2.3 to +2.3 radians. A vertical drag, the wheel and the arrow
// keys turn it; it reports with WM_HSCROLL and never repaints after a turn of its own: the
// marker moves when the parent sets the value back with SBM_SETPOS.
#pragma once

#include <windows.h>

extern const char KnobClassName[];  // "Zel_KnobClass"

struct KnobState {
    float maxAngle;       // bounds of angle, radians
    float minAngle;
    float angle;          // radians; 0 straight up, positive clockwise
    int dragY;            // pointer y at the last drag step
    int focused;          // 1 while the knob has the keyboard focus
    int value;
    int maxValue;         // value at +2.3 radians; 0 is at -2.3 radians
    int radius;           // pixels from the face's centre to the marker's centre
    HBITMAP focusMarker;  // marker while focused; owned by the skin cache
    HBITMAP marker;       // marker otherwise
    HBITMAP face;         // the picture has the face's size
};

// The sweep and the steps, single-precision as the knob computes with them.
extern const float KnobSweepEnd;       // 2.3: the sweep runs from -2.3 to +2.3 radians
extern const float KnobSweep;          // 4.6
extern const float KnobValuePerSweep;  // 0.21739131, just above 1 / 4.6
extern const float KnobDragStep;       // 0.05 radians a pixel of drag
extern const float KnobWheelStep;      // 0.1 radians a unit of WheelStep

// Creates the knob hidden, fills its record and shows it: the window takes the face's size,
// the angle's bounds are the whole sweep and the angle is that of value. The three bitmaps
// come from the skin cache. Null when the window cannot be created.
HWND CreateKnob(HINSTANCE instance, HWND parent, int id, int x, int y, const char* face, const char* marker,
                const char* focusMarker, int radius, int maxValue, int value);
struct KitBehaviour;
extern const KitBehaviour KnobBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo KnobAccess;  // what screen readers are told
// The face with the marker at the angle, composed off screen at the face's size and copied
// to (0, 0) of dc. Without a face nothing is drawn.
void DrawKnob(const KnobState* state, HDC dc, const RECT* client);

// Arithmetic of the knob, no window needed.

// trunc((angle + 2.3) x 0.21739131 x maxValue); 0 for a NaN angle.
int KnobValueOf(float angle, int maxValue);
// (value / maxValue) x 4.6 - 2.3, as a float. A knob whose maxValue is 0 has the one value
// 0, at the start of the sweep: every value maps to -2.3.
float KnobAngleOf(int value, int maxValue);
// angle + units x step, in double precision, stored back as a float: a drag of units pixels
// upward with KnobDragStep, units of WheelStep with KnobWheelStep.
float KnobTurned(float angle, double units, float step);
// angle held inside minAngle..maxAngle (below the lower bound first, then above the upper);
// a NaN angle, which no bound holds, becomes minAngle.
float KnobClamped(float angle, float minAngle, float maxAngle);
// Centre of the marker on a face of width x height:
// (|width/2 + trunc(radius x sin(angle))|, |height/2 - trunc(radius x cos(angle))|).
POINT KnobMarkerCentre(int width, int height, int radius, float angle);
