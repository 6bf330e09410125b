// The kit's start and end, its class registrations, the state record, notifications and
// focus on hover.
#include <string.h>

#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "kit/digitex.h"
#include "kit/dualfader.h"
#include "kit/dualpan.h"
#include "kit/hslider.h"
#include "kit/peakmeter.h"
#include "kit/smalltext.h"
#include "kit/toggle.h"
#include "kit/vslider.h"
#include "kit/window.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

// One class's expected registration and behaviour, checked against GetClassInfoExA, against the
// kit's own table (KitClassRow) and against the messages a created window answers or posts.
struct ClassRow {
    const char* name;
    UINT style;
    bool systemArrow;          // else the module cursor, which the program does not ship
    LRESULT erase;             // the answer to WM_ERASEBKGND
    LRESULT dialogCode;        // the answer to WM_GETDLGCODE, or KitSystemDialogCode: the system's
    bool passesDoubleClicks;   // a WM_LBUTTONDBLCLK reaches the parent
    bool passesAccelerators;   // an accelerator's WM_COMMAND reaches the parent
};

// Short names that keep the table's rows on one line; System marks a class whose WM_GETDLGCODE
// answer is left to DefWindowProcA.
const LRESULT AllKeys = DLGC_WANTALLKEYS;
const LRESULT System = KitSystemDialogCode;

// Row i must describe the kit's class i, because the startup test compares KitClassName(i) with
// Registered[i].name. 0x4003 is CS_VREDRAW, CS_HREDRAW and CS_GLOBALCLASS; 0x400B adds CS_DBLCLKS.
// passesDoubleClicks does not follow the style: the peak meter has CS_DBLCLKS and posts nothing,
// and the horizontal slider passes a sent double click without the style.
const ClassRow Registered[] = {
    {"Zel_ButtonClass", 0x4003, true, 0, AllKeys, false, true},
    {"Zel_StaticClass", 0x4003, true, 0, AllKeys, false, true},
    {"Zel_PopMenuClass", 0x4003, true, 0, AllKeys, false, false},  // takes its host's commands
    {"Zel_TogleClass", 0x4003, true, 0, AllKeys, false, true},
    {"Zel_State3Class", 0x4003, true, 0, AllKeys, false, true},
    {"Zel_VSClass", 0x400B, false, 0, AllKeys, true, true},
    {"Zel_HSClass", 0x4003, true, 0, AllKeys, true, true},  // only a host's own: no CS_DBLCLKS
    {"Zel_BmpListClass", 0x4003, false, 0, AllKeys, false, true},
    {"Zel_TxtListClass", 0x4003, false, 0, AllKeys, false, true},
    {"Zel_DigitClass", 0x4003, true, 0, AllKeys, false, true},
    {"Zel_BmpTextClass", 0x4003, true, 0, AllKeys, false, true},
    {"Zel_BmpGageClass", 0x4003, true, 0, AllKeys, false, true},
    {"Zel_KnobClass", 0x400B, false, 0, AllKeys, true, true},
    {"Zel_DigitExClass", 0x4003, false, 1, AllKeys, false, true},
    {"Zel_SmallTextClass", 0x4003, false, 0, System, false, true},
    {"Zel_DBLVSClass", 0x400B, false, 0, AllKeys, true, true},
    {"Zel_DBLPANClass", 0x400B, false, 0, System, true, true},
    {"Zel_DBLButtonClass", 0x4003, true, 0, AllKeys, false, true},
    {"Zel_RotaryClass", 0x400B, false, 0, AllKeys, true, true},
    {"Zel_VezierClass", 0x400B, false, 0, AllKeys, true, true},
    {"Zel_PeakClass", 0x400B, false, 0, AllKeys, false, true},
};

// A control of the row's class created by name, shown, its record as the kit allocates it.
HWND CreateByName(const ClassRow& row, HWND parent)
{
    // The id 7 and the 20 x 20 size are the same for every class. The window is shown only when
    // creation succeeded, and callers assert on a null result.
    HWND window = KitCreateHidden(row.name, Module(), parent, 7, 0, 0, 20, 20);
    if (window) ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

}  // namespace

