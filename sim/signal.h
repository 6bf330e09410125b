// The programme the simulated card hears and plays: a synthetic signal per input source
// that moves like music, and the peak levels its meters report under the mixer settings.
#pragma once

#include <stdint.h>

#include "record/settings_record.h"

// One meter tick of the program: each RefreshStatus advances the signal by this much.
const double SimTickSeconds = 0.033;

// The four level words of tick `tick` under `settings`: pair 1 (words 2, 3) the input after
// the input strip, pair 0 (words 0, 1) the output, which carries the input through the
// output strip and the master fader while input monitoring is on and is silent otherwise.
// Every stage clips at full scale; each word is a magnitude 0..32767.
void ProgrammeLevels(const MixerSettings& settings, uint32_t tick, uint32_t levels[4]);
