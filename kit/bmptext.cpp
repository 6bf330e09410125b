// Bitmap text. Every update repaints at once into the window's own DC.
#include "kit/bmptext.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/glyphstrip.h"
#include "kit/kit.h"
#include "kit/window.h"

const char BmpTextClassName[] = "Zel_BmpTextClass";

namespace {

const int FirstLetterCell = 0;
// These cell indices follow the strip layout: letters from cell 0, digits from cell 26.
const int FirstDigitCell = 26;

// A text is stored in upper case, as the strip draws it.
LRESULT BmpTextSetText(HWND window, BmpTextState* state, LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null text is stored as empty. At most BmpTextMaxLength characters plus the zero are
    // copied, which fits the 32-byte field.
    lstrcpynA(state->text, text ? text : "", BmpTextMaxLength + 1);
    // The stored upper case is also what BmpTextValue reports to screen readers.
    BmpTextUpperCase(state->text);
    KitDrawNow(window, DrawBmpText);
    return 0;
}

LRESULT BmpTextMessage(HWND window, BmpTextState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        return BmpTextSetText(window, state, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour BmpTextBehaviour = KitBehaviourOf<BmpTextState, DrawBmpText, BmpTextMessage>();

namespace {

bool BmpTextValue(const void* record, long, const KitValueLaw*, char* text, size_t size)
{
    // KitValueText copies the stored text into the caller's buffer, bounded by size.
    return KitValueText(static_cast<const BmpTextState*>(record)->text, text, size);
}

}  // namespace

const KitAccessInfo BmpTextAccess = KitAccessOf(ROLE_SYSTEM_STATICTEXT).ValueBy(BmpTextValue);

int BmpTextGlyphCell(char c)
{
    // Lower case is folded here as well, so a character maps to a cell whether or not its text
    // went through BmpTextUpperCase.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return FirstLetterCell + (c - 'A');
    if (c >= '0' && c <= '9') return FirstDigitCell + (c - '0');
    // Compared as a signed byte: codes from 128 count as below the full stop.
    return static_cast<signed char>(c) >= '.' ? GlyphCellHigh : GlyphCellLow;
}

int BmpTextCells(const char* text, int length, int* cells)
{
    // The count is clamped: -3 gives 0 and 40 gives BmpTextMaxLength (30).
    int count = length < 0 ? 0 : length > BmpTextMaxLength ? BmpTextMaxLength : length;
    bool ended = false;
    for (int i = 0; i < count; ++i) {
        // Once the zero is reached, no byte after it is read, and every later place takes the
        // zero's cell. For "AB" with length 4 the cells are 0, 1, 38, 38.
        if (!ended && !text[i]) ended = true;
        cells[i] = BmpTextGlyphCell(ended ? '\0' : text[i]);
    }
    return count;
}

void BmpTextUpperCase(char* text)
{
    for (; *text; ++text) {
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
    }
}

void DrawBmpText(const BmpTextState* state, HDC dc, const RECT*)
{
    if (!state) return;
    KitTrace("Zel_DrawText\n");
    int cells[BmpTextMaxLength];
    // state->length, not the text's own length, decides how many cells are drawn.
    int count = BmpTextCells(state->text, state->length, cells);
    DrawGlyphLine(dc, state->glyphs, cells, count);
}
