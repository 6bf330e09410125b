// Presets and undo by every road, with the desk in this process listening for OSC: a preset
// recalled by its name (one SetSettings), the names answered, the preset in force told to a
// subscriber whenever it changes, refusals with the desk's words; and undo and redo over a
// sequence that mixes a drag, a key repeat, a switch click, "&Factory Default", a preset
// recall, ostractl and OSC, taken back and done again by Ctrl+Z and Ctrl+Y, the menu,
// ostractl and OSC, the card receiving the expected record each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/oscserver.h"
#include "app/presetmenu.h"
#include "app/undo.h"
#include "mixer/panel.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "remote/oscaddresses.h"
#include "res/resource.h"
#include "sim/sim.h"
#include "tests/osc/osc_fixture.h"
#include "tests/support/child.h"
#include "tests/support/presets.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using testosc::Described;
using testosc::Message;
using testpresets::TextOf;

namespace {

DWORD Now = 100000;
DWORD WINAPI TestClock() { return Now; }

size_t SetSettingsCount() { return testprog::RequestsNamed("SetSettings").size(); }
MixerSettings LastSent() { return testprog::RecordOf(testprog::RequestsNamed("SetSettings").back()); }

// Quiet: the master down, nothing monitored, a safe latency, the wheel at 2.
MixerSettings Night()
{
    MixerSettings s = testprog::Defaults();
    s.masterLeft = s.masterRight = 16;
    s.inputMonitor = 0;
    s.latency = 512;
    s.wheelStep = 2;
    return s;
}

// The presets folder first, so that the desk finds it when it starts.
class PresetsByEveryRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(desk.Window(), nullptr);
        ASSERT_TRUE(desk.Listening());
        OscClock = TestClock;
        UndoClock = TestClock;
    }
    void TearDown() override
    {
        OscClock = GetTickCount;
        UndoClock = GetTickCount;
    }

    testchild::Result Ctl(const std::vector<std::string>& args)
    {
        return testchild::Run("ostractl-sim.exe", args, {"OSTRA_SIM=cards=0;store=none"});
    }

    // A message to the desk, read and carried out.
    void Send(const std::string& packet)
    {
        uint32_t before = RemoteOscCounts.packets;
        client.Send(packet, desk.Port());
        ASSERT_TRUE(testosc::PumpUntil([&] { return RemoteOscCounts.packets > before; }));
    }

    testpresets::OwnPresetsFolder own;
    testosc::Desk desk;
    testosc::Client client;
};

}  // namespace

