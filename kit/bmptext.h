// Bitmap text: one line drawn with a bitmap font, each character a 6 x 7 cell of a glyph
// strip that the host provides. Display only: no input, no notification.
#pragma once

#include <windows.h>

extern const char BmpTextClassName[];  // "Zel_BmpTextClass"

// Characters a text keeps and cells a line draws.
const int BmpTextMaxLength = 30;

struct BmpTextState {
    char text[32];   // zero-terminated; WM_SETTEXT keeps at most BmpTextMaxLength characters
    HBITMAP glyphs;  // the glyph strip: A-Z in cells 0-25, 0-9 in 26-35, others 36-38; the host's
    int length;      // cells drawn, 0..BmpTextMaxLength, whatever the text's length
};

// Cells of the strip for the characters other than letters and digits.
const int GlyphCellHigh = 36;  // a character from the full stop (code 46) up
const int GlyphCellLow = 38;   // a character below the full stop, the terminating zero and
                               // codes from 128 (compared as signed bytes)

struct KitBehaviour;
extern const KitBehaviour BmpTextBehaviour;  // its record, paint and messages, for the shared procedure
struct KitAccessInfo;
extern const KitAccessInfo BmpTextAccess;  // what screen readers are told
// The first `length` cells of the text at (0, 0); the rest of the client area is not drawn.
void DrawBmpText(const BmpTextState* state, HDC dc, const RECT* client);

// The strip cell of a character; lower-case letters take their capital's cell.
int BmpTextGlyphCell(char c);
// The cells of a line: length clamped to 0..BmpTextMaxLength, one cell per character of
// text, the cell of the terminating zero for every place past the text's end. cells has room
// for BmpTextMaxLength entries; answers the number of cells.
int BmpTextCells(const char* text, int length, int* cells);
// text in upper case: the letters a to z become A to Z, every other byte stays.
void BmpTextUpperCase(char* text);
