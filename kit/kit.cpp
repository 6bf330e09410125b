// Start and end of the control kit, the registration of its classes, and what the classes
// share: the state record in the user-data slot, focus on hover, notifications, blits.
#include "kit/kit.h"

#include <limits.h>

#include "kit/bmpgage.h"
#include "kit/bmplist.h"
#include "kit/bmptext.h"
#include "kit/button.h"
#include "kit/digit.h"
#include "kit/digitex.h"
#include "kit/dualbutton.h"
#include "kit/dualfader.h"
#include "kit/dualpan.h"
#include "kit/hslider.h"
#include "kit/kitmath.h"
#include "kit/knob.h"
#include "kit/peakmeter.h"
#include "kit/popmenu.h"
#include "kit/rotary.h"
#include "kit/skin.h"
#include "kit/smalltext.h"
#include "kit/state3.h"
#include "kit/static.h"
#include "kit/toggle.h"
#include "kit/txtlist.h"
#include "kit/vezier.h"
#include "kit/vslider.h"

HINSTANCE KitInstance = nullptr;
HFONT KitFont = nullptr;
int WheelStep = 8;

namespace {

// The cursor the kit's classes ask of KitInstance; the program ships no cursor resource
// under it, so those classes end up without a class cursor.
const char* const ModuleArrow = MAKEINTRESOURCEA(32512);
// The cursor the two lists ask of KitInstance, by name; not shipped either.
const char* const PropertyCursor = "Csr_Property";
// The cursor that the sliders, the knob, the rotary control and the curve editor ask of
// KitInstance by name; not shipped either.
const char* const ModuleSizeCursor = "psize";

// Every kit class, in registration order; unregistration follows the same order.
const KitClassInfo KitClasses[] = {
    {ButtonClassName, ButtonWndProc, false, nullptr},
    {StaticClassName, StaticWndProc, false, nullptr},
    {PopMenuClassName, PopMenuWndProc, false, nullptr},
    {TogleClassName, ToggleWndProc, false, nullptr},
    {State3ClassName, TriButtonWndProc, false, nullptr},
    {VSliderClassName, VSliderWndProc, true, ModuleSizeCursor},
    {HSliderClassName, HSliderWndProc, false, nullptr},
    {BmpListClassName, BmpListWndProc, false, PropertyCursor},
    {TxtListClassName, TxtListWndProc, false, PropertyCursor},
    {DigitClassName, DigitWndProc, false, nullptr},
    {BmpTextClassName, BmpTextWndProc, false, nullptr},
    {BmpGageClassName, BmpGageWndProc, false, nullptr},
    {KnobClassName, KnobWndProc, true, ModuleSizeCursor},
    {DigitExClassName, DigitExWndProc, false, ModuleArrow},
    {SmallTextClassName, SmallTextWndProc, false, ModuleArrow},
    {DualFaderClassName, DualFaderWndProc, true, ModuleArrow},
    {DualPanClassName, DualPanWndProc, true, ModuleArrow},
    {DualButtonClassName, DualButtonWndProc, false, nullptr},
    {RotaryClassName, RotaryWndProc, true, ModuleSizeCursor},
    {VezierClassName, VezierWndProc, true, ModuleSizeCursor},
    {PeakMeterClassName, PeakMeterWndProc, true, ModuleArrow},
};
const int KitClassTotal = sizeof(KitClasses) / sizeof(KitClasses[0]);

const UINT KitClassStyle = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
const int KitWindowExtraBytes = 4;

HFONT CreateKitFont()
{
    LOGFONTA font = {};
    font.lfHeight = 14;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

}  // namespace

void KitStartup(HINSTANCE instance)
{
    KitInstance = instance;
    for (int i = 0; i < KitClassTotal; ++i) RegisterKitClass(instance, &KitClasses[i]);
    KitFont = CreateKitFont();
}

void KitShutdown()
{
    for (int i = 0; i < KitClassTotal; ++i) UnregisterKitClass(&KitClasses[i]);
    ReleaseSkins();
    if (KitFont) DeleteObject(KitFont);
    KitFont = nullptr;
}

void SetWheelStep(int step) { WheelStep = step; }

long long KitWheelNotch(WPARAM wParam)
{
    return GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? WheelStep : -static_cast<long long>(WheelStep);
}

void KitTrace(const char*, ...) {}

int KitClassCount() { return KitClassTotal; }

const char* KitClassName(int index)
{
    if (index < 0 || index >= KitClassTotal) return nullptr;
    return KitClasses[index].name;
}

void RegisterKitClass(HINSTANCE instance, const KitClassInfo* info)
{
    KitInstance = instance;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = KitClassStyle | (info->doubleClicks ? CS_DBLCLKS : 0);
    wc.lpfnWndProc = info->procedure;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = KitWindowExtraBytes;
    wc.hInstance = KitInstance;
    wc.hIcon = nullptr;
    wc.hCursor = info->moduleCursor ? LoadCursorA(KitInstance, info->moduleCursor) : LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = info->name;
    wc.hIconSm = nullptr;
    RegisterClassExA(&wc);
}

void UnregisterKitClass(const KitClassInfo* info) { UnregisterClassA(info->name, KitInstance); }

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
    previous = SelectObject(dc, bitmap);
}

KitOffscreen::~KitOffscreen()
{
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void KitOffscreen::CopyTo(HDC target, int x, int y) const { BitBlt(target, x, y, width, height, dc, 0, 0, SRCCOPY); }
