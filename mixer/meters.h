// The 33 ms meter tick: peak levels to the faders' bars, the card's rate to the readout,
// and the interrupt-conflict warning in the title.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "remote/levels.h"

const UINT MeterTimerPeriod = 33;  // milliseconds between ticks

const int MeterScaleSize = 111;
extern const int MeterScale[MeterScaleSize];  // meter height for (110 - dB below full scale)

extern int32_t MeterLevels[4];  // shown heights 0..100, level words 0..3
extern uint32_t LastShownRate;  // the rate last sent to the readout

// One meter tick. `window` is the main window, whose title takes the conflict warning and
// which the settings listeners are told of (null where there is none).
void UpdateMeters(HWND window);

// Sets every meter to 0 and shows the faders' bars empty: the meters have nothing more to show.
void RestMeters();
