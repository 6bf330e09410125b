// Stereo fader. User input changes the values and posts WM_VSCROLL, but never repaints:
// the thumbs move on screen when the parent writes the values back with SBM_SETPOS.
#include "kit/dualfader.h"

#include <oleacc.h>
#include <stdio.h>

#include "kit/access.h"
#include "kit/kit.h"
#include "kit/peakbars.h"
#include "kit/skin.h"
#include "kit/window.h"

const char DualFaderClassName[] = "Zel_DBLVSClass";

namespace {

// The middle zone counts for both sides, so it moves both values and, in DrawDualFader, lights
// both thumbs.
bool ZoneMovesLeft(int zone) { return zone == FaderLeftZone || zone == FaderBothZone; }
bool ZoneMovesRight(int zone) { return zone == FaderRightZone || zone == FaderBothZone; }

// Values are stored as given, without clamping; every caller clamps afterwards, through
// FinishUserChange or FaderClamp. A zone that is none of the three changes nothing.
void SetZoneValue(DualFaderState* state, int zone, int value)
{
    if (ZoneMovesLeft(zone)) state->leftValue = value;
    if (ZoneMovesRight(zone)) state->rightValue = value;
}

void StepZoneValues(DualFaderState* state, int zone, long long step)
{
    // The sum is formed in long long, so a large step cannot wrap around in int before KitSaturate
    // takes the result.
    if (ZoneMovesLeft(zone)) state->leftValue = KitSaturate(state->leftValue + step);
    if (ZoneMovesRight(zone)) state->rightValue = KitSaturate(state->rightValue + step);
}

// Every user change ends the same way: values back inside the range, the parent told.
void FinishUserChange(HWND window, DualFaderState* state)
{
    // Clamping comes first, so that a parent reading SBM_GETPOS in answer to the notification
    // reads values inside bottomValue..topValue.
    FaderClamp(state);
    KitNotifyScroll(window, WM_VSCROLL, 0);
}

// lParam carries two signed 16-bit values, left in the low word and right in the high word. For
// example, 0xFFF4000C gives left 12 and right -12. They are not clamped here, but FaderThumbTop
// keeps the drawn thumbs inside the track.
LRESULT FaderSetPos(HWND window, DualFaderState* state, LPARAM lParam)
{
    state->leftValue = static_cast<short>(LOWORD(lParam));
    state->rightValue = static_cast<short>(HIWORD(lParam));
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

// Packs the values the way SBM_SETPOS reads them, so 12 and -12 give 0xFFF4000C. The cast to LONG
// makes a negative right value return a negative result.
LRESULT FaderGetPos(const DualFaderState* state)
{
    DWORD packed = (static_cast<DWORD>(state->rightValue) << 16) | (static_cast<DWORD>(state->leftValue) & 0xFFFF);
    return static_cast<LRESULT>(static_cast<LONG>(packed));
}

LRESULT FaderMouseMove(HWND window, DualFaderState* state, WPARAM keys, LPARAM lParam)
{
    // Mouse moves are ignored while the parent is not the foreground window, and also ignored
    // outside the client area, during a capture as well.
    if (GetParent(window) != GetForegroundWindow()) return 0;
    POINT point = KitPointer(lParam);
    RECT client;
    KitClientRect(window, &client);
    if (!PtInRect(&client, point)) return 0;

    if (keys != 0) {
        // A drag moves the side or sides last hovered; any button, Shift or Ctrl drags.
        SetZoneValue(state, state->hotZone, FaderValueAt(state, point.y));
        FinishUserChange(window, state);
        return 0;
    }
    // Hovering takes the focus. The repaint happens only when the zone changes, not on every move.
    SetFocus(window);
    int zone = FaderZoneOf(state, point.x);
    if (zone != state->hotZone) {
        state->hotZone = zone;
        InvalidateRect(window, nullptr, FALSE);
    }
    return 0;
}

LRESULT FaderButtonDown(HWND window, DualFaderState* state)
{
    SetFocus(window);
    SetCapture(window);
    // pressed tells FaderCaptureLost that a drag is in progress. The press itself changes no
    // value.
    state->pressed = 1;
    return 0;
}

// The release sets the value from where it happens, in the zone where it happens.
LRESULT FaderButtonUp(HWND window, DualFaderState* state, LPARAM lParam)
{
    POINT point = KitPointer(lParam);
    // The zone here comes from the release point, not from hotZone. A release above or below the
    // track is clamped to topValue or bottomValue.
    SetZoneValue(state, FaderZoneOf(state, point.x), FaderValueAt(state, point.y));
    FinishUserChange(window, state);
    // pressed is cleared before ReleaseCapture, because ReleaseCapture sends WM_CAPTURECHANGED. A
    // normal release therefore reports only code 0 and no SB_ENDSCROLL.
    state->pressed = 0;
    ReleaseCapture();
    return 0;
}

// The mouse went elsewhere before the release: the drag is over, and the parent hears so.
LRESULT FaderCaptureLost(HWND window, DualFaderState* state)
{
    if (!state->pressed) return 0;
    state->pressed = 0;
    KitNotifyScroll(window, WM_VSCROLL, SB_ENDSCROLL);
    return 0;
}

// One step per message, whatever the size of the turn.
LRESULT FaderWheel(HWND window, DualFaderState* state, WPARAM wParam, LPARAM lParam)
{
    // WM_MOUSEWHEEL gives screen coordinates, so the point is converted before its x picks the
    // zone. The wheel checks neither the foreground window nor the client area.
    POINT point = KitScreenPointer(window, lParam);
    long long step = KitWheelNotch(wParam);
    StepZoneValues(state, FaderZoneOf(state, point.x), step);
    FinishUserChange(window, state);
    return 0;
}

// The high bit of GetKeyState is set while the key is down.
bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Up and Down step by one, Page Up and Page Down by a page, Home and End go to the ends:
// both sides, or the one that Shift or Ctrl names. A key that moves a side is reported, as a
// drag step is; any other (Shift, Ctrl, a letter, Up at the top) changes nothing and says
// nothing, so that it sends nothing to the card.
LRESULT FaderKeyDown(HWND window, DualFaderState* state, WPARAM key)
{
    // The old values are kept so that a key which changes nothing, such as Up at the top, sends no
    // notification.
    const int leftBefore = state->leftValue;
    const int rightBefore = state->rightValue;
    int zone = FaderKeyZone(KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL));
    // Up and Page Up raise the value toward topValue, which FaderThumbTop draws at the top of the
    // track.
    long long page = FaderPageStep(state);
    switch (key) {
    case VK_UP:
        StepZoneValues(state, zone, 1);
        break;
    case VK_DOWN:
        StepZoneValues(state, zone, -1);
        break;
    case VK_PRIOR:
        StepZoneValues(state, zone, page);
        break;
    case VK_NEXT:
        StepZoneValues(state, zone, -page);
        break;
    case VK_HOME:
        SetZoneValue(state, zone, state->topValue);
        break;
    case VK_END:
        SetZoneValue(state, zone, state->bottomValue);
        break;
    }
    FaderClamp(state);
    if (state->leftValue != leftBefore || state->rightValue != rightBefore) KitNotifyScroll(window, WM_VSCROLL, 0);
    return 0;
}

// Losing the focus clears the hot zone, so both thumbs are drawn with their normal images again.
LRESULT FaderKillFocus(HWND window, DualFaderState* state)
{
    state->hotZone = FaderNoZone;
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

}  // namespace

HWND CreateDualFader(HINSTANCE instance, HWND parent, int id, int x, int y, int bottomValue, int topValue,
                     const char* track, const char* leftThumb, const char* leftThumbHot, const char* rightThumb,
                     const char* rightThumbHot, const char* peakBar, int spare)
{
    // The behaviour has no release function, so the window deletes none of these bitmaps when it
    // ends.
    HBITMAP trackBitmap = GetSkin(instance, track);
    HBITMAP leftThumbBitmap = GetSkin(instance, leftThumb);
    HBITMAP leftThumbHotBitmap = GetSkin(instance, leftThumbHot);
    HBITMAP rightThumbBitmap = GetSkin(instance, rightThumb);
    HBITMAP rightThumbHotBitmap = GetSkin(instance, rightThumbHot);
    HBITMAP peakBarBitmap = GetSkin(instance, peakBar);

    // The window takes the size of the track bitmap. The thumb size, and with it travel and
    // halfThumb, comes from the left thumb alone.
    SIZE trackSize = KitBitmapSize(trackBitmap);
    SIZE thumbSize = KitBitmapSize(leftThumbBitmap);
    return KitCreateControl<DualFaderState>(DualFaderClassName, instance, parent, id, x, y, trackSize.cx, trackSize.cy,
                                            [&](DualFaderState* state) {
                                                // For example, a 200-pixel track and a 20-pixel
                                                // thumb give a travel of 180 pixels for the thumb's
                                                // top edge, and halfThumb 10.
                                                state->travel = trackSize.cy - thumbSize.cy;
                                                state->topValue = topValue;
                                                state->bottomValue = bottomValue;
                                                // Both peak levels start at 100 and both values
                                                // start at topValue until the host sets them.
                                                state->leftLevel = 100;
                                                state->rightLevel = 100;
                                                state->leftValue = topValue;
                                                state->rightValue = topValue;
                                                state->hotZone = FaderNoZone;
                                                state->halfThumb = thumbSize.cy / 2;
                                                state->leftZoneEnd = KitZoneBorder(trackSize.cx, 0.3);
                                                state->rightZoneStart = KitZoneBorder(trackSize.cx, 0.7);
                                                state->track = trackBitmap;
                                                state->leftThumb = leftThumbBitmap;
                                                state->leftThumbHot = leftThumbHotBitmap;
                                                state->rightThumb = rightThumbBitmap;
                                                state->rightThumbHot = rightThumbHotBitmap;
                                                state->peakBar = peakBarBitmap;
                                                // spare is stored and is not read by any code in
                                                // this file.
                                                state->spare = spare;
                                            });
}

namespace {

LRESULT DualFaderMessage(HWND window, DualFaderState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return FaderSetPos(window, state, lParam);
    case SBM_GETPOS:
        return FaderGetPos(state);
    case PeakLevelsMessage:
        // SetPeakLevels writes the two levels in the record. The reply is whatever it returns.
        return SetPeakLevels(window, &state->leftLevel, &state->rightLevel, state->peakBar, lParam);
    case WM_SETFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        return FaderKillFocus(window, state);
    case WM_MOUSEMOVE:
        return FaderMouseMove(window, state, wParam, lParam);
    case WM_LBUTTONDOWN:
        return FaderButtonDown(window, state);
    case WM_LBUTTONUP:
        return FaderButtonUp(window, state, lParam);
    case WM_LBUTTONDBLCLK:
        KitNotifyDoubleClick(window);
        return 0;
    case WM_CAPTURECHANGED:
        return FaderCaptureLost(window, state);
    case WM_MOUSEWHEEL:
        return FaderWheel(window, state, wParam, lParam);
    case WM_KEYDOWN:
        return FaderKeyDown(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour DualFaderBehaviour = KitBehaviourOf<DualFaderState, DrawDualFader, DualFaderMessage>();

namespace {

// Child 1 is the left side and child 2 the right side. Any other id, including the whole control,
// counts as both sides.
const long LeftPart = 1;
const long RightPart = 2;
const char* const PartNames[] = {"Left", "Right"};

int PartZone(long child)
{
    if (child == LeftPart) return FaderLeftZone;
    if (child == RightPart) return FaderRightZone;
    return FaderBothZone;
}

// "left +12.0 dB, right +12.0 dB" with the host's law; a side alone, its own text.
bool FaderValue(const void* record, long child, const KitValueLaw* law, char* text, size_t size)
{
    const DualFaderState* state = static_cast<const DualFaderState*>(record);
    char left[40], right[40];
    KitPositionText(law, state->leftValue, left, sizeof(left));
    KitPositionText(law, state->rightValue, right, sizeof(right));
    if (child == LeftPart) return KitValueText(left, text, size);
    if (child == RightPart) return KitValueText(right, text, size);
    snprintf(text, size, "left %s, right %s", left, right);
    return true;
}

// A side's part is its zone, the full height of the track.
void FaderPartPlace(const void* record, const RECT* client, long child, RECT* place)
{
    const DualFaderState* state = static_cast<const DualFaderState*>(record);
    *place = *client;
    if (child == LeftPart) place->right = client->left + state->leftZoneEnd;
    if (child == RightPart) place->left = client->left + state->rightZoneStart;
}

void FaderSetPosition(HWND window, void* record, long child, int position)
{
    // Setting a position from a screen reader acts like a drag: the named side, or both sides for
    // the whole control, is set, clamped and reported to the parent.
    DualFaderState* state = static_cast<DualFaderState*>(record);
    SetZoneValue(state, PartZone(child), position);
    FinishUserChange(window, state);
}

}  // namespace

const KitAccessInfo DualFaderAccess = KitAccessOf(ROLE_SYSTEM_SLIDER)
                                         .TakesFocus()
                                         .Parts(2, PartNames, ROLE_SYSTEM_SLIDER)
                                         .ValueBy(FaderValue)
                                         .PartPlaceBy(FaderPartPlace)
                                         .PositionSetBy(FaderSetPosition);

int FaderKeyZone(bool shift, bool control)
{
    // Shift alone picks the left side and Ctrl alone the right side. Both keys or neither pick
    // both sides.
    if (shift && !control) return FaderLeftZone;
    if (control && !shift) return FaderRightZone;
    return FaderBothZone;
}

long long FaderPageStep(const DualFaderState* state)
{
    // The range is taken as an absolute value, so a reversed range gives the same step.
    long long range = static_cast<long long>(state->topValue) - state->bottomValue;
    if (range < 0) range = -range;
    // The step is a quarter of the range, rounded up. For example, -60..12 gives (72 + 3) / 4 =
    // 18, and 0..10 gives 3. An empty range gives 0.
    return (range + 3) / 4;
}

int FaderZoneOf(const DualFaderState* state, int x)
{
    // x is measured from the client's left edge, as in the values set at creation.
    if (x < state->leftZoneEnd) return FaderLeftZone;
    if (x < state->rightZoneStart) return FaderBothZone;
    return FaderRightZone;
}

int FaderValueAt(const DualFaderState* state, int y)
{
    // A thumb as tall as the track leaves no travel, so every point reads as topValue.
    if (state->travel <= 0) return state->topValue;
    long long range = static_cast<long long>(state->topValue) - state->bottomValue;
    // A y of halfThumb, the thumb's centre at its highest, gives topValue. A y of travel +
    // halfThumb gives bottomValue. For example, with travel 180, halfThumb 10 and range 0..100, y
    // = 100 gives 100 * 90 / 180 = 50. Points past either end are clamped later by the caller.
    long long fromBottom = static_cast<long long>(state->travel) + state->halfThumb - y;
    return KitSaturate(state->bottomValue + range * fromBottom / state->travel);
}

int FaderThumbTop(const DualFaderState* state, int value)
{
    long long range = static_cast<long long>(state->topValue) - state->bottomValue;
    if (state->travel <= 0 || range == 0) return 0;
    // This is the inverse of FaderValueAt: topValue maps to 0 and bottomValue to travel. Value 50
    // in 0..100 gives 180 - 90 = 90, a thumb centred at y = 100.
    long long top = state->travel - state->travel * (static_cast<long long>(value) - state->bottomValue) / range;
    // Values outside the range, which SBM_SETPOS can store, are held to the ends of the track.
    if (top < 0) return 0;
    if (top > state->travel) return state->travel;
    return static_cast<int>(top);
}

void FaderClamp(DualFaderState* state)
{
    // The lower bound is applied before the upper bound on each side.
    if (state->leftValue < state->bottomValue) state->leftValue = state->bottomValue;
    if (state->leftValue > state->topValue) state->leftValue = state->topValue;
    if (state->rightValue < state->bottomValue) state->rightValue = state->bottomValue;
    if (state->rightValue > state->topValue) state->rightValue = state->topValue;
}

void DrawFaderBars(const DualFaderState* state, HDC dc, int width, int height)
{
    // This draws only the bars, straight into dc, with no track, thumbs or off-screen picture.
    if (!state || !state->peakBar) return;
    KitBitmapSource source(dc);
    DrawPeakBars(&source, dc, width, height, state->peakBar, state->leftLevel, state->rightLevel);
}

void DrawDualFader(const DualFaderState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    int width = client->right - client->left;
    int height = client->bottom - client->top;
    KitOffscreen picture(dc, width, height);
    KitBitmapSource source(picture.dc);
    // The track, the peak bars and the thumbs are drawn into an off-screen picture in that order,
    // so the thumbs cover the bars. The result is copied to the screen in one piece.
    source.Copy(picture.dc, 0, 0, width, height, state->track, 0, 0);
    DrawPeakBars(&source, picture.dc, width, height, state->peakBar, state->leftLevel, state->rightLevel);

    HBITMAP left = ZoneMovesLeft(state->hotZone) ? state->leftThumbHot : state->leftThumb;
    SIZE leftSize = KitBitmapSize(left);
    // The left thumb sits at the left edge and the right thumb against the right edge, each at the
    // height its own value gives.
    source.Copy(picture.dc, 0, FaderThumbTop(state, state->leftValue), leftSize.cx, leftSize.cy, left, 0, 0);

    HBITMAP right = ZoneMovesRight(state->hotZone) ? state->rightThumbHot : state->rightThumb;
    SIZE rightSize = KitBitmapSize(right);
    source.Copy(picture.dc, width - rightSize.cx, FaderThumbTop(state, state->rightValue), rightSize.cx,
                rightSize.cy, right, 0, 0);

    picture.CopyTo(dc, client->left, client->top);
}
