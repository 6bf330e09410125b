// Shows the control desk's hidden main window the way a press on its tray icon does, for
// desktops without a notification area and for screenshots. Waits for the window to exist,
// sends the tray icon's button-press message, waits for the window to be painted, and
// prints the window's outer rectangle as "x y width height". With --gallery it waits for
// the kit gallery's window instead, which shows itself.
//
//   ostra-show [--gallery] [--wait-ms N] [--settle-ms N]
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv)
{
    DWORD waitMs = 20000;
    DWORD settleMs = 700;
    const char* windowClass = "OSTRAPAN";
    bool trayPress = true;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--gallery") == 0) {
            windowClass = "OSTRAKITGALLERY";
            trayPress = false;
        } else if (i + 1 < argc && strcmp(argv[i], "--wait-ms") == 0) {
            waitMs = strtoul(argv[++i], nullptr, 10);
        } else if (i + 1 < argc && strcmp(argv[i], "--settle-ms") == 0) {
            settleMs = strtoul(argv[++i], nullptr, 10);
        }
    }

    HWND window = nullptr;
    for (DWORD waited = 0; !window && waited < waitMs; waited += 50) {
        window = FindWindowA(windowClass, nullptr);
        if (!window) Sleep(50);
    }
    if (!window) {
        fprintf(stderr, "ostra-show: no window of class %s appeared\n", windowClass);
        return 1;
    }

    // The tray icon's callback: WM_USER with the mouse message in lParam.
    if (trayPress) PostMessageA(window, WM_USER, 0x507, WM_LBUTTONDOWN);
    for (DWORD waited = 0; !IsWindowVisible(window) && waited < 5000; waited += 20) Sleep(20);
    Sleep(settleMs);

    RECT rc;
    GetWindowRect(window, &rc);
    printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    return IsWindowVisible(window) ? 0 : 1;
}