// This test starts the kit itself, without the fixture, so it has to end the kit at the end; later
// tests register the same class names again.
TEST(KitStartup, RegistersEachClassInTableOrderWithItsStyleCursorExtraBytesAndProcedure)
{
    ASSERT_TRUE(KitStartup(Module()));
    std::set<WNDPROC> procedures;
    // If the table and the kit disagreed on the count, the index loop would compare rows that do
    // not belong together, so the count is asserted first.
    ASSERT_EQ(KitClassCount(), int(sizeof(Registered) / sizeof(Registered[0])));
    for (int i = 0; i < KitClassCount(); ++i) {
        const ClassRow& row = Registered[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(KitClassName(i), row.name);
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        // The lookup uses this module's handle; the rows' styles all carry CS_GLOBALCLASS.
        ASSERT_TRUE(GetClassInfoExA(Module(), row.name, &wc));
        EXPECT_EQ(wc.style, row.style);
        EXPECT_EQ(wc.cbClsExtra, 0);
        EXPECT_EQ(wc.cbWndExtra, 4);
        // COLOR_WINDOW + 1 is the system colour brush convention, so the background is painted in
        // the window colour without a brush object of its own.
        EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        EXPECT_EQ(wc.hIcon, nullptr);
        EXPECT_EQ(wc.lpszMenuName, nullptr);
        // LoadCursorA with a null module returns the shared system arrow, so the same handle can
        // be compared. Classes marked false register no cursor at all.
        EXPECT_EQ(wc.hCursor, row.systemArrow ? LoadCursorA(nullptr, IDC_ARROW) : nullptr);
        // Each class has a procedure of its own, its row's.
        const KitClassInfo* kitRow = KitClassRow(i);
        ASSERT_NE(kitRow, nullptr);
        EXPECT_EQ(wc.lpfnWndProc, kitRow->procedure);
        procedures.insert(wc.lpfnWndProc);
    }
    // The set holds one entry per distinct procedure, so its size equals the row count only when
    // no two classes share a procedure.
    EXPECT_EQ(procedures.size(), sizeof(Registered) / sizeof(Registered[0]));
    EXPECT_EQ(KitInstance, Module());
    KitShutdown();
}

// A class the system refuses (its name already taken by another class of the module) is
// reported; every other class is registered all the same.
TEST(KitStartup, SaysSoWhenTheSystemRefusesAClassAndRegistersTheOthers)
{
    // Registering a global class under a name from the kit's table beforehand makes the system
    // refuse the kit's registration of that name.
    WNDCLASSA taken = {};
    taken.style = CS_GLOBALCLASS;
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = Module();
    taken.lpszClassName = "Zel_KnobClass";
    ASSERT_NE(RegisterClassA(&taken), 0);
    // The failure shows only in the return value. The loop below shows that the remaining classes
    // were still registered.
    EXPECT_FALSE(KitStartup(Module()));
    for (const ClassRow& row : Registered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        EXPECT_TRUE(GetClassInfoExA(Module(), row.name, &wc)) << row.name;
    }
    // Both the kit's classes and the test's own class are removed before the kit is started again,
    // so this last startup must succeed with nothing left over.
    KitShutdown();
    UnregisterClassA("Zel_KnobClass", Module());
    EXPECT_TRUE(KitStartup(Module()));
    KitShutdown();
}

TEST(KitStartup, CreatesTheSharedFourteenPixelArial)
{
    KitStartup(Module());
    LOGFONTA font = {};
    // GetObjectA returns the number of bytes it filled, so a full LOGFONTA shows that KitFont is a
    // live font handle.
    ASSERT_EQ(GetObjectA(KitFont, sizeof(font), &font), int(sizeof(font)));
    // A positive lfHeight asks for a cell height of 14 pixels rather than a character height. The
    // zero fields below are the GDI defaults, and 400 is FW_NORMAL.
    EXPECT_EQ(font.lfHeight, 14);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfEscapement, 0);
    EXPECT_EQ(font.lfOrientation, 0);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfStrikeOut, 0);
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(font.lfOutPrecision, 0);
    EXPECT_EQ(font.lfClipPrecision, 0);
    EXPECT_EQ(font.lfQuality, 0);
    EXPECT_EQ(font.lfPitchAndFamily, 0);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    KitShutdown();
}

