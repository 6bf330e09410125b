// Zoom: a top-level window shows the kit's controls magnified by a whole factor Z, 1 to 4,
// so that skinned pixel art stays crisp on screens of high DPI. Every control keeps living
// at 1x: it draws its 1x picture, which is then copied to the screen with every pixel a
// Z x Z block (nearest neighbour), and the pointer's positions reach it divided by Z,
// rounded down. No class's own arithmetic knows of the zoom.
//
// The kit's shared window procedure (kit/window.h) calls into this unit from its paint
// path, its at-once drawing and where mouse messages enter; a host sets the zoom of its
// top-level window and sizes the window itself. A window that no host zoomed has Z = 1 and
// draws exactly as it always did.
#pragma once

#include <windows.h>

const int KitLeastZoom = 1;
const int KitMostZoom = 4;
// The DPI at which one pixel of a picture is one pixel of the screen.
const UINT KitBaseDpi = 96;
// The choice "Auto": the factor follows the window's DPI.
const DWORD KitZoomAuto = 0;
// WM_DPICHANGED, which the headers for older systems do not name: the low word of wParam is
// the window's new DPI, lParam the place (a RECT) the system suggests for the window.
const UINT KitDpiChangedMessage = 0x02E0;

// The factor for a DPI: dpi / 96 rounded to the nearest whole number, halves up, held
// within 1..4 (96 and 120 give 1; 144 to 192 give 2; 240 and 288 give 3; 384 gives 4).
int KitAutoZoom(UINT dpi);
// The factor of a choice: KitZoomAuto follows the DPI, 1 to 4 is that factor; any other
// value counts as Auto.
int KitZoomOfChoice(DWORD choice, UINT dpi);

// Declares the process aware of per-monitor DPI, with the newest call the system has,
// found at run time (per-monitor v2, else per-monitor, else system-aware), so that the
// system neither stretches nor blurs its windows. Call before any window exists. A call
// that fails (the process may be aware already) changes nothing, and the program goes on.
void KitDeclareDpiAwareness();

// The DPI the system gives a window: GetDpiForWindow where the system has it, else the
// screen's (LOGPIXELSX).
UINT KitSystemWindowDpi(HWND window);
// The DPI of a window as the kit and its hosts ask it: KitSystemWindowDpi, unless a test
// sets its own.
extern UINT (*KitWindowDpi)(HWND window);
// A metric of GetSystemMetrics at a DPI: GetSystemMetricsForDpi where the system has it,
// else the system's own metric.
int KitSystemMetricForDpi(int index, UINT dpi);

// Moves a top-level window to (x, y) and sizes it for a client area of width x height inside
// a frame of the style (and a menu bar when menu is TRUE), as the system draws them at the
// DPI (AdjustWindowRectExForDpi where the system has it). A menu bar that wraps onto more
// than one line takes rows from the client area that no reckoning foresees: when the
// window has its menu, a client area that still comes out otherwise is made up for.
void KitFitWindowToClient(HWND window, int x, int y, int width, int height, DWORD style, DWORD exStyle, BOOL menu,
                          UINT dpi);

// The zoom of a window: that of its top-level window (GetAncestor GA_ROOT), 1 unless a host
// zoomed it.
int KitZoomOf(HWND window);
// Zooms a top-level window: stores the factor (held within 1..4), places every child window
// at Z times its 1x place and size (its place under the previous factor, divided by it),
// and repaints the window with its children. The host sizes the window itself. False when
// the kit has no room to keep another zoomed window: it then stays at 1x.
bool KitZoomWindow(HWND root, int zoom);
// Forgets a zoomed window: its host calls it when the window is destroyed.
void KitForgetZoom(HWND root);

// What a host keeps of its top-level window's zoom, and the zoom's part of the host's menu:
// the user's choice and the window's DPI, which give the factor, and the commands of the
// menu that chooses it (Auto's, then one for each factor 1 to 4, `step` apart: 1 in a
// menu of the host's own; a multiple of 16 in a window menu, since WM_SYSCOMMAND keeps the
// low four bits for the system). The host lays the window itself out for a factor.
struct KitZoomHost {
    DWORD choice;       // KitZoomAuto, or a factor 1 to 4
    UINT dpi;           // the window's
    UINT firstCommand;  // Auto's command; factor Z's is firstCommand + Z * step
    UINT step;
    // Sizes and places the window for the factor, its outer top-left corner at (x, y).
    void (*fitWindow)(HWND window, int zoom, int x, int y);
};

