// Double push button. A press captures the mouse and draws nothing; a release inside
// switches the halves of its zone, repaints and tells the parent. BM_SETCHECK and
// BM_GETCHECK set and read the state.
#include "kit/dualbutton.h"

#include <oleacc.h>
#include <stdio.h>

#include "kit/access.h"

#include "kit/button.h"
#include "kit/kit.h"
#include "kit/window.h"

const char DualButtonClassName[] = "Zel_DBLButtonClass";

namespace {

bool IsDualButtonState(int state) { return state >= 0 && state < DualButtonStates; }

// A state outside 0..3 has no image and no meaning for the halves; it is refused and the
// button keeps its state. It repaints all the same, as it does for every BM_SETCHECK.
LRESULT DualButtonSetCheck(HWND window, DualButtonState* state, WPARAM check)
{
    if (check < static_cast<WPARAM>(DualButtonStates)) state->state = static_cast<int>(check);
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT DualButtonPress(HWND window)
{
    SetCapture(window);
    SetFocus(window);
    return 0;
}

LRESULT DualButtonRelease(HWND window, DualButtonState* state, LPARAM lParam)
{
    RECT client;
    KitClientRect(window, &client);
    POINT point = KitPointerUnsigned(lParam);
    ReleaseCapture();
    if (!ButtonPointInside(&client, point)) return 0;
    state->state = DualButtonNextState(state->state, DualButtonZoneOf(client.right, point.x));
    InvalidateRect(window, nullptr, FALSE);
    KitNotifyCommand(window, DualButtonClicked);
    return 0;
}

// BM_CLICK: a click in the middle, which switches both halves.
LRESULT DualButtonClick(HWND window, DualButtonState* state)
{
    state->state = DualButtonNextState(state->state, DualButtonBothZone);
    InvalidateRect(window, nullptr, FALSE);
    KitNotifyCommand(window, DualButtonClicked);
    return 0;
}

LRESULT DualButtonMessage(HWND window, DualButtonState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_GETCHECK:
        return state->state;
    case BM_SETCHECK:
        return DualButtonSetCheck(window, state, wParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return DualButtonPress(window);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        return DualButtonRelease(window, state, lParam);
    case BM_CLICK:
        return DualButtonClick(window, state);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour DualButtonBehaviour = KitBehaviourOf<DualButtonState, DrawDualButton, DualButtonMessage>();

namespace {

// "left on, right off": the two halves.
bool DualButtonValue(const void* record, long, const KitValueLaw*, char* text, size_t size)
{
    int state = static_cast<const DualButtonState*>(record)->state;
    if (!IsDualButtonState(state)) return false;
    snprintf(text, size, "left %s, right %s", state & DualButtonLeftZone ? "on" : "off",
             state & DualButtonRightZone ? "on" : "off");
    return true;
}

}  // namespace

const KitAccessInfo DualButtonAccess = KitAccessOf(ROLE_SYSTEM_PUSHBUTTON)
                                          .TakesFocus()
                                          .ValueBy(DualButtonValue)
                                          .ActionBy(KitPressAction);

void DrawDualButton(const DualButtonState* state, HDC dc, const RECT* client)
{
    KitTrace("Zel_DrawButton\n");
    if (!state || !IsDualButtonState(state->state)) return;
    KitBlit(dc, 0, 0, client->right - client->left, client->bottom - client->top, state->images[state->state], 0, 0);
}

int DualButtonZoneOf(int width, int x)
{
    if (x < KitZoneBorder(width, 0.3)) return DualButtonLeftZone;
    if (x < KitZoneBorder(width, 0.7)) return DualButtonBothZone;
    return DualButtonRightZone;
}

int DualButtonNextState(int state, int zone)
{
    if (!IsDualButtonState(state) || state == 0) return zone;
    if ((state & zone) == zone) return state & ~zone;
    return state | zone;
}
