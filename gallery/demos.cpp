// The gallery's table of demos, in the kit's registration order.
#include "gallery/demos.h"

namespace {

const GalleryDemo* const Demos[] = {
    &ToggleDemo,     // 4 Zel_TogleClass
    &VSliderDemo,    // 6 Zel_VSClass
    &HSliderDemo,    // 7 Zel_HSClass
    &DigitExDemo,    // 14 Zel_DigitExClass
    &SmallTextDemo,  // 15 Zel_SmallTextClass
    &DualFaderDemo,  // 16 Zel_DBLVSClass
    &DualPanDemo,    // 17 Zel_DBLPANClass
    &PeakMeterDemo,  // 21 Zel_PeakClass
};

}  // namespace

const GalleryDemo* const* GalleryDemos(int* count)
{
    *count = static_cast<int>(sizeof(Demos) / sizeof(Demos[0]));
    return Demos;
}
