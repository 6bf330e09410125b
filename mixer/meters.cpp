/*
 * Runs each meter tick. It refreshes the status block and moves the four meters toward the block's
 * levels through the scale table, then hands them to the panel. When the card's rate changes, it
 * sends the rate to the readout in kHz and tells the settings listeners.
 */
#include "mixer/meters.h"

#include "device/device.h"
#include "mixer/panel.h"
#include "mixer/settings.h"

// Meter height by (110 - dB below full scale): nothing below -76 dB, full from -1 dB.
const int MeterScale[MeterScaleSize] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   //   0
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   //  10
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   //  20
    0,  0,  0,  0,  0,  1,  1,  1,  1,  1,   //  30
    1,  2,  2,  2,  2,  2,  2,  3,  3,  3,   //  40
    3,  3,  3,  4,  4,  4,  4,  4,  4,  6,   //  50
    6,  7,  7,  8,  9,  9,  10, 11, 12, 13,  //  60
    14, 15, 16, 17, 18, 19, 20, 22, 24, 25,  //  70
    27, 30, 32, 34, 36, 38, 40, 42, 44, 45,  //  80
    48, 50, 53, 55, 58, 60, 63, 65, 68, 70,  //  90
    74, 78, 82, 86, 90, 92, 94, 96, 98, 100, // 100
    100,                                     // 110
};

int32_t MeterLevels[4] = {0, 0, 0, 0};
uint32_t LastShownRate = 0;

namespace {

const char ConflictTitle[] = "IRQ Conflict !";
const uint32_t ConflictThreshold = 100;
const int MeterFall = 3;

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// A louder reading shows at once; otherwise (also when equal) the meter falls.
int32_t NextMeterLevel(int32_t shown, uint32_t levelWord)
{
    // A LevelToDb result of 20 gives index 90 and height 48; results outside 0 to 110 clamp to the
    // table's ends.
    int v = MeterScale[Clamp(110 - LevelToDb(levelWord), 0, 110)];
    // A meter at 50 with a reading of 40 falls to 47; one at 2 with a quieter reading stops at 0.
    return Clamp(v > shown ? v : shown - MeterFall, 0, 100);
}

// The meters on the panel, where there is one.
void SendAllLevels()
{
    if (Panel && PanelShows.showLevels) PanelShows.showLevels(Panel);
}

}  // namespace

void UpdateMeters(HWND window)
{
    RefreshStatus();
    const StatusBlock* block = MappedStatus;
    if (!block) return;

    for (int i = 0; i < 4; ++i) MeterLevels[i] = NextMeterLevel(MeterLevels[i], block->level[i]);

    SendAllLevels();

    uint32_t rate = block->sampleRate;
    // Only a change is sent; LastShownRate starts at 0, so the first tick sends any nonzero rate.
    if (rate != LastShownRate) {
        WPARAM khz = rate / 1000;
        if (Panel) SendMessageA(Panel->rateReadout, SBM_SETPOS, khz, static_cast<LPARAM>(khz));
        LastShownRate = rate;
        // The record as it was before the new rate lets the listeners compare old and new.
        MixerSettings before = Settings;
        Settings.sampleRate = static_cast<int32_t>(rate);
        NotifySettingsListeners(window, before, Settings);
    }

    // The title is set on every tick while the count stays above 100; nothing here sets it back.
    if (block->irqConflicts > ConflictThreshold) SetWindowTextA(window, ConflictTitle);
}

void RestMeters()
{
    for (int i = 0; i < 4; ++i) MeterLevels[i] = 0;
    SendAllLevels();
}
