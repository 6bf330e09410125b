// ostractl when no desk runs: it opens the card itself for the length of one command,
// through the desk's own functions, and leaves it as it found it. In-process on the
// simulated card, where the card's handles and mapping can be counted, and once as
// ostractl-sim.exe, whose card keeps its record in a file between runs. Its presets are
// the user's folder, as the desk's.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ctl/ctl.h"
#include "device/device.h"
#include "mixer/remote.h"
#include "sim/sim.h"
#include "tests/support/child.h"
#include "tests/support/files.h"
#include "tests/support/presets.h"
#include "tests/support/program.h"

using testprog::RequestNames;

namespace {

class OnTheCardAlone : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FindWindowA(DeskWindowClass, nullptr), nullptr) << "no desk may run"; }

    int Run(const std::string& scenario, const std::vector<std::string>& args)
    {
        std::string full = scenario + (scenario.empty() ? "" : ";") + "store=none";
        SimStart(full.c_str());
        out.clear();
        err.clear();
        CtlStreams streams;
        streams.outText = &out;
        streams.errText = &err;
        return RunCtl(args, streams);
    }

    // Nothing of the card is held: no handle, no attachment, no mapping.
    static void ExpectTheCardLeft(const std::string& what)
    {
        EXPECT_EQ(SimOpenHandleCount(), 0) << what;
        EXPECT_FALSE(SimAttached()) << what;
        EXPECT_FALSE(SimStatusMapped()) << what;
        EXPECT_EQ(DeviceHandle, nullptr) << what;
        EXPECT_EQ(MappedStatus, nullptr) << what;
    }

    std::string out;
    std::string err;
};

const char Opening[] = "Identify Attach MapStatus GetSettings RefreshStatus";
const char Closing[] = "Detach MapStatus";

std::string Sequence(const std::string& middle)
{
    return std::string(Opening) + " " + (middle.empty() ? "" : middle + " ") + Closing;
}

}  // namespace

TEST_F(OnTheCardAlone, SetOpensChangesStoresAndClosesTheCard)
{
    EXPECT_EQ(Run("latency_report=512", {"set", "boost=on", "input=+3", "latency=256"}), ExitDone) << err;
    EXPECT_EQ(RequestNames(), Sequence("SetLatency GetLatency SetSettings StoreSettings"));
    MixerSettings stored = SimStoredRecord();
    EXPECT_EQ(stored.micBoost, 1);
    EXPECT_EQ(stored.fader[0].left, 2);
    EXPECT_EQ(stored.latency, 512) << "the latency the driver reports, as from the menu";
    MixerSettings applied = SimAppliedRecord();
    EXPECT_EQ(memcmp(&stored, &applied, sizeof(stored)), 0);
    EXPECT_EQ(testprog::RequestsNamed("MapStatus").back().words[2], 0u) << "unmapped";
    ExpectTheCardLeft("set");
}

TEST_F(OnTheCardAlone, StatusAndMetersLeaveTheCardAsTheyFoundIt)
{
    EXPECT_EQ(Run("record=0:1", {"status"}), ExitDone) << err;
    EXPECT_EQ(RequestNames(), Sequence(""));
    EXPECT_EQ(out.compare(0, 15, "source     cd\nb"), 0) << out;
    ExpectTheCardLeft("status");

    EXPECT_EQ(Run("", {"meters", "--count", "2"}), ExitDone) << err;
    // The desk's meter tick, 30 times a second, a frame every second tick.
    EXPECT_EQ(RequestNames(), Sequence("RefreshStatus RefreshStatus RefreshStatus"));
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 13) << out;
    ExpectTheCardLeft("meters");
}

