// Bitmap list. It never repaints after a change of its own: the new item shows at the next
// paint, which the host asks for by setting the item back with SBM_SETPOS.
#include "kit/bmplist.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/list.h"
#include "kit/window.h"

const char BmpListClassName[] = "Zel_BmpListClass";

namespace {

// An open menu is ended; the item pictures' array block is the control's, the pictures are
// the host's.
void BmpListRelease(HWND, BmpListState* state)
{
    ListEndMenu(state);
    if (state->bitmaps) HeapFree(GetProcessHeap(), 0, state->bitmaps);
}

}  // namespace

const KitBehaviour BmpListBehaviour =
    KitBehaviourOf<BmpListState, DrawBmpList, ListMessage<BmpListState>, BmpListRelease>();

namespace {

bool BmpListValue(const void* record, long, const KitValueLaw* law, char* text, size_t size)
{
    const BmpListState* state = static_cast<const BmpListState*>(record);
    return ListValueText(state->names, state->index, law, text, size);
}

}  // namespace

const KitAccessInfo BmpListAccess = KitAccessOf(ROLE_SYSTEM_COMBOBOX).ValueBy(BmpListValue).ActionBy(KitPressAction);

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
