// The dual fader: its geometry and mappings, drag, release, wheel and key input, the value
// and level messages, the composed picture and the peak bars.
#include "kit/dualfader.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

// This control id is passed to CreateDualFader by both creators.
const int FaderId = 0x701;

// Skins made here, sized as the panel's: each part has its own colour, the track a pattern.
const COLORREF LeftColor = RGB(200, 0, 0);
// Each thumb and each highlighted thumb has its own colour, so one pixel tells which thumb is
// drawn and whether it is highlighted.
const COLORREF LeftHotColor = RGB(255, 200, 0);
const COLORREF RightColor = RGB(0, 0, 200);
const COLORREF RightHotColor = RGB(0, 200, 255);
// Every track pixel differs with x and y, so any pixel where neither a thumb nor a bar is drawn
// can be checked against TrackAt.
COLORREF TrackAt(int x, int y) { return RGB(10 + x, 100, 10 + y); }
// The colour depends only on the row, so a bar pixel at client row y must equal BarAt(y - 4) once
// the bar's 4-row offset is taken off.
COLORREF BarAt(int y) { return RGB(0, 100 + y, 255 - y); }
const COLORREF Black = RGB(0, 0, 0);

struct Values {
    int left;
    int right;
};

// Each value is cut to 16 bits, so -5 travels as 0xFFFB and Get turns it back into -5.
LPARAM Pair(int left, int right) { return MAKELPARAM(WORD(left), WORD(right)); }

class FaderTest : public KitTest {
protected:
    // The panel's fader with values 0..12, from the program's own skins.
    HWND CreatePanelFader()
    {
        // The left and the right thumb use the same pair of skins, one plain and one highlighted.
        return CreateDualFader(Module(), parent(), FaderId, 20, 20, 0, 12, "fade2", "fade-button-1", "fade-button-2",
                               "fade-button-1", "fade-button-2", "PeakBar", 0);
    }

    // The same geometry from the skins made here; a track of trackWidth x trackHeight and
    // thumbs of thumbHeight (highlighted ones a row shorter).
    HWND CreateTestFader(int bottom, int top, int trackWidth = 45, int trackHeight = 132, int thumbHeight = 14,
                         const char* bar = "t-bar")
    {
        AddSkin("t-track", trackWidth, trackHeight, TrackAt);
        AddSolidSkin("t-left", 17, thumbHeight, LeftColor);
        AddSolidSkin("t-left-hot", 17, thumbHeight - 1, LeftHotColor);
        AddSolidSkin("t-right", 17, thumbHeight, RightColor);
        AddSolidSkin("t-right-hot", 17, thumbHeight - 1, RightHotColor);
        // The bar skin is added even when bar is nullptr, so a null bar argument alone leaves the
        // fader without a bar.
        AddSkin("t-bar", 1, 124, [](int, int y) { return BarAt(y); });
        HWND fader = CreateDualFader(Module(), parent(), FaderId, 20, 20, bottom, top, "t-track", "t-left",
                                     "t-left-hot", "t-right", "t-right-hot", bar, 0);
        EXPECT_NE(fader, nullptr);
        return fader;
    }

    // Use makes window the fader that the helpers act on and caches its record. It also paints
    // what creation left pending and empties the posted messages, so each check counts only its
    // own posts.
    void Use(HWND window)
    {
        fader = window;
        state = KitState<DualFaderState>(fader);
        parent_->MakeForeground();
        UpdateWindow(fader);
        Posted();
    }

