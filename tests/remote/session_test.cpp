// The remote control's session on a clock that the test steps, one millisecond at a time, with
// the timer that the desk would set: floods and both budgets, the self-loop, lapses,
// subscriptions and renewals, the meters' schedule and what a subscriber hears.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "remote/oscsession.h"
#include "tests/support/oscpackets.h"

using testosc::Message;

namespace {

struct Sent {
    uint32_t at;
    OscEndpoint to;
    std::string bytes;
};

OscEndpoint Loopback(uint16_t port) { return OscIpv4Endpoint(0x7F000001, port); }
OscEndpoint Elsewhere(uint16_t port) { return OscIpv4Endpoint(0xC0000201, port); }  // 192.0.2.1

std::string Key(const OscEndpoint& e)
{
    char text[64];
    snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", e.address[12], e.address[13], e.address[14], e.address[15], e.port);
    return text;
}

// The session with a desk of the test's own: the working record changes as the desk's road
// would change it, and tells the session after each change, as the desk's listener does.
class Session : public ::testing::Test {
protected:
    static const uint16_t DeskPort = 7001;

    void SetUp() override
    {
        FillFactoryDefaults(&working);
        OscSessionIo io = {this, SendOut, CarryOut, Allowed, Levels, &working, &counts};
        OscSessionBegin(&session, io, DeskPort);
        Rewake();
    }

    // A datagram from a sender, at the clock's time.
    void Take(const OscEndpoint& from, const std::string& packet)
    {
        OscSessionTakePacket(&session, packet.data(), packet.size(), from, now);
        Rewake();
    }

    // The clock goes on, one millisecond at a time; at each, `each` may send, and the timer
    // fires when it is due.
    void Run(uint32_t ms, const std::function<void()>& each = nullptr)
    {
        for (uint32_t i = 0; i < ms; ++i) {
            ++now;
            if (each) each();
            if (wakeAt != Never && static_cast<int32_t>(now - wakeAt) >= 0) {
                OscSessionTick(&session, now);
                Rewake();
            }
        }
    }

    // A change of the working record by another road (the panel, the menu).
    void Change(const std::function<void(MixerSettings*)>& change)
    {
        change(&working);
        OscSessionTell(&session, now);
        Rewake();
    }

    std::vector<std::string> To(const OscEndpoint& to, uint32_t from = 0) const
    {
        std::vector<std::string> shown;
        for (const Sent& s : sent) {
            if (s.at >= from && SameOscEndpoint(s.to, to)) shown.push_back(testosc::Describe(s.bytes));
        }
        return shown;
    }

    size_t MetersTo(const OscEndpoint& to, uint32_t from, uint32_t until) const
    {
        size_t n = 0;
        for (const Sent& s : sent) {
            if (s.at >= from && s.at < until && SameOscEndpoint(s.to, to) &&
                testosc::Describe(s.bytes).compare(0, 14, "/ostra/meters ") == 0) {
                ++n;
            }
        }
        return n;
    }

    // The most datagrams sent in any window of a second, to all or to one destination.
    size_t MostInASecond(const std::vector<uint32_t>& times) const
    {
        size_t most = 0, first = 0;
        for (size_t last = 0; last < times.size(); ++last) {
            while (times[last] - times[first] >= OscBudgetWindowMs) ++first;
            most = std::max(most, last - first + 1);
        }
        return most;
    }

    static const uint32_t Never = 0xFFFFFFFF;
    static OscSession session;  // large: not on a stack
    MixerSettings working;
    OscCounts counts = {};
    std::vector<Sent> sent;
    std::vector<RemoteRequest> carried;
    uint32_t now = 5000;
    uint32_t wakeAt = Never;
    uint32_t level[4] = {16384, 16384, 3276, 3276};

private:
    void Rewake()
    {
        uint32_t wake = OscSessionWake(&session, now);
        wakeAt = wake == OscSessionIdle ? Never : now + wake;
    }

