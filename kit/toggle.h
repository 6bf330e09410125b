// Two-image on/off switch: flips on a left-button release and tells its parent.
#pragma once

#include <windows.h>

extern const char ToggleClassName[];  // "Zel_TogleClass"

struct ToggleState {
    LONG isOn;         // 1 on, 0 off
    HBITMAP onBitmap;  // shown while isOn is 1; owned by the skin cache
    HBITMAP offBitmap; // shown otherwise
};

HWND CreateToggle(HINSTANCE instance, HWND parent, int id, int x, int y, const char* onImage, const char* offImage);
struct KitBehaviour;
extern const KitBehaviour ToggleBehaviour;  // its record, paint and messages, for the shared procedure
void DrawToggle(const ToggleState* state, HDC dc, const RECT* client);
