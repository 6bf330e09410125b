// The main window's zoom (kit/zoom.h). The user's choice, kept per user, and the window's
// DPI give the factor Z: the panel's controls sit at Z times their places, the client area
// is Z times the panel's picture, and the tray icon has the size the shell asks for at that
// DPI. A change of the DPI (WM_DPICHANGED) or of the choice (the "&Zoom" menu) lays the
// panel out again in place: no restart, no request to the card, nothing lost.
#pragma once

#include <windows.h>

// The user's choice, "Zoom" under HKEY_CURRENT_USER\Software\TARNEX\Ostra: 0 Auto, 1 to 4
// that factor. A missing or bad value means Auto.
extern const char ZoomChoiceName[];
DWORD ReadZoomChoice();

// The choice in force and the DPI of the main window, which give its factor.
extern DWORD MainZoomChoice;
extern UINT MainWindowDpi;
int MainZoom();

// At the main window's creation, before it is sized: the user's choice and the window's DPI.
void StartMainZoom(HWND hwnd);
// Once the panel is built (at 1x): its controls at the zoom, and the menu's mark.
void ZoomPanel(HWND hwnd);

// WM_DPICHANGED: the new DPI (the low word of wParam) and the place Windows suggests. A
// message without a DPI or a place changes nothing.
void OnDpiChanged(HWND hwnd, WPARAM wParam, const RECT* suggested);

// The commands of the "&Zoom" menu: IDC_ZOOM_AUTO + the choice.
bool IsZoomCommand(int command);
// A command of the menu: the choice kept and applied at once, the window staying where it is.
void ChooseZoom(HWND hwnd, int command);
// The radio mark on the choice in force.
void RefreshZoomMenu(HWND hwnd);
