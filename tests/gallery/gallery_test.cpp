// The kit gallery: every built class shown at its fixed id, each control answering a click
// as a host would, with the log line telling what the gallery received and read back; and
// the gallery program driven from outside, as another program would.
#include <gtest/gtest.h>

#include <windowsx.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "kit/classes.h"
#include "kit/painted.h"
#include "kit/skin.h"
#include "kit/zoom.h"
#include "res/resource.h"
#include "tests/support/access.h"
#include "tests/support/menus.h"
#include "tests/support/ui.h"

namespace {

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

std::string TextOf(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// A message to a control, as a user's mouse or keyboard would send it.
struct Input {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The gallery's zooms: at 1x as it opens at 96 DPI; at 2x by following a change to 192 DPI
// (its Auto choice); at 2x by its own "&Zoom" choice of 200 %.
struct GalleryZoom {
    const char* how;
    int zoom;
    void (*apply)(HWND gallery);
};
void ChangeTo192Dpi(HWND gallery)
{
    RECT place = {0, 0, 0, 0};
    SendMessageA(gallery, KitDpiChangedMessage, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&place));
}
void Choose200(HWND gallery)
{
    SendMessageA(gallery, WM_SYSCOMMAND, GalleryZoomFirstCommand + 2 * GalleryZoomCommandStep, 0);
}
const GalleryZoom Zooms[] = {{"1x", 1, nullptr}, {"Auto at 192 DPI", 2, ChangeTo192Dpi}, {"200 %", 2, Choose200}};

// A position in a control at 1x as the pointer gives it at the zoom: on the far corner of
// the position's zoom x zoom block.
LPARAM AtZoom(LPARAM at, int zoom)
{
    return MAKELPARAM(GET_X_LPARAM(at) * zoom + zoom - 1, GET_Y_LPARAM(at) * zoom + zoom - 1);
}

// One control of each kind: what the user does to it and the log line that follows.
struct Click {
    int row;
    std::vector<Input> inputs;
    const char* log;
};

class Gallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        KitStartup(Module());
        gallery = CreateGallery(Module());
        ASSERT_NE(gallery, nullptr);
        testui::Pump();
    }
    // A new gallery, at the zoom: each zoom starts from the same state of every control.
    void Reopen(const GalleryZoom& zoom)
    {
        DestroyWindow(gallery);
        // The gallery's end posts the quit of its message loop, which no loop here reads.
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        gallery = CreateGallery(Module());
        ASSERT_NE(gallery, nullptr);
        if (zoom.apply) zoom.apply(gallery);
        testui::Pump();
        ASSERT_EQ(KitZoomOf(gallery), zoom.zoom);
    }
    void TearDown() override
    {
        if (IsWindow(gallery)) DestroyWindow(gallery);
        testui::Pump();
        UnregisterClassA(GalleryClassName, Module());
        KitShutdown();
    }
    HWND gallery = nullptr;
};

}  // namespace

TEST_F(Gallery, ShowsEveryBuiltClassAtItsRowsIdUnderItsName)
{
    int count = 0;
    const GalleryDemo* const* demos = GalleryDemos(&count);
    ASSERT_GT(count, 0);
    std::vector<std::string> registered;
    for (int i = 0; i < KitClassCount(); ++i) registered.push_back(KitClassName(i));
    int previousRow = 0;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(demos[i]->className);
        EXPECT_GT(demos[i]->row, previousRow) << "demos in registration order";
        previousRow = demos[i]->row;
        HWND control = GetDlgItem(gallery, GalleryFirstId + demos[i]->row);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(IsWindowVisible(control));
        char className[64] = "";
        GetClassNameA(control, className, sizeof(className));
        EXPECT_STREQ(className, demos[i]->className);
        EXPECT_NE(std::find(registered.begin(), registered.end(), std::string(className)), registered.end());
    }
    // Every registered class is shown.
    EXPECT_EQ(count, KitClassCount());
    HWND log = GetDlgItem(gallery, GalleryLogId);
    ASSERT_NE(log, nullptr);
    char className[16] = "";
    GetClassNameA(log, className, sizeof(className));
    EXPECT_STREQ(className, "Static");
}

