// Text label: one line centred at the top of a coloured rectangle, in the kit's font.
// Its text lives in the record only; the window's own text stays empty.
#include "kit/smalltext.h"

#include "kit/kit.h"

const char SmallTextClassName[] = "Zel_SmallTextClass";

namespace {

void StoreLabelText(SmallTextState* state, const char* text)
{
    lstrcpynA(state->text, text ? text : "", sizeof(state->text));
}

LRESULT LabelSetText(HWND window, SmallTextState* state, LPARAM lParam)
{
    StoreLabelText(state, reinterpret_cast<const char*>(lParam));
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

// The DC's font at a narrower character width in which the text is no wider than
// labelWidth (the narrowest, width 1, when none is); null when the font cannot be read or
// made. The caller selects it and deletes it after drawing.
HFONT CreateNarrowFont(HDC dc, const char* text, int length, int textWidth, int labelWidth)
{
    LOGFONTA font = {};
    TEXTMETRICA metrics = {};
    if (!GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font) || !GetTextMetricsA(dc, &metrics)) {
        return nullptr;
    }
    // The first width asked is the scaled average; the mapper rounds, so a width may come
    // out a pixel wide and the next narrower one is tried.
    for (int width = LabelFontWidth(metrics.tmAveCharWidth, textWidth, labelWidth); width >= 1; --width) {
        font.lfWidth = width;
        HFONT narrow = CreateFontIndirectA(&font);
        if (!narrow) return nullptr;
        HGDIOBJ previous = SelectObject(dc, narrow);
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(dc, text, length, &extent);
        SelectObject(dc, previous);
        if (extent.cx <= labelWidth || width == 1) return narrow;
        DeleteObject(narrow);
    }
    return nullptr;
}

}  // namespace

HWND CreateSmallText(HINSTANCE instance, HWND parent, int id, int x, int y, int width, int height,
                     COLORREF textColor, COLORREF backColor, const char* text)
{
    HWND window = KitCreateHidden(SmallTextClassName, instance, parent, id, x, y, width, height);
    if (!window) return nullptr;
    SmallTextState* state = KitState<SmallTextState>(window);
    state->textColor = textColor;
    state->backColor = backColor;
    StoreLabelText(state, text);
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

LRESULT CALLBACK SmallTextWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SmallTextState* state = KitState<SmallTextState>(window);
    if (!state && message != WM_CREATE) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return KitCreateState(window, sizeof(SmallTextState));
    case WM_DESTROY:
        KitFreeState(window);
        return 0;
    case WM_SETTEXT:
        return LabelSetText(window, state, lParam);
    case WM_PAINT:
        KitPaint(window, DrawSmallText);
        return 0;
    case WM_ERASEBKGND:
        return KitEraseAnswer;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void DrawSmallText(const SmallTextState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    KitFillSolid(dc, client, state->backColor);

    HGDIOBJ previousFont = KitFont ? SelectObject(dc, KitFont) : nullptr;
    int previousMode = SetBkMode(dc, TRANSPARENT);
    COLORREF previousColor = SetTextColor(dc, state->textColor);
    UINT previousAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);

    int length = lstrlenA(state->text);
    int labelWidth = client->right - client->left;
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, state->text, length, &extent);
    HFONT narrow = extent.cx > labelWidth ? CreateNarrowFont(dc, state->text, length, extent.cx, labelWidth) : nullptr;
    HGDIOBJ wideFont = narrow ? SelectObject(dc, narrow) : nullptr;

    TextOutA(dc, labelWidth / 2, 0, state->text, length);

    if (narrow) {
        SelectObject(dc, wideFont);
        DeleteObject(narrow);
    }
    SetTextAlign(dc, previousAlign);
    SetTextColor(dc, previousColor);
    SetBkMode(dc, previousMode);
    if (previousFont) SelectObject(dc, previousFont);
}

int LabelFontWidth(int averageWidth, int textWidth, int labelWidth)
{
    if (textWidth <= 0 || labelWidth <= 0 || averageWidth <= 0) return 1;
    long long width = static_cast<long long>(averageWidth) * labelWidth / textWidth;
    if (width < 1) return 1;
    if (width > averageWidth) return averageWidth;
    return static_cast<int>(width);
}
