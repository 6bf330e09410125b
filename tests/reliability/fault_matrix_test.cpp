// Each of the driver's ten requests failing in turn (and all but Identify at once): the
// program starts, or quits when no card identifies itself; it takes every panel and menu
// command, 100 meter ticks, a hide and a show, does what that failure calls for, ends in
// each of its ways, and sends nothing to the card once it has closed the device.
#include <gtest/gtest.h>

#include <string.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/mainwnd.h"
#include "device/device.h"
#include "mixer/meters.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using testprog::RecordOf;
using testprog::RequestNames;
using testprog::RequestNamesBesideTicks;
using testprog::RequestsNamed;
using namespace testsession;

namespace {

struct Fault {
    const char* name;
    const char* failing;  // the scenario's `fail` list
    bool identifies;      // the card passes Identify, so the program starts
    bool givesRecord;     // GetSettings answers: the card's record is shown, else the defaults
    bool maps;            // MapStatus answers: the meters read the block
    bool takesLatency;    // SetLatency answers: else a latency item shows the warning
};

const Fault Faults[] = {
    {"Identify", "Identify", false, true, true, true},
    {"Attach", "Attach", true, true, true, true},
    {"Detach", "Detach", true, true, true, true},
    {"GetSettings", "GetSettings", true, false, true, true},
    {"SetSettings", "SetSettings", true, true, true, true},
    {"MapStatus", "MapStatus", true, true, false, true},
    {"SetLatency", "SetLatency", true, true, true, false},
    {"GetLatency", "GetLatency", true, true, true, true},
    {"RefreshStatus", "RefreshStatus", true, true, true, true},
    {"StoreSettings", "StoreSettings", true, true, true, true},
    {"AllButIdentify", "Attach,Detach,GetSettings,SetSettings,MapStatus,SetLatency,GetLatency,RefreshStatus,StoreSettings",
     true, false, false, false},
};

// How the program ends: destroyed from outside; the logon ends; a logoff is called off
// (the work starts again) and the window is destroyed later.
enum class End { Close, EndOfLogon, LogoffCalledOff };
const char* const EndNames[] = {"Close", "EndOfLogon", "LogoffCalledOff"};

// The card keeps a record of its own, which differs from the defaults: boost on, input
// strip left at 3.
const char CardRecord[] = "record=1:1,6:3";

const char LatencyWarning[] = "Warning : Latency change failed !";

using Case = std::tuple<Fault, End>;

// How ctest names the cases.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }
void PrintTo(End end, std::ostream* out) { *out << EndNames[static_cast<int>(end)]; }

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const Fault& fault : Faults) {
        for (End end : {End::Close, End::EndOfLogon, End::LogoffCalledOff}) {
            cases.emplace_back(fault, end);
            if (!fault.identifies) break;  // the program never runs: one way is enough
        }
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    const Fault& fault = std::get<0>(info.param);
    if (!fault.identifies) return fault.name;
    return std::string(fault.name) + "_" + EndNames[static_cast<int>(std::get<1>(info.param))];
}

size_t Count(const std::string& name) { return RequestsNamed(name).size(); }

