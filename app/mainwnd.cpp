#include "app/mainwnd.h"

#include <objbase.h>
#include <windowsx.h>

#include "app/hotkey.h"
#include "app/instance.h"
#include "app/menustate.h"
#include "app/oscserver.h"
#include "app/placement.h"
#include "app/presetmenu.h"
#include "app/traytip.h"
#include "app/undo.h"
#include "app/zoom.h"
#include "device/device.h"
#include "kit/classes.h"
#include "kit/keyboard.h"
#include "kit/kit.h"
#include "kit/painted.h"
#include "kit/zoom.h"
#include "mixer/commands.h"
#include "mixer/devicework.h"
#include "mixer/meters.h"
#include "mixer/panel.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "res/resource.h"

HWND MainWindow = nullptr;
HINSTANCE AppInstance = nullptr;
int AlwaysOnTop = 0;
NOTIFYICONDATAA TrayIconData;

const char MainWindowTitle[] = "OSTRA v3.2 control desk";
const char TrayTipTitle[] = "OSTRA v3.2 control desk";

namespace {

// The first version of the record, which every shell reads: 88 bytes in the 32-bit program.
const DWORD TrayIconDataSize = NOTIFYICONDATAA_V1_SIZE;
static_assert(sizeof(void*) != 4 || NOTIFYICONDATAA_V1_SIZE == 88, "the first tray record is 88 bytes");

char MainClassName[100];

// Broadcast by the shell when its taskbar is created: at its start (after ours, at logon)
// and after a crash or restart of Explorer, which loses every tray icon.
const char TaskbarCreatedName[] = "TaskbarCreated";
UINT TaskbarCreatedMessage = 0;

// The keyboard: the panel control that last held the focus, and the panel's UI state (the
// keyboard cues), kept here since the system's default procedure need not keep it.
HWND PanelFocus = nullptr;
WORD PanelUiState = 0;
// Where the pointer was when the panel was shown, while it has not moved since: the system
// reports a pointer that lies over a window just shown with a mouse move that is none.
POINT PointerAtShow = {};
bool PointerStillSinceShow = false;

LRESULT OnCreate(HWND hwnd)
{
    StartMainZoom(hwnd);
    AddTrayIcon(hwnd);
    MainWindow = hwnd;
    PlaceMainWindow(hwnd);
    // The focus mark stays hidden until the user presses a key.
    PanelFocus = nullptr;
    PanelUiState = UISF_HIDEFOCUS;
    StartMixer(AppInstance, hwnd, 0, 0);
    ZoomPanel(hwnd);
    ReadPresetsAgain();
    StartTrayTip();
    StartUndo();
    SetTimer(hwnd, MeterTimerId, MeterTimerPeriod, nullptr);
    StartOscServerIfChosen(hwnd);
    StartHotKey(hwnd);
    return 0;
}

void OnDestroy(HWND hwnd)
{
    StopHotKey(hwnd);
    StopUndo();
    StopTrayTip();
    StopOscServer();
    PostQuitMessage(0);
    KillTimer(hwnd, MeterTimerId);
    EndDeviceWork(hwnd);
    Shell_NotifyIconA(NIM_DELETE, &TrayIconData);
    KitForgetZoom(hwnd);
}

// The logon ends (or was about to): the device work ends either way. When the logon goes
// on after all, the work starts again and the working record goes back to the driver whole,
// so that the panel keeps controlling the card; if the card no longer answers, the meter tick
// stops and the bars rest, since nothing may read the status block of a closed device.
void OnEndSession(HWND hwnd, BOOL ending)
{
    EndDeviceWork(hwnd);
    if (!ending && StartDeviceWork(hwnd, GiveTheWorkingSettings) == RemoteDone) return;
    KillTimer(hwnd, MeterTimerId);
    RestMeters();
}

void RememberPanelFocus(HWND hwnd)
{
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd, focus)) PanelFocus = focus;
}

// The control that last held the focus; the first time, the first source switch.
HWND PanelFocusTarget(HWND hwnd)
{
    if (PanelFocus && IsWindow(PanelFocus) && IsChild(hwnd, PanelFocus)) return PanelFocus;
    if (Panel && Panel->sourceSwitch[0]) return Panel->sourceSwitch[0];
    return hwnd;
}

