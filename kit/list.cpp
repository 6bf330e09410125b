// The input behaviour of the two lists: next item, item menu, value messages, notification.
#include "kit/list.h"

#include "kit/access.h"

namespace {

const WORD ListChanged = 0;  // notification code: the control id alone in wParam

}  // namespace

int ListNextIndex(int index, int count)
{
    if (!ListHasItem(index, count)) return 0;
    int next = index + 1;
    return next < count ? next : 0;
}

bool ListHasItem(int index, int count) { return index >= 0 && index < count; }

LRESULT ListSetPos(HWND window, int* index, WPARAM wParam)
{
    *index = static_cast<int>(wParam);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

LRESULT ListStep(HWND window, int* index, int count)
{
    *index = ListNextIndex(*index, count);
    ListNotify(window);
    return 0;
}

HMENU ListBuildMenu(const char* const* names)
{
    if (!names) return nullptr;
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (UINT position = 0; names[position]; ++position) {
        AppendMenuA(menu, MF_STRING, ListItemBase + position, names[position]);
    }
    return menu;
}

int ListTrackMenu(HWND window, HMENU menu, int index)
{
    POINT pointer = {0, 0};
    GetCursorPos(&pointer);
    // A position outside the menu marks nothing.
    CheckMenuItem(menu, static_cast<UINT>(index), MF_BYPOSITION | MF_CHECKED);
    // The pick comes back as the call's result; the menu sends no WM_COMMAND.
    UINT picked = static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                   pointer.x, pointer.y, 0, window, nullptr));
    if (picked < ListItemBase) return -1;
    return static_cast<int>(picked - ListItemBase);
}

void ListNotify(HWND window) { KitNotifyCommand(window, ListChanged); }

bool ListValueText(const char* const* names, int index, const KitValueLaw* law, char* text, size_t size)
{
    if (names && index >= 0) {
        int position = 0;
        while (names[position] && position < index) ++position;
        if (position == index && names[position]) return KitValueText(names[position], text, size);
    }
    KitPositionText(law, index, text, size);
    return true;
}
