// Floor of the start-to-ready figure: a minimal program that registers a window class and
// creates a hidden window, then prints when it was ready (Unix times, the clock that
// tools/bench reads before it launches the program) and ends.
#include <windows.h>

#include "tests/bench/clock.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    unsigned long long entered = bench::NowUnixNanoseconds();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "OstraStartFloor";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "OstraStartFloor", "start floor", WS_POPUP | WS_CAPTION, 0, 0, 245, 369, nullptr,
                                  nullptr, instance, nullptr);
    unsigned long long ready = bench::NowUnixNanoseconds();
    if (!window) return 1;
    bench::PrintReady(ready, entered);
    DestroyWindow(window);
    return 0;
}
