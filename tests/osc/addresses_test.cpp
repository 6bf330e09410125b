// The remote control's addresses: what each message asks of the desk, checked by the same
// rules as ostractl's requests, and the values the desk sends back.
// Winsock 2 before GoogleTest, which brings in the system's headers.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "remote/oscaddresses.h"
#include "tests/osc/osc_fixture.h"

namespace {

// The working record the messages are read against: its sides differ.
MixerSettings Working()
{
    MixerSettings s;
    FillFactoryDefaults(&s);
    // Left and right differ on input and master, so a one-sided message shows the other side kept:
    // "/ostra/input/left f 6" gives input=4,5, with the right staying at 5.
    s.fader[0].left = 3;
    s.fader[0].right = 5;
    s.masterLeft = 20;
    s.masterRight = 24;
    return s;
}

// Callback for ReadOscPacket: it copies each message it is given into the OscMessage behind
// context, so when there are several only the last remains.
void Keep(const OscMessage& m, void* context) { *static_cast<OscMessage*>(context) = m; }

// What a message asks, in short: "set boost=1", "set input=4,5", "status", "subscribe 9000",
// "meters 9000 10", "unsubscribe 0"; or why it is refused: "unknown", "arguments", "range".
std::string Asked(const std::string& packet)
{
    OscMessage m = {};
    // A packet that ReadOscPacket faults on never reaches ReadOscAction.
    if (ReadOscPacket(packet.data(), packet.size(), Keep, &m) != OscFault::None) return "not a packet";
    OscAction a;
    // Reads against Working(), because a one-sided or fader address needs the current record to
    // fill in the other side.
    switch (ReadOscAction(m, Working(), &a)) {
    case OscRefusal::UnknownAddress:
        return "unknown";
    case OscRefusal::BadArguments:
        return "arguments";
    case OscRefusal::OutOfRange:
        return "range";
    case OscRefusal::None:
        break;
    }
    switch (a.verb) {
    case OscVerb::Status:
        // A status with no argument leaves port 0, as the cases show, and prints bare.
        return a.port ? "status " + std::to_string(a.port) : "status";
    case OscVerb::Subscribe:
        return "subscribe " + std::to_string(a.port);
    case OscVerb::SubscribeMeters:
        // hertz is cast so that 10.0 prints as 10. A fractional rate would be cut, but 0.05 is
        // refused as out of range anyway.
        return "meters " + std::to_string(a.port) + " " + std::to_string(static_cast<int>(a.hertz));
    case OscVerb::Unsubscribe:
        return "unsubscribe " + std::to_string(a.port);
    case OscVerb::Change:
        break;
    }
    const RemoteRequest& r = a.request;
    // Every accepted change must also pass the same validity check as a request from ostractl.
    EXPECT_TRUE(RemoteRequestValid(r));
    if (r.command == RemoteDefault) return "default";
    // Fields print in this fixed order, and only those whose bit is set in changes. Fader rows 0,
    // 1 and 2 are input, output and master, each as left then right.
    struct Field {
        uint32_t bit;
        const char* name;
        std::string value;
    } const fields[] = {
        {ChangesSource, "source", std::to_string(r.source)},
        {ChangesBoost, "boost", std::to_string(r.boost)},
        {ChangesPhantom, "phantom", std::to_string(r.phantom)},
        {ChangesMonitor, "monitor", std::to_string(r.monitor)},
        {ChangesInput, "input", std::to_string(r.fader[0][0]) + "," + std::to_string(r.fader[0][1])},
        {ChangesOutput, "output", std::to_string(r.fader[1][0]) + "," + std::to_string(r.fader[1][1])},
        {ChangesMaster, "master", std::to_string(r.fader[2][0]) + "," + std::to_string(r.fader[2][1])},
        {ChangesLatency, "latency", std::to_string(r.latency)},
        {ChangesRate, "rate", std::to_string(r.rate)},
        {ChangesWheel, "wheel", std::to_string(r.wheel)},
    };
    std::string text = "set";
    for (const Field& f : fields) {
        // A level prints both sides, because a one-sided message still carries the other side's
        // current value.
        if (r.changes & f.bit) text += std::string(" ") + f.name + "=" + f.value;
    }
    return text;
}

using testosc::Message;

}  // namespace

