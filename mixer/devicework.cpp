/*
 * Starts and ends the work with the card. The start opens the device when no handle is held,
 * begins the card work, then loads, applies or reads the settings as the start asks; the end keeps
 * the applied record on request and ends the work.
 */
#include "mixer/devicework.h"

#include "device/device.h"
#include "mixer/settings.h"

RemoteResult StartDeviceWork(HWND window, SettingsAtStart settings)
{
    if (!DeviceHandle && !OpenDevice()) return RemoteNoCard;
    BeginCardWork();
    switch (settings) {
    case TakeTheCardsSettings:
        InvalidateShadow();
        LoadFactoryDefaults();
        // A refused request leaves the record as it was sent: the factory record.
        if (!GetSettings(&Settings)) RestoreFactoryDefaults(window);
        ApplySettings(window);
        return RemoteDone;
    case GiveTheWorkingSettings:
        InvalidateShadow();
        ApplySettings(window);
        return RemoteDone;
    case ReadTheCardsSettings:
        if (!GetSettings(&Settings)) {
            EndCardWork();
            return RemoteRefused;
        }
        // Nothing is applied here, so the shadow is set to the record just read.
        SettingsShadow = Settings;
        return RemoteDone;
    }
    return RemoteDone;
}

void StopDeviceWork(SettingsAtEnd settings)
{
    // No handle means the work has ended already; nothing is stored or ended twice.
    if (!DeviceHandle) return;
    if (settings == KeepTheAppliedSettings) StoreAppliedSettings();
    EndCardWork();
}
