// The program's entry, its hidden main window with the tray icon, and the message loop.
#pragma once

#include <windows.h>
#include <shellapi.h>

extern HWND MainWindow;
extern HINSTANCE AppInstance;
extern int AlwaysOnTop;
extern NOTIFYICONDATAA TrayIconData;

const DWORD MainWindowStyle = 0x80CA0000;  // WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
const UINT_PTR MeterTimerId = 0x8000;
const UINT TrayIconId = 0x507;
const UINT TrayCallbackMessage = WM_USER;
extern const char MainWindowTitle[];   // "OSTRA v3.2 control desk"
extern const char TrayTipTitle[];      // the tray tip's first line: "OSTRA v3.2 control desk"

// The whole program: start, message loop, end. Returns the process exit code: 0 when the
// program already runs in this logon session (its panel is shown), when no card answers or
// when the window cannot be created, else that of WM_QUIT.
int ProgramMain(HINSTANCE instance);

// The start: the device opened and identified, the kit started, the main window created
// hidden (which starts the device work, the panel and the meter timer). Null when there is
// no card or no window; then the card is closed and the kit ended again.
HWND StartProgram(HINSTANCE instance);

// The message loop until WM_QUIT, then the kit's end. Returns WM_QUIT's code.
int RunProgram(HINSTANCE instance);
// One message of the loop: the accelerators of table 109 (loaded by the caller) translated
// for the window the message is for, else the message translated and dispatched.
void DispatchProgramMessage(HACCEL accelerators, MSG* msg);

// Registers the main window class under the name of string 109 and creates the window
// hidden; null when it cannot be created.
HWND CreateMainWindow(HINSTANCE instance);

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The small icon (the class's small icon and the tray icon) drawn for the size the shell
// asks for at the DPI: icon 108 carries an image for each common size.
HICON LoadSmallIcon(HINSTANCE instance, UINT dpi);
// Adds the tray icon, drawn for the main window's DPI.
void AddTrayIcon(HWND hwnd);
// After every hide: the window's place to the registry, then the record as last applied to
// the driver, to keep.
void SaveState(HWND hwnd);
// The end of the device work (at WM_DESTROY and WM_ENDSESSION): the window's place to the
// registry, then StopDeviceWork (mixer/devicework.h), which has the driver keep the record.
void EndDeviceWork(HWND hwnd);
void PaintBackground(HWND hwnd);

// Shows the panel in front, as a press on the tray icon does (by the mouse: the focus mark
// hidden) or as the hotkey does (by the keyboard: the mark shown); the keyboard focus goes to
// the control that last held it, the first time to the first source switch.
void ShowPanel(HWND hwnd, bool byKeyboard);
