// The display classes: the bitmap gauge's two rectangles, the bitmap text's glyph cells and
// the digit display's three digits, each repainted at once by its value message, and what
// they draw for values, texts and strips outside what they were made for; and a long run of
// these and the two lists that leaves no GDI object behind.
#include <limits.h>
#include <string.h>

#include <string>
#include <vector>

#include "kit/bmpgage.h"
#include "kit/bmplist.h"
#include "kit/bmptext.h"
#include "kit/digit.h"
#include "kit/glyphstrip.h"
#include "kit/txtlist.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

// ExpectLineAlone and the zero-length case test for this colour to find every pixel a draw routine
// left untouched, so it must differ from Black and from every StripAt colour.
const COLORREF Unpainted = RGB(255, 0, 255);  // what Render fills a picture with first
// Black is used both for the gauge's outlines and for each glyph pixel that the strip does not
// hold.
const COLORREF Black = RGB(0, 0, 0);

// A strip whose every pixel tells its cell, column and row apart.
COLORREF StripAt(int x, int y) { return RGB(6 * (x / GlyphWidth) + 10, 30 * (x % GlyphWidth) + 5, 30 * y + 20); }
// BmpTextGlyphCell returns cells from 0 to 38, so a strip of 39 cells holds every cell a text can
// name.
const int TextCells = 39;  // A-Z, 0-9 and three others
// DigitSplit yields the digits 0 to 9, and each digit is also its cell number.
const int DigitCells = 10;

// A control created as a host creates one: hidden, its record filled, then shown.
template <class State>
HWND CreateDisplay(const char* className, HWND parent, int width, int height, void (*fill)(State*))
{
    // The fill callback is a plain function pointer, so any argument it needs has to come through
    // the fixture's static fields.
    HWND window = KitCreateControl<State>(className, Module(), parent, 0x900, 10, 10, width, height, fill);
    EXPECT_NE(window, nullptr);
    // This paints at once, so a capture taken after Pump shows the first picture. It is skipped on
    // failure so that the test goes on with a null window once the EXPECT has recorded the
    // failure.
    if (window) UpdateWindow(window);
    return window;
}

// What a line of cells from a strip of stripWidth x stripHeight (StripAt) looks like: each
// pixel the strip holds, black where it holds none.
testui::Picture ExpectedLine(const std::vector<int>& cells, int stripWidth, int stripHeight)
{
    // Pixels are pushed row by row and, within a row, cell by cell, so the vector has the same
    // layout as a Picture of cells.size() cells side by side.
    testui::Picture line;
    line.width = static_cast<int>(cells.size()) * GlyphWidth;
    line.height = GlyphHeight;
    for (int y = 0; y < GlyphHeight; ++y) {
        for (size_t i = 0; i < cells.size(); ++i) {
            for (int x = 0; x < GlyphWidth; ++x) {
                // With GlyphWidth 6, cell 16 at x 3 gives sx 99, which a 100-column strip holds; x
                // 4 gives sx 100, which is past the edge and so black.
                int sx = cells[i] * GlyphWidth + x;
                // The cells[i] >= 0 test is needed because a negative cell gives a negative sx,
                // which would pass the sx < stripWidth check. A cell of -1 therefore always gives
                // black.
                bool held = cells[i] >= 0 && sx < stripWidth && y < stripHeight;
                line.pixels.push_back(held ? StripAt(sx, y) : Black);
            }
        }
    }
    return line;
}

// The picture holds the line at (0, 0) and nothing else.
void ExpectLineAlone(const testui::Picture& picture, const testui::Picture& line)
{
    // The first check covers the line. The second covers every column right of the line at full
    // height, and the third covers the rows under it, so the corner is checked only once.
    EXPECT_TRUE(Crop(picture, 0, 0, line.width, line.height).Same(line));
    EXPECT_TRUE(AllOf(Crop(picture, line.width, 0, picture.width - line.width, picture.height), Unpainted));
    EXPECT_TRUE(AllOf(Crop(picture, 0, line.height, line.width, picture.height - line.height), Unpainted));
}