TEST(KitShutdown, LeavesNoClassNoSkinBitmapAndNoFont)
{
    KitStartup(Module());
    // The handles are kept before the shutdown, so that afterwards their GDI objects can be
    // checked as gone.
    HFONT font = KitFont;
    // The bitmap comes from the test executable's resources and goes into the kit's skin cache,
    // which KitShutdown is expected to empty.
    HBITMAP skin = GetSkin(Module(), "line-1");
    ASSERT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    ASSERT_EQ(GetObjectType(skin), DWORD(OBJ_BITMAP));

    KitShutdown();

    for (const ClassRow& row : Registered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        EXPECT_FALSE(GetClassInfoExA(Module(), row.name, &wc)) << row.name;
    }
    // GetObjectType returns 0 for a handle whose GDI object has been deleted.
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectType(skin), 0u);
    EXPECT_EQ(KitFont, nullptr);
}

TEST(KitWheelStep, IsEightUntilTheOwnerSetsIt)
{
    // The step is global state. This test leaves it at 2, which is why the knob tests set it back
    // to 8 in Create.
    EXPECT_EQ(WheelStep, 8);
    SetWheelStep(2);
    EXPECT_EQ(WheelStep, 2);
}

TEST(KitState, AFailedAllocationFailsTheCreationAndLeavesTheSlotEmpty)
{
    // A plain STATIC popup is enough to hold the slot; the record functions need no kit class.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, Module(), nullptr);
    ASSERT_NE(window, nullptr);
    // More than any process heap hands out, in a 32-bit and in a 64-bit build.
    EXPECT_EQ(KitCreateState(window, ~size_t(0) - 0xFFFF), -1);
    EXPECT_EQ(KitGetState(window), nullptr);

    // KitCreateState returns 0 on success and -1 on failure, and only a success fills the slot.
    EXPECT_EQ(KitCreateState(window, 64), 0);
    EXPECT_NE(KitGetState(window), nullptr);
    KitFreeState(window);
    EXPECT_EQ(KitGetState(window), nullptr);
    DestroyWindow(window);
}

using KitClasses = KitTest;

TEST_F(KitClasses, CreateWindowsForAnyModuleOfTheProcessWithTheirRecordInTheUserDataSlot)
{
    // Any module handle will do. The classes are CS_GLOBALCLASS, so the system finds them whatever
    // hInstance the creation names.
    HINSTANCE otherModule = GetModuleHandleA("user32.dll");
    for (const ClassRow& row : Registered) {
        HWND window = CreateWindowExA(0, row.name, "", WS_CHILD, 0, 0, 20, 20, parent(),
                                      reinterpret_cast<HMENU>(7), otherModule, nullptr);
        ASSERT_NE(window, nullptr) << row.name;
        // A non-zero user data value shows that the window procedure put its record in the slot
        // during creation.
        EXPECT_NE(GetWindowLongPtrA(window, GWLP_USERDATA), 0) << row.name;
        DestroyWindow(window);
    }
}

TEST_F(KitClasses, ANotificationCarriesTheShortHandleWhichNamesTheControl)
{
    HWND toggle = CreateToggle(Module(), parent(), 0x613, 0, 0, "All-2", "All-1");
    ASSERT_NE(toggle, nullptr);
    // Draining the queue first leaves only the click's notification to be counted.
    Posted();
    SendMessageA(toggle, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(1, 1));
    SendMessageA(toggle, WM_LBUTTONUP, 0, testui::Point(1, 1));

    std::vector<testui::Message> posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, UINT(WM_COMMAND));
    // The control id goes in the low word and notification code 1 in the high word.
    EXPECT_EQ(posted[0].wParam, WPARAM(MAKEWPARAM(0x613, 1)));
    EXPECT_EQ(posted[0].lParam, LPARAM(reinterpret_cast<UINT_PTR>(toggle) & 0xFFFF));
    // The 16-bit value, read back as a window handle, still names the control with id 0x613.
    EXPECT_EQ(GetWindowLongA(reinterpret_cast<HWND>(posted[0].lParam), GWL_ID), 0x613);
}

