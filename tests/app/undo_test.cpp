// Undo and redo from the desk's own roads: the File menu's items name the step and are greyed
// when there is none; a drag is one step and keys within a second one more; a drag that loses
// the mouse ends its step; a change that changes nothing, or the card's own rate in "Auto", is
// no step; undo applies the record before the step as one change, and a latency that the
// driver refuses shows the warning and keeps the step; the warning holds no step open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/undo.h"
#include "mixer/panel.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "sim/sim.h"
#include "tests/support/presets.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using testprog::MenuGrayed;
using testprog::MenuText;
using testprog::RecordOf;
using testprog::RequestNamesBesideTicks;
using testprog::RequestsNamed;

namespace {

DWORD Now = 0;
DWORD WINAPI TestClock() { return Now; }

const int MiddleZoneX = 22;  // both sides

// A set request of one switch, as ostractl sends it.
RemoteRequest SwitchOn(uint32_t change)
{
    RemoteRequest request = NewRemoteRequest(RemoteSet);
    request.changes = change;
    if (change == ChangesPhantom) request.phantom = 1;
    if (change == ChangesBoost) request.boost = 1;
    return request;
}

// ostractl's requests from another process, as they reach the desk while its thread is inside
// a message box: sent to its window from a thread of their own, which then closes the box.
struct Sender {
    HWND desk;
    HWND box;
    std::vector<RemoteRequest> requests;
};

DWORD WINAPI SendThenClose(void* context)
{
    Sender* sender = static_cast<Sender*>(context);
    for (const RemoteRequest& request : sender->requests) {
        COPYDATASTRUCT data = {RemoteRequestTag, sizeof(request), const_cast<RemoteRequest*>(&request)};
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(sender->desk, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK, 20000, &answer);
    }
    testui::DialogDriver::Press(sender->box, IDOK);
    return 0;
}

class DeskUndo : public ::testing::Test {
protected:
    void Begin(const std::string& scenario = "")
    {
        testprog::ClearPlacement();
        UndoClock = TestClock;
        Now = 100000;
        window = testprog::Start(scenario);
        ASSERT_NE(window, nullptr);
        KillTimer(window, MeterTimerId);
        SimClearRequests();
    }
    void TearDown() override
    {
        UndoClock = GetTickCount;
        testprog::ClearPlacement();
    }

    void Command(int id) { SendMessageA(window, WM_COMMAND, id, 0); }
    MixerSettings LastSent() { return RecordOf(RequestsNamed("SetSettings").back()); }

    testpresets::OwnPresetsFolder own;
    HWND window = nullptr;
};

}  // namespace

TEST_F(DeskUndo, TheItemsNameTheStepAndAreGreyedWhenThereIsNone)
{
    Begin();
    const MixerSettings start = Settings;
    EXPECT_TRUE(MenuGrayed(window, IDC_UNDO));
    EXPECT_TRUE(MenuGrayed(window, IDC_REDO));
    EXPECT_EQ(MenuText(window, IDC_UNDO), "&Undo\tCtrl+Z");
    EXPECT_EQ(MenuText(window, IDC_REDO), "&Redo\tCtrl+Y");

    testsession::Click(Panel->phantomSwitch);
    EXPECT_FALSE(MenuGrayed(window, IDC_UNDO));
    EXPECT_EQ(MenuText(window, IDC_UNDO), "&Undo phantom power\tCtrl+Z");
    EXPECT_TRUE(MenuGrayed(window, IDC_REDO));
    MixerSettings phantom = Settings;

    SimClearRequests();
    Command(IDC_UNDO);
    EXPECT_EQ(RequestNamesBesideTicks(), "SetSettings") << "one change; the latency as it was";
    EXPECT_TRUE(SameRecord(LastSent(), start));
    EXPECT_EQ(testsession::PanelDisagreement(window), "");
    EXPECT_TRUE(MenuGrayed(window, IDC_UNDO));
    EXPECT_EQ(MenuText(window, IDC_REDO), "&Redo phantom power\tCtrl+Y");

    SimClearRequests();
    Command(IDC_REDO);
    EXPECT_TRUE(SameRecord(LastSent(), phantom));
    Command(IDC_UNDO);

    // A command that changes nothing is no step and leaves redo; one that changes ends it.
    Command(IDC_WHEEL_1);
    EXPECT_FALSE(MenuGrayed(window, IDC_REDO));
    Command(IDC_LATENCY_256);
    EXPECT_EQ(MenuText(window, IDC_UNDO), "&Undo latency\tCtrl+Z");
    EXPECT_TRUE(MenuGrayed(window, IDC_REDO));
    SimClearRequests();
    Command(IDC_UNDO);
    EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency GetLatency SetSettings") << "the latency by its own request";
    EXPECT_TRUE(SameRecord(LastSent(), start));
}

