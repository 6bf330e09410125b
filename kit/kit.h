// The skinned control kit: the helpers that all its window classes share. The shared font
// and wheel step, the trace hook, the state record in the user-data slot, the creation of a
// control, focus on hover, the notification forms, and the drawing helpers. It knows no
// class: the shared window procedure is in kit/window.h, and the table of the classes, with
// the start and end of the kit, in kit/classes.h. Every class answers WM_ERASEBKGND and
// WM_GETDLGCODE as its row of that table says (kit/classes.cpp), with a record or without.
#pragma once

#include <windows.h>

extern HINSTANCE KitInstance;  // module of the kit's classes and resources
extern HFONT KitFont;          // shared 14-pixel Arial, created by KitStartup
extern int WheelStep;          // step of one wheel notch; 8 until the panel sets it

void SetWheelStep(int step);
// One wheel notch, whatever the turn's size: +WheelStep turned away from the user,
// -WheelStep towards the user (wParam of WM_MOUSEWHEEL).
long long KitWheelNotch(WPARAM wParam);

// Trace hook of the draw routines and the skin cache; produces no output.
void KitTrace(const char* format, ...);

// The state record in the user-data slot. KitCreateState allocates it zero-filled from the
// process heap and answers WM_CREATE's result: 0, or -1 when the allocation fails.
LRESULT KitCreateState(HWND window, size_t size);
void* KitGetState(HWND window);
template <class T> T* KitState(HWND window) { return static_cast<T*>(KitGetState(window)); }
// Frees the record (if any) and clears the slot.
void KitFreeState(HWND window);

// Step 1 of every creation function: the child window created without WS_VISIBLE, with an
// empty text and the control id as its menu handle. The caller fills the record from the
// user-data slot, then shows the window with SW_SHOWNORMAL. Null when creation fails.
HWND KitCreateHidden(const char* className, HINSTANCE instance, HWND parent, int id, int x, int y, int width,
                     int height);

// A control created as every creation function and every host creates one: hidden
// (KitCreateHidden), its record filled by fill(State*), then shown with SW_SHOWNORMAL, so
// that the record is complete before the first paint or input. Null when creation fails.
template <class State, class Fill>
HWND KitCreateControl(const char* className, HINSTANCE instance, HWND parent, int id, int x, int y, int width,
                      int height, Fill fill)
{
    HWND window = KitCreateHidden(className, instance, parent, id, x, y, width, height);
    if (!window) return nullptr;
    fill(KitState<State>(window));
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

// Takes the focus when the parent is the foreground window.
void KitFocusIfParentForeground(HWND window);

// Wide arithmetic brought back to int: the controls compute mappings and steps in 64 bits,
// so that no value a host stores can overflow them, and answer the nearest int.
int KitSaturate(long long value);
// value held inside low..high: below low becomes low, then above high becomes high (so a
// range whose ends are swapped answers high).
int KitClampInto(long long value, int low, int high);

// The control's handle with its upper 16 bits cleared, as carried in notifications.
LPARAM ShortHandle(HWND window);

// Notifications, always posted to the parent.
void KitNotifyCommand(HWND window, WORD code);
void KitNotifyScroll(HWND window, UINT message, WPARAM wParam);
// message (WM_HSCROLL or WM_VSCROLL) with the code in the low word of wParam and the low 16
// bits of the value in the high word.
void KitNotifyPosition(HWND window, UINT message, WORD code, int value);
void KitNotifyDoubleClick(HWND window);

// Drawing helpers shared by the classes.

// Width and height of a bitmap; 0 x 0 for a null handle.
SIZE KitBitmapSize(HBITMAP bitmap);
// Copies (SRCCOPY) a width x height part of bitmap, from (sourceX, sourceY), to (x, y) of dc.
// A null bitmap or an empty part draws nothing.
void KitBlit(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int sourceX, int sourceY);

// The source of a drawing that copies several bitmaps: one memory DC into which each bitmap
// is selected in turn, made and deleted once per drawing instead of once per copy. The
// destructor puts the DC's own bitmap back and deletes the DC.
struct KitBitmapSource {
    HDC dc = nullptr;
    HGDIOBJ original = nullptr;  // the DC's own bitmap, once another has been selected

    explicit KitBitmapSource(HDC target);
    ~KitBitmapSource();
    KitBitmapSource(const KitBitmapSource&) = delete;
    KitBitmapSource& operator=(const KitBitmapSource&) = delete;

    // As KitBlit, into target.
    void Copy(HDC target, int x, int y, int width, int height, HBITMAP bitmap, int sourceX, int sourceY);
};
// A zone border: the width times a fraction in double precision, truncated toward zero
// (a 90-pixel control splits at 27 and 62 for 0.3 and 0.7).
int KitZoneBorder(int width, double fraction);

// Fills a rectangle with a solid brush of the colour, created and deleted here.
void KitFillSolid(HDC dc, const RECT* rect, COLORREF color);
// Writes text in the font (KitFont when null) and the colour, transparent, centred on the
// middle column of the client rectangle with its top at y = 0; the DC's font, mode, colour
// and alignment are put back afterwards.
void KitDrawCentredText(HDC dc, const RECT* client, const char* text, COLORREF color, HFONT font = nullptr);

// The header of a 32-bit top-down picture of width x height, one colour (0x00RRGGBB) a
// pixel, row by row from the top: the form of the kit's off-screen pictures.
BITMAPINFO KitPictureInfo(int width, int height);

// An off-screen picture for a target DC: a memory DC with a 32-bit picture of the given size
// selected into it, its pixels in memory (KitPictureInfo's form; null when the picture
// could not be made). The destructor restores the DC's bitmap and deletes both.
struct KitOffscreen {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    DWORD* pixels = nullptr;
    int width = 0;
    int height = 0;

    KitOffscreen(HDC target, int pictureWidth, int pictureHeight);
    ~KitOffscreen();
    KitOffscreen(const KitOffscreen&) = delete;
    KitOffscreen& operator=(const KitOffscreen&) = delete;

    // Copies the whole picture to (x, y) of target.
    void CopyTo(HDC target, int x, int y) const;
};