// The window's answers follow the table, and so does the kit's own registration table: a
// class that leaves the dialog code to the system answers what DefWindowProcA answers, 0.
TEST_F(KitClasses, AnswerEraseAndDialogCodeMessagesAsTabled)
{
    ASSERT_EQ(KitClassCount(), int(sizeof(Registered) / sizeof(Registered[0])));
    // WM_ERASEBKGND carries a device context in wParam, so a real screen DC is passed.
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < KitClassCount(); ++i) {
        const ClassRow& row = Registered[i];
        SCOPED_TRACE(row.name);
        const KitClassInfo* kitRow = KitClassRow(i);
        ASSERT_NE(kitRow, nullptr);
        EXPECT_STREQ(kitRow->name, row.name);
        EXPECT_EQ(kitRow->eraseAnswer, row.erase);
        EXPECT_EQ(kitRow->dialogCode, row.dialogCode);

        HWND window = CreateByName(row, parent());
        ASSERT_NE(window, nullptr);
        // A non-zero answer (1 for the readout class) tells the system that the background is
        // erased. With 0 the background stays marked for erasing.
        EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(screen), 0), row.erase);
        // The class row for System holds a marker value, not an answer, so the expected answer is
        // DefWindowProcA's 0.
        EXPECT_EQ(SendMessageA(window, WM_GETDLGCODE, 0, 0), row.dialogCode == System ? 0 : row.dialogCode);
        DestroyWindow(window);
    }
    // An index one past the last class yields null, not a row.
    EXPECT_EQ(KitClassRow(KitClassCount()), nullptr);
    ReleaseDC(nullptr, screen);
}

// The classes that pass double clicks on post WM_LBUTTONDBLCLK with wParam 0 and their short
// handle, and none takes the mouse for it; the others post nothing.
TEST_F(KitClasses, PassADoubleClickOnToTheParentAsTabled)
{
    for (const ClassRow& row : Registered) {
        SCOPED_TRACE(row.name);
        HWND window = CreateByName(row, parent());
        ASSERT_NE(window, nullptr);
        Posted();

        // The message is sent directly, so CS_DBLCLKS plays no part here; the system's translation
        // of clicks into double clicks is not tested.
        SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, testui::Point(5, 5));
        std::vector<testui::Message> expected;
        // wParam is posted as 0, not as the MK_LBUTTON that arrived, and lParam is the short
        // handle in place of the point.
        if (row.passesDoubleClicks) expected.push_back({WM_LBUTTONDBLCLK, 0, ShortHandle(window)});
        ExpectPosted(Posted(), expected);
        // Unlike a press, the double click must not capture the mouse.
        EXPECT_NE(GetCapture(), window);
        DestroyWindow(window);
    }
}

// The message loop translates an accelerator for the control that has the focus and sends
// it its command (code 1, no control): every class but the selector, which takes the same
// commands from its host, hands the command on to its parent. A menu's command (code 0)
// and another control's notification stay with the control.
TEST_F(KitClasses, HandAnAcceleratorsCommandOnToTheParentAsTabled)
{
    // An accelerator's WM_COMMAND carries 1 in the high word and a menu's carries 0, with the same
    // id 104 here.
    const WPARAM accelerator = MAKEWPARAM(104, 1);
    const WPARAM menu = MAKEWPARAM(104, 0);
    for (const ClassRow& row : Registered) {
        SCOPED_TRACE(row.name);
        HWND window = CreateByName(row, parent());
        ASSERT_NE(window, nullptr);
        Posted();

        EXPECT_EQ(SendMessageA(window, WM_COMMAND, accelerator, 0), 0);
        std::vector<testui::Message> expected;
        // The command goes on unchanged, with lParam still 0.
        if (row.passesAccelerators) expected.push_back({WM_COMMAND, accelerator, 0});
        ExpectPosted(Posted(), expected);

        SendMessageA(window, WM_COMMAND, menu, 0);
        // A non-zero lParam makes this look like a control's notification; the parent's short
        // handle is simply a non-zero handle that is easy to recognise.
        SendMessageA(window, WM_COMMAND, accelerator, ShortHandle(parent()));
        for (const testui::Message& m : Posted()) {
            EXPECT_FALSE(m.wParam == menu && m.lParam == 0) << "a menu's command was handed on";
            EXPECT_FALSE(m.lParam == ShortHandle(parent())) << "a notification was handed on";
        }
        DestroyWindow(window);
    }
}

