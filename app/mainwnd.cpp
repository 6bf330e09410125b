#include "app/mainwnd.h"

#include "app/instance.h"
#include "app/oscserver.h"
#include "app/placement.h"
#include "app/zoom.h"
#include "device/device.h"
#include "kit/classes.h"
#include "kit/kit.h"
#include "kit/zoom.h"
#include "mixer/commands.h"
#include "mixer/meters.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "res/resource.h"

HWND MainWindow = nullptr;
HINSTANCE AppInstance = nullptr;
int AlwaysOnTop = 0;
NOTIFYICONDATAA TrayIconData;

const char MainWindowTitle[] = "OSTRA v3.2 control desk";

namespace {

// The first version of the record, which every shell reads: 88 bytes in the 32-bit program.
const DWORD TrayIconDataSize = NOTIFYICONDATAA_V1_SIZE;
static_assert(sizeof(void*) != 4 || NOTIFYICONDATAA_V1_SIZE == 88, "the first tray record is 88 bytes");
const char TrayTip[] = "OSTRA v3.2 control desk";

char MainClassName[100];

// Broadcast by the shell when its taskbar is created: at its start (after ours, at logon)
// and after a crash or restart of Explorer, which loses every tray icon.
const char TaskbarCreatedName[] = "TaskbarCreated";
UINT TaskbarCreatedMessage = 0;

LRESULT OnCreate(HWND hwnd)
{
    StartMainZoom(hwnd);
    AddTrayIcon(hwnd);
    MainWindow = hwnd;
    PlaceMainWindow(hwnd);
    StartMixer(AppInstance, hwnd, 0, 0);
    ZoomPanel(hwnd);
    SetTimer(hwnd, MeterTimerId, MeterTimerPeriod, nullptr);
    StartOscServerIfChosen(hwnd);
    return 0;
}

void OnDestroy(HWND hwnd)
{
    StopOscServer();
    PostQuitMessage(0);
    KillTimer(hwnd, MeterTimerId);
    EndDeviceWork(hwnd);
    Shell_NotifyIconA(NIM_DELETE, &TrayIconData);
    KitForgetZoom(hwnd);
}

// Takes the device work up again after a logoff that did not happen, so that the panel
// keeps controlling the card. The working record goes back to the driver whole.
bool ResumeDeviceWork(HWND hwnd)
{
    if (!OpenDevice()) return false;
    BeginCardWork();
    InvalidateShadow();
    ApplySettings(hwnd);
    return true;
}

// The logon ends (or was about to): the device work ends either way. When the logon goes
// on after all, the work starts again; if the card no longer answers, the meter tick stops
// and the bars rest, since nothing may read the status block of a closed device.
void OnEndSession(HWND hwnd, BOOL ending)
{
    EndDeviceWork(hwnd);
    if (!ending && ResumeDeviceWork(hwnd)) return;
    KillTimer(hwnd, MeterTimerId);
    RestMeters();
}

void HideAndSave(HWND hwnd)
{
    ShowWindow(hwnd, SW_HIDE);
    SaveState(hwnd);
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
    default:
        if (IsZoomCommand(id)) {
            ChooseZoom(hwnd, id);
            return 0;
        }
        return HandleCommand(hwnd, id, reinterpret_cast<HWND>(lParam));
    }
}

// The shell's new taskbar has no icons: the tray icon is added again, with its record as it
// was filled at the start.
LRESULT OnTaskbarCreated()
{
    Shell_NotifyIconA(NIM_ADD, &TrayIconData);
    return 0;
}

void OnTrayEvent(HWND hwnd, LPARAM lParam)
{
    UINT mouse = LOWORD(lParam);
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        SetForegroundWindow(hwnd);
    }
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

int RunProgram(HINSTANCE instance)
{
    // Accelerators are translated for the window each message is for, the one with the
    // keyboard focus, and their command is sent to that window: Alt+"?" reaches the main
    // window only while it has the focus itself. While a panel control has it, the command
    // goes to that control, which ignores it.
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_MAIN));
    MSG msg = {};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateAcceleratorA(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    KitShutdown();
    return static_cast<int>(msg.wParam);
}

int ProgramMain(HINSTANCE instance)
{
    // Before any window: the system then neither stretches nor blurs the panel.
    KitDeclareDpiAwareness();
    // A start while the program runs shows the running program's panel and ends here.
    if (!ClaimInstance(instance)) return 0;
    int code = StartProgram(instance) ? RunProgram(instance) : 0;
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
        return HandleFaderScroll(hwnd, reinterpret_cast<HWND>(lParam));
    case WM_MOUSEMOVE:
        // Over the panel's own background the main window takes the focus back, which
        // clears a fader's highlighted thumbs.
        if (GetForegroundWindow() == hwnd) SetFocus(hwnd);
        return 0;
    case TrayCallbackMessage:
        OnTrayEvent(hwnd, lParam);
        return 0;
    case KitDpiChangedMessage:
        OnDpiChanged(hwnd, wParam, reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_COPYDATA:
        // A request of the command-line companion; wParam is the window that sent it.
        return AnswerRemoteRequest(hwnd, reinterpret_cast<HWND>(wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam));
    }
    // A registered message has no fixed number to switch on.
    if (message == TaskbarCreatedMessage && message != 0) return OnTaskbarCreated();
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
    TrayIconData.hIcon = LoadSmallIcon(AppInstance, MainWindowDpi);
    lstrcpynA(TrayIconData.szTip, TrayTip, sizeof(TrayIconData.szTip));
    Shell_NotifyIconA(NIM_ADD, &TrayIconData);
}

void SaveState(HWND hwnd)
{
    SavePlacement(hwnd);
    StoreAppliedSettings();
}

void EndDeviceWork(HWND hwnd)
{
    SaveState(hwnd);
    EndCardWork();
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
