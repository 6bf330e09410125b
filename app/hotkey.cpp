#include "app/hotkey.h"

#include <stdio.h>

#include "app/userprefs.h"

namespace {

const char HotKeyValue[] = "HotKey";
const DWORD KeyMask = 0xFF;
const DWORD ModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;
// The modifiers that keep a key from being a plain key of every program.
const DWORD ChordModifiers = MOD_ALT | MOD_CONTROL | MOD_WIN;
// MOD_NOREPEAT (Windows 7 and later), which the headers for older systems do not name.
const UINT NoRepeat = 0x4000;

struct HotKeyState {
    DWORD key;         // the key registered, or the one to register when turned on
    bool registered;   // the window holds it
    bool refused;      // another program held it at the last try
    bool held;         // the key of the last press has not been seen up since
    UINT_PTR look;     // the thread's timer that looks for its release, while held
};
HotKeyState HotKeyNow = {DefaultHotKey, false, false, false, 0};

struct KeyName {
    UINT key;
    const char* name;
};
const KeyName KeyNames[] = {
    {VK_SPACE, "Space"},        {VK_PRIOR, "Page Up"},          {VK_NEXT, "Page Down"},
    {VK_END, "End"},            {VK_HOME, "Home"},              {VK_LEFT, "Left"},
    {VK_UP, "Up"},              {VK_RIGHT, "Right"},            {VK_DOWN, "Down"},
    {VK_INSERT, "Insert"},      {VK_DELETE, "Delete"},          {VK_PAUSE, "Pause"},
    {VK_RETURN, "Enter"},       {VK_BACK, "Backspace"},         {VK_TAB, "Tab"},
    {VK_ESCAPE, "Esc"},         {VK_VOLUME_MUTE, "Mute"},       {VK_VOLUME_DOWN, "Volume Down"},
    {VK_VOLUME_UP, "Volume Up"}, {VK_MEDIA_NEXT_TRACK, "Next Track"}, {VK_MEDIA_PREV_TRACK, "Previous Track"},
    {VK_MEDIA_STOP, "Stop"},    {VK_MEDIA_PLAY_PAUSE, "Play/Pause"},
};

// F1 to F24 and the media keys: no program takes them as typed text, so they may go alone.
bool MayGoAlone(DWORD key)
{
    return (key >= VK_F1 && key <= VK_F24) || (key >= VK_VOLUME_MUTE && key <= VK_MEDIA_PLAY_PAUSE);
}

void KeyNameOf(UINT key, char* text, size_t size)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        snprintf(text, size, "%c", static_cast<char>(key));
        return;
    }
    if (key >= VK_F1 && key <= VK_F24) {
        snprintf(text, size, "F%u", key - VK_F1 + 1);
        return;
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        snprintf(text, size, "Num %u", key - VK_NUMPAD0);
        return;
    }
    for (const KeyName& k : KeyNames) {
        if (k.key == key) {
            snprintf(text, size, "%s", k.name);
            return;
        }
    }
    snprintf(text, size, "Key 0x%02X", key);
}

// The key without repeats; a system older than Windows 7 refuses that flag, and then takes
// the key without it (its repeats are ignored as they arrive, HotKeyPressed).
bool Register(HWND window)
{
    UINT modifiers = (HotKeyNow.key >> 8) & ModifierMask;
    UINT key = HotKeyNow.key & KeyMask;
    HotKeyNow.registered = RegisterHotKey(window, HotKeyId, modifiers | NoRepeat, key) != FALSE ||
                           RegisterHotKey(window, HotKeyId, modifiers, key) != FALSE;
    HotKeyNow.refused = !HotKeyNow.registered;
    return HotKeyNow.registered;
}

void Unregister(HWND window)
{
    if (HotKeyNow.registered) UnregisterHotKey(window, HotKeyId);
    HotKeyNow.registered = false;
    HotKeyNow.refused = false;
}

// The hotkey's own key (not its modifiers) is down now.
bool KeyDown()
{
    return (GetAsyncKeyState(static_cast<int>(HotKeyNow.key & KeyMask)) & 0x8000) != 0;
}

void StopLooking()
{
    if (HotKeyNow.look) KillTimer(nullptr, HotKeyNow.look);
    HotKeyNow.look = 0;
}

// The timer's tick while the key is held: once it is up, the next WM_HOTKEY is a press.
void CALLBACK LookForRelease(HWND, UINT, UINT_PTR, DWORD)
{
    if (KeyDown()) return;
    HotKeyNow.held = false;
    StopLooking();
}

}  // namespace

DWORD HotKeyOf(DWORD value)
{
    if (value == 0) return 0;
    DWORD modifiers = (value >> 8) & 0xFF;
    DWORD key = value & KeyMask;
    bool names = (value >> 16) == 0 && (modifiers & ~ModifierMask) == 0 && key != 0 && key != KeyMask;
    bool chord = (modifiers & ChordModifiers) != 0 || MayGoAlone(key);
    return names && chord ? value : DefaultHotKey;
}

void HotKeyText(DWORD key, char* text, size_t size)
{
    DWORD modifiers = (key >> 8) & ModifierMask;
    char name[24];
    KeyNameOf(key & KeyMask, name, sizeof(name));
    snprintf(text, size, "%s%s%s%s%s", modifiers & MOD_CONTROL ? "Ctrl+" : "", modifiers & MOD_ALT ? "Alt+" : "",
             modifiers & MOD_SHIFT ? "Shift+" : "", modifiers & MOD_WIN ? "Win+" : "", name);
}

void StartHotKey(HWND window)
{
    DWORD chosen = HotKeyOf(UserDwordOr(HotKeyValue, DefaultHotKey));
    StopLooking();
    HotKeyNow = HotKeyState{chosen ? chosen : DefaultHotKey, false, false, false, 0};
    if (chosen) Register(window);
}

void StopHotKey(HWND window)
{
    StopLooking();
    HotKeyNow.held = false;
    Unregister(window);
}

void ToggleHotKey(HWND window)
{
    if (HotKeyNow.registered) {
        Unregister(window);
        WriteUserDword(HotKeyValue, 0);
    } else {
        WriteUserDword(HotKeyValue, HotKeyNow.key);
        Register(window);
    }
}

void TakeFreedHotKey(HWND window)
{
    if (HotKeyNow.refused) Register(window);
}

bool HotKeyPressed()
{
    // Repeats that queued up while the loop was busy all come before the timer's next tick,
    // which alone ends `held`: none of them counts as a press.
    if (HotKeyNow.held) return false;
    HotKeyNow.held = KeyDown();
    if (HotKeyNow.held && !HotKeyNow.look) HotKeyNow.look = SetTimer(nullptr, 0, HotKeyReleaseLookMs, LookForRelease);
    // Without a timer nothing would end `held`: the key counts as up.
    if (!HotKeyNow.look) HotKeyNow.held = false;
    return true;
}

bool HotKeyHeld() { return HotKeyNow.held; }

bool HotKeyRegistered() { return HotKeyNow.registered; }

bool HotKeyRefused() { return HotKeyNow.refused; }

void HotKeyMenuText(char* text, size_t size)
{
    char key[48];
    HotKeyText(HotKeyNow.key, key, sizeof(key));
    if (HotKeyNow.refused) snprintf(text, size, "Hotkey %s: in use by another program", key);
    else snprintf(text, size, "&Hotkey %s", key);
}