TEST_F(DeskUndo, ADragIsOneStepKeysWithinASecondAnotherAndTheCardsOwnRateNone)
{
    Begin();
    testsession::ShowFromTray(window);
    ASSERT_TRUE(testui::PumpUntil([this] { return GetForegroundWindow() == window; }));
    const MixerSettings start = Settings;
    HWND fader = Panel->masterFader;
    SendMessageA(fader, WM_MOUSEMOVE, 0, testui::Point(MiddleZoneX, 30));
    SendMessageA(fader, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(MiddleZoneX, 30));
    for (int y : {40, 50, 60, 70}) {
        SendMessageA(fader, WM_MOUSEMOVE, MK_LBUTTON, testui::Point(MiddleZoneX, y));
        testui::Pump();
        Now += 20;
    }
    SendMessageA(fader, WM_LBUTTONUP, 0, testui::Point(MiddleZoneX, 80));
    testui::Pump();
    const MixerSettings dragged = Settings;
    ASSERT_NE(dragged.masterLeft, start.masterLeft);

    for (int i = 0; i < 5; ++i) {
        SendMessageA(fader, WM_KEYDOWN, VK_UP, 0);
        testui::Pump();
        Now += 400;
    }
    const MixerSettings keyed = Settings;
    Now += 1000;
    SendMessageA(fader, WM_KEYDOWN, VK_DOWN, 0);
    testui::Pump();

    // The card's rate, moved by the card in "Auto", is no step.
    SimStatusBlock()->sampleRate = 32000;
    testprog::Ticks(1);
    ASSERT_EQ(Settings.sampleRate, 32000);

    EXPECT_EQ(UndoHistory().done, 3) << "the drag, the five keys, the key a second later";
    SimClearRequests();
    for (const MixerSettings* expected : {&keyed, &dragged, &start}) {
        Command(IDC_UNDO);
        MixerSettings want = *expected;
        want.sampleRate = 32000;  // "Auto": the card's rate stays
        EXPECT_TRUE(SameRecord(LastSent(), want));
        EXPECT_EQ(MenuText(window, IDC_REDO), "&Redo master level\tCtrl+Y");
    }
    EXPECT_EQ(RequestsNamed("SetSettings").size(), 3u);
    EXPECT_TRUE(MenuGrayed(window, IDC_UNDO));
}

TEST_F(DeskUndo, ALatencyThatTheDriverRefusesShowsTheWarningAndKeepsTheStep)
{
    Begin("fail=SetLatency;record=14:256");
    ASSERT_EQ(Settings.latency, 256);
    Command(IDC_FACTORY_DEFAULT);
    ASSERT_EQ(Settings.latency, 1024);
    EXPECT_EQ(MenuText(window, IDC_UNDO), "&Undo Factory Default\tCtrl+Z");

    SimClearRequests();
    {
        testui::MessageBoxCloser boxes(IDCANCEL);
        Command(IDC_UNDO);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, "Warning : Latency change failed !");
    }
    EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency") << "refused: nothing more";
    EXPECT_EQ(Settings.latency, 1024);
    EXPECT_EQ(MenuText(window, IDC_UNDO), "&Undo Factory Default\tCtrl+Z") << "the step stays";
    EXPECT_TRUE(MenuGrayed(window, IDC_REDO));
}

// A drag whose fader loses the mouse before the release ends its step: another window takes the
// mouse, or the system cancels the drag (as when a box comes up). The fader's next key, within a
// second, is a step of its own, and undo takes back that key alone.
TEST_F(DeskUndo, ADragThatLosesTheMouseWithoutAReleaseEndsItsStep)
{
    Begin();
    testsession::ShowFromTray(window);
    ASSERT_TRUE(testui::PumpUntil([this] { return GetForegroundWindow() == window; }));
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    struct Way {
        const char* what;
        std::function<void()> lose;
    };
    const Way ways[] = {
        {"another window takes the mouse", [other] { SetCapture(other); }},
        {"the system cancels the drag", [this] { SendMessageA(window, WM_CANCELMODE, 0, 0); }},
    };
    HWND fader = Panel->masterFader;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const int steps = UndoHistory().done;
        SendMessageA(fader, WM_MOUSEMOVE, 0, testui::Point(MiddleZoneX, 30));
        SendMessageA(fader, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(MiddleZoneX, 30));
        SendMessageA(fader, WM_MOUSEMOVE, MK_LBUTTON, testui::Point(MiddleZoneX, 60));
        testui::Pump();
        ASSERT_EQ(GetCapture(), fader);
        const MixerSettings dragged = Settings;

        way.lose();
        testui::Pump();
        EXPECT_NE(GetCapture(), fader);
        Now += 100;
        SendMessageA(fader, WM_KEYDOWN, VK_UP, 0);
        testui::Pump();
        ReleaseCapture();

        EXPECT_EQ(UndoHistory().done, steps + 2) << "the drag, then the key";
        SimClearRequests();
        Command(IDC_UNDO);
        EXPECT_TRUE(SameRecord(LastSent(), dragged)) << "undo takes back the key alone";
        Command(IDC_REDO);
        Now += 2000;
    }
    DestroyWindow(other);
}

// The latency warning's box is up (the driver refused a latency from the menu) while ostractl
// changes phantom power, then the boost: each is a step of its own, named after its switch, as
// it would be without the box; the refused latency is none.
TEST_F(DeskUndo, ChangesFromOstractlWhileTheLatencyWarningIsUpAreStepsOfTheirOwn)
{
    Begin("fail=SetLatency");
    Sender sender = {window, nullptr, {SwitchOn(ChangesPhantom), SwitchOn(ChangesBoost)}};
    HANDLE thread = nullptr;
    testui::DialogDriver boxes([&](const testui::DialogDriver::Seen& seen) {
        if (thread) return;
        sender.box = seen.window;
        thread = CreateThread(nullptr, 0, SendThenClose, &sender, 0, nullptr);
    });
    Command(IDC_LATENCY_64);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);

    ASSERT_EQ(boxes.Dialogs().size(), 1u);
    EXPECT_EQ(boxes.Dialogs()[0].caption, "Warning : Latency change failed !");
    EXPECT_EQ(Settings.phantom, 1);
    EXPECT_EQ(Settings.micBoost, 1);
    const ChangeHistory& history = UndoHistory();
    ASSERT_EQ(history.done, 2);
    EXPECT_STREQ(history.steps[0].name, "phantom power");
    EXPECT_STREQ(history.steps[1].name, "microphone boost");
    Command(IDC_UNDO);
    EXPECT_EQ(Settings.micBoost, 0);
    EXPECT_EQ(Settings.phantom, 1) << "the boost alone taken back";
}