TEST(OscAddresses, EachMessageAsksWhatItsAddressAndValueSay)
{
    // NaN and infinity have the right type, so they are refused as out of range rather than as bad
    // arguments.
    const float nan = NAN;
    // By these cases, input and output levels move 1.5 dB a step: 12.0 reads as 8, 13.0 rounds to
    // 9, and position 13 is out of range. Master counts down from 0 dB at 32, so -6 dB is 28 and
    // 1.5 dB is refused. Fader values are the position over 12 for input and output and over 32
    // for master, so 0.75 gives 24.
    struct Case {
        std::string message;
        const char* asked;
    } const cases[] = {
        {Message("/ostra/source", {OscString("mic")}), "set source=2"},
        {Message("/ostra/source", {OscInt(3)}), "set source=3"},
        {Message("/ostra/source", {OscString("LINE")}), "range"},
        {Message("/ostra/source", {OscInt(4)}), "range"},
        {Message("/ostra/source", {OscFloat(1)}), "arguments"},
        {Message("/ostra/boost", {OscInt(1)}), "set boost=1"},
        {Message("/ostra/phantom", {OscBool(true)}), "set phantom=1"},
        {Message("/ostra/monitor", {OscBool(false)}), "set monitor=0"},
        {Message("/ostra/phantom", {OscInt(2)}), "range"},
        {Message("/ostra/monitor", {OscString("on")}), "arguments"},
        {Message("/ostra/boost", {OscInt(1), OscInt(1)}), "arguments"},
        {Message("/ostra/boost"), "arguments"},
        // Levels: both sides, one side (the other keeps its place), positions and faders.
        {Message("/ostra/input", {OscFloat(12.0f)}), "set input=8,8"},
        {Message("/ostra/input", {OscFloat(13.0f)}), "set input=9,9"},
        {Message("/ostra/input/left", {OscFloat(6.0f)}), "set input=4,5"},
        {Message("/ostra/input/right/pos", {OscInt(12)}), "set input=3,12"},
        {Message("/ostra/input/pos", {OscInt(13)}), "range"},
        {Message("/ostra/input/pos", {OscFloat(1)}), "arguments"},
        {Message("/ostra/master", {OscFloat(-6.0f)}), "set master=28,28"},
        {Message("/ostra/master", {OscFloat(1.5f)}), "range"},
        {Message("/ostra/master", {OscInt(0)}), "arguments"},
        {Message("/ostra/master/left/fader", {OscFloat(0.75f)}), "set master=24,24"},
        {Message("/ostra/master/right/fader", {OscFloat(0.0f)}), "set master=20,0"},
        {Message("/ostra/output/fader", {OscFloat(1.0f)}), "set output=12,12"},
        {Message("/ostra/output/fader", {OscFloat(1.2f)}), "range"},
        {Message("/ostra/output/fader", {OscFloat(nan)}), "range"},
        {Message("/ostra/output", {OscFloat(INFINITY)}), "range"},
        {Message("/ostra/output", {OscFloat(nan)}), "range"},
        {Message("/ostra/output/fader", {OscInt(1)}), "arguments"},
        // The menu's groups.
        {Message("/ostra/rate", {OscInt(48000)}), "set rate=48000"},
        {Message("/ostra/rate", {OscString("auto")}), "set rate=0"},
        {Message("/ostra/rate", {OscInt(0)}), "range"},
        {Message("/ostra/rate", {OscInt(44101)}), "range"},
        {Message("/ostra/rate", {OscString("fast")}), "range"},
        {Message("/ostra/latency", {OscInt(128)}), "set latency=128"},
        {Message("/ostra/latency", {OscInt(100)}), "range"},
        {Message("/ostra/wheel", {OscInt(4)}), "set wheel=4"},
        {Message("/ostra/wheel", {OscInt(3)}), "range"},
        {Message("/ostra/wheel", {OscFloat(4)}), "arguments"},
        {Message("/ostra/default"), "default"},
        {Message("/ostra/default", {OscInt(1)}), "arguments"},
        // The remote control's own requests.
        {Message("/ostra/status"), "status"},
        {Message("/ostra/status", {OscInt(9000)}), "status 9000"},
        {Message("/ostra/status", {OscString("me")}), "arguments"},
        {Message("/ostra/subscribe", {OscInt(9000)}), "subscribe 9000"},
        {Message("/ostra/subscribe", {OscInt(0)}), "range"},
        {Message("/ostra/subscribe", {OscInt(65536)}), "range"},
        {Message("/ostra/subscribe"), "arguments"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(10.0f)}), "meters 9000 10"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(30.0f)}), "meters 9000 30"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(31.0f)}), "range"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(0.0f)}), "range"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(0.05f)}), "range"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(NAN)}), "range"},
        {Message("/ostra/subscribe/meters", {OscInt(9000), OscInt(10)}), "arguments"},
        {Message("/ostra/unsubscribe"), "unsubscribe 0"},
        {Message("/ostra/unsubscribe", {OscInt(9000)}), "unsubscribe 9000"},
        // Addresses of no value.
        {Message("/ostra/volume", {OscInt(1)}), "unknown"},
        {Message("/ostra/input/middle", {OscFloat(1)}), "unknown"},
        {Message("/ostra/input/left/right", {OscFloat(1)}), "unknown"},
        {Message("/ostra/input/fader/left", {OscFloat(1)}), "unknown"},
        {Message("/ostra/boost/", {OscInt(1)}), "unknown"},
        {Message("/ostra/subscribe/meter", {OscInt(9000)}), "unknown"},
        {Message("/ostra", {OscInt(1)}), "unknown"},
        {Message("/other/boost", {OscInt(1)}), "unknown"},
        {Message("/OSTRA/boost", {OscInt(1)}), "unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Asked(c.message), c.asked) << testosc::Describe(c.message);
    }
}

