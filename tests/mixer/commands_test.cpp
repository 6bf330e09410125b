// Menu commands, switch clicks and fader moves: what they change in the record and what
// reaches the card.
#include <gtest/gtest.h>

#include <string.h>

#include "app/mainwnd.h"
#include "kit/kit.h"
#include "kit/smalltext.h"
#include "kit/toggle.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using testprog::RecordOf;
using testprog::RequestNames;
using testprog::RequestsNamed;

namespace {

using testsession::LabelText;

// Begin starts the program with a scenario string for the simulated card. Tests then drive it
// through WM_COMMAND, clicks and scrolls, and read the global Settings record, the Panel's
// controls and the logged requests.
class Commands : public ::testing::Test {
protected:
    void Begin(const std::string& scenario = "")
    {
        testprog::ClearPlacement();
        window = testprog::Start(scenario);
        ASSERT_NE(window, nullptr);
        // The meter tick has tests of its own. Here its timer would put a RefreshStatus among
        // a command's requests whenever 33 ms pass between a click and the check that follows.
        KillTimer(window, MeterTimerId);
        // Clearing the log here drops the requests made during start, so each test checks only the
        // requests its own steps cause.
        SimClearRequests();
    }
    void Command(int id) { SendMessageA(window, WM_COMMAND, id, 0); }
    // A left click on a control: press and release at its middle, then the posted
    // notification reaches the main window.
    void Click(HWND control)
    {
        SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(5, 5));
        // The switch posts its notification, so Pump is needed for the main window to handle it
        // before the test checks requests.
        SendMessageA(control, WM_LBUTTONUP, 0, testui::Point(5, 5));
        testui::Pump();
    }
    // Decodes the most recent SetSettings request. back() on an empty list is undefined, so this
    // is used only after a SetSettings has been logged.
    MixerSettings LastSent() { return RecordOf(RequestsNamed("SetSettings").back()); }
    HWND window = nullptr;
};

}  // namespace

TEST_F(Commands, FactoryDefaultSendsTheDefaultsTwiceAroundTheDriversResetLatency)
{
    Begin("reset_latency=256");
    // A non-default latency and two changed record words are applied first, so the factory default
    // has real changes to undo. The log is cleared so only the reset's requests are checked.
    Command(IDC_LATENCY_128);
    Settings.phantom = 1;
    Settings.reserved[3] = 77;
    ApplySettings(window);
    SimClearRequests();

    Command(IDC_FACTORY_DEFAULT);

    // The defaults are sent both before and after the driver's latency reset.
    EXPECT_EQ(RequestNames(), "SetSettings SetLatency SetSettings");
    SimRequest latency = RequestsNamed("SetLatency")[0];
    EXPECT_EQ(latency.words[4], 256u);  // word 6
    EXPECT_EQ(latency.words[5], 0u);    // word 7: flag 0
    // Both records equal the defaults, including reserved[3], which was set to 77 before the
    // reset.
    for (const SimRequest& r : RequestsNamed("SetSettings")) EXPECT_TRUE(SameRecord(RecordOf(r), testprog::Defaults()));
    // The record ends at 1024 and the menu mark moves there, not to the 256 the reset reported.
    EXPECT_EQ(Settings.latency, 1024);
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_LATENCY_1024));
    EXPECT_FALSE(testprog::MenuChecked(window, IDC_LATENCY_128));
}

TEST_F(Commands, AfterFactoryDefaultEveryControlIsSetAgain)
{
    Begin();
    std::vector<HWND> controls = {Panel->sourceSwitch[0], Panel->sourceSwitch[3], Panel->boostSwitch,
                                  Panel->phantomSwitch,   Panel->monitorSwitch,   Panel->strips[0]->fader,
                                  Panel->strips[1]->label, Panel->masterFader,     Panel->masterLabel};
    // The spy logs messages to the listed controls; each one must receive at least one message
    // during the reset.
    testui::MessageSpy spy(controls);
    Command(IDC_FACTORY_DEFAULT);
    for (HWND c : controls) EXPECT_FALSE(spy.To(c).empty()) << GetWindowLongA(c, GWL_ID);
}

