/*
 * Names the input sources and the two rate modes, and pairs each latency, sample rate and wheel
 * step menu item from res/resource.h with the value it sets, in the menu's order.
 */
#include "remote/choices.h"

#include "mixer/settings_record.h"
#include "res/resource.h"

namespace {

const char* const SourceNames[SourceCount] = {"line", "cd", "mic", "all"};

}  // namespace

// Null for any value outside 0..SourceCount-1.
const char* SourceName(int32_t source) { return source >= 0 && source < SourceCount ? SourceNames[source] : nullptr; }

const char* const LockItemText[2] = {"Auto", "Lock"};

const MenuChoice LatencyChoices[7] = {
    {IDC_LATENCY_48, 48},   {IDC_LATENCY_64, 64},     {IDC_LATENCY_128, 128},   {IDC_LATENCY_256, 256},
    {IDC_LATENCY_512, 512}, {IDC_LATENCY_1024, 1024}, {IDC_LATENCY_2048, 2048},
};
const MenuChoice RateChoices[3] = {
    {IDC_RATE_48000, 48000},
    {IDC_RATE_44100, 44100},
    {IDC_RATE_32000, 32000},
};
const MenuChoice WheelChoices[5] = {
    {IDC_WHEEL_1, 1}, {IDC_WHEEL_2, 2}, {IDC_WHEEL_4, 4}, {IDC_WHEEL_8, 8}, {IDC_WHEEL_16, 16},
};
