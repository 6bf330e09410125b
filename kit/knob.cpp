// Turning knob. User input changes the angle and the value and posts WM_HSCROLL, but never
// repaints: the marker moves on screen when the parent writes the value back with SBM_SETPOS.
#include "kit/knob.h"

#include <oleacc.h>

#include "kit/access.h"
#include <math.h>

#include "kit/kit.h"
#include "kit/kitmath.h"
#include "kit/pixels.h"
#include "kit/skin.h"
#include "kit/window.h"

const char KnobClassName[] = "Zel_KnobClass";

const float KnobSweepEnd = 2.3f;
const float KnobSweep = 4.6f;
// Taken as a float, this lies just above 1 / 4.6, so that +2.3 radians gives exactly maxValue;
// the float nearest to 1 / 4.6 would give maxValue - 1 there.
const float KnobValuePerSweep = 0.21739131f;
const float KnobDragStep = 0.05f;
const float KnobWheelStep = 0.1f;

namespace {

const WORD KnobTracking = SB_THUMBTRACK;   // code of a drag step
const WORD KnobPosition = SB_THUMBPOSITION;  // code of a wheel or key step

// Every turn by the user ends the same way: the angle back inside its bounds, the value
// taken from it, the parent told.
void FinishTurn(HWND window, KnobState* state, WORD code)
{
    state->angle = KnobClamped(state->angle, state->minAngle, state->maxAngle);
    state->value = KnobValueOf(state->angle, state->maxValue);
    KitNotifyPosition(window, WM_HSCROLL, code, state->value);
}

LRESULT KnobSetPos(HWND window, KnobState* state, WPARAM position)
{
    state->value = static_cast<int>(position);
    state->angle = KnobAngleOf(state->value, state->maxValue);
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT KnobFocus(HWND window, KnobState* state, int focused)
{
    state->focused = focused;
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT KnobButtonDown(HWND window, KnobState* state, int y)
{
    SetCapture(window);
    state->dragY = y;
    return 0;
}

LRESULT KnobButtonUp(HWND window)
{
    if (GetCapture() == window) ReleaseCapture();
    return 0;
}

// A move with a button, Shift or Ctrl held turns the knob by the pixels moved upward since
// the last step, wherever the pointer is; a move with none held is a hover.
LRESULT KnobMouseMove(HWND window, KnobState* state, WPARAM keys, int y)
{
    if (keys == 0) {
        KitFocusIfParentForeground(window);
        return 0;
    }
    state->angle = KnobTurned(state->angle, static_cast<double>(state->dragY) - y, KnobDragStep);
    state->dragY = y;
    FinishTurn(window, state, KnobTracking);
    return 0;
}

// One step per message, whatever the size of the turn.
LRESULT KnobWheel(HWND window, KnobState* state, WPARAM wParam)
{
    double units = static_cast<double>(KitWheelNotch(wParam));
    state->angle = KnobTurned(state->angle, units, KnobWheelStep);
    FinishTurn(window, state, KnobPosition);
    return 0;
}

// The arrows turn by a wheel step; every key, these and all others, recomputes the value
// from the angle and tells the parent.
LRESULT KnobKeyDown(HWND window, KnobState* state, WPARAM key)
{
    if (key == VK_UP) state->angle = KnobTurned(state->angle, WheelStep, KnobWheelStep);
    if (key == VK_DOWN) state->angle = KnobTurned(state->angle, -static_cast<double>(WheelStep), KnobWheelStep);
    FinishTurn(window, state, KnobPosition);
    return 0;
}

}  // namespace

HWND CreateKnob(HINSTANCE instance, HWND parent, int id, int x, int y, const char* face, const char* marker,
                const char* focusMarker, int radius, int maxValue, int value)
{
    HBITMAP faceBitmap = GetSkin(instance, face);
    HBITMAP markerBitmap = GetSkin(instance, marker);
    HBITMAP focusMarkerBitmap = GetSkin(instance, focusMarker);
    SIZE size = KitBitmapSize(faceBitmap);
    return KitCreateControl<KnobState>(KnobClassName, instance, parent, id, x, y, size.cx, size.cy,
                                       [&](KnobState* state) {
                                           state->maxAngle = KnobSweepEnd;
                                           state->minAngle = -KnobSweepEnd;
                                           state->angle = KnobAngleOf(value, maxValue);
                                           state->dragY = 0;
                                           state->focused = 0;
                                           state->value = value;
                                           state->maxValue = maxValue;
                                           state->radius = radius;
                                           state->focusMarker = focusMarkerBitmap;
                                           state->marker = markerBitmap;
                                           state->face = faceBitmap;
                                       });
}

namespace {

LRESULT KnobMessage(HWND window, KnobState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return KnobSetPos(window, state, wParam);
    case SBM_GETPOS:
        return state->value;
    case WM_SETFOCUS:
        return KnobFocus(window, state, 1);
    case WM_KILLFOCUS:
        return KnobFocus(window, state, 0);
    case WM_LBUTTONDOWN:
        return KnobButtonDown(window, state, KitPointer(lParam).y);
    case WM_LBUTTONUP:
        return KnobButtonUp(window);
    case WM_MOUSEMOVE:
        return KnobMouseMove(window, state, wParam, KitPointer(lParam).y);
    case WM_LBUTTONDBLCLK:
        KitNotifyDoubleClick(window);
        return 0;
    case WM_MOUSEWHEEL:
        return KnobWheel(window, state, wParam);
    case WM_KEYDOWN:
        return KnobKeyDown(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour KnobBehaviour = KitBehaviourOf<KnobState, DrawKnob, KnobMessage>();


const KitAccessInfo KnobAccess = KitAccessOf(ROLE_SYSTEM_DIAL).TakesFocus().ValueBy(KitPositionValue<KnobState>);

int KnobValueOf(float angle, int maxValue)
{
    double turned = StoredDouble((static_cast<double>(angle) + KnobSweepEnd) * KnobValuePerSweep);
    return TruncToInt(StoredDouble(turned * maxValue));
}

float KnobAngleOf(int value, int maxValue)
{
    if (maxValue == 0) return -KnobSweepEnd;
    double share = StoredDouble(static_cast<double>(value) / maxValue);
    return StoredFloat(StoredDouble(share * KnobSweep) - KnobSweepEnd);
}

float KnobTurned(float angle, double units, float step)
{
    return StoredFloat(static_cast<double>(angle) + StoredDouble(units * step));
}

float KnobClamped(float angle, float minAngle, float maxAngle)
{
    if (angle < minAngle || angle != angle) angle = minAngle;
    if (angle > maxAngle) angle = maxAngle;
    return angle;
}

POINT KnobMarkerCentre(int width, int height, int radius, float angle)
{
    long long across = TruncToInt(StoredDouble(radius * sin(static_cast<double>(angle))));
    long long up = TruncToInt(StoredDouble(radius * cos(static_cast<double>(angle))));
    long long x = width / 2 + across;
    long long y = height / 2 - up;
    POINT centre = {KitSaturate(x < 0 ? -x : x), KitSaturate(y < 0 ? -y : y)};
    return centre;
}

void DrawKnob(const KnobState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    // Composed in memory and shown with one copy: the face, the marker over it, opaque.
    KitPixels picture(dc, state->face);
    if (!picture.pixels) return;
    KitPixels marker(dc, state->focused ? state->focusMarker : state->marker);
    POINT centre = KnobMarkerCentre(picture.width, picture.height, state->radius, state->angle);
    picture.Paste(marker, centre.x - marker.width / 2, centre.y - marker.height / 2);
    picture.CopyTo(dc, client->left, client->top);
}
