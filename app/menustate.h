// The main menu's marks and texts, set from one table when a pop-up of the menu opens
// (WM_INITMENUPOPUP): every item then shows its feature's state as it is at that moment,
// and no feature pushes its state into the menu when it changes. Each row names one item,
// which may lie in any pop-up of the menu bar (or in a pop-up within one), and sets that
// item's mark, text and greying, or those of the group it starts, from its feature; a new
// item of the menu gets a row of its own.
//
// The settings' marks (wheel step, latency, sample rate) are rows too, and are also set
// after every apply that changes their words (mixer/refresh.h); "Always on &Top" is set
// when it is chosen.
#pragma once

#include <windows.h>

// WM_INITMENUPOPUP of a pop-up of the main window's menu: the rows of its items (and of the
// items of the pop-ups within it) set them.
void ShowMenuState(HMENU popup);

// Whether the item of the command lies in the pop-up or in a pop-up within it.
bool MenuHolds(HMENU popup, UINT command);
