// The gallery's table of demos, in the kit's registration order.
#include "gallery/demos.h"

namespace {

const GalleryDemo* const Demos[] = {
    &ButtonDemo,     // 1 Zel_ButtonClass
    &StaticDemo,     // 2 Zel_StaticClass
    &PopMenuDemo,    // 3 Zel_PopMenuClass
    &ToggleDemo,     // 4 Zel_TogleClass
    &TriButtonDemo,  // 5 Zel_State3Class
    &VSliderDemo,    // 6 Zel_VSClass
    &HSliderDemo,    // 7 Zel_HSClass
    &BmpListDemo,    // 8 Zel_BmpListClass
    &TxtListDemo,    // 9 Zel_TxtListClass
    &DigitDemo,      // 10 Zel_DigitClass
    &BmpTextDemo,    // 11 Zel_BmpTextClass
    &BmpGageDemo,    // 12 Zel_BmpGageClass
    &KnobDemo,       // 13 Zel_KnobClass
    &DigitExDemo,    // 14 Zel_DigitExClass
    &SmallTextDemo,  // 15 Zel_SmallTextClass
    &DualFaderDemo,  // 16 Zel_DBLVSClass
    &DualPanDemo,    // 17 Zel_DBLPANClass
    &DualButtonDemo,  // 18 Zel_DBLButtonClass
    &RotaryDemo,     // 19 Zel_RotaryClass
    &VezierDemo,     // 20 Zel_VezierClass
    &PeakMeterDemo,  // 21 Zel_PeakClass
};

}  // namespace

const GalleryDemo* const* GalleryDemos(int* count)
{
    *count = static_cast<int>(sizeof(Demos) / sizeof(Demos[0]));
    return Demos;
}
