// The main window's size (its background picture at the window's zoom, plus the frame) and
// place (where it was last hidden, or centred), and the registry values that keep the place
// in screen pixels.
#pragma once

#include <windows.h>

extern HBITMAP BackgroundBitmap;


void PlaceMainWindow(HWND hwnd);
// Moves the main window to (x, y) with the size of a client area of the panel's picture at
// the window's zoom, and of the main window's frame, caption and menu bar at its DPI.
void SizeMainWindow(HWND hwnd, int x, int y);
// The size of the panel's picture at 1x: BackgroundBitmap's, or 245 x 369 when it is missing.
SIZE PanelPictureSize();
// Writes the window's place (the left and top of its outer rectangle) to the registry.
void SavePlacement(HWND hwnd);
int ReadRegistryBinary(const char* name, const void* defaultValue, void* out, DWORD size);
void WriteRegistryBinary(const char* name, const void* data, DWORD size);
