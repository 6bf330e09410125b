// ostractl while the desk runs: the desk runs in this process on the simulated card, and
// ostractl-sim.exe runs as a child process whose own card has no interface, so that whatever
// it does reaches the card only through the desk. What the card receives is the desk's
// request journal; what the panel shows is read back from its controls.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "ctl/ctl.h"
#include "kit/kit.h"
#include "mixer/panel.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/child.h"
#include "tests/support/files.h"
#include "tests/support/presets.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using testprog::RecordOf;
using testprog::RequestNamesBesideTicks;
using testprog::RequestsNamed;
using testsession::LabelText;

namespace {

// BM_GETCHECK gives 1 only for a checked box, so an indeterminate state (2) counts here as not
// checked.
bool Checked(HWND control) { return SendMessageA(control, BM_GETCHECK, 0, 0) == 1; }

// Each test starts the desk in this process through Begin; ClearPlacement runs both before and
// after each test so that whatever it clears does not carry from one test into the next.
class ThroughTheDesk : public ::testing::Test {
protected:
    void SetUp() override { testprog::ClearPlacement(); }
    void TearDown() override { testprog::ClearPlacement(); }

    // An empty scenario starts the desk with no special behaviour of the simulated card, as most
    // tests here do.
    void Begin(const std::string& scenario = "")
    {
        window = testprog::Start(scenario);
        ASSERT_NE(window, nullptr);
        // The journal is emptied after the desk has started, so that its own start-up requests are
        // gone and RequestNamesBesideTicks can be compared to exact strings of what ostractl
        // caused.
        SimClearRequests();
    }

    // ostractl-sim.exe with these arguments; the desk answers it from this thread.
    testchild::Result Ctl(const std::vector<std::string>& args)
    {
        // cards=0 leaves the child without a card of its own and store=none keeps it from storing
        // anything, so every effect a test checks has to come back through the desk.
        return testchild::Run("ostractl-sim.exe", args, {"OSTRA_SIM=cards=0;store=none"});
    }

    // The record of the newest SetSettings in the journal; back() on an empty list is undefined,
    // so call this only after a SetSettings has been sent.
    static MixerSettings LastSent() { return RecordOf(RequestsNamed("SetSettings").back()); }

    HWND window = nullptr;
};

// Every key appears once, and in the one order a test checks; output gives its left side as a
// position (pos:12) and its right side as a level (0 dB), so both ways of naming a fader value are
// exercised.
const std::vector<std::string> SetEverything = {
    "set",           "source=mic",   "boost=on",     "phantom=on",   "monitor=off", "input=+6,+3",
    "output=pos:12,0 dB", "master=-6,-12", "latency=256", "rate=48000", "wheel=4",
};

// The record that SetEverything makes of the factory record.
MixerSettings EverythingSet()
{
    // Starts from the factory record, so any field that SetEverything does not name must stay as
    // the factory set it.
    MixerSettings s = testprog::Defaults();
    s.inputSource = 2;
    s.micBoost = 1;
    s.phantom = 1;
    s.inputMonitor = 0;
    // Input levels become positions at 1.5 dB a step: +6 is position 4 and +3 is position 2.
    s.fader[0].left = 4;
    s.fader[0].right = 2;
    // pos:12 is taken as it stands, and 0 dB is position 0; report_test shows position 12 printed
    // as +18.0.
    s.fader[1].left = 12;
    s.fader[1].right = 0;
    // Master counts down from position 32 as 0 dB, so -6 is 32 - 4 = 28 and -12 is 32 - 8 = 24.
    s.masterLeft = 28;
    s.masterRight = 24;
    s.latency = 256;
    // Naming a fixed rate sets rateLock as well as sampleRate.
    s.rateLock = 1;
    s.sampleRate = 48000;
    s.wheelStep = 4;
    return s;
}

}  // namespace