void HideAndSave(HWND hwnd)
{
    RememberPanelFocus(hwnd);
    ShowWindow(hwnd, SW_HIDE);
    SaveState(hwnd);
}

// Activated, the window gives the focus to the panel's control, as a dialog does; left, it
// remembers which one had it.
LRESULT OnActivate(HWND hwnd, WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) RememberPanelFocus(hwnd);
    else if (!HIWORD(wParam)) SetFocus(PanelFocusTarget(hwnd));
    return 0;
}

// The keys that reach the main window itself (its background has the focus): Tab and
// Shift+Tab go to the first or last tab stop, Esc hides as Close does.
LRESULT OnKeyDown(HWND hwnd, WPARAM key)
{
    KitShowFocusCues(hwnd);
    if (key == VK_TAB) {
        HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        HWND target = backwards && first ? GetNextDlgTabItem(hwnd, first, TRUE) : first;
        if (target) SetFocus(target);
    } else if (key == VK_ESCAPE) {
        HideAndSave(hwnd);
    }
    return 0;
}

// The keyboard cues of the panel: a change is kept and told to every control.
LRESULT OnChangeUiState(HWND hwnd, WPARAM change)
{
    WORD after = KitUiStateAfter(PanelUiState, change);
    if (after == PanelUiState) return 0;
    PanelUiState = after;
    KitTellChildrenUiState(hwnd, change);
    return 0;
}

// Whether a mouse move over the window is one: the pointer lies elsewhere than where it was
// when the panel was shown, or has moved since.
bool PointerMoved(HWND hwnd, LPARAM lParam)
{
    if (!PointerStillSinceShow) return true;
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &point);
    PointerStillSinceShow = point.x == PointerAtShow.x && point.y == PointerAtShow.y;
    return !PointerStillSinceShow;
}

// The hotkey shows the panel, or hides it when it is in front already; a repeat of the key
// held down does nothing.
void OnHotKey(HWND hwnd)
{
    if (!HotKeyPressed()) return;
    if (IsWindowVisible(hwnd) && !IsIconic(hwnd) && GetForegroundWindow() == hwnd) HideAndSave(hwnd);
    else ShowPanel(hwnd, true);
}

void ToggleAlwaysOnTop(HWND hwnd)
{
    AlwaysOnTop = !AlwaysOnTop;
    SetWindowPos(hwnd, AlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CheckMenuItem(GetMenu(hwnd), IDC_ALWAYS_ON_TOP, MF_BYCOMMAND | (AlwaysOnTop ? MF_CHECKED : MF_UNCHECKED));
}

LRESULT OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    switch (id) {
    case IDC_EXIT:
        HideAndSave(hwnd);
        return 0;
    case IDC_ALWAYS_ON_TOP:
        ToggleAlwaysOnTop(hwnd);
        return 0;
    case IDC_REMOTE_OSC:
        ToggleOscServer(hwnd);
        return 0;
    case IDC_HOTKEY:
        ToggleHotKey(hwnd);
        return 0;
    case IDCANCEL:
        // Esc on a panel control.
        HideAndSave(hwnd);
        return 0;
    case IDC_UNDO:
    case IDC_REDO:
        UndoFromMenu(hwnd, id == IDC_REDO);
        return 0;
    default:
        break;
    }
    if (ChooseZoom(hwnd, id)) return 0;
    // An accelerator's command carries 1 in the high word, and no control.
    if (PresetCommand(hwnd, id, HIWORD(wParam) == 1 && lParam == 0)) return 0;
    return HandleCommand(hwnd, id, reinterpret_cast<HWND>(lParam));
}

// A fader's notification: a change, or the end of a drag that lost the mouse.
LRESULT OnFaderScroll(HWND hwnd, WPARAM wParam, HWND control)
{
    if (LOWORD(wParam) == SB_ENDSCROLL) return HandleFaderDragEnd(control);
    return HandleFaderScroll(hwnd, control);
}

