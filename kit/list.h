// What the bitmap list and the text list share: their whole message handling (stepping to
// the next item on a left press, the pop-up menu of item names on a right press, the value
// messages, the notification); they differ in their records and their drawing. Both records
// hold `index`, `count`, `menu` and `names`; the handlers below work on either through the
// record's type.
#pragma once

#include <windows.h>

#include "kit/kit.h"

// Command identifier of the menu item at position 0; position k has ListItemBase + k.
const UINT ListItemBase = 4096;

// The item after index in a list of count items: index + 1, or 0 past the last item. An
// index outside the list (a host's SBM_SETPOS) also steps to 0, the first item.
int ListNextIndex(int index, int count);
// True when index names one of count items, so that the item's array entry may be read.
bool ListHasItem(int index, int count);

// SBM_SETPOS: stores the index as given (SBM_GETPOS answers it back) and invalidates the
// whole window with erasing; posts nothing.
LRESULT ListSetPos(HWND window, int* index, WPARAM wParam);
// WM_LBUTTONDOWN: the next item, then the notification. No repaint.
LRESULT ListStep(HWND window, int* index, int count);

// A pop-up menu with one text item per entry of names, up to its null entry, the item at
// position k with the identifier ListItemBase + k. Null when names is null.
HMENU ListBuildMenu(const char* const* names);
// Shows menu at the pointer with the item at position index checked, modally, and answers
// the position of the picked item, or -1 when the menu was dismissed.
int ListTrackMenu(HWND window, HMENU menu, int index);
// Posts the notification of a new item: WM_COMMAND with the control id and code 0.
void ListNotify(HWND window);

struct KitValueLaw;
// The value a screen reader is told: the item's name (names up to their null entry), else
// its position.
bool ListValueText(const char* const* names, int index, const KitValueLaw* law, char* text, size_t size);

// WM_RBUTTONDOWN: the menu of names; a pick becomes the current item and is notified. The
// menu runs its own message loop, in which the host may destroy the control: the record is
// looked up again afterwards and nothing is touched when it is gone.
template <class State>
LRESULT ListRightPress(HWND window)
{
    State* state = KitState<State>(window);
    if (!state || !state->names) return 0;
    HMENU menu = ListBuildMenu(state->names);
    if (!menu) return 0;
    state->menu = menu;
    int picked = ListTrackMenu(window, menu, state->index);
    DestroyMenu(menu);
    state = IsWindow(window) ? KitState<State>(window) : nullptr;
    if (!state) return 0;
    state->menu = nullptr;
    if (picked < 0) return 0;
    state->index = picked;
    ListNotify(window);
    return 0;
}

// At WM_DESTROY: a menu still open is ended, so that the right press that opened it returns;
// that handling destroys the menu.
template <class State>
void ListEndMenu(State* state)
{
    if (state->menu) EndMenu();
}

// The messages of a list with the record State, for the shared window procedure.
template <class State>
LRESULT ListMessage(HWND window, State* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return ListSetPos(window, &state->index, wParam);
    case SBM_GETPOS:
        return state->index;
    case WM_LBUTTONDOWN:
    case BM_CLICK:
        return ListStep(window, &state->index, state->count);
    case WM_RBUTTONDOWN:
        return ListRightPress<State>(window);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
