// Push button: a pressed image while a mouse button is held on it, the normal image
// otherwise; a left or right click that ends inside it is reported to the parent.
#pragma once

#include <windows.h>

extern const char ButtonClassName[];  // "Zel_ButtonClass"

struct ButtonState {
    HBITMAP pressedImage;  // drawn while pressed; owned by the host (normally the skin cache)
    HBITMAP normalImage;   // drawn otherwise
};

// Notification codes: which button was released inside.
const WORD ButtonLeftClick = 1;
const WORD ButtonRightClick = 2;

// Set when the pointer, with a button or modifier key held, moves off a pressed push
// button; cleared by a press. Shared by every push button: one button at a time holds the
// mouse capture on the one interface thread.
extern bool PointerLeftButton;

struct KitBehaviour;
extern const KitBehaviour ButtonBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo ButtonAccess;  // what screen readers are told
// The normal look (every paint) and the pressed look (drawn at once on a press).
void DrawButton(const ButtonState* state, HDC dc, const RECT* client);
void DrawButtonPressed(const ButtonState* state, HDC dc, const RECT* client);

// Inside means within the client rectangle, left and top edges included. The buttons read
// the pointer as two unsigned 16-bit numbers (KitPointerUnsigned), so that a point left of
// or above the window (negative under capture) counts as far outside.
bool ButtonPointInside(const RECT* client, POINT point);
