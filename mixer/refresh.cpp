#include "mixer/refresh.h"

#include <stdint.h>

#include "kit/kit.h"
#include "mixer/menuchoices.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "record/values.h"
#include "res/resource.h"

namespace {

const int ValueTextSize = 32;

// Removes the marks of a group, then marks the item of value; a value outside the group's
// table marks nothing.
template <size_t N> void MarkMenuGroup(HMENU menu, const MenuChoice (&items)[N], int value)
{
    for (const MenuChoice& m : items) CheckMenuItem(menu, m.id, MF_BYCOMMAND | MF_UNCHECKED);
    for (const MenuChoice& m : items) {
        if (m.value == value) CheckMenuItem(menu, m.id, MF_BYCOMMAND | MF_CHECKED);
    }
}

// Both positions of a fader in one word: right in the high half, left in the low half.
LPARAM PackPositions(int32_t left, int32_t right)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(right) & 0xFFFF) << 16 | (static_cast<uint32_t>(left) & 0xFFFF));
}

typedef char* (*ValueText)(int position, char* buffer);

// One fader and its label: the positions when either side moved, then the text of each
// side that moved (the right side's last, so it shows when both moved).
void RefreshFader(HWND fader, HWND label, int entry, ValueText text)
{
    int32_t left = *FaderLeft(&Settings, entry);
    int32_t right = *FaderRight(&Settings, entry);
    bool leftMoved = left != *FaderLeft(&SettingsShadow, entry);
    bool rightMoved = right != *FaderRight(&SettingsShadow, entry);
    char buffer[ValueTextSize];
    if (leftMoved || rightMoved) {
        LPARAM packed = PackPositions(left, right);
        SendMessageA(fader, SBM_SETPOS, static_cast<WPARAM>(packed), packed);
    }
    if (leftMoved) SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text(left, buffer)));
    if (rightMoved) SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text(right, buffer)));
}

}  // namespace

void RefreshStrip(ChannelStrip* strip, int entry)
{
    if (!strip) return;
    RefreshFader(strip->fader, strip->label, entry, StripGainText);
}

void ShowWheelMenu(HMENU menu) { MarkMenuGroup(menu, WheelChoices, Settings.wheelStep); }

void ShowLatencyMenu(HMENU menu) { MarkMenuGroup(menu, LatencyChoices, Settings.latency); }

void RefreshWheelMenu(HWND window)
{
    ShowWheelMenu(GetMenu(window));
    SetWheelStep(Settings.wheelStep);
}

void RefreshLatencyMenu(HWND window)
{
    if (Settings.latency == SettingsShadow.latency) return;
    ShowLatencyMenu(GetMenu(window));
}

void SetMenuItemText(HMENU menu, UINT id, const char* text)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    // The system only reads the text it is given here.
    info.dwTypeData = const_cast<char*>(text);
    info.cch = static_cast<UINT>(lstrlenA(text));
    SetMenuItemInfoA(menu, id, FALSE, &info);
}

void RefreshSampleRateMenu(HWND window) { ShowSampleRateMenu(GetMenu(window)); }

void ShowSampleRateMenu(HMENU menu)
{
    // Any mode other than 0 counts as locked, as the lock command treats it; the table has
    // only the two texts.
    int locked = Settings.rateLock != 0;
    SetMenuItemText(menu, IDC_RATE_LOCK, LockItemText[locked]);

    for (const MenuChoice& m : RateChoices) {
        EnableMenuItem(menu, m.id, MF_BYCOMMAND | (locked ? MF_ENABLED : MF_GRAYED));
    }
    MarkMenuGroup(menu, RateChoices, Settings.sampleRate);
}

void RefreshPanel(MixerPanel* panel, HWND window)
{
    if (!panel) return;
    const MixerSettings& now = Settings;
    const MixerSettings& was = SettingsShadow;

    if (now.inputSource != was.inputSource) {
        for (int i = 0; i < 4; ++i) {
            SendMessageA(panel->sourceSwitch[i], BM_SETCHECK, now.inputSource == i ? 1 : 0, 0);
        }
    }
    if (now.micBoost != was.micBoost) SendMessageA(panel->boostSwitch, BM_SETCHECK, now.micBoost, 0);
    if (now.phantom != was.phantom) SendMessageA(panel->phantomSwitch, BM_SETCHECK, now.phantom, 0);
    if (now.inputMonitor != was.inputMonitor) SendMessageA(panel->monitorSwitch, BM_SETCHECK, now.inputMonitor, 0);

    RefreshStrip(panel->strips[0], 0);
    RefreshStrip(panel->strips[1], 1);
    RefreshFader(panel->masterFader, panel->masterLabel, 2, MasterLevelText);

    if (now.rateLock != was.rateLock) RefreshSampleRateMenu(window);
    if (now.wheelStep != was.wheelStep) RefreshWheelMenu(window);
    if (now.latency != was.latency) RefreshLatencyMenu(window);
    if (now.sampleRate != was.sampleRate) RefreshSampleRateMenu(window);
}
