// The zoom of the kit's top-level windows: the factor from a DPI, the process's DPI
// awareness, the zoomed windows, the pointer brought back to 1x and the 1x picture shown
// magnified.
#include "kit/zoom.h"

#include <windowsx.h>
#include <string.h>

#include <new>

#include "kit/kit.h"
#include "kit/systemcalls.h"

namespace {

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 and _PER_MONITOR_AWARE, and shcore's
// PROCESS_PER_MONITOR_DPI_AWARE.
const HANDLE PerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE PerMonitorAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
const int ProcessPerMonitorAware = 2;

// True when the system took the awareness, or answered that the process has one already.
bool AwarenessSettled(BOOL done) { return done || GetLastError() == ERROR_ACCESS_DENIED; }

UINT SystemDpi(HWND window)
{
    const KitSystemCalls& system = KitSystem();
    if (system.getDpiForWindow && window) {
        UINT dpi = system.getDpiForWindow(window);
        if (dpi) return dpi;
    }
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : KitBaseDpi;
}

// The zoomed top-level windows and their factors, packed at the front; a window that is
// not here has the factor 1. Looked up on every paint and mouse message of a control: a
// table in the process answers without asking the system, and with no window zoomed the
// answer is 1 at once.
struct ZoomedWindow {
    HWND root;
    int zoom;
};
const int MostZoomedWindows = 16;
ZoomedWindow Zoomed[MostZoomedWindows] = {};
int ZoomedCount = 0;

int FindZoomed(HWND root)
{
    for (int i = 0; i < ZoomedCount; ++i) {
        if (Zoomed[i].root == root) return i;
    }
    return -1;
}

// The two pictures of the last zoomed drawing, kept for the next drawing of the same size
// and zoom: a meter tick draws the same faders over and over, and making the pictures would
// cost more than the drawing. Lent to one drawing at a time; replaced by the pair of a
// drawing of another size or zoom; freed when the last zoomed window goes, or, if they are
// on loan then, when the drawing gives them back.
struct KeptPictures {
    KitOffscreen* picture;
    KitOffscreen* magnified;
    int zoom;
    bool lent;
};
KeptPictures Kept = {nullptr, nullptr, 1, false};

void FreeKeptPictures()
{
    if (Kept.lent) return;
    delete Kept.picture;
    delete Kept.magnified;
    Kept.picture = nullptr;
    Kept.magnified = nullptr;
}

void RemoveZoomed(int index)
{
    Zoomed[index] = Zoomed[ZoomedCount - 1];
    --ZoomedCount;
    if (ZoomedCount == 0) FreeKeptPictures();
}

// Windows destroyed without being forgotten give their entries back.
void DropDestroyedWindows()
{
    for (int i = ZoomedCount - 1; i >= 0; --i) {
        if (!IsWindow(Zoomed[i].root)) RemoveZoomed(i);
    }
}

int ZoomOfRoot(HWND root)
{
    int index = FindZoomed(root);
    return index < 0 ? 1 : Zoomed[index].zoom;
}

int ZoomWithinLimits(int zoom) { return zoom < KitLeastZoom ? KitLeastZoom : zoom > KitMostZoom ? KitMostZoom : zoom; }

// Every child at the new factor times its place and size at 1x. The children were placed
// at the old factor times theirs, so the division is exact.
void PlaceChildren(HWND root, int oldZoom, int newZoom)
{
    for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, root, reinterpret_cast<POINT*>(&place), 2);
        int x = KitUnzoom(place.left, oldZoom) * newZoom;
        int y = KitUnzoom(place.top, oldZoom) * newZoom;
        int width = (place.right - place.left) / oldZoom * newZoom;
        int height = (place.bottom - place.top) / oldZoom * newZoom;
        MoveWindow(child, x, y, width, height, FALSE);
    }
}

bool IsClientMouseMessage(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
    case WM_MOUSEHOVER:
        return true;
    default:
        return false;
    }
}

}  // namespace

UINT (*KitWindowDpi)(HWND window) = KitSystemWindowDpi;

int KitAutoZoom(UINT dpi)
{
    // Halves up: 144 DPI, one and a half times 96, gives 2.
    UINT nearest = (dpi + KitBaseDpi / 2) / KitBaseDpi;
    return ZoomWithinLimits(nearest > static_cast<UINT>(KitMostZoom) ? KitMostZoom : static_cast<int>(nearest));
}

int KitZoomOfChoice(DWORD choice, UINT dpi)
{
    if (choice >= static_cast<DWORD>(KitLeastZoom) && choice <= static_cast<DWORD>(KitMostZoom)) {
        return static_cast<int>(choice);
    }
    return KitAutoZoom(dpi);
}

