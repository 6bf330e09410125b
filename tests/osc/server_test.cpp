// The desk's remote control at work, in this process on the simulated card, with a UDP socket
// of the test as the client: what tablets send taken, bad input dropped and counted without
// changing anything (and refused to its sender), queries and the status answered,
// subscribers told of every change by any road, subscriptions that lapse and are limited,
// the desk that never talks to itself, the menu item, where it listens, and a flood.
// Winsock 2 before GoogleTest, which brings in the system's headers.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>
#include <iphlpapi.h>
#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/oscserver.h"
#include "app/userprefs.h"
#include "mixer/panel.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "remote/oscaddresses.h"
#include "res/resource.h"
#include "tests/osc/osc_fixture.h"
#include "tests/support/files.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using testosc::Bundle;
using testosc::Message;

namespace {

uint32_t Dropped()
{
    uint32_t sum = 0;
    for (uint32_t d : RemoteOscCounts.dropped) sum += d;
    return sum;
}

size_t SetSettingsCount() { return testprog::RequestsNamed("SetSettings").size(); }

// Sends a packet and dispatches messages until the desk has read it.
bool SendAndRead(const testosc::Client& client, const std::string& packet, int port)
{
    uint32_t before = RemoteOscCounts.packets;
    client.Send(packet, port);
    return testosc::PumpUntil([&] { return RemoteOscCounts.packets > before; });
}

using testosc::Described;

// A clock of the test's own for the server: time passes when the test says so.
DWORD Now = 100000;
DWORD WINAPI TestClock() { return Now; }

class RemoteControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(desk.Window(), nullptr);
        ASSERT_TRUE(desk.Listening());
    }
    void TearDown() override { OscClock = GetTickCount; }

    testosc::Desk desk;
    testosc::Client client;
};

// The per-user values that the tests of the menu item and of the start write.
const char* const ChoiceNames[] = {"Osc", "OscPort", "OscNetwork", "OscAllow"};

void ForgetChoices()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, UserChoicesKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    for (const char* name : ChoiceNames) RegDeleteValueA(key, name);
    RegCloseKey(key);
}

// The addresses of ::1 and of any IPv6 address as the system lists them.
const char Ipv6Loopback[] = "00000000000000000000000001000000";
const char Ipv6Any[] = "00000000000000000000000000000000";

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// An IPv4 address of this machine other than the loopback (network byte order), or 0.
ULONG MachineAddress()
{
    ULONG size = 0;
    if (GetIpAddrTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER) return 0;
    std::vector<unsigned char> buffer(size);
    MIB_IPADDRTABLE* table = reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data());
    if (GetIpAddrTable(table, &size, FALSE) != NO_ERROR) return 0;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        ULONG address = table->table[i].dwAddr;
        if (address != 0 && (ntohl(address) >> 24) != 127) return address;
    }
    return 0;
}

}  // namespace

