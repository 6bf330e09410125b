// The desk as a screen reader sees it from another process: every panel control named,
// with its role, value and state; the default action of a switch and a value set on a
// fader's side reach the card as a click and a drag do; and the WinEvents that announce a
// change made by ostractl, with none for the meter ticks.
#include <gtest/gtest.h>

#include <oleacc.h>
#include <stdlib.h>
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#include "mixer/panel.h"
#include "mixer/remote.h"
#include "record/settings_record.h"
#include "tests/support/access.h"
#include "tests/support/child.h"
#include "tests/support/files.h"
#include "tests/support/ui.h"

using testaccess::Client;

namespace {

const char SetSettingsLine[] = "3 2 ";
const char RefreshStatusLine[] = "3 6 ";

bool StartsWith(const std::string& line, const char* head) { return line.compare(0, strlen(head), head) == 0; }

int LinesStartingWith(const std::string& journal, const char* head)
{
    int count = 0;
    for (const std::string& line : ReadLines(journal)) count += StartsWith(line, head);
    return count;
}

// The records of the journal's SetSettings lines: "3 2 result w2..w7 record words".
std::vector<MixerSettings> RecordsSent(const std::string& journal)
{
    std::vector<MixerSettings> records;
    for (const std::string& line : ReadLines(journal)) {
        if (!StartsWith(line, SetSettingsLine)) continue;
        std::istringstream words(line);
        long long word = 0;
        for (int i = 0; i < 9; ++i) words >> word;
        int32_t record[MixerSettingsWords] = {};
        for (int32_t& w : record) {
            words >> word;
            w = static_cast<int32_t>(word);
        }
        MixerSettings settings;
        memcpy(&settings, record, sizeof(settings));
        records.push_back(settings);
    }
    return records;
}

// The desk in a process of its own, hidden, with a journal of the card's requests.
class DeskForReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FindWindowA(DeskWindowClass, nullptr), nullptr) << "no other desk may run";
        journal = FreshTempPath("jnl");
        testchild::Start(&desk, "ostradesk-sim.exe", {}, {"OSTRA_SIM=store=none;journal=" + journal});
        ASSERT_NE(desk.process.hProcess, nullptr);
        ASSERT_EQ(WaitForInputIdle(desk.process.hProcess, 30000), 0u);
        window = FindWindowA(DeskWindowClass, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (window) PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(testchild::WaitForEnd(&desk, 30000), 0u);
        DeleteFileA(journal.c_str());
    }

    // The last record sent to the card, once `count` have been sent.
    MixerSettings LastSentOf(size_t count)
    {
        std::vector<MixerSettings> sent;
        EXPECT_TRUE(testui::PumpUntil([&] {
            sent = RecordsSent(journal);
            return sent.size() >= count;
        }));
        return sent.empty() ? MixerSettings{} : sent.back();
    }

    HWND Control(int id) { return GetDlgItem(window, id); }

    testaccess::Apartment apartment;
    std::string journal;
    testchild::Running desk;
    HWND window = nullptr;
};

}  // namespace

TEST_F(DeskForReaders, EveryPanelControlHasItsNameRoleValueAndState)
{
    const long focusable = STATE_SYSTEM_FOCUSABLE;
    const long hidden = STATE_SYSTEM_INVISIBLE;
    const struct {
        int id;
        const char* name;
        long role;
        const char* value;  // null: none
        long state;
    } rows[] = {
        {SourceSwitchId + 0, "Line input", ROLE_SYSTEM_RADIOBUTTON, nullptr, hidden | focusable | STATE_SYSTEM_CHECKED},
        {SourceSwitchId + 1, "CD-ROM input", ROLE_SYSTEM_RADIOBUTTON, nullptr, hidden | focusable},
        {SourceSwitchId + 2, "Microphone input", ROLE_SYSTEM_RADIOBUTTON, nullptr, hidden | focusable},
        {SourceSwitchId + 3, "All inputs", ROLE_SYSTEM_RADIOBUTTON, nullptr, hidden | focusable},
        {BoostSwitchId, "+20 dB microphone boost", ROLE_SYSTEM_CHECKBUTTON, nullptr, hidden | focusable},
        {PhantomSwitchId, "Phantom power", ROLE_SYSTEM_CHECKBUTTON, nullptr, hidden | focusable},
        {MonitorSwitchId, "Input monitor", ROLE_SYSTEM_CHECKBUTTON, nullptr, hidden | focusable | STATE_SYSTEM_CHECKED},
        {FaderId + 0, "Input level", ROLE_SYSTEM_SLIDER, "left +12.0 dB, right +12.0 dB", hidden | focusable},
        {FaderId + 1, "Output level", ROLE_SYSTEM_SLIDER, "left +12.0 dB, right +12.0 dB", hidden | focusable},
        {FaderId + 2, "Master level", ROLE_SYSTEM_SLIDER, "left 0 dB, right 0 dB", hidden | focusable},
        {StripLabelId + 0, "Input level", ROLE_SYSTEM_STATICTEXT, "+12.0", hidden},
        {StripLabelId + 1, "Output level", ROLE_SYSTEM_STATICTEXT, "+12.0", hidden},
        {MasterLabelId, "Master level", ROLE_SYSTEM_STATICTEXT, "0 dB", hidden},
        {RateReadoutId, "Sample rate", ROLE_SYSTEM_STATICTEXT, "44 kHz", hidden | focusable},
    };
    // The readout shows the card's rate from the first meter tick on.
    Client readout(Control(RateReadoutId));
    EXPECT_TRUE(testui::PumpUntil([&] { return readout.Value() == "44 kHz"; }));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HWND control = Control(r.id);
        ASSERT_NE(control, nullptr);
        Client reader(control);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader.Name(), r.name);
        EXPECT_EQ(reader.Role(), r.role);
        EXPECT_EQ(reader.Value(), r.value ? r.value : "");
        EXPECT_EQ(reader.State(), r.state);
        RECT place = reader.Location(), window;
        GetWindowRect(control, &window);
        EXPECT_TRUE(EqualRect(&place, &window));
    }
    Client master(Control(FaderId + 2));
    EXPECT_EQ(master.ChildCount(), 2);
    EXPECT_EQ(master.Name(1), "Left");
    EXPECT_EQ(master.Value(2), "0 dB");
}

