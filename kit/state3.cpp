// Three-state button. A press steps the state and notifies but does not repaint: the host
// answers with BM_SETCHECK, which stores the state and invalidates.
#include "kit/state3.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/window.h"

const char State3ClassName[] = "Zel_State3Class";

namespace {

const int TriButtonStates = 3;

LRESULT TriButtonSetCheck(HWND window, TriButtonState* state, WPARAM check)
{
    state->state = static_cast<int>(check);
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

// A press by the mouse or by BM_CLICK: the next state, told to the parent at once.
LRESULT TriButtonStep(HWND window, TriButtonState* state)
{
    state->state = TriButtonNextState(state->state);
    KitNotifyCommand(window, TriButtonPressed);
    return 0;
}

LRESULT TriButtonPress(HWND window, TriButtonState* state)
{
    SetCapture(window);
    SetFocus(window);
    return TriButtonStep(window, state);
}

LRESULT TriButtonRelease(const TriButtonState* state)
{
    ReleaseCapture();
    return state->state;
}

LRESULT TriButtonMessage(HWND window, TriButtonState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_SETCHECK:
        return TriButtonSetCheck(window, state, wParam);
    case BM_GETCHECK:
        return state->state;
    case WM_LBUTTONDOWN:
        return TriButtonPress(window, state);
    case WM_LBUTTONUP:
        return TriButtonRelease(state);
    case BM_CLICK:
        return TriButtonStep(window, state);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour TriButtonBehaviour = KitBehaviourOf<TriButtonState, DrawTriButton, TriButtonMessage>();

namespace {

// State 1 reads as checked and state 2 as mixed, as a three-state check box does.
DWORD TriButtonAccessStates(const void* record, long)
{
    int state = static_cast<const TriButtonState*>(record)->state;
    if (state == 1) return STATE_SYSTEM_CHECKED;
    if (state == 2) return STATE_SYSTEM_MIXED;
    return 0;
}

}  // namespace

const KitAccessInfo TriButtonAccess = KitAccessOf(ROLE_SYSTEM_CHECKBUTTON)
                                         .TakesFocus()
                                         .StatesBy(TriButtonAccessStates)
                                         .ActionBy(KitPressAction);

void DrawTriButton(const TriButtonState* state, HDC dc, const RECT* client)
{
    KitTrace("Zel_DrawState3\n");
    if (!state) return;
    HBITMAP image = nullptr;
    if (state->state == 0) image = state->image0;
    if (state->state == 1) image = state->image1;
    if (state->state == 2) image = state->image2;
    KitBlit(dc, 0, 0, client->right - client->left, client->bottom - client->top, image, 0, 0);
}

// In 64 bits, so that the step from the largest state cannot overflow.
int TriButtonNextState(int state) { return static_cast<int>((static_cast<long long>(state) + 1) % TriButtonStates); }
