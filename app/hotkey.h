// The global hotkey: one system-wide key that shows the panel in front, with the keyboard
// focus on it, and hides it again when pressed while the panel is in front. A checkable item
// under Config turns it on and off; a key that another program holds leaves the item
// greyed, saying so, until the key is free when the Config menu opens or the panel is shown.
// A held key acts once: the key is registered without repeats (MOD_NOREPEAT), and a repeat
// that arrives all the same, while the key is still held, is ignored (see HotKeyPressed).
//
// Per-user choice "HotKey" (HKEY_CURRENT_USER\Software\TARNEX\Ostra, DWORD): the low byte is
// the virtual key, the next byte the RegisterHotKey modifiers (MOD_ALT 1, MOD_CONTROL 2,
// MOD_SHIFT 4, MOD_WIN 8); 0 turns the hotkey off. A key needs Ctrl, Alt or Win, except F1
// to F24 and the media keys (volume, track, stop, play), which may go without; a missing
// value, or one that names no such key, means the default.
#pragma once

#include <windows.h>
#include <stddef.h>

const DWORD DefaultHotKey = 0x034F;  // Ctrl+Alt+O
const int HotKeyId = 1;              // the id of WM_HOTKEY's wParam

// The key a value names: the value itself, 0 (off), or the default for a value that names
// no key (bits above the two bytes, modifiers other than the four, no virtual key) or a key
// that would take a plain key from every program (no Ctrl, Alt or Win on a key other than
// F1 to F24 and the media keys).
DWORD HotKeyOf(DWORD value);
// The key as people write it: "Ctrl+Alt+O".
void HotKeyText(DWORD key, char* text, size_t size);

// At the main window's creation: the user's key registered for the window.
void StartHotKey(HWND window);
// At its end: the key given back.
void StopHotKey(HWND window);
// The item: turns the hotkey off or on again and keeps the choice.
void ToggleHotKey(HWND window);
// A key that another program held when the desk asked for it is asked for again: when the
// Config menu opens and when the panel is shown. Nothing happens otherwise.
void TakeFreedHotKey(HWND window);

// WM_HOTKEY of the desk's key: true for a press, false for a repeat of a key held down (a
// system that does not honour MOD_NOREPEAT repeats it). A WM_HOTKEY is a repeat while the
// key of the last press is held, as the keyboard's state (GetAsyncKeyState) tells: it has
// not been seen up since. How soon a press follows the last one does not matter.
bool HotKeyPressed();
// Whether the key of the last press is held, as last seen. While it is, a timer of the
// thread looks at the key every HotKeyReleaseLookMs until it is up.
bool HotKeyHeld();
const UINT HotKeyReleaseLookMs = 10;

// Whether the window holds its key now; whether another program held it at the last try.
bool HotKeyRegistered();
bool HotKeyRefused();
// The item's text: "&Hotkey Ctrl+Alt+O", or "Hotkey Ctrl+Alt+O: in use by another program".
void HotKeyMenuText(char* text, size_t size);