// Percent, Length and Glyphs carry the helpers' arguments into lambdas that capture nothing,
// because only such lambdas convert to CreateDisplay's function pointer. Each helper sets them
// just before it creates its window.
class DisplayTest : public KitTest {
protected:
    HWND Gauge(int width, int percent)
    {
        Percent = percent;
        return CreateDisplay<BmpGageState>(BmpGageClassName, parent(), width, GaugeHeight,
                                           [](BmpGageState* s) { s->percent = Percent; });
    }
    HWND Text(int width, const char* text, int length, HBITMAP glyphs)
    {
        Glyphs = glyphs;
        Length = length;
        HWND window = CreateDisplay<BmpTextState>(BmpTextClassName, parent(), width, 10, [](BmpTextState* s) {
            s->glyphs = Glyphs;
            s->length = Length;
        });
        // The text is written into the record only after creation and the first paint. lstrcpynA
        // cuts it to the record's buffer and always adds the terminator.
        if (window) lstrcpynA(KitState<BmpTextState>(window)->text, text, sizeof(BmpTextState::text));
        return window;
    }
    HWND Digits(HBITMAP glyphs)
    {
        Glyphs = glyphs;
        return CreateDisplay<DigitState>(DigitClassName, parent(), 24, 10, [](DigitState* s) { s->glyphs = Glyphs; });
    }
    static HBITMAP Strip(const char* name, int cells, int height = GlyphHeight, int width = -1)
    {
        // By default the strip is exactly as wide as its cells: 39 text cells give 234 columns. A
        // width can be given to make a strip that ends inside a cell.
        return AddSkin(name, width < 0 ? cells * GlyphWidth : width, height, StripAt);
    }
    // What a repaint at once put on screen: nothing is pending, and the window shows what its
    // draw routine draws.
    template <class State>
    static void ExpectShownAtOnce(HWND window, void (*draw)(const State*, HDC, const RECT*), int width, int height)
    {
        // If nothing is pending, the message handler drew straight away rather than only
        // invalidating the window. Only the top-left width x height is compared, because the
        // client area can be larger than what is drawn (a 60-wide text shows 18 columns for three
        // cells).
        EXPECT_FALSE(NeedsPaint(window));
        testui::Picture shown = Crop(testui::CaptureClient(window), 0, 0, width, height);
        EXPECT_TRUE(shown.Same(Crop(Drawn(window, draw), 0, 0, width, height)));
    }

    // The gauge is 10 rows tall; the column checks read the middle row, y 5.
    static const int GaugeHeight = 10;
    static int Percent;
    static int Length;
    static HBITMAP Glyphs;
};

int DisplayTest::Percent = 0;
int DisplayTest::Length = 0;
HBITMAP DisplayTest::Glyphs = nullptr;

}  // namespace

TEST(GaugeArithmetic, TheFillIsTheWidthTimesThePercentTruncatedAndPercentsOutsideCountAsTheNearerEnd)
{
    struct Case {
        int width;
        int percent;
        int fill;
    };
    // Take 99 at 33 percent: 99 x 33 = 3267, and 3267 / 100 = 32.67, truncated to 32. The case of
    // INT_MAX at 100 needs the product to be worked out without overflowing int.
    const Case cases[] = {{101, 50, 50}, {101, 100, 101}, {101, 0, 0},      {99, 33, 32},       {101, 150, 101},
                          {101, -20, 0}, {101, INT_MAX, 101}, {101, INT_MIN, 0}, {INT_MAX, 100, INT_MAX}, {0, 50, 0}};
    // Streaming the width and the percent shows which case failed.
    for (const Case& c : cases) EXPECT_EQ(GageFillWidth(c.width, c.percent), c.fill) << c.width << " " << c.percent;
}

