// The curve editor: its per-axis scalings and packed position, pointer input and the
// notifications it posts, and the picture: background, middle line, curve and handle.
#include <limits>

#include "kit/vezier.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

const int CurveId = 0x200;
const int Width = 200;
const int Height = 100;
const int Middle = Height / 2;
const COLORREF Paper = RGB(200, 210, 190);
const COLORREF Black = RGB(0, 0, 0);
const COLORREF White = RGB(255, 255, 255);

class CurveTest : public KitTest {
protected:
    // A 200 x 100 editor over a background of its size, 255 value units along each axis.
    void Create(int backgroundWidth = Width, int backgroundHeight = Height)
    {
        HBITMAP paper = AddSolidSkin("v-paper", backgroundWidth, backgroundHeight, Paper);
        curve = KitCreateControl<VezierState>(VezierClassName, Module(), parent(), CurveId, 10, 10, Width, Height,
                                              [&](VezierState* record) {
                                                  record->extentX = Width;
                                                  record->extentY = Height;
                                                  record->rangeX = 255;
                                                  record->rangeY = 255;
                                                  record->handleX = 60;
                                                  record->handleY = 30;
                                                  record->background = paper;
                                              });
        ASSERT_NE(curve, nullptr);
        state = KitState<VezierState>(curve);
        UpdateWindow(curve);
        Posted();
    }

    void Send(UINT message, WPARAM wParam, int x, int y) { SendMessageA(curve, message, wParam, testui::Point(x, y)); }
    void SetPos(WPARAM position) { SendMessageA(curve, SBM_SETPOS, position, 0); }
    LRESULT GetPos() { return SendMessageA(curve, SBM_GETPOS, 0, 0); }
    void ExpectHandle(int x, int y)
    {
        EXPECT_EQ(state->handleX, x);
        EXPECT_EQ(state->handleY, y);
    }
    // The editor's notification of a handle moved by the pointer.
    testui::Message Moved() { return {WM_VSCROLL, SB_THUMBPOSITION, ShortHandle(curve)}; }
    testui::Picture Painted() { return Drawn(curve, DrawVezier); }

    HWND curve = nullptr;
    VezierState* state = nullptr;
};

bool InHandle(int x, int y, int handleX, int handleY)
{
    return x >= handleX - 4 && x < handleX + 4 && y >= handleY - 4 && y < handleY + 4;
}

}  // namespace

TEST(CurveScaling, DividesThenMultipliesInFloatingPointAndTruncates)
{
    struct Case {
        int from;
        int divisor;
        int factor;
        int to;
    };
    // value / range x extent; then pixel / extent x range, which can read back one lower.
    const Case pixelOf[] = {{100, 255, 200, 78}, {255, 255, 200, 200}, {0, 255, 200, 0}, {50, 255, 100, 19},
                            {255, 1, 2147483647, 2147483647}, {-3, 2, 7, -10}, {100, -255, 200, -78},
                            // An axis without a range or an extent has the one pixel 0.
                            {100, 0, 200, 0}, {100, 255, 0, 0}};
    for (const Case& c : pixelOf) {
        EXPECT_EQ(VezierPixelOf(c.from, c.divisor, c.factor), c.to) << c.from << " / " << c.divisor << " x " << c.factor;
    }
    const Case valueOf[] = {{78, 200, 255, 99},  {19, 100, 255, 48},  {200, 200, 255, 255}, {300, 200, 255, 382},
                            {-10, 100, 255, -25}, {78, -200, 255, -99}, {65535, 1, 255, 16711425},
                            {2147483647, 1, 255, 2147483647},
                            {78, 0, 255, 0},     {78, 200, 0, 0}};
    for (const Case& c : valueOf) {
        EXPECT_EQ(VezierValueOf(c.from, c.divisor, c.factor), c.to) << c.from << " / " << c.divisor << " x " << c.factor;
    }
}

TEST_F(CurveTest, SetPosPlacesTheHandleFromThePackedPositionAndGetPosPacksItBack)
{
    Create();
    SetPos(0x3264);
    ExpectHandle(78, 19);
    EXPECT_EQ(GetPos(), 0x3063);
    EXPECT_TRUE(NeedsPaint(curve));
    EXPECT_TRUE(Posted().empty());

    // Bits above the sixteen of the position are ignored.
    SetPos(static_cast<WPARAM>(0xABCD3264u));
    ExpectHandle(78, 19);
    SetPos(0);
    ExpectHandle(0, 0);
    EXPECT_EQ(GetPos(), 0);

    // A handle beyond the extent reads back past the range, of which the low 8 bits remain.
    state->handleX = 300;
    state->handleY = -10;
    EXPECT_EQ(GetPos(), (231 << 8) | 126);
}

TEST_F(CurveTest, AxesWithoutARangeOrAnExtentHaveTheOnePlaceZero)
{
    Create();
    state->rangeX = 0;
    state->extentY = 0;
    SetPos(0x3264);
    ExpectHandle(0, 0);
    state->handleX = 60;
    state->handleY = 30;
    EXPECT_EQ(GetPos(), 0);
    state->rangeX = 255;
    EXPECT_EQ(GetPos(), 76);
}

