// The meter tick: levels to meter heights, the fall, which fader shows which pair, the
// card's rate on the readout, and the conflict warning in the title.
#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>

#include "app/mainwnd.h"
#include "device/device.h"
#include "kit/digitex.h"
#include "kit/dualfader.h"
#include "kit/kit.h"
#include "mixer/meters.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using testsession::Title;

namespace {

// Begin starts the program with a sim scenario and keeps the sim's status block, which the tests
// write between ticks to set levels, rate and conflict counts.
class Meters : public ::testing::Test {
protected:
    void Begin(const std::string& scenario)
    {
        testprog::ClearPlacement();
        window = testprog::Start(scenario);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(MappedStatus, nullptr);
        block = SimStatusBlock();
    }
    void Levels(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        block->level[0] = a;
        block->level[1] = b;
        block->level[2] = c;
        block->level[3] = d;
    }
    HWND window = nullptr;
    StatusBlock* block = nullptr;
};

}  // namespace

TEST(MeterLaw, DecibelsBelowFullScale)
{
    struct Case {
        uint32_t value;
        int db;
    } cases[] = {
        {0, 110},      {1, 90},        {2, 84},          {32767, 0},       {29205, 0},  {29204, 1},
        {32768, 110},  {32769, 90},    {0xFFFF, 0},      {0xFFFFFFFF, 0},  {0x8000FFFF, 0},
        {16384, 6},    {5, 76},        {6, 74},
    };
    // Only the low 15 bits of a word count, measured against 32768 and truncated. 16384 gives
    // -20·log10(0.5) = 6.02, so 6. 29204 gives 1.0004, so 1, while 29205 gives 0.9999, so 0. Zero
    // is taken as 0.1, giving 110.3, so 110. 32768 reduces to 0, and 0x8000FFFF reduces to 0x7FFF.
    for (const Case& c : cases) EXPECT_EQ(LevelToDb(c.value), c.db) << c.value;
}

TEST(MeterLaw, EveryMagnitudeMapsIntoTheScaleAndTheScaleRisesWithLevel)
{
    int previous = -1;
    for (uint32_t m = 0; m <= 0x7FFF; ++m) {
        int db = LevelToDb(m);
        ASSERT_GE(db, 0);
        ASSERT_LE(db, 110);
        // Same as the exact formula, truncated toward zero.
        double exact = -20.0 * log10((m ? m : 0.1) / 32768.0);
        ASSERT_EQ(db, static_cast<int>(exact)) << m;
        // MeterScale is indexed by 110 minus the dB figure, so full scale reads entry 110 and
        // silence reads entry 0. The height may not drop as the magnitude rises.
        int height = MeterScale[110 - db];
        ASSERT_GE(height, previous) << m;
        previous = height;
    }
    EXPECT_EQ(MeterScale[110], 100);
    EXPECT_EQ(MeterScale[109], 100);  // 1 dB below full scale
    EXPECT_EQ(MeterScale[35], 1);     // 75 dB below
    EXPECT_EQ(MeterScale[34], 0);     // 76 dB below
    // Entry 59 is 51 dB below full scale, and entry 100 is 10 dB below.
    EXPECT_EQ(MeterScale[59], 6);
    EXPECT_EQ(MeterScale[100], 74);
}

TEST_F(Meters, SilenceShowsNothingAndFullScaleShowsFullBars)
{
    Begin("levels=0,0,0,0");
    testprog::Ticks(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeterLevels[i], 0);
    Levels(32767, 32767, 32767, 32767);
    testprog::Ticks(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeterLevels[i], 100);
    Levels(32768, 0x8000, 0xFFFF8000, 32768);  // bit 15 and above do not count
    testprog::Ticks(1);
    // These words read as silence, yet the bars show 97, not 0: the previous tick left them at
    // 100, and a meter falls only 3 per tick.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeterLevels[i], 97);
}

TEST_F(Meters, AMeterRisesAtOnceAndFallsByThreePerTick)
{
    Begin("levels=32767,0,0,0");
    testprog::Ticks(1);
    EXPECT_EQ(MeterLevels[0], 100);
    Levels(0, 0, 0, 0);
    int ticks = 0;
    while (MeterLevels[0] > 0) {
        int before = MeterLevels[0];
        testprog::Ticks(1);
        ++ticks;
        EXPECT_EQ(MeterLevels[0], before >= 3 ? before - 3 : 0);
    }
    // From 100 it takes 33 ticks of 3 to reach 1, and one more clamps it to 0, making 34.
    EXPECT_EQ(ticks, 34);
}

TEST_F(Meters, ASteadyLevelAlternatesBetweenItsHeightAndThreeBelow)
{
    Begin("levels=16384,16384,16384,16384");  // -6 dB: height 90
    // A height equal to the one shown does not hold the meter: it falls 3 to 87, and the next tick
    // lifts it back to 90.
    int expected[] = {90, 87, 90, 87, 90};
    for (int e : expected) {
        testprog::Ticks(1);
        EXPECT_EQ(MeterLevels[0], e);
    }
    // A steady level that shows 1 never goes below 0.
    Levels(5, 5, 5, 5);  // 76 dB below: height 0
    // From 90, the fall to 0 takes 30 ticks, so 40 leave it settled.
    for (int i = 0; i < 40; ++i) testprog::Ticks(1);
    EXPECT_EQ(MeterLevels[2], 0);
}

