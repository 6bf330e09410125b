/*
 * Provides the OnCard fixture's helpers. Start adds a default store to a scenario and starts the
 * simulation. StartAndMap also opens the device and maps the status block. Levels restarts the
 * card, applies settings and collects the four level words on each refresh. TearDown closes the
 * device and clears the mapping fields so the next test starts unmapped.
 */
#include "tests/sim/card_fixture.h"

void OnCard::TearDown()
{
    CloseDevice();
    MappedStatus = nullptr;
    MappingToken = 0;
}

int OnCard::Start(const std::string& scenario)
{
    std::string text = scenario;
    // For example "irq=3" becomes "irq=3;store=none"; a scenario that already contains "store="
    // anywhere is passed on unchanged.
    if (text.find("store=") == std::string::npos) text += ";store=none";
    return SimStart(text.c_str());
}

void OnCard::StartAndMap(const std::string& scenario)
{
    EXPECT_EQ(0, Start(scenario));
    ASSERT_EQ(1, OpenDevice());
    ASSERT_TRUE(MapStatus(1, &MappingToken, &MappedStatus));
    ASSERT_NE(nullptr, MappedStatus);
}

std::vector<std::vector<uint32_t>> OnCard::Levels(const MixerSettings& settings, int ticks, const std::string& scenario)
{
    // Closing first gives every call a fresh card, so two Levels calls in one test can be compared
    // word for word.
    CloseDevice();
    StartAndMap(scenario);
    // The record is static, so its storage outlives this call; each call overwrites it before it
    // is applied.
    static MixerSettings record;
    record = settings;
    EXPECT_TRUE(SetSettings(&record));
    std::vector<std::vector<uint32_t>> levels;
    for (int tick = 0; tick < ticks; ++tick) {
        EXPECT_TRUE(RefreshStatus());
        levels.push_back(std::vector<uint32_t>(MappedStatus->level, MappedStatus->level + 4));
    }
    return levels;
}

MixerSettings OnCard::Defaults()
{
    MixerSettings settings;
    FillFactoryDefaults(&settings);
    return settings;
}

MixerSettings OnCard::WithSource(int32_t source, int32_t micBoost)
{
    MixerSettings settings = Defaults();
    settings.inputSource = source;
    settings.micBoost = micBoost;
    return settings;
}