TEST_F(DisplayTest, TheGaugeDrawsTheFillAndTheRestWithOutlinesSharingOneColumn)
{
    const COLORREF F = GageFillColor, R = GageRestColor, K = Black;
    struct Case {
        int percent;
        COLORREF columns[7];  // at x = 0, 1, 48, 49, 50, 99, 100 of the middle row
    };
    const int xs[] = {0, 1, 48, 49, 50, 99, 100};
    // At 50 the fill is 50 columns wide, 0 to 49. Its right outline at x 49 is also the left
    // outline of the rest, which fills 50 to 99 and ends in the outline at x 100. At 0 the rest's
    // left outline falls at x -1, so x 0 shows the rest's colour.
    const Case cases[] = {
        {50, {K, F, F, K, R, R, K}},
        {100, {K, F, F, F, F, F, K}},   // the rest is the outline's column at the right edge
        {0, {R, R, R, R, R, R, K}},     // the rest starts left of the client area
        {150, {K, F, F, F, F, F, K}},   // drawn as 100
        {-20, {R, R, R, R, R, R, K}},   // drawn as 0
        {INT_MAX, {K, F, F, F, F, F, K}},
    };
    // One gauge serves every case. Each case writes the percent straight into the record and draws
    // through Render, without any message.
    HWND gauge = Gauge(101, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        KitState<BmpGageState>(gauge)->percent = c.percent;
        // Reading the DC's current brush and pen before and after the call checks that DrawBmpGage
        // selects back whatever it had selected in.
        HGDIOBJ brushBefore = nullptr, brushAfter = nullptr, penBefore = nullptr, penAfter = nullptr;
        testui::Picture picture = testui::Render(101, GaugeHeight, [&](HDC dc, const RECT* rc) {
            brushBefore = GetCurrentObject(dc, OBJ_BRUSH);
            penBefore = GetCurrentObject(dc, OBJ_PEN);
            DrawBmpGage(KitState<BmpGageState>(gauge), dc, rc);
            brushAfter = GetCurrentObject(dc, OBJ_BRUSH);
            penAfter = GetCurrentObject(dc, OBJ_PEN);
        });
        for (int i = 0; i < 7; ++i) EXPECT_EQ(picture.At(xs[i], GaugeHeight / 2), c.columns[i]) << "x " << xs[i];
        // The top and bottom rows are black in every case, even when only the rest rectangle is
        // drawn.
        EXPECT_TRUE(AllOf(Crop(picture, 0, 0, 101, 1), K)) << "top outline";
        EXPECT_TRUE(AllOf(Crop(picture, 0, GaugeHeight - 1, 101, 1), K)) << "bottom outline";
        EXPECT_EQ(brushAfter, brushBefore);
        EXPECT_EQ(penAfter, penBefore);
    }
}

TEST_F(DisplayTest, TheGaugeRepaintsAtOnceOnSetPosAndAnswersNoGetPos)
{
    HWND gauge = Gauge(101, 20);
    // Pumping first finishes the creation paint, so NeedsPaint afterwards shows only what
    // SBM_SETPOS did.
    testui::Pump();
    EXPECT_EQ(SendMessageA(gauge, SBM_SETPOS, 70, 0), 0);
    EXPECT_EQ(KitState<BmpGageState>(gauge)->percent, 70);
    ExpectShownAtOnce(gauge, DrawBmpGage, 101, GaugeHeight);
    // At 70 percent of 101 the fill is 70 columns wide, 0 to 69: x 68 is inside it and x 69 is its
    // right outline.
    EXPECT_EQ(testui::CaptureClient(gauge).At(68, 5), GageFillColor);
    EXPECT_EQ(testui::CaptureClient(gauge).At(69, 5), Black) << "the fill's right outline";
    // SBM_GETPOS answers 0 although the record holds 70.
    EXPECT_EQ(SendMessageA(gauge, SBM_GETPOS, 0, 0), 0);
    // Setting the position posts nothing to the parent.
    EXPECT_TRUE(Posted().empty());
}

TEST(BmpTextArithmetic, LettersDigitsAndEveryOtherCharacterHaveTheirCells)
{
    struct Case {
        char c;
        int cell;
    };
    // Letters ignore case. Digits take cells 26 to 35, the other printable ASCII characters and
    // 0x7F take cell 36, and space, comma, minus, NUL and every byte from 0x80 up take cell 38.
    const Case cases[] = {{'A', 0},   {'Z', 25},  {'a', 0},   {'b', 1},   {'z', 25},  {'0', 26},
                          {'9', 35},  {'.', 36},  {':', 36},  {'/', 36},  {'@', 36},  {'[', 36},
                          {'~', 36},  {'-', 38},  {' ', 38},  {',', 38},  {'\0', 38}, {char(0x7F), 36},
                          {char(0x80), 38}, {char(0xC9), 38}, {char(0xFF), 38}};
    // The cast to unsigned char prints high bytes as 128 to 255 rather than as negative numbers.
    for (const Case& c : cases) EXPECT_EQ(BmpTextGlyphCell(c.c), c.cell) << int(static_cast<unsigned char>(c.c));
}

