// The desk at the zoom of its window's DPI or of the user's choice: the panel's layout, its
// pixels against the 1x panel, input at 2x against input at 1x, a change of DPI or of the
// "&Zoom" menu while it runs, the kept choice, and the tray icon drawn for the DPI. The DPI
// is the tests' own (KitWindowDpi), except in RealDpi, which takes what the system says.
#include <gtest/gtest.h>

#include <windowsx.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/placement.h"
#include "app/userprefs.h"
#include "app/zoom.h"
#include "kit/kit.h"
#include "kit/zoom.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

namespace {

const int PictureWidth = 245;
const int PictureHeight = 369;
const int ZoomCommands[] = {IDC_ZOOM_AUTO, IDC_ZOOM_100, IDC_ZOOM_200, IDC_ZOOM_300, IDC_ZOOM_400};

UINT TestDpi = KitBaseDpi;
UINT TestWindowDpi(HWND) { return TestDpi; }

void StoreZoomValue(DWORD type, const void* data, DWORD size)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, UserChoicesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, ZoomChoiceName, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void RemoveZoomValue()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, UserChoicesKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, ZoomChoiceName);
    RegCloseKey(key);
}

RECT WindowRect(HWND window)
{
    RECT rc;
    GetWindowRect(window, &rc);
    return rc;
}

RECT PlaceIn(HWND parent, HWND child)
{
    RECT rc = WindowRect(child);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::string Describe(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

// "" when the client area is zoom times the panel's picture and every control sits at zoom
// times its 1x place and size; else the first that does not.
std::string LayoutDisagreement(HWND window, int zoom)
{
    RECT client;
    GetClientRect(window, &client);
    if (client.right != zoom * PictureWidth || client.bottom != zoom * PictureHeight) {
        return "client area " + Describe(client);
    }
    for (const testsession::PanelPlace& p : testsession::PanelPlaces()) {
        RECT want = {zoom * p.place.left, zoom * p.place.top, zoom * p.place.right, zoom * p.place.bottom};
        RECT got = PlaceIn(window, p.control);
        if (!EqualRect(&want, &got)) return "control " + std::to_string(p.id) + " at " + Describe(got);
    }
    return "";
}

// The menu's radio mark: the command that carries it, or 0 when none or more than one does.
int MarkedZoomCommand(HWND window)
{
    int marked = 0;
    for (int command : ZoomCommands) {
        if (!testprog::MenuChecked(window, command)) continue;
        if (marked) return 0;
        marked = command;
    }
    return marked;
}

SIZE IconSize(HICON icon)
{
    SIZE size = {0, 0};
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return size;
    size = KitBitmapSize(info.hbmColor);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return size;
}

class DeskZoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        RemoveZoomValue();
        KitWindowDpi = TestWindowDpi;
        TestDpi = KitBaseDpi;
        // The pointer away from the panel, so that no control shows a hovered picture.
        SetCursorPos(0, 0);
    }
    void TearDown() override
    {
        RemoveZoomValue();
        testprog::ClearPlacement();
        KitWindowDpi = KitSystemWindowDpi;
    }
    // A start of the program in this process, the window's DPI that of the test.
    static HWND StartAt(UINT dpi, const std::string& scenario = "")
    {
        TestDpi = dpi;
        testprog::ForgetProgramRun();
        return testprog::Start(scenario);
    }
    static void Command(HWND window, int id) { SendMessageA(window, WM_COMMAND, id, 0); }
    // Paints the window and its controls now.
    static void Paint(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }
    static void ChangeDpi(HWND window, UINT dpi, RECT suggested)
    {
        SendMessageA(window, KitDpiChangedMessage, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
};

}  // namespace

TEST_F(DeskZoom, ThePanelIsLaidOutAtTheZoomOfItsDpiOrOfTheChoiceAndCentred)
{
    const struct {
        UINT dpi;
        int choice;  // -1: no value
        int zoom;
    } cases[] = {
        {96, -1, 1}, {144, -1, 2}, {192, -1, 2}, {288, -1, 3}, {192, 0, 2},
        {96, 1, 1},  {96, 2, 2},   {96, 3, 3},   {96, 4, 4},   {192, 1, 1},
    };
    const int screenX = GetSystemMetrics(SM_CXSCREEN);
    const int screenY = GetSystemMetrics(SM_CYSCREEN);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI, choice " << c.choice);
        RemoveZoomValue();
        testprog::ClearPlacement();
        if (c.choice >= 0) WriteUserDword(ZoomChoiceName, static_cast<DWORD>(c.choice));
        HWND window = StartAt(c.dpi);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(LayoutDisagreement(window, c.zoom), "");
        EXPECT_EQ(MarkedZoomCommand(window), IDC_ZOOM_AUTO + (c.choice > 0 ? c.choice : 0));
        RECT place = WindowRect(window);
        EXPECT_EQ(place.left, (screenX - c.zoom * PictureWidth) / 2);
        EXPECT_EQ(place.top, (screenY - c.zoom * PictureHeight) / 2);
        EXPECT_EQ(testsession::EndWithClose(window), 0);
    }
}