TEST_F(ThroughTheDesk, SetChangesTheCardAndThePanelInOneApply)
{
    Begin();
    testchild::Result r = Ctl(SetEverything);
    EXPECT_EQ(r.code, 0u) << r.err;
    // On success ostractl prints nothing at all, on either stream.
    EXPECT_EQ(r.out + r.err, "");

    // The latency by its own request, as from the menu; everything else in one record.
    EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency GetLatency SetSettings");
    // Word 4 of the SetLatency request carries the latency and word 5 is 1 here; the default
    // sequence below sends 0 in that word.
    SimRequest latency = RequestsNamed("SetLatency")[0];
    EXPECT_EQ(latency.words[4], 256u);
    EXPECT_EQ(latency.words[5], 1u);
    // Both the last record sent to the card and the desk's own Settings must equal the expected
    // one, so card and desk agree.
    EXPECT_TRUE(SameRecord(LastSent(), EverythingSet()));
    EXPECT_TRUE(SameRecord(Settings, EverythingSet()));

    // The panel's controls and the menu moved with it.
    EXPECT_EQ(testsession::PanelDisagreement(window), "");
    // Exactly one of the four source switches is checked, the one at index 2 for mic.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Checked(Panel->sourceSwitch[i]), i == 2) << i;
    EXPECT_TRUE(Checked(Panel->boostSwitch));
    EXPECT_TRUE(Checked(Panel->phantomSwitch));
    EXPECT_FALSE(Checked(Panel->monitorSwitch));
    // The scroll bar's position packs the left side into the low word and the right side into the
    // high word.
    EXPECT_EQ(SendMessageA(Panel->strips[0]->fader, SBM_GETPOS, 0, 0), MAKELONG(4, 2));
    EXPECT_EQ(LabelText(Panel->strips[0]->label), "+3.0");  // both sides moved: the right one's text
    EXPECT_EQ(LabelText(Panel->masterLabel), "-12.0");
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_LATENCY_256));
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_RATE_48000));
    EXPECT_EQ(testprog::MenuText(window, IDC_RATE_LOCK), "Lock");
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_WHEEL_4));
    // The wheel step is held in WheelStep as well as shown in the menu, and both follow wheel=4.
    EXPECT_EQ(WheelStep, 4);
}

TEST_F(ThroughTheDesk, StatusShowsWhatTheDeskHoldsAndChangesNothing)
{
    Begin();
    ASSERT_EQ(Ctl(SetEverything).code, 0u);
    // Cleared after the set, so the empty journal at the end proves that status asked the card for
    // nothing.
    SimClearRequests();

    testchild::Result json = Ctl({"status", "--json"});
    EXPECT_EQ(json.code, 0u) << json.err;
    for (const char* part : {"{\"source\":\"mic\",\"boost\":true,\"phantom\":true,\"monitor\":false,",
                             "\"input\":{\"left\":4,\"right\":2,\"left_db\":\"+6.0\",\"right_db\":\"+3.0\"}",
                             "\"output\":{\"left\":12,\"right\":0,\"left_db\":\"+18.0\",\"right_db\":\"0 dB\"}",
                             "\"master\":{\"left\":28,\"right\":24,\"left_db\":\"-6.0\",\"right_db\":\"-12.0\"}",
                             "\"wheel\":4,\"latency\":256,\"rate\":48000,\"rate_lock\":true,\"irq_conflicts\":0,"}) {
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
    }
    // The whole output is one line: exactly one newline, at its end.
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1) << "one object on one line";

    testchild::Result text = Ctl({"status"});
    EXPECT_EQ(text.code, 0u) << text.err;
    EXPECT_NE(text.out.find("input      left +6.0    right +3.0    (positions 4, 2)\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("rate       48000 Hz, Lock\n"), std::string::npos) << text.out;
    // Status is answered from the desk's state without a request to the card.
    EXPECT_EQ(RequestNamesBesideTicks(), "");
}

TEST_F(ThroughTheDesk, SaveThenLoadRestoresTheRecord)
{
    Begin();
    ASSERT_EQ(Ctl(SetEverything).code, 0u);
    // Kept before the save; the default below must change Settings, so that the load has something
    // to restore.
    MixerSettings saved = Settings;
    std::string path = FreshTempPath("pre");

    testchild::Result save = Ctl({"save", path});
    EXPECT_EQ(save.code, 0u) << save.err;
    // The first 16 bytes are the 14-character header followed by CR LF.
    EXPECT_EQ(ReadBytes(path).compare(0, 16, "OSTRA preset 1\r\n"), 0) << ReadBytes(path);
    ASSERT_EQ(Ctl({"default"}).code, 0u);
    // If default left the record as it was, the load that follows would prove nothing.
    ASSERT_FALSE(SameRecord(Settings, saved));
    SimClearRequests();

    testchild::Result load = Ctl({"load", path});
    EXPECT_EQ(load.code, 0u) << load.err;
    // A load reaches the card by the same three requests as a set.
    EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency GetLatency SetSettings");
    EXPECT_TRUE(SameRecord(Settings, saved));
    EXPECT_EQ(testsession::PanelDisagreement(window), "");
    DeleteFileA(path.c_str());
}

TEST_F(ThroughTheDesk, DefaultSendsTheFactorySequence)
{
    // The simulated status block reports 256 as the latency to reset to.
    Begin("reset_latency=256");
    // The latency, phantom and a reserved field are moved away from factory values through the
    // menu and an apply, so default has something to take back.
    SendMessageA(window, WM_COMMAND, IDC_LATENCY_128, 0);
    Settings.phantom = 1;
    Settings.reserved[3] = 77;
    ApplySettings(window);
    SimClearRequests();

    testchild::Result r = Ctl({"default"});
    EXPECT_EQ(r.code, 0u) << r.err;
    // Two SetSettings around the SetLatency; the loop below checks that both carry the factory
    // record.
    EXPECT_EQ(RequestNamesBesideTicks(), "SetSettings SetLatency SetSettings");
    SimRequest latency = RequestsNamed("SetLatency")[0];
    EXPECT_EQ(latency.words[4], 256u);  // the status block's reset latency
    EXPECT_EQ(latency.words[5], 0u);
    for (const SimRequest& sent : RequestsNamed("SetSettings")) {
        EXPECT_TRUE(SameRecord(RecordOf(sent), testprog::Defaults()));
    }
    EXPECT_EQ(testsession::PanelDisagreement(window), "");
    // The menu marks 1024, though the SetLatency carried the status block's 256.
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_LATENCY_1024));
}

