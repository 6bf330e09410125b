// The peak meter: its creation, the level message and the bars it draws at once and in the
// composed picture, and its deafness to input.
#include "kit/peakmeter.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

const int MeterId = 0x1015;
// A 30 x 132 track and a 1 x 124 colour scale: bars at x 13 and 16, from y 4.
const int LeftBarX = 13;
const int RightBarX = 16;
const int BarTop = 4;
const int BarHeight = 124;
COLORREF TrackAt(int x, int y) { return RGB(10 + x, 100, 10 + y); }
COLORREF BarAt(int y) { return RGB(0, 100 + y, 255 - y); }
const COLORREF Black = RGB(0, 0, 0);

LPARAM Levels(int left, int right) { return MAKELPARAM(WORD(left), WORD(right)); }

class PeakMeterTest : public KitTest {
protected:
    void Use(const char* bar)
    {
        AddSkin("m-track", 30, 132, TrackAt);
        AddSkin("m-bar", 1, BarHeight, [](int, int y) { return BarAt(y); });
        meter = CreatePeakMeter(Module(), parent(), MeterId, 20, 20, "m-track", bar);
        ASSERT_NE(meter, nullptr);
        state = KitState<PeakMeterState>(meter);
        testui::Pump();
    }
    void SendLevels(int left, int right) { SendMessageA(meter, PeakLevelsMessage, 0, Levels(left, right)); }

    // Checks one bar column of a picture: the track outside the bar, black above the level's
    // lit rows, the colour scale's own rows below.
    static void ExpectBar(const testui::Picture& shown, int x, int dark)
    {
        for (int y = 0; y < 132; ++y) {
            bool inBar = y >= BarTop && y < BarTop + BarHeight;
            COLORREF expected = !inBar ? TrackAt(x, y) : y - BarTop < dark ? Black : BarAt(y - BarTop);
            ASSERT_EQ(shown.At(x, y), expected) << "x " << x << " y " << y;
        }
    }

    HWND meter = nullptr;
    PeakMeterState* state = nullptr;
};

}  // namespace

TEST_F(PeakMeterTest, TakesItsTracksSizeAndStartsSilent)
{
    Use("m-bar");
    RECT client;
    GetClientRect(meter, &client);
    EXPECT_EQ(client.right, 30);
    EXPECT_EQ(client.bottom, 132);
    EXPECT_EQ(state->leftLevel, 0);
    EXPECT_EQ(state->rightLevel, 0);
    testui::Picture shown = Drawn(meter, DrawPeakMeter);
    ExpectBar(shown, LeftBarX, BarHeight);
    ExpectBar(shown, RightBarX, BarHeight);
    for (int x : {0, 12, 14, 15, 17, 29}) ASSERT_EQ(shown.At(x, 60), TrackAt(x, 60)) << x;
}

// Levels outside 0..100 are stored as sent and drawn as the nearer end: never a row outside
// the colour scale, never black outside the bar.
TEST_F(PeakMeterTest, BarsLightTheLevelsShareOfTheScaleFromTheBottom)
{
    Use("m-bar");
    struct Case {
        int level;
        int dark;
    };
    const Case cases[] = {{0, 124}, {1, 123}, {50, 62}, {99, 2}, {100, 0}, {-20, 124}, {250, 0}, {-32768, 124}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        SendLevels(c.level, 100);
        EXPECT_EQ(state->leftLevel, c.level);
        testui::Picture shown = Drawn(meter, DrawPeakMeter);
        ExpectBar(shown, LeftBarX, c.dark);
        ExpectBar(shown, RightBarX, 0);
    }
}

TEST_F(PeakMeterTest, ANewLevelIsDrawnAtOnceAndAsksForAPaintTheSameLevelsCostNothing)
{
    Use("m-bar");
    ASSERT_FALSE(NeedsPaint(meter));

    SendLevels(50, 0);
    EXPECT_TRUE(NeedsPaint(meter));
    testui::Picture screen = testui::CaptureClient(meter);
    ExpectBar(screen, LeftBarX, 62);
    ExpectBar(screen, RightBarX, BarHeight);

    testui::Pump();
    const COLORREF marker = RGB(255, 0, 255);
    HDC dc = GetDC(meter);
    RECT all = {0, 0, 30, 132};
    KitFillSolid(dc, &all, marker);
    ReleaseDC(meter, dc);
    SendLevels(50, 0);
    EXPECT_FALSE(NeedsPaint(meter));
    EXPECT_TRUE(AllOf(testui::CaptureClient(meter), marker));
}

TEST_F(PeakMeterTest, WithoutABarBitmapLevelsAreStoredAndOnlyTheTrackShows)
{
    Use(nullptr);
    ASSERT_EQ(state->peakBar, nullptr);
    SendLevels(30, 70);
    EXPECT_EQ(state->leftLevel, 30);
    EXPECT_EQ(state->rightLevel, 70);
    testui::Picture shown = Drawn(meter, DrawPeakMeter);
    for (int y = 0; y < 132; ++y) {
        for (int x = 0; x < 30; ++x) ASSERT_EQ(shown.At(x, y), TrackAt(x, y)) << x << "," << y;
    }
}

TEST_F(PeakMeterTest, ClicksKeysAndTheWheelChangeNothingAndNotifyNobody)
{
    Use("m-bar");
    SendLevels(40, 60);
    testui::Pump();
    parent_->MakeForeground();
    SetFocus(parent());
    const UINT inputs[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN};
    for (UINT message : inputs) SendMessageA(meter, message, MK_LBUTTON, testui::Point(14, 60));
    SendMessageA(meter, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), testui::Point(30, 80));
    SendMessageA(meter, WM_KEYDOWN, VK_UP, 0);
    SendMessageA(meter, WM_MOUSEMOVE, 0, testui::Point(14, 60));

    EXPECT_EQ(state->leftLevel, 40);
    EXPECT_EQ(state->rightLevel, 60);
    EXPECT_NE(GetFocus(), meter);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(NeedsPaint(meter));
    EXPECT_TRUE(Posted().empty());
}

// The level message's lParam, as the meter tick packs it and both bar controls read it: each
// level's low 16 bits, the right one in the high word, read back sign-extended.
TEST(PeakLevels, TravelAsTheLow16BitsOfEachLevelAndComeBackSigned)
{
    struct Case {
        int left;
        int right;
        PeakLevels back;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},     {100, 40, {100, 40}},   {-3, 70, {-3, 70}},
        {70, -1, {70, -1}}, {65536 + 12, 9, {12, 9}}, {40000, -40000, {40000 - 65536, 65536 - 40000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.right);
        LPARAM packed = PackPeakLevels(c.left, c.right);
        EXPECT_EQ(packed, Levels(c.left, c.right));
        PeakLevels back = UnpackPeakLevels(packed);
        EXPECT_EQ(back.left, c.back.left);
        EXPECT_EQ(back.right, c.back.right);
    }
}
