// Turnable dial. Every change, the user's and the host's, repaints the dial at once through
// the window's own device context; user input also posts WM_HSCROLL with the value.
#include "kit/rotary.h"

#include <oleacc.h>

#include "kit/access.h"
#include <math.h>

#include "kit/kit.h"
#include "kit/kitmath.h"
#include "kit/pixels.h"
#include "kit/window.h"

const char RotaryClassName[] = "Zel_RotaryClass";

namespace {

// The dial's angles in the six-decimal radians it works with, not exact multiples of pi.
const double FullTurn = 6.283184;
const double DegreeShare = 0.002777777777777778;  // 1 / 360
const double BelowLeftWrap = -1.570796;           // pointer angles below this are wrapped
const double SweepStart = 3.92699;                // lower left: minValue from here on
const double SweepEnd = -0.785398;                // lower right: maxValue below this
const double SweepOffset = 0.785398;
const double PerSweep = 0.21220663493753059;      // 1 / 4.712388, the 270-degree sweep

const float KeyTurn = 0.05f;       // degrees of the face per arrow key
const int WheelTurnPerStep = 2;    // degrees of the face per unit of WheelStep
const DWORD White = 0x00FFFFFF;

// Keys and the wheel end the same way: the value back inside its bounds, the dial repainted,
// the parent told.
void FinishStep(HWND window, RotaryState* state)
{
    state->value = KitClampInto(state->value, state->minValue, state->maxValue);
    KitDrawNow(window, DrawRotary);
    KitNotifyPosition(window, WM_HSCROLL, SB_THUMBPOSITION, state->value);
}

void Step(RotaryState* state, long long valueStep, double faceStep)
{
    state->value = KitSaturate(state->value + valueStep);
    state->faceAngle = StoredFloat(static_cast<double>(state->faceAngle) + faceStep);
}

LRESULT RotarySetPos(HWND window, RotaryState* state, WPARAM position)
{
    state->value = static_cast<int>(position);
    KitDrawNow(window, DrawRotary);
    return 0;
}

// The arrows change the value by the wheel step and turn the face a little; every key, these
// and all others, repaints and tells the parent.
LRESULT RotaryKeyDown(HWND window, RotaryState* state, WPARAM key)
{
    if (key == VK_UP) Step(state, WheelStep, KeyTurn);
    if (key == VK_DOWN) Step(state, -static_cast<long long>(WheelStep), -static_cast<double>(KeyTurn));
    FinishStep(window, state);
    return 0;
}

// One step per message, whatever the size of the turn; a turn towards the user (or none)
// raises the value, against the arrow keys' sense.
// The dial turns against the wheel: a notch away from the user lowers the value.
LRESULT RotaryWheel(HWND window, RotaryState* state, WPARAM wParam)
{
    long long step = -KitWheelNotch(wParam);
    Step(state, step, static_cast<double>(WheelTurnPerStep) * static_cast<double>(step));
    FinishStep(window, state);
    return 0;
}

LRESULT RotaryButtonDown(HWND window, RotaryState* state, POINT point)
{
    SetCapture(window);
    state->value = RotaryValueAt(state, point.x, point.y);
    KitDrawNow(window, DrawRotary);
    return 0;
}

LRESULT RotaryMouseMove(HWND window, RotaryState* state, WPARAM keys, POINT point)
{
    if (keys == 0) {
        KitFocusIfParentForeground(window);
        return 0;
    }
    RECT client;
    KitClientRect(window, &client);
    if (!PtInRect(&client, point)) return 0;
    state->value = RotaryValueAt(state, point.x, point.y);
    KitDrawNow(window, DrawRotary);
    KitNotifyPosition(window, WM_HSCROLL, SB_THUMBTRACK, state->value);
    return 0;
}

// The release point is not mapped: the value stays where the press or the last drag step
// inside the window put it.
LRESULT RotaryButtonUp(HWND window, RotaryState* state)
{
    if (GetCapture() == window) ReleaseCapture();
    KitDrawNow(window, DrawRotary);
    KitNotifyPosition(window, WM_HSCROLL, SB_THUMBPOSITION, state->value);
    return 0;
}

bool Inside(long long x, long long y, int width, int height) { return x >= 0 && y >= 0 && x < width && y < height; }

// One pixel of the turn: a source outside the picture gives no colour and writes nothing;
// a destination outside it takes nothing.
struct PixelMover {
    const DWORD* source;
    DWORD* destination;
    int width;
    int height;

