#include "app/instance.h"

#include "app/mainwnd.h"
#include "res/resource.h"

namespace {

// One name per logon session (the session's own namespace).
const char InstanceMutexName[] = "Local\\TARNEX.Ostra.ControlDesk";

HANDLE InstanceMutex = nullptr;

// How long a later start waits for the window of a program that is still starting, and how
// often it looks.
const DWORD WindowWaitMs = 10000;
const DWORD WindowLookMs = 100;

void ShowRunningProgram(HWND window)
{
    // The user started this process, so it may bring a window to the front; the running
    // program may do so only with its leave.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    AllowSetForegroundWindow(process);
    PostMessageA(window, TrayCallbackMessage, TrayIconId, WM_LBUTTONDOWN);
}

}  // namespace

bool ClaimInstance(HINSTANCE instance)
{
    InstanceMutex = CreateMutexA(nullptr, TRUE, InstanceMutexName);
    // Without the mutex nothing can be told about other starts: the program runs as before.
    if (!InstanceMutex) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return true;

    char className[100] = {};
    LoadStringA(instance, IDS_CLASS_NAME, className, sizeof(className));
    for (DWORD waited = 0; waited < WindowWaitMs; waited += WindowLookMs) {
        HWND running = FindWindowA(className, nullptr);
        if (running) {
            ShowRunningProgram(running);
            break;
        }
        // No window yet: the other program is starting, or ending (no card, say). When it
        // ends first, the mutex is this process's and the program runs here.
        DWORD wait = WaitForSingleObject(InstanceMutex, WindowLookMs);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) return true;
    }
    CloseHandle(InstanceMutex);
    InstanceMutex = nullptr;
    return false;
}

void ReleaseInstance()
{
    if (!InstanceMutex) return;
    ReleaseMutex(InstanceMutex);
    CloseHandle(InstanceMutex);
    InstanceMutex = nullptr;
}
