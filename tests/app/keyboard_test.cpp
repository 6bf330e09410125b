// The desk without a mouse: the focus moves through the panel's ten controls with Tab,
// wrapping, and comes back to where it was; the focus mark shows only after a key; keys on
// the switches and faders send the card what clicks and drags send; Esc hides as Close
// does; the global hotkey shows and hides the panel; the tray tip follows the settings.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "app/hotkey.h"
#include "app/mainwnd.h"
#include "app/placement.h"
#include "app/traytip.h"
#include "app/userprefs.h"
#include "kit/dualfader.h"
#include "kit/keyboard.h"
#include "kit/kit.h"
#include "kit/toggle.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

namespace {

using testprog::RequestNamesBesideTicks;

const char HotKeyName[] = "HotKey";

void ForgetHotKeyChoice()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, UserChoicesKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, HotKeyName);
    RegCloseKey(key);
}

// The panel's tab stops in reading order.
std::vector<HWND> TabStops()
{
    return {Panel->sourceSwitch[0], Panel->sourceSwitch[1], Panel->sourceSwitch[2], Panel->sourceSwitch[3],
            Panel->boostSwitch,     Panel->phantomSwitch,   Panel->monitorSwitch,   Panel->strips[0]->fader,
            Panel->strips[1]->fader, Panel->masterFader};
}

// A key pressed where the keyboard focus is, as the message loop delivers it.
void Press(WPARAM key, std::vector<int> held = {})
{
    testui::HeldKeys keys(held);
    HWND focus = GetFocus();
    SendMessageA(focus ? focus : MainWindow, WM_KEYDOWN, key, 0);
    testui::Pump();
}

// What the control's own draw routine makes of its record: the picture without any mark.
testui::Picture ClassPicture(HWND toggle)
{
    RECT rc;
    GetClientRect(toggle, &rc);
    const ToggleState* state = KitState<ToggleState>(toggle);
    return testui::Render(rc.right, rc.bottom, [state](HDC dc, const RECT* client) { DrawToggle(state, dc, client); });
}

testui::Picture OnScreen(HWND control)
{
    UpdateWindow(control);
    return testui::CaptureClient(control);
}

// Every pixel of the one-pixel frame is the mark's colour, and inside it the class's picture.
bool MarkedAround(const testui::Picture& shown, const testui::Picture& plain)
{
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            bool edge = x == 0 || y == 0 || x == shown.width - 1 || y == shown.height - 1;
            COLORREF want = edge ? KitFocusMarkColor : plain.At(x, y);
            if (shown.At(x, y) != want) return false;
        }
    }
    return true;
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        ForgetHotKeyChoice();
        window = testprog::Start();
        ASSERT_NE(window, nullptr);
        testsession::ShowFromTray(window);
        ASSERT_TRUE(testui::PumpUntil([this] { return GetForegroundWindow() == window; }));
        SimClearRequests();
    }
    void TearDown() override { ForgetHotKeyChoice(); }

    // The SetSettings requests since the last look, and the record the last one carried.
    std::string Requests()
    {
        std::string names = RequestNamesBesideTicks();
        SimClearRequests();
        return names;
    }

    HWND window = nullptr;
};

}  // namespace

TEST_F(Keyboard, TabAndShiftTabWalkTheTenControlsInReadingOrderWrappingAndTheFocusComesBack)
{
    std::vector<HWND> stops = TabStops();
    EXPECT_EQ(GetFocus(), stops[0]) << "the first time, the first source switch";
    for (size_t i = 1; i <= stops.size(); ++i) {
        Press(VK_TAB);
        EXPECT_EQ(GetFocus(), stops[i % stops.size()]) << "after Tab " << i;
    }
    for (size_t i = 1; i <= stops.size(); ++i) {
        Press(VK_TAB, {VK_SHIFT});
        EXPECT_EQ(GetFocus(), stops[(stops.size() - i) % stops.size()]) << "after Shift+Tab " << i;
    }
    EXPECT_EQ(Requests(), "") << "moving the focus changes nothing";

    // Tab from the window's own background starts at the first stop, Shift+Tab at the last.
    SetFocus(window);
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), stops[0]);
    SetFocus(window);
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(GetFocus(), stops.back());

    // Hidden and shown again from the tray, the panel gives the focus back to the fader.
    SetFocus(Panel->strips[1]->fader);
    testsession::HideWithClose(window);
    testsession::ShowFromTray(window);
    ASSERT_TRUE(testui::PumpUntil([this] { return GetForegroundWindow() == window; }));
    EXPECT_EQ(GetFocus(), Panel->strips[1]->fader);
}