TEST(OscAddresses, TheValuesOfARecordInTheirOrder)
{
    // In Working(), input 3 and 5 show as 4.5 and 7.5 dB, with faders 0.25 and 0.416667 (3/12 and
    // 5/12). Master 20 and 24 show as -18 and -12 dB, with faders 0.625 and 0.75 (20/32 and
    // 24/32).
    MixerSettings s = Working();
    OscValue values[OscValueCount];
    OscValuesOf(s, values);
    std::vector<std::string> shown;
    for (const OscValue& v : values) {
        // Each value is written as a one-argument message and described back, so the check covers
        // its encoding as well as its number.
        char bytes[256];
        shown.push_back(testosc::Describe(std::string(bytes, WriteOscMessage(bytes, sizeof(bytes), v.address,
                                                                             &v.argument, 1))));
    }
    // The both-sides addresses carry the left side's value: /ostra/master shows -18 dB while the
    // right side shows -12. An unlocked rate is sent as the string "auto".
    const std::vector<std::string> expected = {
        "/ostra/source s \"line\"",
        "/ostra/boost i 0",
        "/ostra/phantom i 0",
        "/ostra/monitor i 1",
        "/ostra/input f 4.500000",
        "/ostra/input/fader f 0.250000",
        "/ostra/input/left f 4.500000",
        "/ostra/input/left/fader f 0.250000",
        "/ostra/input/right f 7.500000",
        "/ostra/input/right/fader f 0.416667",
        "/ostra/output f 12.000000",
        "/ostra/output/fader f 0.666667",
        "/ostra/output/left f 12.000000",
        "/ostra/output/left/fader f 0.666667",
        "/ostra/output/right f 12.000000",
        "/ostra/output/right/fader f 0.666667",
        "/ostra/master f -18.000000",
        "/ostra/master/fader f 0.625000",
        "/ostra/master/left f -18.000000",
        "/ostra/master/left/fader f 0.625000",
        "/ostra/master/right f -12.000000",
        "/ostra/master/right/fader f 0.750000",
        "/ostra/rate s \"auto\"",
        "/ostra/latency i 1024",
        "/ostra/wheel i 1",
    };
    EXPECT_EQ(shown, expected);

    // What differs between two records: a change of the right side, a locked rate; the
    // card's own rate changes nothing while the rate is "Auto".
    MixerSettings now = s;
    // Raising only the right side changes only the right side's two addresses, because the
    // both-sides addresses follow the left.
    now.masterRight = 32;
    // sampleRate alone makes no difference while rateLock is 0, because the rate still shows as
    // "auto".
    now.sampleRate = 48000;
    OscValue after[OscValueCount];
    OscValuesOf(now, after);
    std::vector<std::string> differing;
    for (int i = 0; i < OscValueCount; ++i) {
        if (!SameOscValue(values[i], after[i])) differing.push_back(values[i].address);
    }
    EXPECT_EQ(differing, (std::vector<std::string>{"/ostra/master/right", "/ostra/master/right/fader"}));
    now.rateLock = 1;
    OscValuesOf(now, after);
    // Index 22 is /ostra/rate in the order above; once the rate is locked, it carries the rate as
    // an integer.
    EXPECT_FALSE(SameOscValue(values[22], after[22]));
    char bytes[64];
    EXPECT_EQ(testosc::Describe(std::string(bytes, WriteOscMessage(bytes, sizeof(bytes), after[22].address,
                                                                   &after[22].argument, 1))),
              "/ostra/rate i 48000");
}

TEST(OscAddresses, TheMetersInDbBelowFullScaleAsThePanelPairsThem)
{
    // Full scale, 32767, reads as 0 dB, and 3276 reads as about -20. Silence reads as -110, the
    // floor. The 0x8000 bit leaves 327 reading about -40.
    const uint32_t level[4] = {32767, 3276, 0, 0x8000 | 327};  // output 0, -20; input silent, -40
    char bytes[128];
    // Four levels become six values: the input pair, level[2] then level[3], comes first, then the
    // output pair twice, as the expected text shows.
    size_t size = WriteOscMeters(bytes, sizeof(bytes), level);
    EXPECT_EQ(testosc::Describe(std::string(bytes, size)),
              "/ostra/meters ffffff -110.000000 -40.000000 0.000000 -20.000000 0.000000 -20.000000");
}
