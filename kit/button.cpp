// Push button. A press draws the pressed image at once and captures the mouse; moving off
// draws the normal image once; the release draws the normal image and reports a click
// only when it happens inside. A paint always shows the normal image.
#include "kit/button.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/window.h"

const char ButtonClassName[] = "Zel_ButtonClass";

bool PointerLeftButton = false;

namespace {

LRESULT ButtonPress(HWND window)
{
    SetCapture(window);
    KitDrawNow(window, DrawButtonPressed);
    SetFocus(window);
    PointerLeftButton = false;
    return 0;
}

// Only while a button or modifier key is held and the pointer has not left yet.
LRESULT ButtonMouseMove(HWND window, WPARAM keys, LPARAM lParam)
{
    if (keys == 0 || PointerLeftButton) return 0;
    RECT client;
    KitClientRect(window, &client);
    if (ButtonPointInside(&client, KitPointerUnsigned(lParam))) return 0;
    KitDrawNow(window, DrawButton);
    PointerLeftButton = true;
    return 0;
}

LRESULT ButtonRelease(HWND window, LPARAM lParam, WORD code)
{
    RECT client;
    KitClientRect(window, &client);
    bool inside = ButtonPointInside(&client, KitPointerUnsigned(lParam));
    ReleaseCapture();
    KitDrawNow(window, DrawButton);
    if (inside) KitNotifyCommand(window, code);
    return 0;
}

void DrawButtonImage(const ButtonState* state, HDC dc, const RECT* client, bool pressed)
{
    KitTrace("Zel_DrawButton\n");
    if (!state) return;
    HBITMAP image = pressed ? state->pressedImage : state->normalImage;
    KitBlit(dc, 0, 0, client->right - client->left, client->bottom - client->top, image, 0, 0);
}

LRESULT ButtonMessage(HWND window, ButtonState*, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        return ButtonMouseMove(window, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return ButtonPress(window);
    case WM_LBUTTONUP:
        return ButtonRelease(window, lParam, ButtonLeftClick);
    case WM_RBUTTONUP:
        return ButtonRelease(window, lParam, ButtonRightClick);
    case BM_CLICK:
        // A left click that ends inside.
        KitNotifyCommand(window, ButtonLeftClick);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour ButtonBehaviour = KitBehaviourOf<ButtonState, DrawButton, ButtonMessage>();

const KitAccessInfo ButtonAccess = KitAccessOf(ROLE_SYSTEM_PUSHBUTTON).TakesFocus().ActionBy(KitPressAction);

void DrawButton(const ButtonState* state, HDC dc, const RECT* client) { DrawButtonImage(state, dc, client, false); }

void DrawButtonPressed(const ButtonState* state, HDC dc, const RECT* client)
{
    DrawButtonImage(state, dc, client, true);
}

bool ButtonPointInside(const RECT* client, POINT point) { return PtInRect(client, point) != FALSE; }
