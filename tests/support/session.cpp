/*
 * Drives the running program as a user would and checks its panel against the settings. Messages
 * go straight to the window procedures with SendMessageA, and testui::Pump or PumpAsTheProgram
 * then handles what those calls posted. The Use and Give helpers return how many notifications or
 * commands they caused, so tests can compare those counts with what the program did.
 * PanelDisagreement reads every switch, fader, label and menu mark in turn and names the first
 * that differs from Settings, or returns "" when all agree.
 */
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include "app/mainwnd.h"
#include "kit/kit.h"
#include "kit/smalltext.h"
#include "mixer/panel.h"
#include "mixer/refresh.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/ui.h"

namespace testsession {

void PumpAsTheProgram()
{
    // The main accelerators are loaded so that key messages are translated as in the program's own
    // loop.
    HACCEL accelerators = LoadAcceleratorsA(testprog::Instance(), MAKEINTRESOURCEA(IDA_MAIN));
    MSG msg;
    // At most 10000 messages are handled, so a window that keeps posting cannot hold the test; the
    // loop also stops as soon as the queue is empty.
    for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        DispatchProgramMessage(accelerators, &msg);
    }
}

namespace {

// wParam is the bare id, with a high word of 0, as for a command that comes from a menu.
void Command(HWND window, int id) { SendMessageA(window, WM_COMMAND, id, 0); }

// A point of a panel fader's client area: its three zones split at x = 13 and x = 31.
const int LeftZoneX = 3;
const int MiddleZoneX = 22;
const int RightZoneX = 40;
const int MiddleY = 66;  // value 6 of 12, 16 of 32

void Wheel(HWND fader, int x, int delta)
{
    POINT p = {x, MiddleY};
    ClientToScreen(fader, &p);
    // WM_MOUSEWHEEL carries screen coordinates, hence the conversion; the delta sits in wParam's
    // high word, and one notch is WHEEL_DELTA.
    SendMessageA(fader, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(p.x, p.y));
}

// The notifications: a drag step and the release, two wheel notches, and each of Up, Down and
// Space that moves a side (a key that moves none, Space always, makes the fader say nothing).
int UseFader(HWND fader)
{
    // A hover, a press at y 20 in the left zone, a drag to the middle and a release; the drag step
    // and the release are two of the initial four notifications.
    SendMessageA(fader, WM_MOUSEMOVE, 0, testui::Point(LeftZoneX, 20));
    SendMessageA(fader, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(LeftZoneX, 20));
    SendMessageA(fader, WM_MOUSEMOVE, MK_LBUTTON, testui::Point(LeftZoneX, MiddleY));
    SendMessageA(fader, WM_LBUTTONUP, 0, testui::Point(LeftZoneX, MiddleY));
    Wheel(fader, RightZoneX, WHEEL_DELTA);
    Wheel(fader, MiddleZoneX, -WHEEL_DELTA);
    int notifications = 4;
    for (WPARAM key : {VK_UP, VK_DOWN, VK_SPACE}) {
        LRESULT before = SendMessageA(fader, SBM_GETPOS, 0, 0);
        SendMessageA(fader, WM_KEYDOWN, key, 0);
        // Only a key that changes SBM_GETPOS is counted.
        if (SendMessageA(fader, SBM_GETPOS, 0, 0) != before) ++notifications;
    }
    testui::Pump();
    return notifications;
}

struct MenuMark {
    UINT item;
    int value;
};

// The marked item of a group, or "" when the marks are as the value wants them.
std::string GroupDisagreement(HWND window, const char* group, const MenuMark* marks, int count, int value)
{
    for (int i = 0; i < count; ++i) {
        // An item must be checked exactly when its value equals the group's value. With value 8 in
        // the wheel group, the 8 item must be checked and the 1, 2 and 4 items must not. When the
        // value matches no item, any checked item disagrees.
        if (testprog::MenuChecked(window, marks[i].item) != (marks[i].value == value)) {
            return std::string(group) + " mark of " + std::to_string(marks[i].value);
        }
    }
    return "";
}

bool IsOneOf(const std::string& text, const std::string& a, const std::string& b) { return text == a || text == b; }

}  // namespace

void ShowFromTray(HWND window)
{
    // The tray icon's callback: wParam is the icon id, and lParam is the mouse message, here a
    // left press.
    SendMessageA(window, TrayCallbackMessage, TrayIconId, WM_LBUTTONDOWN);
    testui::Pump();
}