// The system cancels what the mouse is doing (a box or a dialog comes up): a panel control that
// holds the mouse lets it go, as the window itself would.
void OnCancelMode(HWND hwnd)
{
    HWND capture = GetCapture();
    if (capture && IsChild(hwnd, capture)) SendMessageA(capture, WM_CANCELMODE, 0, 0);
}

// The shell's new taskbar has no icons: the tray icon is added again, with its record as it
// was filled at the start.
LRESULT OnTaskbarCreated()
{
    Shell_NotifyIconA(NIM_ADD, &TrayIconData);
    ShowTrayTipAgain();
    return 0;
}

// A pop-up of the menu opens: its items show the state of their features (the window menu
// is the system's). The Config menu first asks again for a hotkey that another program held.
LRESULT OnInitMenuPopup(HWND hwnd, HMENU popup, LPARAM lParam)
{
    if (HIWORD(lParam)) return DefWindowProcA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), lParam);
    if (MenuHolds(popup, IDC_HOTKEY)) TakeFreedHotKey(hwnd);
    ShowMenuState(popup);
    return 0;
}

void OnTrayEvent(HWND hwnd, LPARAM lParam)
{
    UINT mouse = LOWORD(lParam);
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN) ShowPanel(hwnd, false);
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance)
{
    LoadStringA(instance, IDS_CLASS_NAME, MainClassName, sizeof(MainClassName));
    TaskbarCreatedMessage = RegisterWindowMessageA(TaskbarCreatedName);

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_LARGE));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN);
    wc.lpszClassName = MainClassName;
    wc.hIconSm = LoadSmallIcon(instance, KitSystemWindowDpi(nullptr));
    RegisterClassExA(&wc);

    return CreateWindowExA(0, MainClassName, MainWindowTitle, MainWindowStyle, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                           nullptr, nullptr, instance, nullptr);
}

HWND StartProgram(HINSTANCE instance)
{
    if (!OpenDevice()) return nullptr;
    AppInstance = instance;
    KitStartup(instance);

    HWND hwnd = CreateMainWindow(instance);
    if (!hwnd) {
        // The program ends here: nothing of the card or the kit stays open.
        CloseDevice();
        KitShutdown();
        return nullptr;
    }
    // The show command given to the process is ignored: the window always starts hidden.
    ShowWindow(hwnd, SW_HIDE);
    UpdateWindow(hwnd);
    return hwnd;
}

void DispatchProgramMessage(HACCEL accelerators, MSG* msg)
{
    // Accelerators are translated for the window each message is for, the one with the
    // keyboard focus, and their command is sent to that window: the main window itself, or
    // a panel control, which hands it on to the main window (kit/window.h).
    if (TranslateAcceleratorA(msg->hwnd, accelerators, msg)) return;
    TranslateMessage(msg);
    DispatchMessageA(msg);
}

int RunProgram(HINSTANCE instance)
{
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_MAIN));
    MSG msg = {};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchProgramMessage(accelerators, &msg);
    KitShutdown();
    return static_cast<int>(msg.wParam);
}

