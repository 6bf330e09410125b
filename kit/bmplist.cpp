// Bitmap list. It never repaints after a change of its own: the new item shows at the next
// paint, which the host asks for by setting the item back with SBM_SETPOS.
#include "kit/bmplist.h"

#include "kit/kit.h"
#include "kit/list.h"

const char BmpListClassName[] = "Zel_BmpListClass";

namespace {

// The item pictures' array block is the control's; the pictures are the host's.
void BmpListRelease(BmpListState* state)
{
    if (state->bitmaps) HeapFree(GetProcessHeap(), 0, state->bitmaps);
}

}  // namespace

LRESULT CALLBACK BmpListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ListWindowProc<BmpListState>(window, message, wParam, lParam, DrawBmpList, BmpListRelease);
}

void DrawBmpList(const BmpListState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    KitTrace("Zel_DrawBmpList\n");
    if (!state->bitmaps || !ListHasItem(state->index, state->count)) {
        KitFillSolid(dc, client, GetSysColor(COLOR_WINDOW));
        return;
    }
    HBITMAP item = state->bitmaps[state->index];
    SIZE size = KitBitmapSize(item);
    KitBlit(dc, 0, 0, size.cx, size.cy, item, 0, 0);
}