    static void SendOut(void* context, const OscEndpoint& to, const char* bytes, size_t size)
    {
        Session* t = static_cast<Session*>(context);
        t->sent.push_back({t->now, to, std::string(bytes, size)});
    }
    static RemoteResult CarryOut(void* context, const RemoteRequest& request)
    {
        Session* t = static_cast<Session*>(context);
        t->carried.push_back(request);
        if (request.command == RemoteDefault) FillFactoryDefaults(&t->working);
        else ApplyRemoteChanges(request, &t->working);
        OscSessionTell(&session, t->now);
        return RemoteDone;
    }
    static bool Allowed(void*, const OscEndpoint&) { return true; }
    static void Levels(void* context, uint32_t (&level)[4])
    {
        memcpy(level, static_cast<Session*>(context)->level, sizeof(level));
    }
};

OscSession Session::session;

}  // namespace

TEST_F(Session, AFloodOfStatusRequestsIsHeldToTheBudgetsWhileTheMetersKeepTheirRate)
{
    const OscEndpoint tablet = Loopback(9000);
    Take(tablet, Message("/ostra/subscribe/meters", {OscFloat(30.0f)}));
    Run(1000);
    sent.clear();
    const uint32_t start = now;
    const uint32_t sentBefore = counts.sent;

    // 500 messages a second for ten seconds, each from a forged sender address and a port of
    // its own, asking every value for itself, for port 1000 of that address, or for one of
    // fifty other ports.
    const uint32_t Seconds = 10;
    uint32_t asked = 0;
    Run(Seconds * 1000, [&] {
        if (now % 2) return;
        ++asked;
        uint16_t from = static_cast<uint16_t>(20000 + asked % 300);
        if (asked % 3 == 0) Take(Elsewhere(from), Message("/ostra/status"));
        else if (asked % 3 == 1) Take(Elsewhere(from), Message("/ostra/status", {OscFloat(1000.0f)}));
        else Take(Elsewhere(from), Message("/ostra/status", {OscFloat(static_cast<float>(1001 + asked % 50))}));
    });

    std::vector<uint32_t> all;
    std::map<std::string, std::vector<uint32_t>> byDestination;
    for (const Sent& s : sent) {
        all.push_back(s.at);
        byDestination[Key(s.to)].push_back(s.at);
    }
    size_t mostToOne = 0;
    for (const auto& d : byDestination) mostToOne = std::max(mostToOne, MostInASecond(d.second));
    size_t fewestMeters = 1000, mostMeters = 0;
    for (uint32_t second = 0; second < Seconds; ++second) {
        size_t n = MetersTo(tablet, start + 1 + second * 1000, start + 1 + (second + 1) * 1000);
        fewestMeters = std::min(fewestMeters, n);
        mostMeters = std::max(mostMeters, n);
    }
    printf("budget: %u status requests in %u s (%u a second, each asking %d datagrams: %u wanted), %lu taken, %lu "
           "dropped at the flood limit; %lu datagrams sent (%lu a second), at most %lu in any second in all and %lu "
           "to one address and port, %lu dropped over the budget; the 30 Hz meters: %lu to %lu a second\n",
           asked, Seconds, asked / Seconds, OscValueCount, asked * OscValueCount,
           static_cast<unsigned long>(counts.taken), static_cast<unsigned long>(counts.dropped[OscDropFlood]),
           static_cast<unsigned long>(sent.size()), static_cast<unsigned long>(sent.size() / Seconds),
           static_cast<unsigned long>(MostInASecond(all)), static_cast<unsigned long>(mostToOne),
           static_cast<unsigned long>(counts.droppedOut), static_cast<unsigned long>(fewestMeters),
           static_cast<unsigned long>(mostMeters));

    EXPECT_LE(MostInASecond(all), static_cast<size_t>(OscSentPerSecond));
    EXPECT_LE(mostToOne, static_cast<size_t>(OscSentPerSecondToOne));
    EXPECT_EQ(MostInASecond(byDestination[Key(Elsewhere(1000))]), static_cast<size_t>(OscSentPerSecondToOne))
        << "the port asked most is held to its share";
    EXPECT_EQ(fewestMeters, 30u);
    EXPECT_EQ(mostMeters, 30u);
    EXPECT_GT(counts.droppedOut, 0u);
    EXPECT_EQ(counts.sent - sentBefore, static_cast<uint32_t>(sent.size()));
    EXPECT_TRUE(carried.empty());
}