TEST_F(RemoteControl, BadInputChangesNothingAndIsCountedAndTheNextGoodMessageIsTaken)
{
    std::string good = Message("/ostra/boost", {OscInt(1)});
    std::string costly = "/ostra/";
    for (int i = 0; i < 1300; ++i) costly += "{,}";
    std::vector<std::pair<std::string, std::string>> cases = {
        {"not OSC", "hello world!"},
        {"cut short", good.substr(0, good.size() - 4)},
        {"a bad type tag", std::string("/ostra/boost\0\0\0\0,x\0\0\0\0\0\1", 24)},
        {"bad padding", std::string("/ostra/boost\0\0\0X,i\0\0\0\0\0\1", 24)},
        {"an array never closed", std::string("/ostra/boost\0\0\0\0,[i\0\0\0\0\1", 24)},
        {"an unknown address", Message("/ostra/volume", {OscInt(1)})},
        {"a pattern that matches nothing", Message("/ostra/vol*", {OscInt(1)})},
        {"a pattern not well formed", Message("/ostra/[bp", {OscInt(1)})},
        {"a pattern too costly to match", Message(costly.c_str(), {OscInt(1)})},
        {"a wrong argument type", Message("/ostra/phantom", {OscString("on")})},
        {"a value out of range", Message("/ostra/master", {OscFloat(3.0f)})},
        {"not a number", Message("/ostra/phantom", {OscFloat(NAN)})},
        {"not a whole number", Message("/ostra/wheel", {OscFloat(2.5f)})},
        {"a bundle nested too deep", Bundle({Bundle({Bundle({Bundle({Bundle({good})})})})})},
        {"a bad element after a good one", Bundle({good, "abcd"})},
        {"a packet of 4100 bytes", good + std::string(4100 - good.size(), '\0')},
        {"a packet of 9000 bytes", good + std::string(9000 - good.size(), '\0')},
    };
    uint32_t seed = 77;
    for (int i = 0; i < 20; ++i) {
        std::string noise(4 + (i * 7) % 60, '\0');
        for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
        cases.push_back({"random bytes " + std::to_string(i), noise});
    }

    int32_t boost = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        size_t applied = SetSettingsCount();
        MixerSettings before = Settings;
        uint32_t dropped = Dropped();
        ASSERT_TRUE(SendAndRead(client, c.second, desk.Port()));
        EXPECT_EQ(Dropped(), dropped + 1);
        EXPECT_EQ(SetSettingsCount(), applied) << "nothing reached the card";
        EXPECT_TRUE(SameRecord(Settings, before));

        boost = 1 - boost;
        uint32_t taken = RemoteOscCounts.taken;
        ASSERT_TRUE(SendAndRead(client, Message("/ostra/boost", {OscFloat(static_cast<float>(boost))}), desk.Port()));
        EXPECT_EQ(RemoteOscCounts.taken, taken + 1);
        EXPECT_EQ(Settings.micBoost, boost);
        EXPECT_EQ(SetSettingsCount(), applied + 1);
        EXPECT_EQ(testsession::PanelDisagreement(desk.Window()), "");
    }
    const uint32_t* d = RemoteOscCounts.dropped;
    EXPECT_GE(d[OscDropMalformed], 6u);
    EXPECT_EQ(d[OscDropTooLarge], 2u);
    EXPECT_EQ(d[OscDropTooDeep], 1u);
    EXPECT_GE(d[OscDropUnknownAddress], 2u);
    EXPECT_EQ(d[OscDropBadPattern], 2u);
    EXPECT_EQ(d[OscDropBadArguments], 1u);
    EXPECT_EQ(d[OscDropOutOfRange], 3u);
    EXPECT_EQ(d[OscDropFlood], 0u);
    EXPECT_EQ(RemoteOscCounts.packets, static_cast<uint32_t>(2 * cases.size()));

    // The sender heard the first refusal, and at most one a second.
    std::vector<std::string> heard = Described(client.Take());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "/ostra/refused ss \"/ostra/phantom\" \"wrong type: takes 0 or 1 (on from 0.5), or T or F\"");

    // ostractl shows the counts.
    RemoteReply reply;
    FillRemoteReply(RemoteDone, &reply);
    EXPECT_EQ(reply.osc.packets, RemoteOscCounts.packets);
    EXPECT_EQ(reply.osc.dropped[OscDropTooLarge], 2u);
    EXPECT_EQ(reply.osc.listening, static_cast<uint32_t>(OscListensOnLoopback));
    EXPECT_EQ(reply.osc.port, static_cast<uint32_t>(desk.Port()));
    EXPECT_EQ(reply.osc.sent, RemoteOscCounts.sent);
}

// What a tablet sends, each applied as a click would be: the card gets the record the panel
// shows.
TEST_F(RemoteControl, WhatTabletsSendIsTaken)
{
    KillTimer(desk.Window(), MeterTimerId);
    struct Case {
        std::string sent;
        std::function<bool(const MixerSettings&)> changed;
    } const cases[] = {
        {Message("/ostra/phantom", {OscFloat(1.0f)}), [](const MixerSettings& s) { return s.phantom == 1; }},
        {Message("/ostra/monitor", {OscFloat(0.0f)}), [](const MixerSettings& s) { return s.inputMonitor == 0; }},
        {Message("/ostra/boost", {OscDouble(1.0)}), [](const MixerSettings& s) { return s.micBoost == 1; }},
        {Message("/ostra/source", {OscFloat(2.0f)}), [](const MixerSettings& s) { return s.inputSource == 2; }},
        {Message("/ostra/source/name", {OscString("cd")}), [](const MixerSettings& s) { return s.inputSource == 1; }},
        {Message("/ostra/input/pos", {OscFloat(3.0f)}),
         [](const MixerSettings& s) { return s.fader[0].left == 3 && s.fader[0].right == 3; }},
        {Message("/ostra/master", {OscInt(-24)}),
         [](const MixerSettings& s) { return s.masterLeft == 16 && s.masterRight == 16; }},
        {Message("/ostra/output/left", {OscInt64(6)}),
         [](const MixerSettings& s) { return s.fader[1].left == 4 && s.fader[1].right == 8; }},
        {Message("/ostra/rate", {OscFloat(48000.0f)}),
         [](const MixerSettings& s) { return s.rateLock == 1 && s.sampleRate == 48000; }},
        {Message("/ostra/rate/auto", {OscFloat(1.0f)}), [](const MixerSettings& s) { return s.rateLock == 0; }},
        {Message("/ostra/wheel", {OscFloat(4.0f)}), [](const MixerSettings& s) { return s.wheelStep == 4; }},
        {Message("/ostra/latency", {OscFloat(256.0f)}), [](const MixerSettings& s) { return s.latency == 256; }},
        {Message("/ostra/{input,output}/fader", {OscFloat(0.5f)}),
         [](const MixerSettings& s) { return s.fader[0].left == 6 && s.fader[1].right == 6; }},
        {std::string("/ostra/master/right/pos\0,[i]\0\0\0\0", 32) + std::string("\0\0\0\x1e", 4),
         [](const MixerSettings& s) { return s.masterLeft == 16 && s.masterRight == 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testosc::Describe(c.sent));
        size_t applied = SetSettingsCount();
        ASSERT_TRUE(SendAndRead(client, c.sent, desk.Port()));
        EXPECT_GT(SetSettingsCount(), applied);
        EXPECT_TRUE(c.changed(Settings));
        EXPECT_TRUE(SameRecord(testprog::RecordOf(testprog::RequestsNamed("SetSettings").back()), Settings))
            << "the card received the record the panel shows";
        EXPECT_EQ(testsession::PanelDisagreement(desk.Window()), "");
    }
    EXPECT_EQ(Dropped(), 0u);
}

TEST_F(RemoteControl, LocalhostOverIpv6ReachesTheDeskAndHearsItsAnswers)
{
    testosc::Client v6(testosc::Client::Family::Ipv6);
    ASSERT_TRUE(SendAndRead(v6, Message("/ostra/phantom", {OscFloat(1.0f)}), desk.Port()));
    EXPECT_EQ(Settings.phantom, 1);
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropNotAllowed], 0u) << "::1 is this computer";
    v6.Send(Message("/ostra/subscribe"), desk.Port());
    ASSERT_TRUE(v6.PumpUntilReceived(OscValueCount));
    EXPECT_EQ(Described(v6.Take()), testosc::AllValues());
    SendMessageA(desk.Window(), WM_COMMAND, IDC_WHEEL_16, 0);
    EXPECT_EQ(Described(v6.Take()), std::vector<std::string>{"/ostra/wheel i 16"});
}

