/*
 * Holds the working record, its shadow and a fixed table of settings listeners. An apply refreshes
 * the panel against the shadow, hands Settings to the driver, moves it into the shadow, then tells
 * the listeners. Restoring the factory defaults invalidates the shadow first, so that every
 * control is refreshed.
 */
#include "mixer/settings.h"

#include <string.h>

#include "device/device.h"

MixerSettings Settings;
MixerSettings SettingsShadow;
MixerPanel* Panel = nullptr;
PanelRoad PanelShows = {nullptr, nullptr};

namespace {

SettingsListener Listeners[MaxSettingsListeners] = {};

}  // namespace

void LoadFactoryDefaults()
{
    MixerSettings defaults;
    FillFactoryDefaults(&defaults);
    Settings = defaults;
}

void InvalidateShadow() { memset(&SettingsShadow, 0xFF, sizeof(SettingsShadow)); }

void ApplySettings(HWND window)
{
    // The refresh must come before the shadow is overwritten, because it compares Settings with
    // the shadow to find what changed.
    if (PanelShows.refresh) PanelShows.refresh(Panel, window);
    SetSettings(&Settings);
    // This copy keeps the previous record, so listeners can still see it after the shadow takes
    // Settings.
    MixerSettings before = SettingsShadow;
    SettingsShadow = Settings;
    NotifySettingsListeners(window, before, Settings);
}

bool AddSettingsListener(SettingsListener listener)
{
    for (SettingsListener& slot : Listeners) {
        // A listener that is already present counts as added, so it is never called twice.
        if (slot == listener) return true;
    }
    for (SettingsListener& slot : Listeners) {
        if (!slot) {
            slot = listener;
            return true;
        }
    }
    return false;
}

void RemoveSettingsListener(SettingsListener listener)
{
    // The later listeners move up, so that the order of adding stays the order of calling.
    int kept = 0;
    for (int i = 0; i < MaxSettingsListeners; ++i) {
        if (Listeners[i] != listener) Listeners[kept++] = Listeners[i];
    }
    while (kept < MaxSettingsListeners) Listeners[kept++] = nullptr;
}

void NotifySettingsListeners(HWND window, const MixerSettings& before, const MixerSettings& now)
{
    for (SettingsListener listener : Listeners) {
        if (listener) listener(window, before, now);
    }
}

void StoreAppliedSettings() { StoreSettings(&SettingsShadow); }

void RestoreFactoryDefaults(HWND window)
{
    // With every shadow word -1, each factory value differs from the shadow (inputSource 0 against
    // -1, for example), so the refresh touches every control.
    InvalidateShadow();
    LoadFactoryDefaults();
    ApplySettings(window);
}
