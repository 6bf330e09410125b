// Two-image on/off switch: flips on a left-button release (or Space, Enter, BM_CLICK) and
// tells its parent. A switch with the radio style is one of a group of choices (from a
// WS_GROUP control to the next): Up and Down move to the group's previous or next switch and
// click it.
#pragma once

#include <windows.h>

extern const char ToggleClassName[];  // "Zel_TogleClass"

// The switch's own style bit: one of a group of choices (a radio button), not an on/off
// check button.
const DWORD ToggleRadioStyle = 0x0001;

struct ToggleState {
    LONG isOn;         // 1 on, 0 off
    HBITMAP onBitmap;  // shown while isOn is 1; owned by the skin cache
    HBITMAP offBitmap; // shown otherwise
};

HWND CreateToggle(HINSTANCE instance, HWND parent, int id, int x, int y, const char* onImage, const char* offImage);
struct KitBehaviour;
extern const KitBehaviour ToggleBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo ToggleAccess;    // what screen readers are told
void DrawToggle(const ToggleState* state, HDC dc, const RECT* client);