    Values Get()
    {
        // The left value comes back in the low word and the right value in the high word. The
        // short casts restore negative values.
        LRESULT packed = SendMessageA(fader, SBM_GETPOS, 0, 0);
        return Values{short(LOWORD(packed)), short(HIWORD(packed))};
    }
    void Set(int left, int right) { SendMessageA(fader, SBM_SETPOS, 0, Pair(left, right)); }
    void Send(UINT message, WPARAM wParam, int x, int y) { SendMessageA(fader, message, wParam, testui::Point(x, y)); }
    void Wheel(int x, int y, short delta)
    {
        POINT screen = {x, y};
        ClientToScreen(fader, &screen);
        // WM_MOUSEWHEEL carries screen coordinates, so the client point is converted first; the
        // delta rides in the high word of wParam.
        SendMessageA(fader, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), testui::Point(screen.x, screen.y));
    }
    testui::Picture Painted() { return Drawn(fader, DrawDualFader); }
    // Every posted message is a WM_VSCROLL with wParam 0 and the short handle; how many.
    size_t ScrollsPosted()
    {
        // Posted returns the messages and empties them, so each call counts only the posts since
        // the last one.
        std::vector<testui::Message> posted = Posted();
        for (const testui::Message& m : posted) {
            EXPECT_EQ(m.message, UINT(WM_VSCROLL));
            EXPECT_EQ(m.wParam, WPARAM(0));
            EXPECT_EQ(m.lParam, ShortHandle(fader));
        }
        return posted.size();
    }

    HWND fader = nullptr;
    DualFaderState* state = nullptr;
};

// The do-while makes the macro one statement, and actual is evaluated only once.
#define EXPECT_VALUES(actual, l, r)      \
    do {                                 \
        Values v_ = (actual);            \
        EXPECT_EQ(v_.left, l);           \
        EXPECT_EQ(v_.right, r);          \
    } while (0)

}  // namespace

TEST_F(FaderTest, ThePanelsFaderHasItsTrackAndThumbGeometryAndMappings)
{
    Use(CreatePanelFader());
    RECT client;
    GetClientRect(fader, &client);
    // The client area takes its size from the track skin, 45 x 132. The 118 rows of travel are 132
    // less the 14-row thumb, and 7 is half the thumb.
    EXPECT_EQ(client.right, 45);
    EXPECT_EQ(client.bottom, 132);
    EXPECT_EQ(state->travel, 118);
    EXPECT_EQ(state->halfThumb, 7);
    // The zones end at 45 x 0.3 = 13.5, truncated to 13, and start again at 45 x 0.7 = 31.5,
    // truncated to 31.
    EXPECT_EQ(state->leftZoneEnd, 13);
    EXPECT_EQ(state->rightZoneStart, 31);
    EXPECT_EQ(state->topValue, 12);
    EXPECT_EQ(state->bottomValue, 0);
    // A new fader starts with both levels at 100 and both values at the top, and with no zone
    // highlighted.
    EXPECT_EQ(state->leftLevel, 100);
    EXPECT_EQ(state->rightLevel, 100);
    EXPECT_VALUES(Get(), 12, 12);
    EXPECT_EQ(state->hotZone, -1);

    // These cases fit bottom + (125 - y) x 12 / 118, truncated. y 8 gives 117 x 12 / 118 = 11.9,
    // so 11; y 66 gives 59 x 12 / 118 = 6.
    const int valueAt[][2] = {{7, 12}, {8, 11}, {66, 6}, {125, 0}};
    for (const auto& c : valueAt) EXPECT_EQ(FaderValueAt(state, c[0]), c[1]) << "y " << c[0];
    // These cases fit 118 - value x 118 / 12, with the product truncated: value 11 gives 118 - 108
    // = 10, and value 6 gives 118 - 59 = 59.
    const int thumbTop[][2] = {{12, 0}, {11, 10}, {6, 59}, {0, 118}};
    for (const auto& c : thumbTop) EXPECT_EQ(FaderThumbTop(state, c[0]), c[1]) << "value " << c[0];
    // x below 13 is zone 0 (left), 13 to 30 is zone 1 (both), and 31 and up is zone 2 (right).
    const int zoneOf[][2] = {{0, 0}, {12, 0}, {13, 1}, {30, 1}, {31, 2}, {44, 2}};
    for (const auto& c : zoneOf) EXPECT_EQ(FaderZoneOf(state, c[0]), c[1]) << "x " << c[0];
}

