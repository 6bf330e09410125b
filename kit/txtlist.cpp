// Text list. Like the bitmap list it never repaints after a change of its own.
#include "kit/txtlist.h"

#include "kit/kit.h"
#include "kit/list.h"
#include "kit/window.h"

const char TxtListClassName[] = "Zel_TxtListClass";

namespace {

void TxtListRelease(HWND, TxtListState* state) { ListEndMenu(state); }

}  // namespace

const KitBehaviour TxtListBehaviour =
    KitBehaviourOf<TxtListState, DrawTxtList, ListMessage<TxtListState>, TxtListRelease>();

void DrawTxtList(const TxtListState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    KitFillSolid(dc, client, state->backColor);
    if (!state->texts || !ListHasItem(state->index, state->count)) return;
    const char* text = state->texts[state->index];
    if (!text) return;

    KitDrawCentredText(dc, client, text, state->textColor);
}
