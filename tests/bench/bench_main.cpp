// Benchmarks of the control desk on the simulated card, each against a floor measured in
// the same run: the work that the figure cannot do without, built from plain windows and
// raw GDI calls. The results go to standard output, one tab-separated line each, for
// tools/bench to turn into docs/benchmarks.md:
//
//   ROW   key goal figure(median low high) floor(median low high) ratio(median low high) title
//   PART  key median low high title        (parts of a figure, timed alone)
//   MEM   key bytes title                   (private bytes of the process)
//   READY ready created entered             (--start: Unix times in ns: ready, process
//                                            created, main entered)
//   PROBLEM text                            (the benchmark did not do what it claims)
//
// Times are microseconds per iteration. Modes:
//   ostradesk-bench [--runs N] [--scale F]   every in-process figure and its parts
//   ostradesk-bench --memory TICKS            private bytes after start and after TICKS ticks
//   ostradesk-bench --start                   the program's start up to ready, then its end
//   ostradesk-bench --start-parts             the start's steps timed one by one
//   ostradesk-bench --smoke                   everything with tiny counts; exit 1 on a problem
#include <windows.h>
#include <oleacc.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/placement.h"
#include "app/zoom.h"
#include "device/device.h"
#include "device/device_api.h"
#include "kit/classes.h"
#include "kit/digitex.h"
#include "kit/dualfader.h"
#include "kit/kit.h"
#include "kit/knob.h"
#include "kit/rotary.h"
#include "kit/smalltext.h"
#include "kit/toggle.h"
#include "kit/zoom.h"
#include "mixer/meters.h"
#include "mixer/panel.h"
#include "mixer/refresh.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "sim/signal.h"
#include "sim/sim.h"
#include "tests/bench/clock.h"
#include "tests/bench/harness.h"

namespace {

using bench::Row;
using bench::Spread;

std::vector<std::string> Problems;

void Problem(const std::string& text)
{
    Problems.push_back(text);
    printf("PROBLEM\t%s\n", text.c_str());
    fflush(stdout);
}

void Check(bool ok, const std::string& text)
{
    if (!ok) Problem(text);
}

void PrintRow(const Row& row)
{
    Spread f = bench::SpreadOf(row.figure);
    Spread b = bench::SpreadOf(row.floor);
    Spread r = bench::SpreadOf(row.ratio);
    printf("ROW\t%s\t%g\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%s\n", row.key.c_str(), row.goal,
           f.median, f.low, f.high, b.median, b.low, b.high, r.median, r.low, r.high, row.title.c_str());
    fflush(stdout);
}

void PrintPart(const char* key, const Spread& s, const char* title)
{
    printf("PART\t%s\t%.3f\t%.3f\t%.3f\t%s\n", key, s.median, s.low, s.high, title);
    fflush(stdout);
}

// The process's private bytes. Wine leaves PrivateUsage at 0 and reports the same figure
// as PagefileUsage (the commit charge), which it reads from the process's anonymous memory.
// Taken from kernel32 at run time: an import of psapi would make the start variant of the
// program load a library that the program does not.
SIZE_T PrivateBytes()
{
    typedef BOOL(WINAPI * MemoryInfo)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
    FARPROC address = GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo");
    MemoryInfo info = reinterpret_cast<MemoryInfo>(reinterpret_cast<void (*)()>(address));
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (!info || !info(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters))) {
        Problem("the process's memory counters cannot be read");
        return 0;
    }
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

void PrintMemory(const char* key, SIZE_T bytes, const char* title)
{
    printf("MEM\t%s\t%lu\t%s\n", key, static_cast<unsigned long>(bytes), title);
    fflush(stdout);
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// ---- the program on the simulated card ----

// Level words that make every meter change on every tick: a steady level counts as falling,
// so each meter alternates between its value and 3 below it.
const uint32_t ChangingLevels[4] = {3000, 5000, 8000, 12000};
const uint32_t SilentLevels[4] = {0, 0, 0, 0};

HWND Desk = nullptr;

void SetCardLevels(const uint32_t (&words)[4])
{
    for (int i = 0; i < 4; ++i) SimStatusBlock()->level[i] = words[i];
}

// The card's request list is the simulated card's journal for tests; cleared between runs
// so that it neither grows nor reallocates while a run is timed.
void BetweenRuns() { SimClearRequests(); }

size_t RequestsOf(uint32_t command)
{
    size_t n = 0;
    for (const SimRequest& r : SimRequests()) n += r.group == MixerGroup && r.command == command;
    return n;
}

// The program's start, as ProgramMain runs it, on a card whose levels are fixed (so that
// RefreshStatus costs the same in figure and floor, without the card's music synthesis).
bool StartDesk()
{
    SimStart("store=none;levels=0,0,0,0");
    Desk = StartProgram(GetModuleHandleA(nullptr));
    if (!Desk) {
        Problem("the program did not start on the simulated card");
        return false;
    }
    // The benchmark runs the meter ticks itself.
    KillTimer(Desk, MeterTimerId);
    Pump();
    return true;
}

void ShowDesk()
{
    ShowWindow(Desk, SW_SHOWNORMAL);
    SetForegroundWindow(Desk);
    SetActiveWindow(Desk);
    UpdateWindow(Desk);
    Pump();
}

// ---- the floors: plain windows and raw GDI ----

const char TrivialClassName[] = "OstraBenchTrivial";
const char PlainClassName[] = "OstraBenchPlain";
const char FloorParentClassName[] = "OstraBenchFloor";
const UINT NoOpMessage = WM_USER + 1;
const int TrivialWindows = 14;

LRESULT CALLBACK TrivialProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == NoOpMessage || message == SBM_SETPOS) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}


// A memory DC with a bitmap selected, kept for the whole run.
struct HeldPicture {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;

    void Hold(HBITMAP b)
    {
        bitmap = b;
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, bitmap);
    }
    void Release()
    {
        if (!dc) return;
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        dc = nullptr;
    }
};

