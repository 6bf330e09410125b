// The horizontal and vertical sliders: their value and pixel mappings, press, drag, wheel and
// key input with the exact scroll notifications, the value messages, focus, and the
// pictures, the vertical slider's transparent thumb among them.
#include <limits.h>

#include <utility>

#include "kit/hslider.h"
#include "kit/vslider.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

const int HSliderId = 0x1007;
const int VSliderId = 0x1006;

// Every track pixel gets its own red and blue from its position (x and y up to 109 give at most
// 119), and its green of 90 differs from both thumb colours, so a pixel drawn from a wrong place
// or left uncovered shows.
COLORREF TrackAt(int x, int y) { return RGB(10 + x, 90, 10 + y); }
const COLORREF ThumbColor = RGB(200, 0, 0);
const COLORREF FocusThumbColor = RGB(0, 180, 0);
const COLORREF Key = RGB(255, 0, 255);

// The wParam a scroll notification carries: the code in the low word and the value's low 16 bits
// in the high word. For example, 70000 becomes 70000 - 65536 = 4464, and -7 becomes 0xFFF9.
WPARAM Position(WORD code, int value) { return MAKEWPARAM(code, LOWORD(value)); }
std::vector<WPARAM> Params(std::initializer_list<WPARAM> list) { return std::vector<WPARAM>(list); }

class SliderTest : public KitTest {
protected:
    // Makes the parent foreground and focused so that the slider starts without focus. It paints
    // the slider so that NeedsPaint starts false, then drains what creation posted so that a test
    // sees only its own notifications.
    void Use(HWND window)
    {
        ASSERT_NE(window, nullptr);
        slider = window;
        parent_->MakeForeground();
        SetFocus(parent());
        UpdateWindow(slider);
        Posted();
    }
    void Send(UINT message, WPARAM wParam, int x, int y) { SendMessageA(slider, message, wParam, testui::Point(x, y)); }
    // The wheel's point is sent as (0, 0); only the delta in the high word matters to the cases
    // below.
    void Wheel(short delta) { SendMessageA(slider, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), testui::Point(0, 0)); }
    // Goes through DWORD so that a negative value reaches SBM_SETPOS as its bit pattern.
    void Set(int value) { SendMessageA(slider, SBM_SETPOS, static_cast<WPARAM>(static_cast<DWORD>(value)), 0); }
    // For the vertical slider, reading the position also clamps the stored value and writes it
    // back (see GetPosBringsTheValueIntoRangeAndKeepsIt).
    int Get() { return static_cast<int>(SendMessageA(slider, SBM_GETPOS, 0, 0)); }
    std::pair<LONG, LONG> ClientSize()
    {
        RECT client;
        GetClientRect(slider, &client);
        return {client.right, client.bottom};
    }

    // A wheel or key message, with the wheel step and the value it starts from.
    struct StepCase {
        int step;
        UINT message;
        WPARAM wParam;
        int before;
        int after;
        bool silent = false;  // no notification
    };
    // The wheel step is set before the start value, and every message goes with lParam 0.
    void Step(const StepCase& c)
    {
        SetWheelStep(c.step);
        Set(c.before);
        SendMessageA(slider, c.message, c.wParam, 0);
    }

    HWND slider = nullptr;
};

// Track 110 x 20, thumbs 10 x 18: the scale runs from x 0 to endPos 105, values 0..20.
class HSliderTest : public SliderTest {
protected:
    // The skins are added before the slider is created because creation looks them up by name. The
    // 110-wide track less half the 10-wide thumb gives endPos 105, and the 20 passed to
    // CreateHSlider becomes maxValue.
    void SetUp() override
    {
        SliderTest::SetUp();
        AddSkin("h-track", 110, 20, TrackAt);
        AddSolidSkin("h-thumb", 10, 18, ThumbColor);
        AddSolidSkin("h-focus", 10, 18, FocusThumbColor);
        Use(CreateHSlider(Module(), parent(), HSliderId, 10, 10, 20, "h-track", "h-thumb", "h-focus"));
        // Points into the control's own record; the tests write its fields directly to set up odd
        // states.
        state = KitState<HSliderState>(slider);
    }
    std::vector<WPARAM> Scrolls() { return PostedParams(WM_HSCROLL, slider); }

