// Curve editor. A press or a drag moves the stored handle to the pointer and posts
// WM_VSCROLL; the picture changes when the host writes a position with SBM_SETPOS, which
// invalidates the window, or at the next paint for any other reason.
#include "kit/vezier.h"

#include <oleacc.h>
#include <stdio.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/kitmath.h"
#include "kit/window.h"

const char VezierClassName[] = "Zel_VezierClass";

namespace {

const int PositionMask = 0xFF;  // each axis' value keeps its low 8 bits
const int YShift = 8;

// Drawing coordinates are held where GDI takes them and where the handle's square cannot
// overflow: far outside any window, so a handle there still draws nothing of its own.
const int FarthestCoordinate = 1 << 26;

int Drawable(int coordinate)
{
    if (coordinate < -FarthestCoordinate) return -FarthestCoordinate;
    if (coordinate > FarthestCoordinate) return FarthestCoordinate;
    return coordinate;
}

// Places the handle at the pointer and tells the parent; no repaint, no capture, no focus.
LRESULT VezierPlaceHandle(HWND window, VezierState* state, LPARAM lParam)
{
    // Read unsigned, as the position's parts are.
    POINT point = KitPointerUnsigned(lParam);
    state->handleX = point.x;
    state->handleY = point.y;
    KitNotifyScroll(window, WM_VSCROLL, SB_THUMBPOSITION);
    return 0;
}

LRESULT VezierMouseMove(HWND window, VezierState* state, WPARAM keys, LPARAM lParam)
{
    if (keys != 0) return VezierPlaceHandle(window, state, lParam);
    KitFocusIfParentForeground(window);
    return 0;
}

LRESULT VezierSetPos(HWND window, VezierState* state, WPARAM position)
{
    VezierSetPosition(state, position);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

LRESULT VezierMessage(HWND window, VezierState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return VezierSetPos(window, state, wParam);
    case SBM_GETPOS:
        return VezierPosition(state);
    case WM_LBUTTONDOWN:
        return VezierPlaceHandle(window, state, lParam);
    case WM_MOUSEMOVE:
        return VezierMouseMove(window, state, wParam, lParam);
    case WM_LBUTTONUP:
        return 0;
    case WM_LBUTTONDBLCLK:
        KitNotifyDoubleClick(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour VezierBehaviour = KitBehaviourOf<VezierState, DrawVezier, VezierMessage>();

namespace {

// The handle's place in value units: "x 12, y 40".
bool VezierValue(const void* record, long, const KitValueLaw*, char* text, size_t size)
{
    WORD position = VezierPosition(static_cast<const VezierState*>(record));
    snprintf(text, size, "x %d, y %d", position & 0xFF, position >> 8);
    return true;
}

}  // namespace

const KitAccessInfo VezierAccess = KitAccessOf(ROLE_SYSTEM_DIAGRAM).TakesFocus().ValueBy(VezierValue);

int VezierPixelOf(int value, int range, int extent)
{
    if (range == 0 || extent == 0) return 0;
    double share = StoredDouble(static_cast<double>(value) / range);
    return TruncToInt(StoredDouble(share * extent));
}

int VezierValueOf(int pixel, int extent, int range)
{
    if (extent == 0 || range == 0) return 0;
    double share = StoredDouble(static_cast<double>(pixel) / extent);
    return TruncToInt(StoredDouble(share * range));
}

WORD VezierPosition(const VezierState* state)
{
    int x = VezierValueOf(state->handleX, state->extentX, state->rangeX) & PositionMask;
    int y = VezierValueOf(state->handleY, state->extentY, state->rangeY) & PositionMask;
    return static_cast<WORD>((y << YShift) | x);
}

void VezierSetPosition(VezierState* state, WPARAM position)
{
    int x = static_cast<int>(position & PositionMask);
    int y = static_cast<int>((position >> YShift) & PositionMask);
    state->handleX = VezierPixelOf(x, state->rangeX, state->extentX);
    state->handleY = VezierPixelOf(y, state->rangeY, state->extentY);
}

void VezierCurvePoints(const VezierState* state, int width, int height, POINT points[4])
{
    POINT handle = {Drawable(state->handleX), Drawable(state->handleY)};
    points[0].x = 1;
    points[0].y = height / 2;
    points[1] = handle;
    points[2] = handle;
    points[3].x = width - 1;
    points[3].y = height / 2;
}

void DrawVezier(const VezierState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    int width = client->right;
    int height = client->bottom;
    if (width <= 0 || height <= 0) return;
    KitOffscreen picture(dc, width, height);

    // The background from its top-left corner, as far as it reaches; the window colour
    // beyond it, where a copy would read outside the bitmap.
    SIZE background = KitBitmapSize(state->background);
    int shownWidth = background.cx < width ? background.cx : width;
    int shownHeight = background.cy < height ? background.cy : height;
    if (shownWidth < width || shownHeight < height) {
        RECT all = {0, 0, width, height};
        KitFillSolid(picture.dc, &all, GetSysColor(COLOR_WINDOW));
    }
    KitBlit(picture.dc, 0, 0, shownWidth, shownHeight, state->background, 0, 0);

    // The memory DC's own pen and brush: black, one pixel wide, and white.
    MoveToEx(picture.dc, 0, height / 2, nullptr);
    LineTo(picture.dc, width, height / 2);
    POINT curve[4];
    VezierCurvePoints(state, width, height, curve);
    PolyBezier(picture.dc, curve, 4);
    Rectangle(picture.dc, curve[1].x - VezierHandleHalf, curve[1].y - VezierHandleHalf,
              curve[1].x + VezierHandleHalf, curve[1].y + VezierHandleHalf);

    picture.CopyTo(dc, 0, 0);
}