struct FloorWorld {
    HWND parent = nullptr;
    HWND windows[TrivialWindows] = {};
    HDC own[3] = {};      // own DCs of the three fader-sized windows
    HeldPicture bar;      // a copy of the panel's 1 x 124 bar bitmap (not the cache's)
    HeldPicture picture;  // a 100 x 150 picture, source of the control-sized blits
    // For the platform floors: fader-sized windows with cached DCs, whose paint is one blit,
    // and a bar bitmap loaded as the skin cache loads it, selected only while it is copied.
    HWND plain[3] = {};
    HBITMAP looseBar = nullptr;
    // For the zoomed floors: a window with room for three faders at 2x, and its own DC.
    HWND magnified = nullptr;
    HDC magnifiedDC = nullptr;
};

FloorWorld Floor;

// A window whose paint is the least a paint can be: one blit of its size.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        BitBlt(dc, 0, 0, client.right, client.bottom, Floor.picture.dc, 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

void CreateFloorWorld(HINSTANCE instance)
{
    WNDCLASSA trivial = {};
    trivial.style = CS_OWNDC;
    trivial.lpfnWndProc = TrivialProc;
    trivial.hInstance = instance;
    trivial.lpszClassName = TrivialClassName;
    RegisterClassA(&trivial);
    WNDCLASSA plain = {};
    plain.lpfnWndProc = PlainProc;
    plain.hInstance = instance;
    plain.lpszClassName = PlainClassName;
    RegisterClassA(&plain);
    WNDCLASSA parent = {};
    parent.lpfnWndProc = DefWindowProcA;
    parent.hInstance = instance;
    parent.lpszClassName = FloorParentClassName;
    RegisterClassA(&parent);

    // Top left of the screen, clear of the desk's window, which is centred.
    Floor.parent = CreateWindowExA(0, FloorParentClassName, "floor", WS_POPUP, 0, 0, 300, 200, nullptr,
                                   LoadMenuA(instance, MAKEINTRESOURCEA(IDM_MAIN)), instance, nullptr);
    for (int i = 0; i < TrivialWindows; ++i) {
        bool faderSized = i < 3;
        int x = faderSized ? 50 * i : 20 * (i - 3);
        int y = faderSized ? 0 : 140;
        Floor.windows[i] = CreateWindowExA(0, TrivialClassName, "", WS_CHILD | WS_VISIBLE, x, y, faderSized ? 45 : 20,
                                           faderSized ? 132 : 10, Floor.parent, nullptr, instance, nullptr);
    }
    for (int i = 0; i < 3; ++i) Floor.own[i] = GetDC(Floor.windows[i]);
    for (int i = 0; i < 3; ++i) {
        Floor.plain[i] = CreateWindowExA(0, PlainClassName, "", WS_CHILD | WS_VISIBLE, 150 + 50 * i, 0, 45, 132,
                                         Floor.parent, nullptr, instance, nullptr);
    }
    Floor.looseBar = static_cast<HBITMAP>(LoadImageA(instance, "PeakBar", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    Floor.bar.Hold(LoadBitmapA(instance, "PeakBar"));
    HDC screen = GetDC(nullptr);
    Floor.picture.Hold(CreateCompatibleBitmap(screen, 100, 150));
    ReleaseDC(nullptr, screen);
    PatBlt(Floor.picture.dc, 0, 0, 100, 150, WHITENESS);
    Floor.magnified = CreateWindowExA(0, TrivialClassName, "", WS_POPUP, 0, 220, 3 * 90, 264, nullptr, nullptr,
                                      instance, nullptr);
    Floor.magnifiedDC = GetDC(Floor.magnified);
    SetStretchBltMode(Floor.magnifiedDC, COLORONCOLOR);
}

void ShowFloorWorld()
{
    ShowWindow(Floor.parent, SW_SHOWNOACTIVATE);
    UpdateWindow(Floor.parent);
    ShowWindow(Floor.magnified, SW_SHOWNOACTIVATE);
    Pump();
}

void DestroyFloorWorld()
{
    for (int i = 0; i < 3; ++i) ReleaseDC(Floor.windows[i], Floor.own[i]);
    ReleaseDC(Floor.magnified, Floor.magnifiedDC);
    DestroyWindow(Floor.magnified);
    Floor.bar.Release();
    Floor.picture.Release();
    DeleteObject(Floor.looseBar);
    HMENU menu = GetMenu(Floor.parent);
    DestroyWindow(Floor.parent);
    DestroyMenu(menu);
}

// One RefreshStatus round trip plus three synchronous no-op messages to trivial windows.
void TickFloor()
{
    RefreshStatus();
    for (int i = 0; i < 3; ++i) SendMessageA(Floor.windows[i], NoOpMessage, 0, 0);
}

// The floor above plus two 1 x 124 bar blits per fader.
void DrawingTickFloor()
{
    TickFloor();
    for (int i = 0; i < 3; ++i) {
        BitBlt(Floor.own[i], 20, 4, 1, 124, Floor.bar.dc, 0, 0, SRCCOPY);
        BitBlt(Floor.own[i], 23, 4, 1, 124, Floor.bar.dc, 0, 0, SRCCOPY);
    }
}

// The drawing tick's floor with what the platform requires of a fader that draws its bars
// at once and asks for a paint: its window DC, a memory DC to copy the shared bar bitmap
// from, and the invalidation (a round trip to the wineserver).
void DrawingTickPlatformFloor()
{
    TickFloor();
    for (HWND window : Floor.plain) {
        HDC dc = GetDC(window);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, Floor.looseBar);
        for (int x : {20, 23}) {
            PatBlt(dc, x, 4, 1, 62, BLACKNESS);
            BitBlt(dc, x, 66, 1, 62, source, 0, 62, SRCCOPY);
        }
        SelectObject(source, previous);
        DeleteDC(source);
        ReleaseDC(window, dc);
        InvalidateRect(window, nullptr, FALSE);
    }
}

// One blit of a control's size into a window.
void ControlBlitFloor(int width, int height)
{
    BitBlt(Floor.own[0], 0, 0, width, height, Floor.picture.dc, 0, 0, SRCCOPY);
}

// The calls of the three menu refreshes, each made once, on a menu of the same resource.
void MenuRefreshFloor()
{
    static const UINT wheel[] = {IDC_WHEEL_1, IDC_WHEEL_2, IDC_WHEEL_4, IDC_WHEEL_8, IDC_WHEEL_16};
    static const UINT latency[] = {IDC_LATENCY_48,  IDC_LATENCY_64,   IDC_LATENCY_128, IDC_LATENCY_256,
                                   IDC_LATENCY_512, IDC_LATENCY_1024, IDC_LATENCY_2048};
    static const UINT rate[] = {IDC_RATE_48000, IDC_RATE_44100, IDC_RATE_32000};

    HMENU menu = GetMenu(Floor.parent);
    for (UINT id : wheel) CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, IDC_WHEEL_1, MF_BYCOMMAND | MF_CHECKED);

    menu = GetMenu(Floor.parent);
    for (UINT id : latency) CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, IDC_LATENCY_1024, MF_BYCOMMAND | MF_CHECKED);

    menu = GetMenu(Floor.parent);
    char text[8] = "Auto";
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    info.dwTypeData = text;
    info.cch = 4;
    SetMenuItemInfoA(menu, IDC_RATE_LOCK, FALSE, &info);
    for (UINT id : rate) EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
    for (UINT id : rate) CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, IDC_RATE_44100, MF_BYCOMMAND | MF_CHECKED);
}

