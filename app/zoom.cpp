#include "app/zoom.h"

#include "app/mainwnd.h"
#include "app/placement.h"
#include "app/userprefs.h"
#include "res/resource.h"

// The menu's five commands follow each other: Auto, then each factor at Auto's id plus it.
static_assert(IDC_ZOOM_100 == IDC_ZOOM_AUTO + 1 && IDC_ZOOM_200 == IDC_ZOOM_AUTO + 2 &&
                  IDC_ZOOM_300 == IDC_ZOOM_AUTO + 3 && IDC_ZOOM_400 == IDC_ZOOM_AUTO + KitMostZoom,
              "the zoom commands are contiguous, Auto's first");

const char ZoomChoiceName[] = "Zoom";

namespace {

// The window at (x, y) with room for the panel at the zoom.
void FitMainWindow(HWND hwnd, int, int x, int y) { SizeMainWindow(hwnd, x, y); }

// The tray icon drawn for the new DPI; the shell is given it, then the old one is freed.
void ReplaceTrayIcon()
{
    HICON previous = TrayIconData.hIcon;
    TrayIconData.hIcon = LoadSmallIcon(AppInstance, MainZoomHost.dpi);
    // The icon alone: the tip the shell shows stays as the tray tip last gave it.
    NOTIFYICONDATAA icon = TrayIconData;
    icon.uFlags = NIF_ICON;
    Shell_NotifyIconA(NIM_MODIFY, &icon);
    if (previous) DestroyIcon(previous);
}

}  // namespace

KitZoomHost MainZoomHost = {KitZoomAuto, KitBaseDpi, IDC_ZOOM_AUTO, 1, FitMainWindow};

DWORD ReadZoomChoice()
{
    DWORD choice = UserDwordOr(ZoomChoiceName, KitZoomAuto);
    return choice <= static_cast<DWORD>(KitMostZoom) ? choice : KitZoomAuto;
}

int MainZoom() { return KitHostZoom(MainZoomHost); }

void StartMainZoom(HWND hwnd)
{
    MainZoomHost.choice = ReadZoomChoice();
    MainZoomHost.dpi = KitWindowDpi(hwnd);
}

void ZoomPanel(HWND hwnd) { KitZoomWindow(hwnd, MainZoom()); }

void OnDpiChanged(HWND hwnd, WPARAM wParam, const RECT* suggested)
{
    if (KitZoomDpiChanged(&MainZoomHost, hwnd, wParam, suggested)) ReplaceTrayIcon();
}

bool ChooseZoom(HWND hwnd, int command)
{
    if (!KitChooseZoom(&MainZoomHost, hwnd, static_cast<UINT>(command))) return false;
    WriteUserDword(ZoomChoiceName, MainZoomHost.choice);
    return true;
}
