// Two-image on/off switch. A left-button release flips the stored state and tells the
// parent; the picture changes only when the parent sets the state back with BM_SETCHECK.
#include "kit/toggle.h"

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

// The release is not tested against the window: a press that ends anywhere is a click.
LRESULT ToggleButtonUp(HWND window, ToggleState* state)
{
    ReleaseCapture();
    state->isOn = state->isOn == 0 ? 1 : 0;
    KitNotifyCommand(window, ToggleClicked);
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
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour ToggleBehaviour = KitBehaviourOf<ToggleState, DrawToggle, ToggleMessage>();

void DrawToggle(const ToggleState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    HBITMAP picture = state->isOn == 1 ? state->onBitmap : state->offBitmap;
    KitBlit(dc, 0, 0, client->right - client->left, client->bottom - client->top, picture, 0, 0);
}
