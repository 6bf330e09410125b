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
    KitDrawCentredText(dc, client, state->text, state->textColor);
}
