// The main window's size (its background picture plus the frame) and place (where it was
// last hidden, or centred), and the registry values that keep the place.
#pragma once

#include <windows.h>

extern HBITMAP BackgroundBitmap;

extern const char PlacementKey[];  // "Software\TARNEX\Ostra" under HKEY_LOCAL_MACHINE

void PlaceMainWindow(HWND hwnd);
// Writes the window's place (the left and top of its outer rectangle) to the registry.
void SavePlacement(HWND hwnd);
int ReadRegistryBinary(const char* name, const void* defaultValue, void* out, DWORD size);
void WriteRegistryBinary(const char* name, const void* data, DWORD size);
