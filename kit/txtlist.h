// Text list: shows the current item of a list as a text centred at the top of a coloured
// rectangle, in the kit's font. Input, menu and notification as the bitmap list's.
#pragma once

#include <windows.h>

extern const char TxtListClassName[];  // "Zel_TxtListClass"

struct TxtListState {
    int index;                 // current item, from 0
    int count;                 // number of items
    HMENU menu;                // the item menu while it is open
    const char* const* names;  // menu texts in item order, ended by a null entry; null: no
                               // menu; the host's
    const char* const* texts;  // count shown texts; the host's
    COLORREF textColor;
    COLORREF backColor;
};

struct KitBehaviour;
extern const KitBehaviour TxtListBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo TxtListAccess;  // what screen readers are told
// The background colour over the whole client area, the current item's text centred on the
// middle column from the top edge. With no such item only the background shows.
void DrawTxtList(const TxtListState* state, HDC dc, const RECT* client);
