// Pop-up menu selector. It repaints at once whenever its item changes, reports changes with
// code 1 and right clicks with code 2, and opens the host's menu when the host asks.
#include "kit/popmenu.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/window.h"

const char PopMenuClassName[] = "Zel_PopMenuClass";

namespace {

// The code of the host's WM_COMMAND that opens the menu (with the identifier PopMenuOpen).
const WORD OpenMenuCode = 1;

// The menu on screen. A pop-up menu is modal and the interface has one thread, so at most
// one selector shows its menu at a time. A selector destroyed while its menu is shown
// closes the menu and leaves the menu's destruction to the code that opened it, which is
// still inside the menu's loop and uses the menu until the loop ends.
struct ShownMenu {
    HWND window;
    bool windowDestroyed;
};
ShownMenu Shown = {nullptr, false};

void MarkItem(HMENU menu, int index, UINT mark)
{
    CheckMenuItem(menu, static_cast<UINT>(index), MF_BYPOSITION | mark);
}

void OpenMenu(HWND window, PopMenuState* state)
{
    if (!state->menu || Shown.window) return;
    POINT pointer = {0, 0};
    GetCursorPos(&pointer);
    HMENU menu = state->menu;
    int index = state->index;
    Shown = {window, false};
    MarkItem(menu, index, MF_CHECKED);
    // The pick, if any, arrives afterwards as WM_COMMAND with code 0.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, pointer.x, pointer.y, 0, window, nullptr);
    if (Shown.windowDestroyed) DestroyMenu(menu);
    else MarkItem(menu, index, MF_UNCHECKED);
    Shown = {nullptr, false};
}

LRESULT PopMenuSetIndex(HWND window, PopMenuState* state, int index)
{
    state->index = index;
    KitDrawNow(window, DrawPopMenu);
    return 0;
}

// A change made by the user, by a click or a pick: shown at once and reported.
LRESULT PopMenuChoose(HWND window, PopMenuState* state, int index)
{
    PopMenuSetIndex(window, state, index);
    KitNotifyCommand(window, PopMenuChanged);
    return 0;
}

LRESULT PopMenuCommand(HWND window, PopMenuState* state, WORD code, WORD identifier)
{
    if (code == OpenMenuCode) {
        if (identifier == PopMenuOpen) OpenMenu(window, state);
        return 0;
    }
    if (code == PopMenuAsked) {
        KitNotifyCommand(window, PopMenuAsked);
        return 0;
    }
    // A pick from the menu (code 0): the identifier names the item's position.
    return PopMenuChoose(window, state, static_cast<int>(identifier) - PopMenuItemBase);
}

void PopMenuRelease(HWND window, PopMenuState* state)
{
    if (Shown.window == window) {
        Shown.windowDestroyed = true;
        EndMenu();
    } else if (state->menu) {
        DestroyMenu(state->menu);
    }
}

LRESULT PopMenuMessage(HWND window, PopMenuState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return PopMenuSetIndex(window, state, static_cast<int>(wParam));
    case SBM_GETPOS:
        return state->index;
    case WM_LBUTTONUP:
    case BM_CLICK:
        return PopMenuChoose(window, state, PopMenuNextIndex(state->index, state->count));
    case WM_RBUTTONUP:
        KitNotifyCommand(window, PopMenuAsked);
        return 0;
    case WM_COMMAND:
        return PopMenuCommand(window, state, HIWORD(wParam), LOWORD(wParam));
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour PopMenuBehaviour = KitBehaviourOf<PopMenuState, DrawPopMenu, PopMenuMessage, PopMenuRelease>();

namespace {

// The current item's text, as the selector shows it.
bool PopMenuValue(const void* record, long, const KitValueLaw*, char* text, size_t size)
{
    const PopMenuState* state = static_cast<const PopMenuState*>(record);
    char shown[PopMenuTextLength + 1];
    PopMenuItemText(state, shown);
    return KitValueText(shown, text, size);
}

}  // namespace

const KitAccessInfo PopMenuAccess = KitAccessOf(ROLE_SYSTEM_COMBOBOX).ValueBy(PopMenuValue).ActionBy(KitPressAction);

void DrawPopMenu(const PopMenuState* state, HDC dc, const RECT*)
{
    KitTrace("Zel_DrawPopMenu\n");
    if (!state) return;
    SIZE face = KitBitmapSize(state->face);
    KitBlit(dc, PopMenuFaceX, 0, face.cx, face.cy, state->face, 0, 0);

    char text[PopMenuTextLength + 1];
    int length = PopMenuItemText(state, text);
    HGDIOBJ previousFont = KitFont ? SelectObject(dc, KitFont) : nullptr;
    int previousMode = SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, PopMenuTextX, PopMenuTextY, text, length);
    SetBkMode(dc, previousMode);
    if (previousFont) SelectObject(dc, previousFont);
}

int PopMenuItemText(const PopMenuState* state, char* text)
{
    // The text is ended here by its answered length: a longer item may fill the whole buffer
    // without a terminating zero. A position with no item (or no menu) answers 0, an empty text.
    int length = 0;
    if (state->menu) {
        length = GetMenuStringA(state->menu, static_cast<UINT>(state->index), text, PopMenuTextLength + 1,
                                MF_BYPOSITION);
    }
    if (length < 0) length = 0;
    if (length > PopMenuTextLength) length = PopMenuTextLength;
    text[length] = '\0';
    return length;
}

int PopMenuNextIndex(int index, int count)
{
    long long next = static_cast<long long>(index) + 1;
    return next < count ? static_cast<int>(next) : 0;
}
