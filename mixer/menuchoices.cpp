/*
 * Defines the menu's three groups of commands and values and checks at compile time that each
 * group's values equal, in order, its table in record/values.h. A table change that the menu does
 * not follow stops the build.
 */
#include "mixer/menuchoices.h"

#include "record/values.h"
#include "res/resource.h"

namespace {

// A group's items give exactly the values of its table, in its order.
template <size_t N> constexpr bool GivesTheValues(const MenuChoice (&items)[N], const int32_t (&values)[N])
{
    // Both arrays share N, so a group whose length differs from its table fails to compile.
    for (size_t i = 0; i < N; ++i) {
        if (items[i].value != values[i]) return false;
    }
    return true;
}

}  // namespace

constexpr MenuChoice LatencyChoices[7] = {
    {IDC_LATENCY_48, 48},   {IDC_LATENCY_64, 64},     {IDC_LATENCY_128, 128},   {IDC_LATENCY_256, 256},
    {IDC_LATENCY_512, 512}, {IDC_LATENCY_1024, 1024}, {IDC_LATENCY_2048, 2048},
};
constexpr MenuChoice RateChoices[3] = {
    {IDC_RATE_48000, 48000},
    {IDC_RATE_44100, 44100},
    {IDC_RATE_32000, 32000},
};
constexpr MenuChoice WheelChoices[5] = {
    {IDC_WHEEL_1, 1}, {IDC_WHEEL_2, 2}, {IDC_WHEEL_4, 4}, {IDC_WHEEL_8, 8}, {IDC_WHEEL_16, 16},
};

static_assert(GivesTheValues(LatencyChoices, Latencies), "the latency items give the driver's latencies");
static_assert(GivesTheValues(RateChoices, SampleRates), "the rate items give the locked rates");
static_assert(GivesTheValues(WheelChoices, WheelSteps), "the wheel items give the wheel steps");