void FullRefreshFloor()
{
    for (int i = 0; i < TrivialWindows; ++i) SendMessageA(Floor.windows[i], NoOpMessage, 0, 0);
    MenuRefreshFloor();
}

// ---- the figures ----

bool MetersAllZero()
{
    for (int32_t level : MeterLevels) {
        if (level != 0) return false;
    }
    return true;
}

// Does a tick with the changing levels change every meter?
bool EveryMeterChanges()
{
    int32_t before[4];
    memcpy(before, MeterLevels, sizeof(before));
    UpdateMeters(Desk);
    for (int i = 0; i < 4; ++i) {
        if (MeterLevels[i] == before[i]) return false;
    }
    return true;
}

// A screen reader at work beside the desk: the client object of every panel control taken as
// a reader takes it, and a WinEvent hook listening to the desk's announcements. Released by
// the destructor.
struct ScreenReader {
    std::vector<IAccessible*> objects;
    HWINEVENTHOOK hook = nullptr;
    int events = 0;
    bool apartment = false;

    static ScreenReader* Current;
    static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD)
    {
        if (Current) ++Current->events;
    }

    explicit ScreenReader(HWND desk)
    {
        apartment = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        Current = this;
        hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, GetCurrentProcessId(),
                               0, WINEVENT_OUTOFCONTEXT);
        for (HWND child = GetWindow(desk, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            void* object = nullptr;
            if (SUCCEEDED(AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                     &object))) {
                objects.push_back(static_cast<IAccessible*>(object));
            }
        }
    }
    ~ScreenReader()
    {
        for (IAccessible* object : objects) object->Release();
        if (hook) UnhookWinEvent(hook);
        Current = nullptr;
        if (apartment) CoUninitialize();
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;
};
ScreenReader* ScreenReader::Current = nullptr;

void TickFigures(const bench::Settings& s, bool shown)
{
    if (!shown) {
        SetCardLevels(SilentLevels);
        for (int i = 0; i < 40; ++i) UpdateMeters(Desk);
        Check(MetersAllZero(), "silent levels did not bring the meters to rest");
        SimClearRequests();
        UpdateMeters(Desk);
        Check(RequestsOf(RefreshStatusCommand) == 1, "a tick did not send RefreshStatus");
        PrintRow(bench::Measure(s, BetweenRuns, "tick-steady", "meter tick, levels unchanged (window hidden)", 1.5,
                                20000, [](int) { UpdateMeters(Desk); }, [](int) { TickFloor(); }));
        {
            // The same tick while a screen reader holds every control's object and listens:
            // it costs what it cost without, and announces nothing.
            ScreenReader reader(Desk);
            Check(reader.objects.size() == 14 && reader.hook, "a screen reader could not take the panel's objects");
            PrintRow(bench::Measure(s, BetweenRuns, "tick-steady-reader",
                                    "meter tick, levels unchanged (window hidden), a screen reader holding every "
                                    "control's object and listening to its events",
                                    1.5, 20000, [](int) { UpdateMeters(Desk); }, [](int) { TickFloor(); }));
            Pump();
            Check(reader.events == 0, "a meter tick with unchanged levels raised a WinEvent");
        }

        SetCardLevels(ChangingLevels);
        Check(EveryMeterChanges(), "the changing levels do not change every meter");
        PrintRow(bench::Measure(s, BetweenRuns, "tick-changing-hidden",
                                "meter tick, all four levels changing, window hidden", 0, 20000,
                                [](int) { UpdateMeters(Desk); }, [](int) { TickFloor(); }));
        return;
    }

    SetCardLevels(ChangingLevels);
    Check(EveryMeterChanges(), "the changing levels do not change every meter");
    PrintRow(bench::Measure(s, BetweenRuns, "tick-changing-shown", "meter tick, all four levels changing, window shown",
                            2.0, 10000, [](int) { UpdateMeters(Desk); }, [](int) { DrawingTickFloor(); }));
    Pump();
    PrintRow(bench::Measure(s, BetweenRuns, "tick-changing-shown-platform",
                            "the same tick against its floor plus the window DC, the source DC and the invalidation "
                            "of each fader",
                            0, 10000, [](int) { UpdateMeters(Desk); }, [](int) { DrawingTickPlatformFloor(); }));
    Pump();
    // The tick invalidates the three faders; their paints follow at the next idle moment.
    PrintRow(bench::Measure(s, BetweenRuns, "tick-changing-painted",
                            "meter tick, all four levels changing, window shown, with the paints it causes", 0, 2000,
                            [](int) {
                                UpdateMeters(Desk);
                                UpdateWindow(Desk);
                            },
                            [](int) { DrawingTickFloor(); }));
    Pump();
}