TEST_F(RemoteControl, ABundleIsTakenInOrderAndAOneSideLevelKeepsTheOtherSide)
{
    client.Send(Bundle({Message("/ostra/master", {OscFloat(-6.0f)}), Message("/ostra/master/right/pos", {OscInt(30)}),
                        Message("/ostra/source", {OscString("cd")})}),
                desk.Port());
    ASSERT_TRUE(testosc::PumpUntil([] { return RemoteOscCounts.taken == 3; }));
    EXPECT_EQ(Settings.masterLeft, 28);
    EXPECT_EQ(Settings.masterRight, 30);
    EXPECT_EQ(Settings.inputSource, 1);
    EXPECT_EQ(testsession::PanelDisagreement(desk.Window()), "");
    EXPECT_EQ(SetSettingsCount(), 1u + 3u) << "the start's apply and one per message";
}

TEST_F(RemoteControl, TheStatusAndQueriesAreAnsweredToTheSender)
{
    SendMessageA(desk.Window(), WM_COMMAND, IDC_WHEEL_4, 0);
    client.Send(Message("/ostra/status"), desk.Port());
    ASSERT_TRUE(client.PumpUntilReceived(OscValueCount));
    std::vector<std::string> answer = Described(client.Take());
    EXPECT_EQ(answer, testosc::AllValues());
    EXPECT_EQ(answer.back(), "/ostra/wheel i 4");

    // One value, a pattern's values, and the meters.
    client.Send(Message("/ostra/phantom"), desk.Port());
    client.Send(Message("/ostra/*/right/pos"), desk.Port());
    client.Send(Message("/ostra/meters"), desk.Port());
    ASSERT_TRUE(client.PumpUntilReceived(5));
    answer = Described(client.Take());
    ASSERT_EQ(answer.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(answer.begin(), answer.begin() + 4),
              (std::vector<std::string>{"/ostra/phantom i 0", "/ostra/input/right/pos i 8", "/ostra/output/right/pos i 8",
                                        "/ostra/master/right/pos i 32"}));
    EXPECT_EQ(answer[4].compare(0, 21, "/ostra/meters ffffff "), 0) << answer[4];
}

