#include "mixer/commands.h"

#include <stdint.h>

#include "device/device.h"
#include "mixer/menuchoices.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"

namespace {

const char LatencyWarningText[] = "Please *STOP* and *CLOSE* all current Audio applications and then try again";
const char LatencyWarningCaption[] = "Warning : Latency change failed !";

// The factory record, and the driver's own reset latency when its block is readable.
void FactoryDefault(HWND window)
{
    RestoreFactoryDefaults(window);
    if (MappedStatus) SetLatency(MappedStatus->resetLatency, 0);
}

void ChangeLatency(HWND window, int samples)
{
    if (!RequestLatency(samples)) ShowLatencyWarning(window);
}

// A source switch clicked while it was the selected source has switched itself off;
// a source selector always shows its source, so it goes back on.
void SelectSource(int source, HWND control, LRESULT state)
{
    Settings.inputSource = source;
    if (state == 0 && control) SendMessageA(control, BM_SETCHECK, 1, 0);
}

void SwitchCommand(int id, HWND control, LRESULT state)
{
    switch (id & 0x0FF0) {
    case SourceSwitchId:
        SelectSource(id & 0xF, control, state);
        break;
    case BoostSwitchId:
        Settings.micBoost = static_cast<int32_t>(state);
        break;
    case PhantomSwitchId:
        Settings.phantom = static_cast<int32_t>(state);
        break;
    case MonitorSwitchId:
        Settings.inputMonitor = static_cast<int32_t>(state);
        break;
    }
}

}  // namespace

// A GetLatency that fails reports nothing (it answers the zero it sent, which is no
// latency): the record then keeps the latency that the driver has just taken, rather than
// handing a zero back to the driver and storing it.
bool RequestLatency(int samples)
{
    if (!SetLatency(static_cast<uint32_t>(samples), 1)) return false;
    uint32_t reported = GetLatency();
    Settings.latency = reported ? static_cast<int32_t>(reported) : samples;
    return true;
}

bool ApplyRecord(HWND window, const MixerSettings& record)
{
    if (record.latency != Settings.latency && !RequestLatency(record.latency)) return false;
    int32_t latency = Settings.latency;
    Settings = record;
    Settings.latency = latency;
    ApplySettings(window);
    return true;
}

LRESULT HandleCommand(HWND window, int id, HWND control)
{
    LRESULT state = SendMessageA(control, BM_GETCHECK, 0, 0);
    const MenuChoice* c = nullptr;

    if (id == IDC_FACTORY_DEFAULT) FactoryDefault(window);
    else if ((c = ChoiceOfCommand(LatencyChoices, id))) ChangeLatency(window, c->value);
    else if ((c = ChoiceOfCommand(RateChoices, id))) Settings.sampleRate = c->value;
    else if ((c = ChoiceOfCommand(WheelChoices, id))) Settings.wheelStep = c->value;
    else if (id == IDC_RATE_LOCK) Settings.rateLock = Settings.rateLock == 0 ? 1 : 0;
    else SwitchCommand(id, control, state);

    ApplySettings(window);
    return 0;
}

LRESULT HandleFaderScroll(HWND window, HWND control)
{
    int id = GetWindowLongA(control, GWL_ID);
    uint32_t position = static_cast<uint32_t>(SendMessageA(control, SBM_GETPOS, 0, 0));
    if ((id & 0x0F00) == FaderId) {
        // Only the record's three fader entries; any other id changes nothing.
        int entry = id & 0xFF;
        int32_t* left = FaderLeft(&Settings, entry);
        int32_t* right = FaderRight(&Settings, entry);
        if (left && right) {
            *left = static_cast<int16_t>(position & 0xFFFF);
            *right = static_cast<int16_t>(position >> 16);
        }
    }
    ApplySettings(window);
    return 0;
}

int ShowLatencyWarning(HWND window)
{
    return MessageBoxA(window, LatencyWarningText, LatencyWarningCaption, MB_OKCANCEL) == IDOK ? 1 : 0;
}
