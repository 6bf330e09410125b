// The text label and the two-digit readout: their texts, values, fonts and pictures.
#include <limits.h>
#include <string.h>

#include <cstdlib>

#include <string>

#include "kit/digitex.h"
#include "kit/smalltext.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

const COLORREF Yellow = RGB(255, 255, 0);
const COLORREF Navy = RGB(0, 0, 80);

// Rows and columns of a picture that differ from its background.
struct Ink {
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    bool Any() const { return bottom >= 0; }
};

Ink InkOf(const testui::Picture& picture, COLORREF background)
{
    Ink ink;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == background) continue;
            if (y < ink.top) ink.top = y;
            if (y > ink.bottom) ink.bottom = y;
            if (x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
        }
    }
    return ink;
}

// Separate runs of columns with ink: the characters of a text whose characters stand apart.
int InkRuns(const testui::Picture& picture, COLORREF background)
{
    int runs = 0;
    bool previous = false;
    for (int x = 0; x < picture.width; ++x) {
        bool ink = false;
        for (int y = 0; y < picture.height && !ink; ++y) ink = picture.At(x, y) != background;
        if (ink && !previous) ++runs;
        previous = ink;
    }
    return runs;
}

class LabelTest : public KitTest {
protected:
    HWND Label(int width, const char* text)
    {
        HWND label = CreateSmallText(Module(), parent(), 0x800, 0, 0, width, 12, Yellow, Navy, text);
        EXPECT_NE(label, nullptr);
        return label;
    }
    static testui::Picture Picture(HWND label) { return Drawn(label, DrawSmallText); }
};

class ReadoutTest : public KitTest {
protected:
    HWND Readout(int height = 14, int upperLimit = 48, int overflowValue = 22)
    {
        HWND readout = CreateDigitEx(Module(), parent(), 0x900, 0, 0, 36, height, RGB(0x50, 0xA0, 0xA0), Navy,
                                     upperLimit, overflowValue);
        EXPECT_NE(readout, nullptr);
        return readout;
    }
    static testui::Picture Picture(HWND readout) { return Drawn(readout, DrawDigitEx); }
    static testui::Picture PictureAt(HWND readout, int value)
    {
        SendMessageA(readout, SBM_SETPOS, WPARAM(value), 0);
        return Picture(readout);
    }
};

}  // namespace

TEST_F(LabelTest, AnEmptyTextShowsOnlyTheBackground)
{
    HWND label = Label(28, "");
    EXPECT_TRUE(AllOf(Picture(label), Navy));
    testui::Pump();
    EXPECT_TRUE(AllOf(testui::CaptureClient(label), Navy));
}

TEST_F(LabelTest, TheTextIsCentredOnTheMiddleColumn)
{
    testui::Picture wideText = Picture(Label(200, "8888888888"));
    Ink ink = InkOf(wideText, Navy);
    ASSERT_TRUE(ink.Any());
    EXPECT_LE(ink.top, 3);
    EXPECT_LE(std::abs((ink.left + ink.right + 1) / 2 - 100), 1);
}

// The widest texts of the panel's value labels: the factory gains, the first step below
// the top, the master's texts, and the longest any position can give (a position outside
// the faders' range in a record from the driver). The strip labels are 28 pixels wide, the
// master's 30.
TEST_F(LabelTest, ATextWiderThanTheLabelIsDrawnWholeInsideItAtItsHeightWithTheDCLeftAsItWas)
{
    struct Case {
        int width;
        const char* text;
    };
    const Case cases[] = {
        {28, "+12.0"}, {28, "-10.5"}, {28, "+18.0"}, {28, "0 dB"},     {28, "+98302.5"},
        {30, "0 dB"},  {30, "-48.0"}, {30, "-1.5"},  {30, "-98302.5"}, {30, "+98302.5"},
    };
    const int margin = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.width);
        HWND label = Label(c.width, c.text);
        // Drawn with room around the label, so that ink past its edges shows.
        HGDIOBJ fontBefore = nullptr, fontAfter = nullptr;
        testui::Picture framed = testui::Render(c.width + 2 * margin, 12 + 2 * margin, [&](HDC dc, const RECT*) {
            SetViewportOrgEx(dc, margin, margin, nullptr);
            RECT client = {0, 0, c.width, 12};
            fontBefore = GetCurrentObject(dc, OBJ_FONT);
            DrawSmallText(KitState<SmallTextState>(label), dc, &client);
            fontAfter = GetCurrentObject(dc, OBJ_FONT);
        });
        EXPECT_EQ(fontAfter, fontBefore);
        testui::Picture inside = Crop(framed, margin, margin, c.width, 12);
        int outside = 0;
        for (int y = 0; y < framed.height; ++y) {
            for (int x = 0; x < framed.width; ++x) {
                bool inLabel = x >= margin && x < margin + c.width && y >= margin && y < margin + 12;
                if (!inLabel && framed.At(x, y) != RGB(255, 0, 255)) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << "pixels drawn outside the label";

        // The same text where it has room: the same rows, and as many separate characters
        // where the narrowed ones stay apart (at three pixels a character, the eight of the
        // longest texts touch, so there the ink must span most of the label instead).
        testui::Picture roomy = Picture(Label(200, c.text));
        Ink ink = InkOf(inside, Navy);
        Ink roomyInk = InkOf(roomy, Navy);
        ASSERT_TRUE(ink.Any());
        EXPECT_EQ(ink.top, roomyInk.top);
        EXPECT_EQ(ink.bottom, roomyInk.bottom);
        if (strlen(c.text) <= 5) {
            EXPECT_EQ(InkRuns(inside, Navy), InkRuns(roomy, Navy));
        } else {
            EXPECT_GE(ink.right - ink.left + 1, c.width * 3 / 4);
        }
        DestroyWindow(label);
    }
}

