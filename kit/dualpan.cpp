// Dual pan control. User input changes the values and posts WM_HSCROLL, but never
// repaints: the thumbs move on screen when the parent writes the values back with
// SBM_SETPOS. It leaves WM_GETDLGCODE to the system.
#include "kit/dualpan.h"

#include <oleacc.h>
#include <stdio.h>

#include "kit/access.h"

#include <limits.h>

#include "kit/kit.h"
#include "kit/kitmath.h"
#include "kit/skin.h"
#include "kit/window.h"

const char DualPanClassName[] = "Zel_DBLPANClass";

namespace {

// trunc(a x b / c) for a non-zero c: exact while both factors fit 31 bits (every control a
// host builds from bitmaps), in double precision beyond, where the product would overflow
// 64 bits; held inside +-2^62, so that adding an int to it cannot overflow either.
long long ScaledQuotient(long long a, long long b, long long c)
{
    const long long exactLimit = 1LL << 31;
    if (a > -exactLimit && a < exactLimit && b > -exactLimit && b < exactLimit) return a * b / c;
    const double limit = 4611686018427387904.0;  // 2^62
    // Each step rounded to a double, so that the x87 unit of the 32-bit build truncates the
    // same quotient as the 64-bit build.
    double quotient =
        StoredDouble(StoredDouble(static_cast<double>(a) * static_cast<double>(b)) / static_cast<double>(c));
    if (quotient > limit) quotient = limit;
    if (quotient < -limit) quotient = -limit;
    return static_cast<long long>(quotient);
}

bool ThumbAHighlighted(int zone) { return zone == PanThumbA || zone == PanBothThumbs; }
bool ThumbBHighlighted(int zone) { return zone == PanThumbB || zone == PanBothThumbs; }

// The selected thumb takes the value; with no thumb selected nothing moves.
void SetSelectedValue(DualPanState* state, int value)
{
    if (state->hotZone == PanThumbA) state->panA = value;
    if (state->hotZone == PanThumbB) state->panB = value;
}

// Every user change ends the same way: values back inside the range, the parent told.
void FinishUserChange(HWND window, DualPanState* state)
{
    PanClamp(state);
    KitNotifyScroll(window, WM_HSCROLL, 0);
}

// Thumb A moves by step, thumb B by the opposite amount.
void Spread(HWND window, DualPanState* state, long long step)
{
    state->panA = KitSaturate(state->panA + step);
    state->panB = KitSaturate(state->panB - step);
    FinishUserChange(window, state);
}

LRESULT PanSetPos(HWND window, DualPanState* state, WPARAM wParam)
{
    state->panA = static_cast<short>(HIWORD(wParam));
    state->panB = static_cast<short>(LOWORD(wParam));
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT PanGetPos(const DualPanState* state)
{
    DWORD packed = (static_cast<DWORD>(state->panA) << 16) | (static_cast<DWORD>(state->panB) & 0xFFFF);
    return static_cast<LRESULT>(static_cast<LONG>(packed));
}

LRESULT PanKillFocus(HWND window, DualPanState* state)
{
    state->hotZone = PanNoZone;
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT PanMouseMove(HWND window, DualPanState* state, WPARAM keys, LPARAM lParam)
{
    if (GetParent(window) != GetForegroundWindow()) return 0;
    POINT point = KitPointer(lParam);
    RECT client;
    KitClientRect(window, &client);
    if (!PtInRect(&client, point)) return 0;

    if (keys != 0) {
        // A drag moves the thumb the press selected; any button, Shift or Ctrl drags.
        SetSelectedValue(state, PanValueAt(state, point.x));
        FinishUserChange(window, state);
        return 0;
    }
    // Both thumbs show highlighted at the next paint, which taking the focus brings.
    SetFocus(window);
    state->hotZone = PanBothThumbs;
    return 0;
}

LRESULT PanButtonDown(HWND window, DualPanState* state, LPARAM lParam)
{
    SetFocus(window);
    SetCapture(window);
    state->hotZone = PanNearestThumb(state, KitPointer(lParam).x);
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

// The release sets the selected thumb from where it happens, wherever that is.
LRESULT PanButtonUp(HWND window, DualPanState* state, LPARAM lParam)
{
    SetSelectedValue(state, PanValueAt(state, KitPointer(lParam).x));
    FinishUserChange(window, state);
    ReleaseCapture();
    return 0;
}

// One step per message, whatever the size of the turn or where the pointer is.
LRESULT PanWheel(HWND window, DualPanState* state, WPARAM wParam)
{
    long long step = KitWheelNotch(wParam);
    Spread(window, state, step);
    return 0;
}

// Every key reports; the arrows first move the thumbs by one, apart or together.
LRESULT PanKeyDown(HWND window, DualPanState* state, WPARAM key)
{
    long long step = 0;
    if (key == VK_UP) step = 1;
    if (key == VK_DOWN) step = -1;
    Spread(window, state, step);
    return 0;
}

}  // namespace

HWND CreateDualPan(HINSTANCE instance, HWND parent, int id, int x, int y, int minValue, int maxValue,
                   const char* track, const char* thumbA, const char* thumbAHot, const char* thumbB,
                   const char* thumbBHot)
{
    HBITMAP trackBitmap = GetSkin(instance, track);
    HBITMAP thumbABitmap = GetSkin(instance, thumbA);
    HBITMAP thumbAHotBitmap = GetSkin(instance, thumbAHot);
    HBITMAP thumbBBitmap = GetSkin(instance, thumbB);
    HBITMAP thumbBHotBitmap = GetSkin(instance, thumbBHot);
    SIZE trackSize = KitBitmapSize(trackBitmap);
    SIZE thumbSize = KitBitmapSize(thumbABitmap);
    return KitCreateControl<DualPanState>(DualPanClassName, instance, parent, id, x, y, trackSize.cx, trackSize.cy,
                                          [&](DualPanState* state) {
                                              // A track no longer than thumb A leaves no travel: every pointer means
                                              // minValue.
                                              state->endPos = KitClampInto(trackSize.cx - thumbSize.cx, 0, INT_MAX);
                                              state->startPos = 0;
                                              state->maxValue = maxValue;
                                              state->minValue = minValue;
                                              state->panA = minValue;
                                              state->panB = maxValue;
                                              state->hotZone = PanNoZone;
                                              state->grabOffset = thumbSize.cx / 2;
                                              state->track = trackBitmap;
                                              state->thumbA = thumbABitmap;
                                              state->thumbB = thumbBBitmap;
                                              state->thumbAHot = thumbAHotBitmap;
                                              state->thumbBHot = thumbBHotBitmap;
                                          });
}

namespace {

LRESULT DualPanMessage(HWND window, DualPanState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return PanSetPos(window, state, wParam);
    case SBM_GETPOS:
        return PanGetPos(state);
    case WM_SETFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        return PanKillFocus(window, state);
    case WM_MOUSEMOVE:
        return PanMouseMove(window, state, wParam, lParam);
    case WM_LBUTTONDOWN:
        return PanButtonDown(window, state, lParam);
    case WM_LBUTTONUP:
        return PanButtonUp(window, state, lParam);
    case WM_LBUTTONDBLCLK:
        KitNotifyDoubleClick(window);
        return 0;
    case WM_MOUSEWHEEL:
        return PanWheel(window, state, wParam);
    case WM_KEYDOWN:
        return PanKeyDown(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour DualPanBehaviour = KitBehaviourOf<DualPanState, DrawDualPan, DualPanMessage>();

namespace {

// "A -8, B 8": thumb A, then thumb B.
bool PanValue(const void* record, long, const KitValueLaw* law, char* text, size_t size)
{
    const DualPanState* state = static_cast<const DualPanState*>(record);
    char a[40], b[40];
    KitPositionText(law, state->panA, a, sizeof(a));
    KitPositionText(law, state->panB, b, sizeof(b));
    snprintf(text, size, "A %s, B %s", a, b);
    return true;
}

}  // namespace

const KitAccessInfo DualPanAccess = KitAccessOf(ROLE_SYSTEM_SLIDER).TakesFocus().ValueBy(PanValue);

int PanThumbX(const DualPanState* state, int value)
{
    long long range = static_cast<long long>(state->maxValue) - state->minValue;
    long long travel = static_cast<long long>(state->endPos) - state->startPos;
    long long x = state->startPos;
    if (range != 0) x += ScaledQuotient(travel, static_cast<long long>(value) - state->minValue, range);
    return KitClampInto(x, state->startPos, state->endPos);
}

int PanValueAt(const DualPanState* state, int x)
{
    long long travel = static_cast<long long>(state->endPos) - state->startPos;
    if (travel == 0) return state->minValue;
    long long p = KitClampInto(static_cast<long long>(x) - state->grabOffset, state->startPos, state->endPos);
    long long range = static_cast<long long>(state->maxValue) - state->minValue;
    return KitSaturate(state->minValue + ScaledQuotient(range, p - state->startPos, travel));
}

int PanNearestThumb(const DualPanState* state, int x)
{
    long long toA = static_cast<long long>(x) - PanThumbX(state, state->panA);
    long long toB = static_cast<long long>(x) - PanThumbX(state, state->panB);
    if (toA < 0) toA = -toA;
    if (toB < 0) toB = -toB;
    return toA < toB ? PanThumbA : PanThumbB;
}

void PanClamp(DualPanState* state)
{
    state->panA = KitClampInto(state->panA, state->minValue, state->maxValue);
    state->panB = KitClampInto(state->panB, state->minValue, state->maxValue);
}

void DrawDualPan(const DualPanState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    int width = client->right - client->left;
    int height = client->bottom - client->top;
    KitOffscreen picture(dc, width, height);
    KitBitmapSource source(picture.dc);
    source.Copy(picture.dc, 0, 0, width, height, state->track, 0, 0);

    HBITMAP a = ThumbAHighlighted(state->hotZone) ? state->thumbAHot : state->thumbA;
    SIZE aSize = KitBitmapSize(a);
    source.Copy(picture.dc, PanThumbX(state, state->panA), 0, aSize.cx, aSize.cy, a, 0, 0);

    HBITMAP b = ThumbBHighlighted(state->hotZone) ? state->thumbBHot : state->thumbB;
    SIZE bSize = KitBitmapSize(b);
    source.Copy(picture.dc, PanThumbX(state, state->panB), 0, bSize.cx, bSize.cy, b, 0, 0);

    picture.CopyTo(dc, client->left, client->top);
}
