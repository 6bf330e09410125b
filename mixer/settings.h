// The working settings record, its shadow as last applied, and the one road every change
// takes to the panel and the driver.
#pragma once

#include <windows.h>
#include "record/settings_record.h"

struct MixerPanel;

extern MixerSettings Settings;        // the working record
extern MixerSettings SettingsShadow;  // the record as last applied
extern MixerPanel* Panel;             // the panel built at start; never freed

// Copies the factory record over Settings.
void LoadFactoryDefaults();

// Fills the shadow with 0xFF bytes (every word -1), so that the next apply refreshes
// every control and menu mark.
void InvalidateShadow();

// The panel's part of the road, set when StartMixer builds the panel: its refresh before
// every apply, and the meters on its faders' bars. Where the card is worked without a panel
// (ostractl on the card) the road is the same, with nothing to show it.
struct PanelRoad {
    void (*refresh)(MixerPanel* panel, HWND window);  // RefreshPanel
    void (*showLevels)(MixerPanel* panel);            // MeterLevels to the faders' bars
};
extern PanelRoad PanelShows;

// Refreshes what differs, sends Settings to the driver, copies it over the shadow, then
// tells the settings listeners.
void ApplySettings(HWND window);

// Told of every change of the working record, whatever its road (panel, menu, command line,
// remote control, factory default): after each apply, with the record as it was last applied
// (every word -1 after InvalidateShadow) and as it is now, and after the meter tick has taken
// a new card rate into Settings.sampleRate. A listener only reads; it runs on the interface
// thread inside the change, so it must not apply settings itself.
typedef void (*SettingsListener)(HWND window, const MixerSettings& before, const MixerSettings& now);
// The desk takes three: the tray tip, the history of changes and the remote control.
const int MaxSettingsListeners = 6;
// Adds a listener (once); false when the list is full.
bool AddSettingsListener(SettingsListener listener);
void RemoveSettingsListener(SettingsListener listener);
// Calls every listener in the order they were added.
void NotifySettingsListeners(HWND window, const MixerSettings& before, const MixerSettings& now);

// Asks the driver to keep the record as last applied (the shadow) for its next start.
void StoreAppliedSettings();

// Full refresh with the factory record.
void RestoreFactoryDefaults(HWND window);
