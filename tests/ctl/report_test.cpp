// What ostractl prints of the desk's answer: the status for people and for scripts, and the
// frames of the level bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ctl/report.h"
#include "mixer/remote.h"

namespace {

// A reply shaped as the desk sends it: size, version and result set, status block mapped and the
// card at 48000 Hz.
RemoteReply ReplyOf(const MixerSettings& settings)
{
    RemoteReply r = {};
    r.size = sizeof(r);
    r.version = RemoteVersion;
    r.result = RemoteDone;
    r.settings = settings;
    r.statusMapped = 1;
    r.sampleRate = 48000;
    // Levels are shown as dB of their ratio to 32767: a tenth (3276) is -20 and a hundredth (327)
    // is -40; silence shows as -110.
    r.level[0] = 32767;   // output left: 0 dB below full scale
    r.level[1] = 3276;    // output right: -20
    r.level[2] = 0;       // input left: silent
    r.level[3] = 0x8000 | 327;  // input right: -40, bit 15 ignored
    r.irqConflicts = 3;
    return r;
}

// Factory values with some changes: output stays at 8, 8 (+12.0), master right at 32 (0 dB),
// phantom off and monitor on.
MixerSettings Changed()
{
    MixerSettings s;
    FillFactoryDefaults(&s);
    s.inputSource = 2;
    s.micBoost = 1;
    s.fader[0].left = 4;
    s.fader[0].right = 2;
    s.masterLeft = 28;
    s.latency = 256;
    s.rateLock = 1;
    s.sampleRate = 48000;
    s.wheelStep = 4;
    return s;
}

}  // namespace

TEST(Status, ForPeopleTheLabelsTextsAndTheCardsRateAndLevels)
{
    // Each fader line gives the level text of both sides followed by their positions; the levels
    // line puts input first, from level[2] and level[3].
    EXPECT_EQ(StatusText(ReplyOf(Changed())),
              "source     mic\n"
              "boost      on\n"
              "phantom    off\n"
              "monitor    on\n"
              "input      left +6.0    right +3.0    (positions 4, 2)\n"
              "output     left +12.0   right +12.0   (positions 8, 8)\n"
              "master     left -6.0    right 0 dB    (positions 28, 32)\n"
              "wheel      4\n"
              "latency    256 samples\n"
              "rate       48000 Hz, Lock\n"
              "conflicts  3\n"
              "levels     input -110 / -40 dB, output 0 / -20 dB\n");
}

