// Peak meter: a background bitmap with two thin level bars, left and right, that rise from
// the bottom in proportion to two levels in percent. No input, no notifications; the bars
// and their level message are those of kit/peakbars.h, as the dual fader's.
#pragma once

#include <windows.h>

#include "kit/peakbars.h"

extern const char PeakMeterClassName[];  // "Zel_PeakClass"

// A host that creates the window itself fills every field.
struct PeakMeterState {
    int leftLevel;    // percent; levels outside 0..100 are stored as sent and drawn as the nearer end
    int rightLevel;
    HBITMAP track;    // background, copied at the client size; bitmaps belong to the skin cache
    HBITMAP peakBar;  // the bars' colour scale, as tall as a full bar; none: no bars
};

// Creates, fills and shows a meter the size of its track, both levels 0 (silent until the
// first levels arrive). Null when it cannot be created.
HWND CreatePeakMeter(HINSTANCE instance, HWND parent, int id, int x, int y, const char* track,
                     const char* peakBar);
struct KitBehaviour;
extern const KitBehaviour PeakMeterBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo PeakMeterAccess;  // what screen readers are told
// Composed off screen: the track at the client size, then both bars.
void DrawPeakMeter(const PeakMeterState* state, HDC dc, const RECT* client);
