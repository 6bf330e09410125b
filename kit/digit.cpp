// Digit display. Every SBM_SETPOS repaints at once into the window's own DC.
#include "kit/digit.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/glyphstrip.h"
#include "kit/kit.h"
#include "kit/window.h"

const char DigitClassName[] = "Zel_DigitClass";

namespace {

// What the record holds from its creation on, until the host fills it.
void DigitStart(DigitState* state)
{
    state->value = DigitInitialValue;
    state->glyphs = nullptr;
}

LRESULT DigitSetPos(HWND window, DigitState* state, WPARAM wParam)
{
    state->value = static_cast<int>(wParam);
    KitDrawNow(window, DrawDigit);
    return 0;
}

LRESULT DigitMessage(HWND window, DigitState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return DigitSetPos(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour DigitBehaviour =
    KitBehaviourOf<DigitState, DrawDigit, DigitMessage, KitNoRelease<DigitState>, DigitStart>();

namespace {

// The three digits the display shows.
bool DigitValue(const void* record, long, const KitValueLaw*, char* text, size_t size)
{
    int digits[DigitCount];
    DigitSplit(static_cast<const DigitState*>(record)->value, digits);
    char shown[DigitCount + 1];
    for (int i = 0; i < DigitCount; ++i) shown[i] = static_cast<char>('0' + digits[i]);
    shown[DigitCount] = '\0';
    return KitValueText(shown, text, size);
}

}  // namespace

const KitAccessInfo DigitAccess = KitAccessOf(ROLE_SYSTEM_STATICTEXT).ValueBy(DigitValue);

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
    KitTrace("Zel_DrawDigit\n");
    int digits[DigitCount];
    DigitSplit(state->value, digits);
    // A digit is its own cell of the strip.
    DrawGlyphLine(dc, state->glyphs, digits, DigitCount);
}