TEST_F(RemoteControl, SubscribersHearWhatChangedByEveryRoad)
{
    testosc::Client other;
    client.Send(Message("/ostra/subscribe", {OscInt(client.Port())}), desk.Port());
    ASSERT_TRUE(client.PumpUntilReceived(OscValueCount)) << "the whole state first";
    EXPECT_EQ(Described(client.Take()), testosc::AllValues());
    EXPECT_EQ(RemoteOscCounts.subscribers, 1u);

    // A click on the panel.
    testsession::ShowFromTray(desk.Window());
    testsession::Click(Panel->phantomSwitch);
    ASSERT_TRUE(client.PumpUntilReceived(1));
    EXPECT_EQ(Described(client.Take()), std::vector<std::string>{"/ostra/phantom i 1"});

    // The menu: the rate's "Auto" mode, the rate keeping its one type.
    SendMessageA(desk.Window(), WM_COMMAND, IDC_RATE_LOCK, 0);
    ASSERT_TRUE(client.PumpUntilReceived(1));
    EXPECT_EQ(Described(client.Take()), std::vector<std::string>{"/ostra/rate/auto i 0"});

    // A request of ostractl's road: both sides of the master, each as dB and fader value.
    RemoteRequest request = NewRemoteRequest(RemoteSet);
    request.changes = ChangesMaster;
    request.fader[MasterFader][0] = request.fader[MasterFader][1] = 30;
    ASSERT_EQ(TakeRemoteRequest(desk.Window(), request), RemoteDone);
    EXPECT_EQ(Described(client.Take()),
              (std::vector<std::string>{"/ostra/master f -3.000000", "/ostra/master/fader f 0.937500",
                                        "/ostra/master/left f -3.000000", "/ostra/master/left/fader f 0.937500",
                                        "/ostra/master/right f -3.000000", "/ostra/master/right/fader f 0.937500"}));

    // Another remote control's change, one side.
    other.Send(Message("/ostra/input/right/fader", {OscFloat(0.5f)}), desk.Port());
    ASSERT_TRUE(client.PumpUntilReceived(2));
    EXPECT_EQ(Described(client.Take()),
              (std::vector<std::string>{"/ostra/input/right f 9.000000", "/ostra/input/right/fader f 0.500000"}));
    EXPECT_TRUE(other.Take().empty()) << "no subscriber, no feedback";

    // Unsubscribed: nothing more.
    client.Send(Message("/ostra/unsubscribe", {OscInt(client.Port())}), desk.Port());
    ASSERT_TRUE(testosc::PumpUntil([] { return RemoteOscCounts.subscribers == 0; }));
    testsession::Click(Panel->phantomSwitch);
    EXPECT_EQ(Settings.phantom, 0);
    EXPECT_TRUE(client.Take().empty());
}

TEST_F(RemoteControl, ASubscriptionLapsesAMinuteAfterItsLastRenewalAndOstractlCountsTheLiveOnes)
{
    OscClock = TestClock;
    client.Send(Message("/ostra/subscribe"), desk.Port());  // at its own port
    ASSERT_TRUE(client.PumpUntilReceived(OscValueCount));
    client.Take();

    Now += OscLapseMs - 1;
    SendMessageA(desk.Window(), WM_COMMAND, IDC_WHEEL_2, 0);
    EXPECT_EQ(Described(client.Take()), std::vector<std::string>{"/ostra/wheel i 2"}) << "still subscribed";

    // A renewal sends nothing new.
    ASSERT_TRUE(SendAndRead(client, Message("/ostra/subscribe"), desk.Port()));
    EXPECT_TRUE(client.Take().empty());
    Now += OscLapseMs - 1;
    SendMessageA(desk.Window(), WM_COMMAND, IDC_WHEEL_4, 0);
    EXPECT_EQ(Described(client.Take()), std::vector<std::string>{"/ostra/wheel i 4"}) << "renewed a minute ago";
    RemoteReply reply;
    FillRemoteReply(RemoteDone, &reply);
    EXPECT_EQ(reply.osc.subscribers, 1u);

    // Lapsed: ostractl's status no longer counts it, before anything else happens.
    Now += 1;
    FillRemoteReply(RemoteDone, &reply);
    EXPECT_EQ(reply.osc.subscribers, 0u);
    SendMessageA(desk.Window(), WM_COMMAND, IDC_WHEEL_8, 0);
    EXPECT_TRUE(client.Take().empty()) << "lapsed";
}

TEST_F(RemoteControl, AtMostEightSubscribersAndABareUnsubscribeEndsOnlyTheSendersOwn)
{
    // Eight listeners of the test's own, one of them the sender itself.
    std::vector<std::unique_ptr<testosc::Client>> listeners;
    for (int i = 0; i < MostOscSubscribers; ++i) listeners.emplace_back(new testosc::Client);
    for (int i = 0; i < MostOscSubscribers; ++i) {
        std::string subscribe = i == 0 ? Message("/ostra/subscribe") : Message("/ostra/subscribe", {OscInt(listeners[i]->Port())});
        ASSERT_TRUE(SendAndRead(*listeners[0], subscribe, desk.Port()));
    }
    EXPECT_EQ(RemoteOscCounts.subscribers, static_cast<uint32_t>(MostOscSubscribers));
    ASSERT_TRUE(SendAndRead(client, Message("/ostra/subscribe"), desk.Port()));
    EXPECT_EQ(RemoteOscCounts.subscribers, static_cast<uint32_t>(MostOscSubscribers));
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropOutOfRange], 1u) << "the ninth";
    ASSERT_TRUE(client.PumpUntilReceived(1));
    EXPECT_EQ(Described(client.Take()),
              std::vector<std::string>{"/ostra/refused ss \"/ostra/subscribe\" \"out of range: no room for another subscriber\""});

    // A renewal takes no new place.
    ASSERT_TRUE(SendAndRead(*listeners[0], Message("/ostra/subscribe", {OscInt(listeners[3]->Port())}), desk.Port()));
    EXPECT_EQ(RemoteOscCounts.subscribers, static_cast<uint32_t>(MostOscSubscribers));

    // A bare unsubscribe from a sender with no subscription ends none; from a subscriber, its own.
    ASSERT_TRUE(SendAndRead(client, Message("/ostra/unsubscribe"), desk.Port()));
    EXPECT_EQ(RemoteOscCounts.subscribers, static_cast<uint32_t>(MostOscSubscribers));
    ASSERT_TRUE(SendAndRead(*listeners[0], Message("/ostra/unsubscribe"), desk.Port()));
    EXPECT_EQ(RemoteOscCounts.subscribers, static_cast<uint32_t>(MostOscSubscribers - 1));
    for (auto& l : listeners) l->Take();
    SendMessageA(desk.Window(), WM_COMMAND, IDC_WHEEL_2, 0);
    EXPECT_TRUE(listeners[0]->Take().empty());
    EXPECT_EQ(Described(listeners[1]->Take()), std::vector<std::string>{"/ostra/wheel i 2"});
}