void KitDeclareDpiAwareness()
{
    const KitSystemCalls& system = KitSystem();
    if (system.setProcessDpiAwarenessContext) {
        // A system that knows per-monitor awareness but not its second version answers
        // ERROR_INVALID_PARAMETER to the first call.
        if (AwarenessSettled(system.setProcessDpiAwarenessContext(PerMonitorAwareV2))) return;
        if (AwarenessSettled(system.setProcessDpiAwarenessContext(PerMonitorAware))) return;
    }
    if (system.setProcessDpiAwareness) {
        HRESULT result = system.setProcessDpiAwareness(ProcessPerMonitorAware);
        if (result == S_OK || result == E_ACCESSDENIED) return;
    }
    if (system.setProcessDpiAware) system.setProcessDpiAware();
}

UINT KitSystemWindowDpi(HWND window) { return SystemDpi(window); }

int KitSystemMetricForDpi(int index, UINT dpi)
{
    const KitSystemCalls& system = KitSystem();
    return system.getSystemMetricsForDpi ? system.getSystemMetricsForDpi(index, dpi) : GetSystemMetrics(index);
}

void KitFitWindowToClient(HWND window, int x, int y, int width, int height, DWORD style, DWORD exStyle, BOOL menu,
                          UINT dpi)
{
    const KitSystemCalls& system = KitSystem();
    RECT frame = {0, 0, width, height};
    if (!system.adjustWindowRectExForDpi || !system.adjustWindowRectExForDpi(&frame, style, menu, exStyle, dpi)) {
        AdjustWindowRectEx(&frame, style, menu, exStyle);
    }
    int outerWidth = frame.right - frame.left;
    int outerHeight = frame.bottom - frame.top;
    MoveWindow(window, x, y, outerWidth, outerHeight, FALSE);
    // A minimised window has no client area to measure.
    if (!menu || !GetMenu(window) || IsIconic(window)) return;
    RECT client;
    GetClientRect(window, &client);
    if (client.right != width || client.bottom != height) {
        MoveWindow(window, x, y, outerWidth + width - client.right, outerHeight + height - client.bottom, FALSE);
    }
}

int KitZoomOf(HWND window)
{
    if (ZoomedCount == 0) return 1;
    HWND root = GetAncestor(window, GA_ROOT);
    return ZoomOfRoot(root ? root : window);
}

bool KitZoomWindow(HWND root, int zoom)
{
    zoom = ZoomWithinLimits(zoom);
    DropDestroyedWindows();
    int oldZoom = ZoomOfRoot(root);
    if (oldZoom == zoom) return true;
    int index = FindZoomed(root);
    if (zoom == 1) {
        RemoveZoomed(index);
    } else if (index >= 0) {
        Zoomed[index].zoom = zoom;
    } else {
        if (ZoomedCount == MostZoomedWindows) return false;
        Zoomed[ZoomedCount].root = root;
        Zoomed[ZoomedCount].zoom = zoom;
        ++ZoomedCount;
    }
    PlaceChildren(root, oldZoom, zoom);
    RedrawWindow(root, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return true;
}

void KitForgetZoom(HWND root)
{
    int index = FindZoomed(root);
    if (index >= 0) RemoveZoomed(index);
}

int KitUnzoom(int value, int zoom)
{
    if (zoom <= 1) return value;
    return value >= 0 ? value / zoom : -((-value + zoom - 1) / zoom);
}

LPARAM KitUnzoomMouse(HWND window, UINT message, LPARAM lParam)
{
    if (!IsClientMouseMessage(message)) return lParam;
    int zoom = KitZoomOf(window);
    if (zoom == 1) return lParam;
    return MAKELPARAM(KitUnzoom(GET_X_LPARAM(lParam), zoom), KitUnzoom(GET_Y_LPARAM(lParam), zoom));
}

void KitMagnifyPixels(const DWORD* picture, int width, int height, int zoom, DWORD* magnified)
{
    size_t wide = static_cast<size_t>(width) * static_cast<size_t>(zoom);
    for (int y = 0; y < height; ++y) {
        const DWORD* from = picture + static_cast<size_t>(y) * static_cast<size_t>(width);
        DWORD* row = magnified + static_cast<size_t>(y) * static_cast<size_t>(zoom) * wide;
        DWORD* to = row;
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < zoom; ++k) *to++ = from[x];
        }
        for (int k = 1; k < zoom; ++k) memcpy(row + static_cast<size_t>(k) * wide, row, wide * sizeof(DWORD));
    }
}

void KitShrinkPixels(const DWORD* magnified, int width, int height, int zoom, DWORD* picture)
{
    size_t wide = static_cast<size_t>(width) * static_cast<size_t>(zoom);
    for (int y = 0; y < height; ++y) {
        const DWORD* row = magnified + static_cast<size_t>(y) * static_cast<size_t>(zoom) * wide;
        DWORD* to = picture + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) to[x] = row[static_cast<size_t>(x) * static_cast<size_t>(zoom)];
    }
}