TEST_F(Session, ManyMessagesInOnePacketOrPatternAreHeldToTheIncomingLimit)
{
    // A pattern counts once for every address it goes to.
    std::string everyFader = Message("/ostra/*/*/pos", {OscInt(2)});  // six addresses
    uint32_t sentPackets = 0;
    while (counts.dropped[OscDropFlood] == 0) {
        Take(Loopback(5000), everyFader);
        ++sentPackets;
    }
    EXPECT_EQ(counts.taken, static_cast<uint32_t>(OscMessagesPerSecond / 6 * 6));
    EXPECT_EQ(carried.size(), static_cast<size_t>(OscMessagesPerSecond / 6 * 6));
    EXPECT_EQ(counts.dropped[OscDropFlood], 6u);

    // The budget comes back at 500 a second.
    Run(12);
    Take(Loopback(5000), everyFader);
    EXPECT_EQ(counts.taken, static_cast<uint32_t>(OscMessagesPerSecond / 6 * 6 + 6));
}

TEST_F(Session, TheDeskNeverTalksToItself)
{
    // Subscribing or asking for the desk's own port is refused, to the sender.
    const OscEndpoint sender = Loopback(40000);
    Take(sender, Message("/ostra/subscribe", {OscInt(DeskPort)}));
    Run(1000);
    Take(sender, Message("/ostra/status", {OscInt(DeskPort)}));
    Take(sender, Message("/ostra/subscribe/meters", {OscInt(DeskPort), OscFloat(30.0f)}));
    Run(2000);
    EXPECT_EQ(To(Loopback(DeskPort)), std::vector<std::string>{});
    EXPECT_EQ(To(sender), (std::vector<std::string>{
                              "/ostra/refused ss \"/ostra/subscribe\" \"out of range: the desk's own port\"",
                              "/ostra/refused ss \"/ostra/status\" \"out of range: the desk's own port\""}))
        << "one refusal a second";
    EXPECT_EQ(counts.dropped[OscDropOutOfRange], 3u);
    EXPECT_EQ(OscSessionSubscribers(&session, now), 0);

    // A packet from the desk's own socket, by any of its addresses, is dropped and counted.
    uint8_t own[16];
    memcpy(own, Elsewhere(0).address, 16);
    OscSessionAddOwnAddress(&session, own);
    Take(Loopback(DeskPort), Message("/ostra/master", {OscFloat(-6.0f)}));
    Take(Elsewhere(DeskPort), Message("/ostra/status"));
    OscEndpoint v6 = {};
    v6.address[15] = 1;
    v6.port = DeskPort;
    Take(v6, Message("/ostra/boost", {OscInt(1)}));
    EXPECT_EQ(counts.dropped[OscDropOwn], 3u);
    EXPECT_TRUE(carried.empty()) << "nothing reached the card";
    EXPECT_EQ(To(Elsewhere(DeskPort)), std::vector<std::string>{});
}