class FaultMatrix : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { testprog::ClearPlacement(); }
    void TearDown() override { testprog::ClearPlacement(); }

    const Fault& fault() const { return std::get<0>(GetParam()); }

    void ExpectStartShowsTheRightRecord()
    {
        std::vector<SimRequest> sent = RequestsNamed("SetSettings");
        ASSERT_EQ(sent.size(), fault().givesRecord ? 1u : 2u);
        MixerSettings first = RecordOf(sent[0]);
        if (fault().givesRecord) {
            EXPECT_EQ(first.micBoost, 1);
            EXPECT_EQ(first.fader[0].left, 3);
        } else {
            MixerSettings defaults = testprog::Defaults();
            EXPECT_EQ(memcmp(&first, &defaults, sizeof(first)), 0) << "the defaults, sent twice";
        }
        EXPECT_EQ(SendMessageA(Panel->boostSwitch, BM_GETCHECK, 0, 0), fault().givesRecord ? 1 : 0);
        EXPECT_EQ(PanelDisagreement(window), "");
        if (fault().maps) {
            EXPECT_NE(MappedStatus, nullptr);
        } else {
            EXPECT_EQ(MappedStatus, nullptr);
            EXPECT_EQ(MappingToken, 0u);
        }
    }

    // Each latency item in turn: taken and read back, or refused with the warning.
    void ChooseEveryLatency()
    {
        const struct {
            int id, samples;
        } items[] = {{IDC_LATENCY_48, 48},   {IDC_LATENCY_64, 64},   {IDC_LATENCY_128, 128}, {IDC_LATENCY_256, 256},
                     {IDC_LATENCY_512, 512}, {IDC_LATENCY_2048, 2048}, {IDC_LATENCY_1024, 1024}};
        for (const auto& item : items) {
            int32_t before = Settings.latency;
            size_t boxesBefore = boxes.Boxes().size();
            SimClearRequests();
            SendMessageA(window, WM_COMMAND, item.id, 0);
            if (fault().takesLatency) {
                EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency GetLatency SetSettings") << item.samples;
                EXPECT_EQ(Settings.latency, item.samples) << "the driver took it";
                EXPECT_EQ(boxes.Boxes().size(), boxesBefore);
            } else {
                EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency SetSettings") << item.samples;
                EXPECT_EQ(Settings.latency, before) << item.samples;
                EXPECT_EQ(boxes.Boxes().size(), boxesBefore + 1);
                ++latencyWarnings;
            }
            EXPECT_EQ(PanelDisagreement(window), "") << item.samples;
        }
    }

    void UseEverythingOnce()
    {
        SimClearRequests();
        size_t notifications = static_cast<size_t>(UseEveryPanelControl(window));
        EXPECT_EQ(Count("SetSettings"), notifications) << "every notification applies";
        EXPECT_EQ(PanelDisagreement(window), "");

        ChooseEveryLatency();

        SimClearRequests();
        size_t applies = static_cast<size_t>(GiveEveryMenuCommand(window));
        if (!fault().takesLatency) latencyWarnings += 7;
        EXPECT_EQ(Count("SetSettings"), applies);
        // The factory default sends the card's reset latency only while the block is mapped.
        EXPECT_EQ(Count("SetLatency"), 7u + (fault().maps ? 1u : 0u));
        EXPECT_EQ(PanelDisagreement(window), "");
    }

    void TickAHundredTimes()
    {
        std::vector<HWND> meters = {Panel->strips[0]->fader, Panel->strips[1]->fader, Panel->masterFader,
                                    Panel->rateReadout};
        testui::MessageSpy spy(meters);
        SimClearRequests();
        Tick(window, 100);
        EXPECT_EQ(Count("RefreshStatus"), 100u);
        if (fault().maps) {
            EXPECT_GE(spy.To(Panel->masterFader).size(), 1u) << "the bars follow the block";
            EXPECT_EQ(SendMessageA(Panel->rateReadout, SBM_GETPOS, 0, 0), 44);
        } else {
            EXPECT_TRUE(spy.Entries().empty()) << "nothing is read from an unmapped block";
            EXPECT_EQ(SendMessageA(Panel->rateReadout, SBM_GETPOS, 0, 0), 0);
            for (int32_t level : MeterLevels) EXPECT_EQ(level, 0);
        }
    }

    void HideAndShow()
    {
        SimClearRequests();
        HideWithClose(window);
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(RequestNamesBesideTicks(), "StoreSettings");
        ShowFromTray(window);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(RequestNamesBesideTicks(), "StoreSettings");
    }

    // After the device work has ended for good: every command, tick, hide and show still
    // works on the window, and none of them reaches the card.
    void UseEverythingWithoutTheCard()
    {
        SimClearRequests();
        UseEveryPanelControl(window);
        GiveEveryMenuCommand(window);
        latencyWarnings += 7;  // no device: every latency change fails
        Tick(window, 100);
        HideWithClose(window);
        ShowFromTray(window);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(RequestNames(), "");
        for (int32_t level : MeterLevels) EXPECT_EQ(level, 0) << "the meters rest";
    }

    void EndTheProgram(End end)
    {
        SimClearRequests();
        switch (end) {
        case End::Close:
            EXPECT_EQ(EndWithClose(window), 0);
            EXPECT_EQ(RequestNamesBesideTicks(), "StoreSettings Detach MapStatus");
            break;
        case End::EndOfLogon:
            SendMessageA(window, WM_ENDSESSION, TRUE, 0);
            EXPECT_EQ(RequestNames(), "StoreSettings Detach MapStatus");
            UseEverythingWithoutTheCard();
            EXPECT_EQ(EndWithClose(window), 0);
            EXPECT_EQ(RequestNames(), "");
            break;
        case End::LogoffCalledOff:
            SendMessageA(window, WM_ENDSESSION, FALSE, 0);
            EXPECT_EQ(RequestNames(), "StoreSettings Detach MapStatus Identify Attach MapStatus SetSettings");
            EXPECT_EQ(MappedStatus != nullptr, fault().maps);
            TickAHundredTimes();
            SimClearRequests();
            EXPECT_EQ(EndWithClose(window), 0);
            EXPECT_EQ(RequestNamesBesideTicks(), "StoreSettings Detach MapStatus");
            break;
        }
        EXPECT_FALSE(IsWindow(window));
    }

    void ExpectNothingLeftOpenAndNothingSentAfterTheEnd()
    {
        EXPECT_EQ(DeviceHandle, nullptr);
        EXPECT_EQ(MappedStatus, nullptr);
        EXPECT_EQ(MappingToken, 0u);
        EXPECT_EQ(SimOpenHandleCount(), 0);
        EXPECT_EQ(SimOpenInfoSetCount(), 0);
        // No meter tick is left: a timer that still ran would fire before one set now for
        // three of its periods.
        SimClearRequests();
        EXPECT_TRUE(testui::PumpPastTimer(3 * MeterTimerPeriod));
        EXPECT_EQ(RequestNames(), "");
        EXPECT_EQ(testprog::StrayDeviceCalls(), 0);
    }

    HWND window = nullptr;
    testui::MessageBoxCloser boxes;
    size_t latencyWarnings = 0;
};

}  // namespace