void HideWithClose(HWND window)
{
    // A show before the hide's focus changes have all arrived would lose the foreground to
    // them.
    EXPECT_TRUE(testui::HideAndSettle(window, [window] { SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }))
        << "the foreground passes on after the hide";
}

void Tick(HWND window, int n)
{
    // Goes through the window procedure's WM_TIMER handling, unlike testprog::Ticks, which calls
    // UpdateMeters directly.
    for (int i = 0; i < n; ++i) SendMessageA(window, WM_TIMER, MeterTimerId, 0);
}

int EndWithClose(HWND window)
{
    // The close is posted rather than sent, so the message loop inside RunProgram handles it; the
    // result is whatever RunProgram returns.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return RunProgram(testprog::Instance());
}

void Click(HWND control)
{
    // Presses and releases at client point 5,5, then pumps whatever the click posted.
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(5, 5));
    SendMessageA(control, WM_LBUTTONUP, 0, testui::Point(5, 5));
    testui::Pump();
}

int GiveEveryMenuCommand(HWND window)
{
    const int applied[] = {
        IDC_WHEEL_2,     IDC_WHEEL_4,      IDC_WHEEL_8,      IDC_WHEEL_16,     IDC_WHEEL_1,
        IDC_LATENCY_48,  IDC_LATENCY_64,   IDC_LATENCY_128,  IDC_LATENCY_256,  IDC_LATENCY_512,
        IDC_LATENCY_2048, IDC_LATENCY_1024, IDC_RATE_LOCK,   IDC_RATE_48000,   IDC_RATE_32000,
        IDC_RATE_44100,  IDC_RATE_LOCK,    IDC_REAPPLY,
    };
    // Order matters: the last command of each group is IDC_WHEEL_1, IDC_LATENCY_1024 and
    // IDC_RATE_44100, and IDC_RATE_LOCK is given once before the rates and once after them.
    for (int id : applied) Command(window, id);
    Command(window, IDC_ALWAYS_ON_TOP);
    Command(window, IDC_ALWAYS_ON_TOP);
    Command(window, IDC_FACTORY_DEFAULT);
    // The 18 entries of applied plus 2 make 20.
    return static_cast<int>(sizeof(applied) / sizeof(applied[0])) + 2;
}

int UseEveryPanelControl(HWND window)
{
    // The panel is shown first, so the clicks and the fader input reach controls on a visible
    // window.
    ShowFromTray(window);
    int notifications = 0;
    // sourceSwitch[0] is clicked twice in a row, and each click counts one notification.
    for (HWND control : {Panel->sourceSwitch[2], Panel->sourceSwitch[0], Panel->sourceSwitch[0],
                         Panel->sourceSwitch[1], Panel->sourceSwitch[3], Panel->boostSwitch, Panel->phantomSwitch,
                         Panel->monitorSwitch}) {
        Click(control);
        ++notifications;
    }
    for (HWND fader : {Panel->strips[0]->fader, Panel->strips[1]->fader, Panel->masterFader}) {
        // Each fader adds between 4 and 7: four for the drag and the wheel, plus up to three for
        // the keys.
        notifications += UseFader(fader);
    }
    return notifications;
}

std::vector<PanelPlace> PanelPlaces()
{
    // Each entry pairs a panel control with a number and a rectangle, in the order PanelPlace
    // declares its fields.
    return {
        {Panel->sourceSwitch[0], 0x610, {40, 94, 118, 105}},
        {Panel->sourceSwitch[1], 0x611, {40, 108, 118, 119}},
        {Panel->sourceSwitch[2], 0x612, {40, 122, 118, 133}},
        {Panel->sourceSwitch[3], 0x613, {40, 136, 118, 147}},
        {Panel->boostSwitch, 0x620, {128, 94, 206, 109}},
        {Panel->phantomSwitch, 0x630, {128, 112, 206, 126}},
        {Panel->monitorSwitch, 0x640, {128, 130, 209, 145}},
        {Panel->strips[0]->fader, 0x700, {36, 172, 81, 304}},
        {Panel->strips[0]->label, 0x800, {42, 308, 70, 320}},
        {Panel->strips[1]->fader, 0x701, {102, 172, 147, 304}},
        {Panel->strips[1]->label, 0x801, {108, 308, 136, 320}},
        {Panel->masterFader, 0x702, {168, 172, 213, 304}},
        {Panel->masterLabel, 0x902, {174, 308, 204, 320}},
        {Panel->rateReadout, 0x900, {174, 349, 210, 363}},
    };
}