int ProgramMain(HINSTANCE instance)
{
    // Before any window: the system then neither stretches nor blurs the panel.
    KitDeclareDpiAwareness();
    // A start while the program runs shows the running program's panel and ends here.
    if (!ClaimInstance(instance)) return 0;
    // The interface thread's COM apartment, where the controls' objects for screen readers
    // live (kit/access.h).
    HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int code = StartProgram(instance) ? RunProgram(instance) : 0;
    if (SUCCEEDED(apartment)) CoUninitialize();
    ReleaseInstance();
    return code;
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(hwnd);
    case WM_DESTROY:
        OnDestroy(hwnd);
        return 0;
    case WM_PAINT:
        PaintBackground(hwnd);
        return 0;
    case WM_ENDSESSION:
        OnEndSession(hwnd, static_cast<BOOL>(wParam));
        return 0;
    case WM_COMMAND:
        return OnCommand(hwnd, wParam, lParam);
    case WM_SYSCOMMAND:
        // Compared whole: a value with any of the low four bits set is not Close.
        if (wParam == SC_CLOSE) {
            HideAndSave(hwnd);
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == MeterTimerId) UpdateMeters(hwnd);
        return 0;
    case WM_HSCROLL:
        return 0;
    case WM_VSCROLL:
        return OnFaderScroll(hwnd, wParam, reinterpret_cast<HWND>(lParam));
    case WM_CANCELMODE:
        OnCancelMode(hwnd);
        break;
    case WM_MOUSEMOVE:
        // Over the panel's own background the main window takes the focus back, which
        // clears a fader's highlighted thumbs; not before the pointer really moves.
        if (PointerMoved(hwnd, lParam) && GetForegroundWindow() == hwnd) SetFocus(hwnd);
        return 0;
    case TrayCallbackMessage:
        OnTrayEvent(hwnd, lParam);
        return 0;
    case WM_HOTKEY:
        if (wParam == static_cast<WPARAM>(HotKeyId)) OnHotKey(hwnd);
        return 0;
    case WM_INITMENUPOPUP:
        return OnInitMenuPopup(hwnd, reinterpret_cast<HMENU>(wParam), lParam);
    case WM_ACTIVATE:
        return OnActivate(hwnd, wParam);
    case WM_KEYDOWN:
        return OnKeyDown(hwnd, wParam);
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
        return OnChangeUiState(hwnd, wParam);
    case WM_QUERYUISTATE:
        return PanelUiState;
    case KitDpiChangedMessage:
        OnDpiChanged(hwnd, wParam, reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_COPYDATA:
        // A request of the command-line companion; wParam is the window that sent it.
        return AnswerRemoteRequest(hwnd, reinterpret_cast<HWND>(wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam));
    }
    // A registered message has no fixed number to switch on.
    if (message == TaskbarCreatedMessage && message != 0) return OnTaskbarCreated();
    if (KitIsPaintedQuery(message)) return KitAnswerPaintedQuery(hwnd);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HICON LoadSmallIcon(HINSTANCE instance, UINT dpi)
{
    return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_SMALL), IMAGE_ICON,
                                         KitSystemMetricForDpi(SM_CXSMICON, dpi),
                                         KitSystemMetricForDpi(SM_CYSMICON, dpi), 0));
}

void AddTrayIcon(HWND hwnd)
{
    ZeroMemory(&TrayIconData, sizeof(TrayIconData));
    TrayIconData.cbSize = TrayIconDataSize;
    TrayIconData.hWnd = hwnd;
    TrayIconData.uID = TrayIconId;
    TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    TrayIconData.uCallbackMessage = TrayCallbackMessage;
    TrayIconData.hIcon = LoadSmallIcon(AppInstance, MainZoomHost.dpi);
    lstrcpynA(TrayIconData.szTip, TrayTipTitle, sizeof(TrayIconData.szTip));
    Shell_NotifyIconA(NIM_ADD, &TrayIconData);
}

void SaveState(HWND hwnd)
{
    SavePlacement(hwnd);
    StoreAppliedSettings();
}

void EndDeviceWork(HWND hwnd)
{
    SavePlacement(hwnd);
    StopDeviceWork(KeepTheAppliedSettings);
}

void ShowPanel(HWND hwnd, bool byKeyboard)
{
    // A hotkey that another program held may be free by now.
    TakeFreedHotKey(hwnd);
    PointerStillSinceShow = GetCursorPos(&PointerAtShow) != FALSE;
    SendMessageA(hwnd, WM_CHANGEUISTATE, MAKEWPARAM(byKeyboard ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS), 0);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    // Already active, the window had no activation to give the focus with.
    if (GetForegroundWindow() == hwnd) SetFocus(PanelFocusTarget(hwnd));
}

void PaintBackground(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SIZE size = KitBitmapSize(BackgroundBitmap);
    // At the window's zoom, as the panel's controls: the picture's pixels as blocks.
    KitZoomedDrawing zoomed;
    HDC picture = zoomed.Begin(dc, KitZoomOf(hwnd), size.cx, size.cy, false);
    KitBlit(picture, 0, 0, size.cx, size.cy, BackgroundBitmap, 0, 0);
    zoomed.Show();
    EndPaint(hwnd, &ps);
}