TEST(BmpTextArithmetic, ALineHasLengthCellsAtMostThirtyAndThePlacesPastTheTextAreBlank)
{
    struct Case {
        const char* text;
        int length;
        std::vector<int> cells;
    };
    // A length past the text pads with cell 38, a length of zero or below gives no cells, and a
    // length above 30 gives 30 cells.
    const Case cases[] = {
        {"Ab9", 3, {0, 1, 35}},
        {"Ab9", 2, {0, 1}},
        {"AB", 5, {0, 1, 38, 38, 38}},
        {"", 2, {38, 38}},
        {"AB", 0, {}},
        {"AB", -4, {}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 31, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
        {"A", INT_MAX, std::vector<int>(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.length);
        // A buffer of BmpTextMaxLength is enough because the count never exceeds it.
        int cells[BmpTextMaxLength];
        int count = BmpTextCells(c.text, c.length, cells);
        std::vector<int> expected = c.cells;
        // For "A" at INT_MAX the expected cells are 0 followed by 29 cells of 38, thirty in all.
        if (c.length == INT_MAX) expected.resize(BmpTextMaxLength, 38);
        EXPECT_EQ(std::vector<int>(cells, cells + count), expected);
    }
}

TEST_F(DisplayTest, TheBitmapTextDrawsOneStripCellPerCharacterAndNothingElse)
{
    HBITMAP glyphs = Strip("t-glyphs", TextCells);
    HWND text = Text(60, "Ab9", 3, glyphs);
    // "Ab9" maps to cells 0, 1 and 35 of a 39-cell strip that holds every pixel of each.
    ExpectLineAlone(Drawn(text, DrawBmpText), ExpectedLine({0, 1, 35}, TextCells * GlyphWidth, GlyphHeight));
    EXPECT_STREQ(KitState<BmpTextState>(text)->text, "Ab9") << "drawing leaves the record alone";

    // The host's text is padded or cut by length, never read past the record.
    KitState<BmpTextState>(text)->length = 5;
    ExpectLineAlone(Drawn(text, DrawBmpText), ExpectedLine({0, 1, 35, 38, 38}, TextCells * GlyphWidth, GlyphHeight));
    KitState<BmpTextState>(text)->length = 0;
    // At length 0 nothing is drawn at all, not even black cells.
    EXPECT_TRUE(AllOf(Drawn(text, DrawBmpText), Unpainted));
    // 34 digits at length 1000 give 30 cells. Character i is the digit i % 10, whose cell is 26 +
    // i % 10.
    HWND wide = Text(200, "0123456789012345678901234567890123", 1000, glyphs);
    std::vector<int> thirty;
    for (int i = 0; i < BmpTextMaxLength; ++i) thirty.push_back(26 + i % 10);
    ExpectLineAlone(Drawn(wide, DrawBmpText), ExpectedLine(thirty, TextCells * GlyphWidth, GlyphHeight));
}

TEST_F(DisplayTest, SetTextKeepsThirtyCharactersInUpperCaseAndRepaintsAtOnceButNotTheWindowText)
{
    // The text starts empty, so the first picture holds only cells 38.
    HWND text = Text(60, "", 3, Strip("t-glyphs", TextCells));
    testui::Pump();
    // WM_SETTEXT answers 0, and the record keeps the text in upper case.
    EXPECT_EQ(SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Ab9")), 0);
    EXPECT_STREQ(KitState<BmpTextState>(text)->text, "AB9");
    ExpectShownAtOnce(text, DrawBmpText, 3 * GlyphWidth, GlyphHeight);
    EXPECT_TRUE(Crop(testui::CaptureClient(text), 0, 0, 18, 7)
                    .Same(ExpectedLine({0, 1, 35}, TextCells * GlyphWidth, GlyphHeight)));
    // The buffer starts non-empty, so the returned length of 0 shows that the window text was
    // never set.
    char title[16] = "unchanged";
    EXPECT_EQ(GetWindowTextA(text, title, sizeof(title)), 0);

    // Of these 40 characters only the first 30 are kept, all in upper case.
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789-.:!";
    SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(forty.c_str()));
    EXPECT_STREQ(KitState<BmpTextState>(text)->text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    // A null lParam empties the record's text.
    SendMessageA(text, WM_SETTEXT, 0, 0);
    EXPECT_STREQ(KitState<BmpTextState>(text)->text, "");
    EXPECT_TRUE(Posted().empty());
}

TEST_F(DisplayTest, AStripThatLacksCellsOrRowsLeavesThemBlackAndIsNeverReadPastItsEdge)
{
    // 100 columns hold cells 0 to 15 and four columns of cell 16; five rows of seven.
    const int stripWidth = 100, stripHeight = 5;
    HBITMAP narrow = AddSkin("t-narrow", stripWidth, stripHeight, StripAt);
    HWND text = Text(60, "AQZ9", 4, narrow);
    // A, Q, Z and 9 map to cells 0, 16, 25 and 35. Cell 16 keeps four columns, cells 25 and 35 lie
    // wholly past the strip's edge, and rows 5 and 6 lie below its last row, so all of those are
    // black.
    ExpectLineAlone(Drawn(text, DrawBmpText), ExpectedLine({0, 16, 25, 35}, stripWidth, stripHeight));
    KitState<BmpTextState>(text)->glyphs = nullptr;
    // Without a strip, each of the four cells is still painted, all in black.
    ExpectLineAlone(Drawn(text, DrawBmpText), ExpectedLine({-1, -1, -1, -1}, 0, 0));

    // A 40-column strip holds six whole digit cells (36 columns) and four columns of cell 6, so
    // 678 shows four columns of 6 and two black cells.
    HWND digits = Digits(AddSkin("t-digits-narrow", 40, GlyphHeight, StripAt));
    SendMessageA(digits, SBM_SETPOS, 678, 0);
    ExpectLineAlone(Drawn(digits, DrawDigit), ExpectedLine({6, 7, 8}, 40, GlyphHeight));

    struct Case {
        int cell;
        int width;
        int held;
    };
    // Take INT_MAX / 6 = 357913941: times 6 it is 2147483646, one below INT_MAX, so one column is
    // held. INT_MAX as a cell has to give 0 without its column overflowing.
    const Case cases[] = {{0, 100, 6}, {15, 100, 6}, {16, 100, 4}, {17, 100, 0},     {-1, 100, 0},
                          {0, 0, 0},   {0, 5, 5},    {1, 6, 0},    {INT_MAX, 100, 0}, {INT_MAX / 6, INT_MAX, 1}};
    for (const Case& c : cases) EXPECT_EQ(GlyphColumnsHeld(c.cell, c.width), c.held) << c.cell << " " << c.width;
}

TEST(DigitArithmetic, AValueSplitsIntoThreeDigitsAndValuesOutsideShowTheNearerEnd)
{
    struct Case {
        int value;
        int digits[3];
    };
    // Values below 0 show 000 and values above 999 show 999; the rest show hundreds, tens and
    // units.
    const Case cases[] = {{0, {0, 0, 0}},     {7, {0, 0, 7}},     {42, {0, 4, 2}},       {359, {3, 5, 9}},
                          {999, {9, 9, 9}},   {-1, {0, 0, 0}},    {-42, {0, 0, 0}},      {1000, {9, 9, 9}},
                          {12345, {9, 9, 9}}, {INT_MIN, {0, 0, 0}}, {INT_MAX, {9, 9, 9}}};
    for (const Case& c : cases) {
        // Each digit starts at -1, so a slot that DigitSplit left unwritten would show up.
        int digits[3] = {-1, -1, -1};
        DigitSplit(c.value, digits);
        EXPECT_EQ(std::vector<int>(digits, digits + 3), std::vector<int>(c.digits, c.digits + 3)) << c.value;
    }
}

TEST_F(DisplayTest, ANewDigitDisplayShows359AndEverySetPosRepaintsAtOnce)
{
    HWND digits = Digits(Strip("t-digits", DigitCells));
    EXPECT_EQ(KitState<DigitState>(digits)->value, 359);
    testui::Pump();
    // Pump has done the creation paint, which shows 3, 5 and 9.
    EXPECT_TRUE(Crop(testui::CaptureClient(digits), 0, 0, 18, 7)
                    .Same(ExpectedLine({3, 5, 9}, DigitCells * GlyphWidth, GlyphHeight)));

    struct Case {
        int value;
        std::vector<int> shown;
    };
    const Case cases[] = {{0, {0, 0, 0}}, {7, {0, 0, 7}},  {42, {0, 4, 2}},      {999, {9, 9, 9}},
                          {-5, {0, 0, 0}}, {1000, {9, 9, 9}}, {INT_MIN, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The value travels through wParam, and the record keeps it unchanged even when it is out
        // of range (-5, INT_MIN). Clamping happens only in drawing.
        EXPECT_EQ(SendMessageA(digits, SBM_SETPOS, WPARAM(c.value), 0), 0);
        EXPECT_EQ(KitState<DigitState>(digits)->value, c.value);
        // The client area is 24 columns wide, but three digits cover only 18.
        ExpectShownAtOnce(digits, DrawDigit, 18, GlyphHeight);
        testui::Picture expected = ExpectedLine(c.shown, DigitCells * GlyphWidth, GlyphHeight);
        ExpectLineAlone(Drawn(digits, DrawDigit), expected);
        EXPECT_EQ(SendMessageA(digits, SBM_GETPOS, 0, 0), 0) << "the display answers no SBM_GETPOS";
    }
    EXPECT_TRUE(Posted().empty());
}

TEST_F(DisplayTest, HundredsOfUpdatesAndPaintsOfEachNewClassLeaveNoGdiObjectBehind)
{
    HWND gauge = Gauge(101, 0);
    HWND text = Text(60, "", 8, Strip("t-glyphs", TextCells));
    HWND digits = Digits(Strip("t-digits", DigitCells));
    // The statics outlive the lambda and need no capture. The texts list gets a count of 2 and
    // does not depend on the null at the end.
    static const char* const Items[] = {"ONE", "TWO", nullptr};
    static HBITMAP Pictures[2];
    // Both entries hold the same 4-cell strip.
    Pictures[0] = Pictures[1] = Strip("t-item", 4);
    HWND bitmaps = CreateDisplay<BmpListState>(BmpListClassName, parent(), 24, 7, [](BmpListState* s) {
        s->count = 2;
        // The two handles are copied into a heap block that the record points to.
        s->bitmaps = static_cast<HBITMAP*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Pictures)));
        memcpy(s->bitmaps, Pictures, sizeof(Pictures));
    });
    HWND texts = CreateDisplay<TxtListState>(TxtListClassName, parent(), 40, 14, [](TxtListState* s) {
        s->count = 2;
        s->texts = Items;
    });
    const HWND lists[] = {bitmaps, texts};
    testui::Pump();

    auto cycle = [&](int n) {
        // n % 101 keeps the gauge inside 0 to 100.
        SendMessageA(gauge, SBM_SETPOS, WPARAM(n % 101), 0);
        char line[16];
        // "T%07d" always makes 8 characters, the text display's length.
        wsprintfA(line, "T%07d", n);
        SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line));
        SendMessageA(digits, SBM_SETPOS, WPARAM(n), 0);
        for (HWND list : lists) {
            // Each list gets a click at (1, 1) and then its own position sent back, which makes it
            // repaint through both paths.
            SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(1, 1));
            SendMessageA(list, SBM_SETPOS, SendMessageA(list, SBM_GETPOS, 0, 0), 0);
            UpdateWindow(list);
        }
        // The gauge also goes through an ordinary WM_PAINT, not only the repaint it does on
        // SBM_SETPOS.
        InvalidateRect(gauge, nullptr, FALSE);
        UpdateWindow(gauge);
    };
    // The first cycles make what the system keeps for good (cached DCs, realised fonts).
    const int warmUp = 20, cycles = 300;
    for (int n = 0; n < warmUp; ++n) cycle(n);
    // Only the 280 cycles after the warm-up are measured, so the room left must not shrink across
    // them.
    int roomBefore = testui::GdiRoomLeft();
    for (int n = warmUp; n < cycles; ++n) cycle(n);
    int roomAfter = testui::GdiRoomLeft();
    EXPECT_GE(roomAfter, roomBefore) << "GDI objects left behind";
    EXPECT_GT(roomAfter, 0);
    // This empties what the lists posted during the cycles.
    Posted();
}
