// The desk without a mouse: the focus moves through the panel's ten controls with Tab,
// wrapping, and comes back to where it was; the focus mark shows only after a key; keys on
// the switches and faders send the card what clicks and drags send; Esc hides as Close
// does; Alt+"?" applies the settings again wherever the focus is; the global hotkey shows
// and hides the panel, once for a held key, and is taken when another program frees it.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/hotkey.h"
#include "app/mainwnd.h"
#include "app/placement.h"
#include "app/undo.h"
#include "app/userprefs.h"
#include "kit/dualfader.h"
#include "kit/keyboard.h"
#include "kit/kit.h"
#include "kit/toggle.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/menus.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

namespace {

using testprog::RequestNamesBesideTicks;

const char HotKeyName[] = "HotKey";

// The history's clock, as the test moves it.
DWORD Now = 100000;
DWORD WINAPI TestClock() { return Now; }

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
    void TearDown() override
    {
        ForgetHotKeyChoice();
        UndoClock = GetTickCount;
    }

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

// On a fader, a key that moves no side (Shift, Ctrl, a letter, Up at the top) sends nothing
// to the card and makes no step of the history, nor keeps the fader's step open: keys a
// second apart are two steps, whatever was pressed between them. Ctrl+Z sends the undo alone.
TEST_F(Keyboard, KeysThatMoveNoFaderSendNothingAndKeepNoStepOpen)
{
    UndoClock = TestClock;
    HWND master = Panel->masterFader;
    SetFocus(master);
    ASSERT_EQ(Settings.masterLeft, MasterTopPosition);
    ASSERT_EQ(Settings.masterRight, MasterTopPosition);
    const int steps = UndoHistory().done;
    // As the message loop delivers them: posted to the focus, the accelerators translated.
    auto press = [](std::vector<WPARAM> keys, std::vector<int> held) {
        testui::HeldKeys keyboard(held);
        for (WPARAM key : keys) PostMessageA(GetFocus(), WM_KEYDOWN, key, 0);
        testsession::PumpAsTheProgram();
    };

    press({VK_SHIFT}, {VK_SHIFT});
    press({VK_CONTROL}, {VK_CONTROL});
    press({'A', VK_UP, VK_HOME, VK_PRIOR}, {});
    EXPECT_EQ(Requests(), "") << "nothing moved";
    EXPECT_EQ(UndoHistory().done, steps);

    press({VK_DOWN}, {});
    Now += 900;
    press({VK_SHIFT}, {VK_SHIFT});
    Now += 600;
    press({VK_DOWN}, {});
    EXPECT_EQ(Requests(), "SetSettings SetSettings");
    EXPECT_EQ(UndoHistory().done, steps + 2) << "1.5 s apart: Shift between them holds nothing open";
    EXPECT_EQ(Settings.masterLeft, MasterTopPosition - 2);

    press({VK_CONTROL, 'Z'}, {VK_CONTROL});
    EXPECT_EQ(Requests(), "SetSettings") << "the undo alone";
    EXPECT_EQ(Settings.masterLeft, MasterTopPosition - 1);
    EXPECT_EQ(GetFocus(), master);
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

class HotKey : public Keyboard {
protected:
    void TearDown() override
    {
        if (down) Key(false);
        Keyboard::TearDown();
    }
    // The hotkey's own key (O) goes down or up as the keyboard gives it to the system, so
    // that the system's key state (GetAsyncKeyState) holds it; the modifiers stay up, so
    // that the system sends no WM_HOTKEY of its own. (Under Wine a window that takes the X
    // focus takes the X server's key state too, in which O is up: a test that holds O
    // changes no focus while it holds it.)
    void Key(bool press)
    {
        INPUT key = {};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = 'O';
        key.ki.dwFlags = press ? 0 : KEYEVENTF_KEYUP;
        ASSERT_EQ(SendInput(1, &key, sizeof(key)), 1u);
        ASSERT_TRUE(testui::PumpUntil([press] { return ((GetAsyncKeyState('O') & 0x8000) != 0) == press; }));
        down = press;
    }

    // Ctrl+Alt+O pressed and let go, as the user presses it: the system sends WM_HOTKEY.
    static void Chord()
    {
        INPUT keys[6] = {};
        const WORD order[6] = {VK_CONTROL, VK_MENU, 'O', 'O', VK_MENU, VK_CONTROL};
        for (int i = 0; i < 6; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = order[i];
            keys[i].ki.dwFlags = i < 3 ? 0 : KEYEVENTF_KEYUP;
        }
        SendInput(6, keys, sizeof(INPUT));
    }
    // Under Wine, now and then (about one run in five here) a key sent just after the focus
    // changes of a hide is not taken as the hotkey: no WM_HOTKEY arrives and the panel stays
    // as it was. A user presses again; so does the test, three times at most. A press that
    // is taken while the panel is shown but not yet in front only brings it to the front.
    static bool PressUntil(const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Chord();
            if (testui::PumpUntil(done, 3000)) return true;
        }
        return false;
    }
    bool Shown() const { return IsWindowVisible(window) && GetForegroundWindow() == window; }

    bool down = false;
};

// A system that does not honour MOD_NOREPEAT sends WM_HOTKEY again for every repeat of a
// held key; the desk takes the first of them as a press and the rest, while the key is
// held, as repeats. (Under Wine a key held on the X server sends no repeats, so the test
// asks the filter as each would arrive.) Once the key is seen up, the next WM_HOTKEY is a
// press again, however soon it comes: the key's state alone tells a press from a repeat.
TEST_F(HotKey, WhileItsKeyIsHeldAHotKeyIsARepeatAndOnceItIsUpTheNextIsAPress)
{
    testsession::HideWithClose(window);
    Key(true);
    EXPECT_TRUE(HotKeyPressed()) << "the key goes down: a press";
    EXPECT_TRUE(HotKeyHeld());
    for (int repeat = 0; repeat < 30; ++repeat) {
        EXPECT_FALSE(HotKeyPressed()) << "repeat " << repeat;
        testui::Pump();
    }
    // Held for a while, as the release is looked for.
    DWORD start = GetTickCount();
    EXPECT_FALSE(testui::PumpUntil([] { return !HotKeyHeld(); }, 5 * HotKeyReleaseLookMs));
    EXPECT_GE(GetTickCount() - start, 5 * HotKeyReleaseLookMs);
    EXPECT_FALSE(HotKeyPressed());

    Key(false);
    ASSERT_TRUE(testui::PumpUntil([] { return !HotKeyHeld(); })) << "the key's release is seen";
    Key(true);
    EXPECT_TRUE(HotKeyPressed()) << "pressed again at once: a press";
    EXPECT_FALSE(HotKeyPressed());
    Key(false);
    ASSERT_TRUE(testui::PumpUntil([] { return !HotKeyHeld(); }));

    // Taps taken after their key is up: each a press.
    for (int tap = 0; tap < 3; ++tap) {
        Key(true);
        Key(false);
        EXPECT_TRUE(HotKeyPressed()) << "tap " << tap;
        EXPECT_FALSE(HotKeyHeld());
    }
    EXPECT_TRUE(IsWindow(window));
}

// Alt+"?" and Alt+"/" apply the settings again wherever the keyboard focus is on the panel:
// on the switch that a press on the tray icon gave it to, on a fader, on the window itself.
TEST_F(Keyboard, AltQuestionMarkAndAltSlashApplyTheSettingsAgainWhereverTheFocusIs)
{
    ASSERT_EQ(GetFocus(), Panel->sourceSwitch[0]) << "shown from the tray, the focus is on a switch";
    const LPARAM altHeld = 0x20000001;  // the context bit: Alt is down
    for (HWND focus : {Panel->sourceSwitch[0], Panel->masterFader, window}) {
        for (char key : {'?', '/'}) {
            SCOPED_TRACE(testing::Message() << key << " on " << (focus == window ? "the window" : "a control"));
            SetFocus(focus);
            SimClearRequests();
            // As the system delivers Alt and a character to the window with the focus, Alt
            // held down.
            testui::HeldKeys alt({VK_MENU});
            PostMessageA(GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(key), altHeld);
            testsession::PumpAsTheProgram();
            std::vector<SimRequest> sent = testprog::RequestsNamed("SetSettings");
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_TRUE(SameRecord(testprog::RecordOf(sent[0]), Settings));
            EXPECT_EQ(GetFocus(), focus) << "the focus stays where it was";
        }
    }
}

// Ctrl+Alt+O, pressed as the user presses it, shows the hidden panel in front with the
// focus on it and the marks shown; pressed again, it hides the panel.
TEST_F(HotKey, TheHotKeyShowsThePanelInFrontAndHidesIt)
{
    EXPECT_TRUE(HotKeyRegistered());
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_HOTKEY));
    EXPECT_FALSE(testprog::MenuGrayed(window, IDC_HOTKEY));
    EXPECT_EQ(testprog::MenuText(window, IDC_HOTKEY), "&Hotkey Ctrl+Alt+O");
    testsession::HideWithClose(window);

    ASSERT_TRUE(PressUntil([this] { return Shown(); }));
    EXPECT_EQ(GetFocus(), Panel->sourceSwitch[0]);
    EXPECT_TRUE(KitFocusMarkShown(Panel->sourceSwitch[0])) << "shown by a key: the marks show";

    EXPECT_TRUE(testui::HideAndSettle(window, [&] {
        EXPECT_TRUE(PressUntil([this] { return !IsWindowVisible(window); }));
    }));
    EXPECT_TRUE(IsWindow(window));
}

