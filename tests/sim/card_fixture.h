// The simulated card as the program meets it: started from a scenario, reached through the
// device link.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "device/device.h"
#include "record/settings_record.h"
#include "sim/sim.h"
#include "tests/support/program.h"
#include "tests/support/files.h"

class OnCard : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the card; unless the scenario names a store, the record is kept in memory only,
    // so that no test sees another's.
    int Start(const std::string& scenario);
    // Starts the card, opens the device and maps the status block, as the program does.
    void StartAndMap(const std::string& scenario);
    // The level words after each of `ticks` meter ticks under `settings`, on a fresh card.
    std::vector<std::vector<uint32_t>> Levels(const MixerSettings& settings, int ticks, const std::string& scenario = "");

    static MixerSettings Defaults();
    static MixerSettings WithSource(int32_t source, int32_t micBoost = 0);
};