std::string LabelText(HWND label)
{
    // A window with no small-text state reads as "".
    const SmallTextState* state = KitState<SmallTextState>(label);
    return state ? state->text : "";
}

std::string Title(HWND window)
{
    char text[64] = {};
    // Titles longer than 63 characters are cut.
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

std::string PanelDisagreement(HWND window)
{
    // Settings is the program's current record; each check below compares against it and returns
    // at the first mismatch.
    const MixerSettings& s = Settings;
    for (int i = 0; i < 4; ++i) {
        // BM_GETCHECK gives 1 when checked; exactly the switch whose index equals inputSource must
        // be checked.
        if (SendMessageA(Panel->sourceSwitch[i], BM_GETCHECK, 0, 0) != (s.inputSource == i ? 1 : 0)) {
            return "source switch " + std::to_string(i);
        }
    }
    if (SendMessageA(Panel->boostSwitch, BM_GETCHECK, 0, 0) != s.micBoost) return "boost switch";
    if (SendMessageA(Panel->phantomSwitch, BM_GETCHECK, 0, 0) != s.phantom) return "phantom switch";
    if (SendMessageA(Panel->monitorSwitch, BM_GETCHECK, 0, 0) != s.inputMonitor) return "monitor switch";

    struct Fader {
        HWND fader, label;
        int32_t left, right;
        char* (*text)(int, char*);
    } faders[] = {
        {Panel->strips[0]->fader, Panel->strips[0]->label, s.fader[0].left, s.fader[0].right, StripGainText},
        {Panel->strips[1]->fader, Panel->strips[1]->label, s.fader[1].left, s.fader[1].right, StripGainText},
        {Panel->masterFader, Panel->masterLabel, s.masterLeft, s.masterRight, MasterLevelText},
    };
    for (const Fader& f : faders) {
        std::string name = "fader " + std::to_string(GetWindowLongA(f.fader, GWL_ID));
        // The position packs left into the low word and right into the high word: left 8 and right
        // 4 must read 0x00040008.
        if (SendMessageA(f.fader, SBM_GETPOS, 0, 0) != MAKELONG(f.left, f.right)) return name;
        char left[32], right[32];
        // One label serves both sides: it shows the side that moved last.
        if (!IsOneOf(LabelText(f.label), f.text(f.left, left), f.text(f.right, right))) return name + " label";
    }

    const MenuMark wheel[] = {{IDC_WHEEL_1, 1}, {IDC_WHEEL_2, 2}, {IDC_WHEEL_4, 4}, {IDC_WHEEL_8, 8}};
    const MenuMark latency[] = {{IDC_LATENCY_48, 48},   {IDC_LATENCY_64, 64},     {IDC_LATENCY_128, 128},
                                {IDC_LATENCY_256, 256}, {IDC_LATENCY_512, 512},   {IDC_LATENCY_1024, 1024},
                                {IDC_LATENCY_2048, 2048}};
    const MenuMark rate[] = {{IDC_RATE_48000, 48000}, {IDC_RATE_44100, 44100}, {IDC_RATE_32000, 32000}};
    // The groups are checked in turn, and only the first disagreement found is reported.
    std::string menu = GroupDisagreement(window, "wheel", wheel, 4, s.wheelStep);
    if (menu.empty()) menu = GroupDisagreement(window, "latency", latency, 7, s.latency);
    if (menu.empty()) menu = GroupDisagreement(window, "rate", rate, 3, s.sampleRate);
    if (!menu.empty()) return menu;
    if (testprog::MenuText(window, IDC_RATE_LOCK) != (s.rateLock ? "Lock" : "Auto")) return "lock item";
    // The 44100 item must be grayed exactly when the rate is not locked.
    if (testprog::MenuGrayed(window, IDC_RATE_44100) != (s.rateLock == 0)) return "rate items";
    // The program's own WheelStep value must also match the record.
    if (WheelStep != s.wheelStep) return "wheel step";
    return "";
}

}  // namespace testsession
