// The program's entry, its hidden main window with the tray icon, and the message loop.
#pragma once

#include <windows.h>
#include <shellapi.h>

extern HWND MainWindow;
extern HINSTANCE AppInstance;
extern int AlwaysOnTop;
extern NOTIFYICONDATAA TrayIconData;

const UINT_PTR MeterTimerId = 0x8000;
const UINT MeterTimerPeriod = 33;      // milliseconds
const UINT TrayIconId = 0x507;
const UINT TrayCallbackMessage = WM_USER;
extern const char MainWindowTitle[];   // "OSTRA v3.2 control desk"

// The whole program: start, message loop, end. Returns the process exit code.
int ProgramMain(HINSTANCE instance);

// Registers the main window class under the name of string 109 and creates the window
// hidden; null when it cannot be created.
HWND CreateMainWindow(HINSTANCE instance);

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void AddTrayIcon(HWND hwnd);
void EndDeviceWork(HWND hwnd);
void PaintBackground(HWND hwnd);