    HSliderState* state = nullptr;
};

// Track 20 x 110, thumbs 16 x 10 with a key-coloured border: the scale runs from endPos 105
// (value 0) up to the top edge (value 20).
const int VThumbWidth = 16;
const int VThumbHeight = 10;
// The thumb: a 1-pixel border of its top-left colour (transparent), a black row, a white
// row and rows of its own colour inside.
COLORREF VThumbAt(int x, int y, COLORREF key, COLORREF body)
{
    // The one-pixel border takes the top-left colour, which is what makes it transparent.
    if (x == 0 || y == 0 || x == VThumbWidth - 1 || y == VThumbHeight - 1) return key;
    // Black and white rows check that neither of them is treated as transparent.
    if (y == 2) return RGB(0, 0, 0);
    if (y == 3) return RGB(255, 255, 255);
    return body;
}

class VSliderTest : public SliderTest {
protected:
    void SetUp() override
    {
        SliderTest::SetUp();
        AddSkin("v-track", 20, 110, TrackAt);
        AddSkin("v-thumb", VThumbWidth, VThumbHeight, [](int x, int y) { return VThumbAt(x, y, Key, ThumbColor); });
        // The focused thumb's key colour is green: magenta is opaque in it.
        AddSkin("v-focus", VThumbWidth, VThumbHeight, [](int x, int y) { return VThumbAt(x, y, FocusThumbColor, Key); });
        Use(CreateVSlider(Module(), parent(), VSliderId, 10, 10, 20, "v-track", "v-thumb", "v-focus"));
        state = KitState<VSliderState>(slider);
    }
    std::vector<WPARAM> Scrolls() { return PostedParams(WM_VSCROLL, slider); }