TEST_F(OnTheCardAlone, DefaultSendsTheFactorySequenceAndStoresIt)
{
    EXPECT_EQ(Run("reset_latency=256;record=2:1,14:128", {"default"}), ExitDone) << err;
    EXPECT_EQ(RequestNames(), Sequence("SetSettings SetLatency SetSettings StoreSettings"));
    EXPECT_EQ(testprog::RequestsNamed("SetLatency")[0].words[4], 256u);
    MixerSettings stored = SimStoredRecord();
    MixerSettings defaults = testprog::Defaults();
    EXPECT_EQ(memcmp(&stored, &defaults, sizeof(stored)), 0);
    ExpectTheCardLeft("default");
}

TEST_F(OnTheCardAlone, FailuresChangeNothingCloseTheCardAndSayWhy)
{
    struct Case {
        const char* scenario;
        std::vector<std::string> args;
        int code;
        const char* message;
        const char* requests;
    } cases[] = {
        {"cards=0", {"status"}, ExitNoCard, "no card found, and no control desk runs", ""},
        {"identify=wrong", {"set", "boost=on"}, ExitNoCard, "no card found, and no control desk runs", "Identify"},
        {"fail=GetSettings",
         {"set", "boost=on"},
         ExitRefused,
         "the driver refused to give the card's settings",
         "Identify Attach MapStatus GetSettings Detach MapStatus"},
        {"fail=SetLatency",
         {"set", "boost=on", "latency=64"},
         ExitRefused,
         "latency=64: the driver refused this latency; nothing changed",
         "Identify Attach MapStatus GetSettings RefreshStatus SetLatency Detach MapStatus"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.scenario, c.args), c.code) << c.scenario;
        EXPECT_EQ(err, std::string("ostractl: ") + c.message + "\n") << c.scenario;
        EXPECT_EQ(out, "") << c.scenario;
        EXPECT_EQ(RequestNames(), c.requests) << c.scenario;
        ExpectTheCardLeft(c.scenario);
    }
}

// The program itself: its card keeps the record in a file, so that a second run sees what
// the first one stored; the journal shows the card opened and left by each run.
TEST(OstractlSim, RunsOnItsOwnCardWhenNoDeskRuns)
{
    ASSERT_EQ(FindWindowA(DeskWindowClass, nullptr), nullptr);
    std::string store = FreshTempPath("rec");
    std::string journal = FreshTempPath("jnl");
    std::vector<std::string> environment = {"OSTRA_SIM=store=" + store + ";journal=" + journal};

    testchild::Result set = testchild::Run("ostractl-sim.exe", {"set", "source=cd", "wheel=8"}, environment);
    EXPECT_EQ(set.code, 0u) << set.err;
    testchild::Result status = testchild::Run("ostractl-sim.exe", {"status", "--json"}, environment);
    EXPECT_EQ(status.code, 0u) << status.err;
    EXPECT_EQ(status.out.compare(0, 16, "{\"source\":\"cd\",\""), 0) << status.out;
    EXPECT_NE(status.out.find("\"wheel\":8,"), std::string::npos) << status.out;

    // Each run: Identify, Attach, the mapping, GetSettings, RefreshStatus, what it changes
    // and stores, Detach, the unmapping (mode 0, word 4).
    std::vector<std::string> heads, modes;
    for (const std::string& line : ReadLines(journal)) {
        std::vector<std::string> fields;
        for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
            end = line.find(' ', start);
            fields.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        }
        ASSERT_GE(fields.size(), 9u) << line;
        heads.push_back(fields[0] + " " + fields[1]);
        if (heads.back() == "3 3") modes.push_back(fields[5]);
    }
    std::vector<std::string> expected = {"1 1", "1 2", "3 3", "3 1", "3 6", "3 2", "3 10", "1 3", "3 3",
                                         "1 1", "1 2", "3 3", "3 1", "3 6", "1 3", "3 3"};
    EXPECT_EQ(heads, expected);
    EXPECT_EQ(modes, std::vector<std::string>({"1", "0", "1", "0"}));
    DeleteFileA(store.c_str());
    DeleteFileA(journal.c_str());
}

