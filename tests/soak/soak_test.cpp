// The leak soak: the panel's busiest work repeated for as long as a logon lasts. Each cycle
// is a meter tick with new levels, a fader drag step (its label's text changes), a new rate
// for the readout and a paint of the whole panel; every 100 cycles "&Factory Default",
// every 1,000 a hide and a show. Afterwards no creation of a DC, bitmap, brush or font
// fails, no GDI object is left behind, the process's private memory has not grown beyond
// noise, and the panel's pixels equal those of a fresh start with the same settings.
//
// OSTRA_SOAK_CYCLES sets the number of cycles: tools/soak runs the full 20,000, the normal
// test run a shorter soak.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/placement.h"
#include "device/device.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using namespace testsession;

namespace {

const int ShortSoakCycles = 1000;

int SoakCycles()
{
    const char* text = getenv("OSTRA_SOAK_CYCLES");
    int cycles = text ? atoi(text) : 0;
    return cycles > 0 ? cycles : ShortSoakCycles;
}

// Committed private memory of the process, counted region by region: what its heaps and
// allocations hold. (Wine answers 0 for PrivateUsage.)
size_t CommittedPrivateBytes()
{
    size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    const char* address = nullptr;
    while (VirtualQuery(address, &region, sizeof(region)) == sizeof(region)) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;
        address = next;
    }
    return total;
}

size_t PrivateUsage()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    return counters.PrivateUsage;
}

// A DC, a bitmap, a brush and a font can be created, and draw: the brush fills the bitmap
// through the DC, and the pixel reads back.
bool CreationsWork()
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 255));
    HFONT font = CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    bool made = dc && bitmap && brush && font;
    bool draws = false;
    if (made) {
        HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
        HGDIOBJ previousFont = SelectObject(dc, font);
        RECT all = {0, 0, 8, 8};
        FillRect(dc, &all, brush);
        draws = GetPixel(dc, 4, 4) == RGB(0, 128, 255);
        SelectObject(dc, previousFont);
        SelectObject(dc, previousBitmap);
    }
    if (font) DeleteObject(font);
    if (brush) DeleteObject(brush);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return made && draws;
}

// Levels that change on every tick, of every kind: silence, full scale, bit 15 set.
uint32_t LevelOfCycle(int cycle, int word)
{
    uint32_t value = static_cast<uint32_t>(cycle) * 7919u + static_cast<uint32_t>(word) * 104729u;
    return (cycle + word) % 7 == 0 ? 0u : value;
}

// One drag step on a fader: hover in a zone, press, move to a new height, let go.
void DragStep(HWND fader, int x, int y)
{
    SendMessageA(fader, WM_MOUSEMOVE, 0, testui::Point(x, 20));
    SendMessageA(fader, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(x, 20));
    SendMessageA(fader, WM_MOUSEMOVE, MK_LBUTTON, testui::Point(x, y));
    SendMessageA(fader, WM_LBUTTONUP, 0, testui::Point(x, y));
}

void PaintWholePanel(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The panel at rest for a picture: silent meters, the card's own rate, no fader highlighted.
testui::Picture PanelAtRest(HWND window)
{
    StatusBlock* block = SimStatusBlock();
    for (uint32_t& level : block->level) level = 0;
    block->sampleRate = 44100;
    Tick(window, 40);
    SetFocus(window);
    PaintWholePanel(window);
    testui::Pump();
    return testui::CaptureClient(window);
}

std::string FreshStorePath()
{
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(sizeof(folder), folder);
    GetTempFileNameA(folder, "osk", 0, path);
    DeleteFileA(path);  // the card keeps its first record there
    return path;
}

}  // namespace

TEST(Soak, ThousandsOfCyclesLeaveNoObjectNoMemoryAndTheSamePanel)
{
    const int cycles = SoakCycles();
    const int warmUp = cycles / 10 < 200 ? cycles / 10 : 200;
    testprog::ClearPlacement();
    const std::string store = FreshStorePath();
    const std::string scenario = "store=" + store;
    HWND window = testprog::Start(scenario);
    ASSERT_NE(window, nullptr);
    ShowFromTray(window);
    StatusBlock* block = SimStatusBlock();
    HWND faders[3] = {Panel->strips[0]->fader, Panel->strips[1]->fader, Panel->masterFader};

    size_t bytesBefore = 0, usageBefore = 0;
    int roomBefore = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (cycle == warmUp) {
            bytesBefore = CommittedPrivateBytes();
            usageBefore = PrivateUsage();
            roomBefore = testui::GdiRoomLeft();
        }
        SimClearRequests();  // the card's journal of requests would grow without end
        for (int word = 0; word < 4; ++word) block->level[word] = LevelOfCycle(cycle, word);
        block->sampleRate = cycle % 2 ? 48000 : 44100;
        Tick(window, 1);
        DragStep(faders[cycle % 3], 3 + 18 * (cycle % 3), cycle % 4 < 2 ? 30 : 100);
        testui::Pump();
        PaintWholePanel(window);
        if (cycle % 100 == 99) SendMessageA(window, WM_COMMAND, IDC_FACTORY_DEFAULT, 0);
        if (cycle % 1000 == 999) {
            HideWithClose(window);
            ShowFromTray(window);
        }
        if (cycle % 500 == 0) {
            ASSERT_TRUE(CreationsWork()) << "cycle " << cycle;
        }
    }
    ASSERT_TRUE(CreationsWork());
    size_t bytesAfter = CommittedPrivateBytes();
    size_t usageAfter = PrivateUsage();
    int roomAfter = testui::GdiRoomLeft();
    printf("soak: %d cycles; committed private bytes %u -> %u; PrivateUsage %u -> %u; "
           "GDI objects that can still be created %d -> %d\n",
           cycles, unsigned(bytesBefore), unsigned(bytesAfter), unsigned(usageBefore), unsigned(usageAfter),
           roomBefore, roomAfter);
    EXPECT_GE(roomAfter, roomBefore) << "GDI objects left behind";
    EXPECT_LE(bytesAfter, bytesBefore + 256 * 1024) << "private memory grew";

    // Both sides of each fader at one height, so that its label's text does not depend on
    // which side moved last.
    for (HWND fader : faders) DragStep(fader, 22, 66);
    testui::Pump();
    testui::Picture soaked = PanelAtRest(window);
    MixerSettings settings = Settings;
    EXPECT_EQ(EndWithClose(window), 0);

    testprog::ForgetProgramRun();
    window = testprog::Start(scenario);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(memcmp(&Settings, &settings, sizeof(settings)), 0) << "the card kept the soaked settings";
    ShowFromTray(window);
    testui::Picture fresh = PanelAtRest(window);
    EXPECT_TRUE(soaked.Same(fresh)) << "the soaked panel looks as a fresh one";
    EXPECT_FALSE(fresh.Same(testui::PictureOf(BackgroundBitmap))) << "the picture holds the controls too";
    EXPECT_EQ(EndWithClose(window), 0);
    DeleteFileA(store.c_str());
}
