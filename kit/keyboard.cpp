// Tab stops, Esc and the focus mark of the kit's controls.
#include "kit/keyboard.h"

namespace {

bool IsTabStop(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_TABSTOP) != 0; }

// The high bit of GetKeyState is set while the key is down.
bool ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

bool FocusCuesHidden(HWND window)
{
    HWND top = GetAncestor(window, GA_ROOT);
    // The UI state lives on the root window; its UISF_HIDEFOCUS bit hides focus marks for every
    // control under it.
    return (SendMessageA(top, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
}

BOOL CALLBACK TellChild(HWND child, LPARAM change)
{
    SendMessageA(child, WM_UPDATEUISTATE, static_cast<WPARAM>(change), 0);
    // Returning TRUE lets the enumeration go on to every remaining child.
    return TRUE;
}

}  // namespace

bool KitFocusMarkShown(HWND window)
{
    // All three must hold: a control without WS_TABSTOP never shows the mark.
    return IsTabStop(window) && GetFocus() == window && !FocusCuesHidden(window);
}

void KitDrawFocusMark(HWND window, HDC dc, const RECT* client)
{
    if (!KitFocusMarkShown(window)) return;
    HBRUSH brush = CreateSolidBrush(KitFocusMarkColor);
    FrameRect(dc, client, brush);
    DeleteObject(brush);
}

// While the cues are hidden a focus change repaints nothing, so that the panel's pictures
// are exactly those of a panel without marks.
void KitFocusMoved(HWND window)
{
    if (IsTabStop(window) && !FocusCuesHidden(window)) InvalidateRect(window, nullptr, FALSE);
}

void KitFocusCuesChanged(HWND window)
{
    // Only the focused control can gain or lose a mark, so the others skip the repaint.
    if (IsTabStop(window) && GetFocus() == window) InvalidateRect(window, nullptr, FALSE);
}

void KitShowFocusCues(HWND window)
{
    HWND top = GetAncestor(window, GA_ROOT);
    if (FocusCuesHidden(window)) SendMessageA(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool KitNavigationKey(HWND window, WPARAM key)
{
    if (!IsTabStop(window)) return false;
    // Any key pressed on a tab stop reveals the cues, even one that is not handled here.
    KitShowFocusCues(window);
    HWND parent = GetParent(window);
    if (key == VK_TAB) {
        HWND next = GetNextDlgTabItem(parent, window, ShiftHeld());
        // When the window is the only tab stop, next is the window itself and the focus stays.
        if (next && next != window) SetFocus(next);
        return true;
    }
    if (key == VK_ESCAPE) {
        PostMessageA(parent, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return true;
    }
    return false;
}

WORD KitUiStateAfter(WORD flags, WPARAM change)
{
    // Only the focus and accelerator bits count: flags 0x3 with MAKEWPARAM(UIS_CLEAR,
    // UISF_HIDEFOCUS) gives 0x2; UIS_INITIALIZE leaves flags unchanged.
    WORD bits = HIWORD(change) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
    switch (LOWORD(change)) {
    case UIS_SET:
        return static_cast<WORD>(flags | bits);
    case UIS_CLEAR:
        return static_cast<WORD>(flags & ~bits);
    default:
        return flags;
    }
}

void KitTellChildrenUiState(HWND host, WPARAM change)
{
    EnumChildWindows(host, TellChild, static_cast<LPARAM>(change));
}
