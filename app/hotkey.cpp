#include "app/hotkey.h"

#include <stdio.h>

#include "app/userprefs.h"
#include "mixer/refresh.h"
#include "res/resource.h"

namespace {

const char HotKeyValue[] = "HotKey";
const DWORD KeyMask = 0xFF;
const DWORD ModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

struct HotKeyState {
    DWORD key;        // the key registered, or the one to register when turned on
    bool registered;  // the window holds it
    bool refused;     // another program holds it
};
HotKeyState State = {DefaultHotKey, false, false};

struct KeyName {
    UINT key;
    const char* name;
};
const KeyName KeyNames[] = {
    {VK_SPACE, "Space"},  {VK_PRIOR, "Page Up"}, {VK_NEXT, "Page Down"}, {VK_END, "End"},
    {VK_HOME, "Home"},    {VK_LEFT, "Left"},     {VK_UP, "Up"},          {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},    {VK_INSERT, "Insert"}, {VK_DELETE, "Delete"},  {VK_PAUSE, "Pause"},
    {VK_RETURN, "Enter"}, {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},       {VK_ESCAPE, "Esc"},
};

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

bool Register(HWND window)
{
    UINT modifiers = (State.key >> 8) & ModifierMask;
    UINT key = State.key & KeyMask;
    State.registered = RegisterHotKey(window, HotKeyId, modifiers, key) != FALSE;
    State.refused = !State.registered;
    return State.registered;
}

void Unregister(HWND window)
{
    if (State.registered) UnregisterHotKey(window, HotKeyId);
    State.registered = false;
    State.refused = false;
}

// The item's text, mark and greying: "&Hotkey Ctrl+Alt+O", checked while the window holds
// the key; greyed, saying so, while another program holds it.
void RefreshHotKeyMenu(HWND window)
{
    char key[48], text[96];
    HotKeyText(State.key, key, sizeof(key));
    if (State.refused) snprintf(text, sizeof(text), "Hotkey %s: in use by another program", key);
    else snprintf(text, sizeof(text), "&Hotkey %s", key);
    HMENU menu = GetMenu(window);
    SetMenuItemText(menu, IDC_HOTKEY, text);
    CheckMenuItem(menu, IDC_HOTKEY, MF_BYCOMMAND | (State.registered ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(menu, IDC_HOTKEY, MF_BYCOMMAND | (State.refused ? MF_GRAYED : MF_ENABLED));
}

}  // namespace

DWORD HotKeyOf(DWORD value)
{
    if (value == 0) return 0;
    DWORD modifiers = (value >> 8) & 0xFF;
    bool names = (value >> 16) == 0 && (modifiers & ~ModifierMask) == 0 && (value & KeyMask) != 0 &&
                 (value & KeyMask) != KeyMask;
    return names ? value : DefaultHotKey;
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
    State = HotKeyState{chosen ? chosen : DefaultHotKey, false, false};
    if (chosen) Register(window);
    RefreshHotKeyMenu(window);
}

void StopHotKey(HWND window) { Unregister(window); }

void ToggleHotKey(HWND window)
{
    if (State.registered) {
        Unregister(window);
        WriteUserDword(HotKeyValue, 0);
    } else {
        WriteUserDword(HotKeyValue, State.key);
        Register(window);
    }
    RefreshHotKeyMenu(window);
}

bool HotKeyRegistered() { return State.registered; }
