// The values that the settings record's interpreted words take, as the driver, the desk and
// every front end know them: the input sources and their words, the driver's latencies, the
// locked sample rates, the wheel steps and the words of the rate mode. Which menu item gives
// which value is the menu's own business (mixer/menuchoices.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "record/settings_record.h"

// The words of the input sources, by inputSource ("line", "cd", "mic", "all"), as ostractl
// and the remote control take and show them.
inline constexpr const char* SourceNames[SourceCount] = {"line", "cd", "mic", "all"};

// The word of an inputSource; null for a value that no word gives.
inline const char* SourceName(int32_t source)
{
    return source >= 0 && source < SourceCount ? SourceNames[source] : nullptr;
}

// The words of the rate mode, by rateLock: "Auto", "Lock" (the menu's lock item shows them).
inline constexpr const char* LockItemText[2] = {"Auto", "Lock"};

// The latencies the driver takes, in samples; the sample rates a locked card runs at, in Hz;
// the faders' wheel steps. Each in the order the menu lists them.
inline constexpr int32_t Latencies[7] = {48, 64, 128, 256, 512, 1024, 2048};
inline constexpr int32_t SampleRates[3] = {48000, 44100, 32000};
inline constexpr int32_t WheelSteps[5] = {1, 2, 4, 8, 16};

// Whether a value is one of a table's.
template <size_t N> constexpr bool IsOneOf(const int32_t (&values)[N], int32_t value)
{
    for (int32_t v : values) {
        if (v == value) return true;
    }
    return false;
}
