// The skinned control kit: what all its window classes share. Start and end of the kit,
// the shared font and wheel step, the trace hook, the state record in the user-data slot,
// the common answers to system messages, focus on hover, and the notification forms.
#pragma once

#include <windows.h>

extern HINSTANCE KitInstance;  // module of the kit's classes and resources
extern HFONT KitFont;          // shared 14-pixel Arial, created by KitStartup
extern int WheelStep;          // step of one wheel notch; 8 until the panel sets it

// Registers every kit class in table order and creates KitFont.
void KitStartup(HINSTANCE instance);
// Unregisters the classes in the same order, releases the skin bitmaps, deletes KitFont.
void KitShutdown();

void SetWheelStep(int step);

// Trace hook of the draw routines and the skin cache; produces no output.
void KitTrace(const char* format, ...);

// Number of classes in the registration table and their names, in registration order.
int KitClassCount();
const char* KitClassName(int index);

// One row of the registration table.
struct KitClassInfo {
    const char* name;
    WNDPROC procedure;
    bool doubleClicks;
    const char* moduleCursor;  // cursor asked of KitInstance, or null for the system arrow
};
void RegisterKitClass(HINSTANCE instance, const KitClassInfo* info);
void UnregisterKitClass(const KitClassInfo* info);

// The state record in the user-data slot. KitCreateState allocates it from the process
// heap (contents undefined unless zeroed is true) and answers WM_CREATE's result:
// 0, or -1 when the allocation fails.
LRESULT KitCreateState(HWND window, size_t size, bool zeroed = false);
void* KitGetState(HWND window);
template <class T> T* KitState(HWND window) { return static_cast<T*>(KitGetState(window)); }
// Frees the record (if any) and clears the slot.
void KitFreeState(HWND window);

// WM_PAINT for classes whose draw routine paints straight into the paint DC.
typedef void (*KitDrawRoutine)(HWND window, HDC dc, const RECT* client, void* state);
void KitPaint(HWND window, KitDrawRoutine draw);

// Takes the focus when the parent is the foreground window.
void KitFocusIfParentForeground(HWND window);

// The control's handle with its upper 16 bits cleared, as carried in notifications.
LPARAM ShortHandle(HWND window);

// Notifications, always posted to the parent.
void KitNotifyCommand(HWND window, WORD code);
void KitNotifyScroll(HWND window, UINT message, WPARAM wParam);
void KitNotifyDoubleClick(HWND window);
