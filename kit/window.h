// The one window procedure of every kit class, and what each class tells it.
//
// The procedure handles what all classes share: the state record's life (WM_CREATE,
// WM_DESTROY), the paint, and the answers to WM_ERASEBKGND and WM_GETDLGCODE, which it takes
// from the class's row of the registration table, so that a window answers them the same
// with or without a record. It also answers screen readers (kit/access.h), and moves the
// keyboard focus between a host's tab stops and draws the focus mark (kit/keyboard.h). Every
// other message goes to the class's own handler while the window has a record (a mouse
// message with its position at 1x, kit/zoom.h), else to DefWindowProcA. It knows no class: a
// class describes itself
// with a KitBehaviour beside its code, and the table above the classes (kit/classes.h) lists
// them.
//
// Every drawing of a control reaches the screen through the device contexts below, and the
// controls read their client rectangle and the pointer's position through the helpers below:
// a change of how controls are shown or how the pointer maps to them is made here alone.
#pragma once

#include <windows.h>

#include "kit/kit.h"
#include "kit/zoom.h"

// What a class tells the shared procedure, defined in the class's own unit.
struct KitBehaviour {
    // The record allocated, zero-filled, at WM_CREATE.
    size_t stateSize;
    // Fills what the record holds from the start, before its host fills it.
    void (*create)(void* state);
    // Frees what the record owns, at WM_DESTROY, before the record itself is freed.
    void (*release)(HWND window, void* state);
    // The paint, with the client rectangle; a null record draws nothing.
    void (*draw)(const void* state, HDC dc, const RECT* client);
    // Every message the shared procedure does not answer itself, while there is a record.
    LRESULT (*message)(HWND window, void* state, UINT message, WPARAM wParam, LPARAM lParam);
};

// The dialog-code answer of a class that leaves WM_GETDLGCODE to DefWindowProcA.
const LRESULT KitSystemDialogCode = -1;

struct KitAccessInfo;

// One row of the registration table: the registration values, the window procedure of the
// class, and the answers to the system messages that every window of the class gives, with
// a record or without.
struct KitClassInfo {
    const char* name;
    const KitBehaviour* behaviour;
    bool doubleClicks;         // CS_DBLCLKS
    const char* moduleCursor;  // cursor asked of KitInstance, or null for the system arrow
    LRESULT eraseAnswer;       // WM_ERASEBKGND
    LRESULT dialogCode;        // WM_GETDLGCODE, or KitSystemDialogCode
    const KitAccessInfo* access;  // what screen readers are told (kit/access.h)
    // The class takes WM_COMMAND from its host itself (the selector's "open the menu"), so
    // an accelerator's command, which looks the same, is not handed on to the parent.
    bool hostCommands;
    // The class's window procedure: one line that hands this row to KitWindowProc, so that
    // no message has to look its class up (the answers are there with a record or without,
    // and the windows' extra bytes stay unused). Made for each row at compile time by the
    // table (kit/classes.cpp).
    WNDPROC procedure;
};

// Registers the class of a row with the kit's style, its procedure and KitInstance (set to
// instance first). False when the row has no procedure or the system refuses the class.
bool RegisterKitClass(HINSTANCE instance, const KitClassInfo* info);
// Unregisters the class (a class that still has windows stays registered, and its windows
// keep their answers).
void UnregisterKitClass(const KitClassInfo* info);