TEST_F(Commands, ALatencyChoiceKeepsWhatTheDriverReports)
{
    Begin("latency_report=512");
    Command(IDC_LATENCY_256);
    // The requested latency is set with flag 1 (the reset used 0), then read back, then the record
    // is applied.
    EXPECT_EQ(RequestNames(), "SetLatency GetLatency SetSettings");
    SimRequest set = RequestsNamed("SetLatency")[0];
    EXPECT_EQ(set.words[4], 256u);
    EXPECT_EQ(set.words[5], 1u);
    // The record, the sent record and the menu all take the reported 512, not the requested 256.
    EXPECT_EQ(Settings.latency, 512);
    EXPECT_EQ(LastSent().latency, 512);
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_LATENCY_512));
    EXPECT_FALSE(testprog::MenuChecked(window, IDC_LATENCY_256));
}

TEST_F(Commands, ARefusedLatencyShowsTheWarningAndKeepsTheOldLatency)
{
    // Both box answers give the same outcome. The program is started only on the first pass, and
    // the second pass reuses its window.
    for (int button : {IDOK, IDCANCEL}) {
        testui::MessageBoxCloser boxes(button);
        if (!window) Begin("fail=SetLatency");
        SimClearRequests();
        Command(IDC_LATENCY_64);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, "Warning : Latency change failed !");
        EXPECT_EQ(boxes.Boxes()[0].text,
                  "Please *STOP* and *CLOSE* all current Audio applications and then try again");
        // A refused SetLatency is followed by no GetLatency, but the unchanged record is still
        // applied.
        EXPECT_EQ(RequestNames(), "SetLatency SetSettings");
        EXPECT_EQ(Settings.latency, 1024);
        EXPECT_TRUE(testprog::MenuChecked(window, IDC_LATENCY_1024));
        EXPECT_FALSE(testprog::MenuChecked(window, IDC_LATENCY_64));
    }
}

TEST_F(Commands, MenuCommandsSetTheirWordAndApply)
{
    Begin();
    struct Case {
        int id;
        // A pointer to member picks the record word that each case checks.
        int32_t MixerSettings::*word;
        int32_t value;
        UINT marked;
    } cases[] = {
        {IDC_RATE_48000, &MixerSettings::sampleRate, 48000, IDC_RATE_48000},
        {IDC_RATE_32000, &MixerSettings::sampleRate, 32000, IDC_RATE_32000},
        {IDC_RATE_44100, &MixerSettings::sampleRate, 44100, IDC_RATE_44100},
        {IDC_WHEEL_2, &MixerSettings::wheelStep, 2, IDC_WHEEL_2},
        {IDC_WHEEL_4, &MixerSettings::wheelStep, 4, IDC_WHEEL_4},
        {IDC_WHEEL_8, &MixerSettings::wheelStep, 8, IDC_WHEEL_8},
        {IDC_WHEEL_16, &MixerSettings::wheelStep, 16, 0},
        {IDC_WHEEL_1, &MixerSettings::wheelStep, 1, IDC_WHEEL_1},
    };
    for (const Case& c : cases) {
        SimClearRequests();
        Command(c.id);
        EXPECT_EQ(RequestNames(), "SetSettings") << c.id;
        EXPECT_EQ(LastSent().*c.word, c.value) << c.id;
        if (c.marked) {
            EXPECT_TRUE(testprog::MenuChecked(window, c.marked)) << c.id;
        }
    }
    // The last case leaves the global WheelStep at 1.
    EXPECT_EQ(WheelStep, 1);
}

TEST_F(Commands, TheLockCommandTogglesTheModeAndTheRateItems)
{
    Begin();
    EXPECT_EQ(testprog::MenuText(window, IDC_RATE_LOCK), "Auto");
    EXPECT_TRUE(testprog::MenuGrayed(window, IDC_RATE_32000));
    Command(IDC_RATE_LOCK);
    EXPECT_EQ(LastSent().rateLock, 1);
    EXPECT_EQ(testprog::MenuText(window, IDC_RATE_LOCK), "Lock");
    EXPECT_FALSE(testprog::MenuGrayed(window, IDC_RATE_32000));
    Command(IDC_RATE_LOCK);
    EXPECT_EQ(LastSent().rateLock, 0);
    EXPECT_EQ(testprog::MenuText(window, IDC_RATE_LOCK), "Auto");
    EXPECT_TRUE(testprog::MenuGrayed(window, IDC_RATE_32000));
}