KitZoomedDrawing::~KitZoomedDrawing() { Free(); }

HDC KitZoomedDrawing::Begin(HDC target, int factor, int width, int height, bool keepScreen)
{
    screen = target;
    zoom = 1;
    if (factor <= 1 || width <= 0 || height <= 0) return screen;
    if (!Kept.lent && Kept.picture && Kept.zoom == factor && Kept.picture->width == width &&
        Kept.picture->height == height) {
        picture = Kept.picture;
        magnified = Kept.magnified;
        Kept.lent = true;
    } else {
        picture = new (std::nothrow) KitOffscreen(screen, width, height);
        magnified = new (std::nothrow) KitOffscreen(screen, width * factor, height * factor);
    }
    if (!picture || !magnified || !picture->pixels || !magnified->pixels) {
        Free();
        return screen;
    }
    zoom = factor;
    if (keepScreen) {
        BitBlt(magnified->dc, 0, 0, magnified->width, magnified->height, screen, 0, 0, SRCCOPY);
        GdiFlush();
        KitShrinkPixels(magnified->pixels, width, height, zoom, picture->pixels);
    }
    return picture->dc;
}

void KitZoomedDrawing::Show(const RECT* areas, int count)
{
    if (zoom > 1) {
        // The drawing may still sit in GDI's batch: it reaches the pixels first.
        GdiFlush();
        KitMagnifyPixels(picture->pixels, picture->width, picture->height, zoom, magnified->pixels);
        if (areas) {
            for (int i = 0; i < count; ++i) {
                const RECT& a = areas[i];
                BitBlt(screen, a.left * zoom, a.top * zoom, (a.right - a.left) * zoom, (a.bottom - a.top) * zoom,
                       magnified->dc, a.left * zoom, a.top * zoom, SRCCOPY);
            }
        } else {
            magnified->CopyTo(screen, 0, 0);
        }
    }
    Free();
}

void KitZoomedDrawing::Free()
{
    if (Kept.lent && picture == Kept.picture) {
        Kept.lent = false;
        // The last zoomed window went while the pictures were on loan.
        if (ZoomedCount == 0) FreeKeptPictures();
    } else if (!Kept.lent && zoom > 1 && ZoomedCount > 0) {
        // Made well: kept for the next drawing in place of the pictures kept before.
        FreeKeptPictures();
        Kept.picture = picture;
        Kept.magnified = magnified;
        Kept.zoom = zoom;
    } else {
        delete picture;
        delete magnified;
    }
    picture = nullptr;
    magnified = nullptr;
    zoom = 1;
}

int KitHostZoom(const KitZoomHost& host) { return KitZoomOfChoice(host.choice, host.dpi); }

void KitLayOutZoomHost(const KitZoomHost& host, HWND window, int x, int y)
{
    int zoom = KitHostZoom(host);
    if (host.fitWindow) host.fitWindow(window, zoom, x, y);
    KitZoomWindow(window, zoom);
}

bool KitZoomChoiceOfCommand(const KitZoomHost& host, UINT command, DWORD* choice)
{
    UINT step = host.step ? host.step : 1;
    if (command < host.firstCommand) return false;
    UINT offset = command - host.firstCommand;
    // A window menu's command arrives with the system's four low bits.
    if (step % 16 == 0) offset &= ~0xFu;
    if (offset % step != 0 || offset / step > static_cast<UINT>(KitMostZoom)) return false;
    *choice = offset / step;
    return true;
}

bool KitChooseZoom(KitZoomHost* host, HWND window, UINT command)
{
    DWORD choice = 0;
    if (!KitZoomChoiceOfCommand(*host, command, &choice)) return false;
    host->choice = choice;
    RECT place;
    GetWindowRect(window, &place);
    KitLayOutZoomHost(*host, window, place.left, place.top);
    return true;
}

bool KitZoomDpiChanged(KitZoomHost* host, HWND window, WPARAM wParam, const RECT* suggested)
{
    UINT dpi = LOWORD(wParam);
    if (dpi == 0 || !suggested) return false;
    host->dpi = dpi;
    KitLayOutZoomHost(*host, window, suggested->left, suggested->top);
    return true;
}

void KitMarkZoomChoice(const KitZoomHost& host, HMENU menu)
{
    UINT step = host.step ? host.step : 1;
    UINT last = host.firstCommand + static_cast<UINT>(KitMostZoom) * step;
    DWORD choice = host.choice <= static_cast<DWORD>(KitMostZoom) ? host.choice : KitZoomAuto;
    // By command the system takes the group as the items from the first to the last one by
    // position in their pop-up, whatever the commands between them.
    CheckMenuRadioItem(menu, host.firstCommand, last, host.firstCommand + choice * step, MF_BYCOMMAND);
}
