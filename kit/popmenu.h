// Pop-up menu selector: a box picture with the text of the current item of a host's pop-up
// menu on it. A left click steps to the next item; the host can open the menu at the
// pointer, and the user's pick becomes the current item.
#pragma once

#include <windows.h>

extern const char PopMenuClassName[];  // "Zel_PopMenuClass"

struct PopMenuState {
    HBITMAP face;  // the box picture; owned by the host
    int index;     // position of the current item in menu
    int count;     // number of items; a left click wraps to 0 when the next position reaches it
    HMENU menu;    // the host's pop-up menu; destroyed by the control
};

// Command identifiers: the host opens the menu with WM_COMMAND, identifier PopMenuOpen and
// code 1; the item at position k carries the identifier PopMenuItemBase + k.
const WORD PopMenuOpen = 5000;
const WORD PopMenuItemBase = 5001;

// Notification codes: the current item changed by the user; the user asks for the menu.
const WORD PopMenuChanged = 1;
const WORD PopMenuAsked = 2;

// Where the box picture and the item text are drawn; the first columns stay undrawn.
const int PopMenuFaceX = 20;
const int PopMenuTextX = 24;
const int PopMenuTextY = 4;
// Characters of an item text that are shown.
const int PopMenuTextLength = 63;

struct KitBehaviour;
extern const KitBehaviour PopMenuBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo PopMenuAccess;  // what screen readers are told
// The face and the current item's text; a position with no item shows the face alone.
void DrawPopMenu(const PopMenuState* state, HDC dc, const RECT* client);

// The current item's text, into text (PopMenuTextLength + 1 characters); its length.
int PopMenuItemText(const PopMenuState* state, char* text);
// The position after a left click.
int PopMenuNextIndex(int index, int count);