TEST_F(RemoteControl, SubscribingOrAskingAtTheDesksOwnPortSendsTheCardNothing)
{
    // Both sides of a fader unequal, as the test itself asks.
    RemoteRequest unequal = NewRemoteRequest(RemoteSet);
    unequal.changes = ChangesMaster;
    unequal.fader[MasterFader][0] = 20;
    unequal.fader[MasterFader][1] = 28;
    ASSERT_EQ(TakeRemoteRequest(desk.Window(), unequal), RemoteDone);
    std::string requests = testprog::RequestNamesBesideTicks();
    MixerSettings before = Settings;

    for (const std::string& packet :
         {Message("/ostra/subscribe", {OscInt(desk.Port())}), Message("/ostra/status", {OscInt(desk.Port())}),
          Message("/ostra/subscribe/meters", {OscFloat(static_cast<float>(desk.Port())), OscFloat(30.0f)})}) {
        ASSERT_TRUE(SendAndRead(client, packet, desk.Port()));
    }
    // A query answered after them: whatever they caused has happened.
    client.Take();
    client.Send(Message("/ostra/master/left"), desk.Port());
    ASSERT_TRUE(client.PumpUntilReceived(1));
    testui::Pump();

    EXPECT_EQ(testprog::RequestNamesBesideTicks(), requests) << "the card received nothing more";
    EXPECT_TRUE(SameRecord(Settings, before));
    EXPECT_EQ(RemoteOscCounts.subscribers, 0u);
    EXPECT_EQ(RemoteOscCounts.packets, 4u) << "the desk read nothing of its own";
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropOwn], 0u);
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropOutOfRange], 3u);
}

namespace {

// A flood from one socket of its own: messages that change the input (counted against the
// 500 a second), bundles of three, and junk. The sender keeps no more than a
// socket buffer's worth ahead of what the desk has read, so that every packet reaches the
// desk and is counted; the desk reads as fast as it can meanwhile.
struct Flood {
    static constexpr LONG Packets = 20000;
    static constexpr LONG Ahead = 200;
    int port = 0;
    volatile LONG sent = 0;
    volatile LONG allowed = Ahead;
    volatile LONG stopped = 0;
    HANDLE more = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE sender = nullptr;
    // However the test ends, the sender has stopped before the flood it reads is gone.
    ~Flood()
    {
        if (sender) {
            InterlockedExchange(&stopped, 1);
            SetEvent(more);
            WaitForSingleObject(sender, INFINITE);
            CloseHandle(sender);
        }
        CloseHandle(more);
    }
    bool Start()
    {
        sender = CreateThread(nullptr, 0, Send, this, 0, nullptr);
        return sender != nullptr;
    }

    // On the test's thread: lets the sender go on as the desk reads.
    void KeepUp()
    {
        InterlockedExchange(&allowed, static_cast<LONG>(RemoteOscCounts.packets) + Ahead);
        SetEvent(more);
    }
    bool Done() const { return sent == Packets; }