// A second press right after the first, the key up between them, is a press of its own: it
// hides the panel that the first showed. (The time between the two is well within a repeat
// delay of the keyboard.)
TEST_F(HotKey, ASecondPressRightAfterTheFirstHidesThePanelItShowed)
{
    testsession::HideWithClose(window);
    ASSERT_TRUE(PressUntil([this] { return Shown(); }));
    EXPECT_TRUE(testui::HideAndSettle(window, [&] {
        Chord();
        EXPECT_TRUE(testui::PumpUntil([this] { return !IsWindowVisible(window); }, 3000));
    }));
}

// The item turns the key off and on, keeping the choice for the user.
TEST_F(HotKey, TheHotKeyItemTurnsTheKeyOffAndOnAndKeepsTheChoice)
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

// Another thread with a window of its own holds Ctrl+Shift+P, as another program would,
// until it lets it go; the desk's choice is Ctrl+Shift+P.
class HeldByAnother : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        ForgetHotKeyChoice();
        ASSERT_TRUE(WriteUserDword(HotKeyName, 0x0650));  // Ctrl+Shift+P
        holding = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        other = CreateThread(nullptr, 0, Hold, this, 0, nullptr);
        ASSERT_EQ(WaitForSingleObject(holding, testui::WaitLimit), WAIT_OBJECT_0);
        ASSERT_TRUE(held);
    }
    void TearDown() override
    {
        LetGo();
        CloseHandle(holding);
        CloseHandle(release);
        ForgetHotKeyChoice();
    }
    // The other program lets the key go.
    void LetGo()
    {
        if (!other) return;
        SetEvent(release);
        WaitForSingleObject(other, testui::WaitLimit);
        CloseHandle(other);
        other = nullptr;
    }

    HANDLE holding = nullptr, release = nullptr, other = nullptr;
    bool held = false;

