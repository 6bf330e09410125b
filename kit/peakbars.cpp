// The peak bars: black above the level, the colour scale's own rows below it.
#include "kit/peakbars.h"

#include "kit/kit.h"
#include "kit/window.h"

namespace {

const int FullLevel = 100;

}  // namespace

LPARAM PackPeakLevels(int left, int right)
{
    DWORD packed = (static_cast<DWORD>(right) & 0xFFFF) << 16 | (static_cast<DWORD>(left) & 0xFFFF);
    return static_cast<LPARAM>(packed);
}

PeakLevels UnpackPeakLevels(LPARAM lParam)
{
    PeakLevels levels = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return levels;
}

int PeakBarDarkRows(int barHeight, int level)
{
    if (level < 0) level = 0;
    if (level > FullLevel) level = FullLevel;
    return barHeight - barHeight * level / FullLevel;
}

void PeakBarPlaces(int width, int height, HBITMAP peakBar, RECT (&bars)[2])
{
    SIZE bar = peakBar ? KitBitmapSize(peakBar) : SIZE{0, 0};
    int leftX = (width - 2) / 2 - 1;
    int top = (height - bar.cy) / 2;
    for (int side = 0; side < 2; ++side) {
        int x = leftX + 3 * side;
        SetRect(&bars[side], x, top, x + bar.cx, top + bar.cy);
    }
}

void DrawPeakBars(KitBitmapSource* source, HDC dc, int width, int height, HBITMAP peakBar, int leftLevel,
                  int rightLevel)
{
    if (!peakBar) return;
    SIZE bar = KitBitmapSize(peakBar);
    RECT places[2];
    PeakBarPlaces(width, height, peakBar, places);
    int top = places[0].top;
    const int xs[2] = {static_cast<int>(places[0].left), static_cast<int>(places[1].left)};
    const int levels[2] = {leftLevel, rightLevel};
    for (int side = 0; side < 2; ++side) {
        int dark = PeakBarDarkRows(bar.cy, levels[side]);
        if (dark > 0) PatBlt(dc, xs[side], top, bar.cx, dark, BLACKNESS);
        source->Copy(dc, xs[side], top + dark, bar.cx, bar.cy - dark, peakBar, 0, dark);
    }
}

LRESULT SetPeakLevels(HWND window, int* leftLevel, int* rightLevel, HBITMAP peakBar, LPARAM lParam)
{
    PeakLevels levels = UnpackPeakLevels(lParam);
    if (levels.left == *leftLevel && levels.right == *rightLevel) return 0;
    *leftLevel = levels.left;
    *rightLevel = levels.right;
    // Unseen (its panel hidden), the control neither draws nor asks for a paint: showing it
    // paints it whole, with the levels stored here. The meter tick runs all the time the
    // user is logged on, hidden or not.
    if (!IsWindowVisible(window)) return 0;
    if (peakBar) {
        // Drawn at once, so the bars follow the levels without waiting for a paint. The bars
        // cover their places whole: in a zoomed window only they are magnified and shown.
        RECT client;
        KitClientRect(window, &client);
        RECT bars[2];
        PeakBarPlaces(client.right, client.bottom, peakBar, bars);
        KitWindowDC target(window, bars, 2);
        KitBitmapSource source(target.dc);
        DrawPeakBars(&source, target.dc, target.client.right, target.client.bottom, peakBar, levels.left,
                     levels.right);
    }
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}
