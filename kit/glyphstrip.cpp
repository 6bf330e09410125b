// Glyph lines: each cell is copied only as far as the strip holds it, so that a strip
// narrower or lower than its cells is never read past its edge.
#include "kit/glyphstrip.h"

#include "kit/kit.h"

int GlyphColumnsHeld(int cell, int stripWidth)
{
    // A cell that starts past the strip's end is not held (tested before multiplying).
    if (cell < 0 || stripWidth <= 0 || cell > stripWidth / GlyphWidth) return 0;
    int held = stripWidth - cell * GlyphWidth;
    return held < GlyphWidth ? held : GlyphWidth;
}

void DrawGlyphLine(HDC dc, HBITMAP strip, const int* cells, int count)
{
    if (count <= 0) return;
    SIZE stripSize = KitBitmapSize(strip);
    int rows = stripSize.cy < GlyphHeight ? stripSize.cy : GlyphHeight;
    // A fresh off-screen picture is black: the parts no cell covers stay so.
    KitOffscreen line(dc, count * GlyphWidth, GlyphHeight);
    {
        KitBitmapSource source(line.dc);
        for (int i = 0; i < count; ++i) {
            int columns = GlyphColumnsHeld(cells[i], stripSize.cx);
            source.Copy(line.dc, i * GlyphWidth, 0, columns, rows, strip, cells[i] * GlyphWidth, 0);
        }
    }
    line.CopyTo(dc, 0, 0);
}
