// Driving the running program the way its user and the system do: the tray icon, the
// menu, the panel's switches and faders, the meter timer, hiding, and the end; and what the
// panel shows of the working record.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

namespace testsession {

// A press on the tray icon: the window shows and comes to the foreground.
void ShowFromTray(HWND window);
// The Close button: the window hides and stores its place and the applied record.
void HideWithClose(HWND window);
// n meter ticks, given to the main window as the timer gives them.
void Tick(HWND window, int n);
// The end from outside: WM_CLOSE reaches the window, the message loop runs to its end and
// the kit ends. Returns the program's exit code.
int EndWithClose(HWND window);

// Dispatches this thread's messages as the program's loop does: the accelerators of table
// 109 first, for the window each message is for.
void PumpAsTheProgram();

// A left click on a control; the switch's notification is dispatched to the main window.
void Click(HWND control);

// Every command of the main menu and the accelerator, "E&xit" aside: the wheel steps (and
// 32775), the seven latencies, "&Factory Default", "Always on &Top" twice, "&Lock" twice,
// the three rates in both modes, and 104. Returns the number of SetSettings requests they
// make: one per command, two for "&Factory Default", none for "Always on &Top".
int GiveEveryMenuCommand(HWND window);

// Shows the window from the tray, as the user must before touching the panel; then clicks
// the seven switches (the selected source twice), and on each fader drags a step in the
// left zone, lets go, turns the wheel over the right and the middle zone, and presses Up,
// Down and Space. Returns the number of notifications posted, each of which applies the
// record once.
int UseEveryPanelControl(HWND window);

// The panel's fourteen controls with their ids and their places and sizes at 1x, in
// creation order.
struct PanelPlace {
    HWND control;
    int id;
    RECT place;  // in the main window's client area
};
std::vector<PanelPlace> PanelPlaces();

// The text a label shows.
std::string LabelText(HWND label);

// The main window's title.
std::string Title(HWND window);

// Where the panel and the menu do not show the working record: "" when every switch,
// fader, label, menu group and the wheel step agree with Settings, else the first that does
// not. Meant for records whose words lie in their ranges.
std::string PanelDisagreement(HWND window);

}  // namespace testsession