    VSliderState* state = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Horizontal slider.

TEST_F(HSliderTest, TakesItsTracksSizeAndAScaleThatEndsWhereTheThumbTouchesTheRightEdge)
{
    EXPECT_EQ(ClientSize(), std::make_pair(LONG(110), LONG(20)));
    EXPECT_EQ(state->endPos, 105);
    EXPECT_EQ(state->startPos, 0);
    EXPECT_EQ(state->maxValue, 20);
    EXPECT_EQ(Get(), 0);
    EXPECT_EQ(state->focused, 0);
}

TEST(HSliderMapping, ThePointersXGivesMaxValueTimesPOverEndPosTruncated)
{
    struct Case {
        int endPos, startPos, maxValue, x, value;
    };
    // The pointer is first held to startPos..endPos. For example, x 50 gives 20 * 50 / 105 = 9.52,
    // truncated to 9; x 6 gives 120 / 105 = 1; with startPos 10, x 0 is held to 10 and gives 200 /
    // 105 = 1.
    const Case cases[] = {
        {105, 0, 20, -5, 0},   {105, 0, 20, 0, 0},    {105, 0, 20, 5, 0},   {105, 0, 20, 6, 1},
        {105, 0, 20, 50, 9},   {105, 0, 20, 104, 19}, {105, 0, 20, 105, 20}, {105, 0, 20, 300, 20},
        // A margin: the pointer cannot reach 0.
        {105, 10, 20, 0, 1},   {105, 10, 20, 10, 1},
        // A scale of no length answers 0; a negative one still divides by something.
        {0, 0, 20, 50, 0},     {0, 5, 20, -50, 0},    {-10, 0, 20, 5, 20},
        // Wide products are computed wide and answered within int.
        {1, -30000, INT_MAX, -30000, INT_MIN},        {30000, 0, INT_MAX, 30000, INT_MAX},
    };
    for (const Case& c : cases) {
        // The initializer follows HSliderState's member order: endPos, startPos, maxValue, value,
        // focused and three bitmaps.
        HSliderState s = {c.endPos, c.startPos, c.maxValue, 0, 0, nullptr, nullptr, nullptr};
        EXPECT_EQ(HSliderValueAt(&s, c.x), c.value)
            << "endPos " << c.endPos << " startPos " << c.startPos << " max " << c.maxValue << " x " << c.x;
    }
}

TEST(HSliderMapping, TheThumbCentreIsEndPosTimesValueOverMaxValueHeldInsideStartPosToEndPos)
{
    struct Case {
        int endPos, startPos, maxValue, value, centre, left;
    };
    const int thumbWidth = 10;
    // The centre is endPos * value / maxValue held to startPos..endPos, and the left edge is the
    // centre less half the thumb, not below 0. Value 10 gives 1050 / 20 = 52, so the left edge is
    // 47. Value 25 gives 131, held to 105, so the left edge is 100.
    const Case cases[] = {
        {105, 0, 20, 0, 0, 0},     {105, 0, 20, 10, 52, 47},  {105, 0, 20, 20, 105, 100},
        {105, 0, 20, 25, 105, 100}, {105, 0, 20, -3, 0, 0},   {105, 10, 20, 0, 10, 5},
        {105, 0, 20, INT_MAX, 105, 100},                      {105, 0, 20, INT_MIN, 0, 0},
        // A single-value slider shows its thumb at the start of the scale.
        {105, 0, 0, 0, 0, 0},      {105, 7, 0, 12, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxValue << " value " << c.value);
        HSliderState s = {c.endPos, c.startPos, c.maxValue, c.value, 0, nullptr, nullptr, nullptr};
        EXPECT_EQ(HSliderThumbCentre(&s), c.centre);
        EXPECT_EQ(HSliderThumbLeft(&s, thumbWidth), c.left);
    }
}

TEST_F(HSliderTest, DrawsTheTrackAndTheThumbOpaqueOneRowDownTheFocusedThumbWhileFocused)
{
    Set(10);
    for (int focused : {0, 1}) {
        SCOPED_TRACE(focused);
        state->focused = focused;
        testui::Picture shown = Drawn(slider, DrawHSlider);
        COLORREF thumb = focused ? FocusThumbColor : ThumbColor;
        // The thumb for value 10 starts at x 47 and covers rows 1 to 18; the probes just outside
        // it on every side and the track's corners must still show the track.
        EXPECT_TRUE(AllOf(Crop(shown, 47, 1, 10, 18), thumb));
        for (POINT p : {POINT{46, 5}, POINT{57, 5}, POINT{50, 0}, POINT{50, 19}, POINT{0, 0}, POINT{109, 19}}) {
            EXPECT_EQ(shown.At(p.x, p.y), TrackAt(p.x, p.y)) << p.x << "," << p.y;
        }
    }
}

TEST_F(HSliderTest, AClickWithoutMovementSetsTheValueAtThePressAndReportsItOnceAtTheRelease)
{
    // x 50 maps to 9. The press captures the mouse but posts nothing until the release.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 50, 10);
    EXPECT_EQ(Get(), 9);
    EXPECT_EQ(GetCapture(), slider);
    EXPECT_NE(GetFocus(), slider) << "a press does not take the focus";
    EXPECT_TRUE(Scrolls().empty());

    Send(WM_LBUTTONUP, 0, 50, 10);
    EXPECT_EQ(Scrolls(), Params({Position(SB_THUMBPOSITION, 9)}));
    EXPECT_EQ(GetCapture(), nullptr);
    // The thumb moves on screen only when the owner writes the value back.
    EXPECT_FALSE(NeedsPaint(slider));
}

TEST_F(HSliderTest, ADragReportsEachStepInsideIgnoresMovesOutsideAndTheReleaseReportsTheLastValue)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 50, 10);
    // x 104 gives 20 * 104 / 105 = 19.8, so 19. The next three moves lie outside the 110 x 20
    // client area and change nothing, and the release at x 150 is not mapped either.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 104, 10);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 150, 10);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 30, 25);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 30, -1);
    EXPECT_EQ(Get(), 19);
    Send(WM_LBUTTONUP, 0, 150, 10);

    EXPECT_EQ(Scrolls(), Params({Position(SB_THUMBTRACK, 19), Position(SB_THUMBPOSITION, 19)}));
}

