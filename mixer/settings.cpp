#include "mixer/settings.h"

#include <string.h>

#include "device/device.h"
#include "mixer/panel.h"
#include "mixer/refresh.h"

MixerSettings Settings;
MixerSettings SettingsShadow;
MixerPanel* Panel = nullptr;

void LoadFactoryDefaults()
{
    MixerSettings defaults;
    FillFactoryDefaults(&defaults);
    Settings = defaults;
}

void InvalidateShadow() { memset(&SettingsShadow, 0xFF, sizeof(SettingsShadow)); }

void ApplySettings(HWND window)
{
    RefreshPanel(Panel, window);
    SetSettings(&Settings);
    SettingsShadow = Settings;
}

void RestoreFactoryDefaults(HWND window)
{
    InvalidateShadow();
    LoadFactoryDefaults();
    ApplySettings(window);
}

void StartMixer(HINSTANCE instance, HWND window, int x, int y)
{
    InvalidateShadow();
    LoadFactoryDefaults();
    BeginCardWork();
    BOOL received = GetSettings(&Settings);
    Panel = CreateMixerPanel(instance, window, x, y);
    if (!received) RestoreFactoryDefaults(window);
    ApplySettings(window);
}