TEST_F(ThroughTheDesk, ARefusedLatencyGivesCode3AndNoBox)
{
    // The simulated card refuses each SetLatency; MessageBoxCloser catches any message box, so a
    // box would show up in Boxes() instead of blocking the test.
    Begin("fail=SetLatency");
    testui::MessageBoxCloser boxes;
    MixerSettings before = Settings;

    testchild::Result r = Ctl({"set", "boost=on", "latency=64"});
    // Exit code 3 is the card's refusal, as against 1 for bad arguments and 4 for files in
    // BadInput below.
    EXPECT_EQ(r.code, 3u);
    EXPECT_EQ(r.err, "ostractl: latency=64: the driver refused this latency; nothing changed\n");
    EXPECT_TRUE(boxes.Boxes().empty());
    // The latency goes first and its refusal stops the sequence, so no SetSettings follows;
    // boost=on is dropped with it, and record, switch and menu stay as they were.
    EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency");
    EXPECT_TRUE(SameRecord(Settings, before));
    EXPECT_FALSE(Checked(Panel->boostSwitch));
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_LATENCY_1024));
}

TEST_F(ThroughTheDesk, BadInputChangesNothingAndTheDeskRunsOn)
{
    Begin();
    // A real preset is saved and its text kept, so that the broken files below differ from a good
    // one in one place only.
    std::string saved = FreshTempPath("pre");
    ASSERT_EQ(Ctl({"save", saved}).code, 0u);
    std::string preset = ReadBytes(saved);
    DeleteFileA(saved.c_str());

    uint32_t seed = 99;
    std::string noise;
    // Fixed seed and constants make the same 2000 bytes on every run; each character is the top
    // byte of the new state.
    for (int i = 0; i < 2000; ++i) noise += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    struct File {
        const char* prefix;
        std::string bytes;
    } files[] = {
        {"rnd", noise},
        {"new", "OSTRA preset 2" + preset.substr(preset.find("\r\n"))},
        {"cut", preset.substr(0, preset.find("rate = ") + 3)},
    };
    std::vector<std::string> paths;
    for (const File& f : files) {
        paths.push_back(FreshTempPath(f.prefix));
        WriteBytes(paths.back(), f.bytes);
    }
    // This path is made fresh and never written, so load finds no file.
    std::string missing = FreshTempPath("mis");

    // code is the expected exit code (1 for arguments, 4 for files); message is only the start of
    // stderr after the "ostractl: " prefix.
    struct Case {
        std::vector<std::string> args;
        DWORD code;
        std::string message;
    } cases[] = {
        {{"set", "volume=3"}, 1, "volume=3: unknown key volume"},
        {{"set", "boost=on", "input=+19"}, 1, "input=+19: input takes levels from 0 dB to +18.0"},
        {{"set", "phantom=on", "master=+1"}, 1, "master=+1: master takes levels from -48.0 to 0 dB"},
        {{"set", "rate=44101"}, 1, "rate=44101: rate takes 48000, 44100, 32000 or auto"},
        {{"set", "latency=100"}, 1, "latency=100: latency takes"},
        {{"set", "wheel=4", "input=" + std::string(10000, '9')}, 1, "input=9999999999"},
        {{"set", "boost=on", "boost=off"}, 1, "boost=off: boost is given twice"},
        {{"sett", "boost=on"}, 1, "sett: unknown command"},
        {{"load", paths[0]}, 4, paths[0] + ":1: not a"},
        {{"load", paths[1]}, 4, paths[1] + ":1: preset version 2 is newer than this ostractl reads (1)"},
        {{"load", paths[2]}, 4, paths[2] + ":9: rat: not a \"key = value\" line"},
        {{"load", missing}, 4, missing + ": cannot read it: "},
        {{"save", "Z:\\no\\such\\folder\\x.preset"}, 4, "Z:\\no\\such\\folder\\x.preset: cannot write it: "},
    };
    // Each case must leave this record untouched, not just the card.
    MixerSettings before = Settings;
    for (const Case& c : cases) {
        SimClearRequests();
        testchild::Result r = Ctl(c.args);
        // The command and its last argument cut to 40 characters name the case in failure output,
        // since one argument is 10006 characters long.
        std::string what = c.args[0] + " " + c.args.back().substr(0, 40);
        EXPECT_EQ(r.code, c.code) << what << ": " << r.err;
        // 10 is the length of "ostractl: ", so the prefix and the expected message are compared as
        // one run of text.
        EXPECT_EQ(r.err.compare(0, 10 + c.message.size(), "ostractl: " + c.message), 0) << what << ": " << r.err;
        // With the 300-byte cap, the 10000-digit argument must be shortened in the message, whose
        // start alone is checked.
        EXPECT_LT(r.err.size(), 300u) << what;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": one line";
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(RequestNamesBesideTicks(), "") << what << ": nothing reached the card";
        EXPECT_TRUE(SameRecord(Settings, before)) << what;
    }
    for (const std::string& path : paths) DeleteFileA(path.c_str());

    // After all the bad cases the desk's window still exists, and the status that follows shows it
    // still answers.
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(Ctl({"status"}).code, 0u) << "the desk still answers";
}