TEST_F(HSliderTest, MovingWithShiftOrCtrlAndNoButtonDrags)
{
    // Shift or Ctrl alone counts as a drag: x 6 gives 1, and x 80 gives 1600 / 105 = 15.
    Send(WM_MOUSEMOVE, MK_SHIFT, 6, 5);
    Send(WM_MOUSEMOVE, MK_CONTROL, 80, 5);
    EXPECT_EQ(Get(), 15);
    EXPECT_EQ(Scrolls(), Params({Position(SB_THUMBTRACK, 1), Position(SB_THUMBTRACK, 15)}));
}

TEST_F(HSliderTest, WheelAndEveryKeyStepClampAndReportThePosition)
{
    // Up and a positive delta add the step; Down and a negative delta subtract it; the delta's
    // size does not matter. A delta of 0 subtracts (5 to 4). Any other key keeps the value but
    // clamps it (25 to 20, -4 to 0). The INT_MIN and INT_MAX steps show that the sum is formed
    // without wrapping before it is clamped to 0..20.
    const StepCase cases[] = {
        {8, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 5, 13},  {8, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 5, 0},
        {8, WM_MOUSEWHEEL, MAKEWPARAM(0, 360), 18, 20}, {1, WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 5, 4},
        {8, WM_KEYDOWN, VK_UP, 5, 13},                  {8, WM_KEYDOWN, VK_DOWN, 5, 0},
        {2, WM_KEYDOWN, VK_UP, 19, 20},                 {8, WM_KEYDOWN, 'A', 25, 20},
        {8, WM_KEYDOWN, VK_LEFT, -4, 0},                {INT_MIN, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 3, 20},
        {INT_MAX, WM_KEYDOWN, VK_UP, INT_MAX, 20},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " wParam " << c.wParam << " from " << c.before);
        Step(c);
        EXPECT_EQ(Get(), c.after);
        EXPECT_EQ(Scrolls(), Params({Position(SB_THUMBPOSITION, c.after)}));
    }
}

TEST_F(HSliderTest, TheReportedPositionIsTheValuesLowSixteenBits)
{
    // maxValue is raised so that 70000 survives the clamp; the 'A' key only clamps and reports.
    state->maxValue = 100000;
    Set(70000);
    SendMessageA(slider, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(Scrolls(), Params({MAKEWPARAM(SB_THUMBPOSITION, 70000 - 65536)}));
}

TEST_F(HSliderTest, SetPosStoresAnyValueUnclampedUnreportedAndDrawsItsThumbAtTheScalesEnds)
{
    // SBM_SETPOS asks for a repaint. The centre of 25 is held at 105, so the thumb's left edge is
    // 100; -7 is held at 0.
    Set(25);
    EXPECT_EQ(Get(), 25);
    EXPECT_TRUE(NeedsPaint(slider));
    EXPECT_TRUE(AllOf(Crop(Drawn(slider, DrawHSlider), 100, 1, 10, 18), ThumbColor));
    Set(-7);
    EXPECT_EQ(Get(), -7);
    EXPECT_TRUE(AllOf(Crop(Drawn(slider, DrawHSlider), 0, 1, 10, 18), ThumbColor));
    EXPECT_TRUE(Scrolls().empty());
}

TEST_F(HSliderTest, GainingTheFocusRepaintsLosingItWaitsForTheNextPaint)
{
    // Gaining focus marks the window for painting; losing it does not, so the focused thumb stays
    // on screen until something else repaints.
    SetFocus(slider);
    EXPECT_EQ(state->focused, 1);
    EXPECT_TRUE(NeedsPaint(slider));
    UpdateWindow(slider);

    SetFocus(parent());
    EXPECT_EQ(state->focused, 0);
    EXPECT_FALSE(NeedsPaint(slider));
}

// ---------------------------------------------------------------------------------------
// Both sliders.

// The thumb cannot travel: the scale has no length, every pointer means 0, and the thumb
// stays at the start.
TEST_F(SliderTest, ATrackShorterThanItsThumbGivesAScaleOfNoLength)
{
    // A 4 x 4 track is narrower than either thumb, so endPos comes out 0 for both orientations.
    AddSkin("short-track", 4, 4, TrackAt);
    AddSolidSkin("h-thumb", 10, 18, ThumbColor);
    AddSolidSkin("v-thumb", 16, 10, ThumbColor);
    HWND h = CreateHSlider(Module(), parent(), HSliderId, 0, 0, 20, "short-track", "h-thumb", "h-thumb");
    HWND v = CreateVSlider(Module(), parent(), VSliderId, 0, 30, 20, "short-track", "v-thumb", "v-thumb");
    ASSERT_TRUE(h && v);
    EXPECT_EQ(KitState<HSliderState>(h)->endPos, 0);
    EXPECT_EQ(KitState<VSliderState>(v)->endPos, 0);
    for (HWND window : {h, v}) {
        Use(window);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 3, 3);
        Send(WM_MOUSEMOVE, MK_LBUTTON, 2, 1);
        Send(WM_LBUTTONUP, 0, 3, 3);
        EXPECT_EQ(Get(), 0);
    }
    EXPECT_EQ(HSliderThumbLeft(KitState<HSliderState>(h), 10), 0);
    EXPECT_EQ(VSliderThumbTop(KitState<VSliderState>(v), 10), 0);
    testui::Picture shown = Drawn(h, DrawHSlider);
    // The thumb still starts one row down and is clipped to the 4 x 4 track, which leaves rows 1
    // to 3 in the thumb's colour.
    EXPECT_EQ(shown.At(0, 0), TrackAt(0, 0));
    EXPECT_TRUE(AllOf(Crop(shown, 0, 1, 4, 3), ThumbColor));
}