namespace {

// One control to hover over: a name for the trace, a factory that creates it under the given
// parent, and whether a hover should give it the focus.
struct HoverCase {
    const char* what;
    std::function<HWND(HWND parent)> create;
    bool takesFocus;
};

}  // namespace

TEST_F(KitClasses, HoverTakesTheFocusOnlyForItsClassesAndOnlyWhileTheParentIsForeground)
{
    const HoverCase cases[] = {
        {"readout", [](HWND p) { return CreateDigitEx(Module(), p, 1, 0, 0, 36, 14, 0, 0, 48, 22); }, true},
        {"fader",
         [](HWND p) {
             return CreateDualFader(Module(), p, 2, 0, 0, 0, 12, "fade2", "fade-button-1", "fade-button-2",
                                    "fade-button-1", "fade-button-2", "PeakBar", 0);
         },
         true},
        {"switch", [](HWND p) { return CreateToggle(Module(), p, 3, 0, 0, "line-2", "line-1"); }, false},
        {"label", [](HWND p) { return CreateSmallText(Module(), p, 4, 0, 0, 28, 12, 0, 0, "0"); }, false},
        {"vertical slider",
         [](HWND p) { return CreateVSlider(Module(), p, 6, 0, 0, 12, "fade", "fade-button-1", "fade-button-2"); },
         true},
        {"horizontal slider",
         [](HWND p) { return CreateHSlider(Module(), p, 7, 0, 0, 12, "line-1", "20db-1", "20db-2"); }, true},
        {"dual pan",
         [](HWND p) {
             return CreateDualPan(Module(), p, 17, 0, 0, -8, 8, "line-1", "gangmode-1", "gangmode-2", "gangmode-1",
                                  "gangmode-2");
         },
         true},
        {"peak meter", [](HWND p) { return CreatePeakMeter(Module(), p, 21, 0, 0, "fade2", "PeakBar"); }, false},
    };
    // The cases made by the creation functions are joined by classes that are created by name
    // only.
    std::vector<HoverCase> all(std::begin(cases), std::end(cases));
    // The classes that a host creates by name alone, and whether they take the focus.
    const std::pair<const char*, bool> byName[] = {
        {"Zel_ButtonClass", false}, {"Zel_StaticClass", false}, {"Zel_PopMenuClass", false},
        {"Zel_State3Class", false}, {"Zel_DBLButtonClass", false}, {"Zel_KnobClass", true},
        {"Zel_RotaryClass", true},  {"Zel_VezierClass", true}};
    for (const auto& entry : byName) {
        const char* name = entry.first;
        // The name is captured by value, because the factory runs after this loop entry is gone;
        // it points to a string literal.
        all.push_back({name,
                       [name](HWND p) {
                           HWND window = CreateWindowExA(0, name, "", WS_CHILD, 0, 0, 20, 20, p, nullptr, Module(),
                                                         nullptr);
                           ShowWindow(window, SW_SHOWNORMAL);
                           return window;
                       },
                       entry.second});
    }
    // A second top-level window that can take the foreground away from the parent.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 500, 0, 50, 50, nullptr, nullptr,
                                 Module(), nullptr);
    ASSERT_NE(other, nullptr);

    for (const HoverCase& c : all) {
        SCOPED_TRACE(c.what);
        HWND control = c.create(parent());
        ASSERT_NE(control, nullptr);

        // SetForegroundWindow can be refused, so the queue is pumped and the result asserted
        // before a failed hover is blamed on the control.
        SetForegroundWindow(other);
        testui::Pump();
        ASSERT_EQ(GetForegroundWindow(), other);
        // The move is sent straight to the control; the real pointer does not move.
        SendMessageA(control, WM_MOUSEMOVE, 0, testui::Point(2, 2));
        EXPECT_NE(GetFocus(), control);

        // The focus is put on the parent first, so a focus on the control can only come from the
        // hover.
        parent_->MakeForeground();
        SetFocus(parent());
        ASSERT_EQ(GetForegroundWindow(), parent());
        SendMessageA(control, WM_MOUSEMOVE, 0, testui::Point(2, 2));
        EXPECT_EQ(GetFocus() == control, c.takesFocus);

        DestroyWindow(control);
    }
    DestroyWindow(other);
}
