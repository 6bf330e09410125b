// Lines of 6 x 7 pixel cells cut from a glyph strip: a bitmap whose cells stand side by side
// in one row, cell k at x = 6k, y = 0. The bitmap text and the digit display draw this way.
#pragma once

#include <windows.h>

const int GlyphWidth = 6;
const int GlyphHeight = 7;

// How many pixel columns of cell k a strip of stripWidth columns holds: 6, fewer for a cell
// that the strip cuts, 0 for a cell past its end (or a negative cell).
int GlyphColumnsHeld(int cell, int stripWidth);

// Composes cells[0..count-1] of strip side by side in a line of count x 6 by 7 pixels off
// screen and copies it to (0, 0) of dc. The part of a cell that the strip does not hold
// (a strip too narrow or too low, or no strip) stays black. A count of 0 draws nothing.
void DrawGlyphLine(HDC dc, HBITMAP strip, const int* cells, int count);
