// The panel's fourteen controls: classes, ids, places, sizes, and what they show after
// the first apply.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/mainwnd.h"
#include "kit/digitex.h"
#include "kit/dualfader.h"
#include "kit/kit.h"
#include "kit/smalltext.h"
#include "kit/toggle.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

namespace {

// The 64-byte buffer holds every class name checked here; GetClassNameA cuts off any longer name.
std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// GetWindowRect gives screen coordinates. Mapping its two corners, as two POINTs, from the screen
// into the parent gives the client-area place that the rows list.
RECT PlaceIn(HWND parent, HWND child)
{
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

using testsession::LabelText;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        window = testprog::Start();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(Panel, nullptr);
    }
    HWND window = nullptr;
};

}  // namespace

TEST_F(PanelTest, EveryControlSitsAtItsPlaceWithItsClassIdAndSize)
{
    struct Row {
        HWND control;
        const char* cls;
        int id, x, y, width, height;
    } rows[] = {
        {Panel->sourceSwitch[0], "Zel_TogleClass", 0x610, 40, 94, 78, 11},
        {Panel->sourceSwitch[1], "Zel_TogleClass", 0x611, 40, 108, 78, 11},
        {Panel->sourceSwitch[2], "Zel_TogleClass", 0x612, 40, 122, 78, 11},
        {Panel->sourceSwitch[3], "Zel_TogleClass", 0x613, 40, 136, 78, 11},
        {Panel->boostSwitch, "Zel_TogleClass", 0x620, 128, 94, 78, 15},
        {Panel->phantomSwitch, "Zel_TogleClass", 0x630, 128, 112, 78, 14},
        {Panel->monitorSwitch, "Zel_TogleClass", 0x640, 128, 130, 81, 15},
        {Panel->strips[0]->fader, "Zel_DBLVSClass", 0x700, 36, 172, 45, 132},
        {Panel->strips[0]->label, "Zel_SmallTextClass", 0x800, 42, 308, 28, 12},
        {Panel->strips[1]->fader, "Zel_DBLVSClass", 0x701, 102, 172, 45, 132},
        {Panel->strips[1]->label, "Zel_SmallTextClass", 0x801, 108, 308, 28, 12},
        {Panel->masterFader, "Zel_DBLVSClass", 0x702, 168, 172, 45, 132},
        {Panel->masterLabel, "Zel_SmallTextClass", 0x902, 174, 308, 30, 12},
        {Panel->rateReadout, "Zel_DigitExClass", 0x900, 174, 349, 36, 14},
    };
    std::set<int> ids;
    RECT client;
    GetClientRect(window, &client);
    for (const Row& r : rows) {
        ASSERT_TRUE(IsWindow(r.control)) << r.id;
        EXPECT_EQ(GetParent(r.control), window);
        EXPECT_EQ(ClassOf(r.control), r.cls) << r.id;
        EXPECT_EQ(GetWindowLongA(r.control, GWL_ID), r.id);
        EXPECT_TRUE(GetWindowLongA(r.control, GWL_STYLE) & WS_VISIBLE) << r.id;
        RECT rc = PlaceIn(window, r.control);
        EXPECT_EQ(rc.left, r.x) << r.id;
        EXPECT_EQ(rc.top, r.y) << r.id;
        EXPECT_EQ(rc.right - rc.left, r.width) << r.id;
        EXPECT_EQ(rc.bottom - rc.top, r.height) << r.id;
        // Each control must lie wholly inside the window's client area.
        EXPECT_LE(rc.right, client.right) << r.id;
        EXPECT_LE(rc.bottom, client.bottom) << r.id;
        ids.insert(r.id);
        // Only the faders carry 0x700 in bits 8 to 11.
        EXPECT_EQ((r.id & 0x0F00) == 0x700, std::string(r.cls) == "Zel_DBLVSClass") << r.id;
    }
    // Fourteen distinct ids show that no two controls share one.
    EXPECT_EQ(ids.size(), 14u);
    EXPECT_EQ(Panel->strips[0]->index, 0);
    EXPECT_EQ(Panel->strips[1]->index, 1);

    // No two controls overlap.
    for (const Row& a : rows) {
        for (const Row& b : rows) {
            if (a.control == b.control) continue;
            // Windows rectangles exclude their right and bottom edges, so controls that only touch
            // do not count as overlapping. Each pair is checked both ways round.
            RECT ra = PlaceIn(window, a.control), rb = PlaceIn(window, b.control), both;
            EXPECT_FALSE(IntersectRect(&both, &ra, &rb)) << a.id << " and " << b.id;
        }
    }
}

