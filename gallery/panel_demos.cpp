// Demos of the four classes that the mixer panel uses, drawn from the panel's own skins.
#include "gallery/demos.h"
#include "kit/digitex.h"
#include "kit/dualfader.h"
#include "kit/smalltext.h"
#include "kit/toggle.h"

namespace {

const COLORREF LabelInk = RGB(255, 255, 0);
const COLORREF LabelBack = RGB(0, 0, 0);
const COLORREF ReadoutInk = RGB(0x50, 0xA0, 0xA0);
// Upper end of the fader's range, passed after the lower end 0; the starting pair 8,8 below sits
// inside it.
const int FaderTop = 12;

HWND CreateToggleDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int, int)
{
    return CreateToggle(instance, gallery, id, x, y, "phantom-2", "phantom-1");
}

HWND CreateDigitExDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    // Starts at 44, the first of the values the tick cycles through, so the readout shows no jump
    // before its first change.
    HWND readout = CreateDigitEx(instance, gallery, id, x, y, width, height, ReadoutInk, LabelBack, 48, 22);
    if (readout) SendMessageA(readout, SBM_SETPOS, 44, 0);
    return readout;
}

// The rates a card runs at, one a second, and a value past the limit.
void TickDigitEx(HWND control, unsigned tick)
{
    static const int Shown[] = {44, 48, 32, 96};
    // A new value every 30 ticks, cycling through the four: tick 60 gives 60 / 30 = 2, so 32; tick
    // 90 gives 96; tick 120 wraps to 44.
    if (tick % 30 == 0) SendMessageA(control, SBM_SETPOS, static_cast<WPARAM>(Shown[(tick / 30) % 4]), 0);
}

HWND CreateSmallTextDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int width, int height)
{
    return CreateSmallText(instance, gallery, id, x, y, width, height, LabelInk, LabelBack, "-10.5");
}

HWND CreateDualFaderDemo(HINSTANCE instance, HWND gallery, int id, int x, int y, int, int)
{
    HWND fader = CreateDualFader(instance, gallery, id, x, y, 0, FaderTop, "fade2", "fade-button-1", "fade-button-2",
                                 "fade-button-1", "fade-button-2", "PeakBar", 0);
    // Both thumbs start at 8, packed as the low and high words of lParam with wParam 0.
    if (fader) SendMessageA(fader, SBM_SETPOS, 0, MAKELPARAM(8, 8));
    return fader;
}

// The thumbs move only when the host sets the positions the fader reports.
void AnswerDualFader(HWND, HWND control, UINT, WPARAM)
{
    // The packed pair read back is passed unchanged as lParam, the same form the creation uses to
    // set both thumbs.
    SendMessageA(control, SBM_SETPOS, 0, SendMessageA(control, SBM_GETPOS, 0, 0));
}

void TickDualFader(HWND control, unsigned tick)
{
    // The two levels come from waves 0 and 1, so the two bars move apart.
    SendMessageA(control, PeakLevelsMessage, 0, PackPeakLevels(GalleryWave(tick, 0), GalleryWave(tick, 1)));
}

}  // namespace

const GalleryDemo ToggleDemo = {4, "Zel_TogleClass", 0, 16, CreateToggleDemo, ReadCheck, AnswerCheckBack, nullptr};
const GalleryDemo DigitExDemo = {14, "Zel_DigitExClass", 36, 14, CreateDigitExDemo, ReadPosition, nullptr,
                                 TickDigitEx};
const GalleryDemo SmallTextDemo = {15, "Zel_SmallTextClass", 40, 12, CreateSmallTextDemo, nullptr, nullptr, nullptr};
const GalleryDemo DualFaderDemo = {16, "Zel_DBLVSClass", 45, 132, CreateDualFaderDemo, ReadPositionPair,
                                   AnswerDualFader, TickDualFader};
