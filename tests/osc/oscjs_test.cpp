// The remote control with the JavaScript library that tablet surfaces are built on (osc.js,
// run by node from the machine): a tablet's program drives the desk in this process on the
// simulated card and checks what the card received in its journal and what the desk answered;
// its page of presets and undo, the same way. And the ready layout for Open Stage Control in
// docs/: every address it sends is one the desk takes, every address it shows one the desk
// sends.
// Winsock 2 before GoogleTest, which brings in the system's headers.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "app/mainwnd.h"
#include "app/presetmenu.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "remote/oscaddresses.h"
#include "tests/osc/osc_fixture.h"
#include "tests/support/files.h"
#include "tests/support/presets.h"
#include "tests/support/program.h"
#include "tests/support/session.h"

namespace {

// Runs a node script of the tests with its arguments; its exit code, its output in `output`.
int RunNode(const std::string& script, const std::string& arguments, std::string* output)
{
    std::string out = testosc::FreshUnixPath("node-out");
    int code = testosc::RunUnix(std::string(OSTRA_NODE) + " " + OSTRA_SOURCE_DIR + "/tests/osc/" + script + " " +
                                    arguments + " > " + out + " 2>&1",
                                120000);
    *output = ReadBytes(testosc::WindowsPath(out));
    DeleteFileA(testosc::WindowsPath(out).c_str());
    return code;
}

}  // namespace

TEST(RemoteControlWithOscJs, ATabletsMessagesReachTheCardAndEveryDatagramDecodes)
{
    std::string journal = testosc::FreshUnixPath("journal");
    testosc::Desk desk("store=none;journal=" + testosc::WindowsPath(journal));
    ASSERT_TRUE(desk.Listening());

    std::string output;
    int code = RunNode("tablet.js",
                       std::string(OSTRA_SOURCE_DIR) + "/tools/osc-js/node_modules " + std::to_string(desk.Port()) +
                           " " + journal,
                       &output);
    printf("%s", output.c_str());
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(testsession::PanelDisagreement(desk.Window()), "") << "the panel shows what the tablet set";
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropMalformed], 0u);
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropUnknownAddress], 0u);
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropOutOfRange], 1u) << "the one refusal the tablet asked for";
    DeleteFileA(testosc::WindowsPath(journal).c_str());
}

// The same tablet's page of presets: the buttons' floats recall, undo and redo as the desk's
// own commands do, and the panel follows.
TEST(RemoteControlWithOscJs, ATabletsPresetAndUndoButtonsReachTheCard)
{
    MixerSettings night = testprog::Defaults();
    night.inputMonitor = 0;
    night.latency = 512;
    testpresets::OwnPresetsFolder own;
    own.Write("Night", testpresets::TextOf(night));
    own.Write("Recording", testpresets::TextOf(testpresets::Recording()));
    std::string journal = testosc::FreshUnixPath("journal");
    testosc::Desk desk("store=none;journal=" + testosc::WindowsPath(journal));
    ASSERT_TRUE(desk.Listening());
    ReadPresetsAgain();

    std::string output;
    int code = RunNode("tablet.js",
                       std::string(OSTRA_SOURCE_DIR) + "/tools/osc-js/node_modules " + std::to_string(desk.Port()) +
                           " " + journal + " presets",
                       &output);
    printf("%s", output.c_str());
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(testsession::PanelDisagreement(desk.Window()), "") << "the panel shows the preset redone";
    EXPECT_EQ(CurrentPresetName(), "Recording");
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropMalformed], 0u);
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropUnknownAddress], 0u);
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropOutOfRange], 0u);
    DeleteFileA(testosc::WindowsPath(journal).c_str());
}

TEST(OpenStageControlLayout, EveryAddressItSendsTheDeskTakesAndEveryOneItShowsTheDeskSends)
{
    std::string output;
    ASSERT_EQ(RunNode("session_addresses.js", std::string(OSTRA_SOURCE_DIR) + "/docs/ostra-open-stage-control.json",
                      &output),
              0)
        << output;
    const MixerSettings record = testprog::Defaults();
    const uint32_t level[4] = {0, 0, 0, 0};
    std::set<std::string> sends, shows;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << line;
        std::string what = line.substr(0, space), address = line.substr(space + 1);
        int rows[OscAddressCount];
        int count = 0;
        OscRoute route = RouteOscAddress(address.c_str(), rows, &count);
        if (what == "sends") {
            EXPECT_EQ(route, OscRoute::Found) << "the layout sends " << address;
            sends.insert(address);
        } else {
            ASSERT_EQ(what, "shows") << line;
            char bytes[256];
            EXPECT_TRUE(route == OscRoute::Found && count == 1 &&
                        WriteOscAnswer(rows[0], record, level, bytes, sizeof(bytes)) > 0)
                << "the layout shows " << address << ", which the desk never sends";
            shows.insert(address);
        }
    }
    // The faders, the switches and the meters, kept up by a subscription.
    for (const char* address : {"/ostra/input/fader", "/ostra/output/fader", "/ostra/master/fader", "/ostra/source",
                                "/ostra/boost", "/ostra/phantom", "/ostra/monitor", "/ostra/subscribe/meters"}) {
        EXPECT_EQ(sends.count(address), 1u) << address;
    }
    for (const char* address : {"/ostra/input", "/ostra/master/fader", "/ostra/phantom", "/ostra/meters"}) {
        EXPECT_EQ(shows.count(address), 1u) << address;
    }
}