// Shown by the mouse, the panel draws exactly what its controls' draw routines draw, the
// focused switch too; after a key the focused control wears the mark, and the mark leaves
// with the focus.
TEST_F(Keyboard, TheFocusMarkIsHiddenUntilAKeyIsPressedThenFramesTheFocusedControl)
{
    HWND first = Panel->sourceSwitch[0];
    HWND second = Panel->sourceSwitch[1];
    ASSERT_EQ(GetFocus(), first);
    EXPECT_TRUE(OnScreen(first).Same(ClassPicture(first))) << "focused, but no key yet";
    EXPECT_FALSE(KitFocusMarkShown(first));

    Press(VK_TAB);
    ASSERT_EQ(GetFocus(), second);
    EXPECT_TRUE(MarkedAround(OnScreen(second), ClassPicture(second)));
    EXPECT_TRUE(OnScreen(first).Same(ClassPicture(first))) << "the mark left with the focus";

    // A press on the tray icon hides the cues again; the hotkey, a key, shows them.
    testsession::HideWithClose(window);
    testsession::ShowFromTray(window);
    ASSERT_TRUE(testui::PumpUntil([this] { return GetForegroundWindow() == window; }));
    ASSERT_EQ(GetFocus(), second);
    EXPECT_TRUE(OnScreen(second).Same(ClassPicture(second)));
}

// Space and Enter on a switch, and Up and Down among the sources, make the same request
// to the card as a click; the fader keys the request of a drag, on both sides or the side
// that Shift or Ctrl names.
TEST_F(Keyboard, KeysOnTheSwitchesAndFadersSendWhatClicksAndDragsSend)
{
    SetFocus(Panel->boostSwitch);
    int boost = Settings.micBoost;
    for (WPARAM key : {VK_SPACE, VK_RETURN}) {
        SCOPED_TRACE(key);
        Press(key);
        boost = !boost;
        EXPECT_EQ(Settings.micBoost, boost);
        std::vector<SimRequest> sent = testprog::RequestsNamed("SetSettings");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(SameRecord(testprog::RecordOf(sent[0]), Settings));
        EXPECT_EQ(Requests(), "SetSettings");
    }

    // The sources: Down selects the next, Up the previous, wrapping within the four.
    SetFocus(Panel->sourceSwitch[0]);
    testsession::Click(Panel->sourceSwitch[0]);
    SimClearRequests();
    const struct {
        WPARAM key;
        int source;
    } sources[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 3}, {VK_DOWN, 0}};
    for (const auto& s : sources) {
        SCOPED_TRACE(s.source);
        Press(s.key);
        EXPECT_EQ(GetFocus(), Panel->sourceSwitch[s.source]);
        EXPECT_EQ(Settings.inputSource, s.source);
        for (int i = 0; i < SourceCount; ++i) {
            EXPECT_EQ(SendMessageA(Panel->sourceSwitch[i], BM_GETCHECK, 0, 0), i == s.source ? 1 : 0);
        }
        std::vector<SimRequest> sent = testprog::RequestsNamed("SetSettings");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(testprog::RecordOf(sent[0]).inputSource, s.source);
        SimClearRequests();
    }

    // The master fader (0..32) from left 20, right 24.
    HWND master = Panel->masterFader;
    SetFocus(master);
    const struct {
        WPARAM key;
        std::vector<int> held;
        int left, right;
    } moves[] = {
        {VK_UP, {}, 21, 25},          {VK_DOWN, {VK_SHIFT}, 19, 24},   {VK_UP, {VK_CONTROL}, 20, 25},
        {VK_PRIOR, {}, 28, 32},       {VK_NEXT, {}, 12, 16},           {VK_NEXT, {VK_SHIFT}, 12, 24},
        {VK_PRIOR, {VK_CONTROL}, 20, 32}, {VK_HOME, {}, 32, 32},       {VK_END, {}, 0, 0},
        {VK_HOME, {VK_SHIFT}, 32, 24}, {VK_END, {VK_CONTROL}, 20, 0},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << "key " << m.key << " held " << m.held.size());
        SendMessageA(master, SBM_SETPOS, 0, MAKELPARAM(20, 24));
        Settings.masterLeft = 20;
        Settings.masterRight = 24;
        ApplySettings(window);
        SimClearRequests();
        Press(m.key, m.held);
        EXPECT_EQ(Settings.masterLeft, m.left);
        EXPECT_EQ(Settings.masterRight, m.right);
        EXPECT_EQ(SendMessageA(master, SBM_GETPOS, 0, 0), MAKELONG(m.left, m.right));
        std::vector<SimRequest> sent = testprog::RequestsNamed("SetSettings");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(SameRecord(testprog::RecordOf(sent[0]), Settings));
        SimClearRequests();
    }
}