// The default action of a switch and a value set on a fader's side reach the card as the
// user's click and drag do: one SetSettings with the one change, and the panel shows it.
TEST_F(DeskForReaders, TheDefaultActionAndASetValueReachTheCardAsAClickAndADragDo)
{
    size_t sent = RecordsSent(journal).size();
    ASSERT_GE(sent, 1u) << "the start's apply";
    MixerSettings before = LastSentOf(sent);

    Client boost(Control(BoostSwitchId));
    ASSERT_TRUE(boost);
    EXPECT_EQ(boost.DefaultAction(), "Check");
    EXPECT_EQ(boost.DoDefaultAction(), S_OK);
    MixerSettings after = LastSentOf(++sent);
    MixerSettings expected = before;
    expected.micBoost = 1;
    EXPECT_EQ(memcmp(&after, &expected, sizeof(after)), 0);
    EXPECT_EQ(boost.State() & STATE_SYSTEM_CHECKED, STATE_SYSTEM_CHECKED);

    // The same road as a click on the switch, sent from this process.
    SendMessageA(Control(BoostSwitchId), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(Control(BoostSwitchId), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    after = LastSentOf(++sent);
    EXPECT_EQ(memcmp(&after, &before, sizeof(after)), 0);

    Client master(Control(FaderId + 2));
    ASSERT_TRUE(master);
    EXPECT_EQ(master.SetValue(1, "-6 dB"), S_OK);
    after = LastSentOf(++sent);
    expected = before;
    expected.masterLeft = 28;
    EXPECT_EQ(memcmp(&after, &expected, sizeof(after)), 0);
    EXPECT_EQ(master.Value(), "left -6.0 dB, right 0 dB");
    EXPECT_EQ(SendMessageA(Control(MasterLabelId), WM_GETTEXTLENGTH, 0, 0), 0) << "a kit label keeps no window text";

    EXPECT_EQ(master.SetValue(2, "pos:20"), S_OK);
    after = LastSentOf(++sent);
    expected.masterRight = 20;
    EXPECT_EQ(memcmp(&after, &expected, sizeof(after)), 0);

    // A text that names no level changes nothing and reaches nothing.
    EXPECT_EQ(master.SetValue(1, "+7 dB"), E_INVALIDARG) << "above the master's top";
    EXPECT_EQ(master.SetValue(2, "loud"), E_INVALIDARG);
    EXPECT_EQ(RecordsSent(journal).size(), sent);
}

// ostractl moves the master fader: its client object announces the new value. A second of
// meter ticks (30 of the card's RefreshStatus requests) announces nothing.
TEST_F(DeskForReaders, AChangeByOstractlIsAnnouncedAndTheMeterTicksAreNot)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    testaccess::EventRecorder events(process);
    ASSERT_TRUE(events);
    HWND master = Control(FaderId + 2);

    testchild::Result set = testchild::Run("ostractl-sim.exe", {"set", "master=-6"}, {"OSTRA_SIM=cards=0;store=none"});
    EXPECT_EQ(set.code, 0u) << set.err;
    ASSERT_TRUE(testui::PumpUntil([&] { return !events.Of(master).empty(); }));
    EXPECT_EQ(events.Of(master), std::vector<DWORD>{EVENT_OBJECT_VALUECHANGE});
    Client reader(master);
    EXPECT_EQ(reader.Value(), "left -6.0 dB, right -6.0 dB");

    testchild::Result again = testchild::Run("ostractl-sim.exe", {"set", "master=-6"}, {"OSTRA_SIM=cards=0;store=none"});
    EXPECT_EQ(again.code, 0u) << again.err;
    events.Clear();
    int ticks = LinesStartingWith(journal, RefreshStatusLine);
    ASSERT_TRUE(testui::PumpUntil([&] { return LinesStartingWith(journal, RefreshStatusLine) >= ticks + 30; }));
    // A last change fences the ticks: the events of a process arrive in order, so any event
    // of the ticks would arrive before this one.
    testchild::Result fence = testchild::Run("ostractl-sim.exe", {"set", "master=-3"}, {"OSTRA_SIM=cards=0;store=none"});
    EXPECT_EQ(fence.code, 0u) << fence.err;
    HWND label = Control(MasterLabelId);
    ASSERT_TRUE(testui::PumpUntil([&] { return !events.Of(master).empty(); }));
    for (const testaccess::WinEvent& e : events.Events()) {
        EXPECT_TRUE(e.window == master || e.window == label) << "an event of " << e.window << ": " << e.event;
    }
    EXPECT_EQ(events.Of(master), std::vector<DWORD>{EVENT_OBJECT_VALUECHANGE});
    EXPECT_EQ(events.Of(label), std::vector<DWORD>{EVENT_OBJECT_VALUECHANGE}) << "its text is its value";
}
