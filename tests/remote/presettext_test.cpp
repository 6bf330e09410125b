// Preset files: what save writes, that load reads it back to the same settings, and that
// a file that is cut short, of another version or no preset at all is refused with the
// line it is about.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>

#include "remote/presettext.h"
#include "remote/request.h"

namespace {

// The factory record; every other record in these tests is built from it.
MixerSettings Defaults()
{
    MixerSettings s;
    FillFactoryDefaults(&s);
    return s;
}

// Every interpreted word away from its default.
MixerSettings Everything()
{
    MixerSettings s = Defaults();
    s.inputSource = 3;
    s.micBoost = 1;
    s.phantom = 1;
    s.inputMonitor = 0;
    // Fader positions run from 0 to 12 at 1.5 dB a step, so 0, 12 and 5 are written below as 0 dB,
    // +18.0 and +7.5, and the default 8 as +12.0; 13 is refused further down.
    s.fader[0].left = 0;
    s.fader[0].right = 12;
    s.fader[1].left = 12;
    s.fader[1].right = 5;
    // Master positions run from 0 to 32, with 32 at 0 dB, so the level is (position - 32) * 1.5: 0
    // gives -48.0 and 31 gives -1.5.
    s.masterLeft = 0;
    s.masterRight = 31;
    s.latency = 48;
    s.rateLock = 1;
    s.sampleRate = 32000;
    s.wheelStep = 16;
    return s;
}

// A failed save fails the expectation with its error, but the test goes on with whatever the text
// then holds.
std::string TextOf(const MixerSettings& s)
{
    std::string text, error;
    EXPECT_TRUE(PresetText(s, &text, &error)) << error;
    return text;
}

// The settings a preset gives when loaded over another record.
MixerSettings Loaded(const std::string& text, MixerSettings over)
{
    RemoteRequest request;
    int line = 0;
    std::string error;
    EXPECT_TRUE(ParsePreset(text, &request, &line, &error)) << line << ": " << error;
    // A preset sets every setting, so the parsed request must carry every change flag, not just
    // those that differ.
    EXPECT_EQ(request.changes, AllChanges);
    EXPECT_TRUE(RemoteRequestValid(request));
    over.latency = request.latency;  // the desk sends it to the driver first
    // Words that the request does not change keep their values in `over`; the round trip relies on
    // this for reserved[7].
    ApplyRemoteChanges(request, &over);
    return over;
}

struct Refusal {
    int line;
    std::string error;
};

Refusal RefusalOf(const std::string& bytes)
{
    RemoteRequest request;
    // Starting at -1, a line the parser never gives, makes a refusal that leaves the line unset
    // fail every line expectation.
    Refusal refusal = {-1, ""};
    EXPECT_FALSE(ParsePreset(bytes, &request, &refusal.line, &refusal.error));
    return refusal;
}

}  // namespace

TEST(Presets, TheFormatLineThenEverySettingAsSetTakesIt)
{
    // Keys come in this fixed order, and every line ends in CR LF, the last one too.
    EXPECT_EQ(TextOf(Defaults()),
              "OSTRA preset 1\r\n"
              "source = line\r\n"
              "boost = off\r\n"
              "phantom = off\r\n"
              "monitor = on\r\n"
              "input = +12.0,+12.0\r\n"
              "output = +12.0,+12.0\r\n"
              "master = 0 dB,0 dB\r\n"
              "rate = auto\r\n"
              "wheel = 1\r\n"
              "latency = 1024\r\n");
    EXPECT_EQ(TextOf(Everything()),
              "OSTRA preset 1\r\n"
              "source = all\r\n"
              "boost = on\r\n"
              "phantom = on\r\n"
              "monitor = off\r\n"
              "input = 0 dB,+18.0\r\n"
              "output = +18.0,+7.5\r\n"
              "master = -48.0,-1.5\r\n"
              "rate = 32000\r\n"
              "wheel = 16\r\n"
              "latency = 48\r\n");
}