TEST_F(Keyboard, EscHidesThePanelAsCloseDoesStoringItsPlace)
{
    for (HWND target : {Panel->strips[0]->fader, window}) {
        SCOPED_TRACE(target == window ? "the window" : "a fader");
        SetWindowPos(window, nullptr, 12, 34, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetFocus(target);
        EXPECT_TRUE(testui::HideAndSettle(window, [] { Press(VK_ESCAPE); }));
        ASSERT_TRUE(testui::PumpUntil([this] { return !IsWindowVisible(window); }));
        LONG left = 0, top = 0, none = -1;
        ReadRegistryBinary("WinX", &none, &left, sizeof(left));
        ReadRegistryBinary("WinY", &none, &top, sizeof(top));
        EXPECT_EQ(left, 12);
        EXPECT_EQ(top, 34);
        EXPECT_TRUE(IsWindow(window)) << "the program keeps running";
        EXPECT_EQ(Requests(), "StoreSettings") << "the applied record stored, as Close stores it";
        SetWindowPos(window, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        testsession::ShowFromTray(window);
        ASSERT_TRUE(testui::PumpUntil([this] { return GetForegroundWindow() == window; }));
        SimClearRequests();
    }
}

// Ctrl+Alt+O, pressed as the user presses it, shows the hidden panel in front with the
// focus on it and the marks shown; pressed again, it hides the panel.
TEST_F(Keyboard, TheHotKeyShowsThePanelInFrontAndHidesIt)
{
    EXPECT_TRUE(HotKeyRegistered());
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_HOTKEY));
    EXPECT_FALSE(testprog::MenuGrayed(window, IDC_HOTKEY));
    EXPECT_EQ(testprog::MenuText(window, IDC_HOTKEY), "&Hotkey Ctrl+Alt+O");
    testsession::HideWithClose(window);

    auto pressHotKey = [] {
        INPUT keys[6] = {};
        const WORD order[6] = {VK_CONTROL, VK_MENU, 'O', 'O', VK_MENU, VK_CONTROL};
        for (int i = 0; i < 6; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = order[i];
            keys[i].ki.dwFlags = i < 3 ? 0 : KEYEVENTF_KEYUP;
        }
        SendInput(6, keys, sizeof(INPUT));
    };
    // Under Wine, now and then (about one run in five here) a key sent just after the focus
    // changes of a hide is not taken as the hotkey: no WM_HOTKEY arrives and the panel stays
    // as it was. A user presses again; so does the test, three times at most. A press that
    // is taken while the panel is shown but not yet in front only brings it to the front.
    auto pressUntil = [&pressHotKey](const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            pressHotKey();
            if (testui::PumpUntil(done, 3000)) return true;
        }
        return false;
    };
    ASSERT_TRUE(pressUntil([this] { return IsWindowVisible(window) && GetForegroundWindow() == window; }));
    EXPECT_EQ(GetFocus(), Panel->sourceSwitch[0]);
    EXPECT_TRUE(KitFocusMarkShown(Panel->sourceSwitch[0])) << "shown by a key: the marks show";

    EXPECT_TRUE(testui::HideAndSettle(window, [&] {
        EXPECT_TRUE(pressUntil([this] { return !IsWindowVisible(window); }));
    }));
    EXPECT_TRUE(IsWindow(window));
}

// The item turns the key off and on, keeping the choice for the user.
TEST_F(Keyboard, TheHotKeyItemTurnsTheKeyOffAndOnAndKeepsTheChoice)
{
    SendMessageA(window, WM_COMMAND, IDC_HOTKEY, 0);
    EXPECT_FALSE(HotKeyRegistered());
    EXPECT_FALSE(testprog::MenuChecked(window, IDC_HOTKEY));
    EXPECT_EQ(UserDwordOr(HotKeyName, 77), 0u);
    // Free again: another window may take it.
    EXPECT_TRUE(RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_ALT, 'O'));
    UnregisterHotKey(nullptr, 9);

    SendMessageA(window, WM_COMMAND, IDC_HOTKEY, 0);
    EXPECT_TRUE(HotKeyRegistered());
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_HOTKEY));
    EXPECT_EQ(UserDwordOr(HotKeyName, 77), DefaultHotKey);
}

namespace {

// A thread with a window of its own that holds Ctrl+Shift+P until it is released.
struct HolderThread {
    HANDLE holding, release;
    bool held;
};
DWORD WINAPI HoldCtrlShiftP(void* p)
{
    HolderThread* s = static_cast<HolderThread*>(p);
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    s->held = RegisterHotKey(owner, 3, MOD_CONTROL | MOD_SHIFT, 'P') != FALSE;
    SetEvent(s->holding);
    WaitForSingleObject(s->release, INFINITE);
    DestroyWindow(owner);
    return 0;
}

}  // namespace

