// Floor of the start-to-ready figure: a minimal program that registers a window class and
// creates a hidden window, then prints when it was ready (Unix times, the clock that
// tools/bench reads before it launches the program) and ends. With --tray it also adds an
// icon to the notification area before it is ready (and removes it at its end), as the
// desk must: shell32 is then loaded after entry, where the desk has it loaded before.
#include <windows.h>
#include <shellapi.h>
#include <string.h>

#include "tests/bench/clock.h"

namespace {

typedef BOOL(WINAPI* NotifyIcon)(DWORD, NOTIFYICONDATAA*);

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    unsigned long long entered = bench::NowUnixNanoseconds();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "OstraStartFloor";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "OstraStartFloor", "start floor", WS_POPUP | WS_CAPTION, 0, 0, 245, 369, nullptr,
                                  nullptr, instance, nullptr);

    NotifyIcon notify = nullptr;
    NOTIFYICONDATAA icon = {};
    if (strstr(commandLine, "--tray")) {
        // Through a generic function pointer first: the cast from FARPROC is deliberate.
        FARPROC address = GetProcAddress(LoadLibraryA("shell32.dll"), "Shell_NotifyIconA");
        notify = reinterpret_cast<NotifyIcon>(reinterpret_cast<void (*)()>(address));
        icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
        icon.hWnd = window;
        icon.uID = 1;
        icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        icon.uCallbackMessage = WM_USER;
        icon.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));
        lstrcpynA(icon.szTip, "start floor", sizeof(icon.szTip));
        if (notify) notify(NIM_ADD, &icon);
    }

    unsigned long long ready = bench::NowUnixNanoseconds();
    if (!window) return 1;
    bench::PrintReady(ready, entered);
    if (notify) notify(NIM_DELETE, &icon);
    DestroyWindow(window);
    return 0;
}