    static DWORD WINAPI Send(void* context)
    {
        Flood* f = static_cast<Flood*>(context);
        testosc::Client flooder;
        std::string bundle = Bundle({Message("/ostra/output/pos", {OscInt(3)}), Message("/ostra/boost", {OscInt(0)}),
                                     Message("/ostra/output/pos", {OscInt(5)})});
        for (LONG i = 0; i < Packets; ++i) {
            while (i >= f->allowed) {
                if (f->stopped || WaitForSingleObject(f->more, 30000) != WAIT_OBJECT_0) return 1;
            }
            if (f->stopped) return 1;
            if (i % 4 == 0) flooder.Send("junk", f->port);
            else if (i % 4 == 3) flooder.Send(bundle, f->port);
            else flooder.Send(Message("/ostra/input/pos", {OscInt(i % 13)}), f->port);
            InterlockedIncrement(&f->sent);
        }
        return 0;
    }
};

// A left click of the mouse on the middle of a window, as the system's input.
void ClickOn(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    INPUT input[3] = {};
    for (INPUT& i : input) {
        i.type = INPUT_MOUSE;
        i.mi.dx = (x * 65535) / (GetSystemMetrics(SM_CXSCREEN) - 1);
        i.mi.dy = (y * 65535) / (GetSystemMetrics(SM_CYSCREEN) - 1);
        i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    input[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, input, sizeof(INPUT));
}

}  // namespace

TEST_F(RemoteControl, AFloodIsLimitedAndTheDeskAnswersAClickAndTheNextGoodMessage)
{
    testsession::ShowFromTray(desk.Window());
    Flood flood;
    flood.port = desk.Port();
    DWORD started = GetTickCount();
    ASSERT_TRUE(flood.Start());

    // A click on the phantom switch once the flood is well under way.
    ASSERT_TRUE(testosc::PumpUntil([&] {
        flood.KeepUp();
        return RemoteOscCounts.packets >= 2000;
    }));
    ASSERT_EQ(Settings.phantom, 0);
    LONG sentAtClick = flood.sent;
    DWORD clicked = GetTickCount();
    ClickOn(Panel->phantomSwitch);
    ASSERT_TRUE(testosc::PumpUntil([&] {
        flood.KeepUp();
        return Settings.phantom == 1;
    })) << "the click was never answered";
    DWORD answerMs = GetTickCount() - clicked;
    LONG sentAtAnswer = flood.sent;

    ASSERT_TRUE(testosc::PumpUntil(
        [&] {
            flood.KeepUp();
            return flood.Done() && RemoteOscCounts.packets >= static_cast<uint32_t>(Flood::Packets);
        },
        120000));
    DWORD floodMs = GetTickCount() - started;

    // The next good message, from another client (liblo's oscsend), is taken.
    ASSERT_EQ(Settings.inputMonitor, 1);
    ASSERT_EQ(testosc::OscSend(desk.Port(), "/ostra/monitor i 0"), 0);
    EXPECT_TRUE(testosc::PumpUntil([] { return Settings.inputMonitor == 0; })) << "the good message was lost";

    const uint32_t* d = RemoteOscCounts.dropped;
    uint32_t messages = 0;  // of the flood: 1 per change, 3 per bundle
    for (LONG i = 0; i < Flood::Packets; ++i) messages += i % 4 == 0 ? 0 : (i % 4 == 3 ? 3 : 1);
    printf("flood: %ld packets sent in %lu ms (%lu a second), %lu read and counted by the desk: %lu messages "
           "taken, %lu dropped as a flood (over %d a second), %lu malformed\n",
           static_cast<long>(Flood::Packets), static_cast<unsigned long>(floodMs),
           static_cast<unsigned long>(Flood::Packets * 1000.0 / (floodMs ? floodMs : 1)),
           static_cast<unsigned long>(RemoteOscCounts.packets), static_cast<unsigned long>(RemoteOscCounts.taken),
           static_cast<unsigned long>(d[OscDropFlood]), OscMessagesPerSecond,
           static_cast<unsigned long>(d[OscDropMalformed]));
    printf("flood: a click answered in %lu ms (the flood had sent %ld packets at the click, %ld at the answer); "
           "the next good message taken\n",
           static_cast<unsigned long>(answerMs), static_cast<long>(sentAtClick), static_cast<long>(sentAtAnswer));

    EXPECT_LT(answerMs, 1000u) << "the panel answers a click within a second";
    EXPECT_LT(sentAtAnswer, Flood::Packets) << "the click was answered while the flood went on";
    EXPECT_EQ(RemoteOscCounts.packets, static_cast<uint32_t>(Flood::Packets) + 1);
    EXPECT_EQ(d[OscDropMalformed], static_cast<uint32_t>(Flood::Packets / 4));
    EXPECT_EQ(RemoteOscCounts.taken + d[OscDropFlood], messages + 1) << "every message taken or counted";
    // At most a second's worth at the start, then 500 a second.
    EXPECT_LE(RemoteOscCounts.taken, OscMessagesPerSecond + OscMessagesPerSecond * (floodMs / 1000.0 + 1) + 1);
    EXPECT_GT(d[OscDropFlood], 0u);
    EXPECT_EQ(testsession::PanelDisagreement(desk.Window()), "");
}

TEST_F(RemoteControl, ManySocketsTogetherAreHeldToTheOneLimit)
{
    // The clock stands still: no budget comes back while the messages arrive, so exactly a
    // second's worth is taken, whatever number of sockets and source ports they come from.
    OscClock = TestClock;
    const uint32_t Sockets = 40;
    const uint32_t Each = 25;
    {
        std::vector<testosc::Client> senders(Sockets);
        // A round from every socket at a time, read before the next, so that none is lost in
        // the socket's buffer and every one is counted.
        for (uint32_t k = 0; k < Each; ++k) {
            for (const testosc::Client& sender : senders) {
                sender.Send(Message("/ostra/wheel", {OscInt(k % 2 ? 2 : 4)}), desk.Port());
            }
            ASSERT_TRUE(testosc::PumpUntil([k] { return RemoteOscCounts.packets >= (k + 1) * Sockets; }));
        }
    }
    EXPECT_EQ(RemoteOscCounts.taken, static_cast<uint32_t>(OscMessagesPerSecond));
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropFlood], Sockets * Each - OscMessagesPerSecond);

    Now += 1000;  // a second later the budget is whole again
    client.Send(Message("/ostra/wheel", {OscInt(16)}), desk.Port());
    EXPECT_TRUE(testosc::PumpUntil([] { return Settings.wheelStep == 16; }));
}

