// The working settings record, its shadow as last applied, and the one road every change
// takes to the panel and the driver.
#pragma once

#include <windows.h>
#include "mixer/settings_record.h"

struct MixerPanel;

extern MixerSettings Settings;        // the working record
extern MixerSettings SettingsShadow;  // the record as last applied
extern MixerPanel* Panel;             // the panel built at start; never freed

// Copies the factory record over Settings.
void LoadFactoryDefaults();

// Fills the shadow with 0xFF bytes (every word -1), so that the next apply refreshes
// every control and menu mark.
void InvalidateShadow();

// Refreshes what differs, sends Settings to the driver, then copies it over the shadow.
void ApplySettings(HWND window);

// Full refresh with the factory record.
void RestoreFactoryDefaults(HWND window);

// Starts the work with the driver and builds the panel at (x, y) of the window's client area.
void StartMixer(HINSTANCE instance, HWND window, int x, int y);