TEST(HotKeyTaken, AKeyHeldByAnotherProgramGreysTheItemSayingSoWithoutAMessageBox)
{
    testprog::ClearPlacement();
    ForgetHotKeyChoice();
    ASSERT_TRUE(WriteUserDword(HotKeyName, 0x0650));  // Ctrl+Shift+P
    // Another thread with a window of its own holds the key, as another program would.
    HANDLE holding = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HolderThread shared = {holding, release, false};
    HANDLE other = CreateThread(nullptr, 0, HoldCtrlShiftP, &shared, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(holding, 20000), WAIT_OBJECT_0);
    ASSERT_TRUE(shared.held);

    testui::MessageBoxCloser boxes;
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(HotKeyRegistered());
    EXPECT_TRUE(testprog::MenuGrayed(window, IDC_HOTKEY));
    EXPECT_FALSE(testprog::MenuChecked(window, IDC_HOTKEY));
    EXPECT_EQ(testprog::MenuText(window, IDC_HOTKEY), "Hotkey Ctrl+Shift+P: in use by another program");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(UserDwordOr(HotKeyName, 77), 0x0650u) << "the choice is kept";

    SetEvent(release);
    WaitForSingleObject(other, 20000);
    CloseHandle(other);
    CloseHandle(holding);
    CloseHandle(release);
    ForgetHotKeyChoice();
}

TEST(HotKeyValue, TheValueNamesTheKeyOrTurnsItOffAndAnythingElseMeansTheDefault)
{
    const struct {
        DWORD value;
        DWORD key;
        const char* text;
    } cases[] = {
        {0x034F, 0x034F, "Ctrl+Alt+O"},       {0, 0, nullptr},
        {0x0470, 0x0470, "Shift+F1"},        {0x0C20, 0x0C20, "Shift+Win+Space"},
        {0x1041, DefaultHotKey, nullptr},    {0x01034F, DefaultHotKey, nullptr},
        {0x0300, DefaultHotKey, nullptr},    {0x03FF, DefaultHotKey, nullptr},
        {0x0039, 0x0039, "9"},               {0x02BA, 0x02BA, "Ctrl+Key 0xBA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(HotKeyOf(c.value), c.key);
        if (!c.text) continue;
        char text[48];
        HotKeyText(c.key, text, sizeof(text));
        EXPECT_STREQ(text, c.text);
    }
}

// The tip's second line follows a change of the source, the master level or the rate, by
// any road, and stays within the 63 characters the tray's record holds.
TEST_F(Keyboard, TheTrayTipFollowsTheSourceTheMasterLevelAndTheRate)
{
    SetFocus(Panel->sourceSwitch[0]);
    Press(VK_DOWN);
    Press(VK_DOWN);
    SendMessageA(Panel->masterFader, SBM_SETPOS, 0, MAKELPARAM(28, 28));
    Settings.masterLeft = Settings.masterRight = 28;
    ApplySettings(window);
    EXPECT_STREQ(TrayTipNow(), "OSTRA v3.2 control desk\nMic, master -6.0 dB, 44.1 kHz");

    SetFocus(Panel->masterFader);
    Press(VK_DOWN, {VK_SHIFT});
    EXPECT_STREQ(TrayTipNow(), "OSTRA v3.2 control desk\nMic, master -7.5/-6.0 dB, 44.1 kHz");
    EXPECT_STREQ(TrayIconData.szTip, "OSTRA v3.2 control desk") << "the icon's own record keeps the first";
}

TEST(TrayTip, TheTipFitsTheTraysRecordWhateverTheRecordHolds)
{
    MixerSettings s = testprog::Defaults();
    s.inputSource = 3;
    s.masterLeft = s.masterRight = 32;
    s.sampleRate = 48000;
    char text[128];
    TrayTipText(s, text, sizeof(text));
    EXPECT_STREQ(text, "OSTRA v3.2 control desk\nAll, master 0 dB, 48 kHz");

    s.inputSource = -2147483647 - 1;
    s.masterLeft = -2147483647 - 1;
    s.masterRight = 2147483647;
    s.sampleRate = -1;
    memset(text, 'x', sizeof(text));
    TrayTipText(s, text, sizeof(text));
    EXPECT_LE(strlen(text), 63u);
    EXPECT_EQ(strncmp(text, "OSTRA v3.2 control desk\n", 24), 0);
}
