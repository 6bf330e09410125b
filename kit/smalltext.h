// One line of text centred at the top of a coloured rectangle, in the kit's font.
#pragma once

#include <windows.h>

extern const char SmallTextClassName[];  // "Zel_SmallTextClass"

struct SmallTextState {
    COLORREF textColor;
    COLORREF backColor;
    char text[64];  // at most 63 characters
};

HWND CreateSmallText(HINSTANCE instance, HWND parent, int id, int x, int y, int width, int height,
                     COLORREF textColor, COLORREF backColor, const char* text);
struct KitBehaviour;
extern const KitBehaviour SmallTextBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo SmallTextAccess;  // what screen readers are told
// Draws the text centred at the top; a text wider than the label is drawn whole in a
// narrower width of the same font, so that no character is cut at the label's ends.
void DrawSmallText(const SmallTextState* state, HDC dc, const RECT* client);

// The character width to ask of the font mapper so that a text measured textWidth wide, in
// a font whose average character is averageWidth wide, fits labelWidth: the average width
// scaled down by the ratio, truncated, at least 1.
int LabelFontWidth(int averageWidth, int textWidth, int labelWidth);