TEST_F(PanelTest, TheFadersRunFromZeroToTwelveAndTheMasterToThirtyTwo)
{
    HWND faders[3] = {Panel->strips[0]->fader, Panel->strips[1]->fader, Panel->masterFader};
    // The strip faders top out at 12 and the master at 32, which is also the master's 0 dB
    // position.
    int tops[3] = {12, 12, 32};
    for (int i = 0; i < 3; ++i) {
        auto* state = KitState<DualFaderState>(faders[i]);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->bottomValue, 0);
        EXPECT_EQ(state->topValue, tops[i]);
        EXPECT_NE(state->peakBar, nullptr);
        EXPECT_NE(state->leftThumbHot, nullptr);
    }
    auto* readout = KitState<DigitExState>(Panel->rateReadout);
    EXPECT_EQ(readout->upperLimit, 48);
    // A rate above 48 kHz shows 22 instead, as the meter tests expect for 96000.
    EXPECT_EQ(readout->overflowValue, 22);
    // COLORREF keeps red in the low byte, so the readout text is red 0x50 with green and blue
    // 0xA0, and the master label is yellow on black.
    EXPECT_EQ(readout->textColor, COLORREF(0x00A0A050));
    auto* label = KitState<SmallTextState>(Panel->masterLabel);
    EXPECT_EQ(label->textColor, COLORREF(0x0000FFFF));
    EXPECT_EQ(label->backColor, COLORREF(0));
}

TEST_F(PanelTest, AfterStartTheControlsAndMenuShowTheCardsRecord)
{
    // The simulated card starts with its factory record.
    EXPECT_EQ(SendMessageA(Panel->sourceSwitch[0], BM_GETCHECK, 0, 0), 1);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(SendMessageA(Panel->sourceSwitch[i], BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessageA(Panel->boostSwitch, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessageA(Panel->phantomSwitch, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessageA(Panel->monitorSwitch, BM_GETCHECK, 0, 0), 1);
    // SBM_GETPOS answers with the left position in the low word and the right in the high word.
    // The factory record puts both strips at 8 and the master at 32.
    EXPECT_EQ(SendMessageA(Panel->strips[0]->fader, SBM_GETPOS, 0, 0), MAKELONG(8, 8));
    EXPECT_EQ(SendMessageA(Panel->strips[1]->fader, SBM_GETPOS, 0, 0), MAKELONG(8, 8));
    EXPECT_EQ(SendMessageA(Panel->masterFader, SBM_GETPOS, 0, 0), MAKELONG(32, 32));
    // The strips read 8 × 1.5 = +12.0, and the master at its top position reads 0 dB.
    EXPECT_EQ(LabelText(Panel->strips[0]->label), "+12.0");
    EXPECT_EQ(LabelText(Panel->strips[1]->label), "+12.0");
    EXPECT_EQ(LabelText(Panel->masterLabel), "0 dB");

    // The menu marks wheel step 1, latency 1024 and rate 44100; the lock item reads Auto, and the
    // rate items are grayed.
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_WHEEL_1));
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_LATENCY_1024));
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_RATE_44100));
    EXPECT_EQ(testprog::MenuText(window, IDC_RATE_LOCK), "Auto");
    EXPECT_TRUE(testprog::MenuGrayed(window, IDC_RATE_48000));
}

TEST_F(PanelTest, TheReadoutShowsTheCardsRateAfterTheFirstTick)
{
    auto* readout = KitState<DigitExState>(Panel->rateReadout);
    // The readout stays at 0 until a tick reads the card's rate, then shows 44100 as 44.
    EXPECT_EQ(readout->value, 0);
    testprog::Ticks(1);
    EXPECT_EQ(readout->value, 44);
}