TEST_F(Meters, TheInputStripShowsTheSecondPairAndTheOthersTheFirst)
{
    // Heights 100, 90, 68, 53 for words 0..3.
    Begin("levels=32767,16384,8192,4096");
    testprog::Ticks(1);
    ASSERT_EQ(MeterLevels[0], 100);
    ASSERT_EQ(MeterLevels[1], 90);
    ASSERT_EQ(MeterLevels[2], 68);
    ASSERT_EQ(MeterLevels[3], 53);
    // Words 2 and 3 feed the input strip; words 0 and 1 feed both the output strip and the master.
    DualFaderState* input = KitState<DualFaderState>(Panel->strips[0]->fader);
    DualFaderState* output = KitState<DualFaderState>(Panel->strips[1]->fader);
    DualFaderState* master = KitState<DualFaderState>(Panel->masterFader);
    EXPECT_EQ(input->leftLevel, 68);
    EXPECT_EQ(input->rightLevel, 53);
    EXPECT_EQ(output->leftLevel, 100);
    EXPECT_EQ(output->rightLevel, 90);
    EXPECT_EQ(master->leftLevel, 100);
    EXPECT_EQ(master->rightLevel, 90);
}

TEST_F(Meters, TheReadoutShowsTheCardsRateInKilohertzAndTheRecordTakesIt)
{
    struct Case {
        uint32_t rate;
        int shown;
    } cases[] = {{44100, 44}, {48000, 48}, {32000, 32}, {96000, 22}, {999, 0}, {1000, 1}, {UINT_MAX, 22}};
    Begin("");
    auto* readout = KitState<DigitExState>(Panel->rateReadout);
    // The readout shows whole kilohertz, truncated, and any figure above its upper limit of 48
    // shows 22. 96000 gives 96 and UINT_MAX gives 4294967, so both show 22; 999 gives 0.
    for (const Case& c : cases) {
        block->sampleRate = c.rate;
        int shadowRate = SettingsShadow.sampleRate;
        testprog::Ticks(1);
        EXPECT_EQ(readout->value, c.shown) << c.rate;
        EXPECT_EQ(LastShownRate, c.rate);
        // The record keeps the rate as a signed word, so UINT_MAX is stored as -1.
        EXPECT_EQ(Settings.sampleRate, static_cast<int32_t>(c.rate));
        EXPECT_EQ(SettingsShadow.sampleRate, shadowRate) << "the tick does not apply";
    }
}

TEST_F(Meters, AnUnchangedRateSendsNothingToTheReadout)
{
    Begin("rate=48000");
    testprog::Ticks(1);
    // The spy starts after the first tick, so only the five ticks at an unchanged rate are
    // watched.
    testui::MessageSpy spy({Panel->rateReadout});
    testprog::Ticks(5);
    EXPECT_TRUE(spy.Entries().empty());
}

TEST_F(Meters, ATickRateChangeReachesTheDriverOnlyWithTheNextApply)
{
    Begin("rate=32000");
    SimClearRequests();
    testprog::Ticks(1);
    // The tick's only driver request is the status refresh; the new rate goes into the record but
    // is not sent.
    EXPECT_EQ(testprog::RequestNames(), "RefreshStatus");
    EXPECT_EQ(Settings.sampleRate, 32000);

    // A hide before the next apply stores the record as last applied, with the old rate.
    SendMessageA(window, WM_COMMAND, IDC_EXIT, 0);
    EXPECT_EQ(testprog::RecordOf(testprog::RequestsNamed("StoreSettings").back()).sampleRate, 44100);

    SendMessageA(window, WM_COMMAND, IDC_REAPPLY, 0);
    // The reapply sends the record with the tick's rate, and its menu item becomes marked.
    EXPECT_EQ(testprog::RecordOf(testprog::RequestsNamed("SetSettings").back()).sampleRate, 32000);
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_RATE_32000));
}

TEST_F(Meters, MoreThanAHundredConflictsPutTheWarningInTheTitleForGood)
{
    Begin("irq=100");
    testprog::Ticks(3);
    EXPECT_EQ(Title(window), "OSTRA v3.2 control desk");
    // A count of 100 leaves the title alone. A count of 101 sets the warning, and dropping back to
    // 0 does not clear it.
    block->irqConflicts = 101;
    testprog::Ticks(1);
    EXPECT_EQ(Title(window), "IRQ Conflict !");
    block->irqConflicts = 0;
    testprog::Ticks(3);
    EXPECT_EQ(Title(window), "IRQ Conflict !");
}

TEST_F(Meters, WithoutAMappedBlockATickOnlyAsksForARefresh)
{
    testprog::ClearPlacement();
    window = testprog::Start("fail=MapStatus");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(MappedStatus, nullptr);
    testui::MessageSpy spy({Panel->strips[0]->fader, Panel->strips[1]->fader, Panel->masterFader, Panel->rateReadout});
    SimClearRequests();
    testprog::Ticks(3);
    // With no mapped block, each tick asks for a refresh, touches none of the watched controls and
    // leaves LastShownRate at 0.
    EXPECT_EQ(testprog::RequestNames(), "RefreshStatus RefreshStatus RefreshStatus");
    EXPECT_TRUE(spy.Entries().empty());
    EXPECT_EQ(LastShownRate, 0u);
}