// ---------------------------------------------------------------------------------------
// Vertical slider.

TEST_F(VSliderTest, TakesItsTracksSizeAndAScaleWhoseZeroIsWhereTheThumbTouchesTheBottom)
{
    EXPECT_EQ(ClientSize(), std::make_pair(LONG(20), LONG(110)));
    EXPECT_EQ(state->endPos, 105);
    EXPECT_EQ(state->startPos, 0);
    EXPECT_EQ(state->maxValue, 20);
    EXPECT_EQ(Get(), 0);
}

TEST(VSliderMapping, ThePointersYGivesMaxValueTimesEndPosLessPOverEndPosTruncated)
{
    struct Case {
        int endPos, startPos, maxValue, y, value;
    };
    // Here the value is maxValue * (endPos - p) / endPos, with p the y held to startPos..endPos.
    // For example, y 5 gives 20 * 100 / 105 = 19.05, so 19; y 50 gives 1100 / 105 = 10; with
    // startPos 10, y 0 gives 20 * 95 / 105 = 18. The last two cases give 2 * INT_MAX and 2 *
    // INT_MIN before saturating.
    const Case cases[] = {
        {105, 0, 20, -3, 20},  {105, 0, 20, 0, 20},   {105, 0, 20, 5, 19},    {105, 0, 20, 50, 10},
        {105, 0, 20, 105, 0},  {105, 0, 20, 200, 0},
        // A margin: the pointer cannot reach maxValue.
        {105, 10, 20, 0, 18},
        // A scale of no length answers 0.
        {0, 0, 20, 7, 0},      {0, -5, 20, -5, 0},
        {30000, -30000, INT_MAX, -30000, INT_MAX},    {30000, -30000, INT_MIN, -30000, INT_MIN},
    };
    for (const Case& c : cases) {
        VSliderState s = {c.endPos, c.startPos, c.maxValue, 0, 0, nullptr, nullptr, nullptr};
        EXPECT_EQ(VSliderValueAt(&s, c.y), c.value)
            << "endPos " << c.endPos << " startPos " << c.startPos << " max " << c.maxValue << " y " << c.y;
    }
}

