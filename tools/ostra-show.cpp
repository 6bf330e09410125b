// Shows the control desk's hidden main window the way a press on its tray icon does, for
// desktops without a notification area and for screenshots. Waits for the window to exist,
// sends the tray icon's button-press message, waits for the window's own first paint (it
// answers the painted question of kit/painted.h once it has painted, itself and every
// control on it), lets the meters move for the settle time, and prints the window's outer
// rectangle as "x y width height". With --gallery it waits for the kit gallery's window
// instead, which shows itself.
//
//   ostra-show [--gallery] [--wait-ms N] [--settle-ms N]
//
// --wait-ms bounds the wait for the window and for its paint (20 s by default: a cold Wine
// prefix on a loaded machine is slow); --settle-ms is the time after the paint (0 by default).
// Exit 1, with one line on standard error, when the window does not appear, show or paint.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kit/painted.h"

namespace {

const DWORD PollMs = 20;

// Asks until the window answers that it has painted, or the time is up.
bool WaitForPaint(HWND window, DWORD waitMs)
{
    UINT query = RegisterWindowMessageA(KitPaintedQueryName);
    DWORD start = GetTickCount();
    for (;;) {
        DWORD waited = GetTickCount() - start;
        if (waited >= waitMs) return false;
        DWORD_PTR painted = 0;
        if (SendMessageTimeoutA(window, query, 0, 0, SMTO_ABORTIFHUNG, waitMs - waited, &painted) && painted == 1) {
            return true;
        }
        Sleep(PollMs);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    DWORD waitMs = 20000;
    DWORD settleMs = 0;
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
    for (DWORD waited = 0; !window && waited < waitMs; waited += PollMs) {
        window = FindWindowA(windowClass, nullptr);
        if (!window) Sleep(PollMs);
    }
    if (!window) {
        fprintf(stderr, "ostra-show: no window of class %s appeared within %lu ms\n", windowClass,
                static_cast<unsigned long>(waitMs));
        return 1;
    }

    // The tray icon's callback: WM_USER with the mouse message in lParam.
    if (trayPress) PostMessageA(window, WM_USER, 0x507, WM_LBUTTONDOWN);
    if (!WaitForPaint(window, waitMs)) {
        fprintf(stderr, "ostra-show: the window of class %s did not %s within %lu ms\n", windowClass,
                IsWindowVisible(window) ? "paint" : "show", static_cast<unsigned long>(waitMs));
        return 1;
    }
    Sleep(settleMs);

    RECT rc;
    GetWindowRect(window, &rc);
    printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    return IsWindowVisible(window) ? 0 : 1;
}
