// The programme the simulated card hears and plays: a synthetic signal per input source
// that moves like music, and the peak levels its meters report under the mixer settings.
#pragma once

#include <stdint.h>

#include "mixer/settings_record.h"

// One meter tick of the program: each RefreshStatus advances the signal by this much.
const double SimTickSeconds = 0.033;

// Linear gain of a strip fader position (0 = 0 dB, +1.5 dB a step, kept within 0..12).
double StripGain(int32_t position);
// Linear gain of a master fader position (32 = 0 dB, -1.5 dB a step below, kept within 0..32).
double MasterGain(int32_t position);

// The source's own peak magnitude (1.0 = full scale) on one channel during tick `tick`,
// before any gain; `source` as in the record (0 line, 1 CD-ROM, 2 microphone, 3 all),
// `micBoost` as in the record. Any other source is silence.
double SourcePeak(int32_t source, int32_t micBoost, int channel, uint32_t tick);

// The four level words of tick `tick` under `settings`: pair 1 (words 2, 3) the input after
// the input strip, pair 0 (words 0, 1) the output, which carries the input through the
// output strip and the master fader while input monitoring is on and is silent otherwise.
// Every stage clips at full scale; each word is a magnitude 0..32767.
void ProgrammeLevels(const MixerSettings& settings, uint32_t tick, uint32_t levels[4]);
