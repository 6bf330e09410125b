// The desk as a process of its own (ostradesk-sim.exe with a request journal), as a user
// runs it: ostractl changes it from another process, and records that another program
// sends it by WM_COPYDATA are refused unless whole, of this version and in range, without
// anything reaching the card and without the desk ending.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "ctl/args.h"
#include "mixer/panel.h"
#include "mixer/remote.h"
#include "tests/support/child.h"
#include "tests/support/files.h"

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

// Sends raw bytes as a request record; the desk's answer, or -1 when it did not answer.
LRESULT Send(HWND desk, HWND catcher, const void* bytes, DWORD size, ULONG_PTR tag = RemoteRequestTag)
{
    COPYDATASTRUCT data = {tag, size, const_cast<void*>(bytes)};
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
    RemoteRequest good = NewRemoteRequest(RemoteSet);
    good.changes = ChangesPhantom;
    good.phantom = 1;
    struct Case {
        const char* what;
        RemoteRequest record;
        DWORD size;
        ULONG_PTR tag;
    };
    std::vector<Case> cases = {
        {"another tag", good, sizeof(good), RemoteReplyTag},
        {"short", good, sizeof(good) - 4, RemoteRequestTag},
        {"long", good, sizeof(good) + 4, RemoteRequestTag},
        {"empty", good, 0, RemoteRequestTag},
    };
    auto spoiled = [&](const char* what, void (*spoil)(RemoteRequest*)) {
        Case c = {what, good, sizeof(good), RemoteRequestTag};
        spoil(&c.record);
        cases.push_back(c);
    };
    spoiled("size field", [](RemoteRequest* r) { r->size += 4; });
    spoiled("version 0", [](RemoteRequest* r) { r->version = 0; });
    spoiled("version 2", [](RemoteRequest* r) { r->version = RemoteVersion + 1; });
    spoiled("command 9", [](RemoteRequest* r) { r->command = 9; });
    spoiled("unknown change", [](RemoteRequest* r) { r->changes |= 1u << 12; });
    spoiled("phantom 2", [](RemoteRequest* r) { r->phantom = 2; });
    spoiled("source 4", [](RemoteRequest* r) { r->changes |= ChangesSource, r->source = 4; });
    spoiled("master 33", [](RemoteRequest* r) { r->changes |= ChangesMaster, r->fader[MasterFader][0] = 33; });
    spoiled("latency 100", [](RemoteRequest* r) { r->changes |= ChangesLatency, r->latency = 100; });
    spoiled("rate 44101", [](RemoteRequest* r) { r->changes |= ChangesRate, r->rate = 44101; });
    spoiled("wheel 3", [](RemoteRequest* r) { r->changes |= ChangesWheel, r->wheel = 3; });
    spoiled("status with a value", [](RemoteRequest* r) { r->command = RemoteStatus, r->changes = 0; });

    char bytes[sizeof(RemoteRequest) + 4] = {};
    for (const Case& c : cases) {
        memcpy(bytes, &c.record, sizeof(c.record));
        EXPECT_EQ(Send(window, catcher, bytes, c.size, c.tag), RemoteBadRequest) << c.what;
    }
    EXPECT_EQ(RepliesCaught, 0) << "a bad request gets no reply";
    EXPECT_EQ(Changes(journal), changes) << "nothing reached the card";
    EXPECT_EQ(SendMessageA(GetDlgItem(window, PhantomSwitchId), BM_GETCHECK, 0, 0), 0);

    // The desk runs on and answers a whole request with its state.
    RemoteRequest status = NewRemoteRequest(RemoteStatus);
    EXPECT_EQ(Send(window, catcher, &status, sizeof(status)), RemoteDone);
    ASSERT_EQ(RepliesCaught, 1);
    EXPECT_EQ(CaughtReply.result, RemoteDone);
    EXPECT_EQ(CaughtReply.settings.micBoost, 1);
    EXPECT_EQ(CaughtReply.settings.phantom, 0);
    EXPECT_EQ(CaughtReply.settings.masterLeft, 30);
    EXPECT_EQ(CaughtReply.statusMapped, 1u);
    EXPECT_EQ(Send(window, catcher, &good, sizeof(good)), RemoteDone);
    EXPECT_EQ(SendMessageA(GetDlgItem(window, PhantomSwitchId), BM_GETCHECK, 0, 0), 1);

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(testchild::WaitForEnd(&desk, 30000), 0u);
    DestroyWindow(catcher);
    DeleteFileA(journal.c_str());
}