TEST(Presets, ASavedPresetLoadsBackToTheSameSettings)
{
    MixerSettings autoRate = Everything();
    autoRate.rateLock = 0;
    autoRate.sampleRate = 48000;  // the card's rate, which "Auto" leaves to the card
    for (const MixerSettings& saved : {Defaults(), Everything(), autoRate}) {
        // The record loaded over differs from the saved one in every preset word, so a key the
        // parser skipped would show as a difference: Defaults has source 0, Everything has 3.
        MixerSettings other = saved.inputSource == 0 ? Everything() : Defaults();
        // With rate auto, the preset leaves the rate as it finds it, so the record must already
        // hold the saved rate for the whole comparison to hold.
        other.sampleRate = saved.sampleRate;
        other.reserved[7] = 5;
        MixerSettings loaded = Loaded(TextOf(saved), other);
        MixerSettings expected = saved;
        expected.reserved[7] = 5;  // words a preset does not hold stay as they were
        EXPECT_EQ(memcmp(&loaded, &expected, sizeof(loaded)), 0) << TextOf(saved);
    }
}

TEST(Presets, HandWrittenPresetsMayTakeLineFeedsAMarkCommentsAndAnyOrder)
{
    std::string text =
        "\xEF\xBB\xBFOSTRA preset 1\n"
        "# Night: quiet, line in\n"
        "\n"
        "  latency=512\n"
        "master = -24 , -24.0 dB\n"
        "source = line\nboost = off\nphantom = off\nmonitor = on\n"
        "input = 0\toutput = 0\n";
    // A tab is no line end: "0\toutput = 0" is no level.
    EXPECT_EQ(RefusalOf(text).line, 10);
    // Once the tab becomes a line end, input and output are two lines. A leading tab, as before
    // wheel, is skipped like the spaces before latency.
    text.replace(text.find("\toutput"), 1, "\n");
    // These lines end in CR LF while the earlier ones end in LF, so one file holds both endings.
    text += "\twheel = 2\r\nrate = 44100\r\n";
    MixerSettings loaded = Loaded(text, Defaults());
    EXPECT_EQ(loaded.latency, 512);
    // -24 dB is position 16, since (16 - 32) * 1.5 = -24. The spaces around the comma and the
    // trailing "dB" are both taken.
    EXPECT_EQ(loaded.masterLeft, 16);
    EXPECT_EQ(loaded.masterRight, 16);
    EXPECT_EQ(loaded.wheelStep, 2);
    // A number given for the rate locks it.
    EXPECT_EQ(loaded.rateLock, 1);
}

TEST(Presets, EveryCutOfASavedPresetIsRefused)
{
    for (const MixerSettings& saved : {Defaults(), Everything()}) {
        std::string text = TextOf(saved);
        // Only the last line's end may go: the text before it is whole.
        for (size_t cut = 0; cut + 2 < text.size(); ++cut) {
            // cut stops at size - 3, so each prefix has also lost at least the last character of
            // the last value. Every prefix, the empty one included, must be refused with a line
            // from 1 on.
            Refusal refusal = RefusalOf(text.substr(0, cut));
            EXPECT_GE(refusal.line, 1) << cut;
        }
        // Without its final CR LF the text still loads, and Loaded's own expectations check the
        // result.
        Loaded(text.substr(0, text.size() - 2), saved);
    }
    std::string text = TextOf(Defaults());
    // Cut just before the output key, the text ends after the input line, so the error names
    // output as the first missing key.
    EXPECT_EQ(RefusalOf(text.substr(0, text.find("output"))).error,
              "the preset ends without its output line (is the file cut short?)");
}

