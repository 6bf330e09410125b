// Vertical slider. User input changes the value and reports it, but never repaints: the
// thumb moves on screen when the parent writes the value back with SBM_SETPOS. It holds no
// mouse capture, so a drag stops reporting when the pointer leaves the window.
#include "kit/vslider.h"

#include <oleacc.h>

#include "kit/access.h"
#include "kit/kit.h"
#include "kit/slider.h"
#include "kit/window.h"

const char VSliderClassName[] = "Zel_VSClass";

namespace {

// Wheel and arrow-key notifications carry no position: the parent asks SBM_GETPOS, which
// also brings the value back into range.
const WPARAM StepReported = SB_THUMBPOSITION;

LRESULT VSliderSetPos(HWND window, VSliderState* state, WPARAM wParam)
{
    state->value = static_cast<int>(static_cast<DWORD>(wParam));
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT VSliderGetPos(VSliderState* state)
{
    state->value = VSliderClamped(state);
    return state->value;
}

LRESULT VSliderFocus(HWND window, VSliderState* state, int focused)
{
    state->focused = focused;
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

// A move with a button, Shift or Ctrl held drags; one without takes the focus.
LRESULT VSliderMouseMove(HWND window, VSliderState* state, WPARAM keys, LPARAM lParam)
{
    if (keys == 0) {
        KitFocusIfParentForeground(window);
        return 0;
    }
    POINT point = KitPointer(lParam);
    RECT client;
    KitClientRect(window, &client);
    if (!PtInRect(&client, point)) return 0;
    state->value = VSliderValueAt(state, point.y);
    KitNotifyPosition(window, WM_VSCROLL, SB_THUMBTRACK, state->value);
    return 0;
}

// A press reports at once; the release does nothing.
LRESULT VSliderButtonDown(HWND window, VSliderState* state, LPARAM lParam)
{
    state->value = VSliderValueAt(state, KitPointer(lParam).y);
    KitNotifyPosition(window, WM_VSCROLL, SB_THUMBPOSITION, state->value);
    return 0;
}

// Wheel and arrows step the value without holding it in range.
void StepAndReport(HWND window, VSliderState* state, long long step)
{
    state->value = KitSaturate(state->value + step);
    KitNotifyScroll(window, WM_VSCROLL, StepReported);
}

// One step per message, whatever the size of the turn.
LRESULT VSliderWheel(HWND window, VSliderState* state, WPARAM wParam)
{
    long long step = KitWheelNotch(wParam);
    StepAndReport(window, state, step);
    return 0;
}

// Only the arrows reach the parent; other keys do nothing.
LRESULT VSliderKeyDown(HWND window, VSliderState* state, WPARAM key)
{
    if (key == VK_UP) StepAndReport(window, state, WheelStep);
    if (key == VK_DOWN) StepAndReport(window, state, -static_cast<long long>(WheelStep));
    return 0;
}

// Sets a DC's colours for copies between monochrome and colour bitmaps (0 bits are the
// text colour, 1 bits the background colour) and puts the DC's own colours back.
class MonochromeColours {
public:
    explicit MonochromeColours(HDC dc)
        : dc_(dc), text_(SetTextColor(dc, RGB(0, 0, 0))), back_(SetBkColor(dc, RGB(255, 255, 255)))
    {
    }
    ~MonochromeColours()
    {
        SetBkColor(dc_, back_);
        SetTextColor(dc_, text_);
    }
    MonochromeColours(const MonochromeColours&) = delete;
    MonochromeColours& operator=(const MonochromeColours&) = delete;

private:
    HDC dc_;
    COLORREF text_;
    COLORREF back_;
};

}  // namespace

HWND CreateVSlider(HINSTANCE instance, HWND parent, int id, int x, int y, int maxValue, const char* track,
                   const char* thumb, const char* focusThumb)
{
    return KitCreateSlider<VSliderState>(VSliderClassName, true, instance, parent, id, x, y, maxValue, track, thumb,
                                         focusThumb);
}

namespace {

LRESULT VSliderMessage(HWND window, VSliderState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return VSliderSetPos(window, state, wParam);
    case SBM_GETPOS:
        return VSliderGetPos(state);
    case WM_SETFOCUS:
        return VSliderFocus(window, state, 1);
    case WM_KILLFOCUS:
        return VSliderFocus(window, state, 0);
    case WM_MOUSEMOVE:
        return VSliderMouseMove(window, state, wParam, lParam);
    case WM_LBUTTONDOWN:
        return VSliderButtonDown(window, state, lParam);
    case WM_LBUTTONUP:
        return 0;
    case WM_LBUTTONDBLCLK:
        KitNotifyDoubleClick(window);
        return 0;
    case WM_MOUSEWHEEL:
        return VSliderWheel(window, state, wParam);
    case WM_KEYDOWN:
        return VSliderKeyDown(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour VSliderBehaviour = KitBehaviourOf<VSliderState, DrawVSlider, VSliderMessage>();


const KitAccessInfo VSliderAccess =
    KitAccessOf(ROLE_SYSTEM_SLIDER).TakesFocus().ValueBy(KitPositionValue<VSliderState>);

int VSliderValueAt(const VSliderState* state, int y)
{
    long long p = KitClampInto(y, state->startPos, state->endPos);
    return KitSliderValue(state->maxValue, state->endPos - p, state->endPos);
}

long long VSliderThumbOffset(const VSliderState* state)
{
    return KitSliderOffset(state->endPos, state->value, state->maxValue);
}

long long VSliderThumbTop(const VSliderState* state, int thumbHeight)
{
    long long top = static_cast<long long>(state->endPos) - thumbHeight / 2 - VSliderThumbOffset(state);
    return top < 0 ? 0 : top;
}

int VSliderClamped(const VSliderState* state) { return KitClampInto(state->value, 0, state->maxValue); }

void DrawTransparentBitmap(HDC dc, int x, int y, HBITMAP bitmap)
{
    SIZE size = KitBitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) return;
    // A scratch copy, so that the skin bitmap itself is never changed.
    KitOffscreen scratch(dc, size.cx, size.cy);
    KitBlit(scratch.dc, 0, 0, size.cx, size.cy, bitmap, 0, 0);

    HDC maskDc = CreateCompatibleDC(dc);
    HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    HGDIOBJ previousMask = SelectObject(maskDc, mask);
    {
        // The colour-to-monochrome copy turns pixels of the background colour into 1 bits:
        // with the top-left pixel's colour as background, the mask is 1 where the bitmap is
        // transparent.
        COLORREF previousBack = SetBkColor(scratch.dc, GetPixel(scratch.dc, 0, 0));
        BitBlt(maskDc, 0, 0, size.cx, size.cy, scratch.dc, 0, 0, SRCCOPY);
        SetBkColor(scratch.dc, previousBack);
    }
    {
        MonochromeColours scratchColours(scratch.dc);
        MonochromeColours targetColours(dc);
        BitBlt(maskDc, 0, 0, size.cx, size.cy, nullptr, 0, 0, DSTINVERT);
        // Transparent pixels of the copy become black...
        BitBlt(scratch.dc, 0, 0, size.cx, size.cy, maskDc, 0, 0, SRCAND);
        BitBlt(maskDc, 0, 0, size.cx, size.cy, nullptr, 0, 0, DSTINVERT);
        // ...the target becomes black where the bitmap is opaque, and the copy is laid in.
        BitBlt(dc, x, y, size.cx, size.cy, maskDc, 0, 0, SRCAND);
        BitBlt(dc, x, y, size.cx, size.cy, scratch.dc, 0, 0, SRCPAINT);
    }
    SelectObject(maskDc, previousMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
}

void DrawVSlider(const VSliderState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    SIZE trackSize = KitBitmapSize(state->track);
    if (trackSize.cx <= 0 || trackSize.cy <= 0) return;
    KitOffscreen picture(dc, trackSize.cx, trackSize.cy);
    KitBlit(picture.dc, 0, 0, trackSize.cx, trackSize.cy, state->track, 0, 0);
    HBITMAP thumb = state->focused == 1 ? state->focusThumb : state->thumb;
    SIZE thumbSize = KitBitmapSize(thumb);
    // A value far below 0 puts the thumb below the picture: nothing of it shows.
    long long top = VSliderThumbTop(state, thumbSize.cy);
    if (top < trackSize.cy) DrawTransparentBitmap(picture.dc, (trackSize.cx - thumbSize.cx) / 2, static_cast<int>(top), thumb);
    picture.CopyTo(dc, client->left, client->top);
}
