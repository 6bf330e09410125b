// One program per logon session: a second start shows the running program's panel, as a
// press on its tray icon would, and ends with code 0 without touching the card.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/instance.h"
#include "app/mainwnd.h"
#include "tests/support/child.h"
#include "tests/support/files.h"
#include "tests/support/program.h"
#include "tests/support/ui.h"

namespace {

// Starts ostradesk-sim.exe on a card that answers Identify wrongly, so that a process that
// opens the device sends exactly that one request and ends with code 0. Returns its exit
// code; the card's journal of that process is in journalPath.
DWORD StartSecondProgram(const std::string& journalPath)
{
    DWORD code =
        testchild::Run("ostradesk-sim.exe", {}, {"OSTRA_SIM=identify=wrong;store=none;journal=" + journalPath}).code;
    testui::Pump();  // what the second process posted before it ended
    return code;
}

}  // namespace

TEST(Instance, ASecondStartShowsTheRunningPanelAndEndsWithoutTouchingTheCard)
{
    const struct {
        const char* what;
        bool running;        // this process holds the session's claim, as the running program
        size_t requests;     // journal lines of the second process
    } cases[] = {
        {"while the program runs", true, 0},
        {"with no program running", false, 1},
    };
    for (const auto& c : cases) {
        if (c.running) {
            ASSERT_TRUE(ClaimInstance(testprog::Instance())) << c.what;
        }
        testprog::ForgetProgramRun();
        HWND hwnd = testprog::Start();
        ASSERT_NE(hwnd, nullptr) << c.what;
        std::string journal = FreshTempPath("jnl");

        EXPECT_EQ(StartSecondProgram(journal), 0u) << c.what;

        EXPECT_EQ(ReadLines(journal).size(), c.requests) << c.what;
        EXPECT_EQ(IsWindowVisible(hwnd) != 0, c.running) << c.what;
        if (c.running) {
            EXPECT_EQ(GetForegroundWindow(), hwnd) << c.what;
        }
        ReleaseInstance();
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        EXPECT_EQ(RunProgram(testprog::Instance()), 0) << c.what;
        DeleteFileA(journal.c_str());
    }
}
