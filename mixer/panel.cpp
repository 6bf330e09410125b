#include "mixer/panel.h"

#include <new>

#include "kit/digitex.h"
#include "kit/dualfader.h"
#include "kit/smalltext.h"
#include "kit/toggle.h"
#include "mixer/settings_record.h"

namespace {

struct SwitchPlace {
    int id;
    int x;
    int y;
    const char* onImage;
    const char* offImage;
};

// The seven switches, in creation order: four input sources, then the preamp row.
const SwitchPlace Switches[7] = {
    {SourceSwitchId + 0, 40, 94, "line-2", "line-1"},
    {SourceSwitchId + 1, 40, 108, "cd-rom-2", "cd-rom-1"},
    {SourceSwitchId + 2, 40, 122, "mic-2", "mic-1"},
    {SourceSwitchId + 3, 40, 136, "All-2", "All-1"},
    {BoostSwitchId, 128, 94, "20dB-2", "20dB-1"},
    {PhantomSwitchId, 128, 112, "phantom-2", "phantom-1"},
    {MonitorSwitchId, 128, 130, "inputmonitor-2", "inputmonitor-1"},
};

const char FaderThumb[] = "fade-button-1";
const char FaderThumbHot[] = "fade-button-2";
const char FaderPeakBar[] = "PeakBar";
const char FaderTrack[] = "fade2";

const int FaderBottom = 0;  // every fader's lowest position

const COLORREF LabelText = 0x0000FFFF;    // yellow
const COLORREF LabelBack = 0;             // black
const COLORREF ReadoutText = 0x00A0A050;
const COLORREF ReadoutBack = 0;
const int ReadoutUpperLimit = 48;
const int ReadoutOverflow = 22;

HWND CreatePanelFader(HINSTANCE instance, HWND parent, int id, int x, int y, int top, const char* track)
{
    return CreateDualFader(instance, parent, id, x, y, FaderBottom, top, track, FaderThumb, FaderThumbHot, FaderThumb,
                           FaderThumbHot, FaderPeakBar, 0);
}

}  // namespace

ChannelStrip* CreateChannelStrip(HINSTANCE instance, HWND parent, int x, int y, int index, const char* trackName)
{
    ChannelStrip* strip = new (std::nothrow) ChannelStrip();
    if (!strip) return nullptr;
    strip->index = index;
    strip->fader = CreatePanelFader(instance, parent, FaderId + index, x, y, StripTopPosition, trackName);
    strip->label = CreateSmallText(instance, parent, StripLabelId + index, x + 6, y + 136, 28, 12, LabelText,
                                   LabelBack, "0");
    return strip;
}

MixerPanel* CreateMixerPanel(HINSTANCE instance, HWND parent, int x, int y)
{
    MixerPanel* panel = new (std::nothrow) MixerPanel();
    if (!panel) return nullptr;

    HWND* switchFields[7] = {&panel->sourceSwitch[0], &panel->sourceSwitch[1], &panel->sourceSwitch[2],
                             &panel->sourceSwitch[3], &panel->boostSwitch,     &panel->phantomSwitch,
                             &panel->monitorSwitch};
    for (int i = 0; i < 7; ++i) {
        const SwitchPlace& s = Switches[i];
        *switchFields[i] = CreateToggle(instance, parent, s.id, x + s.x, y + s.y, s.onImage, s.offImage);
    }

    panel->strips[0] = CreateChannelStrip(instance, parent, x + 36, y + 172, 0, FaderTrack);
    panel->strips[1] = CreateChannelStrip(instance, parent, x + 102, y + 172, 1, FaderTrack);
    panel->masterFader =
        CreatePanelFader(instance, parent, FaderId + 2, x + 168, y + 172, MasterTopPosition, FaderTrack);
    panel->masterLabel =
        CreateSmallText(instance, parent, MasterLabelId, x + 174, y + 308, 30, 12, LabelText, LabelBack, "0");
    panel->rateReadout = CreateDigitEx(instance, parent, RateReadoutId, x + 174, y + 349, 36, 14, ReadoutText,
                                       ReadoutBack, ReadoutUpperLimit, ReadoutOverflow);
    return panel;
}
