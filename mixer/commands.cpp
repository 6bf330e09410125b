#include "mixer/commands.h"

#include <stdint.h>

#include "mixer/change.h"
#include "mixer/menuchoices.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"

namespace {

const char LatencyWarningText[] = "Please *STOP* and *CLOSE* all current Audio applications and then try again";
const char LatencyWarningCaption[] = "Warning : Latency change failed !";

// A switch's click is the panel's; its repeats (Space held, Up and Down through the sources)
// group by its kind. A command without a control is the menu's, or its keys'.
ChangeRoad CommandRoad(int id, HWND control)
{
    if (control) return RoadOf(RoadPanel, StepMark{nullptr, id & 0x0FF0, false});
    return RoadOf(RoadMenu);
}

// A fader's notifications group by the fader, held together while it holds the mouse.
ChangeRoad FaderRoad(HWND window, int id)
{
    HWND capture = GetCapture();
    bool held = capture && GetParent(capture) == window && GetWindowLongA(capture, GWL_ID) == id;
    return RoadOf(RoadPanel, StepMark{nullptr, id, held});
}

// A source switch clicked while it was the selected source has switched itself off;
// a source selector always shows its source, so it goes back on.
void SelectSource(int source, HWND control, LRESULT state, MixerSettings* wanted)
{
    wanted->inputSource = source;
    if (state == 0 && control) SendMessageA(control, BM_SETCHECK, 1, 0);
}

void SwitchCommand(int id, HWND control, LRESULT state, MixerSettings* wanted)
{
    switch (id & 0x0FF0) {
    case SourceSwitchId:
        SelectSource(id & 0xF, control, state, wanted);
        break;
    case BoostSwitchId:
        wanted->micBoost = static_cast<int32_t>(state);
        break;
    case PhantomSwitchId:
        wanted->phantom = static_cast<int32_t>(state);
        break;
    case MonitorSwitchId:
        wanted->inputMonitor = static_cast<int32_t>(state);
        break;
    }
}

}  // namespace

LRESULT HandleCommand(HWND window, int id, HWND control)
{
    LRESULT state = SendMessageA(control, BM_GETCHECK, 0, 0);
    ChangeRoad road = CommandRoad(id, control);
    if (id == IDC_FACTORY_DEFAULT) {
        RestoreFactorySettings(window, road);
        return 0;
    }

    MixerSettings wanted = Settings;
    LatencyRequest latency = LatencyIfItDiffers;
    const MenuChoice* c = nullptr;
    if ((c = ChoiceOfCommand(LatencyChoices, id))) {
        wanted.latency = c->value;
        latency = LatencyMenuChoice;
    } else if ((c = ChoiceOfCommand(RateChoices, id))) {
        wanted.sampleRate = c->value;
    } else if ((c = ChoiceOfCommand(WheelChoices, id))) {
        wanted.wheelStep = c->value;
    } else if (id == IDC_RATE_LOCK) {
        wanted.rateLock = wanted.rateLock == 0 ? 1 : 0;
    } else {
        SwitchCommand(id, control, state, &wanted);
    }
    ChangeSettings(window, wanted, road, latency);
    return 0;
}

LRESULT HandleFaderScroll(HWND window, HWND control)
{
    int id = GetWindowLongA(control, GWL_ID);
    uint32_t position = static_cast<uint32_t>(SendMessageA(control, SBM_GETPOS, 0, 0));
    MixerSettings wanted = Settings;
    if ((id & 0x0F00) == FaderId) {
        // Only the record's three fader entries; any other id changes nothing.
        int entry = id & 0xFF;
        int32_t* left = FaderLeft(&wanted, entry);
        int32_t* right = FaderRight(&wanted, entry);
        if (left && right) {
            *left = static_cast<int16_t>(position & 0xFFFF);
            *right = static_cast<int16_t>(position >> 16);
        }
    }
    ChangeSettings(window, wanted, FaderRoad(window, id));
    return 0;
}

LRESULT HandleFaderDragEnd(HWND control)
{
    EndDragStep(GetWindowLongA(control, GWL_ID));
    return 0;
}

int ShowLatencyWarning(HWND window)
{
    return MessageBoxA(window, LatencyWarningText, LatencyWarningCaption, MB_OKCANCEL) == IDOK ? 1 : 0;
}