TEST(Presets, AFileThatIsNoPresetIsRefusedNamingTheLine)
{
    std::string good = TextOf(Defaults());
    std::string notPreset = "not an OSTRA preset (its first line must read \"OSTRA preset 1\")";
    uint32_t seed = 12345;
    std::string noise;
    // A fixed seed and multiplier make the same 4096 bytes of noise on every run; each byte is the
    // top byte of the state.
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>(seed >> 24);
    }
    struct Case {
        std::string bytes;
        int line;
        std::string error;
    } cases[] = {
        {"", 1, notPreset},
        {"OSTRA preset\r\n", 1, notPreset},
        {"OSTRA preset 0\r\n", 1, notPreset},
        {"ostra preset 1\r\n", 1, notPreset},
        {"OSTRA preset 1x\r\n", 1, notPreset},
        {"source = line\r\n", 1, notPreset},
        {"OSTRA preset 2" + good.substr(good.find("\r\n")), 1,
         "preset version 2 is newer than this control desk reads (1)"},
        {"OSTRA preset 99999999999\r\n", 1, "preset version 99999999999 is newer than this control desk reads (1)"},
        {std::string("OSTRA preset 1\0\r\n", 17), 1, "not a preset (binary data)"},
        {good + "volume = 3\r\n", 12, "volume=3: unknown key volume"},
        {good + "wheel = 2\r\n", 12, "wheel=2: wheel is given twice"},
        {good + "wheel 2\r\n", 12, "wheel 2: not a \"key = value\" line"},
        {"OSTRA preset 1\r\nboost = maybe\r\n", 2, "boost=maybe: boost takes on or off"},
        {"OSTRA preset 1\r\nlatency = 100\r\n", 2, "latency=100: latency takes 48, 64, 128, 256, 512, 1024 or 2048"},
        {"OSTRA preset 1\r\n# nothing\r\n", 3, "the preset ends without its source line (is the file cut short?)"},
        {good + std::string(PresetLargest, '#'), 0, "not a preset (larger than 64 KiB)"},
    };
    for (const Case& c : cases) {
        Refusal refusal = RefusalOf(c.bytes);
        EXPECT_EQ(refusal.line, c.line) << c.error;
        EXPECT_EQ(refusal.error, c.error);
    }
    // Only the start of the error is checked, since the noise may trip any of the "not a ..."
    // errors first.
    Refusal random = RefusalOf(noise);
    EXPECT_EQ(random.line, 1);
    EXPECT_EQ(random.error.compare(0, 5, "not a"), 0) << random.error;
}

TEST(Presets, SettingsThatNoPresetHoldsAreNotSaved)
{
    struct Case {
        void (*spoil)(MixerSettings*);
        const char* start;
    } cases[] = {
        {[](MixerSettings* s) { s->inputSource = 7; }, "source=7: no preset holds the card's value (source takes"},
        {[](MixerSettings* s) { s->micBoost = 2; }, "boost=2: no preset holds"},
        {[](MixerSettings* s) { s->fader[0].right = 13; }, "input=pos:8,pos:13: no preset holds"},
        {[](MixerSettings* s) { s->masterLeft = -1; }, "master=pos:-1,pos:32: no preset holds"},
        {[](MixerSettings* s) { s->rateLock = 1, s->sampleRate = 96000; }, "rate=96000: no preset holds"},
        {[](MixerSettings* s) { s->wheelStep = 3; }, "wheel=3: no preset holds"},
        {[](MixerSettings* s) { s->latency = 100; },
         "latency=100: no preset holds the card's value (latency takes 48, 64, 128, 256, 512, 1024 or 2048)"},
    };
    for (const Case& c : cases) {
        MixerSettings s = Defaults();
        c.spoil(&s);
        // The marker shows that a refused save leaves the output text as it was.
        std::string text = "untouched", error;
        EXPECT_FALSE(PresetText(s, &text, &error)) << c.start;
        // Only the start of each error is compared. It names the card's value as written, such as
        // raw fader positions "pos:8,pos:13".
        EXPECT_EQ(error.compare(0, strlen(c.start), c.start), 0) << error;
        EXPECT_EQ(text, "untouched");
    }
}

