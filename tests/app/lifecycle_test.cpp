// The program's start, its hidden main window with the tray icon, hiding, the menu's own
// commands and the end, on the simulated card.
#include <gtest/gtest.h>

#include <string.h>

#include "app/mainwnd.h"
#include "app/placement.h"
#include "device/device.h"
#include "kit/classes.h"
#include "kit/kit.h"
#include "mixer/meters.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/ui.h"

using testprog::RequestNames;
using testprog::RequestsNamed;

namespace {

// Each test begins with the stored window place cleared, so the place saved by one test's hide or
// end cannot decide where the next test's window opens.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { testprog::ClearPlacement(); }
};

// Returns a copy of the applied record taken at the moment of the call; later sends of the program
// cannot change that copy.
MixerSettings ShadowNow() { return SettingsShadow; }

// Refuses the creation of the main window on this thread, as the system does when it has no
// room for another window.
HHOOK RefusingHook = nullptr;
// A nonzero return for HCBT_CREATEWND makes the system fail the CreateWindow call. Only the class
// "OSTRAPAN" is refused; every other creation on this thread goes on to the next hook.
LRESULT CALLBACK RefuseTheMainWindow(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        char name[100] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof(name));
        if (strcmp(name, "OSTRAPAN") == 0) return 1;
    }
    return CallNextHookEx(RefusingHook, code, wParam, lParam);
}

}  // namespace