TEST_F(CurveTest, APressOrADragMovesTheHandleToThePointerAndPostsAtOnceWithoutRepainting)
{
    Create();
    parent_->MakeForeground();
    SetFocus(parent());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 30, 20);
    ExpectHandle(30, 20);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 40, 25);
    Send(WM_MOUSEMOVE, MK_CONTROL, 45, 26);
    ExpectHandle(45, 26);
    Send(WM_LBUTTONUP, 0, 45, 26);
    ExpectPosted(Posted(), {Moved(), Moved(), Moved()});

    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), parent());
    EXPECT_FALSE(NeedsPaint(curve));
    // The pointer's coordinates are taken unsigned.
    SendMessageA(curve, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, -1));
    ExpectHandle(65533, 65535);
    ExpectPosted(Posted(), {Moved()});
}

TEST_F(CurveTest, AMoveWithNoButtonKeysAndTheWheelChangeNothingAndPostNothing)
{
    Create();
    Send(WM_MOUSEMOVE, 0, 50, 30);
    SendMessageA(curve, WM_KEYDOWN, VK_UP, 0);
    SendMessageA(curve, WM_KEYDOWN, VK_LEFT, 0);
    SendMessageA(curve, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), testui::Point(20, 20));
    ExpectHandle(60, 30);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(CurveTest, ADoubleClickIsPassedToTheParentAfterThePressThatMovedTheHandle)
{
    Create();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 30, 20);
    Send(WM_LBUTTONUP, 0, 30, 20);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 30, 20);
    ExpectPosted(Posted(), {Moved(), {WM_LBUTTONDBLCLK, 0, ShortHandle(curve)}});
}

TEST_F(CurveTest, TheHandleIsAnEightPixelWhiteSquareOutlinedInBlackOverABlackMiddleLine)
{
    Create();
    testui::Picture shown = Painted();
    for (int y = 26; y < 34; ++y) {
        for (int x = 56; x < 64; ++x) {
            bool edge = x == 56 || x == 63 || y == 26 || y == 33;
            ASSERT_EQ(shown.At(x, y), edge ? Black : White) << x << "," << y;
        }
    }
    for (POINT beside : {POINT{55, 29}, POINT{64, 29}, POINT{60, 25}}) {
        EXPECT_EQ(shown.At(beside.x, beside.y), Paper) << beside.x << "," << beside.y;
    }
    for (int x = 0; x < Width; ++x) ASSERT_EQ(shown.At(x, Middle), Black) << x;
    EXPECT_EQ(shown.At(100, 90), Paper);
}

TEST_F(CurveTest, AHandleOnTheMiddleLineFlattensTheCurveIntoTheLine)
{
    Create();
    state->handleX = 120;
    state->handleY = Middle;
    testui::Picture shown = Painted();
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (y == Middle || InHandle(x, y, 120, Middle)) continue;
            ASSERT_EQ(shown.At(x, y), Paper) << x << "," << y;
        }
    }
}

// Both inner control points on the handle at the top-left corner: the curve rises from both
// ends of the middle line to a quarter of its height, an eighth of the width from the left.
TEST_F(CurveTest, AHandleAtTheTopLeftCornerBowsTheCurveUpTowardsIt)
{
    Create();
    SetPos(0);
    testui::Picture shown = Painted();
    EXPECT_EQ(shown.At(1, 1), White);
    EXPECT_EQ(shown.At(3, 1), Black);
    // The highest row of the curve and the middle of its black run there.
    int highest = -1;
    int first = Width;
    int last = -1;
    for (int y = 0; y < Height && highest < 0; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (InHandle(x, y, 0, 0) || shown.At(x, y) != Black) continue;
            highest = y;
            if (x < first) first = x;
            last = x;
        }
    }
    EXPECT_GE(highest, 11);
    EXPECT_LE(highest, 14);
    EXPECT_NEAR((first + last) / 2, Width / 8, 3);
    // The right half stays lower than the left: past the middle, below a quarter of the height.
    for (int y = 0; y < 22; ++y) {
        for (int x = Width / 2; x < Width; ++x) ASSERT_NE(shown.At(x, y), Black) << x << "," << y;
    }
}

TEST_F(CurveTest, BeyondASmallerBackgroundTheWindowColourShows)
{
    Create(Width / 2, Height / 2);
    state->handleX = 150;
    state->handleY = 75;
    testui::Picture shown = Painted();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(shown.At(20, 10), Paper);
    EXPECT_EQ(shown.At(99, 49), Paper);
    EXPECT_EQ(shown.At(100, 20), window);
    EXPECT_EQ(shown.At(20, 80), window);
    EXPECT_EQ(shown.At(180, 20), window);
    EXPECT_EQ(shown.At(180, Middle), Black);

    state->background = nullptr;
    shown = Painted();
    EXPECT_EQ(shown.At(20, 10), window);
    EXPECT_EQ(shown.At(20, Middle), Black);
}

TEST_F(CurveTest, AHandleFarOutsideTheWindowDrawsTheLineAndNoFault)
{
    Create();
    const int distant[][2] = {{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                          {std::numeric_limits<int>::min(), 40},
                          {65535, 65535}};
    for (const auto& handle : distant) {
        SCOPED_TRACE(testing::Message() << handle[0] << "," << handle[1]);
        state->handleX = handle[0];
        state->handleY = handle[1];
        testui::Picture shown = Painted();
        EXPECT_EQ(shown.At(Width / 2, Middle), Black);
        EXPECT_EQ(shown.At(Width / 2, 5), Paper);
    }
}
