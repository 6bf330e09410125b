// Peak meter: a passive pair of level bars. Everything but its level message, its paint
// and the kit's common answers goes to the system, mouse, keyboard and focus included.
#include "kit/peakmeter.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/peakbars.h"
#include "kit/skin.h"
#include "kit/window.h"

const char PeakMeterClassName[] = "Zel_PeakClass";

HWND CreatePeakMeter(HINSTANCE instance, HWND parent, int id, int x, int y, const char* track,
                     const char* peakBar)
{
    HBITMAP trackBitmap = GetSkin(instance, track);
    HBITMAP peakBarBitmap = GetSkin(instance, peakBar);
    SIZE trackSize = KitBitmapSize(trackBitmap);
    return KitCreateControl<PeakMeterState>(PeakMeterClassName, instance, parent, id, x, y, trackSize.cx, trackSize.cy,
                                            [&](PeakMeterState* state) {
                                                state->leftLevel = 0;
                                                state->rightLevel = 0;
                                                state->track = trackBitmap;
                                                state->peakBar = peakBarBitmap;
                                            });
}

namespace {

LRESULT PeakMeterMessage(HWND window, PeakMeterState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PeakLevelsMessage:
        return SetPeakLevels(window, &state->leftLevel, &state->rightLevel, state->peakBar, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour PeakMeterBehaviour = KitBehaviourOf<PeakMeterState, DrawPeakMeter, PeakMeterMessage>();

// Its levels change thirty times a second: they are no value a screen reader should follow.
const KitAccessInfo PeakMeterAccess = KitAccessOf(ROLE_SYSTEM_INDICATOR);

void DrawPeakMeter(const PeakMeterState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    int width = client->right - client->left;
    int height = client->bottom - client->top;
    KitOffscreen picture(dc, width, height);
    KitBitmapSource source(picture.dc);
    source.Copy(picture.dc, 0, 0, width, height, state->track, 0, 0);
    DrawPeakBars(&source, picture.dc, width, height, state->peakBar, state->leftLevel, state->rightLevel);
    picture.CopyTo(dc, client->left, client->top);
}
