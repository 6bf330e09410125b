// Drives the pop-up menus that this thread opens, so that a test never waits for a person:
// when a menu opens (WM_INITMENUPOPUP has reached a window of the thread, which may have set
// the menu's marks) the driver notes which positions carry a check mark, then picks an item with the keyboard, closes the menu
// without a pick, or runs a step of the test while the menu is on screen. A guard timer
// ends any menu still open after a few seconds, so a failing test fails instead of hanging.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace testui {

class MenuDriver {
public:
    // What to do with each menu that opens (a factory's result is the driver itself).
    static MenuDriver Pick(int position);                             // Down to it, Return
    static MenuDriver Close();                                        // Escape
    static MenuDriver WhileOpen(std::function<void(HMENU)> step);     // the step, from the menu's loop
    ~MenuDriver();
    MenuDriver(const MenuDriver&) = delete;
    MenuDriver& operator=(const MenuDriver&) = delete;

    // Menus opened since the driver started, and the checked positions of each when it opened.
    int Opened() const { return static_cast<int>(checked_.size()); }
    const std::vector<std::vector<int>>& CheckedWhenOpened() const { return checked_; }
    // True when the guard timer had to end a menu.
    bool TimedOut() const { return timedOut_; }

private:
    MenuDriver(int pick, std::function<void(HMENU)> step);
    void Start();
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK StepTimer(HWND, UINT, UINT_PTR, DWORD);
    static void CALLBACK GuardTimer(HWND, UINT, UINT_PTR, DWORD);

    int pick_;
    std::function<void(HMENU)> step_;
    HMENU stepMenu_ = nullptr;
    HHOOK hook_ = nullptr;
    UINT_PTR stepTimer_ = 0;
    UINT_PTR guardTimer_ = 0;
    bool open_ = false;
    bool timedOut_ = false;
    std::vector<std::vector<int>> checked_;
};

}  // namespace testui