// With no card and no store, ProgramMain returns 0 before any window exists. It reports nothing in
// a message box and leaves no simulated handle open.
TEST_F(Lifecycle, WithoutACardTheProgramEndsWithCodeZeroShowingNothing)
{
    testui::MessageBoxCloser boxes;
    SimStart("cards=0;store=none");
    EXPECT_EQ(ProgramMain(testprog::Instance()), 0);
    EXPECT_EQ(FindWindowA("OSTRAPAN", nullptr), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(SimOpenHandleCount(), 0);
}

TEST_F(Lifecycle, WhenTheMainWindowCannotBeCreatedTheCardIsClosedAndTheKitEnded)
{
    // The hook watches only the test thread and is removed right after the start, so the windows
    // of later tests are created normally.
    RefusingHook = SetWindowsHookExA(WH_CBT, RefuseTheMainWindow, nullptr, GetCurrentThreadId());
    ASSERT_NE(RefusingHook, nullptr);
    HWND hwnd = testprog::Start();
    UnhookWindowsHookEx(RefusingHook);

    EXPECT_EQ(hwnd, nullptr);
    // Identify is the only request that reached the card: the failed window creation stops the
    // start before Attach and MapStatus.
    EXPECT_EQ(RequestNames(), "Identify");
    EXPECT_EQ(SimOpenHandleCount(), 0);
    EXPECT_EQ(DeviceHandle, nullptr);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    // Each kit class must be unregistered again; the failure message names the class that
    // remained.
    for (int i = 0; i < KitClassCount(); ++i) {
        EXPECT_FALSE(GetClassInfoExA(testprog::Instance(), KitClassName(i), &wc)) << KitClassName(i);
    }
    EXPECT_EQ(KitFont, nullptr);
}

TEST_F(Lifecycle, StartCreatesTheHiddenWindowAndTalksToTheCardInOrder)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(MainWindow, hwnd);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // The start talks to the card in this order. The SetSettings after GetSettings sends the
    // record the card returned, and the window stays hidden until the tray icon is pressed.
    EXPECT_EQ(RequestNames(), "Identify Attach MapStatus GetSettings SetSettings");
    EXPECT_EQ(RequestsNamed("MapStatus")[0].words[2], 1u);  // word 4: mode 1
    EXPECT_NE(MappedStatus, nullptr);

    char title[64] = {};
    GetWindowTextA(hwnd, title, sizeof(title));
    EXPECT_STREQ(title, "OSTRA v3.2 control desk");
    // The system adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & ~(WS_VISIBLE | WS_CLIPSIBLINGS), 0x80CA0000u);
    // The window starts without topmost, matching AlwaysOnTop's starting value of 0.
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_NE(GetMenu(hwnd), nullptr);

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    ASSERT_TRUE(GetClassInfoExA(testprog::Instance(), "OSTRAPAN", &wc));
    // The class redraws on every horizontal and vertical resize and fills its background with the
    // system window colour (COLOR_WINDOW + 1, as a class brush needs).
    EXPECT_EQ(wc.style, UINT(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    EXPECT_NE(wc.hIcon, nullptr);
    EXPECT_NE(wc.hIconSm, nullptr);
}

TEST_F(Lifecycle, TheTrayIconRecordNamesTheWindowItsCallbackAndTip)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    // The record's first version: 88 bytes in the 32-bit program, 104 in a 64-bit build.
    EXPECT_EQ(TrayIconData.cbSize, sizeof(void*) == 4 ? 88u : 104u);
    EXPECT_EQ(TrayIconData.hWnd, hwnd);
    // 0x507 is the icon id the shell passes back as wParam of the WM_USER callback, as the tray
    // tests below send it.
    EXPECT_EQ(TrayIconData.uID, 0x507u);
    EXPECT_EQ(TrayIconData.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(TrayIconData.uCallbackMessage, UINT(WM_USER));
    EXPECT_NE(TrayIconData.hIcon, nullptr);
    EXPECT_STREQ(TrayIconData.szTip, "OSTRA v3.2 control desk");
}

TEST_F(Lifecycle, TheMeterTimerTicksWhileTheWindowIsHidden)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    // Requests from the start are cleared, so the three RefreshStatus requests counted below come
    // only from meter timer ticks while the window stays hidden.
    SimClearRequests();
    EXPECT_TRUE(testui::PumpUntil([] { return RequestsNamed("RefreshStatus").size() >= 3; }));
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(Lifecycle, WhenTheCardGivesNoRecordTheDefaultsAreSentTwice)
{
    // The simulated card fails GetSettings. The program then sends its defaults in both
    // SetSettings requests, and the loop checks every one of them.
    HWND hwnd = testprog::Start("fail=GetSettings");
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(RequestNames(), "Identify Attach MapStatus GetSettings SetSettings SetSettings");
    for (const SimRequest& r : RequestsNamed("SetSettings")) {
        EXPECT_TRUE(SameRecord(testprog::RecordOf(r), testprog::Defaults()));
    }
}

TEST_F(Lifecycle, APressOnTheTrayIconShowsAndActivatesTheWindow)
{
    // Only a button press (left or right down) shows the window; a release, a move or a double
    // click leaves it hidden.
    struct Case {
        UINT mouse;
        bool shows;
    } cases[] = {
        {WM_LBUTTONDOWN, true}, {WM_RBUTTONDOWN, true},  {WM_LBUTTONUP, false},
        {WM_MOUSEMOVE, false},  {WM_LBUTTONDBLCLK, false}, {WM_RBUTTONDBLCLK, false},
    };
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    for (const Case& c : cases) {
        // Every case begins from a hidden window that has settled, so the visibility seen
        // afterwards comes from that case's tray event alone.
        ASSERT_TRUE(testui::HideAndSettle(hwnd, [hwnd] { ShowWindow(hwnd, SW_HIDE); })) << "tray event " << c.mouse;
        // This sends what the shell sends: the callback message WM_USER, the icon id in wParam and
        // the mouse message in lParam.
        SendMessageA(hwnd, WM_USER, 0x507, c.mouse);
        EXPECT_EQ(IsWindowVisible(hwnd) != 0, c.shows) << "tray event " << c.mouse;
        if (c.shows) {
            EXPECT_EQ(GetForegroundWindow(), hwnd) << "tray event " << c.mouse;
        }
    }
}

TEST_F(Lifecycle, ExitAndCloseHideTheWindowAndStoreItsPlaceAndTheAppliedRecord)
{
    const struct {
        UINT message;
        WPARAM wParam;
    } hides[] = {{WM_COMMAND, IDC_EXIT}, {WM_SYSCOMMAND, SC_CLOSE}};
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    for (const auto& hide : hides) {
        // The tray press shows the window first, so that the hide that follows can be seen.
        SendMessageA(hwnd, WM_USER, 0x507, WM_LBUTTONDOWN);
        // The window is moved to 31,47 so the place stored by the hide can be told apart from the
        // centred start.
        SetWindowPos(hwnd, nullptr, 31, 47, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Settings.micBoost = 1;  // changed but not applied: not what is stored
        SimClearRequests();

        SendMessageA(hwnd, hide.message, hide.wParam, 0);

        EXPECT_FALSE(IsWindowVisible(hwnd));
        EXPECT_TRUE(IsWindow(hwnd));
        LONG x = 0, y = 0;
        // The same variable serves as default and output. A return of 1 means a stored 4-byte
        // value was read, not the default handed back.
        EXPECT_EQ(ReadRegistryBinary("WinX", &x, &x, sizeof(x)), 1);
        EXPECT_EQ(ReadRegistryBinary("WinY", &y, &y, sizeof(y)), 1);
        EXPECT_EQ(x, 31);
        EXPECT_EQ(y, 47);
        // The hide sends StoreSettings and no other request: nothing is applied and nothing is
        // detached.
        ASSERT_EQ(RequestNames(), "StoreSettings");
        // The stored record is the applied shadow, not Settings, so the unapplied micBoost change
        // is not stored.
        EXPECT_TRUE(SameRecord(testprog::RecordOf(RequestsNamed("StoreSettings")[0]), SettingsShadow));
        EXPECT_EQ(testprog::RecordOf(RequestsNamed("StoreSettings")[0]).micBoost, 0);
        // The change is undone so the next hide starts from the same applied and held records.
        Settings.micBoost = 0;
    }
}

TEST_F(Lifecycle, CloseWithALowBitSetIsLeftToTheSystemWhichDestroysTheWindow)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    // With a low bit set the value no longer equals SC_CLOSE, so the program does not hide. The
    // system's default close destroys the window, and the destruction posts WM_QUIT to this
    // thread.
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE | 2, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Lifecycle, AlwaysOnTopTogglesTheTopmostStateAndTheMark)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    // Each IDC_ALWAYS_ON_TOP command flips AlwaysOnTop, the WS_EX_TOPMOST bit and the menu check
    // together; two commands bring all three back to off.
    EXPECT_EQ(AlwaysOnTop, 0);
    SendMessageA(hwnd, WM_COMMAND, IDC_ALWAYS_ON_TOP, 0);
    EXPECT_EQ(AlwaysOnTop, 1);
    EXPECT_NE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(testprog::MenuChecked(hwnd, IDC_ALWAYS_ON_TOP));
    SendMessageA(hwnd, WM_COMMAND, IDC_ALWAYS_ON_TOP, 0);
    EXPECT_EQ(AlwaysOnTop, 0);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_FALSE(testprog::MenuChecked(hwnd, IDC_ALWAYS_ON_TOP));
}

// Through the program's own message loop: the loop translates the accelerator, so the
// typed character (WM_SYSCHAR while Alt is held, bit 29 of lParam) becomes command 104 for
// the main window, which applies the unchanged record once; the close then ends the loop.
TEST_F(Lifecycle, AltQuestionMarkAndAltSlashInTheLoopApplyTheSettingsAgain)
{
    const struct {
        const char* name;
        char key;
    } keys[] = {{"Alt+?", '?'}, {"Alt+/", '/'}};
    BYTE keyboard[256];
    GetKeyboardState(keyboard);
    // VK_MENU's high bit marks Alt as held in this thread's keyboard state, which the accelerator
    // translation reads.
    keyboard[VK_MENU] = 0x80;
    SetKeyboardState(keyboard);
    for (const auto& key : keys) {
        // Each key gets a run of its own, started anew and ended by the WM_CLOSE posted below.
        testprog::ForgetProgramRun();
        HWND hwnd = testprog::Start();
        ASSERT_NE(hwnd, nullptr) << key.name;
        // The applied record is kept before the key, so the single SetSettings can be compared
        // with it.
        const MixerSettings applied = ShadowNow();
        SimClearRequests();

        PostMessageA(hwnd, WM_SYSCHAR, static_cast<WPARAM>(key.key), 1 << 29);
        // Posted messages keep their order, so the loop handles the key before the close ends it.
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        EXPECT_EQ(RunProgram(testprog::Instance()), 0) << key.name;

        std::vector<SimRequest> sets = RequestsNamed("SetSettings");
        // Exactly one SetSettings per key: the accelerator fires once, and the close stores
        // without applying.
        ASSERT_EQ(sets.size(), 1u) << key.name;
        EXPECT_TRUE(SameRecord(testprog::RecordOf(sets[0]), applied)) << key.name;
    }
}

// Explorer's restart loses every tray icon; its new taskbar broadcasts "TaskbarCreated".
// The shell answers a change to an icon it does not have with a failure.
TEST_F(Lifecycle, TheTaskbarCreatedBroadcastAddsTheTrayIconAgain)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    // This sets up the loss: the icon exists, it is deleted behind the program's back, and a
    // modify then fails.
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &TrayIconData)) << "the icon is there after the start";
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &TrayIconData));
    ASSERT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &TrayIconData)) << "the shell lost the icon";

    // "TaskbarCreated" is a registered message, so its number comes from RegisterWindowMessageA,
    // the same as the program's own lookup.
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);

    // A modify succeeds only once the program has added the icon again in answer to the broadcast.
    EXPECT_TRUE(testui::PumpUntil([] { return Shell_NotifyIconA(NIM_MODIFY, &TrayIconData) != FALSE; }))
        << "the icon is there again";
    EXPECT_EQ(TrayIconData.hWnd, hwnd);
    EXPECT_EQ(TrayIconData.uID, 0x507u);
    EXPECT_TRUE(IsWindow(hwnd));
    // Adding the icon again neither shows nor destroys the window.
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(Lifecycle, TheEndStoresDetachesUnmapsClosesAndUnregistersTheKit)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    // Cut to 32 bits because the unmap request carries the address in a 32-bit word, compared
    // below with word 3.
    uint32_t mappedAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(MappedStatus));
    uint32_t token = MappingToken;
    SimClearRequests();

    // Destroyed from outside the program once the loop runs.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(RunProgram(testprog::Instance()), 0);

    EXPECT_FALSE(IsWindow(hwnd));
    // The end stores the settings, detaches, then unmaps the status block with mode 0.
    EXPECT_EQ(RequestNames(), "StoreSettings Detach MapStatus");
    SimRequest unmap = RequestsNamed("MapStatus")[0];
    EXPECT_EQ(unmap.words[1], mappedAddress);  // word 3
    EXPECT_EQ(unmap.words[2], 0u);             // word 4: mode 0
    EXPECT_EQ(unmap.words[3], token);          // word 5
    EXPECT_EQ(MappedStatus, nullptr);
    EXPECT_EQ(DeviceHandle, nullptr);
    EXPECT_EQ(SimOpenHandleCount(), 0);

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    // The same class check as after a refused start: the end unregisters every kit class and frees
    // the font.
    for (int i = 0; i < KitClassCount(); ++i) {
        EXPECT_FALSE(GetClassInfoExA(testprog::Instance(), KitClassName(i), &wc)) << KitClassName(i);
    }
    EXPECT_EQ(KitFont, nullptr);
}