// Products in double precision: 90 x 0.3 is 27 but 90 x 0.7 is just below 63.
TEST_F(FaderTest, ZonesSplitTheWidthAtThirtyAndSeventyPercentInDoublePrecisionTruncated)
{
    // For width 10: 10 x 0.3 = 3 and 10 x 0.7 = 7.
    const int cases[][3] = {{10, 3, 7}, {45, 13, 31}, {90, 27, 62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Use(CreateTestFader(0, 12, c[0]));
        EXPECT_EQ(state->leftZoneEnd, c[1]);
        EXPECT_EQ(state->rightZoneStart, c[2]);
        // The skins are released so that the next case can add "t-track" again at its own width.
        DestroyWindow(fader);
        ReleaseSkins();
    }
}

TEST_F(FaderTest, ThePanelsFaderDrawsItsThumbsAtTheEdgesAndItsBarsAtTwentyAndTwentyThree)
{
    Use(CreatePanelFader());
    SendMessageA(fader, PeakLevelsMessage, 0, Pair(50, 50));
    // Value 12 puts the left thumb at row 0, and value 6 puts the right thumb at row 59.
    Set(12, 6);
    testui::Picture shown = Painted();

    EXPECT_TRUE(Crop(shown, 0, 0, 17, 14).Same(testui::PictureOf(state->leftThumb)));
    // The right thumb sits at x 28, the client width 45 less the thumb's 17 columns.
    EXPECT_TRUE(Crop(shown, 28, 59, 17, 14).Same(testui::PictureOf(state->rightThumb)));
    testui::Picture bar = testui::PictureOf(state->peakBar);
    // The bars are single columns at x 20 and x 23 that run from row 4 to row 127. At level 50 the
    // upper 62 rows are black, and the lower 62 show the bar's own rows 62 to 123.
    for (int x : {20, 23}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(AllOf(Crop(shown, x, 4, 1, 62), Black));
        EXPECT_TRUE(Crop(shown, x, 66, 1, 62).Same(Crop(bar, 0, 62, 1, 62)));
    }
}

TEST_F(FaderTest, ALevelMessageDrawsTheBarsAtOnceAndAsksForAPaint)
{
    Use(CreatePanelFader());
    // The fader must have nothing pending first, so that the later NeedsPaint shows what the level
    // message asked for.
    testui::Pump();
    ASSERT_FALSE(NeedsPaint(fader));

    SendMessageA(fader, PeakLevelsMessage, 0, Pair(50, 0));

    EXPECT_EQ(state->leftLevel, 50);
    EXPECT_EQ(state->rightLevel, 0);
    // The bars reach the screen at once, and the window is also invalidated.
    EXPECT_TRUE(NeedsPaint(fader));
    testui::Picture screen = testui::CaptureClient(fader);
    testui::Picture bar = testui::PictureOf(state->peakBar);
    EXPECT_TRUE(AllOf(Crop(screen, 20, 4, 1, 62), Black));
    EXPECT_TRUE(Crop(screen, 20, 66, 1, 62).Same(Crop(bar, 0, 62, 1, 62)));
    // At level 0 the right bar is black over all 124 rows.
    EXPECT_TRUE(AllOf(Crop(screen, 23, 4, 1, 124), Black));
    EXPECT_TRUE(Posted().empty());
}

// The meter tick runs while the panel is hidden, which is most of the time: an unseen fader
// stores the levels and asks for nothing; showing it paints the bars of the last levels.
TEST_F(FaderTest, AHiddenFaderStoresNewLevelsAndItsFirstPaintWhenShownShowsThem)
{
    Use(CreatePanelFader());
    testui::Pump();
    // Hiding the parent makes the fader unseen without changing its record.
    ShowWindow(parent(), SW_HIDE);

    SendMessageA(fader, PeakLevelsMessage, 0, Pair(50, 0));

    EXPECT_EQ(state->leftLevel, 50);
    EXPECT_EQ(state->rightLevel, 0);
    EXPECT_FALSE(NeedsPaint(fader));

    ShowWindow(parent(), SW_SHOWNORMAL);
    // Showing the parent makes the fader need a paint, and that paint draws the stored levels.
    EXPECT_TRUE(NeedsPaint(fader));
    UpdateWindow(fader);
    testui::Picture screen = testui::CaptureClient(fader);
    testui::Picture bar = testui::PictureOf(state->peakBar);
    EXPECT_TRUE(AllOf(Crop(screen, 20, 4, 1, 62), Black));
    EXPECT_TRUE(Crop(screen, 20, 66, 1, 62).Same(Crop(bar, 0, 62, 1, 62)));
    EXPECT_TRUE(AllOf(Crop(screen, 23, 4, 1, 124), Black));
}

TEST_F(FaderTest, ALevelMessageWithTheStoredLevelsDrawsNothing)
{
    Use(CreateTestFader(0, 12));
    SendMessageA(fader, PeakLevelsMessage, 0, Pair(40, 60));
    testui::Pump();
    // The marker is drawn over the screen directly, so any drawing by the second message would
    // change some pixel.
    const COLORREF marker = RGB(255, 0, 255);
    HDC dc = GetDC(fader);
    RECT all = {0, 0, 45, 132};
    KitFillSolid(dc, &all, marker);
    ReleaseDC(fader, dc);

    SendMessageA(fader, PeakLevelsMessage, 0, Pair(40, 60));

    EXPECT_FALSE(NeedsPaint(fader));
    EXPECT_TRUE(AllOf(testui::CaptureClient(fader), marker));
}

TEST_F(FaderTest, BarsAreBlackAboveTheLevelAndShowTheBarsOwnRowsBelowIt)
{
    Use(CreateTestFader(0, 12));
    struct Case {
        int level;
        int dark;
    };
    // Levels outside 0..100 are drawn as the nearer end, and nothing outside the bar's rows.
    const Case cases[] = {{0, 124}, {1, 123}, {50, 62}, {99, 2}, {100, 0}, {-20, 124}, {250, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EXPECT_EQ(PeakBarDarkRows(124, c.level), c.dark);
        // The right side gets 100 - level, so -20 puts it at 120, which is drawn as full.
        SendMessageA(fader, PeakLevelsMessage, 0, Pair(c.level, 100 - c.level));
        // Out-of-range levels are stored unchanged.
        EXPECT_EQ(state->leftLevel, c.level);
        testui::Picture shown = Painted();
        int rightDark = PeakBarDarkRows(124, 100 - c.level);
        const int columns[2][2] = {{20, c.dark}, {23, rightDark}};
        for (const auto& column : columns) {
            int x = column[0], dark = column[1];
            for (int y = 0; y < 132; ++y) {
                // Rows 0 to 3 and 128 to 131 are track. In between, a row is black while it is
                // above the dark count, and below it shows bar row y - 4.
                COLORREF expected = y < 4 || y >= 128 ? TrackAt(x, y) : y - 4 < dark ? Black : BarAt(y - 4);
                // ASSERT stops at the first wrong pixel, so one bad column does not report up to
                // 132 failures.
                ASSERT_EQ(shown.At(x, y), expected) << "x " << x << " y " << y;
            }
        }
    }
}

TEST_F(FaderTest, WithoutABarBitmapLevelsAreStoredButNoBarsAreDrawn)
{
    Use(CreateTestFader(0, 12, 45, 132, 14, nullptr));
    ASSERT_EQ(state->peakBar, nullptr);
    SendMessageA(fader, PeakLevelsMessage, 0, Pair(30, 70));
    EXPECT_EQ(state->leftLevel, 30);
    EXPECT_EQ(state->rightLevel, 70);
    testui::Picture shown = Painted();
    // The whole column at x 20 shows the track.
    for (int y = 0; y < 132; ++y) ASSERT_EQ(shown.At(20, y), TrackAt(20, y)) << y;
}

TEST_F(FaderTest, TheHoveredZoneHighlightsTheThumbsItWillMove)
{
    Use(CreateTestFader(0, 12));
    // Value 12 puts the left thumb at rows 0 to 13, and value 0 puts the right thumb at rows 118
    // to 131.
    Set(12, 0);
    struct Case {
        int zone;
        COLORREF left;
        COLORREF right;
    };
    const Case cases[] = {{-1, LeftColor, RightColor},
                          {0, LeftHotColor, RightColor},
                          {1, LeftHotColor, RightHotColor},
                          {2, LeftColor, RightHotColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Writing hotZone straight into the record tests drawing apart from input.
        state->hotZone = c.zone;
        testui::Picture shown = Painted();
        EXPECT_EQ(shown.At(0, 0), c.left);
        EXPECT_EQ(shown.At(16, 5), c.left);
        EXPECT_EQ(shown.At(17, 5), TrackAt(17, 5));
        EXPECT_EQ(shown.At(28, 118), c.right);
        EXPECT_EQ(shown.At(44, 125), c.right);
        EXPECT_EQ(shown.At(27, 125), TrackAt(27, 125));
        // A highlighted thumb is one row shorter.
        bool leftHot = c.left == LeftHotColor;
        // A highlighted thumb covers rows 0 to 12, so row 13 shows the track.
        EXPECT_EQ(shown.At(5, 13), leftHot ? TrackAt(5, 13) : LeftColor);
    }
}

TEST_F(FaderTest, SetPosStoresValuesOutsideTheRangeUnchangedAndDrawsTheThumbsAtTheEnds)
{
    Use(CreateTestFader(0, 12));
    Set(200, -5);

    EXPECT_VALUES(Get(), 200, -5);
    // The raw words show that -5 is stored as 0xFFFB.
    EXPECT_EQ(LOWORD(SendMessageA(fader, SBM_GETPOS, 0, 0)), 200);
    EXPECT_EQ(HIWORD(SendMessageA(fader, SBM_GETPOS, 0, 0)), 0xFFFB);
    EXPECT_TRUE(NeedsPaint(fader));
    // SBM_SETPOS invalidates the fader but posts nothing to the owner.
    EXPECT_EQ(ScrollsPosted(), 0u);
    testui::Picture shown = Painted();
    // Drawing clamps the values: 200 puts the left thumb at the top, and -5 puts the right thumb
    // at the bottom, row 118.
    EXPECT_TRUE(AllOf(Crop(shown, 0, 0, 17, 14), LeftColor));
    EXPECT_TRUE(AllOf(Crop(shown, 28, 118, 17, 14), RightColor));
}

TEST_F(FaderTest, ADragBeforeAnyHoverMovesNothingButPostsEveryStep)
{
    Use(CreatePanelFader());
    // No hover has set a zone, so hotZone is -1.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 22, 66);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 22, 100);
    EXPECT_VALUES(Get(), 12, 12);
    // Each drag move posts a WM_VSCROLL even though it moves nothing.
    EXPECT_EQ(ScrollsPosted(), 2u);
}

TEST_F(FaderTest, ALeftZoneDragMovesTheLeftThumbAndAMiddleReleaseSetsBoth)
{
    Use(CreatePanelFader());
    // A move without a button sets the zone from x and takes the focus.
    Send(WM_MOUSEMOVE, 0, 5, 30);
    EXPECT_EQ(state->hotZone, 0);
    EXPECT_EQ(GetFocus(), fader);
    UpdateWindow(fader);

    Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 30);
    EXPECT_EQ(GetCapture(), fader);
    // The drag keeps the zone from the hover, so the pointer at x 22 (zone 1) still moves only the
    // left value. y 66 maps to 6.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 22, 66);
    EXPECT_VALUES(Get(), 6, 12);
    EXPECT_EQ(state->hotZone, 0);
    // The release uses the zone of its own x, so at x 22 it sets both values to 6.
    Send(WM_LBUTTONUP, 0, 22, 66);
    EXPECT_VALUES(Get(), 6, 6);

    EXPECT_EQ(GetCapture(), nullptr);
    // One post comes from the drag move and one from the release.
    EXPECT_EQ(ScrollsPosted(), 2u);
    // The thumbs move on screen only when the owner writes the values back.
    EXPECT_FALSE(NeedsPaint(fader));
}

TEST_F(FaderTest, MovingWithShiftAndNoButtonDragsTheHoveredSide)
{
    Use(CreatePanelFader());
    Send(WM_MOUSEMOVE, 0, 40, 30);
    // The hover at x 40 chose zone 2, so Shift alone drags the right value to 6, the value at y
    // 66.
    Send(WM_MOUSEMOVE, MK_SHIFT, 40, 66);
    EXPECT_VALUES(Get(), 12, 6);
    EXPECT_EQ(ScrollsPosted(), 1u);
}

TEST_F(FaderTest, APointerOutsideDuringADragChangesNothing)
{
    Use(CreatePanelFader());
    Send(WM_MOUSEMOVE, 0, 22, 30);
    // Each point lies just outside the 45 x 132 client area: below it, left of it, at x 45 and
    // above it.
    for (POINT outside : {POINT{22, 140}, POINT{-3, 60}, POINT{45, 60}, POINT{22, -1}}) {
        Send(WM_MOUSEMOVE, MK_LBUTTON, outside.x, outside.y);
    }
    EXPECT_VALUES(Get(), 12, 12);
    EXPECT_EQ(ScrollsPosted(), 0u);
}

TEST_F(FaderTest, AReleaseOutsideSetsTheValueOfItsZoneClamped)
{
    Use(CreatePanelFader());
    struct Case {
        POINT release;
        Values after;
    };
    // The release clamps both x and y. At y 300 the value is 0 and at y -40 it is 12. At x -30 the
    // zone is left, so the left value becomes 6 and the right keeps 3. At x 100 the zone is right,
    // so the right value becomes 0 and the left keeps 3.
    const Case cases[] = {
        {{22, 300}, {0, 0}}, {{22, -40}, {12, 12}}, {{-30, 66}, {6, 3}}, {{100, 300}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.release.x << "," << c.release.y);
        Set(3, 3);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 22, 66);
        Send(WM_LBUTTONUP, 0, c.release.x, c.release.y);
        EXPECT_VALUES(Get(), c.after.left, c.after.right);
        // The button-down posts nothing; only the release posts.
        EXPECT_EQ(ScrollsPosted(), 1u);
    }
}

// Every key clamps; a key that moves a value posts once, and one that moves none (a letter,
// Shift or Ctrl alone, Up at the top) posts nothing.
TEST_F(FaderTest, EveryKeyClampsTheArrowsMoveBothValuesByOneAndOnlyAMovePosts)
{
    Use(CreatePanelFader());
    struct Case {
        WPARAM key;
        Values before;
        Values after;
        size_t posts;
    };
    // Left with {20, -3} has no step of its own, but clamping turns it into {12, 0}; that is a
    // move, so it posts.
    const Case cases[] = {
        {VK_UP, {3, 5}, {4, 6}, 1},       {VK_DOWN, {3, 5}, {2, 4}, 1},    {VK_UP, {12, 12}, {12, 12}, 0},
        {VK_DOWN, {0, 5}, {0, 4}, 1},     {'A', {3, 5}, {3, 5}, 0},        {VK_LEFT, {20, -3}, {12, 0}, 1},
        {VK_SHIFT, {3, 5}, {3, 5}, 0},    {VK_CONTROL, {3, 5}, {3, 5}, 0}, {VK_DOWN, {0, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        Set(c.before.left, c.before.right);
        SendMessageA(fader, WM_KEYDOWN, c.key, 0);
        EXPECT_VALUES(Get(), c.after.left, c.after.right);
        EXPECT_EQ(ScrollsPosted(), c.posts);
    }
}

// Page Up and Page Down step a quarter of the range, rounded up (3 on 0..12, 8 on 0..32, 4
// on 0..13); Home and End go to the top and the bottom; Shift alone keeps the keys to the
// left side and Ctrl alone to the right side. Each key that moves a value posts once.
TEST_F(FaderTest, PageHomeAndEndKeysMoveBothSidesOrTheOneThatShiftOrCtrlNames)
{
    struct Case {
        int top;
        WPARAM key;
        std::vector<int> held;
        Values before;
        Values after;
    };
    const Case cases[] = {
        {12, VK_PRIOR, {}, {3, 5}, {6, 8}},
        {12, VK_NEXT, {}, {3, 5}, {0, 2}},
        {12, VK_PRIOR, {}, {11, 10}, {12, 12}},
        {12, VK_HOME, {}, {3, 5}, {12, 12}},
        {12, VK_END, {}, {3, 5}, {0, 0}},
        {32, VK_NEXT, {}, {32, 30}, {24, 22}},
        {13, VK_PRIOR, {}, {0, 1}, {4, 5}},
        {12, VK_UP, {VK_SHIFT}, {3, 5}, {4, 5}},
        {12, VK_DOWN, {VK_CONTROL}, {3, 5}, {3, 4}},
        {12, VK_PRIOR, {VK_SHIFT}, {3, 5}, {6, 5}},
        {12, VK_HOME, {VK_CONTROL}, {3, 5}, {3, 12}},
        {12, VK_END, {VK_SHIFT}, {3, 5}, {0, 5}},
        {12, VK_UP, {VK_SHIFT, VK_CONTROL}, {3, 5}, {4, 6}},
        {12, 'A', {VK_SHIFT}, {3, 5}, {3, 5}},
        {12, VK_HOME, {}, {12, 12}, {12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << " key " << c.key << " held " << c.held.size());
        // Each case builds its own fader, because the range changes with top.
        Use(CreateTestFader(0, c.top));
        Set(c.before.left, c.before.right);
        {
            // The braces end held's lifetime before the checks, so the keys are held only while
            // WM_KEYDOWN is sent.
            testui::HeldKeys held(c.held);
            SendMessageA(fader, WM_KEYDOWN, c.key, 0);
        }
        EXPECT_VALUES(Get(), c.after.left, c.after.right);
        // Whether a key moved anything is taken from the expected values.
        bool moved = c.after.left != c.before.left || c.after.right != c.before.right;
        EXPECT_EQ(ScrollsPosted(), moved ? 1u : 0u);
        DestroyWindow(fader);
        ReleaseSkins();
    }
}

// A drag that loses the mouse before its release, to another window or because the system
// cancels it (a box comes up), reports its end once: WM_VSCROLL with SB_ENDSCROLL. A release
// reports no end: its own notification ends the drag.
TEST_F(FaderTest, ADragThatLosesTheMouseReportsItsEndOnce)
{
    Use(CreatePanelFader());
    struct Way {
        const char* what;
        std::function<void()> lose;
    };
    const Way ways[] = {
        {"another window takes the mouse", [this] { SetCapture(parent()); }},
        {"the system cancels the drag", [this] { SendMessageA(fader, WM_CANCELMODE, 0, 0); }},
    };
    // The hover at x 22 puts the drag in zone 1.
    Send(WM_MOUSEMOVE, 0, 22, 30);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 22, 30);
        Send(WM_MOUSEMOVE, MK_LBUTTON, 22, 66);
        // The drag move posts once before the mouse is lost.
        EXPECT_EQ(ScrollsPosted(), 1u);

        way.lose();
        EXPECT_NE(GetCapture(), fader);
        std::vector<testui::Message> posted = Posted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].message, UINT(WM_VSCROLL));
        EXPECT_EQ(posted[0].wParam, WPARAM(SB_ENDSCROLL));
        EXPECT_EQ(posted[0].lParam, ShortHandle(fader));
        // This takes the capture back from the parent in the first way. The check that follows
        // shows that nothing more is posted.
        ReleaseCapture();
        EXPECT_TRUE(Posted().empty()) << "once";
    }

    Send(WM_LBUTTONDOWN, MK_LBUTTON, 22, 30);
    Send(WM_LBUTTONUP, 0, 22, 66);
    // The release posts its value only, with no SB_ENDSCROLL.
    EXPECT_EQ(ScrollsPosted(), 1u) << "a release: its value alone";
}

