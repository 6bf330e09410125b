// Bitmap list. It never repaints after a change of its own: the new item shows at the next
// paint, which the host asks for by setting the item back with SBM_SETPOS.
#include "kit/bmplist.h"

#include "kit/kit.h"
#include "kit/list.h"

const char BmpListClassName[] = "Zel_BmpListClass";

namespace {

LRESULT BmpListDestroy(HWND window, BmpListState* state)
{
    ListEndOpenMenu(state->menu);
    if (state->bitmaps) HeapFree(GetProcessHeap(), 0, state->bitmaps);
    KitFreeState(window);
    return 0;
}

}  // namespace

LRESULT CALLBACK BmpListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BmpListState* state = KitState<BmpListState>(window);
    if (!state && message != WM_CREATE) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return KitCreateState(window, sizeof(BmpListState));
    case WM_DESTROY:
        return BmpListDestroy(window, state);
    case WM_PAINT:
        KitPaint(window, DrawBmpList);
        return 0;
    case WM_ERASEBKGND:
        return KitEraseAnswer;
    case WM_GETDLGCODE:
        return KitDialogCodeAnswer;
    case SBM_SETPOS:
        return ListSetPos(window, &state->index, wParam);
    case SBM_GETPOS:
        return state->index;
    case WM_LBUTTONDOWN:
        return ListStep(window, &state->index, state->count);
    case WM_RBUTTONDOWN:
        return ListRightPress<BmpListState>(window);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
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
