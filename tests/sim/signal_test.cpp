// The levels of the simulated card: a programme that moves like music, shaped by the
// input source and the mixer settings in force.
#include <math.h>

#include <algorithm>
#include <set>

#include "tests/sim/card_fixture.h"

namespace {

using Signal = OnCard;

// At 300 ticks for ten seconds, the meters tick 30 times a second.
const int Ticks = 300;  // ten seconds of meter ticks

std::vector<double> Decibels(const std::vector<std::vector<uint32_t>>& levels, int word)
{
    std::vector<double> db;
    // Levels are measured in dB below full scale, 32767. A zero word is clamped to 1 to avoid
    // log10(0). For example, 32767 gives 0 dB and 1 gives about -90.3 dB.
    for (const std::vector<uint32_t>& tick : levels) db.push_back(20 * log10(std::max(1u, tick[size_t(word)]) / 32767.0));
    return db;
}

std::vector<uint32_t> Word(const std::vector<std::vector<uint32_t>>& levels, int word)
{
    std::vector<uint32_t> words;
    for (const std::vector<uint32_t>& tick : levels) words.push_back(tick[size_t(word)]);
    return words;
}

// How much each tick's level follows the one before (1: smooth, about 0: white noise).
double Smoothness(const std::vector<double>& series)
{
    double mean = 0;
    for (double x : series) mean += x;
    mean /= double(series.size());
    double together = 0, spread = 0;
    for (size_t i = 0; i < series.size(); ++i) {
        spread += (series[i] - mean) * (series[i] - mean);
        if (i + 1 < series.size()) together += (series[i] - mean) * (series[i + 1] - mean);
    }
    return together / spread;
}

// The gain in dB of `louder` over `quieter`, tick by tick, over ticks loud enough to measure
// and not clipped.
std::vector<double> GainsDb(const std::vector<uint32_t>& quieter, const std::vector<uint32_t>& louder)
{
    std::vector<double> gains;
    for (size_t i = 0; i < quieter.size(); ++i) {
        // A tick counts only when the quieter word is at least 100 and the louder one is below
        // 32767. For example, 1000 and 10000 give 20 dB.
        if (quieter[i] >= 100 && louder[i] < 32767) gains.push_back(20 * log10(double(louder[i]) / quieter[i]));
    }
    return gains;
}

void ExpectGainDb(double expected, const std::vector<uint32_t>& quieter, const std::vector<uint32_t>& louder)
{
    std::vector<double> gains = GainsDb(quieter, louder);
    // More than 50 usable ticks are required, so the gain rests on enough samples. Every tick must
    // then be within 0.1 dB of the expected gain.
    ASSERT_GT(gains.size(), 50u);
    for (double gain : gains) EXPECT_NEAR(expected, gain, 0.1);
}

TEST_F(Signal, MovesLikeMusicNotConstantNotNoiseAndTheSameEveryRun)
{
    auto levels = Levels(Defaults(), Ticks);
    std::vector<double> input = Decibels(levels, 2);
    std::set<uint32_t> distinct;
    for (uint32_t word : Word(levels, 2)) distinct.insert(word);
    // More than 100 distinct values over 300 ticks shows the programme is not a few fixed steps.
    EXPECT_GT(distinct.size(), size_t(Ticks / 3));
    auto range = std::minmax_element(input.begin(), input.end());
    EXPECT_GT(*range.second - *range.first, 12.0) << "beats and phrases, not a steady tone";
    EXPECT_GT(Smoothness(input), 0.5) << "each tick follows the one before";
    EXPECT_NE(Word(levels, 2), Word(levels, 3)) << "two channels";
    // A second fresh card must give the same 300 ticks, so the programme depends on nothing
    // outside the settings.
    EXPECT_EQ(levels, Levels(Defaults(), Ticks));
}

TEST_F(Signal, EachInputSourceSoundsDifferent)
{
    std::vector<std::vector<uint32_t>> inputs;
    // Takes only input word 2 for each of the four sources.
    for (int32_t source = 0; source < 4; ++source) inputs.push_back(Word(Levels(WithSource(source), 100), 2));
    for (size_t a = 0; a < inputs.size(); ++a) {
        for (size_t b = a + 1; b < inputs.size(); ++b) EXPECT_NE(inputs[a], inputs[b]) << a << " " << b;
    }
}

TEST_F(Signal, MicBoostAddsTwentyDecibelsToTheMicrophoneOnly)
{
    MixerSettings quiet = WithSource(2);
    quiet.fader[0].left = quiet.fader[0].right = 0;
    MixerSettings boosted = quiet;
    boosted.micBoost = 1;
    ExpectGainDb(20.0, Word(Levels(quiet, Ticks), 2), Word(Levels(boosted, Ticks), 2));

    MixerSettings line = WithSource(0);
    MixerSettings lineBoosted = WithSource(0, 1);
    // Boost on the line source (source 0) must change nothing at all.
    EXPECT_EQ(Levels(line, 50), Levels(lineBoosted, 50));
}

TEST_F(Signal, TheInputStripShapesPairOneSideBySide)
{
    MixerSettings flat = Defaults();
    flat.fader[0].left = flat.fader[0].right = 0;
    // Input monitor is off, so the output words play no part and only the input strip is measured.
    flat.inputMonitor = 0;
    MixerSettings raised = flat;
    // Here a fader value of 4 gives +6 dB over 0, and 2 gives +3 dB below, so each step is 1.5 dB.
    raised.fader[0].left = 4;  // +6 dB on the first channel only
    auto before = Levels(flat, Ticks);
    auto after = Levels(raised, Ticks);
    ExpectGainDb(6.0, Word(before, 2), Word(after, 2));
    EXPECT_EQ(Word(before, 3), Word(after, 3));
}

TEST_F(Signal, OutputAndMasterShapePairZero)
{
    MixerSettings base = Defaults();
    base.fader[0].left = base.fader[0].right = 0;
    base.fader[1].left = base.fader[1].right = 0;
    MixerSettings output = base;
    output.fader[1].right = 2;  // +3 dB on the second channel
    MixerSettings master = base;
    master.masterLeft = 28;  // -6 dB on the first channel
    auto flat = Levels(base, Ticks);
    ExpectGainDb(3.0, Word(flat, 1), Word(Levels(output, Ticks), 1));
    // The master setting makes word 0 quieter, so the flat levels are passed as the louder series.
    ExpectGainDb(6.0, Word(Levels(master, Ticks), 0), Word(flat, 0));
    EXPECT_EQ(Word(flat, 2), Word(Levels(master, Ticks), 2)) << "the input does not follow the output";
}

TEST_F(Signal, WithoutInputMonitorTheOutputIsSilent)
{
    MixerSettings settings = Defaults();
    settings.inputMonitor = 0;
    auto levels = Levels(settings, 100);
    for (const std::vector<uint32_t>& tick : levels) {
        EXPECT_EQ(0u, tick[0]);
        EXPECT_EQ(0u, tick[1]);
    }
    // Turning input monitor off leaves the input words exactly as they are at the defaults.
    EXPECT_EQ(Word(Levels(Defaults(), 100), 2), Word(levels, 2));
}

TEST_F(Signal, ClipsAtFullScale)
{
    MixerSettings loud = WithSource(3, 1);
    loud.fader[0].left = loud.fader[0].right = 12;
    loud.fader[1].left = loud.fader[1].right = 12;
    int clipped = 0;
    for (const std::vector<uint32_t>& tick : Levels(loud, 100)) {
        for (uint32_t word : tick) {
            EXPECT_LE(word, 32767u);
            clipped += word == 32767;
        }
    }
    // More than 100 of the 400 words must sit at exactly 32767, and none may exceed it.
    EXPECT_GT(clipped, 100);
}

TEST_F(Signal, AtTheFactorySettingsTheMetersNeitherSleepNorPinAtTheTop)
{
    for (int32_t source = 0; source < 4; ++source) {
        for (int word = 0; word < 4; ++word) {
            std::vector<double> db = Decibels(Levels(WithSource(source), Ticks), word);
            std::sort(db.begin(), db.end());
            // The median over 300 ticks must lie between -50 and -3 dB for every source and word.
            double median = db[db.size() / 2];
            EXPECT_GT(median, -50.0) << "source " << source << " word " << word;
            EXPECT_LT(median, -3.0) << "source " << source << " word " << word;
        }
    }
}

TEST_F(Signal, FixedLevelsReplaceTheProgramme)
{
    // Fixed levels are passed through as given, even 32768 and 32769 above full scale, on every
    // tick.
    auto levels = Levels(Defaults(), 3, "levels=0,32767,32768,32769");
    for (const std::vector<uint32_t>& tick : levels) EXPECT_EQ((std::vector<uint32_t>{0, 32767, 32768, 32769}), tick);
}

}  // namespace