TEST_F(FaderTest, AWheelNotchMovesTheValuesOfItsZoneByOneStepEachClamped)
{
    Use(CreatePanelFader());
    struct Case {
        int step;
        int x;
        short delta;
        Values before;
        Values after;
    };
    // Each message moves one step, whatever its delta: 360 with step 1 moves 3 to 4. A negative
    // delta moves down, and so does a delta of 0: {3, 5} becomes {2, 4}. With step 8 in zone 1,
    // +120 takes 10 to 18, clamped to 12.
    const Case cases[] = {
        {8, 22, 120, {10, 2}, {12, 10}}, {8, 22, -120, {10, 2}, {2, 0}}, {8, 5, 120, {3, 3}, {11, 3}},
        {8, 40, -240, {3, 3}, {3, 0}},   {1, 22, 360, {3, 5}, {4, 6}},   {1, 22, 0, {3, 5}, {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " x " << c.x << " delta " << c.delta);
        SetWheelStep(c.step);
        Set(c.before.left, c.before.right);
        // y 60 lies inside the track; the zone comes from x alone.
        Wheel(c.x, 60, c.delta);
        EXPECT_VALUES(Get(), c.after.left, c.after.right);
        EXPECT_EQ(ScrollsPosted(), 1u);
    }
}

TEST_F(FaderTest, LosingTheFocusClearsTheHighlightAndRepaints)
{
    Use(CreatePanelFader());
    Send(WM_MOUSEMOVE, 0, 40, 30);
    // The hover at x 40 sets zone 2. The paint that follows clears what the hover left pending.
    ASSERT_EQ(state->hotZone, 2);
    UpdateWindow(fader);

    SetFocus(parent());

    EXPECT_EQ(state->hotZone, -1);
    // Losing the focus both clears the zone and asks for a paint.
    EXPECT_TRUE(NeedsPaint(fader));
}

// A fader with a single value or a thumb that cannot move maps every pointer to its top
// value and draws its thumbs at the top, whatever the input.
TEST_F(FaderTest, DegenerateFadersMapEveryInputToAFixedPlace)
{
    struct Case {
        const char* what;
        int trackHeight;
        int thumbHeight;
        int bottom;
        int top;
    };
    // These give travel of 0 (a single value, or a thumb as tall as the track) or below 0 (a thumb
    // taller than the track).
    const Case cases[] = {
        {"single value", 132, 14, 5, 5},
        {"thumb as tall as the track", 14, 14, 0, 12},
        {"thumb taller than the track", 10, 14, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(CreateTestFader(c.bottom, c.top, 45, c.trackHeight, c.thumbHeight));
        for (int y : {-100, 0, 7, 60, 500}) EXPECT_EQ(FaderValueAt(state, y), c.top) << "y " << y;
        for (int v : {-5, 0, 5, 12, 200}) EXPECT_EQ(FaderThumbTop(state, v), 0) << "value " << v;

        // This run of hover, drag, release, wheel and key must leave both values inside bottom to
        // top.
        Send(WM_MOUSEMOVE, 0, 22, 3);
        Send(WM_MOUSEMOVE, MK_LBUTTON, 22, 5);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
        Send(WM_LBUTTONUP, 0, 5, 400);
        Wheel(40, 5, -120);
        SendMessageA(fader, WM_KEYDOWN, VK_DOWN, 0);
        Values v = Get();
        EXPECT_TRUE(v.left >= c.bottom && v.left <= c.top) << v.left;
        EXPECT_TRUE(v.right >= c.bottom && v.right <= c.top) << v.right;
        Posted();

        // Clearing the zone left by the hover makes the thumbs draw in their plain colours.
        state->hotZone = -1;
        testui::Picture shown = Painted();
        EXPECT_EQ(shown.At(0, 0), LeftColor);
        // The right thumb ends at x 44 and also sits at row 0.
        EXPECT_EQ(shown.At(44, 0), RightColor);
        DestroyWindow(fader);
        ReleaseSkins();
    }
}