TEST_F(Gallery, EachKindOfControlAnswersAClickAndTheLogTellsWhatArrived)
{
    const LPARAM at = MAKELPARAM(5, 5);
    const Click clicks[] = {
        // The push button has no value to read back.
        {1, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}, "WM_COMMAND id=0x1001 code=1 value="},
        {3, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}, "WM_COMMAND id=0x1003 code=1 value=1"},
        {4, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}, "WM_COMMAND id=0x1004 code=1 value=1"},
        {5, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}, "WM_COMMAND id=0x1005 code=0 value=1"},
        // The vertical slider reports a press at once: 16 x (125 - 63) / 125.
        {6, {{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(14, 63)}}, "WM_VSCROLL id=0x1006 code=4 value=7"},
        // The horizontal slider reports at the release: 16 x 72 / 144.
        {7, {{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(72, 10)}, {WM_LBUTTONUP, 0, MAKELPARAM(72, 10)}},
         "WM_HSCROLL id=0x1007 code=4 value=8"},
        // A list steps to its next item on the press; the gallery sets it back and reads it.
        {8, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}, "WM_COMMAND id=0x1008 code=0 value=1"},
        {9, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}, "WM_COMMAND id=0x1009 code=0 value=2"},
        // A drag of 10 pixels upward turns the knob from 50 by half a radian.
        {13,
         {{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(24, 30)},
          {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(24, 20)},
          {WM_LBUTTONUP, 0, MAKELPARAM(24, 20)}},
         "WM_HSCROLL id=0x100D code=5 value=60"},
        // A press in the middle zone of the fader takes both thumbs to the pointer.
        {16, {{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(22, 120)}, {WM_LBUTTONUP, 0, MAKELPARAM(22, 120)}},
         "WM_VSCROLL id=0x1010 code=0 value=0,0"},
        // A press nearer thumb A (at x 26) than B (at 112) moves A alone: -8 + 16 x 35 / 139.
        {17, {{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 9)}, {WM_LBUTTONUP, 0, MAKELPARAM(40, 9)}},
         "WM_HSCROLL id=0x1011 code=0 value=-4,5"},
        // A click in the left zone of the double push button switches its left half on.
        {18, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}, "WM_COMMAND id=0x1012 code=1 value=1"},
        // A press right of the dial's hub, then the release.
        {19, {{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(62, 32)}, {WM_LBUTTONUP, 0, MAKELPARAM(62, 32)}},
         "WM_HSCROLL id=0x1013 code=4 value=84"},
        // A press puts the curve's handle at the pointer, one value unit a pixel.
        {20, {{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 20)}, {WM_LBUTTONUP, 0, MAKELPARAM(40, 20)}},
         "WM_VSCROLL id=0x1014 code=4 value=40,20"},
    };
    for (const GalleryZoom& zoom : Zooms) {
        SCOPED_TRACE(zoom.how);
        Reopen(zoom);
        for (const Click& click : clicks) {
            SCOPED_TRACE(click.row);
            HWND control = GetDlgItem(gallery, GalleryFirstId + click.row);
            ASSERT_NE(control, nullptr);
            SetDlgItemTextA(gallery, GalleryLogId, "");
            for (const Input& input : click.inputs) {
                SendMessageA(control, input.message, input.wParam, AtZoom(input.lParam, zoom.zoom));
            }
            testui::Pump();
            EXPECT_EQ(TextOf(GetDlgItem(gallery, GalleryLogId)), click.log);
        }
    }
}

// The "&Zoom" choices of the window menu: each command zooms the gallery and moves the mark
// to its choice; the system may set the low four bits of a window-menu command, and the
// choice is the same.
TEST_F(Gallery, TheWindowMenusZoomChoicesZoomItAndMarkTheChoice)
{
    HMENU system = GetSystemMenu(gallery, FALSE);
    const struct {
        UINT choice;
        int zoom;
    } choices[] = {{3, 3}, {1, 1}, {2, 2}, {0, 1}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.choice);
        SendMessageA(gallery, WM_SYSCOMMAND, (GalleryZoomFirstCommand + c.choice * GalleryZoomCommandStep) | 0x3, 0);
        EXPECT_EQ(KitZoomOf(gallery), c.zoom);
        for (UINT k = 0; k <= 4; ++k) {
            UINT state = GetMenuState(system, GalleryZoomFirstCommand + k * GalleryZoomCommandStep, MF_BYCOMMAND);
            EXPECT_EQ((state & MF_CHECKED) != 0, k == c.choice) << k;
        }
    }
    testui::Pump();
}

