// Floor of the process CPU figure: the least a program with the desk's steady work can do
// while hidden. A hidden window with a 33 ms timer that sends three synchronous messages
// to three child windows on every tick, and nothing else. Runs until it is ended.
#include <windows.h>

namespace {

const UINT_PTR TickTimer = 1;
const UINT TickPeriod = 33;
const UINT NoOpMessage = WM_USER + 1;

HWND Children[3];

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == NoOpMessage) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        for (HWND child : Children) SendMessageA(child, NoOpMessage, 0, 0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA main = {};
    main.lpfnWndProc = MainProc;
    main.hInstance = instance;
    main.lpszClassName = "OstraIdleFloor";
    RegisterClassA(&main);
    WNDCLASSA child = {};
    child.lpfnWndProc = ChildProc;
    child.hInstance = instance;
    child.lpszClassName = "OstraIdleFloorChild";
    RegisterClassA(&child);

    HWND window = CreateWindowExA(0, "OstraIdleFloor", "idle floor", WS_POPUP | WS_CAPTION, 0, 0, 245, 369, nullptr,
                                  nullptr, instance, nullptr);
    for (HWND& c : Children) {
        c = CreateWindowExA(0, "OstraIdleFloorChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 45, 132, window, nullptr,
                            instance, nullptr);
    }
    SetTimer(window, TickTimer, TickPeriod, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
