// The mixer settings record: all mixer state of the card, 57 signed 32-bit words that
// travel whole, by address, between the program and the driver.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Entries 0 and 1 of the faders (input and output strips): three words each, the third
// not interpreted. Entry 2, the master fader, has only its two positions.
struct FaderEntry {
    int32_t left;
    int32_t right;
    int32_t third;
};

struct MixerSettings {
    int32_t inputSource;   // 0 line, 1 CD-ROM, 2 microphone, 3 all
    int32_t micBoost;      // +20 dB microphone boost, 0/1
    int32_t phantom;       // phantom power, 0/1
    int32_t inputMonitor;  // input monitoring, 0/1
    int32_t sampleRate;    // Hz
    int32_t reserved5;
    FaderEntry fader[2];   // input strip, output strip: positions 0..12
    int32_t masterLeft;    // master fader: positions 0..32
    int32_t masterRight;
    int32_t latency;       // samples
    int32_t wheelStep;     // 1, 2, 4, 8 or 16
    int32_t rateLock;      // 0 "Auto", 1 "Lock"
    int32_t reserved[40];
};

const int MixerSettingsWords = 57;
const int FaderEntries = 3;

// The values that the panel and the menu give the interpreted words.
const int32_t SourceCount = 4;          // inputSource 0..3
const int32_t StripTopPosition = 12;    // fader entries 0 and 1: 0 dB .. +18 dB
const int32_t MasterTopPosition = 32;   // fader entry 2: -48 dB .. 0 dB

static_assert(sizeof(MixerSettings) == 228, "MixerSettings is 228 bytes");
static_assert(offsetof(MixerSettings, inputSource) == 0, "inputSource at 0");
static_assert(offsetof(MixerSettings, micBoost) == 4, "micBoost at 4");
static_assert(offsetof(MixerSettings, phantom) == 8, "phantom at 8");
static_assert(offsetof(MixerSettings, inputMonitor) == 12, "inputMonitor at 12");
static_assert(offsetof(MixerSettings, sampleRate) == 16, "sampleRate at 16");
static_assert(offsetof(MixerSettings, reserved5) == 20, "word 5 at 20");
static_assert(offsetof(MixerSettings, fader) == 24, "fader[0].left at 24");
static_assert(offsetof(MixerSettings, fader) + sizeof(FaderEntry) + offsetof(FaderEntry, left) == 36,
              "fader[1].left at 36");
static_assert(offsetof(MixerSettings, fader) + sizeof(FaderEntry) + offsetof(FaderEntry, right) == 40,
              "fader[1].right at 40");
static_assert(offsetof(MixerSettings, masterLeft) == 48, "fader[2].left at 48");
static_assert(offsetof(MixerSettings, masterRight) == 52, "fader[2].right at 52");
static_assert(offsetof(MixerSettings, latency) == 56, "latency at 56");
static_assert(offsetof(MixerSettings, wheelStep) == 60, "wheelStep at 60");
static_assert(offsetof(MixerSettings, rateLock) == 64, "rateLock at 64");
static_assert(offsetof(MixerSettings, reserved) == 68, "reserved words from 68");

// The left and right positions of fader entry 0, 1 or 2; null for any other entry.
inline int32_t* FaderLeft(MixerSettings* s, int entry)
{
    if (entry == 0 || entry == 1) return &s->fader[entry].left;
    return entry == 2 ? &s->masterLeft : nullptr;
}
inline int32_t* FaderRight(MixerSettings* s, int entry)
{
    if (entry == 0 || entry == 1) return &s->fader[entry].right;
    return entry == 2 ? &s->masterRight : nullptr;
}
inline const int32_t* FaderLeft(const MixerSettings* s, int entry)
{
    return FaderLeft(const_cast<MixerSettings*>(s), entry);
}
inline const int32_t* FaderRight(const MixerSettings* s, int entry)
{
    return FaderRight(const_cast<MixerSettings*>(s), entry);
}

// Writes the card's factory settings into a whole record (every reserved word 0).
inline void FillFactoryDefaults(MixerSettings* s)
{
    *s = MixerSettings();
    s->inputMonitor = 1;
    s->sampleRate = 44100;
    s->fader[0].left = s->fader[0].right = 8;
    s->fader[1].left = s->fader[1].right = 8;
    s->masterLeft = s->masterRight = 32;
    s->latency = 1024;
    s->wheelStep = 1;
}
