// Two-digit readout: the number is drawn off screen in the readout's own bold font and
// copied in one piece, so the digits never flicker.
#include "kit/digitex.h"

#include <oleacc.h>

#include "kit/access.h"

#include <stdio.h>

#include "kit/kit.h"
#include "kit/window.h"

const char DigitExClassName[] = "Zel_DigitExClass";

namespace {

HFONT CreateDigitFont(int height)
{
    return CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_ROMAN, "Arial");
}

// The font the readout holds at its end is its own.
void DigitExRelease(HWND, DigitExState* state)
{
    if (state->font) DeleteObject(state->font);
}

LRESULT DigitExSetPos(HWND window, DigitExState* state, WPARAM wParam)
{
    state->value = DigitExValue(static_cast<int>(wParam), state->upperLimit, state->overflowValue);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

}  // namespace

HWND CreateDigitEx(HINSTANCE instance, HWND parent, int id, int x, int y, int width, int height,
                   COLORREF textColor, COLORREF backColor, int upperLimit, int overflowValue)
{
    HWND window = KitCreateHidden(DigitExClassName, instance, parent, id, x, y, width, height);
    if (!window) return nullptr;
    DigitExState* state = KitState<DigitExState>(window);
    state->upperLimit = upperLimit;
    state->value = 0;
    state->overflowValue = overflowValue;
    state->textColor = textColor;
    state->backColor = backColor;
    state->font = CreateDigitFont(height);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), 0);
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

namespace {

LRESULT DigitExMessage(HWND window, DigitExState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        // The readout owns the font it holds at its end; the one it held before is left alone.
        state->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case SBM_SETPOS:
        return DigitExSetPos(window, state, wParam);
    case SBM_GETPOS:
        return state->value;
    case WM_MOUSEMOVE:
        KitFocusIfParentForeground(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour DigitExBehaviour = KitBehaviourOf<DigitExState, DrawDigitEx, DigitExMessage, DigitExRelease>();

namespace {

// The number as the readout shows it: "44".
// The number shown, or what the host's law makes of it (a unit after it, say).
bool DigitExValueText(const void* record, long, const KitValueLaw* law, char* text, size_t size)
{
    int value = static_cast<const DigitExState*>(record)->value;
    if (law) {
        KitPositionText(law, value, text, size);
        return true;
    }
    char shown[DigitExTextLength + 1];
    DigitExText(value, shown);
    return KitValueText(shown, text, size);
}

}  // namespace

const KitAccessInfo DigitExAccess = KitAccessOf(ROLE_SYSTEM_STATICTEXT).TakesFocus().ValueBy(DigitExValueText);

int DigitExValue(int requested, int upperLimit, int overflowValue)
{
    int value = requested;
    if (value < 0) value = upperLimit;
    if (value > upperLimit) value = overflowValue;
    return value;
}

void DigitExText(int value, char* text)
{
    // Any int fits the scratch buffer; the shown text keeps what fits of it.
    char formatted[16];
    snprintf(formatted, sizeof(formatted), "%02d", value);
    lstrcpynA(text, formatted, DigitExTextLength + 1);
}

void DrawDigitEx(const DigitExState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    char text[DigitExTextLength + 1];
    DigitExText(state->value, text);

    int width = client->right - client->left;
    int height = client->bottom - client->top;
    KitOffscreen picture(dc, width, height);
    RECT area = {0, 0, width, height};
    KitFillSolid(picture.dc, &area, state->backColor);

    HGDIOBJ previousFont = state->font ? SelectObject(picture.dc, state->font) : nullptr;
    SetBkMode(picture.dc, TRANSPARENT);
    SetTextColor(picture.dc, state->textColor);
    DrawTextA(picture.dc, text, -1, &area, DT_CENTER);
    if (previousFont) SelectObject(picture.dc, previousFont);

    picture.CopyTo(dc, client->left, client->top);
}