TEST_F(PresetsByEveryRoad, OscRecallsPresetsByNameAnswersTheNamesAndTellsSubscribersThePresetInForce)
{
    own.Write("Night", TextOf(Night()));
    own.Write("Recording", TextOf(testpresets::Recording()));
    ReadPresetsAgain();
    testosc::Client subscriber;
    subscriber.Send(Message("/ostra/subscribe", {OscInt(subscriber.Port())}), desk.Port());
    ASSERT_TRUE(subscriber.PumpUntilReceived(OscValueCount));
    EXPECT_EQ(Described(subscriber.Take()), testosc::AllValues()) << "no preset in force: none said";

    // Recalled by its name, without regard to case: one set of its values.
    SimClearRequests();
    Send(Message("/ostra/preset", {OscString("night")}));
    EXPECT_EQ(testprog::RequestNamesBesideTicks(), "SetLatency GetLatency SetSettings");
    MixerSettings expected = Night();
    expected.sampleRate = Settings.sampleRate;
    EXPECT_TRUE(SameRecord(LastSent(), expected));
    EXPECT_EQ(testsession::PanelDisagreement(desk.Window()), "");
    ASSERT_TRUE(subscriber.PumpUntilReceived(1));
    ASSERT_TRUE(testosc::PumpUntil([&] {
        std::vector<std::string> heard = Described(subscriber.Take());
        return !heard.empty() && heard.back() == "/ostra/preset s \"Night\"";
    })) << "the values, then the preset in force";

    // The names and the preset in force, asked.
    Send(Message("/ostra/presets"));
    Send(Message("/ostra/preset"));
    ASSERT_TRUE(client.PumpUntilReceived(2));
    EXPECT_EQ(Described(client.Take()),
              (std::vector<std::string>{"/ostra/presets ss \"Night\" \"Recording\"", "/ostra/preset s \"Night\""}));

    // A click leaves the preset: the subscriber hears the switch and that none is in force;
    // stored by ostractl through the desk, the settings are a preset again.
    testsession::ShowFromTray(desk.Window());
    testsession::Click(Panel->phantomSwitch);
    ASSERT_TRUE(subscriber.PumpUntilReceived(2));
    EXPECT_EQ(Described(subscriber.Take()), (std::vector<std::string>{"/ostra/phantom i 1", "/ostra/preset s \"\""}));
    testchild::Result stored = Ctl({"store", "Phantom night"});
    EXPECT_EQ(stored.code, 0u) << stored.err;
    ASSERT_TRUE(subscriber.PumpUntilReceived(1));
    EXPECT_EQ(Described(subscriber.Take()), std::vector<std::string>{"/ostra/preset s \"Phantom night\""});

    // Refused with the desk's words, one a second; nothing reaches the card.
    SimClearRequests();
    own.Write("Broken", "OSTRA preset 1\r\nwheel = 3\r\n");
    const struct {
        std::string packet;
        const char* refusal;
    } refused[] = {
        {Message("/ostra/preset", {OscString("Nothing")}),
         "/ostra/refused ss \"/ostra/preset\" \"refused: there is no preset named \"Nothing\"\""},
        {Message("/ostra/preset", {OscString("Broken")}),
         "/ostra/refused ss \"/ostra/preset\" \"refused: Broken.preset:2: wheel=3: wheel takes 1, 2, 4, 8 or 16\""},
        {Message("/ostra/preset", {OscString("..\\Night")}),
         "/ostra/refused ss \"/ostra/preset\" \"out of range: takes a preset's name, or no argument\""},
        {Message("/ostra/preset", {OscInt(1)}),
         "/ostra/refused ss \"/ostra/preset\" \"wrong type: takes a preset's name, or no argument\""},
        {Message("/ostra/presets", {OscInt(1)}),
         "/ostra/refused ss \"/ostra/presets\" \"wrong type: takes no argument\""},
        {Message("/ostra/redo"), "/ostra/refused ss \"/ostra/redo\" \"refused: nothing to redo\""},
    };
    for (const auto& r : refused) {
        Now += 1000;
        Send(r.packet);
        ASSERT_TRUE(client.PumpUntilReceived(1)) << r.refusal;
        EXPECT_EQ(Described(client.Take()), std::vector<std::string>{r.refusal});
    }
    // No pattern reaches them; a button's release does nothing.
    uint32_t unknown = RemoteOscCounts.dropped[OscDropUnknownAddress];
    Send(Message("/ostra/pre*", {OscString("Night")}));
    Send(Message("/ostra/{undo,redo}"));
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropUnknownAddress], unknown + 2);
    Send(Message("/ostra/undo", {OscInt(0)}));
    EXPECT_EQ(SetSettingsCount(), 0u);
    EXPECT_EQ(Settings.phantom, 1);
}

