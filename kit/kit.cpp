// What the kit's classes share: the state record in the user-data slot, the creation of a
// control, focus on hover, notifications, blits.
#include "kit/kit.h"

#include <limits.h>

#include "kit/kitmath.h"

HINSTANCE KitInstance = nullptr;
HFONT KitFont = nullptr;
int WheelStep = 8;

void SetWheelStep(int step) { WheelStep = step; }

long long KitWheelNotch(WPARAM wParam)
{
    return GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? WheelStep : -static_cast<long long>(WheelStep);
}

void KitTrace(const char*, ...) {}

LRESULT KitCreateState(HWND window, size_t size)
{
    // Zero-filled, so that a record is never read with stray handles or counts, even by a
    // window that its creation function has not filled yet.
    void* record = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
    if (!record) return -1;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    return 0;
}

void* KitGetState(HWND window) { return reinterpret_cast<void*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void KitFreeState(HWND window)
{
    void* record = KitGetState(window);
    if (!record) return;
    HeapFree(GetProcessHeap(), 0, record);
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

HWND KitCreateHidden(const char* className, HINSTANCE instance, HWND parent, int id, int x, int y, int width,
                     int height)
{
    return CreateWindowExA(0, className, "", WS_CHILD, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

void KitFocusIfParentForeground(HWND window)
{
    if (GetParent(window) == GetForegroundWindow()) SetFocus(window);
}

int KitSaturate(long long value)
{
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

int KitClampInto(long long value, int low, int high)
{
    if (value < low) value = low;
    if (value > high) value = high;
    return static_cast<int>(value);
}

LPARAM ShortHandle(HWND window) { return static_cast<LPARAM>(reinterpret_cast<UINT_PTR>(window) & 0xFFFF); }

void KitNotifyCommand(HWND window, WORD code)
{
    WORD id = static_cast<WORD>(GetWindowLongA(window, GWL_ID) & 0xFFFF);
    PostMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(id, code), ShortHandle(window));
}

void KitNotifyScroll(HWND window, UINT message, WPARAM wParam)
{
    PostMessageA(GetParent(window), message, wParam, ShortHandle(window));
}

void KitNotifyPosition(HWND window, UINT message, WORD code, int value)
{
    KitNotifyScroll(window, message, MAKEWPARAM(code, LOWORD(value)));
}

void KitNotifyDoubleClick(HWND window) { PostMessageA(GetParent(window), WM_LBUTTONDBLCLK, 0, ShortHandle(window)); }

SIZE KitBitmapSize(HBITMAP bitmap)
{
    SIZE size = {0, 0};
    BITMAP header = {};
    if (bitmap && GetObjectA(bitmap, sizeof(header), &header)) {
        size.cx = header.bmWidth;
        size.cy = header.bmHeight;
    }
    return size;
}

void KitBlit(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int sourceX, int sourceY)
{
    if (!bitmap || width <= 0 || height <= 0) return;
    KitBitmapSource source(dc);
    source.Copy(dc, x, y, width, height, bitmap, sourceX, sourceY);
}

KitBitmapSource::KitBitmapSource(HDC target) : dc(CreateCompatibleDC(target)) {}

KitBitmapSource::~KitBitmapSource()
{
    if (original) SelectObject(dc, original);
    DeleteDC(dc);
}

void KitBitmapSource::Copy(HDC target, int x, int y, int width, int height, HBITMAP bitmap, int sourceX,
                           int sourceY)
{
    if (!bitmap || width <= 0 || height <= 0) return;
    // A selection that fails leaves the DC as it was, so the first one that succeeds is the
    // one that hands back the DC's own bitmap.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    if (previous && !original) original = previous;
    BitBlt(target, x, y, width, height, dc, sourceX, sourceY, SRCCOPY);
}

// The product goes through a double in memory, so that the x87 unit's wider registers
// cannot move a border by one pixel (they would give 26 for 90 x 0.3).
int KitZoneBorder(int width, double fraction) { return TruncToInt(StoredDouble(width * fraction)); }

void KitFillSolid(HDC dc, const RECT* rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

void KitDrawCentredText(HDC dc, const RECT* client, const char* text, COLORREF color, HFONT font)
{
    if (!font) font = KitFont;
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    int previousMode = SetBkMode(dc, TRANSPARENT);
    COLORREF previousColor = SetTextColor(dc, color);
    UINT previousAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);

    TextOutA(dc, (client->right - client->left) / 2, 0, text, lstrlenA(text));

    SetTextAlign(dc, previousAlign);
    SetTextColor(dc, previousColor);
    SetBkMode(dc, previousMode);
    if (previousFont) SelectObject(dc, previousFont);
}

BITMAPINFO KitPictureInfo(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

KitOffscreen::KitOffscreen(HDC target, int pictureWidth, int pictureHeight)
    : width(pictureWidth), height(pictureHeight)
{
    dc = CreateCompatibleDC(target);
    // A 32-bit DIB section rather than a bitmap compatible with the target: on 24- and
    // 32-bit displays the copy to the target gives the same pixels, and a device-independent
    // bitmap is made and selected without the system checking it against the display's
    // format, a check that costs Wine several round trips to its server on every paint.
    BITMAPINFO info = KitPictureInfo(width, height);
    void* bits = nullptr;
    bitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) pixels = static_cast<DWORD*>(bits);
    previous = SelectObject(dc, bitmap);
}

KitOffscreen::~KitOffscreen()
{
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void KitOffscreen::CopyTo(HDC target, int x, int y) const { BitBlt(target, x, y, width, height, dc, 0, 0, SRCCOPY); }
