// The simulated card's programme. Each source is synthesised sample by sample from a few
// partials, a beat with deterministic accents and a slow phrase swell, so that its peaks
// rise and fall like music and every run sees the same levels. A tick's peak is the
// largest magnitude over points spread across its 33 ms.
#include "sim/signal.h"

#include <math.h>

namespace {

const double Pi = 3.14159265358979323846;
const double TwoPi = 2 * Pi;
const int ScanPoints = 132;  // one point every 0.25 ms of a tick
const double SampleRate = 44100;
const double MicBoostGain = 10.0;  // +20 dB

enum Source : int32_t { LineSource = 0, CdSource = 1, MicSource = 2, AllSources = 3 };

// An integer hash: the same input always gives the same well-mixed output.
uint32_t Mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// 0..1, fixed by the seed and the index.
double Chance(uint32_t seed, uint32_t index) { return Mix(index * 0x9E3779B9u ^ seed) / 4294967295.0; }

// -1..1 per sample at the card's rate: the noise of drums and hiss.
double Noise(uint32_t seed, double time) { return 2 * Chance(seed, static_cast<uint32_t>(time * SampleRate)) - 1; }

double Decay(double phase, double rate) { return exp(-rate * phase); }

double Fraction(double x) { return x - floor(x); }

// A band: kick on every beat, a noise backbeat on two and four, eighth-note hats, and a
// chord of root, fifth and octave that changes every bar and swells over eight bars.
struct Band {
    double bpm;
    double roots[4];  // chord roots of the four bars of a phrase, Hz
    double level;     // scales the whole band to its nominal peak
    double hats;      // how loud the hats are
    double width;     // how far apart the two channels sit
    uint32_t seed;
};

const Band LineBand = {120, {220.0, 174.6, 261.6, 196.0}, 0.040, 0.15, 0.2, 0x11EEu};
const Band CdBand = {96, {329.6, 293.7, 246.9, 261.6}, 0.050, 0.30, 0.5, 0xCDCDu};

double BandSample(const Band& band, int channel, double time)
{
    double beats = time * band.bpm / 60;
    uint32_t beat = static_cast<uint32_t>(beats);
    double phase = Fraction(beats);
    double root = band.roots[(beat / 4) % 4];
    double phrase = sin(Pi * beats / 32);
    phrase = 0.3 + 0.7 * phrase * phrase;

    double accent = 0.6 + 0.4 * Chance(band.seed, beat);
    double kick = accent * Decay(phase, 9) * sin(TwoPi * 55 * time);
    double snare = beat % 2 ? 0.6 * accent * Decay(phase, 14) * Noise(band.seed, time) : 0;
    double eighths = beats * 2;
    double hatLevel = band.hats * (0.5 + 0.5 * Chance(band.seed + 1, static_cast<uint32_t>(eighths)));
    double hat = hatLevel * Decay(Fraction(eighths), 35) * Noise(band.seed + 2, time);

    double side = channel ? band.width : -band.width;
    double chord = 0.5 * sin(TwoPi * root * time + side) + 0.3 * sin(TwoPi * root * 1.5 * time + 2 * side) +
                   0.2 * sin(TwoPi * root * 2 * time);
    double hatPan = 1 + side;
    double strum = 0.6 + 0.4 * Decay(phase, 3);
    return band.level * (0.8 * phrase * strum * chord + kick + snare + hatPan * hat);
}

// A voice on the microphone: syllables at about four and a half a second in phrases with
// pauses, a gliding pitch with a few harmonics, and the preamplifier's hiss under it.
// The microphone is mono: both channels hear the same.
double VoiceSample(double time)
{
    const uint32_t seed = 0x3C3Cu;
    const double level = 0.0080;
    double syllables = time * 4.5;
    uint32_t syllable = static_cast<uint32_t>(syllables);
    bool talking = Chance(seed, static_cast<uint32_t>(time / 0.9)) < 0.75;
    double shape = sin(Pi * Fraction(syllables));
    double envelope = talking ? (0.5 + 0.5 * Chance(seed + 1, syllable)) * shape * sqrt(shape) : 0;

    double pitch = TwoPi * 125 * time + 3 * sin(TwoPi * 0.6 * time);
    const double harmonics[] = {1.0, 0.7, 0.5, 0.6, 0.3, 0.2};
    double voice = 0;
    for (int h = 0; h < 6; ++h) voice += harmonics[h] * sin((h + 1) * pitch);
    double hiss = 0.01 * Noise(seed + 2, time);
    return level * (envelope * voice / 3 + hiss);
}

double SourceSample(int32_t source, double micGain, int channel, double time)
{
    switch (source) {
    case LineSource:
        return BandSample(LineBand, channel, time);
    case CdSource:
        return BandSample(CdBand, channel, time);
    case MicSource:
        return micGain * VoiceSample(time);
    case AllSources:
        return BandSample(LineBand, channel, time) + BandSample(CdBand, channel, time) + micGain * VoiceSample(time);
    default:
        return 0;
    }
}

int32_t Within(int32_t value, int32_t least, int32_t most) { return value < least ? least : value > most ? most : value; }

double Clip(double peak) { return peak > 1 ? 1 : peak; }

uint32_t LevelWord(double peak)
{
    double word = floor(Clip(peak) * 32767 + 0.5);
    return static_cast<uint32_t>(word);
}

// Linear gain of a strip fader position (0 = 0 dB, +1.5 dB a step, kept within 0..12).
double StripGain(int32_t position) { return pow(10.0, 1.5 * Within(position, 0, 12) / 20); }

// Linear gain of a master fader position (32 = 0 dB, -1.5 dB a step below, kept within 0..32).
double MasterGain(int32_t position) { return pow(10.0, -1.5 * (32 - Within(position, 0, 32)) / 20); }

// The source's own peak magnitude (1.0 = full scale) on one channel during tick `tick`,
// before any gain; any source but the four is silence.
double SourcePeak(int32_t source, int32_t micBoost, int channel, uint32_t tick)
{
    double micGain = micBoost ? MicBoostGain : 1.0;
    double start = tick * SimTickSeconds;
    double peak = 0;
    for (int point = 0; point < ScanPoints; ++point) {
        double sample = fabs(SourceSample(source, micGain, channel, start + point * SimTickSeconds / ScanPoints));
        if (sample > peak) peak = sample;
    }
    return peak;
}

}  // namespace

void ProgrammeLevels(const MixerSettings& settings, uint32_t tick, uint32_t levels[4])
{
    const int32_t inputGain[2] = {settings.fader[0].left, settings.fader[0].right};
    const int32_t outputGain[2] = {settings.fader[1].left, settings.fader[1].right};
    const int32_t masterGain[2] = {settings.masterLeft, settings.masterRight};
    for (int channel = 0; channel < 2; ++channel) {
        double input = Clip(SourcePeak(settings.inputSource, settings.micBoost, channel, tick) *
                            StripGain(inputGain[channel]));
        double output = settings.inputMonitor
                            ? input * StripGain(outputGain[channel]) * MasterGain(masterGain[channel])
                            : 0;
        levels[2 + channel] = LevelWord(input);
        levels[channel] = LevelWord(output);
    }
}