    void Move(long long fromX, long long fromY, long long toX, long long toY) const
    {
        if (!Inside(fromX, fromY, width, height) || !Inside(toX, toY, width, height)) return;
        destination[toY * width + toX] = source[fromY * width + fromX];
    }
};

LRESULT RotaryMessage(HWND window, RotaryState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        KitDrawNow(window, DrawRotary);
        return 0;
    case SBM_SETPOS:
        return RotarySetPos(window, state, wParam);
    case SBM_GETPOS:
        return state->value;
    case WM_KEYDOWN:
        return RotaryKeyDown(window, state, wParam);
    case WM_MOUSEWHEEL:
        return RotaryWheel(window, state, wParam);
    case WM_LBUTTONDOWN:
        // The pointer is read unsigned: a point left of or above the window, reported under
        // the capture, lies far to the right of or below it.
        return RotaryButtonDown(window, state, KitPointerUnsigned(lParam));
    case WM_MOUSEMOVE:
        return RotaryMouseMove(window, state, wParam, KitPointerUnsigned(lParam));
    case WM_LBUTTONUP:
        return RotaryButtonUp(window, state);
    case WM_LBUTTONDBLCLK:
        KitNotifyDoubleClick(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour RotaryBehaviour = KitBehaviourOf<RotaryState, DrawRotary, RotaryMessage>();


const KitAccessInfo RotaryAccess = KitAccessOf(ROLE_SYSTEM_DIAL).TakesFocus().ValueBy(KitPositionValue<RotaryState>);

int RotaryValueAt(const RotaryState* state, int x, int y)
{
    double dx = static_cast<double>(x) - state->centerX;
    double dy = static_cast<double>(state->centerY) - y;
    if (dx == 0 && dy == 0) dx = 1;
    double t = StoredDouble(atan2(dy, dx));
    if (t < BelowLeftWrap) t = StoredDouble(t + FullTurn);
    if (t >= SweepStart) return state->minValue;
    if (t < SweepEnd) return state->maxValue;
    // In 64 bits, so that bounds far apart neither overflow nor leave the int range: the
    // share of the sweep lies below 1, and the value between the bounds.
    double range = static_cast<double>(state->maxValue) - state->minValue;
    double share = StoredDouble(StoredDouble(range * StoredDouble(t + SweepOffset)) * PerSweep);
    return KitSaturate(state->maxValue - static_cast<long long>(share));
}

FaceTurn FaceTurnOf(float degrees)
{
    FaceTurn turn;
    turn.radians = isfinite(degrees) ? StoredDouble(StoredDouble(degrees * FullTurn) * DegreeShare) : 0.0;
    turn.c = StoredFloat(cos(turn.radians));
    turn.s = StoredFloat(sin(turn.radians));
    return turn;
}

void RotateFace(const DWORD* source, DWORD* destination, int width, int height, float degrees)
{
    if (!source || !destination || width <= 0 || height <= 0) return;
    FaceTurn turn = FaceTurnOf(degrees);
    KitTrace("D:%f R:%f C:%f S:%f\n ", static_cast<double>(degrees), turn.radians, static_cast<double>(turn.c),
             static_cast<double>(turn.s));
    const PixelMover mover = {source, destination, width, height};
    const long long cx = width / 2;
    const long long cy = height / 2;
    // The four quarter turns of (i, j) reach every pixel of a square face with i and j up to
    // its half size; a face of another shape needs them up to its larger half.
    const int reach = width / 2 > height / 2 ? width / 2 : height / 2;
    for (int i = 0; i <= reach; ++i) {
        const double a = StoredFloat(static_cast<double>(i) * turn.c);
        const double b = StoredFloat(static_cast<double>(i) * turn.s);
        for (int j = 0; j <= reach; ++j) {
            // (i, j) turned by the angle, truncated toward zero.
            const long long x = TruncToInt(StoredDouble(a - StoredDouble(static_cast<double>(j) * turn.s)));
            const long long y = TruncToInt(StoredDouble(StoredDouble(static_cast<double>(j) * turn.c) + b));
            mover.Move(cx + x, cy + y, cx + i, cy + j);
            mover.Move(cx - x, cy - y, cx - i, cy - j);
            mover.Move(cx + y, cy - x, cx + j, cy - i);
            mover.Move(cx - y, cy + x, cx - j, cy + i);
        }
    }
}

void DrawRotary(const RotaryState* state, HDC dc, const RECT*)
{
    if (!state) return;
    // The face is read once, turned in memory onto white and shown with one copy: the pixels
    // of a turn by pixel reads and writes on memory device contexts, at a small part of
    // their cost.
    KitPixels face(dc, state->face);
    if (!face.pixels) return;
    KitPixels turned(face.width, face.height, White);
    if (!turned.pixels) return;
    RotateFace(face.pixels, turned.pixels, face.width, face.height, state->faceAngle);
    turned.CopyTo(dc, 0, 0);
}
