// The desk answers the scripts' question "has the window painted?" (kit/painted.h), and the
// scripts' window helper (tools/ostra-show) waits for that answer before it reports the
// window, however slow the desk is to paint: a picture is never of a window not yet painted.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <map>

#include "kit/painted.h"
#include "mixer/remote.h"
#include "tests/support/child.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

namespace {

// The WM_PAINT messages that each window has received, counted by a subclass.
std::map<HWND, int> Paints;

LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_PAINT) ++Paints[window];
    return DefSubclassProc(window, message, wParam, lParam);
}

const UINT_PTR CounterId = 1;

BOOL CALLBACK WatchChild(HWND child, LPARAM)
{
    Paints[child] = 0;
    SetWindowSubclass(child, CountPaints, CounterId, 0);
    return TRUE;
}

// The main window and every control on it, each watched.
void WatchPaints(HWND window)
{
    Paints.clear();
    Paints[window] = 0;
    SetWindowSubclass(window, CountPaints, CounterId, 0);
    EnumChildWindows(window, WatchChild, 0);
}

void StopWatching()
{
    for (const auto& entry : Paints) RemoveWindowSubclass(entry.first, CountPaints, CounterId);
}

// The windows that have not painted yet.
int Unpainted()
{
    int unpainted = 0;
    for (const auto& entry : Paints) unpainted += entry.second == 0;
    return unpainted;
}

LRESULT Ask(HWND window) { return SendMessageA(window, RegisterWindowMessageA(KitPaintedQueryName), 0, 0); }

// Dispatches this thread's messages, all but its paints, until the process ends: a desk
// slow to paint, as on a cold start of a loaded machine. Answers the exit code.
DWORD RunWithoutPainting(HANDLE process, DWORD limitMs)
{
    DWORD start = GetTickCount();
    while (WaitForSingleObject(process, 0) == WAIT_TIMEOUT && GetTickCount() - start < limitMs) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(1, &process, FALSE, 10, QS_ALLINPUT & ~QS_PAINT);
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    return code;
}

class Painted : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        window = testprog::Start();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        StopWatching();
        testprog::ClearPlacement();
    }

    HWND window = nullptr;
};

}  // namespace

// Hidden, the desk answers 0; shown, it paints what waits to be painted, itself and every
// control, and answers 1.
TEST_F(Painted, TheDeskAnswersOnceItAndEveryControlHavePainted)
{
    ASSERT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(Ask(window), 0);
    WatchPaints(window);
    ShowWindow(window, SW_SHOWNORMAL);
    EXPECT_GT(Unpainted(), 0) << "shown, not painted yet";
    EXPECT_EQ(Ask(window), 1);
    EXPECT_EQ(Unpainted(), 0) << "every window painted before the answer";
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "nothing left to paint";
}

// The window helper of tools/run and tools/screenshot presses the tray icon and reports the
// window only once it has painted: here the desk paints nothing of its own accord, and the
// helper's question makes it paint. (Before, the helper waited a fixed time and called that
// painted: on a slow start the picture was black.)
TEST_F(Painted, TheWindowHelperReportsTheDeskOnlyOnceItHasPainted)
{
    ASSERT_EQ(FindWindowA(DeskWindowClass, nullptr), window);
    WatchPaints(window);
    testchild::Running helper;
    testchild::Start(&helper, "ostra-show.exe", {"--settle-ms", "0", "--wait-ms", "20000"});
    ASSERT_NE(helper.process.hProcess, nullptr);
    EXPECT_EQ(RunWithoutPainting(helper.process.hProcess, 30000), 0u);
    EXPECT_TRUE(IsWindowVisible(window)) << "shown as a press on the tray icon shows it";
    EXPECT_EQ(Unpainted(), 0) << "the helper reported a window that had not painted";
}
