// The system calls that newer versions of Windows have and older ones lack: looked up once,
// at the first use, in this one table, and kept for the life of the process (shcore.dll,
// which the program does not link, is loaded then from the system folder, and stays loaded).
// A call the system lacks is null, and its caller takes the older road.
#pragma once

#include <windows.h>

struct KitSystemCalls {
    // user32: SetProcessDpiAwarenessContext, GetDpiForWindow, GetSystemMetricsForDpi,
    // AdjustWindowRectExForDpi (Windows 10) and SetProcessDPIAware (Vista).
    BOOL(WINAPI* setProcessDpiAwarenessContext)(HANDLE context);
    UINT(WINAPI* getDpiForWindow)(HWND window);
    int(WINAPI* getSystemMetricsForDpi)(int index, UINT dpi);
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi);
    BOOL(WINAPI* setProcessDpiAware)();
    // shcore: SetProcessDpiAwareness (Windows 8.1).
    HRESULT(WINAPI* setProcessDpiAwareness)(int awareness);
};

// The table, looked up at the first call.
const KitSystemCalls& KitSystem();