TEST_F(LabelTest, ATextThatFitsIsDrawnInTheKitFontAtItsOwnWidth)
{
    struct Case {
        int width;
        const char* text;
    };
    const Case cases[] = {{28, "0"}, {28, "+1.5"}, {28, "+4.5"}, {30, "-9.0"}, {200, "+98302.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The label's drawing as it always was: the kit's font, centred on the middle column.
        testui::Picture plain = testui::Render(c.width, 12, [&](HDC dc, const RECT* rc) {
            KitFillSolid(dc, rc, Navy);
            HGDIOBJ previous = SelectObject(dc, KitFont);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, Yellow);
            SetTextAlign(dc, TA_CENTER | TA_TOP);
            TextOutA(dc, c.width / 2, 0, c.text, lstrlenA(c.text));
            SelectObject(dc, previous);
        });
        EXPECT_TRUE(Picture(Label(c.width, c.text)).Same(plain));
    }
}

TEST(LabelFontWidth, ScalesTheAverageWidthByHowMuchTheTextIsTooWide)
{
    struct Case {
        int average, text, label, width;
    };
    const Case cases[] = {
        {6, 31, 28, 5}, {6, 56, 28, 3}, {6, 28, 28, 6}, {6, 20, 28, 6},     {6, 1000, 28, 1},
        {6, 0, 28, 1},  {0, 31, 28, 1}, {6, 31, 0, 1},  {INT_MAX, 2, 1, INT_MAX / 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelFontWidth(c.average, c.text, c.label), c.width)
            << c.average << " " << c.text << " " << c.label;
    }
}