TEST(VSliderMapping, TheThumbStandsOffsetAboveTheZeroPositionWithNoLowerBound)
{
    struct Case {
        int maxValue, value;
        long long offset, top;
    };
    // endPos 105, thumb 10 tall: value 0 puts the thumb's top at 100.
    const Case cases[] = {
        {20, 0, 0, 100},   {20, 10, 52, 48},  {20, 20, 105, 0},  {20, 30, 105, 0},
        {20, -1, -5, 105}, {20, -4, -21, 121},
        {20, INT_MIN, 105LL * INT_MIN / 20, 100 - 105LL * INT_MIN / 20},
        // A single-value slider keeps its thumb at the 0 position.
        {0, 7, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxValue << " value " << c.value);
        VSliderState s = {105, 0, c.maxValue, c.value, 0, nullptr, nullptr, nullptr};
        EXPECT_EQ(VSliderThumbOffset(&s), c.offset);
        EXPECT_EQ(VSliderThumbTop(&s, VThumbHeight), c.top);
    }
}

// The thumb's top-left colour is transparent wherever it occurs; every other colour, black
// and white included, is laid over the track; the skin itself is left as it was.
TEST_F(VSliderTest, TheThumbIsDrawnTransparentlyInTheColourOfItsTopLeftPixel)
{
    const struct {
        int focused;
        HBITMAP thumb;
        COLORREF key;
        COLORREF body;
    } cases[] = {{0, state->thumb, Key, ThumbColor}, {1, state->focusThumb, FocusThumbColor, Key}};
    Set(10);
    // x 2 centres the 16-wide thumb in the 20-wide track; y 48 is the top for value 10.
    const int left = 2, top = 48;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focused);
        testui::Picture skin = testui::PictureOf(c.thumb);
        state->focused = c.focused;
        testui::Picture shown = Drawn(slider, DrawVSlider);
        for (int y = 0; y < 110; ++y) {
            for (int x = 0; x < 20; ++x) {
                bool inThumb = x >= left && x < left + VThumbWidth && y >= top && y < top + VThumbHeight;
                // Outside the thumb, the expected colour counts as the key, so the plain track is
                // expected there.
                COLORREF thumb = inThumb ? VThumbAt(x - left, y - top, c.key, c.body) : c.key;
                COLORREF expected = thumb == c.key ? TrackAt(x, y) : thumb;
                ASSERT_EQ(shown.At(x, y), expected) << x << "," << y;
            }
        }
        // Drawing with transparency must not alter the thumb's skin bitmap.
        EXPECT_TRUE(testui::PictureOf(c.thumb).Same(skin));
    }
}

TEST_F(VSliderTest, ThePictureHasTheTracksSizeWhateverTheWindowsSize)
{
    // The window is enlarged to 30 x 130, but only the 20 x 110 track area is drawn.
    SetWindowPos(slider, nullptr, 0, 0, 30, 130, SWP_NOMOVE | SWP_NOZORDER);
    const COLORREF untouched = RGB(255, 0, 255);  // what Drawn fills its picture with
    testui::Picture shown = Drawn(slider, DrawVSlider);
    EXPECT_EQ(shown.At(19, 109), TrackAt(19, 109));
    EXPECT_TRUE(AllOf(Crop(shown, 20, 0, 10, 130), untouched));
    EXPECT_TRUE(AllOf(Crop(shown, 0, 110, 30, 20), untouched));
}

TEST_F(VSliderTest, ANegativeValueIsDrawnBelowTheZeroPosition)
{
    Set(-1);
    testui::Picture shown = Drawn(slider, DrawVSlider);
    // Top at 105: the thumb's first rows show, the rest is cut by the picture's edge.
    EXPECT_EQ(shown.At(5, 104), TrackAt(5, 104));
    // Value -1 gives an offset of -5 and a top of 105. Row 105 is the key border and row 106 the
    // body, so x 5 shows black at 107, white at 108 and the body at 109.
    EXPECT_EQ(shown.At(5, 107), RGB(0, 0, 0));
    EXPECT_EQ(shown.At(5, 108), RGB(255, 255, 255));
    EXPECT_EQ(shown.At(5, 109), ThumbColor);
    // An offset of -5250 puts the whole thumb below the picture.
    Set(-1000);
    shown = Drawn(slider, DrawVSlider);
    for (int y = 0; y < 110; ++y) ASSERT_EQ(shown.At(5, y), TrackAt(5, y)) << y;
}

