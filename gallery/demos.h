// The demos of the gallery, one per kit class, each defined with its class's group. A demo
// of a class without a creation function is created as a host creates one, with
// KitCreateControl: hidden, its record filled, then shown.
#pragma once

#include "gallery/gallery.h"

// The four classes of the mixer panel.
extern const GalleryDemo ToggleDemo;     // row 4, Zel_TogleClass
extern const GalleryDemo DigitExDemo;    // row 14, Zel_DigitExClass
extern const GalleryDemo SmallTextDemo;  // row 15, Zel_SmallTextClass
extern const GalleryDemo DualFaderDemo;  // row 16, Zel_DBLVSClass

// Push buttons, static image, three-state button and pop-up menu selector.
extern const GalleryDemo ButtonDemo;      // row 1, Zel_ButtonClass
extern const GalleryDemo StaticDemo;      // row 2, Zel_StaticClass
extern const GalleryDemo PopMenuDemo;     // row 3, Zel_PopMenuClass
extern const GalleryDemo TriButtonDemo;   // row 5, Zel_State3Class
extern const GalleryDemo DualButtonDemo;  // row 18, Zel_DBLButtonClass
// The two lists and the glyph and bar displays.
extern const GalleryDemo BmpListDemo;    // row 8, Zel_BmpListClass
extern const GalleryDemo TxtListDemo;    // row 9, Zel_TxtListClass
extern const GalleryDemo DigitDemo;      // row 10, Zel_DigitClass
extern const GalleryDemo BmpTextDemo;    // row 11, Zel_BmpTextClass
extern const GalleryDemo BmpGageDemo;    // row 12, Zel_BmpGageClass
// The sliders, the peak meter and the dual pan control.
extern const GalleryDemo VSliderDemo;    // row 6, Zel_VSClass
extern const GalleryDemo HSliderDemo;    // row 7, Zel_HSClass
extern const GalleryDemo DualPanDemo;    // row 17, Zel_DBLPANClass
extern const GalleryDemo PeakMeterDemo;  // row 21, Zel_PeakClass
// The turning controls: knob, rotary dial and curve editor.
extern const GalleryDemo KnobDemo;       // row 13, Zel_KnobClass
extern const GalleryDemo RotaryDemo;     // row 19, Zel_RotaryClass
extern const GalleryDemo VezierDemo;     // row 20, Zel_VezierClass
