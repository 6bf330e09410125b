// Static image: one skin bitmap, no input. The host names the picture with WM_SETICON,
// whose lParam here points to a bitmap resource name (not an icon handle).
#pragma once

#include <windows.h>

extern const char StaticClassName[];  // "Zel_StaticClass"

struct StaticState {
    HBITMAP image;  // owned by the skin cache; null until the host names a picture
};

struct KitBehaviour;
extern const KitBehaviour StaticBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo StaticAccess;  // what screen readers are told
// The picture at the client size; without a picture nothing is drawn.
void DrawStatic(const StaticState* state, HDC dc, const RECT* client);