TEST(PresetNames, ANameIsOneToFortyCharactersThatWindowsTakesAsAFileName)
{
    const std::string forty(40, 'x');
    // The euro sign is three bytes, so this name is 42 bytes but 40 characters: the limit counts
    // characters, not bytes.
    for (const std::string& good : {std::string("Recording"), std::string("a"), forty, std::string("Night & day"),
                                   std::string("v1.2 (quiet)"), std::string("\xC3\x9C" "bung"),  // "Übung"
                                   std::string("\xE2\x82\xAC") + std::string(39, 'e'),           // "€" + 39: 40 characters
                                   std::string("console"), std::string("COM10"), std::string("x.CON")}) {
        // A device name counts only as the whole name, or as the part before its first period with
        // trailing spaces ignored. So "console", "COM10" and "x.CON" pass, while "CON", "Nul.txt"
        // and "aux .x" are refused below.
        EXPECT_EQ(PresetNameProblem(good), "") << good;
    }
    const char* const separator = "a name may not contain a path separator (\\ or /)";
    const char* const ends = "a name may not start with a space, nor end with a space or a period";
    struct Case {
        std::string name;
        std::string problem;
    } const bad[] = {
        {"", "a name needs at least one character"},
        {forty + "x", "a name has at most 40 characters"},
        {"..\\", separator},
        {"..\\..\\evil", separator},
        {"a/b", separator},
        {"..", ends},
        {"name.", ends},
        {" name", ends},
        {"name ", ends},
        {"a:b", "a name may not contain \":\" (Windows keeps < > : \" | ? * out of file names)"},
        {"what?", "a name may not contain \"?\" (Windows keeps < > : \" | ? * out of file names)"},
        {"x*", "a name may not contain \"*\" (Windows keeps < > : \" | ? * out of file names)"},
        {"<b>", "a name may not contain \"<\" (Windows keeps < > : \" | ? * out of file names)"},
        {"a|b", "a name may not contain \"|\" (Windows keeps < > : \" | ? * out of file names)"},
        {"say \"hi\"", "a name may not contain \"\"\" (Windows keeps < > : \" | ? * out of file names)"},
        {"tab\there", "a name may not contain control characters"},
        {"line\nend", "a name may not contain control characters"},
        {"CON", "\"CON\" is a name that Windows keeps for a device"},
        {"con", "\"con\" is a name that Windows keeps for a device"},
        {"Nul.txt", "\"Nul.txt\" is a name that Windows keeps for a device"},
        {"aux .x", "\"aux .x\" is a name that Windows keeps for a device"},
        {"COM1", "\"COM1\" is a name that Windows keeps for a device"},
        {"lpt9", "\"lpt9\" is a name that Windows keeps for a device"},
        {"COM\xC2\xB9", "\"COM\xC2\xB9\" is a name that Windows keeps for a device"},
        {"CONIN$", "\"CONIN$\" is a name that Windows keeps for a device"},
        {"\xFF\xFE", "a name must be UTF-8 text"},
        {"\xC3", "a name must be UTF-8 text"},
        {"\xC0\xAF", "a name must be UTF-8 text"},          // an overlong '/'
        {"\xED\xA0\x80", "a name must be UTF-8 text"},      // a surrogate
    };
    // The problem comes back as the text to show, and an empty string means the name is good.
    for (const Case& c : bad) EXPECT_EQ(PresetNameProblem(c.name), c.problem) << c.name;
}

TEST(PresetNames, TheSettingsMatchAPresetOnlyWhenEveryWordIsThePresets)
{
    RemoteRequest preset;
    int line = 0;
    std::string error;
    // The parsed request serves as the stored preset; the settings are then compared word by word
    // against it.
    ASSERT_TRUE(ParsePreset(TextOf(Everything()), &preset, &line, &error)) << error;
    MixerSettings settings = Everything();
    EXPECT_TRUE(PresetMatches(preset, settings));
    settings.latency = 64;
    EXPECT_FALSE(PresetMatches(preset, settings)) << "the latency too";
    settings = Everything();
    settings.masterRight = 30;
    // One position off on one master side is enough to fail the match.
    EXPECT_FALSE(PresetMatches(preset, settings));

    // "rate = auto" leaves the rate to the card, whichever it is.
    MixerSettings autoRate = Defaults();
    ASSERT_TRUE(ParsePreset(TextOf(autoRate), &preset, &line, &error)) << error;
    // 32000 is not the saved rate, yet the preset still matches, because auto takes any rate.
    autoRate.sampleRate = 32000;
    EXPECT_TRUE(PresetMatches(preset, autoRate));
    // Locked settings differ from the preset's auto, whatever the rate.
    autoRate.rateLock = 1;
    EXPECT_FALSE(PresetMatches(preset, autoRate));
}
