// The demos of the gallery, one per kit class, each defined with its class's group.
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

// The turning controls: knob, rotary dial and curve editor.
extern const GalleryDemo KnobDemo;        // row 13, Zel_KnobClass
extern const GalleryDemo RotaryDemo;      // row 19, Zel_RotaryClass
extern const GalleryDemo VezierDemo;      // row 20, Zel_VezierClass
