// Bad data from the driver: settings records with each interpreted word in turn set to
// values no command produces (and the reserved words set), and status blocks with levels,
// rates and conflict counts of every class. For each, the program starts, refreshes, takes
// every command, ticks a hundred times and ends, in the checked build, and the panel shows
// what it can of the value.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "device/device.h"
#include "kit/kit.h"
#include "mixer/meters.h"
#include "mixer/panel.h"
#include "mixer/refresh.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using testprog::RecordOf;
using testprog::RequestsNamed;
using namespace testsession;

namespace {

const int32_t BadValues[] = {0, -1, 1, 2, 16, 17, 100000, INT_MIN, INT_MAX};

int32_t Word(const MixerSettings& record, int word) { return reinterpret_cast<const int32_t*>(&record)[word]; }

int32_t LastSentWord(int word) { return Word(RecordOf(RequestsNamed("SetSettings").back()), word); }

// The item marked in a group of the menu, or 0 when none is.
UINT MarkedItem(HWND window, std::initializer_list<UINT> items)
{
    for (UINT item : items) {
        if (testprog::MenuChecked(window, item)) return item;
    }
    return 0;
}

UINT MarkedLatency(HWND window)
{
    return MarkedItem(window, {IDC_LATENCY_48, IDC_LATENCY_64, IDC_LATENCY_128, IDC_LATENCY_256, IDC_LATENCY_512,
                               IDC_LATENCY_1024, IDC_LATENCY_2048});
}
UINT MarkedWheel(HWND window) { return MarkedItem(window, {IDC_WHEEL_1, IDC_WHEEL_2, IDC_WHEEL_4, IDC_WHEEL_8}); }
UINT MarkedRate(HWND window) { return MarkedItem(window, {IDC_RATE_48000, IDC_RATE_44100, IDC_RATE_32000}); }

// A value as the fader keeps it: the low 16 bits, signed.
int32_t AsFaderValue(int32_t value) { return static_cast<int16_t>(value & 0xFFFF); }

class BadInput : public ::testing::Test {
protected:
    void SetUp() override { testprog::ClearPlacement(); }
    void TearDown() override { testprog::ClearPlacement(); }

    void Begin(const std::string& scenario)
    {
        testprog::ForgetProgramRun();
        window = testprog::Start(scenario);
        ASSERT_NE(window, nullptr) << scenario;
    }

    // Every command, a hundred ticks, the end: nothing traps, the commands bring the panel in
    // line with the record, nothing is sent after the device is closed.
    void RunThroughAndEnd(const std::string& what)
    {
        SimClearRequests();
        size_t applies = static_cast<size_t>(UseEveryPanelControl(window));
        applies += static_cast<size_t>(GiveEveryMenuCommand(window));
        EXPECT_EQ(RequestsNamed("SetSettings").size(), applies) << what;
        EXPECT_EQ(PanelDisagreement(window), "") << what;
        Tick(window, 100);
        SimClearRequests();
        EXPECT_EQ(EndWithClose(window), 0) << what;
        EXPECT_EQ(RequestsNamed("StoreSettings").size(), 1u) << what;
        EXPECT_EQ(SimOpenHandleCount(), 0) << what;
        EXPECT_EQ(testprog::StrayDeviceCalls(), 0) << what;
    }

