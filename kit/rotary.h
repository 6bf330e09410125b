// Turnable dial: a face drawn turned about its own centre by a free angle in degrees, and a
// value between two bounds that follows the pointer round a hub over a 270-degree sweep,
// from the lower bound at the lower left, clockwise over the top, to the upper bound at the
// lower right. The face's angle and the value are separate: a drag sets only the value, the
// arrow keys and the wheel change both. The dial repaints at once after every change.
#pragma once

#include <windows.h>

extern const char RotaryClassName[];  // "Zel_RotaryClass"

// Filled by the host before the window is shown; the record holds no defaults.
struct RotaryState {
    int maxValue;     // value at the lower right end of the sweep
    int minValue;     // value at the lower left end
    int value;
    int centerX;      // the hub, in client coordinates: pointer angles are measured about it
    int centerY;
    float faceAngle;  // degrees; positive turns the picture counter-clockwise; never wrapped
    HBITMAP face;     // the picture to turn; owned by the host
};

struct KitBehaviour;
extern const KitBehaviour RotaryBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo RotaryAccess;  // what screen readers are told
// The face turned by faceAngle, on white, copied to (0, 0) of dc at the face's size; the
// client area beyond it is not drawn. Without a face nothing is drawn.
void DrawRotary(const RotaryState* state, HDC dc, const RECT* client);

// Arithmetic of the dial, no window needed.

// The value under the pointer at client (x, y), from its angle about the hub: minValue from
// straight down to the lower left, maxValue from the lower right to just before straight
// down, and in between maxValue - trunc((maxValue - minValue) x (t + 0.785398) x
// 0.21220663493753059), t the pointer's angle in radians. The hub itself counts as to its
// right.
int RotaryValueAt(const RotaryState* state, int x, int y);

// A face angle in radians, and its cosine and sine in single precision, as the turn uses them.
struct FaceTurn {
    double radians;
    float c;
    float s;
};
// The turn of degrees (radians = degrees x 6.283184 / 360). An angle that is not a finite
// number turns the face by 0 degrees.
FaceTurn FaceTurnOf(float degrees);

// Turns the picture source into destination, both width x height pixels, top-down rows of
// 32-bit colours: each destination pixel at an offset d from the centre (width / 2,
// height / 2) takes the source pixel at d turned by the angle, truncated to whole pixels;
// on screen the picture turns counter-clockwise. Destination pixels whose source lies
// outside the picture keep their colour. The quarter turns of every offset up to
// max(width / 2, height / 2) are written, so a face of any shape is covered.
void RotateFace(const DWORD* source, DWORD* destination, int width, int height, float degrees);
