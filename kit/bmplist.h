// Bitmap list: shows the current item of a list as the item's bitmap. A left press steps to
// the next item, a right press picks one from a pop-up menu of the item names; the parent
// is told with WM_COMMAND (code 0) and shows the new item by setting it back (SBM_SETPOS).
#pragma once

#include <windows.h>

extern const char BmpListClassName[];  // "Zel_BmpListClass"

struct BmpListState {
    int index;                 // current item, from 0
    int count;                 // number of items
    HBITMAP* bitmaps;          // count item pictures; the array block comes from the process
                               // heap and is freed by the control, the bitmaps are the host's
    HMENU menu;                // the item menu while it is open
    const char* const* names;  // menu texts in item order, ended by a null entry; null: no
                               // menu; the host's
};

struct KitBehaviour;
extern const KitBehaviour BmpListBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo BmpListAccess;  // what screen readers are told
// The current item's bitmap at (0, 0) at its own size. With no such item (an index outside
// the list, no array) the client area shows the window colour.
void DrawBmpList(const BmpListState* state, HDC dc, const RECT* client);
