#include "app/zoom.h"

#include "app/mainwnd.h"
#include "app/placement.h"
#include "app/userprefs.h"
#include "kit/zoom.h"
#include "res/resource.h"

const char ZoomChoiceName[] = "Zoom";

DWORD MainZoomChoice = KitZoomAuto;
UINT MainWindowDpi = KitBaseDpi;

namespace {

// The panel at the zoom now in force, and the window at (x, y) with room for it.
void LayOutMainWindow(HWND hwnd, int x, int y)
{
    // The window first: the zoom's repaint then covers the whole of its new client area.
    SizeMainWindow(hwnd, x, y);
    KitZoomWindow(hwnd, MainZoom());
    RefreshZoomMenu(hwnd);
}

// The tray icon drawn for the new DPI; the shell is given it, then the old one is freed.
void ReplaceTrayIcon()
{
    HICON previous = TrayIconData.hIcon;
    TrayIconData.hIcon = LoadSmallIcon(AppInstance, MainWindowDpi);
    // The icon alone: the tip the shell shows stays as the tray tip last gave it.
    NOTIFYICONDATAA icon = TrayIconData;
    icon.uFlags = NIF_ICON;
    Shell_NotifyIconA(NIM_MODIFY, &icon);
    if (previous) DestroyIcon(previous);
}

}  // namespace

DWORD ReadZoomChoice()
{
    DWORD choice = UserDwordOr(ZoomChoiceName, KitZoomAuto);
    return choice <= static_cast<DWORD>(KitMostZoom) ? choice : KitZoomAuto;
}

int MainZoom() { return KitZoomOfChoice(MainZoomChoice, MainWindowDpi); }

void StartMainZoom(HWND hwnd)
{
    MainZoomChoice = ReadZoomChoice();
    MainWindowDpi = KitWindowDpi(hwnd);
}

void ZoomPanel(HWND hwnd)
{
    KitZoomWindow(hwnd, MainZoom());
    RefreshZoomMenu(hwnd);
}

void OnDpiChanged(HWND hwnd, WPARAM wParam, const RECT* suggested)
{
    UINT dpi = LOWORD(wParam);
    if (dpi == 0 || !suggested) return;
    MainWindowDpi = dpi;
    LayOutMainWindow(hwnd, suggested->left, suggested->top);
    ReplaceTrayIcon();
}

bool IsZoomCommand(int command)
{
    return command >= IDC_ZOOM_AUTO && command <= IDC_ZOOM_AUTO + KitMostZoom;
}

void ChooseZoom(HWND hwnd, int command)
{
    if (!IsZoomCommand(command)) return;
    MainZoomChoice = static_cast<DWORD>(command - IDC_ZOOM_AUTO);
    WriteUserDword(ZoomChoiceName, MainZoomChoice);
    RECT place;
    GetWindowRect(hwnd, &place);
    LayOutMainWindow(hwnd, place.left, place.top);
}

void RefreshZoomMenu(HWND hwnd)
{
    CheckMenuRadioItem(GetMenu(hwnd), IDC_ZOOM_AUTO, IDC_ZOOM_AUTO + KitMostZoom,
                       IDC_ZOOM_AUTO + static_cast<UINT>(MainZoomChoice), MF_BYCOMMAND);
}
