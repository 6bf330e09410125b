// Demos of the horizontal and vertical sliders, the peak meter and the dual pan control,
// drawn from the gallery's own skins (the meter's bars from the panel's colour scale).
#include <stdio.h>

#include "gallery/demos.h"
#include "kit/dualpan.h"
#include "kit/hslider.h"
#include "kit/peakmeter.h"
#include "kit/vslider.h"

namespace {

const int SliderTop = 16;  // the sliders run 0..16
const int PanEnd = 8;      // the pan runs -8..8

HWND CreateVSliderDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int, int)
{
    HWND slider =
        CreateVSlider(instance, gallery, id, x, y, SliderTop, "vslider-track", "vslider-thumb", "vslider-thumb-focus");
    if (slider) SendMessageA(slider, SBM_SETPOS, 12, 0);
    return slider;
}

HWND CreateHSliderDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int, int)
{
    HWND slider =
        CreateHSlider(instance, gallery, id, x, y, SliderTop, "hslider-track", "hslider-thumb", "hslider-thumb-focus");
    if (slider) SendMessageA(slider, SBM_SETPOS, 4, 0);
    return slider;
}

HWND CreateDualPanDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int, int)
{
    HWND pan = CreateDualPan(instance, gallery, id, x, y, -PanEnd, PanEnd, "pan-track", "pan-thumb-a",
                             "pan-thumb-a-hot", "pan-thumb-b", "pan-thumb-b-hot");
    if (pan) SendMessageA(pan, SBM_SETPOS, MAKEWPARAM(WORD(5), WORD(-5)), 0);
    return pan;
}

HWND CreatePeakMeterDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int, int)
{
    return CreatePeakMeter(instance, gallery, id, x, y, "peakmeter-track", "PeakBar");
}

// "A,B": thumb A travels in the high word, thumb B in the low word.
void ReadPanPositions(HWND control, char* text, size_t size)
{
    DWORD position = static_cast<DWORD>(SendMessageA(control, SBM_GETPOS, 0, 0));
    snprintf(text, size, "%d,%d", static_cast<short>(HIWORD(position)), static_cast<short>(LOWORD(position)));
}

void TickPeakMeter(HWND control, unsigned tick)
{
    SendMessageA(control, PeakLevelsMessage, 0, PackPeakLevels(GalleryWave(tick, 2), GalleryWave(tick, 3)));
}

}  // namespace

const GalleryDemo VSliderDemo = {6, "Zel_VSClass", 28, 132, CreateVSliderDemo, ReadPosition, AnswerPositionBack,
                                 nullptr};
const GalleryDemo HSliderDemo = {7, "Zel_HSClass", 150, 26, CreateHSliderDemo, ReadPosition, AnswerPositionBack,
                                 nullptr};
const GalleryDemo DualPanDemo = {17, "Zel_DBLPANClass", 150, 18, CreateDualPanDemo, ReadPanPositions,
                                 AnswerPositionBack, nullptr};
const GalleryDemo PeakMeterDemo = {21, "Zel_PeakClass", 24, 132, CreatePeakMeterDemo, nullptr, nullptr,
                                   TickPeakMeter};
