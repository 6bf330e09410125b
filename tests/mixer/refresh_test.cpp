// The refresh of controls and menu marks from the working record: only what differs from
// the shadow is touched, and a shadow of 0xFF bytes touches everything.
#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/smalltext.h"
#include "mixer/panel.h"
#include "mixer/refresh.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

namespace {

// The fourteen controls in the order of the panel's table, so a spy on them sees every message a
// refresh sends.
std::vector<HWND> AllControls()
{
    return {Panel->sourceSwitch[0], Panel->sourceSwitch[1], Panel->sourceSwitch[2], Panel->sourceSwitch[3],
            Panel->boostSwitch,     Panel->phantomSwitch,   Panel->monitorSwitch,   Panel->strips[0]->fader,
            Panel->strips[0]->label, Panel->strips[1]->fader, Panel->strips[1]->label, Panel->masterFader,
            Panel->masterLabel,     Panel->rateReadout};
}

using testsession::LabelText;

class Refresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        window = testprog::Start();
        ASSERT_NE(window, nullptr);
    }
    HWND window = nullptr;
};

}  // namespace

TEST(ValueTexts, StripGainsAndMasterLevelsInStepsOfOneAndAHalfDecibels)
{
    struct Case {
        int position;
        const char* strip;
        const char* master;
    } cases[] = {
        {0, "0 dB", "-48.0"},      {1, "+1.5", "-46.5"},   {2, "+3.0", "-45.0"},     {7, "+10.5", "-37.5"},
        {8, "+12.0", "-36.0"},     {12, "+18.0", "-30.0"}, {16, "+24.0", "-24.0"},   {31, "+46.5", "-1.5"},
        {32, "+48.0", "0 dB"},     {33, "+49.5", "-98302.5"}, {-1, "+98302.5", "-49.5"},
        {0x10000, "0 dB", "-48.0"}, {INT_MIN, "0 dB", "-48.0"}, {INT_MAX, "+98302.5", "-49.5"},
    };
    // Strip text is position × 1.5 with a plus sign, and master text is 32 minus the position,
    // times 1.5, below 0 dB; both read 0 dB at zero. Positions are taken as 16-bit unsigned, so -1
    // and INT_MAX become 65535, and 65535 × 1.5 = 98302.5; 0x10000 and INT_MIN become 0. For the
    // master, 33 gives 32 - 33 = -1, which wraps to 65535, while -1 gives 32 - 65535, which wraps
    // to 33 and shows -49.5.
    for (const Case& c : cases) {
        // Thirty-two characters hold the longest text, +98302.5, with room to spare.
        char buffer[32];
        EXPECT_STREQ(StripGainText(c.position, buffer), c.strip) << c.position;
        EXPECT_STREQ(MasterLevelText(c.position, buffer), c.master) << c.position;
    }
}

TEST_F(Refresh, AShadowOfFFBytesSetsEveryControlAndEveryMenuGroup)
{
    testui::MessageSpy spy(AllControls());
    InvalidateShadow();
    ApplySettings(window);
    for (HWND control : AllControls()) {
        if (control == Panel->rateReadout) continue;  // the readout follows the card, not the record
        EXPECT_FALSE(spy.To(control).empty()) << GetWindowLongA(control, GWL_ID);
    }
    EXPECT_EQ(spy.To(Panel->strips[0]->label).size(), 2u);  // left text, then right text
    // The menu's marks are set by the apply itself, before any pop-up opens.
    EXPECT_TRUE(testprog::MenuCheckedUnopened(window, IDC_WHEEL_1));
    EXPECT_TRUE(testprog::MenuCheckedUnopened(window, IDC_LATENCY_1024));
    EXPECT_TRUE(testprog::MenuCheckedUnopened(window, IDC_RATE_44100));
    // WheelStep follows the record's wheel step on each apply.
    EXPECT_EQ(WheelStep, 1);
}

TEST_F(Refresh, MovingOneSideOfTheOutputStripTouchesOnlyThatFaderAndItsLabel)
{
    testui::MessageSpy spy(AllControls());
    // Only the left side of the output strip changes. The fader still gets both sides, 3 and the
    // unchanged 8, in one SBM_SETPOS, and the label shows the moved side: 3 × 1.5 = +4.5.
    Settings.fader[1].left = 3;
    ApplySettings(window);
    ASSERT_EQ(spy.Entries().size(), 2u);
    EXPECT_EQ(spy.Entries()[0].window, Panel->strips[1]->fader);
    EXPECT_EQ(spy.Entries()[0].message, UINT(SBM_SETPOS));
    EXPECT_EQ(spy.Entries()[0].lParam, MAKELONG(3, 8));
    EXPECT_EQ(spy.Entries()[0].wParam, WPARAM(MAKELONG(3, 8)));
    EXPECT_EQ(spy.Entries()[1].window, Panel->strips[1]->label);
    EXPECT_EQ(spy.Entries()[1].text, "+4.5");
    EXPECT_EQ(LabelText(Panel->strips[1]->label), "+4.5");
}

TEST_F(Refresh, WhenBothSidesMoveTheLabelShowsTheRightSide)
{
    Settings.masterLeft = 20;
    Settings.masterRight = 31;
    ApplySettings(window);
    EXPECT_EQ(SendMessageA(Panel->masterFader, SBM_GETPOS, 0, 0), MAKELONG(20, 31));
    // The label takes the right side, 31: (31 - 32) × 1.5 = -1.5.
    EXPECT_EQ(LabelText(Panel->masterLabel), "-1.5");
}