TEST_F(DeskZoom, TheZoomedPanelIsThe1xPanelMagnifiedPixelForPixel)
{
    // Fixed levels, so that the meters stand where the ticks leave them.
    HWND window = StartAt(96, "levels=9000,3000,20000,14000");
    ASSERT_NE(window, nullptr);
    testsession::ShowFromTray(window);
    KillTimer(window, MeterTimerId);
    // At the screen's top left, where the panel at 3x fits on the screen whole.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Switches on and off, faders at several positions, their labels and the readout.
    Settings.inputSource = 2;
    Settings.micBoost = 1;
    Settings.phantom = 0;
    Settings.inputMonitor = 1;
    Settings.fader[0].left = 3;
    Settings.fader[0].right = 9;
    Settings.fader[1].left = 12;
    Settings.fader[1].right = 0;
    Settings.masterLeft = 20;
    Settings.masterRight = 32;
    ApplySettings(window);
    testprog::Ticks(3);
    Paint(window);
    const testui::Picture at1x = testui::CaptureClient(window);
    ASSERT_EQ(at1x.width, PictureWidth);

    for (int zoom : {2, 3}) {
        SCOPED_TRACE(zoom);
        Command(window, IDC_ZOOM_AUTO + zoom);
        Paint(window);
        testui::PumpPastTimer(300);
        Paint(window);
        testui::Picture zoomed = testui::CaptureClient(window);
        testui::Picture expected = testui::Magnified(at1x, zoom);
        ASSERT_EQ(zoomed.width, expected.width);
        ASSERT_EQ(zoomed.height, expected.height);
        int wrong = 0;
        for (size_t i = 0; i < zoomed.pixels.size(); ++i) wrong += zoomed.pixels[i] != expected.pixels[i];
        EXPECT_EQ(wrong, 0) << "pixels unlike the 1x panel's";
    }
    Command(window, IDC_ZOOM_100);
    Paint(window);
    EXPECT_TRUE(testui::CaptureClient(window).Same(at1x)) << "back at 1x, the panel is as it was";
}

namespace {

// What a use of the panel did: the records sent to the card, and the working record after.
struct PanelUse {
    std::vector<MixerSettings> sent;
    MixerSettings after;
};

// Clicks every switch, drags every fader across its zones' borders, lets go in another
// zone, and turns the wheel over two zones, at the zoom the window has: every press at the
// far corner of the zoom x zoom block of its 1x pixel. Starts from the same record each
// time.
PanelUse UseThePanel(HWND window, int zoom, const MixerSettings& start)
{
    Settings = start;
    ApplySettings(window);
    SimClearRequests();
    auto at = [zoom](int x, int y) { return MAKELPARAM(x * zoom + zoom - 1, y * zoom + zoom - 1); };
    for (const testsession::PanelPlace& p : testsession::PanelPlaces()) {
        if ((p.id & 0x0F00) == 0x600) {
            SendMessageA(p.control, WM_LBUTTONDOWN, MK_LBUTTON, at(77, 10));
            SendMessageA(p.control, WM_LBUTTONUP, 0, at(77, 10));
        } else if ((p.id & 0x0F00) == 0x700) {
            // The zones split at x 13 and 31.
            SendMessageA(p.control, WM_MOUSEMOVE, 0, at(12, 40));
            SendMessageA(p.control, WM_LBUTTONDOWN, MK_LBUTTON, at(12, 40));
            SendMessageA(p.control, WM_MOUSEMOVE, MK_LBUTTON, at(12, 66));
            SendMessageA(p.control, WM_LBUTTONUP, 0, at(13, 30));
            for (int x : {31, 30}) {
                LPARAM point = at(x, 66);
                POINT screen = {GET_X_LPARAM(point), GET_Y_LPARAM(point)};
                ClientToScreen(p.control, &screen);
                SendMessageA(p.control, WM_MOUSEWHEEL, MAKEWPARAM(0, x == 31 ? WHEEL_DELTA : -WHEEL_DELTA),
                             MAKELPARAM(screen.x, screen.y));
            }
        }
        testui::Pump();
    }
    PanelUse use;
    for (const SimRequest& r : testprog::RequestsNamed("SetSettings")) use.sent.push_back(testprog::RecordOf(r));
    use.after = Settings;
    return use;
}

}  // namespace

