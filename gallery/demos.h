// The demos of the gallery, one per kit class, each defined with its class's group.
#pragma once

#include "gallery/gallery.h"

// The four classes of the mixer panel.
extern const GalleryDemo ToggleDemo;     // row 4, Zel_TogleClass
extern const GalleryDemo DigitExDemo;    // row 14, Zel_DigitExClass
extern const GalleryDemo SmallTextDemo;  // row 15, Zel_SmallTextClass
extern const GalleryDemo DualFaderDemo;  // row 16, Zel_DBLVSClass

// The sliders, the peak meter and the dual pan control.
extern const GalleryDemo VSliderDemo;    // row 6, Zel_VSClass
extern const GalleryDemo HSliderDemo;    // row 7, Zel_HSClass
extern const GalleryDemo DualPanDemo;    // row 17, Zel_DBLPANClass
extern const GalleryDemo PeakMeterDemo;  // row 21, Zel_PeakClass