TEST_F(Refresh, AnUnchangedRecordTouchesNothing)
{
    testui::MessageSpy spy(AllControls());
    // The record already equals the shadow left by the start's apply, so a second apply finds
    // nothing to send.
    ApplySettings(window);
    EXPECT_TRUE(spy.Entries().empty());
}

TEST_F(Refresh, ASourceChangeSetsAllFourSourceSwitches)
{
    testui::MessageSpy spy(AllControls());
    Settings.inputSource = 2;
    ApplySettings(window);
    // The four switches act as one group: all four are set, and only the one at the new source
    // index is checked.
    ASSERT_EQ(spy.Entries().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spy.Entries()[i].window, Panel->sourceSwitch[i]);
        EXPECT_EQ(spy.Entries()[i].wParam, WPARAM(i == 2));
    }
}

TEST_F(Refresh, MenuGroupsMarkOnlyValuesOfTheirTables)
{
    struct Case {
        int wheelStep, latency, sampleRate;
        UINT wheelItem, latencyItem, rateItem;  // 0: no mark in the group
    } cases[] = {
        {2, 48, 48000, IDC_WHEEL_2, IDC_LATENCY_48, IDC_RATE_48000},
        {16, 2048, 32000, 0, IDC_LATENCY_2048, IDC_RATE_32000},
        {3, 100, 96000, 0, 0, 0},
        {0, -1, 0, 0, 0, 0},
        {INT_MAX, INT_MIN, INT_MIN, 0, 0, 0},
    };
    // A value outside a group's table, such as wheel step 16, latency 100 or rate 96000, leaves
    // that group with no mark.
    const UINT wheel[] = {IDC_WHEEL_1, IDC_WHEEL_2, IDC_WHEEL_4, IDC_WHEEL_8};
    const UINT latency[] = {IDC_LATENCY_48,  IDC_LATENCY_64,   IDC_LATENCY_128, IDC_LATENCY_256,
                            IDC_LATENCY_512, IDC_LATENCY_1024, IDC_LATENCY_2048};
    const UINT rate[] = {IDC_RATE_48000, IDC_RATE_44100, IDC_RATE_32000};
    for (const Case& c : cases) {
        Settings.wheelStep = c.wheelStep;
        Settings.latency = c.latency;
        Settings.sampleRate = c.sampleRate;
        ApplySettings(window);
        // Marked by the apply, and the same when the menu opens.
        for (bool opened : {false, true}) {
            auto checked = [&](UINT id) {
                return opened ? testprog::MenuChecked(window, id) : testprog::MenuCheckedUnopened(window, id);
            };
            for (UINT id : wheel) EXPECT_EQ(checked(id), id == c.wheelItem) << c.wheelStep << " " << opened;
            for (UINT id : latency) EXPECT_EQ(checked(id), id == c.latencyItem) << c.latency << " " << opened;
            for (UINT id : rate) EXPECT_EQ(checked(id), id == c.rateItem) << c.sampleRate << " " << opened;
        }
        // WheelStep takes the record's value even when the menu has no item for it, from 0 up to
        // INT_MAX.
        EXPECT_EQ(WheelStep, c.wheelStep);
    }
}

TEST_F(Refresh, TheLockItemNamesTheModeAndEnablesTheRatesOnlyWhenLocked)
{
    struct Case {
        int rateLock;
        const char* text;
        bool grayed;
    } cases[] = {{1, "Lock", false}, {0, "Auto", true}, {5, "Lock", false}, {-1, "Lock", false},
                 {INT_MIN, "Lock", false}, {0, "Auto", true}};
    // Only 0 means Auto and grays the three rate items; any other value, negative or large, means
    // Lock. The final 0 follows INT_MIN, so a change back from Lock to Auto is checked too.
    for (const Case& c : cases) {
        Settings.rateLock = c.rateLock;
        ApplySettings(window);
        EXPECT_EQ(testprog::MenuTextUnopened(window, IDC_RATE_LOCK), c.text) << c.rateLock;
        for (UINT id : {IDC_RATE_48000, IDC_RATE_44100, IDC_RATE_32000}) {
            EXPECT_EQ(testprog::MenuGrayedUnopened(window, id), c.grayed) << c.rateLock;
        }
        EXPECT_EQ(testprog::MenuText(window, IDC_RATE_LOCK), c.text) << c.rateLock << ", opened";
        EXPECT_EQ(testprog::MenuGrayed(window, IDC_RATE_32000), c.grayed) << c.rateLock << ", opened";
    }
}

TEST(RefreshFromDriver, ARecordWithOddWordsIsShownWithoutHarm)
{
    // Words the driver might send that no command produces.
    testprog::ClearPlacement();
    HWND hwnd = testprog::Start("record=0:7,1:2,2:-1,3:17,6:100,7:-100,12:100000,13:-5,15:0,16:9");
    ASSERT_NE(hwnd, nullptr);
    // The record's source matches none of the four switches, so all of them stay unchecked.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SendMessageA(Panel->sourceSwitch[i], BM_GETCHECK, 0, 0), 0);
    // Positions reach the fader as they stand: left 100, right -100.
    EXPECT_EQ(SendMessageA(Panel->strips[0]->fader, SBM_GETPOS, 0, 0), MAKELONG(100, -100));
    // The label shows the right side. -100 as 16 bits is 65436, and 65436 × 1.5 = 98154.
    EXPECT_EQ(LabelText(Panel->strips[0]->label), "+98154.0");  // -100 as 16 bits
    // WheelStep takes 0 from the record, a value no wheel item has.
    EXPECT_EQ(WheelStep, 0);
    // The lock word here is not 0, so the item reads Lock.
    EXPECT_EQ(testprog::MenuText(hwnd, IDC_RATE_LOCK), "Lock");
}
