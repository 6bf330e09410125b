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
LRESULT CALLBACK SmallTextWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void DrawSmallText(const SmallTextState* state, HDC dc, const RECT* client);
