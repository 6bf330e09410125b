// The registration table of the kit's classes, and the start and end of the kit.
#include "kit/classes.h"

#include <array>
#include <utility>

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

// The classes that take WM_COMMAND from their host themselves, and those that hand an
// accelerator's command on to their parent.
const bool HostCommands = true;
const bool HandsOnAccelerators = false;

// Every kit class, in registration order; unregistration follows the same order. The
// procedure of each row is made for it below.
const KitClassInfo ClassRows[] = {
    // name, behaviour, double clicks, module cursor, WM_ERASEBKGND, WM_GETDLGCODE, screen readers, WM_COMMAND
    {ButtonClassName, &ButtonBehaviour, false, nullptr, NoErase, AllKeys, &ButtonAccess, HandsOnAccelerators, nullptr},
    {StaticClassName, &StaticBehaviour, false, nullptr, NoErase, AllKeys, &StaticAccess, HandsOnAccelerators, nullptr},
    {PopMenuClassName, &PopMenuBehaviour, false, nullptr, NoErase, AllKeys, &PopMenuAccess, HostCommands, nullptr},
    {ToggleClassName, &ToggleBehaviour, false, nullptr, NoErase, AllKeys, &ToggleAccess, HandsOnAccelerators, nullptr},
    {State3ClassName, &TriButtonBehaviour, false, nullptr, NoErase, AllKeys, &TriButtonAccess, HandsOnAccelerators,
     nullptr},
    {VSliderClassName, &VSliderBehaviour, true, ModuleSizeCursor, NoErase, AllKeys, &VSliderAccess,
     HandsOnAccelerators, nullptr},
    {HSliderClassName, &HSliderBehaviour, false, nullptr, NoErase, AllKeys, &HSliderAccess, HandsOnAccelerators,
     nullptr},
    {BmpListClassName, &BmpListBehaviour, false, PropertyCursor, NoErase, AllKeys, &BmpListAccess,
     HandsOnAccelerators, nullptr},
    {TxtListClassName, &TxtListBehaviour, false, PropertyCursor, NoErase, AllKeys, &TxtListAccess,
     HandsOnAccelerators, nullptr},
    {DigitClassName, &DigitBehaviour, false, nullptr, NoErase, AllKeys, &DigitAccess, HandsOnAccelerators, nullptr},
    {BmpTextClassName, &BmpTextBehaviour, false, nullptr, NoErase, AllKeys, &BmpTextAccess, HandsOnAccelerators,
     nullptr},
    {BmpGageClassName, &BmpGageBehaviour, false, nullptr, NoErase, AllKeys, &BmpGageAccess, HandsOnAccelerators,
     nullptr},
    {KnobClassName, &KnobBehaviour, true, ModuleSizeCursor, NoErase, AllKeys, &KnobAccess, HandsOnAccelerators,
     nullptr},
    {DigitExClassName, &DigitExBehaviour, false, ModuleArrow, ReadoutErase, AllKeys, &DigitExAccess,
     HandsOnAccelerators, nullptr},
    {SmallTextClassName, &SmallTextBehaviour, false, ModuleArrow, NoErase, KitSystemDialogCode, &SmallTextAccess,
     HandsOnAccelerators, nullptr},
    {DualFaderClassName, &DualFaderBehaviour, true, ModuleArrow, NoErase, AllKeys, &DualFaderAccess,
     HandsOnAccelerators, nullptr},
    {DualPanClassName, &DualPanBehaviour, true, ModuleArrow, NoErase, KitSystemDialogCode, &DualPanAccess,
     HandsOnAccelerators, nullptr},
    {DualButtonClassName, &DualButtonBehaviour, false, nullptr, NoErase, AllKeys, &DualButtonAccess,
     HandsOnAccelerators, nullptr},
    {RotaryClassName, &RotaryBehaviour, true, ModuleSizeCursor, NoErase, AllKeys, &RotaryAccess, HandsOnAccelerators,
     nullptr},
    {VezierClassName, &VezierBehaviour, true, ModuleSizeCursor, NoErase, AllKeys, &VezierAccess, HandsOnAccelerators,
     nullptr},
    {PeakMeterClassName, &PeakMeterBehaviour, true, ModuleArrow, NoErase, AllKeys, &PeakMeterAccess,
     HandsOnAccelerators, nullptr},
};
constexpr size_t KitClassTotal = sizeof(ClassRows) / sizeof(ClassRows[0]);

// The registration table: the rows above, each with a window procedure of its own that hands
// that row to KitWindowProc. The procedures are made at compile time, one for each row.
extern const std::array<KitClassInfo, KitClassTotal> KitClasses;

template <size_t Row>
LRESULT CALLBACK ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return KitWindowProc(&KitClasses[Row], window, message, wParam, lParam);
}

constexpr KitClassInfo WithProcedure(KitClassInfo row, WNDPROC procedure)
{
    row.procedure = procedure;
    return row;
}

template <size_t... Rows>
constexpr std::array<KitClassInfo, sizeof...(Rows)> WithProcedures(std::index_sequence<Rows...>)
{
    return {{WithProcedure(ClassRows[Rows], ClassProcedure<Rows>)...}};
}

const std::array<KitClassInfo, KitClassTotal> KitClasses = WithProcedures(std::make_index_sequence<KitClassTotal>());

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

bool KitStartup(HINSTANCE instance)
{
    KitInstance = instance;
    bool all = true;
    for (const KitClassInfo& row : KitClasses) all = RegisterKitClass(instance, &row) && all;
    KitFont = CreateKitFont();
    return all;
}

void KitShutdown()
{
    for (const KitClassInfo& row : KitClasses) UnregisterKitClass(&row);
    ReleaseSkins();
    if (KitFont) DeleteObject(KitFont);
    KitFont = nullptr;
}

int KitClassCount() { return static_cast<int>(KitClassTotal); }

const char* KitClassName(int index)
{
    const KitClassInfo* row = KitClassRow(index);
    return row ? row->name : nullptr;
}

const KitClassInfo* KitClassRow(int index)
{
    if (index < 0 || index >= KitClassCount()) return nullptr;
    return &KitClasses[static_cast<size_t>(index)];
}
