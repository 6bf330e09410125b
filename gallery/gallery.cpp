// The gallery window: lays out the demos in a grid with their class names, logs the
// notifications of the controls and runs the demos' animation timer.
#include "gallery/gallery.h"

#include <objbase.h>
#include <stdio.h>

#include "gallery/gallery_resource.h"
#include "kit/access.h"
#include "kit/classes.h"
#include "kit/painted.h"
#include "kit/zoom.h"

const char GalleryClassName[] = "OSTRAKITGALLERY";

namespace {

const COLORREF GalleryBack = RGB(47, 53, 63);
const COLORREF CaptionInk = RGB(224, 219, 200);

// Layout: cells from left to right in rows no wider than RowWidth, each a caption line
// above its control, in registration order.
const int RowWidth = 960;
const int MinCellWidth = 128;
const int CaptionHeight = 16;
const int Margin = 12;
const int CellGap = 14;
const int LogHeight = 20;

struct GalleryLayout {
    int clientWidth;
    int clientHeight;
};

HBRUSH BackBrush = nullptr;
unsigned Ticks = 0;  // of the animation timer, since the gallery was created

// The zoom: the gallery's client size at 1x, its choice (of its own "&Zoom" menu, in its
// window menu, not kept) and DPI, and the font of its captions at the zoom (null at 1x,
// where they take the stock font).
SIZE BaseClient = {0, 0};
void FitGallery(HWND gallery, int zoom, int x, int y);
KitZoomHost GalleryZoom = {KitZoomAuto, KitBaseDpi, GalleryZoomFirstCommand, GalleryZoomCommandStep, FitGallery};
HFONT ZoomedFont = nullptr;
const char* const ZoomItems[] = {"&Auto", "&100 %", "&200 %", "&300 %", "&400 %"};

HFONT CaptionFont() { return ZoomedFont ? ZoomedFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

SIZE WindowSize(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    if (window) GetWindowRect(window, &rect);
    SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
    return size;
}

// Places every demo's caption and control; answers the client size the cells need. A
// control may size itself from its skin, so a cell is as wide as the control turns out.
GalleryLayout LayOutDemos(HINSTANCE instance, HWND gallery)
{
    int count = 0;
    const GalleryDemo* const* demos = GalleryDemos(&count);
    int x = Margin, y = Margin, rowHeight = 0, widest = 0;
    for (int i = 0; i < count; ++i) {
        const GalleryDemo* demo = demos[i];
        HWND caption = CreateWindowExA(0, "STATIC", demo->className, WS_CHILD | WS_VISIBLE | SS_LEFT, x, y,
                                       MinCellWidth - 4, CaptionHeight, gallery, nullptr, instance, nullptr);
        SendMessageA(caption, WM_SETFONT, reinterpret_cast<WPARAM>(CaptionFont()), FALSE);
        HWND control = demo->create(instance, gallery, GalleryFirstId + demo->row, x, y + CaptionHeight,
                                    demo->width, demo->height);
        // Screen readers name the control after its caption.
        if (control) KitSetAccessibleName(control, demo->className);
        SIZE size = WindowSize(control);
        int cellWidth = size.cx + CellGap > MinCellWidth ? size.cx + CellGap : MinCellWidth;
        if (x > Margin && x + cellWidth > RowWidth - Margin) {
            // Past the row's end: the cell opens the next row.
            y += CaptionHeight + rowHeight + CellGap;
            x = Margin;
            rowHeight = 0;
            SetWindowPos(caption, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (control) SetWindowPos(control, nullptr, x, y + CaptionHeight, 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        x += cellWidth;
        if (x > widest) widest = x;
        if (size.cy > rowHeight) rowHeight = size.cy;
    }
    GalleryLayout layout;
    layout.clientWidth = widest + Margin;
    layout.clientHeight = y + CaptionHeight + rowHeight + CellGap + LogHeight + Margin;
    return layout;
}

// A notification of a control: the host's answer, then the log line with the value read
// back. The control comes as its short handle, which the system accepts.
LRESULT OnNotification(HWND gallery, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    int id = GetWindowLongA(control, GWL_ID) & 0xFFFF;
    const GalleryDemo* demo = GalleryDemoOfRow(id - GalleryFirstId);
    if (!demo) return 0;
    if (demo->answer) demo->answer(gallery, control, message, wParam);
    char value[64] = "";
    if (demo->readBack) demo->readBack(control, value, sizeof(value));
    char line[160];
    GalleryLogText(message, wParam, id, value, line, sizeof(line));
    SetDlgItemTextA(gallery, GalleryLogId, line);
    return 0;
}

// The stock font's height at 96 DPI, times the zoom: the captions grow with the controls.
HFONT CreateZoomedFont(int zoom)
{
    LOGFONTA font = {};
    if (zoom == 1 || !GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font)) return nullptr;
    HDC screen = GetDC(nullptr);
    int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(KitBaseDpi) * zoom, screenDpi > 0 ? screenDpi : KitBaseDpi);
    font.lfWidth = 0;
    return CreateFontIndirectA(&font);
}

// The captions and the log line: the gallery's own children, which are not kit controls.
void SetCaptionFonts(HWND gallery)
{
    for (HWND child = GetWindow(gallery, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        if (id == 0 || id == GalleryLogId) {
            SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(CaptionFont()), TRUE);
        }
    }
}

// The gallery at a zoom: the window at (x, y) with Z times the 1x client area, the captions
// in a font Z times as high. The kit then puts every child at Z times its 1x place.
void FitGallery(HWND gallery, int zoom, int x, int y)
{
    KitFitWindowToClient(gallery, x, y, zoom * BaseClient.cx, zoom * BaseClient.cy,
                         static_cast<DWORD>(GetWindowLongA(gallery, GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongA(gallery, GWL_EXSTYLE)), FALSE, GalleryZoom.dpi);
    HFONT previous = ZoomedFont;
    ZoomedFont = CreateZoomedFont(zoom);
    SetCaptionFonts(gallery);
    if (previous) DeleteObject(previous);
}

void MarkZoomMenu(HWND gallery) { KitMarkZoomChoice(GalleryZoom, GetSystemMenu(gallery, FALSE)); }

// The "&Zoom" menu at the end of the window menu.
void AddZoomMenu(HWND gallery)
{
    HMENU zoom = CreatePopupMenu();
    for (int i = 0; i <= KitMostZoom; ++i) {
        AppendMenuA(zoom, MF_STRING, GalleryZoomFirstCommand + static_cast<UINT>(i) * GalleryZoomCommandStep,
                    ZoomItems[i]);
    }
    HMENU system = GetSystemMenu(gallery, FALSE);
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_POPUP, reinterpret_cast<UINT_PTR>(zoom), "&Zoom");
}

LRESULT OnSysCommand(HWND gallery, WPARAM wParam, LPARAM lParam)
{
    if (!KitChooseZoom(&GalleryZoom, gallery, static_cast<UINT>(wParam))) {
        return DefWindowProcA(gallery, WM_SYSCOMMAND, wParam, lParam);
    }
    MarkZoomMenu(gallery);
    return 0;
}

LRESULT OnDpiChanged(HWND gallery, WPARAM wParam, const RECT* suggested)
{
    if (KitZoomDpiChanged(&GalleryZoom, gallery, wParam, suggested)) MarkZoomMenu(gallery);
    return 0;
}

LRESULT OnCreate(HWND gallery, const CREATESTRUCTA* create)
{
    GalleryLayout layout = LayOutDemos(create->hInstance, gallery);
    HWND log = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, Margin,
                               layout.clientHeight - Margin - LogHeight, layout.clientWidth - 2 * Margin, LogHeight,
                               gallery, reinterpret_cast<HMENU>(static_cast<INT_PTR>(GalleryLogId)),
                               create->hInstance, nullptr);
    SendMessageA(log, WM_SETFONT, reinterpret_cast<WPARAM>(CaptionFont()), FALSE);
    BaseClient.cx = layout.clientWidth;
    BaseClient.cy = layout.clientHeight;
    GalleryZoom.choice = KitZoomAuto;
    GalleryZoom.dpi = KitWindowDpi(gallery);
    AddZoomMenu(gallery);
    RECT place;
    GetWindowRect(gallery, &place);
    KitLayOutZoomHost(GalleryZoom, gallery, place.left, place.top);
    MarkZoomMenu(gallery);
    Ticks = 0;
    SetTimer(gallery, GalleryTimerId, GalleryTickMs, nullptr);
    return 0;
}

LRESULT OnTimer(HWND gallery)
{
    ++Ticks;
    int count = 0;
    const GalleryDemo* const* demos = GalleryDemos(&count);
    for (int i = 0; i < count; ++i) {
        if (!demos[i]->tick) continue;
        HWND control = GetDlgItem(gallery, GalleryFirstId + demos[i]->row);
        if (control) demos[i]->tick(control, Ticks);
    }
    return 0;
}

// Captions and the log line: cream ink on the panel's colour.
LRESULT OnStaticColor(HDC dc)
{
    SetTextColor(dc, CaptionInk);
    SetBkColor(dc, GalleryBack);
    return reinterpret_cast<LRESULT>(BackBrush);
}

LRESULT OnDestroy(HWND gallery)
{
    KillTimer(gallery, GalleryTimerId);
    KitForgetZoom(gallery);
    PostQuitMessage(0);
    return 0;
}

// The captions' font outlives the captions, which are destroyed after the gallery's
// WM_DESTROY: it goes last.
LRESULT OnNcDestroy(HWND gallery)
{
    if (ZoomedFont) DeleteObject(ZoomedFont);
    ZoomedFont = nullptr;
    return DefWindowProcA(gallery, WM_NCDESTROY, 0, 0);
}

LRESULT CALLBACK GalleryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Menu and accelerator commands carry no control; the gallery has none.
        if (!lParam) return 0;
        return OnNotification(window, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        // The kit's double-click notification: wParam 0 and the control's short handle.
        // The gallery's own class takes no double clicks, so nothing else arrives here.
        return OnNotification(window, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == GalleryTimerId) return OnTimer(window);
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnStaticColor(reinterpret_cast<HDC>(wParam));
    case WM_DESTROY:
        return OnDestroy(window);
    case WM_NCDESTROY:
        return OnNcDestroy(window);
    case WM_SYSCOMMAND:
        return OnSysCommand(window, wParam, lParam);
    case KitDpiChangedMessage:
        return OnDpiChanged(window, wParam, reinterpret_cast<const RECT*>(lParam));
    default:
        if (KitIsPaintedQuery(message)) return KitAnswerPaintedQuery(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

void GalleryLogText(UINT message, WPARAM wParam, int id, const char* value, char* text, size_t size)
{
    const char* name = "WM_COMMAND";
    unsigned code = HIWORD(wParam);
    if (message != WM_COMMAND) {
        name = message == WM_HSCROLL ? "WM_HSCROLL" : message == WM_VSCROLL ? "WM_VSCROLL" : "WM_LBUTTONDBLCLK";
        code = LOWORD(wParam);
    }
    snprintf(text, size, "%s id=0x%04X code=%u value=%s", name, static_cast<unsigned>(id) & 0xFFFF, code,
             value ? value : "");
}

void ReadCheck(HWND control, char* text, size_t size)
{
    snprintf(text, size, "%d", static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0)));
}

void ReadPosition(HWND control, char* text, size_t size)
{
    snprintf(text, size, "%d", static_cast<int>(SendMessageA(control, SBM_GETPOS, 0, 0)));
}

void AnswerPositionBack(HWND, HWND control, UINT, WPARAM)
{
    LRESULT position = SendMessageA(control, SBM_GETPOS, 0, 0);
    SendMessageA(control, SBM_SETPOS, static_cast<WPARAM>(static_cast<DWORD>(position)), 0);
}

void AnswerCheckBack(HWND, HWND control, UINT, WPARAM)
{
    SendMessageA(control, BM_SETCHECK, SendMessageA(control, BM_GETCHECK, 0, 0), 0);
}

void ReadPositionPair(HWND control, char* text, size_t size)
{
    DWORD position = static_cast<DWORD>(SendMessageA(control, SBM_GETPOS, 0, 0));
    snprintf(text, size, "%d,%d", static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
}

const GalleryDemo* GalleryDemoOfRow(int row)
{
    int count = 0;
    const GalleryDemo* const* demos = GalleryDemos(&count);
    for (int i = 0; i < count; ++i) {
        if (demos[i]->row == row) return demos[i];
    }
    return nullptr;
}

HWND CreateGallery(HINSTANCE instance)
{
    if (!BackBrush) BackBrush = CreateSolidBrush(GalleryBack);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = GalleryWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = BackBrush;
    wc.lpszClassName = GalleryClassName;
    RegisterClassExA(&wc);
    char title[64] = "";
    LoadStringA(instance, IDS_GALLERY_TITLE, title, sizeof(title));
    HWND gallery = CreateWindowExA(0, GalleryClassName, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, 200, 200, nullptr, nullptr, instance, nullptr);
    if (gallery) ShowWindow(gallery, SW_SHOWNORMAL);
    return gallery;
}

int GalleryMain(HINSTANCE instance, int show)
{
    KitDeclareDpiAwareness();
    // The interface thread's COM apartment, where the controls' objects for screen readers
    // live (kit/access.h).
    HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    KitStartup(instance);
    HWND gallery = CreateGallery(instance);
    int code = 1;
    if (gallery) {
        ShowWindow(gallery, show);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        code = static_cast<int>(msg.wParam);
    }
    UnregisterClassA(GalleryClassName, instance);
    KitShutdown();
    if (BackBrush) DeleteObject(BackBrush);
    BackBrush = nullptr;
    if (SUCCEEDED(apartment)) CoUninitialize();
    return code;
}

int GalleryWave(unsigned tick, unsigned phase)
{
    unsigned t = tick + phase * 7;
    int beat = 100 - static_cast<int>((t % 15) * 7);     // a hit every half second, falling
    int swell = static_cast<int>((t / 3 + phase * 11) % 40);  // a slow rise, then a drop
    int level = beat - 40 + swell;
    return level < 0 ? 0 : level > 100 ? 100 : level;
}
