// The kit's controls without a mouse: moving the keyboard focus between the controls that
// a host made tab stops (WS_TABSTOP), Esc, and the focus mark around the focused stop.
//
// The mark follows the Windows rule for keyboard cues: it is hidden while the top-level
// window's UI state has UISF_HIDEFOCUS, which a key press clears (WM_CHANGEUISTATE to the
// top-level window, which answers WM_QUERYUISTATE and tells its children with
// WM_UPDATEUISTATE). A control that is no tab stop never shows the mark, so a host that
// makes none draws exactly as before.
#pragma once

#include <windows.h>

// The mark's colour: amber, which shows on the panel's dark faces and on its lit ones.
const COLORREF KitFocusMarkColor = RGB(255, 176, 0);

// True when the window is a tab stop, has the focus, and its top-level window shows focus cues.
bool KitFocusMarkShown(HWND window);
// Draws the mark, a one-pixel frame along the client rectangle, when it is shown. Called by
// the shared paint path after the class's drawing, into the same picture.
void KitDrawFocusMark(HWND window, HDC dc, const RECT* client);
// The focus came or went (WM_SETFOCUS, WM_KILLFOCUS): a tab stop repaints while cues show.
void KitFocusMoved(HWND window);
// The cues changed (WM_UPDATEUISTATE): the focused tab stop repaints.
void KitFocusCuesChanged(HWND window);

// A key reached a kit control (WM_KEYDOWN). On a tab stop it shows the focus cues; Tab and
// Shift+Tab move the focus to the parent's next or previous tab stop, wrapping at the ends,
// and Esc asks the parent to cancel (WM_COMMAND IDCANCEL, posted). True when the key was
// taken here and the class is not to see it.
bool KitNavigationKey(HWND window, WPARAM key);

// Shows the focus cues of the window's top-level window, as a key press does.
void KitShowFocusCues(HWND window);

// For a top-level host that keeps its own UI state (the system's default procedure may not):
// the flags after a WM_CHANGEUISTATE or WM_UPDATEUISTATE wParam (UIS_SET or UIS_CLEAR of
// UISF_HIDEFOCUS, UISF_HIDEACCEL); any other action or bit leaves them as they are.
WORD KitUiStateAfter(WORD flags, WPARAM change);
// Tells every child of the host the change, with WM_UPDATEUISTATE.
void KitTellChildrenUiState(HWND host, WPARAM change);
