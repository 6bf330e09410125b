// The card's level words as levels: dB below full scale.
#pragma once

#include <stdint.h>

// dB below full scale of a level word (its low 15 bits), 0..110.
int LevelToDb(uint32_t value);