// A drag step in the middle zone of the output strip's fader, alternating between two
// places so that both values change on every step.
void DragFigure(const bench::Settings& s)
{
    HWND fader = Panel->strips[1]->fader;
    SetForegroundWindow(Desk);
    Pump();
    Check(GetForegroundWindow() == Desk, "the desk's window is not the foreground window: a drag would do nothing");
    SendMessageA(fader, WM_MOUSEMOVE, 0, MAKELPARAM(22, 60));
    Pump();

    auto step = [fader](int i) {
        SendMessageA(fader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(22, (i & 1) ? 30 : 90));
        MSG msg;
        while (PeekMessageA(&msg, Desk, WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) DispatchMessageA(&msg);
        UpdateWindow(fader);
    };
    SimClearRequests();
    int32_t before = Settings.fader[1].left;
    step(0);
    Check(Settings.fader[1].left != before && RequestsOf(SetSettingsCommand) == 1,
          "a drag step did not change the output strip and send SetSettings");

    LPARAM packed = MAKELPARAM(3, 9);
    PrintRow(bench::Measure(s, BetweenRuns, "drag-step", "fader drag step: move, WM_VSCROLL, refresh, SetSettings, repaint",
                            3.0, 2000, step, [packed](int) {
                                SendMessageA(Floor.windows[0], SBM_SETPOS, 0, packed);
                                ControlBlitFloor(45, 132);
                            }));
    Pump();
    // What the road requires of the platform: the fader's posted notification taken from
    // the queue, the foreground test of a drag, the three invalidations of the refresh (the
    // fader's positions and its label's two texts) and a paint cycle of the fader's size.
    PrintRow(bench::Measure(s, BetweenRuns, "drag-step-platform",
                            "the same drag step against its floor plus a posted message taken from the queue, the "
                            "foreground test, three invalidations and a paint cycle",
                            0, 2000, step, [packed](int) {
                                PostMessageA(Floor.parent, WM_APP, 0, 0);
                                MSG msg;
                                while (PeekMessageA(&msg, Floor.parent, WM_APP, WM_APP, PM_REMOVE)) DispatchMessageA(&msg);
                                GetForegroundWindow();
                                SendMessageA(Floor.windows[0], SBM_SETPOS, 0, packed);
                                InvalidateRect(Floor.plain[0], nullptr, FALSE);
                                InvalidateRect(Floor.plain[1], nullptr, TRUE);
                                InvalidateRect(Floor.plain[1], nullptr, TRUE);
                                UpdateWindow(Floor.plain[0]);
                            }));
    Pump();
}

void RefreshFigure(const bench::Settings& s)
{
    PrintRow(bench::Measure(s, BetweenRuns, "full-refresh", "full refresh after \"&Factory Default\" (shadow of 0xFF bytes)",
                            2.0, 5000,
                            [](int) {
                                InvalidateShadow();
                                RefreshPanel(Panel, Desk);
                            },
                            [](int) { FullRefreshFloor(); }));
    SettingsShadow = Settings;
    Pump();
    // Every control that a full refresh sets asks for a paint: 7 switches, 3 faders and 6
    // label texts, each an invalidation.
    PrintRow(bench::Measure(s, BetweenRuns, "full-refresh-platform",
                            "the same refresh against its floor plus the invalidation by each of the 16 messages", 0,
                            5000,
                            [](int) {
                                InvalidateShadow();
                                RefreshPanel(Panel, Desk);
                            },
                            [](int) {
                                FullRefreshFloor();
                                for (int i = 0; i < 16; ++i) InvalidateRect(Floor.plain[i % 3], nullptr, FALSE);
                            }));
    SettingsShadow = Settings;
    Pump();
}

void PaintFigures(const bench::Settings& s)
{
    struct Control {
        const char* key;
        const char* title;
        HWND window;
    };
    const Control controls[] = {
        {"paint-fader", "composed paint of a fader (45 x 132)", Panel->masterFader},
        {"paint-switch", "composed paint of a switch (78 x 15)", Panel->boostSwitch},
        {"paint-label", "composed paint of a label (30 x 12)", Panel->masterLabel},
        {"paint-readout", "composed paint of the readout (36 x 14)", Panel->rateReadout},
    };
    for (const Control& c : controls) {
        RECT client;
        GetClientRect(c.window, &client);
        HWND window = c.window;
        int width = client.right;
        int height = client.bottom;
        PrintRow(bench::Measure(s, BetweenRuns, c.key, c.title, 0, 3000,
                                [window](int) {
                                    InvalidateRect(window, nullptr, FALSE);
                                    UpdateWindow(window);
                                },
                                [width, height](int) { ControlBlitFloor(width, height); }));
    }
}

// ---- the turning controls: a knob and a rotary dial on a host of their own ----

const char TurningHostClassName[] = "OstraBenchTurningHost";
const int KnobFaceSize = 48;
const int KnobMarkSize = 5;
const int DialFaceSize = 64;

// A 32-bit top-down DIB section with a pattern of many colours, as the skins are loaded.
HBITMAP PatternBitmap(int width, int height)
{
    BITMAPINFO info = KitPictureInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    DWORD* pixels = static_cast<DWORD*>(bits);
    for (int n = 0; n < width * height; ++n) pixels[n] = (static_cast<DWORD>(n) * 2654435761u) & 0xFFFFFF;
    return bitmap;
}

struct TurningWorld {
    HWND host = nullptr;
    HWND knob = nullptr;
    HWND dial = nullptr;
    HWND plain = nullptr;        // of the knob's size, its paint one blit
    HWND trivial = nullptr;      // a window of the dial's size with a DC of its own
    HDC own = nullptr;
    HeldPicture source;          // a face-sized DIB section, source of the floors' blits
    HeldPicture composed;        // a DIB section as the knob's off-screen picture
    HBITMAP bitmaps[4] = {};     // the host's: knob face, marker, focused marker, dial face
};

TurningWorld Turning;

// The host answers a knob as a knob's host does: it writes the reported value back.
LRESULT CALLBACK TurningHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL && lParam) {
        HWND control = reinterpret_cast<HWND>(lParam);
        SendMessageA(control, SBM_SETPOS, static_cast<WPARAM>(SendMessageA(control, SBM_GETPOS, 0, 0)), 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool CreateTurningWorld(HINSTANCE instance)
{
    WNDCLASSA host = {};
    host.lpfnWndProc = TurningHostProc;
    host.hInstance = instance;
    host.lpszClassName = TurningHostClassName;
    RegisterClassA(&host);

    Turning.source.Hold(PatternBitmap(DialFaceSize, DialFaceSize));
    Turning.composed.Hold(PatternBitmap(DialFaceSize, DialFaceSize));
    Turning.bitmaps[0] = PatternBitmap(KnobFaceSize, KnobFaceSize);
    Turning.bitmaps[1] = PatternBitmap(KnobMarkSize, KnobMarkSize);
    Turning.bitmaps[2] = PatternBitmap(KnobMarkSize, KnobMarkSize);
    Turning.bitmaps[3] = PatternBitmap(DialFaceSize, DialFaceSize);

    // Right of the floor's windows and clear of the desk's, which is centred.
    Turning.host = CreateWindowExA(0, TurningHostClassName, "turning", WS_POPUP, 700, 0, 300, 100, nullptr, nullptr,
                                   instance, nullptr);
    Turning.trivial = CreateWindowExA(0, TrivialClassName, "", WS_CHILD | WS_VISIBLE, 200, 0, DialFaceSize,
                                      DialFaceSize, Turning.host, nullptr, instance, nullptr);
    Turning.plain = CreateWindowExA(0, PlainClassName, "", WS_CHILD | WS_VISIBLE, 140, 0, KnobFaceSize,
                                    KnobFaceSize, Turning.host, nullptr, instance, nullptr);
    Turning.own = GetDC(Turning.trivial);

    // Created as a host creates them: hidden, the record filled, shown.
    Turning.knob = KitCreateControl<KnobState>(KnobClassName, instance, Turning.host, 1, 0, 0, KnobFaceSize,
                                               KnobFaceSize, [](KnobState* knob) {
                                                   knob->maxAngle = KnobSweepEnd;
                                                   knob->minAngle = -KnobSweepEnd;
                                                   knob->maxValue = 100;
                                                   knob->value = 50;
                                                   knob->angle = KnobAngleOf(50, 100);
                                                   knob->radius = 15;
                                                   knob->face = Turning.bitmaps[0];
                                                   knob->marker = Turning.bitmaps[1];
                                                   knob->focusMarker = Turning.bitmaps[2];
                                               });
    Turning.dial = KitCreateControl<RotaryState>(RotaryClassName, instance, Turning.host, 2, 60, 0, DialFaceSize,
                                                 DialFaceSize, [](RotaryState* dial) {
                                                     dial->maxValue = 100;
                                                     dial->minValue = 0;
                                                     dial->value = 50;
                                                     dial->centerX = DialFaceSize / 2;
                                                     dial->centerY = DialFaceSize / 2;
                                                     dial->faceAngle = 0;
                                                     dial->face = Turning.bitmaps[3];
                                                 });
    if (!Turning.knob || !Turning.dial) return false;
    ShowWindow(Turning.host, SW_SHOWNOACTIVATE);
    UpdateWindow(Turning.host);
    Pump();
    return true;
}

void DestroyTurningWorld()
{
    ReleaseDC(Turning.trivial, Turning.own);
    DestroyWindow(Turning.host);
    for (HBITMAP bitmap : Turning.bitmaps) DeleteObject(bitmap);
    Turning.source.Release();
    Turning.composed.Release();
}

// The blits of a knob's paint: its face and its marker into the off-screen picture, the
// picture to the window.
void KnobBlitsFloor()
{
    BitBlt(Turning.composed.dc, 0, 0, KnobFaceSize, KnobFaceSize, Turning.source.dc, 0, 0, SRCCOPY);
    BitBlt(Turning.composed.dc, 20, 7, KnobMarkSize, KnobMarkSize, Turning.source.dc, 0, 0, SRCCOPY);
    BitBlt(Turning.own, 0, 0, KnobFaceSize, KnobFaceSize, Turning.composed.dc, 0, 0, SRCCOPY);
}

// The blit of a dial's repaint: the turned face to the window.
void DialBlitFloor()
{
    BitBlt(Turning.own, 0, 0, DialFaceSize, DialFaceSize, Turning.source.dc, 0, 0, SRCCOPY);
}

// A knob dragged up and down by ten pixels a step (half a radian), its host writing each
// value back, and the paint that follows; a rotary dial turned by the wheel, 16 degrees a
// notch, repainting itself at once.
void TurningFigures(const bench::Settings& s)
{
    if (!CreateTurningWorld(GetModuleHandleA(nullptr))) {
        Problem("the knob and the rotary dial could not be created");
        DestroyTurningWorld();
        return;
    }
    HWND knob = Turning.knob;
    KnobState* knobState = KitState<KnobState>(knob);
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(24, 30));
    auto dragStep = [knob](int i) {
        SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(24, (i & 1) ? 30 : 20));
        MSG msg;
        while (PeekMessageA(&msg, Turning.host, WM_HSCROLL, WM_HSCROLL, PM_REMOVE)) DispatchMessageA(&msg);
        UpdateWindow(knob);
    };
    dragStep(0);
    Check(knobState->value == 60 && knobState->angle == KnobAngleOf(60, 100) && !GetUpdateRect(knob, nullptr, FALSE),
          "a knob drag step did not turn the knob, have its value written back and paint it");
    PrintRow(bench::Measure(s, BetweenRuns, "knob-drag-step",
                            "knob drag step: move, WM_HSCROLL, the host's SBM_SETPOS, repaint (48 x 48)", 0, 2000,
                            dragStep, [](int) { KnobBlitsFloor(); }));
    Pump();
    PrintRow(bench::Measure(s, BetweenRuns, "knob-drag-step-platform",
                            "the same knob drag step against its floor plus a posted message taken from the queue, "
                            "an invalidation and a paint cycle of the knob's size",
                            0, 2000, dragStep, [](int) {
                                KnobBlitsFloor();
                                PostMessageA(Turning.host, WM_APP, 0, 0);
                                MSG msg;
                                while (PeekMessageA(&msg, Turning.host, WM_APP, WM_APP, PM_REMOVE)) {
                                    DispatchMessageA(&msg);
                                }
                                InvalidateRect(Turning.plain, nullptr, FALSE);
                                UpdateWindow(Turning.plain);
                            }));
    SendMessageA(knob, WM_LBUTTONUP, 0, MAKELPARAM(24, 30));
    Pump();
    PrintPart("knob-paint", bench::MeasurePart(s, BetweenRuns, 2000, [knob](int) {
                  InvalidateRect(knob, nullptr, FALSE);
                  UpdateWindow(knob);
              }),
              "InvalidateRect and the paint of a knob (48 x 48)");
    RECT knobClient = {0, 0, KnobFaceSize, KnobFaceSize};
    PrintPart("draw-knob", bench::MeasurePart(s, BetweenRuns, 3000, [&](int) {
                  DrawKnob(knobState, Turning.own, &knobClient);
              }),
              "DrawKnob into a held window DC (the paint without BeginPaint)");

    HWND dial = Turning.dial;
    RotaryState* dialState = KitState<RotaryState>(dial);
    auto turn = [dial](int i) {
        SendMessageA(dial, WM_MOUSEWHEEL, MAKEWPARAM(0, (i & 1) ? -WHEEL_DELTA : WHEEL_DELTA), 0);
        // The dial's host reads the value from the notification; nothing to answer.
        MSG msg;
        while (PeekMessageA(&msg, Turning.host, WM_HSCROLL, WM_HSCROLL, PM_REMOVE)) {
        }
    };
    SetWheelStep(8);
    float before = dialState->faceAngle;
    turn(0);
    Check(dialState->faceAngle == before - 16 && !GetUpdateRect(dial, nullptr, FALSE),
          "a wheel notch did not turn the dial's face and repaint it at once");
    PrintRow(bench::Measure(s, BetweenRuns, "rotary-turn",
                            "rotary dial turned by a wheel notch, its face drawn turned at once (64 x 64)", 0, 2000,
                            turn, [](int) { DialBlitFloor(); }));
    Pump();
    PrintRow(bench::Measure(s, BetweenRuns, "rotary-turn-platform",
                            "the same turn against its floor plus the window DC taken and given back and a posted "
                            "message taken from the queue",
                            0, 2000, turn, [](int) {
                                HDC dc = GetDC(Turning.trivial);
                                ReleaseDC(Turning.trivial, dc);
                                DialBlitFloor();
                                PostMessageA(Turning.host, WM_APP, 0, 0);
                                MSG msg;
                                while (PeekMessageA(&msg, Turning.host, WM_APP, WM_APP, PM_REMOVE)) {
                                }
                            }));
    Pump();
    std::vector<DWORD> face(DialFaceSize * DialFaceSize, 0x00336699);
    std::vector<DWORD> turned(DialFaceSize * DialFaceSize);
    PrintPart("rotate-face", bench::MeasurePart(s, BetweenRuns, 3000, [&](int i) {
                  RotateFace(face.data(), turned.data(), DialFaceSize, DialFaceSize, 16.0f * static_cast<float>(i & 7));
              }),
              "RotateFace of 64 x 64 pixels in memory");
    RECT dialClient = {0, 0, DialFaceSize, DialFaceSize};
    PrintPart("draw-rotary", bench::MeasurePart(s, BetweenRuns, 3000, [&](int) {
                  DrawRotary(dialState, Turning.own, &dialClient);
              }),
              "DrawRotary into a held window DC: the face read, turned and copied");

    DestroyTurningWorld();
    Pump();
}

