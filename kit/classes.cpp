// The registration table of the kit's classes, and the start and end of the kit.
#include "kit/classes.h"

#include "kit/access.h"
#include "kit/bmpgage.h"
#include "kit/bmplist.h"
#include "kit/bmptext.h"
#include "kit/button.h"
#include "kit/digit.h"
#include "kit/digitex.h"
#include "kit/dualbutton.h"
#include "kit/dualfader.h"
#include "kit/dualpan.h"
#include "kit/hslider.h"
#include "kit/kit.h"
#include "kit/knob.h"
#include "kit/peakmeter.h"
#include "kit/popmenu.h"
#include "kit/rotary.h"
#include "kit/skin.h"
#include "kit/smalltext.h"
#include "kit/state3.h"
#include "kit/static.h"
#include "kit/toggle.h"
#include "kit/txtlist.h"
#include "kit/vezier.h"
#include "kit/vslider.h"
#include "kit/window.h"

namespace {

// The cursor the kit's classes ask of KitInstance; the program ships no cursor resource
// under it, so those classes end up without a class cursor.
const char* const ModuleArrow = MAKEINTRESOURCEA(32512);
// The cursor the two lists ask of KitInstance, by name; not shipped either.
const char* const PropertyCursor = "Csr_Property";
// The cursor that the sliders, the knob, the rotary control and the curve editor ask of
// KitInstance by name; not shipped either.
const char* const ModuleSizeCursor = "psize";

// What nearly every class answers: the class brush is never painted, and every key reaches
// the control in a dialog.
const LRESULT NoErase = 0;
const LRESULT AllKeys = DLGC_WANTALLKEYS;
// The readout erases nothing itself (its picture covers the whole client area) and answers 1.
const LRESULT ReadoutErase = 1;

// Every kit class, in registration order; unregistration follows the same order.
const KitClassInfo KitClasses[] = {
    {ButtonClassName, &ButtonBehaviour, false, nullptr, NoErase, AllKeys, &ButtonAccess},
    {StaticClassName, &StaticBehaviour, false, nullptr, NoErase, AllKeys, &StaticAccess},
    {PopMenuClassName, &PopMenuBehaviour, false, nullptr, NoErase, AllKeys, &PopMenuAccess},
    {ToggleClassName, &ToggleBehaviour, false, nullptr, NoErase, AllKeys, &ToggleAccess},
    {State3ClassName, &TriButtonBehaviour, false, nullptr, NoErase, AllKeys, &TriButtonAccess},
    {VSliderClassName, &VSliderBehaviour, true, ModuleSizeCursor, NoErase, AllKeys, &VSliderAccess},
    {HSliderClassName, &HSliderBehaviour, false, nullptr, NoErase, AllKeys, &HSliderAccess},
    {BmpListClassName, &BmpListBehaviour, false, PropertyCursor, NoErase, AllKeys, &BmpListAccess},
    {TxtListClassName, &TxtListBehaviour, false, PropertyCursor, NoErase, AllKeys, &TxtListAccess},
    {DigitClassName, &DigitBehaviour, false, nullptr, NoErase, AllKeys, &DigitAccess},
    {BmpTextClassName, &BmpTextBehaviour, false, nullptr, NoErase, AllKeys, &BmpTextAccess},
    {BmpGageClassName, &BmpGageBehaviour, false, nullptr, NoErase, AllKeys, &BmpGageAccess},
    {KnobClassName, &KnobBehaviour, true, ModuleSizeCursor, NoErase, AllKeys, &KnobAccess},
    {DigitExClassName, &DigitExBehaviour, false, ModuleArrow, ReadoutErase, AllKeys, &DigitExAccess},
    {SmallTextClassName, &SmallTextBehaviour, false, ModuleArrow, NoErase, KitSystemDialogCode, &SmallTextAccess},
    {DualFaderClassName, &DualFaderBehaviour, true, ModuleArrow, NoErase, AllKeys, &DualFaderAccess},
    {DualPanClassName, &DualPanBehaviour, true, ModuleArrow, NoErase, KitSystemDialogCode, &DualPanAccess},
    {DualButtonClassName, &DualButtonBehaviour, false, nullptr, NoErase, AllKeys, &DualButtonAccess},
    {RotaryClassName, &RotaryBehaviour, true, ModuleSizeCursor, NoErase, AllKeys, &RotaryAccess},
    {VezierClassName, &VezierBehaviour, true, ModuleSizeCursor, NoErase, AllKeys, &VezierAccess},
    {PeakMeterClassName, &PeakMeterBehaviour, true, ModuleArrow, NoErase, AllKeys, &PeakMeterAccess},
};
const int KitClassTotal = sizeof(KitClasses) / sizeof(KitClasses[0]);

HFONT CreateKitFont()
{
    LOGFONTA font = {};
    font.lfHeight = 14;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

}  // namespace

void KitStartup(HINSTANCE instance)
{
    KitInstance = instance;
    for (int i = 0; i < KitClassTotal; ++i) RegisterKitClass(instance, &KitClasses[i]);
    KitFont = CreateKitFont();
}

void KitShutdown()
{
    for (int i = 0; i < KitClassTotal; ++i) UnregisterKitClass(&KitClasses[i]);
    KitAccessShutdown();
    ReleaseSkins();
    if (KitFont) DeleteObject(KitFont);
    KitFont = nullptr;
}

int KitClassCount() { return KitClassTotal; }

const char* KitClassName(int index)
{
    const KitClassInfo* row = KitClassRow(index);
    return row ? row->name : nullptr;
}

const KitClassInfo* KitClassRow(int index)
{
    if (index < 0 || index >= KitClassTotal) return nullptr;
    return &KitClasses[index];
}