// A right click on the selector asks for its menu; the gallery opens it as a host does, and
// the pick comes back as the selector's next notification.
TEST_F(Gallery, OpensTheSelectorsMenuWhenAskedAndLogsThePick)
{
    for (const GalleryZoom& zoom : Zooms) {
        SCOPED_TRACE(zoom.how);
        Reopen(zoom);
        HWND selector = GetDlgItem(gallery, GalleryFirstId + 3);
        ASSERT_NE(selector, nullptr);
        testui::MenuDriver driver = testui::MenuDriver::Pick(2);
        SendMessageA(selector, WM_RBUTTONDOWN, MK_RBUTTON, AtZoom(MAKELPARAM(30, 5), zoom.zoom));
        SendMessageA(selector, WM_RBUTTONUP, 0, AtZoom(MAKELPARAM(30, 5), zoom.zoom));
        testui::Pump();

        ASSERT_EQ(driver.Opened(), 1);
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(driver.CheckedWhenOpened()[0], std::vector<int>{0});
        EXPECT_EQ(TextOf(GetDlgItem(gallery, GalleryLogId)), "WM_COMMAND id=0x1003 code=1 value=2");
    }
}

// The buttons show their new state once a click has been answered, and the static image
// shows the picture the gallery named.
TEST_F(Gallery, ButtonsShowTheirNewStateAfterAClickAndTheStaticImageItsPicture)
{
    struct Case {
        int row;
        const char* shown;
    };
    const Case cases[] = {{5, "trikey-1"}, {18, "dualkey-1"}, {2, "plate-a"}};
    for (const GalleryZoom& zoom : Zooms) {
        SCOPED_TRACE(zoom.how);
        Reopen(zoom);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            HWND control = GetDlgItem(gallery, GalleryFirstId + c.row);
            ASSERT_NE(control, nullptr);
            SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, AtZoom(MAKELPARAM(5, 5), zoom.zoom));
            SendMessageA(control, WM_LBUTTONUP, 0, AtZoom(MAKELPARAM(5, 5), zoom.zoom));
            testui::Pump();
            testui::Picture shown = testui::Magnified(testui::PictureOf(GetSkin(Module(), c.shown)), zoom.zoom);
            EXPECT_TRUE(testui::CaptureClient(control).Same(shown));
        }
    }
}

TEST(GalleryLog, NamesTheMessageTheIdTheCodeAndTheValue)
{
    const struct {
        UINT message;
        WPARAM wParam;
        int id;
        const char* value;
        const char* line;
    } cases[] = {
        {WM_COMMAND, MAKEWPARAM(0x1001, 2), 0x1001, "", "WM_COMMAND id=0x1001 code=2 value="},
        {WM_HSCROLL, MAKEWPARAM(5, 37), 0x1007, "37", "WM_HSCROLL id=0x1007 code=5 value=37"},
        {WM_VSCROLL, 4, 0x1010, "-3,12", "WM_VSCROLL id=0x1010 code=4 value=-3,12"},
        {WM_LBUTTONDBLCLK, 0, 0x1006, "9", "WM_LBUTTONDBLCLK id=0x1006 code=0 value=9"},
    };
    for (const auto& c : cases) {
        char line[128];
        GalleryLogText(c.message, c.wParam, c.id, c.value, line, sizeof(line));
        EXPECT_STREQ(line, c.line);
    }
    char small[8];
    GalleryLogText(WM_COMMAND, 0, 0x1001, "1", small, sizeof(small));
    EXPECT_STREQ(small, "WM_COMM") << "a short buffer takes what fits, ended";
}

