// Text list. Like the bitmap list it never repaints after a change of its own.
#include "kit/txtlist.h"

#include "kit/kit.h"
#include "kit/list.h"

const char TxtListClassName[] = "Zel_TxtListClass";

LRESULT CALLBACK TxtListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ListWindowProc<TxtListState>(window, message, wParam, lParam, DrawTxtList, nullptr);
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