// The factor of the host's choice at its DPI.
int KitHostZoom(const KitZoomHost& host);
// Lays the window out at the host's factor: the window first (so that the zoom's repaint
// covers the whole of its new client area), its corner at (x, y), then its controls.
void KitLayOutZoomHost(const KitZoomHost& host, HWND window, int x, int y);
// The choice a command of the host's menu names: true and *choice set, or false for any
// other command (a window menu's command compared without its low four bits).
bool KitZoomChoiceOfCommand(const KitZoomHost& host, UINT command, DWORD* choice);
// A command of the menu: the choice taken and the window laid out again where it is.
// False, and nothing changed, for any other command.
bool KitChooseZoom(KitZoomHost* host, HWND window, UINT command);
// WM_DPICHANGED (KitDpiChangedMessage): the new DPI (the low word of wParam) taken, and the
// window laid out at the place the system suggests. False, and nothing changed, for a
// message without a DPI or a place.
bool KitZoomDpiChanged(KitZoomHost* host, HWND window, WPARAM wParam, const RECT* suggested);
// The radio mark on the choice in force, in a menu that holds the commands (or one of its
// pop-ups does); the commands are consecutive items of one pop-up.
void KitMarkZoomChoice(const KitZoomHost& host, HMENU menu);

// A coordinate under the zoom, back at 1x: divided by the factor, rounded down, so that a
// point left of or above the window (under the mouse capture) stays there.
int KitUnzoom(int value, int zoom);
// A mouse message's lParam for a window's own handling: for the messages whose lParam is a
// position in the client area, that position at 1x (each coordinate unzoomed, kept as
// signed 16 bits); every other lParam as it came.
LPARAM KitUnzoomMouse(HWND window, UINT message, LPARAM lParam);

// Nearest-neighbour copies between 32-bit pictures, row by row from the top: a width x
// height picture to one of zoom x width by zoom x height, every pixel a zoom x zoom block;
// and back, each block read from its top-left pixel.
void KitMagnifyPixels(const DWORD* picture, int width, int height, int zoom, DWORD* magnified);
void KitShrinkPixels(const DWORD* magnified, int width, int height, int zoom, DWORD* picture);

// A drawing made at 1x and shown magnified. Begin answers the device context to draw the
// width x height picture into: at zoom 1 the screen's own, with nothing in between; above 1
// an off-screen picture, which starts as what the screen shows (shrunk back to 1x) when
// keepScreen asks for it. Show copies the picture to (0, 0) of the screen magnified, then
// gives the pictures back. While a window is zoomed the kit keeps one pair, that of the last
// drawing, and lends it to the next drawing of the same size and zoom; a drawing of another
// size or zoom makes a pair of its own, which then takes the kept pair's place (the kept
// one is freed). The kept pair is freed when the last zoomed window is forgotten
// (KitForgetZoom, a zoom back to 1, or a zoomed window found destroyed by KitZoomWindow),
// or, when a drawing has it on loan at that moment, as soon as the drawing gives it back;
// with no window zoomed a drawing's pair is freed at the end of the drawing. Should the
// pictures not be made, the drawing goes to the screen at 1x. A drawing that covers only
// some rectangles of the picture whole keeps no screen and shows only them:
// Show(areas, count), the areas at 1x.
struct KitOffscreen;
struct KitZoomedDrawing {
    KitZoomedDrawing() = default;
    ~KitZoomedDrawing();
    KitZoomedDrawing(const KitZoomedDrawing&) = delete;
    KitZoomedDrawing& operator=(const KitZoomedDrawing&) = delete;

    HDC Begin(HDC target, int factor, int width, int height, bool keepScreen);
    void Show(const RECT* areas = nullptr, int count = 0);

    HDC screen = nullptr;
    int zoom = 1;
    KitOffscreen* picture = nullptr;    // the 1x picture
    KitOffscreen* magnified = nullptr;  // the same, zoom times as wide and high

private:
    void Free();
};
