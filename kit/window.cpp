// The shared window procedure of the kit's classes, the registration of one class, and the
// device contexts, client rectangle and pointer positions through which every control draws
// and reads input.
#include "kit/window.h"

#include <windowsx.h>

#include "kit/access.h"
#include "kit/keyboard.h"

namespace {

const UINT KitClassStyle = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
const int KitWindowExtraBytes = 4;  // the registration asks for them; no kit code uses them

// WM_CREATE: the record, zero-filled, then what the class puts in it from the start.
LRESULT CreateRecord(HWND window, const KitBehaviour* behaviour)
{
    LRESULT result = KitCreateState(window, behaviour->stateSize);
    if (result != 0) return result;
    if (behaviour->create) behaviour->create(KitGetState(window));
    return 0;
}

// WM_DESTROY: what the record owns, then the record; a window without one has nothing to free.
LRESULT DestroyRecord(HWND window, const KitBehaviour* behaviour)
{
    void* state = KitGetState(window);
    if (!state) return 0;
    if (behaviour->release) behaviour->release(window, state);
    KitFreeState(window);
    return 0;
}

// WM_PAINT: the class's draw routine with the record, or with none, which draws nothing;
// then the focus mark over the same picture.
LRESULT PaintRecord(HWND window, const KitBehaviour* behaviour)
{
    KitPaintDC target(window);
    if (behaviour->draw) behaviour->draw(KitGetState(window), target.dc, &target.client);
    KitDrawFocusMark(window, target.dc, &target.client);
    return 0;
}

// Every message the procedure leaves to the class, while there is a record. A message that
// may change what a screen reader is told is watched: the change is announced after it.
LRESULT ClassMessage(const KitClassInfo* row, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    void* state = KitGetState(window);
    const KitBehaviour* behaviour = row->behaviour;
    if (!state || !behaviour->message) return DefWindowProcA(window, message, wParam, lParam);
    // A class reads a mouse message's position at 1x.
    LPARAM classParam = KitUnzoomMouse(window, message, lParam);
    if (!KitMayChangeValue(message)) return behaviour->message(window, state, message, wParam, classParam);
    KitShownValue before = KitShownValueOf(row, window);
    LRESULT result = behaviour->message(window, state, message, wParam, classParam);
    KitAnnounceChange(row, window, before);
    return result;
}

// An accelerator's command (code 1, no control): the message loop translates the keys for
// the window that has the focus and sends their command there, which is a control of the
// host more often than the host itself. A class that takes commands from its host keeps
// them, since theirs look the same.
bool IsAcceleratorCommand(const KitClassInfo* row, WPARAM wParam, LPARAM lParam)
{
    return !row->hostCommands && HIWORD(wParam) == 1 && lParam == 0;
}

// The command goes on to the parent, as if the parent had had the focus.
LRESULT HandOnCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    HWND parent = GetParent(window);
    return parent ? SendMessageA(parent, WM_COMMAND, wParam, lParam) : 0;
}

}  // namespace

bool RegisterKitClass(HINSTANCE instance, const KitClassInfo* info)
{
    KitInstance = instance;
    if (!info->procedure) return false;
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
    return RegisterClassExA(&wc) != 0;
}

void UnregisterKitClass(const KitClassInfo* info) { UnregisterClassA(info->name, KitInstance); }

LRESULT KitWindowProc(const KitClassInfo* row, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!row) return DefWindowProcA(window, message, wParam, lParam);
    const KitBehaviour* behaviour = row->behaviour;
    switch (message) {
    case WM_CREATE:
        return CreateRecord(window, behaviour);
    case WM_DESTROY:
        KitAccessWindowDestroyed(window);
        return DestroyRecord(window, behaviour);
    case WM_PAINT:
        return PaintRecord(window, behaviour);
    case WM_ERASEBKGND:
        return row->eraseAnswer;
    case WM_GETDLGCODE:
        if (row->dialogCode != KitSystemDialogCode) return row->dialogCode;
        break;
    case WM_GETOBJECT:
        return KitAnswerGetObject(row, window, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        KitFocusMoved(window);
        return ClassMessage(row, window, message, wParam, lParam);
    case WM_UPDATEUISTATE:
        KitFocusCuesChanged(window);
        return ClassMessage(row, window, message, wParam, lParam);
    case WM_KEYDOWN:
        if (KitNavigationKey(window, wParam)) return 0;
        return ClassMessage(row, window, message, wParam, lParam);
    case WM_COMMAND:
        if (IsAcceleratorCommand(row, wParam, lParam)) return HandOnCommand(window, wParam, lParam);
        return ClassMessage(row, window, message, wParam, lParam);
    default:
        return ClassMessage(row, window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

KitPaintDC::KitPaintDC(HWND paintedWindow) : window(paintedWindow)
{
    HDC screen = BeginPaint(window, &paint);
    KitClientRect(window, &client);
    dc = zoomed.Begin(screen, KitZoomOf(window), client.right, client.bottom, true);
}

KitPaintDC::~KitPaintDC()
{
    zoomed.Show();
    EndPaint(window, &paint);
}

KitWindowDC::KitWindowDC(HWND drawnWindow, const RECT* drawnAreas, int count) : window(drawnWindow)
{
    HDC screen = GetDC(window);
    KitClientRect(window, &client);
    partial = drawnAreas != nullptr && count > 0 && count <= MostAreas;
    if (partial) {
        areaCount = count;
        for (int i = 0; i < count; ++i) IntersectRect(&areas[i], &drawnAreas[i], &client);
    }
    dc = zoomed.Begin(screen, KitZoomOf(window), client.right, client.bottom, !partial);
}

KitWindowDC::~KitWindowDC()
{
    // What is drawn at once covers the focus mark where it overlaps: the mark goes back on top.
    KitDrawFocusMark(window, dc, &client);
    zoomed.Show(partial ? areas : nullptr, areaCount);
    ReleaseDC(window, zoomed.screen);
}

void KitClientRect(HWND window, RECT* client)
{
    GetClientRect(window, client);
    int zoom = KitZoomOf(window);
    client->right = KitUnzoom(client->right, zoom);
    client->bottom = KitUnzoom(client->bottom, zoom);
}

void KitClientRectOnScreen(HWND window, const RECT* client, RECT* screen)
{
    int zoom = KitZoomOf(window);
    screen->left = client->left * zoom;
    screen->top = client->top * zoom;
    screen->right = client->right * zoom;
    screen->bottom = client->bottom * zoom;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(screen), 2);
}

POINT KitPointer(LPARAM lParam)
{
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return point;
}

POINT KitPointerUnsigned(LPARAM lParam)
{
    POINT point = {static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam))};
    return point;
}

POINT KitScreenPointer(HWND window, LPARAM lParam)
{
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window, &point);
    int zoom = KitZoomOf(window);
    point.x = KitUnzoom(point.x, zoom);
    point.y = KitUnzoom(point.y, zoom);
    return point;
}
