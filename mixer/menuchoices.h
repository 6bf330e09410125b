// The menu's groups of values: each item's command and the value it gives its word of the
// settings record (the values themselves are record/values.h's). The menu's commands and the
// marks the refresh sets take their items from here.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct MenuChoice {
    int id;         // the menu command
    int32_t value;  // the value it sets
};

extern const MenuChoice LatencyChoices[7];  // samples: 48 to 2048
extern const MenuChoice RateChoices[3];     // Hz: 48000, 44100, 32000
extern const MenuChoice WheelChoices[5];    // steps: 1 to 16

// The choice of a group that has this command, or null.
template <size_t N> const MenuChoice* ChoiceOfCommand(const MenuChoice (&group)[N], int id)
{
    for (const MenuChoice& c : group) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// The choice of a group that gives this value, or null.
template <size_t N> const MenuChoice* ChoiceOfValue(const MenuChoice (&group)[N], int32_t value)
{
    for (const MenuChoice& c : group) {
        if (c.value == value) return &c;
    }
    return nullptr;
}