TEST_P(FaultMatrix, TheProgramRunsThroughAndSendsNothingAfterClosingTheDevice)
{
    window = testprog::Start(std::string(CardRecord) + ";fail=" + fault().failing);
    if (!fault().identifies) {
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(RequestNames(), "Identify");
        ExpectNothingLeftOpenAndNothingSentAfterTheEnd();
        EXPECT_TRUE(boxes.Boxes().empty());
        return;
    }
    ASSERT_NE(window, nullptr);
    ExpectStartShowsTheRightRecord();

    UseEverythingOnce();
    TickAHundredTimes();
    HideAndShow();
    EndTheProgram(std::get<1>(GetParam()));
    ExpectNothingLeftOpenAndNothingSentAfterTheEnd();

    EXPECT_EQ(boxes.Boxes().size(), latencyWarnings);
    for (const testui::MessageBoxCloser::Box& box : boxes.Boxes()) EXPECT_EQ(box.caption, LatencyWarning);
}

INSTANTIATE_TEST_SUITE_P(EachRequestFailing, FaultMatrix, ::testing::ValuesIn(AllCases()), CaseName);

// The driver goes away during a logoff that is then called off: the program's handle is
// no longer the card's, and the card cannot be found again. The device work ends, the
// meters rest, and the panel goes on without a device until the program ends.
TEST(DriverGone, WhenTheCardCannotBeFoundAfterACalledOffLogoffTheMetersRestAndNothingIsSent)
{
    testprog::ClearPlacement();
    testui::MessageBoxCloser boxes;
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    ShowFromTray(window);
    Tick(window, 10);

    testprog::RestartCard("cards=0;store=none");
    SendMessageA(window, WM_ENDSESSION, FALSE, 0);

    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(DeviceHandle, nullptr);
    EXPECT_EQ(MappedStatus, nullptr);
    for (int32_t level : MeterLevels) EXPECT_EQ(level, 0);
    SimClearRequests();
    // The meter timer has stopped: were it running, it would fire before this one.
    EXPECT_TRUE(testui::PumpPastTimer(3 * MeterTimerPeriod));
    UseEveryPanelControl(window);
    GiveEveryMenuCommand(window);
    Tick(window, 10);
    EXPECT_EQ(RequestNames(), "");
    EXPECT_EQ(boxes.Boxes().size(), 7u) << "each latency item: the change failed";
    EXPECT_EQ(EndWithClose(window), 0);
    EXPECT_EQ(RequestNames(), "");
    EXPECT_EQ(testprog::StrayDeviceCalls(), 0);
}
