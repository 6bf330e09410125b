#include "app/traytip.h"

#include <stdio.h>
#include <string.h>

#include "app/mainwnd.h"
#include "app/presetmenu.h"
#include "mixer/panel.h"
#include "mixer/refresh.h"
#include "mixer/remote.h"
#include "mixer/settings.h"

namespace {

// The record sent to the shell for the tip: the tray icon's, with the tip alone to change.
NOTIFYICONDATAA TipRecord;

// "44.1 kHz", "48 kHz": the rate to a tenth of a kHz.
void RateText(int32_t rate, char* text, size_t size)
{
    unsigned long long tenths = (static_cast<unsigned long long>(static_cast<uint32_t>(rate)) + 50) / 100;
    if (tenths % 10 == 0) snprintf(text, size, "%llu kHz", tenths / 10);
    else snprintf(text, size, "%llu.%llu kHz", tenths / 10, tenths % 10);
}

// "-6.0 dB", or for two different sides "-6.0/-3.0 dB".
void MasterText(int32_t left, int32_t right, char* text, size_t size)
{
    char leftText[32], rightText[32];
    FaderLevelDbText(MasterFader, right, rightText);
    if (left == right) {
        snprintf(text, size, "%s", rightText);
        return;
    }
    FaderLevelDbText(MasterFader, left, leftText);
    size_t length = strlen(leftText);
    const size_t unit = 3;  // " dB"
    if (length > unit) leftText[length - unit] = '\0';
    snprintf(text, size, "%s/%s", leftText, rightText);
}

bool Following = false;

// The tip of a record with the preset in force, given to the shell when it is not the one it
// has (always, the first time).
void GiveTip(const MixerSettings& now, bool always)
{
    char tip[sizeof(TipRecord.szTip)];
    TrayTipText(now, tip, sizeof(tip), CurrentPresetName().c_str());
    if (!always && strcmp(tip, TipRecord.szTip) == 0) return;
    TipRecord = TrayIconData;
    TipRecord.uFlags = NIF_TIP;
    memcpy(TipRecord.szTip, tip, sizeof(tip));
    Shell_NotifyIconA(NIM_MODIFY, &TipRecord);
}

void OnSettingsChanged(HWND, const MixerSettings&, const MixerSettings& now) { GiveTip(now, false); }

// A name in the system's code page, as the tip's record holds text.
void ShownName(const char* utf8, char* text, size_t size)
{
    wchar_t wide[PresetNameBytes];
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, static_cast<int>(sizeof(wide) / sizeof(wide[0])));
    if (length <= 0 || !WideCharToMultiByte(CP_ACP, 0, wide, -1, text, static_cast<int>(size), "?", nullptr)) {
        text[0] = '\0';
    }
}

}  // namespace

void TrayTipText(const MixerSettings& settings, char* text, size_t size, const char* preset)
{
    char source[16], master[40], rate[24], name[PresetNameBytes + 2] = "";
    const char* word = SourceWord(settings.inputSource);
    if (word) {
        snprintf(source, sizeof(source), "%s", word);
    } else {
        snprintf(source, sizeof(source), "Source %d", static_cast<int>(settings.inputSource));
    }
    MasterText(settings.masterLeft, settings.masterRight, master, sizeof(master));
    RateText(settings.sampleRate, rate, sizeof(rate));
    if (preset && preset[0]) {
        ShownName(preset, name, sizeof(name) - 2);
        if (name[0]) strcat(name, ": ");
    }
    if (size > TrayTipRoom) size = TrayTipRoom;
    snprintf(text, size, "%s\n%s%s, master %s, %s", TrayTipTitle, name, source, master, rate);
}

bool StartTrayTip()
{
    // A second line that could not follow the settings would go stale: without a listener
    // the tip stays the program's name alone, as the icon was added with it.
    if (!AddSettingsListener(OnSettingsChanged)) return false;
    Following = true;
    GiveTip(Settings, true);
    return true;
}

void StopTrayTip()
{
    RemoveSettingsListener(OnSettingsChanged);
    Following = false;
}

void RefreshTrayTip()
{
    if (Following) GiveTip(Settings, false);
}

void ShowTrayTipAgain()
{
    if (TipRecord.szTip[0]) Shell_NotifyIconA(NIM_MODIFY, &TipRecord);
}

const char* TrayTipNow() { return TipRecord.szTip; }