    HWND window = nullptr;
    testui::MessageBoxCloser boxes;
};

// ---- settings records ----

enum class Shows { SourceSwitches, Switch, SampleRate, Fader, Latency, WheelStep, RateLock };

struct RecordWord {
    const char* name;
    int word;
    Shows shows;
};

const RecordWord RecordWords[] = {
    {"inputSource", 0, Shows::SourceSwitches}, {"micBoost", 1, Shows::Switch},
    {"phantom", 2, Shows::Switch},             {"inputMonitor", 3, Shows::Switch},
    {"sampleRate", 4, Shows::SampleRate},      {"inputLeft", 6, Shows::Fader},
    {"inputRight", 7, Shows::Fader},           {"outputLeft", 9, Shows::Fader},
    {"outputRight", 10, Shows::Fader},         {"masterLeft", 12, Shows::Fader},
    {"masterRight", 13, Shows::Fader},         {"latency", 14, Shows::Latency},
    {"wheelStep", 15, Shows::WheelStep},       {"rateLock", 16, Shows::RateLock},
};

class BadRecord : public BadInput, public ::testing::WithParamInterface<RecordWord> {
protected:
    // What the panel shows of the value right after the start.
    void ExpectShown(int32_t value, const std::string& what)
    {
        const RecordWord& w = GetParam();
        switch (w.shows) {
        case Shows::SourceSwitches:
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(SendMessageA(Panel->sourceSwitch[i], BM_GETCHECK, 0, 0), value == i ? 1 : 0) << what;
            }
            break;
        case Shows::Switch: {
            HWND switches[] = {nullptr, Panel->boostSwitch, Panel->phantomSwitch, Panel->monitorSwitch};
            // A switch takes 0 and 1; any other state leaves it as it was made: off.
            EXPECT_EQ(SendMessageA(switches[w.word], BM_GETCHECK, 0, 0), value == 1 ? 1 : 0) << what;
            break;
        }
        case Shows::SampleRate:
            EXPECT_EQ(MarkedRate(window), 0u) << what << ": no rate of the menu";
            break;
        case Shows::Fader:
            ExpectFaderShown(value, what);
            break;
        case Shows::Latency:
            EXPECT_EQ(MarkedLatency(window), 0u) << what << ": no latency of the menu";
            break;
        case Shows::WheelStep:
            ExpectWheelShown(value, what);
            break;
        case Shows::RateLock:
            EXPECT_EQ(testprog::MenuText(window, IDC_RATE_LOCK), value == 0 ? "Auto" : "Lock") << what;
            EXPECT_EQ(testprog::MenuGrayed(window, IDC_RATE_48000), value == 0) << what;
            break;
        }
    }

    // The fader holds the value's low 16 bits (drawn within its track); its label shows the
    // right side's text, set last, or the left side's when the right side did not change
    // (a -1 equals the shadow's fill).
    void ExpectFaderShown(int32_t value, const std::string& what)
    {
        const int word = GetParam().word;
        const int entry = word < 12 ? (word - 6) / 3 : 2;
        const bool right = word == 7 || word == 10 || word == 13;
        HWND fader = entry == 2 ? Panel->masterFader : Panel->strips[entry]->fader;
        HWND label = entry == 2 ? Panel->masterLabel : Panel->strips[entry]->label;
        int32_t other = entry == 2 ? 32 : 8;
        LRESULT packed = right ? MAKELONG(other, AsFaderValue(value)) : MAKELONG(AsFaderValue(value), other);
        EXPECT_EQ(SendMessageA(fader, SBM_GETPOS, 0, 0), packed) << what;
        char text[32];
        int32_t labelled = right && value != -1 ? value : other;
        EXPECT_EQ(LabelText(label), entry == 2 ? MasterLevelText(labelled, text) : StripGainText(labelled, text))
            << what;
    }

    // Any step is handed to the kit, unchecked, except -1, which equals the shadow's fill, so
    // the wheel group is never refreshed and the kit keeps its first step, 8.
    void ExpectWheelShown(int32_t value, const std::string& what)
    {
        EXPECT_EQ(WheelStep, value == -1 ? 8 : value) << what;
        UINT marked = value == 1 ? IDC_WHEEL_1 : value == 2 ? IDC_WHEEL_2 : 0;
        EXPECT_EQ(MarkedWheel(window), marked) << what;
    }
};

std::string RecordWordName(const ::testing::TestParamInfo<RecordWord>& info) { return info.param.name; }
void PrintTo(const RecordWord& word, std::ostream* out) { *out << word.name; }

}  // namespace

