// The mixer panel: the fourteen child controls of the main window and the two small
// objects that hold their handles. The switches and the faders are the keyboard's tab stops
// in reading order (the sources a group of choices); every control is named for screen
// readers, and the faders' values read as their labels show them.
#pragma once

#include <windows.h>
#include <stdint.h>

struct ChannelStrip {
    int index;    // fader entry 0 (input) or 1 (output)
    HWND fader;   // id 0x700 + index
    HWND label;   // id 0x800 + index
};

struct MixerPanel {
    HWND sourceSwitch[4];  // line, CD-ROM, microphone, all
    HWND boostSwitch;
    HWND phantomSwitch;
    HWND monitorSwitch;
    ChannelStrip* strips[2];
    HWND rateReadout;
    HWND masterFader;
    HWND masterLabel;
};

// Control ids; the command handling decodes them by their bits.
enum : int {
    SourceSwitchId = 0x610,  // + source number
    BoostSwitchId = 0x620,
    PhantomSwitchId = 0x630,
    MonitorSwitchId = 0x640,
    FaderId = 0x700,         // + fader entry
    StripLabelId = 0x800,    // + strip index
    MasterLabelId = 0x902,
    RateReadoutId = 0x900,
};

MixerPanel* CreateMixerPanel(HINSTANCE instance, HWND parent, int x, int y);

// The word of an input source (inputSource 0 to 3) as the tray tip shows it: "Line",
// "CD-ROM", "Mic", "All"; null for any other value. Its switch is named "Line input",
// "CD-ROM input", "Microphone input", "All inputs" for screen readers.
const char* SourceWord(int32_t source);

// Builds the panel at (x, y) of the window's client area, then starts the work with the card
// (mixer/devicework.h: Attach, MapStatus, GetSettings, the first apply in full); from then on
// every apply refreshes the panel and the meter tick shows its levels there.
void StartMixer(HINSTANCE instance, HWND window, int x, int y);

// The meters (MeterLevels) on the faders' bars: the input strip shows the second pair, the
// output strip and the master the first.
void ShowPanelLevels(MixerPanel* panel);

ChannelStrip* CreateChannelStrip(HINSTANCE instance, HWND parent, int x, int y, int index, const char* trackName);