private:
    static DWORD WINAPI Hold(void* p)
    {
        HeldByAnother* test = static_cast<HeldByAnother*>(p);
        HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        test->held = RegisterHotKey(owner, 3, MOD_CONTROL | MOD_SHIFT, 'P') != FALSE;
        SetEvent(test->holding);
        WaitForSingleObject(test->release, INFINITE);
        DestroyWindow(owner);
        return 0;
    }
};

// The position of the item of a command in a pop-up.
int PositionOf(HMENU popup, UINT command)
{
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        if (GetMenuItemID(popup, i) == command) return i;
    }
    return -1;
}

}  // namespace

TEST_F(HeldByAnother, AKeyHeldByAnotherProgramGreysTheItemSayingSoWithoutAMessageBox)
{
    testui::MessageBoxCloser boxes;
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(HotKeyRegistered());
    EXPECT_TRUE(testprog::MenuGrayed(window, IDC_HOTKEY));
    EXPECT_FALSE(testprog::MenuChecked(window, IDC_HOTKEY));
    EXPECT_EQ(testprog::MenuText(window, IDC_HOTKEY), "Hotkey Ctrl+Shift+P: in use by another program");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(UserDwordOr(HotKeyName, 77), 0x0650u) << "the choice is kept";
}

// The other program lets the key go while the desk runs: the Config menu, when it opens,
// takes the key, and shows it taken.
TEST_F(HeldByAnother, AKeyFreedByAnotherProgramIsTakenWhenTheConfigMenuOpens)
{
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(HotKeyRefused());
    LetGo();
    EXPECT_FALSE(HotKeyRegistered()) << "nothing asks before the menu opens";

    HMENU config = GetSubMenu(GetMenu(window), 1);
    int item = PositionOf(config, IDC_HOTKEY);
    ASSERT_GE(item, 0);
    {
        testui::MenuDriver driver = testui::MenuDriver::Close();
        TrackPopupMenu(config, TPM_LEFTALIGN | TPM_TOPALIGN, 10, 10, 0, window, nullptr);
        testui::Pump();
        ASSERT_EQ(driver.Opened(), 1);
        EXPECT_FALSE(driver.TimedOut());
        const std::vector<int>& checked = driver.CheckedWhenOpened()[0];
        EXPECT_NE(std::find(checked.begin(), checked.end(), item), checked.end()) << "checked when it opened";
    }
    EXPECT_TRUE(HotKeyRegistered());
    EXPECT_FALSE(testprog::MenuGrayedUnopened(window, IDC_HOTKEY));
    EXPECT_EQ(testprog::MenuTextUnopened(window, IDC_HOTKEY), "&Hotkey Ctrl+Shift+P");
}