TEST_F(Commands, CommandsWithoutAMeaningStillApplyTheUnchangedRecord)
{
    Begin();
    // IDC_REAPPLY and ids with no meaning each still send exactly one SetSettings, carrying the
    // record unchanged.
    for (int id : {IDC_REAPPLY, 9999, 0x650, 0x6F0, 0x7FF}) {
        MixerSettings before = Settings;
        SimClearRequests();
        Command(id);
        EXPECT_EQ(RequestNames(), "SetSettings") << id;
        EXPECT_TRUE(SameRecord(LastSent(), before)) << id;
    }
}

TEST_F(Commands, AClickOnTheBoostSwitchTurnsTheBoostOnAtTheCard)
{
    Begin();
    Click(Panel->boostSwitch);
    EXPECT_EQ(RequestNames(), "SetSettings");
    EXPECT_EQ(LastSent().micBoost, 1);
    EXPECT_EQ(SendMessageA(Panel->boostSwitch, BM_GETCHECK, 0, 0), 1);
    Click(Panel->boostSwitch);
    EXPECT_EQ(LastSent().micBoost, 0);
}

TEST_F(Commands, PreampSwitchesSetTheirWords)
{
    Begin();
    Click(Panel->phantomSwitch);
    EXPECT_EQ(LastSent().phantom, 1);
    Click(Panel->monitorSwitch);  // on by default
    // Starting from on, the first click sends inputMonitor 0 and leaves the switch unchecked.
    EXPECT_EQ(LastSent().inputMonitor, 0);
    EXPECT_EQ(SendMessageA(Panel->monitorSwitch, BM_GETCHECK, 0, 0), 0);
}

TEST_F(Commands, ASourceSwitchSelectsItsSourceAndTheOthersGoOff)
{
    Begin();
    Click(Panel->sourceSwitch[2]);
    EXPECT_EQ(LastSent().inputSource, 2);
    // The source switches act as one exclusive set: only the clicked switch stays on.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SendMessageA(Panel->sourceSwitch[i], BM_GETCHECK, 0, 0), i == 2 ? 1 : 0);
}

TEST_F(Commands, AClickOnTheSelectedSourcePutsItsSwitchBackOn)
{
    Begin();
    Click(Panel->sourceSwitch[0]);  // line, already selected
    EXPECT_EQ(Settings.inputSource, 0);
    // The click would flip the selected switch off, but it is back on afterwards, with the source
    // unchanged and one SetSettings still sent.
    EXPECT_EQ(SendMessageA(Panel->sourceSwitch[0], BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(RequestNames(), "SetSettings");
}

TEST_F(Commands, AFaderMoveReachesTheRecordTheThumbsTheLabelAndTheCard)
{
    Begin();
    HWND fader = Panel->strips[0]->fader;
    // Hover over the left zone, then a wheel notch down over it.
    SendMessageA(fader, WM_MOUSEMOVE, 0, testui::Point(3, 60));
    POINT p = {3, 60};
    ClientToScreen(fader, &p);
    // WM_MOUSEWHEEL takes screen coordinates, hence ClientToScreen. A negative delta is one notch
    // down.
    SendMessageA(fader, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(p.x, p.y));
    testui::Pump();
    EXPECT_EQ(Settings.fader[0].left, 7);
    EXPECT_EQ(Settings.fader[0].right, 8);
    EXPECT_EQ(LastSent().fader[0].left, 7);
    // SBM_GETPOS packs the left value in the low word and the right value in the high word.
    EXPECT_EQ(SendMessageA(fader, SBM_GETPOS, 0, 0), MAKELONG(7, 8));
    EXPECT_EQ(LabelText(Panel->strips[0]->label), "+10.5");
}

TEST_F(Commands, AScrollFromAControlThatIsNoFaderChangesNoWordButApplies)
{
    Begin();
    for (int id : {0x7FF, 0x703, 0x7A0, 0x600}) {
        // Each id is given to a plain child created with that id. A WM_VSCROLL naming it changes
        // no word but still sends one SetSettings.
        HWND other = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, window, reinterpret_cast<HMENU>(id),
                                     nullptr, nullptr);
        MixerSettings before = Settings;
        SimClearRequests();
        SendMessageA(window, WM_VSCROLL, 0, reinterpret_cast<LPARAM>(other));
        EXPECT_EQ(RequestNames(), "SetSettings") << id;
        EXPECT_TRUE(SameRecord(Settings, before)) << id;
        // Each window is destroyed before the next pass creates another.
        DestroyWindow(other);
    }
}
