// What the horizontal and the vertical slider share: their creation and their scale, along
// the track's width for the one and its height for the other.
#pragma once

#include <windows.h>
#include <limits.h>

#include "kit/kit.h"
#include "kit/skin.h"

// Creates, fills and shows a slider of a class whose record has the sliders' fields, the
// size of its track, value 0. The scale runs from the track's start (startPos 0) to the
// centre of a thumb that touches its end: the track's length less the thumb's length plus
// half of it, at least 0 (a track no longer than its thumb leaves a scale of no length, on
// which every pointer means 0). Null when the window cannot be created.
template <class State>
HWND KitCreateSlider(const char* className, bool vertical, HINSTANCE instance, HWND parent, int id, int x, int y,
                     int maxValue, const char* track, const char* thumb, const char* focusThumb)
{
    HBITMAP trackBitmap = GetSkin(instance, track);
    HBITMAP thumbBitmap = GetSkin(instance, thumb);
    HBITMAP focusThumbBitmap = GetSkin(instance, focusThumb);
    SIZE trackSize = KitBitmapSize(trackBitmap);
    SIZE thumbSize = KitBitmapSize(thumbBitmap);
    return KitCreateControl<State>(
        className, instance, parent, id, x, y, trackSize.cx, trackSize.cy, [&](State* state) {
            int trackLength = vertical ? trackSize.cy : trackSize.cx;
            int thumbLength = vertical ? thumbSize.cy : thumbSize.cx;
            state->endPos = KitClampInto(trackLength - thumbLength + thumbLength / 2, 0, INT_MAX);
            state->startPos = 0;
            state->maxValue = maxValue;
            state->value = 0;
            state->focused = 0;
            state->track = trackBitmap;
            state->thumb = thumbBitmap;
            state->focusThumb = focusThumbBitmap;
        });
}

// The thumb's distance from the scale's start: endPos x value / maxValue in 64 bits, at most
// endPos; 0 on a slider of a single value (maxValue 0).
inline long long KitSliderOffset(int endPos, int value, int maxValue)
{
    if (maxValue == 0) return 0;
    long long offset = static_cast<long long>(endPos) * value / maxValue;
    return offset > endPos ? endPos : offset;
}

// The value at a distance from the scale's start: maxValue x distance / endPos, saturated;
// 0 on a scale of no length (endPos 0).
inline int KitSliderValue(int maxValue, long long distance, int endPos)
{
    if (endPos == 0) return 0;
    return KitSaturate(maxValue * distance / endPos);
}