class RemoteControlChoices : public ::testing::Test {
protected:
    void SetUp() override { ForgetChoices(); }
    void TearDown() override { ForgetChoices(); }
};

TEST_F(RemoteControlChoices, OffByDefaultTheMenuItemTurnsItOnAndOffAndKeepsTheChoice)
{
    // A port that the system chose, for the user's choice; freed just before the desk takes it.
    std::unique_ptr<testosc::Client> holder(new testosc::Client);
    int port = holder->Port();
    ASSERT_TRUE(WriteUserDword("OscPort", static_cast<DWORD>(port)));
    testprog::ClearPlacement();
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);

    EXPECT_FALSE(OscServerRunning());
    EXPECT_FALSE(testprog::MenuChecked(window, IDC_REMOTE_OSC));
    EXPECT_EQ(testprog::MenuText(window, IDC_REMOTE_OSC), "Remote control (OSC)");
    EXPECT_EQ(RemoteOscCounts.listening, static_cast<uint32_t>(OscListensNowhere));

    size_t applied = SetSettingsCount();
    holder.reset();
    EXPECT_TRUE(testosc::ListeningAddresses(port).empty()) << "no socket while it is off";
    SendMessageA(window, WM_COMMAND, IDC_REMOTE_OSC, 0);
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_REMOTE_OSC));
    EXPECT_EQ(UserDwordOr("Osc", 0), 1u);
    EXPECT_EQ(Sorted(testosc::ListeningAddresses(port)), Sorted({"0100007F", Ipv6Loopback}))
        << "127.0.0.1 and ::1";
    EXPECT_EQ(SetSettingsCount(), applied) << "the item sends the card nothing";
    testosc::Client client;
    client.Send(Message("/ostra/status"), port);
    EXPECT_TRUE(client.PumpUntilReceived(OscValueCount));

    SendMessageA(window, WM_COMMAND, IDC_REMOTE_OSC, 0);
    EXPECT_FALSE(testprog::MenuChecked(window, IDC_REMOTE_OSC));
    EXPECT_EQ(UserDwordOr("Osc", 1), 0u);
    EXPECT_TRUE(testosc::ListeningAddresses(port).empty());
}

TEST_F(RemoteControlChoices, APortInUseLeavesTheItemUncheckedWithTheReasonAndNoBox)
{
    std::unique_ptr<testosc::Client> taker(new testosc::Client);
    int port = taker->Port();
    ASSERT_TRUE(WriteUserDword("Osc", 1));
    ASSERT_TRUE(WriteUserDword("OscPort", static_cast<DWORD>(port)));

    testui::MessageBoxCloser boxes;
    testprog::ClearPlacement();
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(OscServerRunning());
    EXPECT_FALSE(testprog::MenuChecked(window, IDC_REMOTE_OSC));
    EXPECT_EQ(testprog::MenuText(window, IDC_REMOTE_OSC),
              "Remote control (OSC): port " + std::to_string(port) + " is in use");
    EXPECT_TRUE(boxes.Boxes().empty());

    // Once the port is free, the item turns it on.
    taker.reset();
    SendMessageA(window, WM_COMMAND, IDC_REMOTE_OSC, 0);
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_REMOTE_OSC));
    EXPECT_EQ(testprog::MenuText(window, IDC_REMOTE_OSC), "Remote control (OSC)");
    StopOscServer();
}

namespace {

template <int N> void Elsewhere(HWND, const MixerSettings&, const MixerSettings&) {}

}  // namespace

// Subscribers hear of changes through the settings' listeners: while every place among them
// is taken, the item does not turn the server on (it would answer with stale values) and says
// so; once a place is free, it does.
TEST_F(RemoteControlChoices, WithoutAPlaceAmongTheSettingsListenersTheServerDoesNotStart)
{
    testprog::ClearPlacement();
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    std::vector<SettingsListener> others = {Elsewhere<0>, Elsewhere<1>, Elsewhere<2>, Elsewhere<3>};
    std::vector<SettingsListener> taken;
    for (SettingsListener other : others) {
        if (AddSettingsListener(other)) taken.push_back(other);
    }
    ASSERT_FALSE(AddSettingsListener(Elsewhere<4>)) << "every place taken";

    OscChoices choices = {};
    choices.on = true;
    choices.port = 0;
    EXPECT_FALSE(StartOscServer(window, choices));
    EXPECT_FALSE(OscServerRunning());
    EXPECT_FALSE(testprog::MenuChecked(window, IDC_REMOTE_OSC));
    EXPECT_EQ(testprog::MenuText(window, IDC_REMOTE_OSC).find("Remote control (OSC): cannot listen on port"), 0u);
    EXPECT_EQ(RemoteOscCounts.listening, static_cast<uint32_t>(OscListensNowhere));

    RemoveSettingsListener(taken.back());
    EXPECT_TRUE(StartOscServer(window, choices));
    EXPECT_TRUE(testprog::MenuChecked(window, IDC_REMOTE_OSC));
    EXPECT_EQ(testprog::MenuText(window, IDC_REMOTE_OSC), "Remote control (OSC)");
    StopOscServer();
    for (SettingsListener other : taken) RemoveSettingsListener(other);
}