// Where the time of the drawing figures goes: their parts timed alone.
void Parts(const bench::Settings& s)
{
    HWND fader = Panel->masterFader;
    DualFaderState* state = KitState<DualFaderState>(fader);
    RECT client;
    GetClientRect(fader, &client);

    PrintPart("refresh-status", bench::MeasurePart(s, BetweenRuns, 20000, [](int) { RefreshStatus(); }),
              "RefreshStatus round trip (simulated card, fixed levels)");
    MixerSettings record = Settings;
    uint32_t words[4];
    PrintPart("programme", bench::MeasurePart(s, BetweenRuns, 300, [&](int i) {
                  ProgrammeLevels(record, static_cast<uint32_t>(i), words);
              }),
              "the simulated card's music synthesis for one tick (not part of any figure)");
    PrintPart("set-settings", bench::MeasurePart(s, BetweenRuns, 20000, [](int) { SetSettings(&Settings); }),
              "SetSettings round trip (simulated card, fixed levels)");
    PrintPart("noop-send", bench::MeasurePart(s, BetweenRuns, 20000, [](int) {
                  SendMessageA(Floor.windows[0], NoOpMessage, 0, 0);
              }),
              "one synchronous no-op message");
    PrintPart("level-to-db", bench::MeasurePart(s, BetweenRuns, 100000, [](int i) {
                  volatile int db = LevelToDb(static_cast<uint32_t>(i) * 7u);
                  (void)db;
              }),
              "LevelToDb");
    PrintPart("getdc-fader", bench::MeasurePart(s, BetweenRuns, 20000, [fader](int) {
                  ReleaseDC(fader, GetDC(fader));
              }),
              "GetDC and ReleaseDC of a shown fader");
    PrintPart("invalidate-fader", bench::MeasurePart(s, BetweenRuns, 20000, [fader](int) {
                  InvalidateRect(fader, nullptr, FALSE);
              }),
              "InvalidateRect of a shown fader");
    Pump();
    PrintPart("level-message", bench::MeasurePart(s, BetweenRuns, 5000, [fader](int i) {
                  SendMessageA(fader, PeakLevelsMessage, 0, (i & 1) ? MAKELPARAM(40, 60) : MAKELPARAM(43, 57));
              }),
              "a level message with new levels to a shown fader");
    Pump();
    PrintPart("bars-window", bench::MeasurePart(s, BetweenRuns, 5000, [&](int) {
                  HDC dc = GetDC(fader);
                  DrawFaderBars(state, dc, client.right, client.bottom);
                  ReleaseDC(fader, dc);
              }),
              "DrawFaderBars into the fader's window DC, with GetDC and ReleaseDC");
    PrintPart("bars-own", bench::MeasurePart(s, BetweenRuns, 5000, [&](int) {
                  DrawFaderBars(state, Floor.own[0], client.right, client.bottom);
              }),
              "DrawFaderBars into a held window DC");
    PrintPart("compose-fader", bench::MeasurePart(s, BetweenRuns, 3000, [&](int) {
                  DrawDualFader(state, Floor.own[0], &client);
              }),
              "DrawDualFader into a held window DC (the paint without BeginPaint)");
    PrintPart("kit-blit", bench::MeasurePart(s, BetweenRuns, 5000, [&](int) {
                  KitBlit(Floor.own[0], 0, 0, 45, 132, state->track, 0, 0);
              }),
              "KitBlit of the 45 x 132 track");
    PrintPart("raw-blit", bench::MeasurePart(s, BetweenRuns, 5000, [](int) { ControlBlitFloor(45, 132); }),
              "BitBlt of 45 x 132 from a held memory DC");
    PrintPart("offscreen", bench::MeasurePart(s, BetweenRuns, 5000, [&](int) {
                  KitOffscreen picture(Floor.own[0], 45, 132);
              }),
              "KitOffscreen of 45 x 132 made and freed");
    PrintPart("dc-null", bench::MeasurePart(s, BetweenRuns, 5000, [](int) { DeleteDC(CreateCompatibleDC(nullptr)); }),
              "CreateCompatibleDC(null) and DeleteDC");
    PrintPart("dc-window", bench::MeasurePart(s, BetweenRuns, 5000, [](int) { DeleteDC(CreateCompatibleDC(Floor.own[0])); }),
              "CreateCompatibleDC(window DC) and DeleteDC");
    PrintPart("dc-memory", bench::MeasurePart(s, BetweenRuns, 5000, [](int) { DeleteDC(CreateCompatibleDC(Floor.picture.dc)); }),
              "CreateCompatibleDC(memory DC) and DeleteDC");
    HDC scratch = CreateCompatibleDC(nullptr);
    PrintPart("select", bench::MeasurePart(s, BetweenRuns, 5000, [&](int) { SelectObject(scratch, SelectObject(scratch, state->track)); }),
              "SelectObject of a skin into a memory DC and back");
    DeleteDC(scratch);
    PrintPart("ccb-window", bench::MeasurePart(s, BetweenRuns, 5000, [](int) { DeleteObject(CreateCompatibleBitmap(Floor.own[0], 45, 132)); }),
              "CreateCompatibleBitmap(window DC) and DeleteObject");
    PrintPart("bitmap-size", bench::MeasurePart(s, BetweenRuns, 20000, [&](int) {
                  volatile LONG cx = KitBitmapSize(state->track).cx;
                  (void)cx;
              }),
              "KitBitmapSize (GetObject)");
    PrintPart("begin-end-paint", bench::MeasurePart(s, BetweenRuns, 5000, [](int) {
                  HWND w = Floor.windows[0];
                  InvalidateRect(w, nullptr, FALSE);
                  PAINTSTRUCT ps;
                  BeginPaint(w, &ps);
                  EndPaint(w, &ps);
              }),
              "InvalidateRect, BeginPaint and EndPaint of a trivial window");
    char text[32];
    PrintPart("label-settext", bench::MeasurePart(s, BetweenRuns, 5000, [&](int i) {
                  SendMessageA(Panel->masterLabel, WM_SETTEXT, 0,
                               reinterpret_cast<LPARAM>(MasterLevelText(i & 31, text)));
              }),
              "WM_SETTEXT of a value text to a shown label");
    Pump();
}