TEST_F(ThroughTheDesk, MetersShowTheSixBarsOfThePanel)
{
    Begin();
    // Three frames of six bars, with a blank line between frames and none after the last, give 3 *
    // 6 + 2 = 20 lines.
    testchild::Result r = Ctl({"meters", "--count", "3"});
    EXPECT_EQ(r.code, 0u) << r.err;
    std::vector<std::string> lines;
    // Splits on newlines; any text after the last newline would not be counted.
    for (size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(r.out.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 3u * 6u + 2u) << r.out;  // three frames, a blank line between
    const char* names[6] = {"input   L |", "input   R |", "output  L |", "output  R |", "master  L |", "master  R |"};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Every seventh line, index 6 and 13, is the blank line between frames; the rest cycle
        // through the six bar names.
        if (i % 7 == 6) {
            EXPECT_EQ(lines[i], "");
            continue;
        }
        EXPECT_EQ(lines[i].compare(0, strlen(names[i % 7]), names[i % 7]), 0) << lines[i];
    }
    // Meters are read without any request reaching the card.
    EXPECT_EQ(RequestNamesBesideTicks(), "");
}

namespace {

// The desk with a presets folder of the test's own, which ostractl shares.
class PresetsThroughTheDesk : public ThroughTheDesk {
protected:
    // A member, so the folder is there before Begin starts the desk and stays until after
    // TearDown.
    testpresets::OwnPresetsFolder own;
};

}  // namespace

