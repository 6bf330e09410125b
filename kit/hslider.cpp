// Horizontal slider. User input changes the value and reports it, but never repaints: the
// thumb moves on screen when the parent writes the value back with SBM_SETPOS.
#include "kit/hslider.h"

#include <oleacc.h>

#include "kit/access.h"
#include "kit/kit.h"
#include "kit/slider.h"
#include "kit/window.h"

const char HSliderClassName[] = "Zel_HSClass";

namespace {

// The thumb stands one pixel below the track's top edge.
const int ThumbRow = 1;

bool InsideClient(HWND window, POINT point)
{
    RECT client;
    KitClientRect(window, &client);
    return PtInRect(&client, point) != FALSE;
}

LRESULT HSliderSetPos(HWND window, HSliderState* state, WPARAM wParam)
{
    state->value = static_cast<int>(static_cast<DWORD>(wParam));
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT HSliderSetFocus(HWND window, HSliderState* state)
{
    state->focused = 1;
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

// The normal thumb shows at the next paint, whenever that comes.
LRESULT HSliderKillFocus(HSliderState* state)
{
    state->focused = 0;
    return 0;
}

// A move with a button, Shift or Ctrl held drags; one without takes the focus.
LRESULT HSliderMouseMove(HWND window, HSliderState* state, WPARAM keys, LPARAM lParam)
{
    if (keys == 0) {
        KitFocusIfParentForeground(window);
        return 0;
    }
    POINT point = KitPointer(lParam);
    // Under the capture a drag goes on outside the window without changing the value.
    if (!InsideClient(window, point)) return 0;
    state->value = HSliderValueAt(state, point.x);
    KitNotifyPosition(window, WM_HSCROLL, SB_THUMBTRACK, state->value);
    return 0;
}

// The press sets the value; the release reports it.
LRESULT HSliderButtonDown(HWND window, HSliderState* state, LPARAM lParam)
{
    SetCapture(window);
    state->value = HSliderValueAt(state, KitPointer(lParam).x);
    return 0;
}

LRESULT HSliderButtonUp(HWND window, const HSliderState* state)
{
    KitNotifyPosition(window, WM_HSCROLL, SB_THUMBPOSITION, state->value);
    ReleaseCapture();
    return 0;
}

// Wheel and keys end the same way: the value back inside 0..maxValue, reported.
void StepAndReport(HWND window, HSliderState* state, long long step)
{
    state->value = KitClampInto(static_cast<long long>(state->value) + step, 0, state->maxValue);
    KitNotifyPosition(window, WM_HSCROLL, SB_THUMBPOSITION, state->value);
}

// One step per message, whatever the size of the turn.
LRESULT HSliderWheel(HWND window, HSliderState* state, WPARAM wParam)
{
    long long step = KitWheelNotch(wParam);
    StepAndReport(window, state, step);
    return 0;
}

// Every key reports, the arrows after a step.
LRESULT HSliderKeyDown(HWND window, HSliderState* state, WPARAM key)
{
    long long step = 0;
    if (key == VK_UP) step = WheelStep;
    if (key == VK_DOWN) step = -static_cast<long long>(WheelStep);
    StepAndReport(window, state, step);
    return 0;
}

}  // namespace

HWND CreateHSlider(HINSTANCE instance, HWND parent, int id, int x, int y, int maxValue, const char* track,
                   const char* thumb, const char* focusThumb)
{
    return KitCreateSlider<HSliderState>(HSliderClassName, false, instance, parent, id, x, y, maxValue, track, thumb,
                                         focusThumb);
}

namespace {

LRESULT HSliderMessage(HWND window, HSliderState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return HSliderSetPos(window, state, wParam);
    case SBM_GETPOS:
        return state->value;
    case WM_SETFOCUS:
        return HSliderSetFocus(window, state);
    case WM_KILLFOCUS:
        return HSliderKillFocus(state);
    case WM_MOUSEMOVE:
        return HSliderMouseMove(window, state, wParam, lParam);
    case WM_LBUTTONDOWN:
        return HSliderButtonDown(window, state, lParam);
    case WM_LBUTTONUP:
        return HSliderButtonUp(window, state);
    case WM_LBUTTONDBLCLK:
        // The class asks for no double clicks, so only a host's own message comes here.
        KitNotifyDoubleClick(window);
        return 0;
    case WM_MOUSEWHEEL:
        return HSliderWheel(window, state, wParam);
    case WM_KEYDOWN:
        return HSliderKeyDown(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour HSliderBehaviour = KitBehaviourOf<HSliderState, DrawHSlider, HSliderMessage>();


const KitAccessInfo HSliderAccess =
    KitAccessOf(ROLE_SYSTEM_SLIDER).TakesFocus().ValueBy(KitPositionValue<HSliderState>);

int HSliderValueAt(const HSliderState* state, int x)
{
    long long p = KitClampInto(x, state->startPos, state->endPos);
    return KitSliderValue(state->maxValue, p, state->endPos);
}

int HSliderThumbCentre(const HSliderState* state)
{
    long long centre = KitSliderOffset(state->endPos, state->value, state->maxValue);
    if (centre < state->startPos) centre = state->startPos;
    return static_cast<int>(centre);
}

int HSliderThumbLeft(const HSliderState* state, int thumbWidth)
{
    long long left = static_cast<long long>(HSliderThumbCentre(state)) - thumbWidth / 2;
    return left < 0 ? 0 : static_cast<int>(left);
}

void DrawHSlider(const HSliderState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    int width = client->right - client->left;
    int height = client->bottom - client->top;
    KitOffscreen picture(dc, width, height);
    KitBitmapSource source(picture.dc);
    source.Copy(picture.dc, 0, 0, width, height, state->track, 0, 0);
    HBITMAP thumb = state->focused == 1 ? state->focusThumb : state->thumb;
    SIZE thumbSize = KitBitmapSize(thumb);
    source.Copy(picture.dc, HSliderThumbLeft(state, thumbSize.cx), ThumbRow, thumbSize.cx, thumbSize.cy, thumb, 0,
                0);
    picture.CopyTo(dc, client->left, client->top);
}