namespace {

// The user's presets in a folder of the test's own.
class PresetsAlone : public OnTheCardAlone {
protected:
    int Run(const std::vector<std::string>& args) { return OnTheCardAlone::Run("", args); }

    testpresets::OwnPresetsFolder own;
};

}  // namespace

// presets, recall, store and delete when no desk runs use the same folder, on the card; undo
// and redo need the desk.
TEST_F(PresetsAlone, StoreListRecallAndDeleteUseTheSameFolderWithoutADesk)
{
    ASSERT_EQ(Run({"presets"}), ExitDone) << err;
    EXPECT_EQ(out, "");

    own.Write("Recording", testpresets::TextOf(testpresets::Recording()));
    ASSERT_EQ(Run({"store", "Factory"}), ExitDone) << err;
    EXPECT_EQ(ReadBytes(own.PathOf("Factory")), testpresets::TextOf(testprog::Defaults())) << "the card's settings";
    ASSERT_EQ(Run({"presets"}), ExitDone) << err;
    EXPECT_EQ(out, "* Factory\n  Recording\n") << "the card is at its factory settings";

    // A recall is one set of the preset's values: the latency by its own request, then one record.
    ASSERT_EQ(Run({"recall", "recording"}), ExitDone) << err;
    EXPECT_EQ(testprog::RequestNames("RefreshStatus"),
              "Identify Attach MapStatus GetSettings SetLatency GetLatency SetSettings StoreSettings Detach MapStatus");
    std::vector<SimRequest> sent = testprog::RequestsNamed("SetSettings");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(SameRecord(testprog::RecordOf(sent[0]), testpresets::Recording()));

    ASSERT_EQ(Run({"delete", "FACTORY"}), ExitDone) << err;
    EXPECT_EQ(own.Entries(), std::vector<std::string>{"Recording.preset"});
    EXPECT_EQ(testprog::RequestsNamed("SetSettings").size(), 0u) << "a delete changes nothing of the card";
    EXPECT_EQ(testprog::RequestsNamed("StoreSettings").size(), 0u);
}

TEST_F(PresetsAlone, BadNamesBadFilesAndUndoWithoutADeskAreRefusedWithTheirExitCodes)
{
    own.Write("Noise", std::string("RIFF\x24\x08\0\0WAVEfmt ", 16));  // a sound file's start
    own.Write("Future", "OSTRA preset 2\r\nsource = mic\r\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* err;
    } const cases[] = {
        {{"recall", "..\\x"}, ExitUsage, "ostractl: recall: ..\\x: a name may not contain a path separator (\\ or /)\n"},
        {{"store", "CON"}, ExitUsage, "ostractl: store: CON: \"CON\" is a name that Windows keeps for a device\n"},
        {{"store"}, ExitUsage, "ostractl: store: store takes one NAME\n"},
        {{"delete", "a", "b"}, ExitUsage, "ostractl: delete: delete takes one NAME\n"},
        {{"presets", "x"}, ExitUsage, "ostractl: presets: x: presets takes no argument\n"},
        {{"recall", "Noise"}, ExitFile,
         "ostractl: Noise.preset:1: not a preset (binary data)\n"},
        {{"recall", "Nothing"}, ExitFile, "ostractl: there is no preset named \"Nothing\"\n"},
        {{"recall", "Future"}, ExitFile,
         "ostractl: Future.preset:1: preset version 2 is newer than this ostractl reads (1)\n"},
        {{"delete", "Nothing"}, ExitFile, "ostractl: there is no preset named \"Nothing\"\n"},
        {{"undo"}, ExitNoCard, "ostractl: no control desk runs: undo and redo take back the running desk's changes\n"},
        {{"redo", "now"}, ExitUsage, "ostractl: redo: now: redo takes no argument\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(Run(c.args), c.code);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(testprog::RequestsNamed("SetSettings").size(), 0u) << "nothing applied";
    }
    EXPECT_EQ(own.Entries(), (std::vector<std::string>{"Future.preset", "Noise.preset"}));
}
