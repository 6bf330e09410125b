// Text label: one line centred at the top of a coloured rectangle, in the kit's font.
// Its text lives in the record only; the window's own text stays empty.
#include "kit/smalltext.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/window.h"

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

// The kit's font at a narrower character width in which the text is no wider than
// labelWidth (the narrowest, width 1, when none is); null when the text fits as it is, or
// when the font cannot be read or made. The caller deletes it after drawing.
HFONT CreateFittingFont(HDC dc, const char* text, int labelWidth)
{
    if (!KitFont) return nullptr;
    int length = lstrlenA(text);
    HGDIOBJ previous = SelectObject(dc, KitFont);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text, length, &extent);
    LOGFONTA font = {};
    TEXTMETRICA metrics = {};
    HFONT narrow = nullptr;
    if (extent.cx > labelWidth && GetObjectA(KitFont, sizeof(font), &font) && GetTextMetricsA(dc, &metrics)) {
        // The first width asked is the scaled average; the mapper rounds, so a width may come
        // out a pixel wide and the next narrower one is tried.
        for (int width = LabelFontWidth(metrics.tmAveCharWidth, extent.cx, labelWidth); width >= 1; --width) {
            font.lfWidth = width;
            narrow = CreateFontIndirectA(&font);
            if (!narrow) break;
            SelectObject(dc, narrow);
            GetTextExtentPoint32A(dc, text, length, &extent);
            SelectObject(dc, KitFont);
            if (extent.cx <= labelWidth || width == 1) break;
            DeleteObject(narrow);
            narrow = nullptr;
        }
    }
    SelectObject(dc, previous);
    return narrow;
}

}  // namespace

HWND CreateSmallText(HINSTANCE instance, HWND parent, int id, int x, int y, int width, int height,
                     COLORREF textColor, COLORREF backColor, const char* text)
{
    return KitCreateControl<SmallTextState>(SmallTextClassName, instance, parent, id, x, y, width, height,
                                            [&](SmallTextState* state) {
                                                state->textColor = textColor;
                                                state->backColor = backColor;
                                                StoreLabelText(state, text);
                                            });
}

namespace {

LRESULT SmallTextMessage(HWND window, SmallTextState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        return LabelSetText(window, state, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour SmallTextBehaviour = KitBehaviourOf<SmallTextState, DrawSmallText, SmallTextMessage>();

namespace {

bool LabelValue(const void* record, long, const KitValueLaw*, char* text, size_t size)
{
    return KitValueText(static_cast<const SmallTextState*>(record)->text, text, size);
}

}  // namespace

const KitAccessInfo SmallTextAccess = KitAccessOf(ROLE_SYSTEM_STATICTEXT).ValueBy(LabelValue);

void DrawSmallText(const SmallTextState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    KitFillSolid(dc, client, state->backColor);

    HFONT narrow = CreateFittingFont(dc, state->text, client->right - client->left);
    KitDrawCentredText(dc, client, state->text, state->textColor, narrow);
    if (narrow) DeleteObject(narrow);
}

int LabelFontWidth(int averageWidth, int textWidth, int labelWidth)
{
    if (textWidth <= 0 || labelWidth <= 0 || averageWidth <= 0) return 1;
    long long width = static_cast<long long>(averageWidth) * labelWidth / textWidth;
    if (width < 1) return 1;
    if (width > averageWidth) return averageWidth;
    return static_cast<int>(width);
}
