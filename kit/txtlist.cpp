// Text list. Like the bitmap list it never repaints after a change of its own.
#include "kit/txtlist.h"

#include "kit/kit.h"
#include "kit/list.h"

const char TxtListClassName[] = "Zel_TxtListClass";

namespace {

LRESULT TxtListDestroy(HWND window, TxtListState* state)
{
    ListEndOpenMenu(state->menu);
    KitFreeState(window);
    return 0;
}

}  // namespace

LRESULT CALLBACK TxtListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TxtListState* state = KitState<TxtListState>(window);
    if (!state && message != WM_CREATE) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return KitCreateState(window, sizeof(TxtListState));
    case WM_DESTROY:
        return TxtListDestroy(window, state);
    case WM_PAINT:
        KitPaint(window, DrawTxtList);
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
        return ListRightPress<TxtListState>(window);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void DrawTxtList(const TxtListState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    KitFillSolid(dc, client, state->backColor);
    if (!state->texts || !ListHasItem(state->index, state->count)) return;
    const char* text = state->texts[state->index];
    if (!text) return;

    KitDrawCentredText(dc, client, text, state->textColor);
}
