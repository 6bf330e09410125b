#include "mixer/panel.h"

#include <new>

#include <stdio.h>
#include <string.h>

#include "kit/access.h"
#include "kit/digitex.h"
#include "kit/dualfader.h"
#include "kit/peakbars.h"
#include "kit/smalltext.h"
#include "kit/toggle.h"
#include "mixer/devicework.h"
#include "mixer/meters.h"
#include "mixer/refresh.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "record/settings_record.h"

namespace {

// The keyboard's view of a switch: a tab stop; the first of a group of choices starts the
// group (WS_GROUP), which the next switch that starts one ends; the sources are choices.
const DWORD CheckStop = WS_TABSTOP;
const DWORD FirstCheckStop = WS_TABSTOP | WS_GROUP;
const DWORD ChoiceStop = WS_TABSTOP | ToggleRadioStyle;
const DWORD FirstChoiceStop = WS_TABSTOP | WS_GROUP | ToggleRadioStyle;

// The input sources' names, by inputSource: the word the tray tip shows, and the name screen
// readers give the source's switch.
struct SourceName {
    const char* word;
    const char* switchName;
};
const SourceName SourceNames[SourceCount] = {
    {"Line", "Line input"}, {"CD-ROM", "CD-ROM input"}, {"Mic", "Microphone input"}, {"All", "All inputs"}};

struct SwitchPlace {
    int id;
    int x;
    int y;
    const char* onImage;
    const char* offImage;
    const char* name;  // for screen readers: the switches carry no text of their own
    DWORD keyboard;    // styles added for the keyboard
};

// The seven switches, in creation order: four input sources, then the preamp row. The
// order of creation is the order of the tab stops.
const SwitchPlace Switches[7] = {
    {SourceSwitchId + 0, 40, 94, "line-2", "line-1", SourceNames[0].switchName, FirstChoiceStop},
    {SourceSwitchId + 1, 40, 108, "cd-rom-2", "cd-rom-1", SourceNames[1].switchName, ChoiceStop},
    {SourceSwitchId + 2, 40, 122, "mic-2", "mic-1", SourceNames[2].switchName, ChoiceStop},
    {SourceSwitchId + 3, 40, 136, "All-2", "All-1", SourceNames[3].switchName, ChoiceStop},
    {BoostSwitchId, 128, 94, "20dB-2", "20dB-1", "+20 dB microphone boost", FirstCheckStop},
    {PhantomSwitchId, 128, 112, "phantom-2", "phantom-1", "Phantom power", CheckStop},
    {MonitorSwitchId, 128, 130, "inputmonitor-2", "inputmonitor-1", "Input monitor", CheckStop},
};

// Each fader and its label are named after what the fader sets, by fader entry.
const char* const FaderNames[3] = {"Input level", "Output level", "Master level"};
const char RateReadoutName[] = "Sample rate";

// How screen readers read and set the faders' positions: as the labels show them, with the
// unit ("+12.0 dB"), and from a level or "pos:N".
template <int Entry> void FaderLawText(int position, char* text, size_t size)
{
    char shown[32];
    lstrcpynA(text, FaderLevelDbText(Entry, position, shown), static_cast<int>(size));
}
template <int Entry> bool FaderLawParse(const char* text, int* position)
{
    int32_t p = 0;
    if (!ParseFaderSide(text, strlen(text), Entry, &p)) return false;
    *position = p;
    return true;
}
const KitValueLaw StripLaw = {FaderLawText<0>, FaderLawParse<0>};
const KitValueLaw MasterLaw = {FaderLawText<MasterFader>, FaderLawParse<MasterFader>};

// The readout shows the rate in whole kHz: read with its unit.
void ReadoutLawText(int shown, char* text, size_t size) { snprintf(text, size, "%d kHz", shown); }
const KitValueLaw ReadoutLaw = {ReadoutLawText, nullptr};

void AddStyle(HWND window, DWORD style)
{
    if (window) SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | static_cast<LONG>(style));
}

// A fader as the keyboard and screen readers know it: the tab stop that starts its group,
// named, with the law of its entry; its label named after it.
void MakeFaderReadable(HWND fader, HWND label, int entry)
{
    AddStyle(fader, WS_TABSTOP | WS_GROUP);
    KitSetAccessibleName(fader, FaderNames[entry]);
    KitSetValueLaw(fader, entry == MasterFader ? &MasterLaw : &StripLaw);
    KitSetAccessibleName(label, FaderNames[entry]);
}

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

void SendLevels(HWND fader, int pair)
{
    SendMessageA(fader, PeakLevelsMessage, 0, PackPeakLevels(MeterLevels[2 * pair], MeterLevels[2 * pair + 1]));
}

HWND CreatePanelFader(HINSTANCE instance, HWND parent, int id, int x, int y, int top, const char* track)
{
    return CreateDualFader(instance, parent, id, x, y, FaderBottom, top, track, FaderThumb, FaderThumbHot, FaderThumb,
                           FaderThumbHot, FaderPeakBar, 0);
}

}  // namespace

const char* SourceWord(int32_t source)
{
    return source >= 0 && source < SourceCount ? SourceNames[source].word : nullptr;
}

ChannelStrip* CreateChannelStrip(HINSTANCE instance, HWND parent, int x, int y, int index, const char* trackName)
{
    ChannelStrip* strip = new (std::nothrow) ChannelStrip();
    if (!strip) return nullptr;
    strip->index = index;
    strip->fader = CreatePanelFader(instance, parent, FaderId + index, x, y, StripTopPosition, trackName);
    strip->label = CreateSmallText(instance, parent, StripLabelId + index, x + 6, y + 136, 28, 12, LabelText,
                                   LabelBack, "0");
    MakeFaderReadable(strip->fader, strip->label, index);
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
        AddStyle(*switchFields[i], s.keyboard);
        KitSetAccessibleName(*switchFields[i], s.name);
    }

    panel->strips[0] = CreateChannelStrip(instance, parent, x + 36, y + 172, 0, FaderTrack);
    panel->strips[1] = CreateChannelStrip(instance, parent, x + 102, y + 172, 1, FaderTrack);
    panel->masterFader =
        CreatePanelFader(instance, parent, FaderId + 2, x + 168, y + 172, MasterTopPosition, FaderTrack);
    panel->masterLabel =
        CreateSmallText(instance, parent, MasterLabelId, x + 174, y + 308, 30, 12, LabelText, LabelBack, "0");
    panel->rateReadout = CreateDigitEx(instance, parent, RateReadoutId, x + 174, y + 349, 36, 14, ReadoutText,
                                       ReadoutBack, ReadoutUpperLimit, ReadoutOverflow);
    MakeFaderReadable(panel->masterFader, panel->masterLabel, MasterFader);
    KitSetAccessibleName(panel->rateReadout, RateReadoutName);
    KitSetValueLaw(panel->rateReadout, &ReadoutLaw);
    return panel;
}

void ShowPanelLevels(MixerPanel* panel)
{
    if (!panel) return;
    if (panel->strips[0]) SendLevels(panel->strips[0]->fader, 1);
    if (panel->strips[1]) SendLevels(panel->strips[1]->fader, 0);
    SendLevels(panel->masterFader, 0);
}

void StartMixer(HINSTANCE instance, HWND window, int x, int y)
{
    PanelShows.refresh = RefreshPanel;
    PanelShows.showLevels = ShowPanelLevels;
    Panel = CreateMixerPanel(instance, window, x, y);
    StartDeviceWork(window, TakeTheCardsSettings);
}
