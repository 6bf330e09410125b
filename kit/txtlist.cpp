// Text list. Like the bitmap list it never repaints after a change of its own.
#include "kit/txtlist.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/list.h"
#include "kit/window.h"

const char TxtListClassName[] = "Zel_TxtListClass";

namespace {

void TxtListRelease(HWND, TxtListState* state) { ListEndMenu(state); }

}  // namespace

const KitBehaviour TxtListBehaviour =
    KitBehaviourOf<TxtListState, DrawTxtList, ListMessage<TxtListState>, TxtListRelease>();

namespace {

// The text the list shows, else the item's name or position.
bool TxtListValue(const void* record, long, const KitValueLaw* law, char* text, size_t size)
{
    const TxtListState* state = static_cast<const TxtListState*>(record);
    if (state->texts && ListHasItem(state->index, state->count) && state->texts[state->index]) {
        return KitValueText(state->texts[state->index], text, size);
    }
    return ListValueText(state->names, state->index, law, text, size);
}

}  // namespace

const KitAccessInfo TxtListAccess = KitAccessOf(ROLE_SYSTEM_COMBOBOX).ValueBy(TxtListValue).ActionBy(KitPressAction);

void DrawTxtList(const TxtListState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    KitFillSolid(dc, client, state->backColor);
    if (!state->texts || !ListHasItem(state->index, state->count)) return;
    const char* text = state->texts[state->index];
    if (!text) return;

    KitDrawCentredText(dc, client, text, state->textColor);
}