TEST_F(Lifecycle, TheEndOfTheLogonEndsTheDeviceWorkAndNothingReadsTheBlockAfterIt)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    SimClearRequests();
    // wParam TRUE means the session really ends. The device work is shut down in the same order as
    // a program end, but the window stays.
    SendMessageA(hwnd, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(RequestNames(), "StoreSettings Detach MapStatus");
    EXPECT_EQ(MappedStatus, nullptr);
    EXPECT_EQ(SimOpenHandleCount(), 0);

    // The meters rest; later ticks, commands and fader moves send nothing. The meter timer,
    // were it still running, would fire before a timer set now for three of its periods.
    SimClearRequests();
    EXPECT_TRUE(testui::PumpPastTimer(3 * MeterTimerPeriod));
    // A tick sent directly, and a fader command, must also send nothing once the block is
    // unmapped.
    SendMessageA(hwnd, WM_TIMER, MeterTimerId, 0);
    SendMessageA(hwnd, WM_COMMAND, IDC_WHEEL_4, 0);
    EXPECT_EQ(RequestNames(), "");
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(Lifecycle, ALogoffThatDoesNotHappenTakesTheDeviceWorkUpAgain)
{
    HWND hwnd = testprog::Start();
    ASSERT_NE(hwnd, nullptr);
    // phantom is set and applied before the logoff, so the record sent after the restart shows
    // that the program resends its held settings, not the defaults.
    Settings.phantom = 1;
    ApplySettings(hwnd);
    SimClearRequests();

    // wParam FALSE means the logoff did not happen. The program first ends the device work as if
    // it had, then starts it again from Identify.
    SendMessageA(hwnd, WM_ENDSESSION, FALSE, 0);

    EXPECT_EQ(RequestNames(), "StoreSettings Detach MapStatus Identify Attach MapStatus SetSettings");
    EXPECT_NE(MappedStatus, nullptr);
    // Exactly one handle is open again: the old one was closed before the new one was opened.
    EXPECT_EQ(SimOpenHandleCount(), 1);
    EXPECT_EQ(testprog::RecordOf(RequestsNamed("SetSettings")[0]).phantom, 1);
    SimClearRequests();
    // The meter timer runs again after the restart.
    EXPECT_TRUE(testui::PumpUntil([] { return RequestsNamed("RefreshStatus").size() >= 2; }))
        << "the meter timer ticks on";
}

// The link hands the driver the records and finds the status block by 32-bit addresses; in
// every build the program's records and the card's block live where those addresses fit,
// so that a whole run (start, ticks, commands, hide, end) carries every address uncut.
TEST_F(Lifecycle, EveryAddressOfARealRunReachesTheDriverWhole)
{
    // The addresses of the two records; each request that carries a record must name one of them.
    const uintptr_t settings = reinterpret_cast<uintptr_t>(&Settings);
    const uintptr_t shadow = reinterpret_cast<uintptr_t>(&SettingsShadow);
    // The simulated card reports these four meter levels.
    HWND hwnd = testprog::Start("levels=32767,16384,8192,4096");
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(MappedStatus, SimStatusBlock()) << "the block found at the address the card answered";
    testprog::Ticks(3);
    // After the ticks, the card's first level shows as 100 on the first meter.
    EXPECT_EQ(MeterLevels[0], 100) << "the tick read the card's levels through the mapping";
    SendMessageA(hwnd, WM_COMMAND, IDC_WHEEL_4, 0);
    // SC_CLOSE hides and stores; the posted WM_CLOSE then ends the loop, which stores again.
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(RunProgram(testprog::Instance()), 0);

    int records = 0;
    for (const SimRequest& request : SimRequests()) {
        // Only requests carrying a record count; for them words[0] holds the record's address.
        if (!request.hasRecord) continue;
        ++records;
        const uintptr_t sent = request.words[0];
        EXPECT_TRUE(sent == settings || sent == shadow) << testprog::RequestName(request) << " at " << sent;
        EXPECT_EQ(request.result, 1) << testprog::RequestName(request);
    }
    EXPECT_GE(records, 4) << "GetSettings, SetSettings twice and StoreSettings";
    // wheelStep 4 comes from the IDC_WHEEL_4 command above, so the card's stored record is the one
    // the program held at the end.
    EXPECT_EQ(SimStoredRecord().wheelStep, 4) << "the card stored the record the program holds";
    EXPECT_EQ(MappedStatus, nullptr);
}
