// The global hotkey: one system-wide key that shows the panel in front, with the keyboard
// focus on it, and hides it again when pressed while the panel is in front. A checkable item
// under Config turns it on and off; a key that another program holds leaves the item
// greyed, saying so.
//
// Per-user choice "HotKey" (HKEY_CURRENT_USER\Software\TARNEX\Ostra, DWORD): the low byte is
// the virtual key, the next byte the RegisterHotKey modifiers (MOD_ALT 1, MOD_CONTROL 2,
// MOD_SHIFT 4, MOD_WIN 8); 0 turns the hotkey off; a missing value, or one that names no
// key, means the default.
#pragma once

#include <windows.h>
#include <stddef.h>

const DWORD DefaultHotKey = 0x034F;  // Ctrl+Alt+O
const int HotKeyId = 1;              // the id of WM_HOTKEY's wParam

// The key a value names: the value itself, 0 (off), or the default for a value that names
// no key (bits above the two bytes, modifiers other than the four, no virtual key).
DWORD HotKeyOf(DWORD value);
// The key as people write it: "Ctrl+Alt+O".
void HotKeyText(DWORD key, char* text, size_t size);

// At the main window's creation: the user's key registered for the window, and the item.
void StartHotKey(HWND window);
// At its end: the key given back.
void StopHotKey(HWND window);
// The item: turns the hotkey off or on again, keeps the choice and refreshes the item.
void ToggleHotKey(HWND window);

// Whether the window holds its key now.
bool HotKeyRegistered();