TEST_F(LabelTest, SetTextChangesWhatIsShownButNotTheWindowText)
{
    HWND label = Label(28, "0");
    UpdateWindow(label);

    EXPECT_EQ(SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12")), 0);

    EXPECT_STREQ(KitState<SmallTextState>(label)->text, "12");
    EXPECT_TRUE(NeedsPaint(label));
    char text[16] = "unchanged";
    EXPECT_EQ(GetWindowTextA(label, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(Picture(label).Same(Picture(Label(28, "12"))));
}

TEST_F(LabelTest, TextsAreCutToSixtyThreeCharactersAndANullTextIsEmpty)
{
    const std::string longText(100, 'x');
    HWND label = Label(28, longText.c_str());
    EXPECT_EQ(std::string(KitState<SmallTextState>(label)->text), longText.substr(0, 63));

    SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("7"));
    SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(longText.c_str()));
    EXPECT_EQ(std::string(KitState<SmallTextState>(label)->text), longText.substr(0, 63));

    SendMessageA(label, WM_SETTEXT, 0, 0);
    EXPECT_STREQ(KitState<SmallTextState>(label)->text, "");
    EXPECT_STREQ(KitState<SmallTextState>(Label(28, nullptr))->text, "");
}

TEST_F(ReadoutTest, ShowsZeroAtFirstAndKeepsValuesByItsLimits)
{
    HWND readout = Readout();
    EXPECT_EQ(SendMessageA(readout, SBM_GETPOS, 0, 0), 0);
    struct Case {
        int requested;
        int kept;
    };
    const Case cases[] = {{44, 44}, {48, 48}, {49, 22}, {96, 22}, {-1, 48}, {-5, 48}, {5, 5}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(DigitExValue(c.requested, 48, 22), c.kept);
        UpdateWindow(readout);
        // lParam is not looked at.
        EXPECT_EQ(SendMessageA(readout, SBM_SETPOS, WPARAM(c.requested), 99), 0);
        EXPECT_EQ(SendMessageA(readout, SBM_GETPOS, 0, 0), c.kept);
        EXPECT_TRUE(NeedsPaint(readout));
    }
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ReadoutTest, TheTextHasAtLeastTwoDigitsAndAtMostSevenCharacters)
{
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {{0, "00"},           {5, "05"},           {48, "48"},
                          {-5, "-5"},          {123, "123"},        {1234567, "1234567"},
                          {12345678, "1234567"}, {INT_MIN, "-214748"}, {INT_MAX, "2147483"}};
    for (const Case& c : cases) {
        char text[DigitExTextLength + 1];
        DigitExText(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST_F(ReadoutTest, ShowsTheKeptValueAndOnlyWhatFitsOfALongOne)
{
    HWND readout = Readout();
    EXPECT_TRUE(PictureAt(readout, 96).Same(PictureAt(readout, 22)));
    EXPECT_TRUE(PictureAt(readout, -5).Same(PictureAt(readout, 48)));
    EXPECT_FALSE(PictureAt(readout, 5).Same(PictureAt(readout, 0)));

    HWND wide = Readout(14, INT_MAX, 0);
    EXPECT_TRUE(PictureAt(wide, 123456789).Same(PictureAt(wide, 1234567)));
}

TEST_F(ReadoutTest, DrawsBoldDigitsAsTallAsTheControlFromItsTopEdgeOnItsBackground)
{
    HWND readout = Readout(14);
    LOGFONTA font = {};
    ASSERT_EQ(GetObjectA(KitState<DigitExState>(readout)->font, sizeof(font), &font), int(sizeof(font)));
    EXPECT_EQ(font.lfHeight, 14);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(font.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_EQ(font.lfPitchAndFamily, 0x10);
    EXPECT_STREQ(font.lfFaceName, "Arial");

    testui::Picture shown = PictureAt(readout, 48);
    Ink ink = InkOf(shown, Navy);
    ASSERT_TRUE(ink.Any());
    EXPECT_LE(ink.top, 3);
    EXPECT_GE(ink.bottom - ink.top + 1, 8);
    EXPECT_LE(std::abs((ink.left + ink.right + 1) - 36), 2);

    // The same digits in a readout twice as tall stand twice as high, still from the top.
    HWND tall = Readout(28);
    Ink tallInk = InkOf(PictureAt(tall, 48), Navy);
    EXPECT_LE(tallInk.top, 6);
    EXPECT_NEAR(tallInk.bottom - tallInk.top + 1, 2 * (ink.bottom - ink.top + 1), 3);
}

TEST_F(ReadoutTest, DeletesTheFontItHoldsAtItsEndButNotTheOneItHeldBefore)
{
    HWND readout = Readout();
    HFONT own = KitState<DigitExState>(readout)->font;
    HFONT given = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_EQ(GetObjectType(own), DWORD(OBJ_FONT));
    UpdateWindow(readout);

    EXPECT_EQ(SendMessageA(readout, WM_SETFONT, reinterpret_cast<WPARAM>(given), 0), 0);
    EXPECT_EQ(KitState<DigitExState>(readout)->font, given);
    EXPECT_FALSE(NeedsPaint(readout));

    DestroyWindow(readout);
    EXPECT_EQ(GetObjectType(given), 0u);
    EXPECT_EQ(GetObjectType(own), DWORD(OBJ_FONT));
    DeleteObject(own);
}

// Windows answers "Arial" with Arial whatever family a font asks for; the test prefix maps
// it to Liberation Sans (Arial's metrics), so the bold readout is a sans face too, as in the
// product, and not the serif face Wine would pick for its Roman family.
TEST_F(ReadoutTest, ItsBoldArialIsTheSansFaceOfArialsMetrics)
{
    HWND readout = Readout();
    const DigitExState* state = KitState<DigitExState>(readout);
    ASSERT_NE(state->font, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, state->font);
    char buffer[1024] = {};
    OUTLINETEXTMETRICA* metrics = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer);
    UINT size = GetOutlineTextMetricsA(dc, sizeof(buffer), metrics);
    SelectObject(dc, previous);
    DeleteDC(dc);
    ASSERT_NE(size, 0u);
    // The family keeps the asked name; the face is the font file's own.
    std::string face = buffer + reinterpret_cast<uintptr_t>(metrics->otmpFaceName);
    EXPECT_EQ(face, "Liberation Sans Bold");
    EXPECT_EQ(metrics->otmTextMetrics.tmPitchAndFamily & 0xF0, FF_SWISS) << "a sans face";
}
