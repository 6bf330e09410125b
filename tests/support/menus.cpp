/*
 * Keeps a test from waiting on pop-up menus. A factory's result is the driver object itself,
 * because guaranteed copy elision lets a type with a deleted copy constructor be returned; Start,
 * run from the constructor, points Active at it, installs a WH_CALLWNDPROCRET hook on this thread
 * and starts a guard timer. The hook tracks open_, records each popup's check marks, then posts
 * keys or arms a one-shot step timer. The destructor unhooks, kills both timers and clears Active
 * if it still points here.
 */
#include "tests/support/menus.h"

namespace testui {

namespace {

// Menu positions start at 0, so negative values mark closing and running a step.
const int ClosePick = -1;
const int StepPick = -2;
const UINT GuardMs = 5000;
// The shortest timer, so the step runs as soon as the menu's loop dispatches timers.
const UINT StepMs = USER_TIMER_MINIMUM;

// One driver at a time: the hook and the timers find it here.
MenuDriver* Active = nullptr;

void PostKey(HWND window, WPARAM key)
{
    // Key-down with repeat count 1; the key-up lParam sets the previous-state and transition bits
    // with the same count.
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

std::vector<int> CheckedPositions(HMENU menu)
{
    std::vector<int> checked;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // States are read by position, matching the positions Pick counts in.
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) checked.push_back(i);
    }
    return checked;
}

}  // namespace

MenuDriver MenuDriver::Pick(int position) { return MenuDriver(position, nullptr); }
MenuDriver MenuDriver::Close() { return MenuDriver(ClosePick, nullptr); }
MenuDriver MenuDriver::WhileOpen(std::function<void(HMENU)> step) { return MenuDriver(StepPick, std::move(step)); }

MenuDriver::MenuDriver(int pick, std::function<void(HMENU)> step) : pick_(pick), step_(std::move(step)) { Start(); }

void MenuDriver::Start()
{
    Active = this;
    // A null module with this thread's id hooks only windows of this thread.
    hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, Hook, nullptr, GetCurrentThreadId());
    // With no window the timer calls GuardTimer directly whenever it is dispatched, including from
    // inside the menu's own loop, every GuardMs.
    guardTimer_ = SetTimer(nullptr, 0, GuardMs, GuardTimer);
}

MenuDriver::~MenuDriver()
{
    if (hook_) UnhookWindowsHookEx(hook_);
    if (guardTimer_) KillTimer(nullptr, guardTimer_);
    if (stepTimer_) KillTimer(nullptr, stepTimer_);
    if (Active == this) Active = nullptr;
}

LRESULT CALLBACK MenuDriver::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    // After the window has handled the message: the marks are those its menu shows.
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    MenuDriver* driver = Active;
    if (code == HC_ACTION && driver && call->message == WM_ENTERMENULOOP) driver->open_ = true;
    if (code == HC_ACTION && driver && call->message == WM_EXITMENULOOP) driver->open_ = false;
    if (code == HC_ACTION && driver && call->message == WM_INITMENUPOPUP) {
        HMENU menu = reinterpret_cast<HMENU>(call->wParam);
        driver->checked_.push_back(CheckedPositions(menu));
        // The menu's loop reads keys posted to any window of the thread.
        if (driver->pick_ == ClosePick) {
            PostKey(call->hwnd, VK_ESCAPE);
        } else if (driver->pick_ == StepPick) {
            driver->stepMenu_ = menu;
            driver->stepTimer_ = SetTimer(nullptr, 0, StepMs, StepTimer);
        } else {
            // The first Down selects the first item.
            for (int i = 0; i <= driver->pick_; ++i) PostKey(call->hwnd, VK_DOWN);
            PostKey(call->hwnd, VK_RETURN);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK MenuDriver::StepTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Killed first, so the step runs once for each menu that opens.
    KillTimer(nullptr, timer);
    MenuDriver* driver = Active;
    if (!driver) return;
    driver->stepTimer_ = 0;
    if (driver->step_) driver->step_(driver->stepMenu_);
}

void CALLBACK MenuDriver::GuardTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // Does nothing while no menu is open, so a slow test between menus is not cut off.
    if (!Active || !Active->open_) return;
    Active->timedOut_ = true;
    // EndMenu closes the thread's open menu and ends its loop.
    EndMenu();
}

}  // namespace testui