TEST_F(DeskZoom, ClicksDragsAndTheWheelAt2xDoWhatTheyDoAt1x)
{
    HWND window = StartAt(96);
    ASSERT_NE(window, nullptr);
    testsession::ShowFromTray(window);
    KillTimer(window, MeterTimerId);
    MixerSettings start = Settings;
    start.wheelStep = 2;

    PanelUse at1x = UseThePanel(window, 1, start);
    Command(window, IDC_ZOOM_200);
    ASSERT_EQ(LayoutDisagreement(window, 2), "");
    PanelUse at2x = UseThePanel(window, 2, start);

    // 7 clicks, and per fader a drag step, a release and two wheel notches.
    ASSERT_EQ(at1x.sent.size(), 7u + 3u * 4u);
    ASSERT_EQ(at2x.sent.size(), at1x.sent.size());
    for (size_t i = 0; i < at1x.sent.size(); ++i) EXPECT_TRUE(SameRecord(at2x.sent[i], at1x.sent[i])) << "request " << i;
    EXPECT_TRUE(SameRecord(at2x.after, at1x.after));
    EXPECT_FALSE(SameRecord(at1x.after, start));
}

TEST_F(DeskZoom, ADpiChangeLaysThePanelOutAgainWhereWindowsSuggestsWithoutAWordToTheCard)
{
    HWND window = StartAt(96);
    ASSERT_NE(window, nullptr);
    testsession::ShowFromTray(window);
    MixerSettings before = Settings;
    SimClearRequests();

    const struct {
        UINT dpi;
        RECT suggested;
        int zoom;
        int iconSize;
    } steps[] = {
        {192, {300, 200, 900, 1000}, 2, 32},
        {288, {10, 20, 800, 1200}, 3, 48},
        {120, {40, 50, 300, 400}, 1, 20},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.dpi);
        ChangeDpi(window, s.dpi, s.suggested);
        EXPECT_EQ(LayoutDisagreement(window, s.zoom), "");
        RECT place = WindowRect(window);
        EXPECT_EQ(place.left, s.suggested.left);
        EXPECT_EQ(place.top, s.suggested.top);
        EXPECT_EQ(IconSize(TrayIconData.hIcon).cx, s.iconSize);
        EXPECT_TRUE(IsWindowVisible(window));
    }
    EXPECT_EQ(testprog::RequestNamesBesideTicks(), "");
    EXPECT_TRUE(SameRecord(Settings, before));

    // The place kept at a hide is the window's place on the screen, in screen pixels.
    testsession::HideWithClose(window);
    int keptX = -1, keptY = -1, none = -1;
    ReadRegistryBinary("WinX", &none, &keptX, sizeof(keptX));
    ReadRegistryBinary("WinY", &none, &keptY, sizeof(keptY));
    EXPECT_EQ(keptX, steps[2].suggested.left);
    EXPECT_EQ(keptY, steps[2].suggested.top);
    testsession::ShowFromTray(window);

    // A choice holds at any DPI; the window still goes where Windows suggests.
    Command(window, IDC_ZOOM_300);
    ChangeDpi(window, 192, RECT{60, 70, 500, 600});
    EXPECT_EQ(LayoutDisagreement(window, 3), "");
    EXPECT_EQ(WindowRect(window).left, 60);

    // A message without a DPI or without a place changes nothing.
    RECT place = WindowRect(window);
    SendMessageA(window, KitDpiChangedMessage, 0, reinterpret_cast<LPARAM>(&place));
    SendMessageA(window, KitDpiChangedMessage, MAKEWPARAM(96, 96), 0);
    EXPECT_EQ(LayoutDisagreement(window, 3), "");
    RECT after = WindowRect(window);
    EXPECT_TRUE(EqualRect(&after, &place));
    EXPECT_EQ(IconSize(TrayIconData.hIcon).cx, 32);
}

