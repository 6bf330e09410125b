// Floor of the start-to-ready figure: a minimal program that registers a window class and
// creates a hidden window, then prints when it was ready (Unix time in nanoseconds, the
// clock that tools/bench reads before it launches the program) and ends.
#include <windows.h>
#include <stdio.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "OstraStartFloor";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "OstraStartFloor", "start floor", WS_POPUP | WS_CAPTION, 0, 0, 245, 369, nullptr,
                                  nullptr, instance, nullptr);

    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    if (!window) return 1;
    printf("READY\t%llu\n", (ticks - 116444736000000000ULL) * 100);
    fflush(stdout);
    DestroyWindow(window);
    return 0;
}