// The window procedure of every kit class, for a window of the class of row.
LRESULT KitWindowProc(const KitClassInfo* row, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The behaviour of a class from its typed routines. Each class keeps its own signatures:
//   void Draw(const State*, HDC, const RECT*)
//   LRESULT Message(HWND, State*, UINT, WPARAM, LPARAM)   (a record is always there)
//   void Release(HWND, State*)                             (optional)
//   void Create(State*)                                    (optional)
template <class State> void KitNoRelease(HWND, State*) {}
template <class State> void KitNoCreate(State*) {}

// Adapters from the shared procedure's untyped record to a class's typed routine: each calls
// the routine with the record read as the class's State.
template <class State, void (*Draw)(const State*, HDC, const RECT*)>
void KitCallDraw(const void* state, HDC dc, const RECT* client)
{
    Draw(static_cast<const State*>(state), dc, client);
}
template <class State, LRESULT (*Message)(HWND, State*, UINT, WPARAM, LPARAM)>
LRESULT KitCallMessage(HWND window, void* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Message(window, static_cast<State*>(state), message, wParam, lParam);
}
template <class State, void (*Release)(HWND, State*)>
void KitCallRelease(HWND window, void* state)
{
    Release(window, static_cast<State*>(state));
}
template <class State, void (*Create)(State*)>
void KitCallCreate(void* state)
{
    Create(static_cast<State*>(state));
}

template <class State, void (*Draw)(const State*, HDC, const RECT*),
          LRESULT (*Message)(HWND, State*, UINT, WPARAM, LPARAM), void (*Release)(HWND, State*) = KitNoRelease<State>,
          void (*Create)(State*) = KitNoCreate<State>>
constexpr KitBehaviour KitBehaviourOf()
{
    return {sizeof(State), KitCallCreate<State, Create>, KitCallRelease<State, Release>, KitCallDraw<State, Draw>,
            KitCallMessage<State, Message>};
}

// The device context of a paint: BeginPaint and EndPaint, and the client rectangle to draw.
// In a zoomed window dc is the control's 1x picture, which reaches the screen magnified
// just before EndPaint: everything drawn on it, by the class and by the kit, zooms with it.
struct KitPaintDC {
    HWND window = nullptr;
    PAINTSTRUCT paint = {};
    HDC dc = nullptr;
    RECT client = {0, 0, 0, 0};
    KitZoomedDrawing zoomed;

    explicit KitPaintDC(HWND paintedWindow);
    ~KitPaintDC();
    KitPaintDC(const KitPaintDC&) = delete;
    KitPaintDC& operator=(const KitPaintDC&) = delete;
};

// The window's own device context, for drawing at once without waiting for a paint: GetDC
// and ReleaseDC, and the client rectangle to draw. In a zoomed window dc is the control's
// 1x picture as the screen shows it, which reaches the screen magnified just before
// ReleaseDC, so a drawing of a part of the control leaves the rest as it was.
struct KitWindowDC {
    HWND window = nullptr;
    HDC dc = nullptr;
    RECT client = {0, 0, 0, 0};
    KitZoomedDrawing zoomed;
    // The rectangles the drawing covers whole, when it covers only them: in a zoomed window
    // the screen is not read back, and only they are shown.
    static const int MostAreas = 2;
    RECT areas[MostAreas] = {};
    int areaCount = 0;
    bool partial = false;

    explicit KitWindowDC(HWND drawnWindow, const RECT* drawnAreas = nullptr, int count = 0);
    ~KitWindowDC();
    KitWindowDC(const KitWindowDC&) = delete;
    KitWindowDC& operator=(const KitWindowDC&) = delete;
};

// Draws at once, without waiting for a paint: the class's draw routine with the window's
// record (null when there is none) on the window's own device context.
template <class State>
void KitDrawNow(HWND window, void (*draw)(const State*, HDC, const RECT*))
{
    KitWindowDC target(window);
    draw(KitState<State>(window), target.dc, &target.client);
}

// The control's client rectangle, in the coordinates its drawing and its pointer use: at 1x
// in a zoomed window.
void KitClientRect(HWND window, RECT* client);
// A rectangle in those coordinates as it lies on screen, in screen pixels (zoom included).
void KitClientRectOnScreen(HWND window, const RECT* client, RECT* screen);
// The pointer's position in a mouse message's lParam, in the control's coordinates (the
// shared procedure has brought it to 1x): signed, so that a point left of or above the
// control (under the mouse capture) is negative.
POINT KitPointer(LPARAM lParam);
// The same position read as two unsigned 16-bit numbers, so that a point left of or above
// the control lies far to the right of or below it.
POINT KitPointerUnsigned(LPARAM lParam);
// A position in screen coordinates (WM_MOUSEWHEEL's lParam), in the control's coordinates
// (at 1x in a zoomed window).
POINT KitScreenPointer(HWND window, LPARAM lParam);