TEST_F(PresetsByEveryRoad, UndoAndRedoTakeBackAMixedSequenceByEveryRoad)
{
    own.Write("Night", TextOf(Night()));
    HWND window = desk.Window();
    testsession::ShowFromTray(window);
    ASSERT_TRUE(testui::PumpUntil([window] { return GetForegroundWindow() == window; }));
    KillTimer(window, MeterTimerId);

    std::vector<MixerSettings> records = {Settings};
    std::vector<std::string> names;
    auto done = [&](const char* name) {
        records.push_back(Settings);
        names.push_back(name);
        Now += 5000;
        EXPECT_EQ(testprog::MenuText(window, IDC_UNDO), std::string("&Undo ") + name + "\tCtrl+Z");
    };

    // A drag of the master, both sides, from press to release.
    HWND master = Panel->masterFader;
    const int both = 22;
    SendMessageA(master, WM_MOUSEMOVE, 0, testui::Point(both, 20));
    SendMessageA(master, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(both, 20));
    for (int y : {30, 45, 60}) {
        SendMessageA(master, WM_MOUSEMOVE, MK_LBUTTON, testui::Point(both, y));
        testui::Pump();
        Now += 30;
    }
    SendMessageA(master, WM_LBUTTONUP, 0, testui::Point(both, 70));
    testui::Pump();
    done("master level");

    // A key held on the output fader: its repeats.
    for (int i = 0; i < 3; ++i) {
        SendMessageA(Panel->strips[1]->fader, WM_KEYDOWN, VK_DOWN, 0x40000001);
        testui::Pump();
        Now += 40;
    }
    done("output level");

    testsession::Click(Panel->phantomSwitch);
    done("phantom power");
    SendMessageA(window, WM_COMMAND, IDC_FACTORY_DEFAULT, 0);
    done("Factory Default");
    RecallPresetFromMenu(window, "night");
    done("preset Night");
    testchild::Result set = Ctl({"set", "boost=on"});
    ASSERT_EQ(set.code, 0u) << set.err;
    done("microphone boost");
    Send(Message("/ostra/monitor", {OscInt(1)}));
    done("input monitor");
    for (size_t i = 1; i < records.size(); ++i) ASSERT_FALSE(SameRecord(records[i], records[i - 1])) << i;

    // Each road in turn; the card receives the record of the step, once.
    auto key = [window](char letter) {
        SetFocus(Panel->sourceSwitch[0]);
        testui::HeldKeys control({VK_CONTROL});
        PostMessageA(GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(letter), 1);
        testsession::PumpAsTheProgram();
    };
    auto menu = [window](bool redo) { SendMessageA(window, WM_COMMAND, redo ? IDC_REDO : IDC_UNDO, 0); };
    auto ctl = [this](bool redo) {
        testchild::Result r = Ctl({redo ? "redo" : "undo"});
        EXPECT_EQ(r.code, 0u) << r.err;
    };
    auto osc = [this](bool redo) {
        size_t before = SetSettingsCount();
        client.Send(Message(redo ? "/ostra/redo" : "/ostra/undo", {OscFloat(1.0f)}), desk.Port());
        ASSERT_TRUE(testosc::PumpUntil([&] { return SetSettingsCount() > before; }));
    };
    auto expectSent = [&](size_t index) {
        ASSERT_EQ(SetSettingsCount(), 1u);
        MixerSettings expected = records[index];
        if (expected.rateLock == 0) expected.sampleRate = Settings.sampleRate;
        EXPECT_TRUE(SameRecord(LastSent(), expected));
        EXPECT_EQ(testsession::PanelDisagreement(window), "");
    };
    for (size_t step = names.size(); step > 0; --step) {
        SCOPED_TRACE("undo " + names[step - 1]);
        EXPECT_EQ(testprog::MenuText(window, IDC_UNDO), "&Undo " + names[step - 1] + "\tCtrl+Z");
        SimClearRequests();
        switch (step % 4) {
        case 0:
            key('Z');
            break;
        case 1:
            menu(false);
            break;
        case 2:
            ctl(false);
            break;
        default:
            osc(false);
            break;
        }
        expectSent(step - 1);
    }
    EXPECT_TRUE(testprog::MenuGrayed(window, IDC_UNDO));
    testchild::Result nothing = Ctl({"undo"});
    EXPECT_EQ(nothing.code, static_cast<DWORD>(5));
    EXPECT_EQ(nothing.err, "ostractl: nothing to undo\n");

    for (size_t step = 1; step <= names.size(); ++step) {
        SCOPED_TRACE("redo " + names[step - 1]);
        EXPECT_EQ(testprog::MenuText(window, IDC_REDO), "&Redo " + names[step - 1] + "\tCtrl+Y");
        SimClearRequests();
        switch (step % 4) {
        case 0:
            key('Y');
            break;
        case 1:
            menu(true);
            break;
        case 2:
            ctl(true);
            break;
        default:
            osc(true);
            break;
        }
        expectSent(step);
    }
    EXPECT_TRUE(testprog::MenuGrayed(window, IDC_REDO));
}
