// Two-image on/off switch. A left-button release flips the stored state and tells the
// parent; the picture changes only when the parent sets the state back with BM_SETCHECK.
#include "kit/toggle.h"

#include <oleacc.h>

#include "kit/access.h"
#include "kit/kit.h"
#include "kit/skin.h"
#include "kit/window.h"

const char ToggleClassName[] = "Zel_TogleClass";

namespace {

const WORD ToggleClicked = 1;  // notification code of a click

LRESULT ToggleSetCheck(HWND window, ToggleState* state, WPARAM check)
{
    if (check == BST_CHECKED) state->isOn = 1;
    if (check == BST_UNCHECKED) state->isOn = 0;
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT ToggleButtonDown(HWND window)
{
    SetFocus(window);
    SetCapture(window);
    return 0;
}

// A click, from the mouse, the keyboard or BM_CLICK: the state flips and the parent is told.
LRESULT ToggleClick(HWND window, ToggleState* state)
{
    state->isOn = state->isOn == 0 ? 1 : 0;
    KitNotifyCommand(window, ToggleClicked);
    return 0;
}

// The release is not tested against the window: a press that ends anywhere is a click.
LRESULT ToggleButtonUp(HWND window, ToggleState* state)
{
    ReleaseCapture();
    return ToggleClick(window, state);
}

bool IsRadio(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & ToggleRadioStyle) != 0; }

// The group's previous or next choice takes the focus and is clicked, as a click on it would.
void MoveToChoice(HWND window, bool previous)
{
    HWND next = GetNextDlgGroupItem(GetParent(window), window, previous);
    if (!next || next == window || !IsRadio(next)) return;
    if (GetClassLongPtrA(next, GCW_ATOM) != GetClassLongPtrA(window, GCW_ATOM)) return;
    SetFocus(next);
    SendMessageA(next, BM_CLICK, 0, 0);
}

LRESULT ToggleKeyDown(HWND window, ToggleState* state, WPARAM key)
{
    if (key == VK_SPACE || key == VK_RETURN) return ToggleClick(window, state);
    if ((key == VK_UP || key == VK_DOWN) && IsRadio(window)) MoveToChoice(window, key == VK_UP);
    return 0;
}

}  // namespace

HWND CreateToggle(HINSTANCE instance, HWND parent, int id, int x, int y, const char* onImage, const char* offImage)
{
    HBITMAP onBitmap = GetSkin(instance, onImage);
    HBITMAP offBitmap = GetSkin(instance, offImage);
    // The window takes the size of the on image, or of the off image when that is missing.
    SIZE size = KitBitmapSize(onBitmap ? onBitmap : offBitmap);
    return KitCreateControl<ToggleState>(ToggleClassName, instance, parent, id, x, y, size.cx, size.cy,
                                         [&](ToggleState* state) {
                                             state->isOn = 0;
                                             state->onBitmap = onBitmap;
                                             state->offBitmap = offBitmap;
                                         });
}

namespace {

LRESULT ToggleMessage(HWND window, ToggleState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_GETCHECK:
        return state->isOn == 1 ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        return ToggleSetCheck(window, state, wParam);
    case WM_LBUTTONDOWN:
        return ToggleButtonDown(window);
    case WM_LBUTTONUP:
        return ToggleButtonUp(window, state);
    case BM_CLICK:
        return ToggleClick(window, state);
    case WM_KEYDOWN:
        return ToggleKeyDown(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour ToggleBehaviour = KitBehaviourOf<ToggleState, DrawToggle, ToggleMessage>();

namespace {

DWORD ToggleRole(HWND window) { return IsRadio(window) ? ROLE_SYSTEM_RADIOBUTTON : ROLE_SYSTEM_CHECKBUTTON; }

DWORD ToggleStates(const void* record, long)
{
    return static_cast<const ToggleState*>(record)->isOn == 1 ? STATE_SYSTEM_CHECKED : 0;
}

// As Windows names the actions of its own radio and check buttons.
const char* ToggleActionName(HWND window, const void* record)
{
    if (IsRadio(window) || static_cast<const ToggleState*>(record)->isOn != 1) return "Check";
    return "Uncheck";
}

}  // namespace

const KitAccessInfo ToggleAccess = KitAccessOf(ROLE_SYSTEM_CHECKBUTTON)
                                      .TakesFocus()
                                      .RoleBy(ToggleRole)
                                      .StatesBy(ToggleStates)
                                      .ActionBy(ToggleActionName);

void DrawToggle(const ToggleState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    HBITMAP picture = state->isOn == 1 ? state->onBitmap : state->offBitmap;
    KitBlit(dc, 0, 0, client->right - client->left, client->bottom - client->top, picture, 0, 0);
}