TEST_F(Session, ABareUnsubscribeEndsOnlyTheSendersOwnSubscription)
{
    const OscEndpoint a = Loopback(9000), b = Loopback(9001), c = OscIpv4Endpoint(0x7F000002, 9000);
    for (const OscEndpoint& who : {a, b, c}) Take(who, Message("/ostra/subscribe"));
    EXPECT_EQ(OscSessionSubscribers(&session, now), 3);

    Take(a, Message("/ostra/unsubscribe"));
    Take(c, Message("/ostra/unsubscribe", {OscInt(9001)}));  // another address's port 9001: none
    EXPECT_EQ(OscSessionSubscribers(&session, now), 2);

    sent.clear();
    Change([](MixerSettings* s) { s->phantom = 1; });
    EXPECT_EQ(To(a), std::vector<std::string>{});
    EXPECT_EQ(To(b), std::vector<std::string>{"/ostra/phantom i 1"});
    EXPECT_EQ(To(c), std::vector<std::string>{"/ostra/phantom i 1"});

    Take(Loopback(5555), Message("/ostra/unsubscribe", {OscInt(9001)}));  // the same address, port 9001
    EXPECT_EQ(OscSessionSubscribers(&session, now), 1);
}

TEST_F(Session, ASubscriberHearsEverythingOnceThenOnlyWhatChangesEvenAfterAFactoryDefault)
{
    const OscEndpoint tablet = Loopback(9000);
    Take(tablet, Message("/ostra/subscribe"));
    EXPECT_EQ(To(tablet), testosc::ValuesOf(working)) << "the whole state first";
    EXPECT_EQ(counts.subscribers, 1u);

    sent.clear();
    Run(30000);
    Take(tablet, Message("/ostra/subscribe"));  // a renewal
    Take(Loopback(5000), Message("/ostra/default"));  // the factory settings, which are in force
    EXPECT_EQ(carried.size(), 1u);
    EXPECT_EQ(To(tablet), std::vector<std::string>{}) << "nothing changed, nothing sent";

    Take(Loopback(5000), Message("/ostra/master/left", {OscInt(-6)}));
    EXPECT_EQ(To(tablet), (std::vector<std::string>{"/ostra/master f -6.000000", "/ostra/master/fader f 0.875000",
                                                    "/ostra/master/left f -6.000000",
                                                    "/ostra/master/left/fader f 0.875000"}));
    sent.clear();
    Take(Loopback(5000), Message("/ostra/default"));
    EXPECT_EQ(To(tablet), (std::vector<std::string>{"/ostra/master f 0.000000", "/ostra/master/fader f 1.000000",
                                                    "/ostra/master/left f 0.000000",
                                                    "/ostra/master/left/fader f 1.000000"}))
        << "after a factory default, what changed";
}

TEST_F(Session, ASubscriptionLapsesAMinuteAfterItsLastRenewalAndOnlyLiveOnesAreCounted)
{
    const OscEndpoint tablet = Loopback(9000);
    Take(tablet, Message("/ostra/subscribe"));
    Run(OscLapseMs - 1);
    EXPECT_EQ(OscSessionSubscribers(&session, now), 1);
    Take(tablet, Message("/ostra/subscribe", {OscInt(9000)}));  // renewed, by its port
    Run(OscLapseMs - 1);
    EXPECT_EQ(counts.subscribers, 1u);
    sent.clear();
    Change([](MixerSettings* s) { s->wheelStep = 4; });
    EXPECT_EQ(To(tablet), std::vector<std::string>{"/ostra/wheel i 4"});
    Run(1);
    EXPECT_EQ(counts.subscribers, 0u) << "the timer ended it when it lapsed";
    Change([](MixerSettings* s) { s->wheelStep = 8; });
    EXPECT_EQ(To(tablet).size(), 1u) << "nothing after the lapse";
}