// ... and the panel, when it is shown, takes it too.
TEST_F(HeldByAnother, AKeyFreedByAnotherProgramIsTakenWhenThePanelIsShown)
{
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(HotKeyRefused());
    LetGo();
    testsession::ShowFromTray(window);
    EXPECT_TRUE(HotKeyRegistered());
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_HOTKEY));
    EXPECT_FALSE(testprog::MenuGrayed(window, IDC_HOTKEY));
    EXPECT_FALSE(RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_SHIFT, 'P')) << "the desk holds the key";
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
        {0x02BA, 0x02BA, "Ctrl+Key 0xBA"},   {0x0870, 0x0870, "Win+F1"},
        // Without Ctrl, Alt or Win only F1 to F24 and the media keys.
        {0x0039, DefaultHotKey, nullptr},    {0x0439, DefaultHotKey, nullptr},
        {0x0020, DefaultHotKey, nullptr},    {0x0070, 0x0070, "F1"},
        {0x0087, 0x0087, "F24"},             {0x00B3, 0x00B3, "Play/Pause"},
        {0x04AD, 0x04AD, "Shift+Mute"},      {0x00B0, 0x00B0, "Next Track"},
        {0x00B4, DefaultHotKey, nullptr},    {0x0088, DefaultHotKey, nullptr},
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

// A plain key stored as the hotkey would take that key from every program: the desk takes
// the default instead and leaves the key alone, as it does for a malformed value.
TEST(HotKeyValue, AStoredPlainKeyMeansTheDefaultAndLeavesTheKeyToEveryProgram)
{
    testprog::ClearPlacement();
    ForgetHotKeyChoice();
    ASSERT_TRUE(WriteUserDword(HotKeyName, 0x0039));  // the digit 9
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(HotKeyRegistered());
    EXPECT_EQ(testprog::MenuText(window, IDC_HOTKEY), "&Hotkey Ctrl+Alt+O");
    EXPECT_TRUE(RegisterHotKey(nullptr, 9, 0, '9')) << "9 is free for another program";
    UnregisterHotKey(nullptr, 9);
    EXPECT_FALSE(RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_ALT, 'O')) << "the desk holds Ctrl+Alt+O";
    EXPECT_EQ(UserDwordOr(HotKeyName, 77), 0x0039u) << "the stored value stays as the user wrote it";
    ForgetHotKeyChoice();
}
