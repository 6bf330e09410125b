// Digit display. Every SBM_SETPOS repaints at once into the window's own DC.
#include "kit/digit.h"

#include <stdio.h>

#include "kit/glyphstrip.h"
#include "kit/kit.h"

const char DigitClassName[] = "Zel_DigitClass";

namespace {

LRESULT DigitCreate(HWND window)
{
    LRESULT result = KitCreateState(window, sizeof(DigitState));
    if (result != 0) return result;
    DigitState* state = KitState<DigitState>(window);
    state->value = DigitInitialValue;
    state->glyphs = nullptr;
    return 0;
}

LRESULT DigitSetPos(HWND window, DigitState* state, WPARAM wParam)
{
    state->value = static_cast<int>(wParam);
    KitDrawNow(window, DrawDigit);
    return 0;
}

}  // namespace

LRESULT CALLBACK DigitWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DigitState* state = KitState<DigitState>(window);
    if (!state && message != WM_CREATE) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return DigitCreate(window);
    case WM_DESTROY:
        KitFreeState(window);
        return 0;
    case WM_PAINT:
        KitPaint(window, DrawDigit);
        return 0;
    case WM_ERASEBKGND:
        return KitEraseAnswer;
    case WM_GETDLGCODE:
        return KitDialogCodeAnswer;
    case SBM_SETPOS:
        return DigitSetPos(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void DigitSplit(int value, int digits[DigitCount])
{
    if (value < 0) value = 0;
    if (value > DigitLargest) value = DigitLargest;
    for (int place = DigitCount - 1; place >= 0; --place) {
        digits[place] = value % 10;
        value /= 10;
    }
}

void DrawDigit(const DigitState* state, HDC dc, const RECT*)
{
    if (!state) return;
    char decimal[16];
    snprintf(decimal, sizeof(decimal), "%d", state->value);
    int digits[DigitCount];
    DigitSplit(state->value, digits);
    KitTrace("Zel_DrawDigit %d%d%d=%s\n", digits[0], digits[1], digits[2], decimal);
    // A digit is its own cell of the strip.
    DrawGlyphLine(dc, state->glyphs, digits, DigitCount);
}