TEST_F(Session, TheMetersKeepTheirScheduleARenewalKeepsThemAndZeroStopsThem)
{
    const OscEndpoint slow = Loopback(9000), fast = Loopback(9001);
    Take(slow, Message("/ostra/subscribe/meters", {OscInt(10)}));
    Take(fast, Message("/ostra/subscribe/meters", {OscFloat(30.0f)}));
    uint32_t start = now;
    Run(10000);
    EXPECT_EQ(MetersTo(slow, start, start + 10000), 100u);
    EXPECT_EQ(MetersTo(fast, start, start + 10000), 300u);

    // A plain renewal keeps the rate; a rate of 0 ends the meters and keeps the subscription.
    Take(fast, Message("/ostra/subscribe"));
    start = now;
    Run(2000);
    EXPECT_EQ(MetersTo(fast, start + 1, now + 1), 60u);
    Take(fast, Message("/ostra/subscribe/meters", {OscInt(9001), OscFloat(0.0f)}));
    start = now;
    Run(2000);
    EXPECT_EQ(MetersTo(fast, start + 1, now + 1), 0u);
    EXPECT_EQ(OscSessionSubscribers(&session, now), 2);

    // The six levels of the status block, in dB below full scale.
    std::vector<std::string> toSlow = To(slow);
    EXPECT_EQ(toSlow.back(),
              "/ostra/meters ffffff -20.000000 -20.000000 -6.000000 -6.000000 -6.000000 -6.000000");
}

TEST_F(Session, WhatTheBudgetHoldsBackWaitsAndTheLatestValueFollows)
{
    const OscEndpoint tablet = Loopback(9000);
    Take(tablet, Message("/ostra/subscribe/meters", {OscFloat(30.0f)}));
    Run(1000);
    sent.clear();

    // A fader dragged on the panel, one step every 2 ms for a second: far more values than
    // the tablet may be sent.
    int position = 0;
    Run(1000, [&] {
        if (now % 2) return;
        position = (position + 1) % 33;
        Change([&](MixerSettings* s) { s->masterLeft = position; });
    });
    size_t duringDrag = To(tablet).size();
    Run(2000);
    std::vector<std::string> all = To(tablet);
    std::vector<std::string> latest;
    for (const std::string& m : all) {
        if (m.compare(0, 19, "/ostra/master/left ") == 0) latest.push_back(m);
    }
    char expected[64];
    snprintf(expected, sizeof(expected), "/ostra/master/left f %f", (position - 32) * 1.5);
    ASSERT_FALSE(latest.empty());
    EXPECT_EQ(latest.back(), expected) << "the fader's last place reaches the tablet";
    EXPECT_LE(duringDrag, static_cast<size_t>(OscSentPerSecondToOne));
    EXPECT_EQ(MetersTo(tablet, now - 2999, now + 1), 90u) << "the meters kept their rate";
}

TEST_F(Session, ARefusalIsAnsweredToTheSenderAtMostOnceASecond)
{
    const OscEndpoint sender = Loopback(40000), other = Loopback(40001);
    Take(sender, Message("/ostra/wheel", {OscInt(3)}));
    Take(sender, Message("/ostra/master", {OscString("loud")}));
    Take(other, Message("/ostra/phantom", {OscFloat(NAN)}));
    Run(1000);
    Take(sender, Message("/ostra/latency", {OscInt(100)}));
    EXPECT_EQ(To(sender), (std::vector<std::string>{
                              "/ostra/refused ss \"/ostra/wheel\" \"out of range: takes 1, 2, 4, 8 or 16\"",
                              "/ostra/refused ss \"/ostra/latency\" \"out of range: takes 48, 64, 128, 256, 512, "
                              "1024 or 2048\""}));
    EXPECT_EQ(To(other), std::vector<std::string>{
                             "/ostra/refused ss \"/ostra/phantom\" \"out of range: takes 0 or 1 (on from 0.5), or T or F\""});
    EXPECT_EQ(counts.dropped[OscDropOutOfRange], 3u);
    EXPECT_EQ(counts.dropped[OscDropBadArguments], 1u);
    EXPECT_TRUE(carried.empty());

    // A good message next is carried out, and a query answered to the sender.
    Take(sender, Message("/ostra/wheel", {OscFloat(4.0f)}));
    Take(sender, Message("/ostra/wheel"));
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(To(sender).back(), "/ostra/wheel i 4");
}