// ---- the desk at 2x: each figure against the same work at 1x plus one magnifying copy ----

const int BenchZoom = 2;
const UINT BenchZoomDpi = 192;  // Auto gives 2

// The desk laid out for a DPI as the program does when Windows says the DPI changed, its
// paints done. Outside the timing: before each run of a zoomed figure or of its floor.
void LayOutDeskFor(UINT dpi)
{
    if (MainZoomHost.dpi == dpi) return;
    RECT place;
    GetWindowRect(Desk, &place);
    SendMessageA(Desk, KitDpiChangedMessage, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
    RedrawWindow(Desk, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
}

void BeforeZoomedRun()
{
    BetweenRuns();
    LayOutDeskFor(BenchZoomDpi);
}

void BeforePlainRun()
{
    BetweenRuns();
    LayOutDeskFor(KitBaseDpi);
}

// One magnifying copy of a control-sized area: a width x height picture to the screen at
// 2x, every pixel a block (nearest neighbour), at the slot-th fader's place.
void MagnifyingCopy(int slot, int width, int height)
{
    StretchBlt(Floor.magnifiedDC, slot * 90, 0, BenchZoom * width, BenchZoom * height, Floor.picture.dc, 0, 0, width,
               height, SRCCOPY);
}

void ZoomedFigures(const bench::Settings& s)
{
    BeforeZoomedRun();
    RECT client;
    GetClientRect(Panel->masterFader, &client);
    Check(KitZoomOf(Desk) == BenchZoom && client.right == BenchZoom * 45 && client.bottom == BenchZoom * 132,
          "a change to 192 DPI did not lay the desk out at 2x");

    HWND master = Panel->masterFader;
    PrintRow(bench::MeasureFrom(s, BeforeZoomedRun, BeforePlainRun, "paint-fader-2x",
                                "composed paint of a fader at 2x (90 x 264 on screen), against its paint at 1x "
                                "plus one magnifying copy",
                                1.2, 3000,
                                [master](int) {
                                    InvalidateRect(master, nullptr, FALSE);
                                    UpdateWindow(master);
                                },
                                [master](int) {
                                    InvalidateRect(master, nullptr, FALSE);
                                    UpdateWindow(master);
                                    MagnifyingCopy(0, 45, 132);
                                }));
    Pump();

    SetCardLevels(ChangingLevels);
    PrintRow(bench::MeasureFrom(s, BeforeZoomedRun, BeforePlainRun, "tick-changing-shown-2x",
                                "meter tick, all four levels changing, window shown at 2x, against the same tick "
                                "at 1x plus one magnifying copy of each fader",
                                1.2, 10000, [](int) { UpdateMeters(Desk); },
                                [](int) {
                                    UpdateMeters(Desk);
                                    for (int slot = 0; slot < 3; ++slot) MagnifyingCopy(slot, 45, 132);
                                }));
    Pump();

    // The drag step of DragFigure, at the window's zoom: the same 1x places, the pointer at
    // the far corner of their blocks.
    HWND fader = Panel->strips[1]->fader;
    SetForegroundWindow(Desk);
    Pump();
    auto step = [fader](int i) {
        int zoom = KitZoomOf(fader);
        int y = (i & 1) ? 30 : 90;
        SendMessageA(fader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(22 * zoom + zoom - 1, y * zoom + zoom - 1));
        MSG msg;
        while (PeekMessageA(&msg, Desk, WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) DispatchMessageA(&msg);
        UpdateWindow(fader);
    };
    BeforeZoomedRun();
    SimClearRequests();
    int32_t before = Settings.fader[1].left;
    step(0);
    Check(Settings.fader[1].left != before && RequestsOf(SetSettingsCommand) == 1,
          "a drag step at 2x did not change the output strip and send SetSettings");
    PrintRow(bench::MeasureFrom(s, BeforeZoomedRun, BeforePlainRun, "drag-step-2x",
                                "fader drag step at 2x, against the same step at 1x plus one magnifying copy of "
                                "the fader",
                                1.2, 2000, step, [step](int i) {
                                    step(i);
                                    MagnifyingCopy(0, 45, 132);
                                }));
    BeforePlainRun();
}

void Figures(const bench::Settings& s)
{
    CreateFloorWorld(GetModuleHandleA(nullptr));

    TickFigures(s, false);
    ShowDesk();
    ShowFloorWorld();
    SetForegroundWindow(Desk);
    Pump();
    TickFigures(s, true);
    DragFigure(s);
    RefreshFigure(s);
    PaintFigures(s);
    TurningFigures(s);
    ZoomedFigures(s);
    Parts(s);

    DestroyFloorWorld();
}

// Private bytes after start and after a number of ticks with changing levels, window shown,
// each tick's paints done, as they are while the user watches the meters.
void MemoryFigure(int ticks)
{
    ShowDesk();
    SetCardLevels(ChangingLevels);
    PrintMemory("start", PrivateBytes(), "after start, window shown");
    int checkpoint = ticks / 10;
    for (int i = 1; i <= ticks; ++i) {
        UpdateMeters(Desk);
        Pump();
        if (i % 100 == 0) SimClearRequests();
        if (i == checkpoint) PrintMemory("early", PrivateBytes(), "after a tenth of the ticks");
    }
    PrintMemory("end", PrivateBytes(), "after every tick");

    // The same ticks again with the simulated card keeping every request for SimRequests, as
    // the tests have it (ostradesk-sim.exe keeps none): what that journal would cost a long run.
    SimClearRequests();
    SIZE_T before = PrivateBytes();
    for (int i = 1; i <= ticks; ++i) {
        UpdateMeters(Desk);
        Pump();
    }
    printf("MEM\tjournal\t%lu\t%lu\t%lu\tas many ticks again, the simulated card keeping every request\n",
           static_cast<unsigned long>(PrivateBytes() - before), static_cast<unsigned long>(SimRequests().size()),
           static_cast<unsigned long>(sizeof(SimRequest)));
    fflush(stdout);
    SimClearRequests();
}

// Ends the program as when its window is destroyed from outside.
int EndDesk()
{
    DestroyWindow(Desk);
    RunProgram(GetModuleHandleA(nullptr));
    return Problems.empty() ? 0 : 1;
}

// The program's own start (as WinMain runs it, the card from OSTRA_SIM), up to its hidden
// main window with the first apply sent; then its end, as when the window is destroyed.
int RunStart()
{
    unsigned long long entered = bench::NowUnixNanoseconds();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    BindProgramDevice();
    HWND window = StartProgram(instance);
    unsigned long long ready = bench::NowUnixNanoseconds();
    if (!window) {
        Problem("the program did not start");
        return 1;
    }
    bench::PrintReady(ready, entered);
    DestroyWindow(window);
    return RunProgram(instance);
}

// The start's steps one by one, as WinMain and WM_CREATE run them, on a plain hidden window
// in place of the main window: where the time from entry to ready goes.
int RunStartParts()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    double t = bench::Now();
    auto lap = [&t](const char* key, const char* title) {
        double now = bench::Now();
        Spread once;
        once.median = once.low = once.high = (now - t) * 1e6;
        PrintPart(key, once, title);
        t = now;
    };
    BindProgramDevice();
    OpenDevice();
    lap("start-device", "bind and open the simulated card");
    AppInstance = instance;
    KitStartup(instance);
    lap("start-kit", "KitStartup: the kit's classes (the process's first USER calls) and font");

    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "OstraBenchStart";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "OstraBenchStart", "start", WS_POPUP | WS_CAPTION, 0, 0, 245, 369, nullptr,
                                  LoadMenuA(instance, MAKEINTRESOURCEA(IDM_MAIN)), instance, nullptr);
    lap("start-window", "a plain hidden window with the main menu (the process's first window)");
    AddTrayIcon(window);
    lap("start-tray", "AddTrayIcon");
    PlaceMainWindow(window);
    lap("start-place", "PlaceMainWindow (the background skin, the registry)");
    StartMixer(instance, window, 0, 0);
    lap("start-mixer", "StartMixer (device work, the fourteen controls and their skins, the first apply)");
    SetTimer(window, MeterTimerId, MeterTimerPeriod, nullptr);
    lap("start-timer", "SetTimer");
    Shell_NotifyIconA(NIM_DELETE, &TrayIconData);
    HMENU menu = GetMenu(window);
    DestroyWindow(window);
    DestroyMenu(menu);
    KitShutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Settings settings;
    int memoryTicks = 0;
    bool start = false;
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--runs" && more) settings.runs = atoi(argv[++i]);
        else if (a == "--scale" && more) settings.scale = atof(argv[++i]);
        else if (a == "--memory" && more) memoryTicks = atoi(argv[++i]);
        else if (a == "--start") start = true;
        else if (a == "--start-parts") return RunStartParts();
        else if (a == "--smoke") smoke = true;
        else {
            fprintf(stderr, "usage: ostradesk-bench [--runs N] [--scale F] | --memory TICKS | --start | --smoke\n");
            return 2;
        }
    }
    if (settings.runs < 1) settings.runs = 1;
    if (start) return RunStart();
    if (!StartDesk()) return 1;
    if (smoke) {
        // Every figure and the memory pass once, with tiny counts: the benchmark still works.
        settings.runs = 1;
        settings.scale = 0.002;
        Figures(settings);
        MemoryFigure(20);
    } else if (memoryTicks > 0) {
        MemoryFigure(memoryTicks);
    } else {
        Figures(settings);
    }
    return EndDesk();
}