TEST_F(RemoteControlChoices, BadValuesMeanTheDefaults)
{
    struct Case {
        const char* what;
        DWORD osc, port, network;
        const char* allow;
        bool on;
        DWORD readPort;
        bool readNetwork;
    } const cases[] = {
        {"all set", 1, 9001, 1, "10.0.0.0/8", true, 9001, true},
        {"on is 1 only", 2, 9001, 2, "", false, 9001, false},
        {"port 0", 1, 0, 0, "", true, DefaultOscPort, false},
        {"port 65536", 1, 65536, 0, "", true, DefaultOscPort, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUserDword("Osc", c.osc);
        WriteUserDword("OscPort", c.port);
        WriteUserDword("OscNetwork", c.network);
        WriteUserText("OscAllow", c.allow);
        OscChoices choices;
        ReadOscChoices(&choices);
        EXPECT_EQ(choices.on, c.on);
        EXPECT_EQ(choices.port, c.readPort);
        EXPECT_EQ(choices.access.network, c.readNetwork);
    }

    // A list that is read, or the machine's own subnets for one that is not.
    WriteUserDword("OscNetwork", 1);
    WriteUserText("OscAllow", "10.1.2.3, fd00::/64");
    OscChoices listed;
    ReadOscChoices(&listed);
    ASSERT_EQ(listed.access.count, 2);
    EXPECT_EQ(listed.access.subnets[0].prefix, 128);
    EXPECT_EQ(listed.access.subnets[0].network[15], 3);
    EXPECT_EQ(listed.access.subnets[1].prefix, 64);
    WriteUserText("OscAllow", "10.1.2.3, nonsense");
    OscChoices unlisted;
    ReadOscChoices(&unlisted);
    OscAccess own = {};
    AddLocalSubnets(&own);
    EXPECT_EQ(unlisted.access.count, own.count);
}

TEST(RemoteControlListening, OnTheLoopbackAddressesUnlessOtherComputersAreAllowed)
{
    testprog::ClearPlacement();
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    OscChoices choices = {};
    choices.on = true;
    choices.port = 0;
    ASSERT_TRUE(StartOscServer(window, choices));
    int port = static_cast<int>(RemoteOscCounts.port);
    EXPECT_EQ(Sorted(testosc::ListeningAddresses(port)), Sorted({"0100007F", Ipv6Loopback}));

    choices.access.network = true;
    ASSERT_TRUE(ReadOscAllowList("192.0.2.1", &choices.access));  // a documentation address: no one here
    ASSERT_TRUE(StartOscServer(window, choices));
    port = static_cast<int>(RemoteOscCounts.port);
    EXPECT_EQ(Sorted(testosc::ListeningAddresses(port)), Sorted({"00000000", Ipv6Any}));
    EXPECT_EQ(RemoteOscCounts.listening, static_cast<uint32_t>(OscListensOnNetwork));

    // The loopback address always may; a sender from this machine's network address only
    // when its subnet is allowed.
    testosc::Client client;
    client.Send(Message("/ostra/boost", {OscInt(1)}), port);
    ASSERT_TRUE(testosc::PumpUntil([] { return Settings.micBoost == 1; }));
    ULONG address = MachineAddress();
    if (address == 0) {
        printf("no network address on this machine: the sender from the network is not tried\n");
        StopOscServer();
        return;
    }
    SOCKET outside = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in from = {};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = address;
    ASSERT_EQ(bind(outside, reinterpret_cast<sockaddr*>(&from), sizeof(from)), 0);
    sockaddr_in to = from;
    to.sin_port = htons(static_cast<u_short>(port));
    auto sendFromOutside = [&](const std::string& packet) {
        uint32_t before = RemoteOscCounts.packets;
        sendto(outside, packet.data(), static_cast<int>(packet.size()), 0, reinterpret_cast<sockaddr*>(&to),
               sizeof(to));
        return testosc::PumpUntil([&] { return RemoteOscCounts.packets > before; });
    };
    ASSERT_TRUE(sendFromOutside(Message("/ostra/boost", {OscInt(0)})));
    EXPECT_EQ(RemoteOscCounts.dropped[OscDropNotAllowed], 1u);
    EXPECT_EQ(Settings.micBoost, 1);

    choices.access.count = 0;
    AddLocalSubnets(&choices.access);
    choices.port = static_cast<DWORD>(port);
    ASSERT_TRUE(StartOscServer(window, choices));
    ASSERT_TRUE(sendFromOutside(Message("/ostra/boost", {OscInt(0)})));
    EXPECT_EQ(Settings.micBoost, 0) << "the machine's own subnet";
    closesocket(outside);
    StopOscServer();
}
