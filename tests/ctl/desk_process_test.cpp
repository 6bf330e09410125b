// The desk as a process of its own (ostradesk-sim.exe with a request journal), as a user
// runs it: ostractl changes it from another process, and records that another program
// sends it by WM_COPYDATA are refused unless whole, of this version and in range, without
// anything reaching the card and without the desk ending.
#include <gtest/gtest.h>

#include <string>

#include "mixer/panel.h"
#include "mixer/remote.h"
#include "tests/support/child.h"
#include "tests/support/files.h"
#include "tests/support/remote.h"

namespace {

// A window of this process that takes the desk's replies.
RemoteReply CaughtReply;
int RepliesCaught = 0;

LRESULT CALLBACK CatcherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA && ReadRemoteReply(reinterpret_cast<COPYDATASTRUCT*>(lParam), &CaughtReply)) {
        ++RepliesCaught;
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeCatcher()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CatcherProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ReplyCatcher";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

// Sends a record as a request; the desk's answer, or -1 when it did not answer.
LRESULT Send(HWND desk, HWND catcher, const testremote::SentRecord& sent)
{
    COPYDATASTRUCT data = testremote::DataOf(sent);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(desk, WM_COPYDATA, reinterpret_cast<WPARAM>(catcher), reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, 10000, &answer)) {
        return -1;
    }
    return static_cast<LRESULT>(answer);
}

// The SetSettings and SetLatency lines of the journal.
int Changes(const std::string& journal)
{
    int count = 0;
    for (const std::string& line : ReadLines(journal)) {
        if (line.compare(0, 4, "3 2 ") == 0 || line.compare(0, 4, "3 4 ") == 0) ++count;
    }
    return count;
}

}  // namespace

TEST(DeskProcess, TakesWholeRequestsFromOtherProcessesAndRefusesMalformedOnes)
{
    ASSERT_EQ(FindWindowA(DeskWindowClass, nullptr), nullptr) << "no other desk may run";
    std::string journal = FreshTempPath("jnl");
    testchild::Running desk;
    testchild::Start(&desk, "ostradesk-sim.exe", {}, {"OSTRA_SIM=store=none;journal=" + journal});
    ASSERT_NE(desk.process.hProcess, nullptr);
    ASSERT_EQ(WaitForInputIdle(desk.process.hProcess, 30000), 0u);
    HWND window = FindWindowA(DeskWindowClass, nullptr);
    ASSERT_NE(window, nullptr);

    testchild::Result set =
        testchild::Run("ostractl-sim.exe", {"set", "boost=on", "master=-3"}, {"OSTRA_SIM=cards=0;store=none"});
    EXPECT_EQ(set.code, 0u) << set.err;
    EXPECT_EQ(SendMessageA(GetDlgItem(window, BoostSwitchId), BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessageA(GetDlgItem(window, FaderId + 2), SBM_GETPOS, 0, 0), MAKELONG(30, 30));
    int changes = Changes(journal);
    EXPECT_GE(changes, 2) << "the start's apply and the request's";

    HWND catcher = MakeCatcher();
    ASSERT_NE(catcher, nullptr);
    for (const testremote::SentRecord& sent : testremote::MalformedRequests()) {
        EXPECT_EQ(Send(window, catcher, sent), RemoteBadRequest) << sent.what;
    }
    EXPECT_EQ(RepliesCaught, 0) << "a bad request gets no reply";
    EXPECT_EQ(Changes(journal), changes) << "nothing reached the card";
    EXPECT_EQ(SendMessageA(GetDlgItem(window, PhantomSwitchId), BM_GETCHECK, 0, 0), 0);

    // The desk runs on and answers a whole request with its state.
    EXPECT_EQ(Send(window, catcher, testremote::Whole(NewRemoteRequest(RemoteStatus))), RemoteDone);
    ASSERT_EQ(RepliesCaught, 1);
    EXPECT_EQ(CaughtReply.result, RemoteDone);
    EXPECT_EQ(CaughtReply.settings.micBoost, 1);
    EXPECT_EQ(CaughtReply.settings.phantom, 0);
    EXPECT_EQ(CaughtReply.settings.masterLeft, 30);
    EXPECT_EQ(CaughtReply.statusMapped, 1u);
    EXPECT_EQ(Send(window, catcher, testremote::Whole(testremote::GoodSetRequest())), RemoteDone);
    EXPECT_EQ(SendMessageA(GetDlgItem(window, PhantomSwitchId), BM_GETCHECK, 0, 0), 1);

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(testchild::WaitForEnd(&desk, 30000), 0u);
    DestroyWindow(catcher);
    DeleteFileA(journal.c_str());
}