TEST(Status, ForScriptsOneJsonObject)
{
    EXPECT_EQ(StatusJson(ReplyOf(Changed())),
              "{\"source\":\"mic\",\"boost\":true,\"phantom\":false,\"monitor\":true,"
              "\"input\":{\"left\":4,\"right\":2,\"left_db\":\"+6.0\",\"right_db\":\"+3.0\"},"
              "\"output\":{\"left\":8,\"right\":8,\"left_db\":\"+12.0\",\"right_db\":\"+12.0\"},"
              "\"master\":{\"left\":28,\"right\":32,\"left_db\":\"-6.0\",\"right_db\":\"0 dB\"},"
              "\"wheel\":4,\"latency\":256,\"rate\":48000,\"rate_lock\":true,\"irq_conflicts\":3,"
              "\"levels_db\":{\"input\":[-110,-40],\"output\":[0,-20]}}\n");

    // Values that no setting gives (from the driver) show as numbers; without a status
    // block the rate is the record's and there are no levels.
    MixerSettings odd = Changed();
    // Values no setting gives, as a driver might report, must print as numbers instead of names.
    odd.inputSource = 7;
    odd.phantom = 2;
    odd.rateLock = 0;
    odd.sampleRate = 96000;
    RemoteReply reply = ReplyOf(odd);
    // Without a status block, the rate comes from the record (96000), not from the reply's 48000,
    // and conflicts and levels become null.
    reply.statusMapped = 0;
    std::string json = StatusJson(reply);
    EXPECT_NE(json.find("{\"source\":7,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"phantom\":2,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"rate\":96000,\"rate_lock\":false,\"irq_conflicts\":null,\"levels_db\":null}"),
              std::string::npos)
        << json;
    std::string text = StatusText(reply);
    EXPECT_NE(text.find("source     7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("rate       96000 Hz, Auto\nlevels     none: the card maps no status\n"), std::string::npos)
        << text;
}

TEST(Meters, SixBarsAsThePanelShowsThem)
{
    // Meter 100 fills 40 columns, 50 fills 20 and 25 fills 10; the master bars repeat the output
    // bars.
    RemoteReply reply = ReplyOf(Changed());
    reply.meter[0] = 100;  // output left
    reply.meter[1] = 50;   // output right
    reply.meter[2] = 0;    // input left
    reply.meter[3] = 25;   // input right
    std::string frame = MeterFrame(reply);
    struct Line {
        const char* name;
        size_t bar;
        const char* level;
    } lines[MeterFrameLines] = {
        {"input   L", 0, " -110 dB"}, {"input   R", 10, "  -40 dB"}, {"output  L", 40, "    0 dB"},
        {"output  R", 20, "  -20 dB"},  {"master  L", 40, "    0 dB"}, {"master  R", 20, "  -20 dB"},
    };
    size_t start = 0;
    for (const Line& line : lines) {
        size_t end = frame.find('\n', start);
        ASSERT_NE(end, std::string::npos) << line.name;
        std::string text = frame.substr(start, end - start);
        start = end + 1;
        EXPECT_EQ(text, std::string(line.name) + " |" + std::string(line.bar, '#') +
                            std::string(MeterBarWidth - line.bar, '-') + "| " + line.level);
    }
    // The frame ends right after the sixth line, with nothing further.
    EXPECT_EQ(start, frame.size());
}

TEST(Status, TheRemoteControlWhenTheDeskHasItOnOrHasReadAnything)
{
    RemoteReply reply = ReplyOf(Changed());
    std::string quiet = StatusText(reply);
    // With the remote control off and nothing read, no osc line is printed at all.
    EXPECT_EQ(quiet.find("osc"), std::string::npos) << "off and nothing read: not shown";

    reply.osc.listening = OscListensOnNetwork;
    reply.osc.port = 9000;
    reply.osc.subscribers = 1;
    reply.osc.packets = 40;
    reply.osc.taken = 31;
    // Only some drop kinds are set; every other kind must still be listed, as 0, in a fixed order.
    reply.osc.dropped[OscDropMalformed] = 2;
    reply.osc.dropped[OscDropFlood] = 7;
    reply.osc.dropped[OscDropOwn] = 1;
    reply.osc.dropped[OscDropBadPattern] = 3;
    reply.osc.sent = 120;
    reply.osc.droppedOut = 5;
    // The osc lines come after everything else, so the text past the quiet status is exactly these
    // four lines; one subscriber is written in the singular.
    EXPECT_EQ(StatusText(reply).substr(quiet.size()),
              "osc        on, port 9000 (other computers allowed), 1 subscriber\n"
              "osc read   40 packets, 31 messages taken\n"
              "osc drops  malformed 2, too large 0, too deep 0, not allowed 0, from itself 1, unknown address 0, "
              "bad pattern 3, bad arguments 0, out of range 0, refused 0, flood 7\n"
              "osc sent   120 datagrams, dropped out 5\n");
    std::string json = StatusJson(reply);
    EXPECT_NE(json.find(",\"osc\":{\"listening\":\"network\",\"port\":9000,\"subscribers\":1,\"packets\":40,"
                        "\"taken\":31,\"dropped\":{\"malformed\":2,\"too_large\":0,\"too_deep\":0,\"not_allowed\":0,"
                        "\"from_itself\":1,\"unknown_address\":0,\"bad_pattern\":3,\"bad_arguments\":0,"
                        "\"out_of_range\":0,\"refused\":0,\"flood\":7},\"sent\":120,\"dropped_out\":5}}\n"),
              std::string::npos)
        << json;

    // Turned off again, the counts still show.
    reply.osc.listening = OscListensNowhere;
    reply.osc.port = 0;
    reply.osc.subscribers = 0;
    EXPECT_NE(StatusText(reply).find("osc        off\nosc read   40 packets"), std::string::npos);
}