TEST_F(DeskZoom, TheZoomMenuSwitchesAtOnceInPlaceAndItsChoiceIsKeptAcrossARestart)
{
    HWND window = StartAt(96);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(MarkedZoomCommand(window), IDC_ZOOM_AUTO);
    RECT opened = WindowRect(window);
    SimClearRequests();

    Command(window, IDC_ZOOM_300);
    EXPECT_EQ(LayoutDisagreement(window, 3), "");
    EXPECT_EQ(MarkedZoomCommand(window), IDC_ZOOM_300);
    EXPECT_EQ(WindowRect(window).left, opened.left);
    EXPECT_EQ(WindowRect(window).top, opened.top);
    EXPECT_EQ(UserDwordOr(ZoomChoiceName, 99), 3u);
    EXPECT_EQ(testprog::RequestNamesBesideTicks(), "");
    EXPECT_EQ(testsession::EndWithClose(window), 0);

    window = StartAt(96);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(LayoutDisagreement(window, 3), "");
    EXPECT_EQ(MarkedZoomCommand(window), IDC_ZOOM_300);

    Command(window, IDC_ZOOM_AUTO);
    EXPECT_EQ(LayoutDisagreement(window, 1), "");
    EXPECT_EQ(MarkedZoomCommand(window), IDC_ZOOM_AUTO);
    EXPECT_EQ(UserDwordOr(ZoomChoiceName, 99), 0u);
}

TEST_F(DeskZoom, AZoomValueThatIsNotAChoiceMeansAuto)
{
    const DWORD three = 3, five = 5, huge = 0xFFFFFFFF;
    const WORD two = 2;
    const struct {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
        int zoom;
        int marked;
    } cases[] = {
        {"3 as a REG_DWORD", REG_DWORD, &three, sizeof(three), 3, IDC_ZOOM_300},
        {"5", REG_DWORD, &five, sizeof(five), 2, IDC_ZOOM_AUTO},
        {"0xFFFFFFFF", REG_DWORD, &huge, sizeof(huge), 2, IDC_ZOOM_AUTO},
        {"3 as REG_BINARY", REG_BINARY, &three, sizeof(three), 2, IDC_ZOOM_AUTO},
        {"a two-byte REG_DWORD", REG_DWORD, &two, sizeof(two), 2, IDC_ZOOM_AUTO},
        {"a text", REG_SZ, "3", 2, 2, IDC_ZOOM_AUTO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreZoomValue(c.type, c.data, c.size);
        HWND window = StartAt(192);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(LayoutDisagreement(window, c.zoom), "");
        EXPECT_EQ(MarkedZoomCommand(window), c.marked);
        EXPECT_EQ(testsession::EndWithClose(window), 0);
    }
}

TEST_F(DeskZoom, TheTrayIconIsDrawnForTheSizeTheShellAsksAtTheDpi)
{
    // Icon 108 holds an image of each size; each DPI gets its own.
    HRSRC found = FindResourceA(testprog::Instance(), MAKEINTRESOURCEA(IDI_SMALL), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr);
    const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(testprog::Instance(), found)));
    ASSERT_NE(group, nullptr);
    WORD count = 0;
    memcpy(&count, group + 4, sizeof(count));
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) sizes.push_back(group[6 + 14 * i]);
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64}));

    const struct {
        UINT dpi;
        int size;
    } cases[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}, {240, 40}, {288, 48}, {384, 64}};
    for (const auto& c : cases) {
        HICON icon = LoadSmallIcon(testprog::Instance(), c.dpi);
        EXPECT_EQ(IconSize(icon).cx, c.size) << c.dpi << " DPI";
        EXPECT_EQ(IconSize(icon).cy, c.size) << c.dpi << " DPI";
        DestroyIcon(icon);
    }

    for (const auto& c : {cases[0], cases[3]}) {
        HWND window = StartAt(c.dpi);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(IconSize(TrayIconData.hIcon).cx, c.size) << c.dpi << " DPI";
        EXPECT_EQ(testsession::EndWithClose(window), 0);
    }
}

// The desk as the system places it: the DPI it asks of the system. tests/app/real_dpi_test.sh
// runs this in Wine prefixes of their own at other DPIs, with OSTRA_EXPECT_DPI set to the
// prefix's LogPixels.
TEST(RealDpi, TheDeskTakesTheSystemsDpiAndItsZoom)
{
    testprog::ClearPlacement();
    RemoveZoomValue();
    KitDeclareDpiAwareness();
    HDC screen = GetDC(nullptr);
    UINT expected = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    if (const char* given = getenv("OSTRA_EXPECT_DPI")) {
        EXPECT_EQ(expected, static_cast<UINT>(atoi(given)));
    }

    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(KitWindowDpi(window), expected);
    EXPECT_EQ(LayoutDisagreement(window, KitAutoZoom(expected)), "");
    EXPECT_EQ(IconSize(TrayIconData.hIcon).cx, static_cast<int>(16 * expected / KitBaseDpi));
    EXPECT_EQ(testsession::EndWithClose(window), 0);
    testprog::ClearPlacement();
}