// presets, recall, store and delete reach the desk, which carries them out as its menu does:
// a recall is one SetSettings, and the menu's mark follows; undo and redo take it back and
// do it again.
TEST_F(PresetsThroughTheDesk, PresetsRecallStoreDeleteUndoAndRedoGoThroughTheDesk)
{
    // Written before the desk starts, under the record SetEverything makes.
    own.Write("Everything", testpresets::TextOf(EverythingSet()));
    Begin();
    const MixerSettings start = Settings;
    testchild::Result r = Ctl({"presets"});
    EXPECT_EQ(r.code, 0u) << r.err;
    // Two spaces before the name: the current settings match no preset, so none is marked; after
    // the recall a "* " marks it.
    EXPECT_EQ(r.out, "  Everything\n");

    // Names compare without regard to case, so EVERYTHING finds Everything.
    r = Ctl({"recall", "EVERYTHING"});
    EXPECT_EQ(r.code, 0u) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency GetLatency SetSettings");
    EXPECT_TRUE(SameRecord(LastSent(), EverythingSet()));
    EXPECT_EQ(testsession::PanelDisagreement(window), "");
    // The menu is opened before its mark is checked.
    testprog::OpenMenuOf(window, IDC_PRESET_SAVE);
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_PRESET_1)) << "the menu's mark follows";
    EXPECT_EQ(Ctl({"presets"}).out, "* Everything\n");

    r = Ctl({"store", "Copy"});
    EXPECT_EQ(r.code, 0u) << r.err;
    EXPECT_EQ(ReadBytes(own.PathOf("Copy")), testpresets::TextOf(EverythingSet()));
    EXPECT_EQ(Ctl({"presets"}).out, "* Copy\n  Everything\n") << "the first that the settings equal";
    // Deleted by a name in another case, leaving only Everything.preset.
    r = Ctl({"delete", "copy"});
    EXPECT_EQ(r.code, 0u) << r.err;
    EXPECT_EQ(own.Entries(), std::vector<std::string>{"Everything.preset"});

    SimClearRequests();
    // The record undo should send is the one from before the recall.
    MixerSettings before = start;
    before.sampleRate = Settings.sampleRate;  // back in "Auto", the card's rate as it is
    r = Ctl({"undo"});
    EXPECT_EQ(r.code, 0u) << r.err;
    // Undo reaches the card by the same three requests as a recall.
    EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency GetLatency SetSettings");
    EXPECT_TRUE(SameRecord(LastSent(), before));
    r = Ctl({"redo"});
    EXPECT_EQ(r.code, 0u) << r.err;
    EXPECT_TRUE(SameRecord(LastSent(), EverythingSet()));

    // A broken preset changes nothing, and says where.
    own.Write("Broken", "OSTRA preset 1\r\nmaster = -99\r\n");
    SimClearRequests();
    r = Ctl({"recall", "Broken"});
    // The error names the file, the line (2) and the key with its value.
    EXPECT_EQ(r.code, static_cast<DWORD>(ExitFile));
    EXPECT_EQ(r.err.find("ostractl: Broken.preset:2: master=-99: "), 0u) << r.err;
    EXPECT_EQ(RequestNamesBesideTicks(), "");
    // The redo above used up the one step, and the refused recall did not add one, so there is
    // nothing to redo and the exit code says so.
    r = Ctl({"redo"});
    EXPECT_EQ(r.code, static_cast<DWORD>(ExitNothing));
    EXPECT_EQ(r.err, "ostractl: nothing to redo\n");
}

// A preset of a newer version is refused by the program that reads it, and the message says
// which: the desk reads the user's presets for ostractl's recall, ostractl reads the file
// that load names. Either may be the older of the two.
TEST_F(PresetsThroughTheDesk, ANewerPresetIsRefusedInTheNameOfTheProgramThatReadsIt)
{
    own.Write("Future", "OSTRA preset 2\r\nsource = mic\r\n");
    Begin();
    // The desk reads this preset, so the message names the control desk.
    testchild::Result r = Ctl({"recall", "Future"});
    EXPECT_EQ(r.code, static_cast<DWORD>(ExitFile));
    EXPECT_EQ(r.err, "ostractl: Future.preset:1: preset version 2 is newer than this control desk reads (1)\n");

    const std::string file = own.PathOf("Future");
    // The same file named to load is read by ostractl itself, and the message names ostractl.
    r = Ctl({"load", file});
    EXPECT_EQ(r.code, static_cast<DWORD>(ExitFile));
    EXPECT_EQ(r.err, "ostractl: " + file + ":1: preset version 2 is newer than this ostractl reads (1)\n");
    EXPECT_EQ(RequestNamesBesideTicks(), "");
}