TEST_P(BadRecord, EachValueIsShownAsFarAsItCanBeSentBackUnchangedAndSurvived)
{
    const RecordWord& w = GetParam();
    for (int32_t value : BadValues) {
        std::string what = std::string(w.name) + " " + std::to_string(value);
        Begin("record=" + std::to_string(w.word) + ":" + std::to_string(value));
        EXPECT_EQ(LastSentWord(w.word), value) << what << ": the record goes back as it came";
        ExpectShown(value, what);

        SendMessageA(window, WM_COMMAND, IDC_REAPPLY, 0);
        EXPECT_EQ(LastSentWord(w.word), value) << what;
        RunThroughAndEnd(what);
        EXPECT_TRUE(boxes.Boxes().empty()) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(EachWord, BadRecord, ::testing::ValuesIn(RecordWords), RecordWordName);

TEST_F(BadInput, ReservedWordsGoBackUnchangedUntilTheFactoryDefaultsClearThem)
{
    const int reserved[] = {5, 8, 11, 17, 30, 56};
    std::string scenario = "record=";
    for (int word : reserved) scenario += std::to_string(word) + ":" + std::to_string(INT_MIN + word) + ",";
    scenario += "40:-1,41:" + std::to_string(INT_MAX);
    Begin(scenario);

    SimClearRequests();
    UseEveryPanelControl(window);
    SendMessageA(window, WM_COMMAND, IDC_LATENCY_256, 0);
    HideWithClose(window);
    std::vector<SimRequest> carried = RequestsNamed("SetSettings");
    carried.push_back(RequestsNamed("StoreSettings").back());
    for (const SimRequest& request : carried) {
        MixerSettings record = RecordOf(request);
        for (int word : reserved) EXPECT_EQ(Word(record, word), INT_MIN + word) << word;
        EXPECT_EQ(Word(record, 40), -1);
        EXPECT_EQ(Word(record, 41), INT_MAX);
    }

    SendMessageA(window, WM_COMMAND, IDC_FACTORY_DEFAULT, 0);
    MixerSettings cleared = RecordOf(RequestsNamed("SetSettings").back());
    for (int word : reserved) EXPECT_EQ(Word(cleared, word), 0) << word;
    RunThroughAndEnd("reserved words");
}

// ---- status blocks ----

namespace {

struct BlockCase {
    const char* name;
    const char* scenario;
    std::vector<int32_t> meters;  // the heights the meters may show after the ticks
    LRESULT readout;              // what the rate readout keeps
    int32_t recordRate;           // Settings.sampleRate after the ticks
    bool warns;                   // the title reads "IRQ Conflict !"
};

const BlockCase BlockCases[] = {
    {"LevelsSilent", "levels=0,0,0,0", {0}, 44, 44100, false},
    {"LevelsFullScale", "levels=32767,32767,32767,32767", {97, 100}, 44, 44100, false},
    {"LevelsOnlyBit15", "levels=32768,32768,32768,32768", {0}, 44, 44100, false},
    {"LevelsAllBits", "levels=4294967295,4294967295,4294967295,4294967295", {97, 100}, 44, 44100, false},
    // A rate of 0 equals the rate shown before any: nothing is sent to the readout.
    {"Rate0", "rate=0;levels=0,0,0,0", {0}, 0, 44100, false},
    {"Rate999", "rate=999;levels=0,0,0,0", {0}, 0, 999, false},
    {"Rate1000", "rate=1000;levels=0,0,0,0", {0}, 1, 1000, false},
    {"Rate96000", "rate=96000;levels=0,0,0,0", {0}, 22, 96000, false},
    {"RateAllBits", "rate=4294967295;levels=0,0,0,0", {0}, 22, -1, false},
    {"Conflicts100", "irq=100;levels=0,0,0,0", {0}, 44, 44100, false},
    {"Conflicts101", "irq=101;levels=0,0,0,0", {0}, 44, 44100, true},
    {"ConflictsAllBits", "irq=4294967295;levels=0,0,0,0", {0}, 44, 44100, true},
};

class BadBlock : public BadInput, public ::testing::WithParamInterface<BlockCase> {};

std::string BlockCaseName(const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; }
void PrintTo(const BlockCase& block, std::ostream* out) { *out << block.scenario; }

bool OneOf(int32_t value, const std::vector<int32_t>& allowed)
{
    for (int32_t a : allowed) {
        if (a == value) return true;
    }
    return false;
}

}  // namespace

TEST_P(BadBlock, TheMetersReadoutRecordAndTitleShowItAndNothingTraps)
{
    const BlockCase& c = GetParam();
    Begin(c.scenario);
    ASSERT_NE(MappedStatus, nullptr);
    SendMessageA(window, WM_COMMAND, IDC_REAPPLY, 0);
    Tick(window, 100);

    for (int32_t level : MeterLevels) EXPECT_TRUE(OneOf(level, c.meters)) << level;
    EXPECT_EQ(SendMessageA(Panel->rateReadout, SBM_GETPOS, 0, 0), c.readout);
    EXPECT_EQ(Settings.sampleRate, c.recordRate);
    EXPECT_EQ(Title(window), c.warns ? "IRQ Conflict !" : MainWindowTitle);

    RunThroughAndEnd(c.name);
    EXPECT_TRUE(boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(EachClass, BadBlock, ::testing::ValuesIn(BlockCases), BlockCaseName);