TEST_F(VSliderTest, APressReportsTheValueAtOnceWithoutCaptureOrFocusAndTheReleaseDoesNothing)
{
    // y 50 gives 20 * 55 / 105 = 10, which is posted at once. There is no capture, so the release
    // posts nothing and asks for no repaint.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 10, 50);
    EXPECT_EQ(Get(), 10);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NE(GetFocus(), slider);
    EXPECT_EQ(Scrolls(), Params({Position(SB_THUMBPOSITION, 10)}));

    Send(WM_LBUTTONUP, 0, 10, 5);
    EXPECT_EQ(Get(), 10);
    EXPECT_TRUE(Scrolls().empty());
    EXPECT_FALSE(NeedsPaint(slider));
}

TEST_F(VSliderTest, ADragReportsEachStepInsideTheWindowOnlyAndShiftDragsToo)
{
    // A move with the button down drags without a press: y 5 gives 19. The moves to y 120 and x 25
    // lie outside the client area, and Shift alone also drags, with y 105 giving 0.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 10, 5);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 10, 120);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 25, 50);
    Send(WM_MOUSEMOVE, MK_SHIFT, 10, 105);
    EXPECT_EQ(Get(), 0);
    EXPECT_EQ(Scrolls(), Params({Position(SB_THUMBTRACK, 19), Position(SB_THUMBTRACK, 0)}));
}

// Wheel and arrows step without clamping and report code 4 alone; SBM_GETPOS clamps.
TEST_F(VSliderTest, WheelAndArrowsStepUnclampedAndReportNoPositionOtherKeysDoNothing)
{
    // The value is stored unclamped, yet adding to INT_MAX or stepping down from INT_MIN saturates
    // rather than wraps. A delta of 0 subtracts, as on the horizontal slider. The notification's
    // high word is 0, so only the code arrives.
    const StepCase cases[] = {
        {8, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 18, 26},
        {8, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 3, -5},
        {1, WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 3, 2},
        {8, WM_KEYDOWN, VK_UP, 15, 23},
        {8, WM_KEYDOWN, VK_DOWN, 3, -5},
        {8, WM_KEYDOWN, 'A', 25, 25, true},
        {8, WM_KEYDOWN, VK_LEFT, -3, -3, true},
        {INT_MAX, WM_KEYDOWN, VK_UP, INT_MAX, INT_MAX},
        {INT_MIN, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), INT_MAX, INT_MAX},
        {8, WM_KEYDOWN, VK_DOWN, INT_MIN, INT_MIN},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " wParam " << c.wParam << " from " << c.before);
        Step(c);
        EXPECT_EQ(state->value, c.after);
        EXPECT_EQ(Scrolls(), c.silent ? Params({}) : Params({SB_THUMBPOSITION}));
    }
}

TEST_F(VSliderTest, GetPosBringsTheValueIntoRangeAndKeepsIt)
{
    // Each pair is the value stored and what SBM_GETPOS answers; the record then holds the clamped
    // answer.
    const int cases[][2] = {{25, 20}, {-5, 0}, {7, 7}, {INT_MAX, 20}};
    for (const auto& c : cases) {
        Set(c[0]);
        EXPECT_EQ(state->value, c[0]);
        EXPECT_EQ(Get(), c[1]);
        EXPECT_EQ(state->value, c[1]);
    }
    EXPECT_TRUE(Scrolls().empty());
}

TEST_F(VSliderTest, GainingAndLosingTheFocusBothRepaint)
{
    // Unlike the horizontal slider, losing focus also marks the window for painting.
    SetFocus(slider);
    EXPECT_EQ(state->focused, 1);
    EXPECT_TRUE(NeedsPaint(slider));
    UpdateWindow(slider);

    SetFocus(parent());
    EXPECT_EQ(state->focused, 0);
    EXPECT_TRUE(NeedsPaint(slider));
}
