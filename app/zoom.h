// The main window's zoom (kit/zoom.h). The user's choice, kept per user, and the window's
// DPI give the factor Z: the panel's controls sit at Z times their places, the client area
// is Z times the panel's picture, and the tray icon has the size the shell asks for at that
// DPI. A change of the DPI (WM_DPICHANGED) or of the choice (the "&Zoom" menu) lays the
// panel out again in place: no restart, no request to the card, nothing lost. The menu's
// radio mark is set when the menu opens (app/menustate.h).
#pragma once

#include <windows.h>

#include "kit/zoom.h"

// The user's choice, "Zoom" under HKEY_CURRENT_USER\Software\TARNEX\Ostra: 0 Auto, 1 to 4
// that factor. A missing or bad value means Auto.
extern const char ZoomChoiceName[];
DWORD ReadZoomChoice();

// The main window's zoom: the choice in force and the window's DPI, and the "&Zoom" menu's
// commands (IDC_ZOOM_AUTO + the choice).
extern KitZoomHost MainZoomHost;
int MainZoom();

// At the main window's creation, before it is sized: the user's choice and the window's DPI.
void StartMainZoom(HWND hwnd);
// Once the panel is built (at 1x): its controls at the zoom.
void ZoomPanel(HWND hwnd);

// WM_DPICHANGED: the new DPI (the low word of wParam) and the place Windows suggests. A
// message without a DPI or a place changes nothing.
void OnDpiChanged(HWND hwnd, WPARAM wParam, const RECT* suggested);

// A command of the "&Zoom" menu: the choice kept and applied at once, the window staying
// where it is. False for any other command.
bool ChooseZoom(HWND hwnd, int command);
