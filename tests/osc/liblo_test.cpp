// The remote control with a client that no one here wrote: liblo's oscsend changes the
// desk (in this process, on the simulated card), and oscdump, subscribed, hears the desk's
// feedback and meters. (Debian's liblo is built without IPv6: the test of ::1 speaks Winsock.)
// Winsock 2 before GoogleTest, which brings in the system's headers.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <stdio.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "mixer/panel.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "remote/oscaddresses.h"
#include "res/resource.h"
#include "tests/osc/osc_fixture.h"
#include "tests/support/child.h"
#include "tests/support/program.h"
#include "tests/support/session.h"

namespace {

size_t SetSettingsCount() { return testprog::RequestsNamed("SetSettings").size(); }

std::vector<std::string> LinesFrom(const testosc::Dump& dump, size_t from)
{
    std::vector<std::string> lines = dump.Lines();
    return std::vector<std::string>(lines.begin() + static_cast<long>(from < lines.size() ? from : lines.size()),
                                    lines.end());
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

TEST(RemoteControlWithLiblo, OscsendOfEachAddressChangesTheCardAndThePanel)
{
    testosc::Desk desk;
    ASSERT_TRUE(desk.Listening());
    // No meter tick between a change and its check: in "Auto" the tick takes the card's
    // rate into the working record alone.
    KillTimer(desk.Window(), MeterTimerId);
    struct Case {
        const char* sent;
        std::function<bool(const MixerSettings&)> changed;
    } const cases[] = {
        {"/ostra/source s mic", [](const MixerSettings& s) { return s.inputSource == 2; }},
        {"/ostra/source i 3", [](const MixerSettings& s) { return s.inputSource == 3; }},
        {"/ostra/boost i 1", [](const MixerSettings& s) { return s.micBoost == 1; }},
        {"/ostra/phantom T", [](const MixerSettings& s) { return s.phantom == 1; }},
        {"/ostra/monitor F", [](const MixerSettings& s) { return s.inputMonitor == 0; }},
        {"/ostra/input f 12.0", [](const MixerSettings& s) { return s.fader[0].left == 8 && s.fader[0].right == 8; }},
        {"/ostra/input/left/pos i 2",
         [](const MixerSettings& s) { return s.fader[0].left == 2 && s.fader[0].right == 8; }},
        {"/ostra/output/right f 4.5",
         [](const MixerSettings& s) { return s.fader[1].left == 8 && s.fader[1].right == 3; }},
        {"/ostra/master/left/fader f 0.75",
         [](const MixerSettings& s) { return s.masterLeft == 24 && s.masterRight == 32; }},
        {"/ostra/master/pos i 30", [](const MixerSettings& s) { return s.masterLeft == 30 && s.masterRight == 30; }},
        {"/ostra/master/fader f 0.5", [](const MixerSettings& s) { return s.masterLeft == 16 && s.masterRight == 16; }},
        {"/ostra/rate i 48000", [](const MixerSettings& s) { return s.rateLock == 1 && s.sampleRate == 48000; }},
        {"/ostra/rate s auto", [](const MixerSettings& s) { return s.rateLock == 0; }},
        {"/ostra/latency i 256", [](const MixerSettings& s) { return s.latency == 256; }},
        {"/ostra/wheel i 8", [](const MixerSettings& s) { return s.wheelStep == 8; }},
        {"/ostra/default", [](const MixerSettings& s) { return SameRecord(s, testprog::Defaults()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        size_t applied = SetSettingsCount();
        ASSERT_EQ(testosc::OscSend(desk.Port(), c.sent), 0);
        ASSERT_TRUE(testosc::PumpUntil([&] { return SetSettingsCount() > applied; }));
        EXPECT_TRUE(c.changed(Settings));
        EXPECT_TRUE(SameRecord(testprog::RecordOf(testprog::RequestsNamed("SetSettings").back()), Settings))
            << "the card received the record the panel shows";
        EXPECT_EQ(testsession::PanelDisagreement(desk.Window()), "");
    }
    EXPECT_EQ(testprog::RequestsNamed("SetLatency").size(), 2u) << "the latency's own request, and the default's";
    EXPECT_EQ(RemoteOscCounts.taken, 16u);
}

TEST(RemoteControlWithLiblo, OscdumpSubscribedHearsTheStatusAClickAndOstractl)
{
    testosc::Desk desk;
    ASSERT_TRUE(desk.Listening());
    testosc::Dump dump;
    ASSERT_TRUE(dump.Started());
    std::string dumpPort = std::to_string(dump.Port());

    size_t from = dump.Lines().size();
    ASSERT_EQ(testosc::OscSend(desk.Port(), "/ostra/subscribe i " + dumpPort), 0);
    ASSERT_TRUE(dump.PumpUntilLine("/ostra/wheel i 1", from)) << "the state when subscribing: " << Joined(dump.Lines());
    EXPECT_EQ(LinesFrom(dump, from), testosc::AllValues());

    // The status, answered to oscdump's port (oscsend itself does not listen).
    SendMessageA(desk.Window(), WM_COMMAND, IDC_WHEEL_4, 0);
    ASSERT_TRUE(dump.PumpUntilLine("/ostra/wheel i 4", from));
    from = dump.Lines().size();
    ASSERT_EQ(testosc::OscSend(desk.Port(), "/ostra/status i " + dumpPort), 0);
    ASSERT_TRUE(dump.PumpUntilLine("/ostra/wheel i 4", from)) << Joined(dump.Lines());
    EXPECT_EQ(LinesFrom(dump, from), testosc::AllValues());

    from = dump.Lines().size();
    testsession::ShowFromTray(desk.Window());
    testsession::Click(Panel->phantomSwitch);
    ASSERT_TRUE(dump.PumpUntilLine("/ostra/phantom i 1", from));
    EXPECT_EQ(LinesFrom(dump, from), std::vector<std::string>{"/ostra/phantom i 1"});

    // ostractl, a process of its own, last: under Wine a Unix program started after it from
    // this process can leave this thread's posted messages undelivered.
    from = dump.Lines().size();
    testchild::Result set = testchild::Run("ostractl-sim.exe", {"set", "master=-6", "monitor=off"},
                                           {"OSTRA_SIM=cards=0;store=none"});
    ASSERT_EQ(set.code, 0u) << set.err;
    ASSERT_TRUE(dump.PumpUntilLine("/ostra/master/right/fader f 0.875000", from));
    EXPECT_EQ(LinesFrom(dump, from),
              (std::vector<std::string>{"/ostra/monitor i 0", "/ostra/master f -6.000000",
                                        "/ostra/master/fader f 0.875000", "/ostra/master/left f -6.000000",
                                        "/ostra/master/left/fader f 0.875000", "/ostra/master/right f -6.000000",
                                        "/ostra/master/right/fader f 0.875000"}));

    // ostractl status shows the remote control and its counts.
    testchild::Result status = testchild::Run("ostractl-sim.exe", {"status"}, {"OSTRA_SIM=cards=0;store=none"});
    EXPECT_NE(status.out.find("osc        on, port " + std::to_string(desk.Port()) +
                              " (this computer only), 1 subscriber\n"),
              std::string::npos)
        << status.out;
    EXPECT_NE(status.out.find("osc read   2 packets, 2 messages taken\n"), std::string::npos) << status.out;
}

// The meters' schedule is checked on a clock that the test steps (tests/remote): here they
// reach liblo's oscdump, the faster subscriber hearing more of them, each with six levels.
TEST(RemoteControlWithLiblo, MetersArriveForEachSubscriberAtItsOwnRate)
{
    testosc::Desk desk;
    ASSERT_TRUE(desk.Listening());
    testosc::Dump slow, fast;
    ASSERT_TRUE(slow.Started() && fast.Started());
    size_t slowFrom = slow.Lines().size(), fastFrom = fast.Lines().size();
    ASSERT_EQ(testosc::OscSend(desk.Port(), "/ostra/subscribe/meters if " + std::to_string(slow.Port()) + " 5"), 0);
    ASSERT_EQ(testosc::OscSend(desk.Port(), "/ostra/subscribe/meters if " + std::to_string(fast.Port()) + " 25"), 0);

    // The meters that arrived, by oscdump's own times of arrival.
    auto meterTimes = [](const testosc::Dump& dump, size_t from) {
        std::vector<std::string> lines = dump.Lines();
        std::vector<double> times = dump.Times();
        std::vector<double> meters;
        for (size_t i = from; i < lines.size() && i < times.size(); ++i) {
            if (lines[i].compare(0, 21, "/ostra/meters ffffff ") == 0) meters.push_back(times[i]);
        }
        return meters;
    };
    ASSERT_TRUE(testosc::PumpUntil([&] { return meterTimes(slow, slowFrom).size() >= 11; }, 60000))
        << Joined(slow.Lines()) << RemoteOscCounts.packets << " packets, " << RemoteOscCounts.taken << " taken";
    std::vector<double> slowTimes = meterTimes(slow, slowFrom);
    std::vector<double> fastTimes = meterTimes(fast, fastFrom);
    ASSERT_GE(fastTimes.size(), 2u);
    printf("meters: %.2f a second asked 5, %.2f a second asked 25 (as this machine's timers allowed)\n",
           (slowTimes.size() - 1) / (slowTimes.back() - slowTimes.front()),
           (fastTimes.size() - 1) / (fastTimes.back() - fastTimes.front()));
    EXPECT_GT(fastTimes.size(), 2 * slowTimes.size()) << "over the same time";

    // Six levels in dB below full scale.
    for (const std::string& line : LinesFrom(slow, slowFrom)) {
        if (line.compare(0, 14, "/ostra/meters ") != 0) continue;
        float v[6];
        ASSERT_EQ(sscanf(line.c_str(), "/ostra/meters ffffff %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4],
                         &v[5]),
                  6)
            << line;
        for (float level : v) EXPECT_TRUE(level <= 0.0f && level >= -110.0f) << line;
    }
}