// The gallery program itself, started as a process and driven through its window from here.
TEST(GalleryProgram, StartsShowsItsControlsAnswersAClickFromOutsideAndEndsOnClose)
{
    // The gallery is built beside the tests' folder.
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = strrchr(path, '\\');
    ASSERT_NE(slash, nullptr);
    lstrcpynA(slash, "\\..\\ostra-kitgallery.exe", static_cast<int>(path + MAX_PATH - slash));
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        << path;
    WaitForInputIdle(process.hProcess, 10000);
    HWND gallery = nullptr;
    for (int i = 0; i < 200 && !gallery; ++i) {
        gallery = FindWindowA(GalleryClassName, nullptr);
        if (!gallery) WaitForSingleObject(process.hProcess, 50);
    }
    ASSERT_NE(gallery, nullptr);
    // The scripts' question (kit/painted.h): shown, it paints and says so.
    DWORD_PTR painted = 0;
    EXPECT_TRUE(SendMessageTimeoutA(gallery, RegisterWindowMessageA(KitPaintedQueryName), 0, 0, SMTO_BLOCK, 10000,
                                    &painted));
    EXPECT_EQ(painted, 1u);

    HWND toggle = GetDlgItem(gallery, GalleryFirstId + 4);
    ASSERT_NE(toggle, nullptr);
    EXPECT_NE(GetDlgItem(gallery, GalleryLogId), nullptr);
    PostMessageA(toggle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(toggle, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    std::string log;
    for (int i = 0; i < 200 && log.empty(); ++i) {
        SendMessageTimeoutA(gallery, WM_NULL, 0, 0, SMTO_BLOCK, 1000, nullptr);
        log = TextOf(GetDlgItem(gallery, GalleryLogId));
    }
    EXPECT_EQ(log, "WM_COMMAND id=0x1004 code=1 value=1");

    PostMessageA(gallery, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// A screen reader finds each of the gallery's controls named by its caption, with its
// class's role and, where the class has one, its value.
TEST_F(Gallery, EveryControlIsNamedByItsCaptionWithItsClasssRoleAndValue)
{
    testaccess::Apartment apartment;
    const struct {
        const char* className;
        long role;
        const char* value;  // "" for none; null: the gallery animates it, any value
    } classes[] = {
        {"Zel_ButtonClass", ROLE_SYSTEM_PUSHBUTTON, ""},      {"Zel_StaticClass", ROLE_SYSTEM_GRAPHIC, ""},
        {"Zel_PopMenuClass", ROLE_SYSTEM_COMBOBOX, "Line"},      {"Zel_TogleClass", ROLE_SYSTEM_CHECKBUTTON, ""},
        {"Zel_State3Class", ROLE_SYSTEM_CHECKBUTTON, ""},     {"Zel_VSClass", ROLE_SYSTEM_SLIDER, "12"},
        {"Zel_HSClass", ROLE_SYSTEM_SLIDER, "4"},             {"Zel_BmpListClass", ROLE_SYSTEM_COMBOBOX, "Sine"},
        {"Zel_TxtListClass", ROLE_SYSTEM_COMBOBOX, "44.1 kHz"},      {"Zel_DigitClass", ROLE_SYSTEM_STATICTEXT, nullptr},
        {"Zel_BmpTextClass", ROLE_SYSTEM_STATICTEXT, "UP 00.00.00"},    {"Zel_BmpGageClass", ROLE_SYSTEM_PROGRESSBAR, nullptr},
        {"Zel_KnobClass", ROLE_SYSTEM_DIAL, "50"},             {"Zel_DigitExClass", ROLE_SYSTEM_STATICTEXT, "44"},
        {"Zel_SmallTextClass", ROLE_SYSTEM_STATICTEXT, "-10.5"},  {"Zel_DBLVSClass", ROLE_SYSTEM_SLIDER, "left 8, right 8"},
        {"Zel_DBLPANClass", ROLE_SYSTEM_SLIDER, "A -5, B 5"},         {"Zel_DBLButtonClass", ROLE_SYSTEM_PUSHBUTTON, "left off, right off"},
        {"Zel_RotaryClass", ROLE_SYSTEM_DIAL, "50"},           {"Zel_VezierClass", ROLE_SYSTEM_DIAGRAM, "x 40, y 19"},
        {"Zel_PeakClass", ROLE_SYSTEM_INDICATOR, ""},
    };
    int count = 0;
    const GalleryDemo* const* demos = GalleryDemos(&count);
    ASSERT_EQ(count, static_cast<int>(sizeof(classes) / sizeof(classes[0])));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(demos[i]->className);
        EXPECT_STREQ(demos[i]->className, classes[i].className);
        HWND control = GetDlgItem(gallery, GalleryFirstId + demos[i]->row);
        testaccess::Client reader(control);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader.Name(), demos[i]->className);
        EXPECT_EQ(reader.Role(), classes[i].role);
        if (classes[i].value) EXPECT_EQ(reader.Value(), classes[i].value);
        else EXPECT_NE(reader.Value(), "");
    }
}
