// The kit's zoom: the factor of a DPI or a choice, the 1x position of a zoomed pointer, the
// children of a zoomed window at Z times their places, and a zoomed control's paint, its
// drawing at once and its input, each against the same control at 1x.
#include <string.h>

#include <initializer_list>
#include <vector>

#include "kit/dualfader.h"
#include "kit/peakbars.h"
#include "kit/static.h"
#include "kit/window.h"
#include "kit/zoom.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

RECT PlaceIn(HWND parent, HWND child)
{
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT Times(const RECT& rc, int zoom) { return RECT{rc.left * zoom, rc.top * zoom, rc.right * zoom, rc.bottom * zoom}; }

}  // namespace

TEST(KitZoomArithmetic, TheFactorIsTheDpiOver96RoundedHalvesUpOrTheChoice)
{
    const struct {
        DWORD choice;
        UINT dpi;
        int zoom;
    } cases[] = {
        {KitZoomAuto, 96, 1},  {KitZoomAuto, 120, 1}, {KitZoomAuto, 143, 1}, {KitZoomAuto, 144, 2},
        {KitZoomAuto, 168, 2}, {KitZoomAuto, 192, 2}, {KitZoomAuto, 240, 3}, {KitZoomAuto, 288, 3},
        {KitZoomAuto, 336, 4}, {KitZoomAuto, 384, 4}, {KitZoomAuto, 960, 4}, {KitZoomAuto, 0, 1},
        {KitZoomAuto, 48, 1},  {1, 384, 1},           {2, 96, 2},            {3, 96, 3},
        {4, 120, 4},           {5, 192, 2},           {0xFFFFFFFF, 288, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KitZoomOfChoice(c.choice, c.dpi), c.zoom) << "choice " << c.choice << " at " << c.dpi << " DPI";
    }
}

TEST(KitZoomArithmetic, APositionGoesBackTo1xRoundedDownEvenLeftOfTheWindow)
{
    const struct {
        int value, zoom, unzoomed;
    } cases[] = {
        {0, 2, 0}, {1, 2, 0}, {25, 2, 12}, {26, 2, 13}, {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2},
        {8, 3, 2}, {9, 3, 3}, {-1, 3, -1}, {-3, 3, -1}, {-4, 3, -2}, {7, 4, 1},  {-5, 4, -2}, {5, 1, 5}, {-5, 1, -5},
    };
    for (const auto& c : cases) EXPECT_EQ(KitUnzoom(c.value, c.zoom), c.unzoomed) << c.value << " at " << c.zoom;
}

// A known picture and its known magnification, written out: every pixel a block.
TEST(KitZoomArithmetic, MagnifyingMakesBlocksAndShrinkingReadsThemBack)
{
    const DWORD picture[6] = {1, 2, 3,
                              4, 5, 6};  // 3 x 2
    const DWORD twice[24] = {1, 1, 2, 2, 3, 3,
                             1, 1, 2, 2, 3, 3,
                             4, 4, 5, 5, 6, 6,
                             4, 4, 5, 5, 6, 6};
    const DWORD thrice[54] = {1, 1, 1, 2, 2, 2, 3, 3, 3,
                              1, 1, 1, 2, 2, 2, 3, 3, 3,
                              1, 1, 1, 2, 2, 2, 3, 3, 3,
                              4, 4, 4, 5, 5, 5, 6, 6, 6,
                              4, 4, 4, 5, 5, 5, 6, 6, 6,
                              4, 4, 4, 5, 5, 5, 6, 6, 6};
    DWORD magnified[54] = {};
    KitMagnifyPixels(picture, 3, 2, 2, magnified);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(magnified[i], twice[i]) << "at 2x, pixel " << i;
    KitMagnifyPixels(picture, 3, 2, 3, magnified);
    for (int i = 0; i < 54; ++i) EXPECT_EQ(magnified[i], thrice[i]) << "at 3x, pixel " << i;

    // Each block read back from its top-left pixel: a block whose other pixels differ
    // (as the screen's may) gives its corner.
    DWORD screen[54];
    for (int i = 0; i < 54; ++i) screen[i] = thrice[i];
    screen[1] = screen[9 + 4] = screen[45 + 8] = 99;
    DWORD back[6] = {};
    KitShrinkPixels(screen, 3, 2, 3, back);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], picture[i]);
}

namespace {

class ZoomedKit : public KitTest {
protected:
    // A parent with room for a fader at 4x.
    void SetUp() override
    {
        KitTest::SetUp();
        parent_.reset();
        parent_.reset(new testui::RecordingParent(700, 700));
    }
    // The panel's fader at (20, 20), shown, its parent in the foreground.
    HWND CreateFader()
    {
        HWND fader = CreateDualFader(Module(), parent(), 0x700, 20, 20, 0, 12, "fade2", "fade-button-1",
                                     "fade-button-2", "fade-button-1", "fade-button-2", "PeakBar", 0);
        EXPECT_NE(fader, nullptr);
        parent_->MakeForeground();
        return fader;
    }
    // What the fader's draw routine paints at 1x.
    static testui::Picture DrawnAt1x(HWND fader)
    {
        return testui::Render(45, 132, [fader](HDC dc, const RECT* rc) {
            DrawDualFader(KitState<DualFaderState>(fader), dc, rc);
        });
    }
    static LPARAM Values(HWND fader) { return SendMessageA(fader, SBM_GETPOS, 0, 0); }
};

}  // namespace

TEST_F(ZoomedKit, AZoomedWindowHasItsChildrenAtZTimesTheirPlacesAndItsControlsAt1xInside)
{
    HWND fader = CreateFader();
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 100, 30, 50, 10, parent(), nullptr,
                                 Module(), nullptr);
    const RECT faderAt1x = {20, 20, 65, 152};
    const RECT plainAt1x = {100, 30, 150, 40};
    EXPECT_EQ(KitZoomOf(fader), 1);

    for (int zoom : {3, 2, 4, 1}) {
        SCOPED_TRACE(zoom);
        ASSERT_TRUE(KitZoomWindow(parent(), zoom));
        EXPECT_EQ(KitZoomOf(parent()), zoom);
        EXPECT_EQ(KitZoomOf(fader), zoom);
        EXPECT_TRUE(SameRect(PlaceIn(parent(), fader), Times(faderAt1x, zoom)));
        EXPECT_TRUE(SameRect(PlaceIn(parent(), plain), Times(plainAt1x, zoom)));
        RECT client;
        KitClientRect(fader, &client);
        EXPECT_TRUE(SameRect(client, RECT{0, 0, 45, 132}));
    }

    // A forgotten window is at 1x again for the kit (its host places it anew).
    KitZoomWindow(parent(), 2);
    KitForgetZoom(parent());
    EXPECT_EQ(KitZoomOf(fader), 1);
}

// A static image of a known 3 x 2 picture shows, zoomed, its known magnification: the rows
// of the screen written out at 2x and 3x, one letter a colour.
TEST_F(ZoomedKit, AZoomedImageShowsEachPixelOfItsPictureAsABlock)
{
    const COLORREF red = RGB(200, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 200), white = RGB(250, 250, 250);
    const char* const rows[] = {"RGB", "BWR"};
    auto colourOf = [&](char letter) { return letter == 'R' ? red : letter == 'G' ? green : letter == 'B' ? blue : white; };
    AddSkin("known", 3, 2, [&](int x, int y) { return colourOf(rows[y][x]); });
    HWND image = KitCreateHidden(StaticClassName, Module(), parent(), 0x1002, 8, 8, 3, 2);
    ASSERT_NE(image, nullptr);
    ShowWindow(image, SW_SHOWNORMAL);
    SendMessageA(image, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>("known"));

    const struct {
        int zoom;
        std::vector<const char*> screen;
    } cases[] = {
        {2, {"RRGGBB", "RRGGBB", "BBWWRR", "BBWWRR"}},
        {3, {"RRRGGGBBB", "RRRGGGBBB", "RRRGGGBBB", "BBBWWWRRR", "BBBWWWRRR", "BBBWWWRRR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        KitZoomWindow(parent(), c.zoom);
        testui::Pump();
        UpdateWindow(image);
        testui::Picture shown = testui::CaptureClient(image);
        ASSERT_EQ(shown.height, static_cast<int>(c.screen.size()));
        ASSERT_EQ(shown.width, static_cast<int>(strlen(c.screen[0])));
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                EXPECT_EQ(shown.At(x, y), colourOf(c.screen[y][x])) << x << "," << y;
            }
        }
    }
}

TEST_F(ZoomedKit, AZoomedControlPaintsIts1xPictureMagnifiedAndDrawsAtOnceOnlyWhatItDraws)
{
    HWND fader = CreateFader();
    SendMessageA(fader, SBM_SETPOS, 0, MAKELPARAM(3, 9));
    for (int zoom : {2, 3}) {
        SCOPED_TRACE(zoom);
        KitZoomWindow(parent(), zoom);
        testui::Pump();
        EXPECT_TRUE(testui::CaptureClient(fader).Same(testui::Magnified(DrawnAt1x(fader), zoom)));

        // The level message draws the bars at once and asks for a paint: before the paint,
        // the screen shows the new bars beside the thumbs and the track it showed before.
        SendMessageA(fader, PeakLevelsMessage, 0, PackPeakLevels(20 * zoom, 90 - 20 * zoom));
        ASSERT_TRUE(NeedsPaint(fader));
        EXPECT_TRUE(testui::CaptureClient(fader).Same(testui::Magnified(DrawnAt1x(fader), zoom)));
        UpdateWindow(fader);
    }
}

TEST_F(ZoomedKit, APressAnywhereInABlockActsAsAPressOnItsPixelAndADragMayLeaveTheWindow)
{
    HWND fader = CreateFader();
    // Points at the zones' borders (x 12 | 13 and 30 | 31) and between two values, and a
    // release above and below the window, under the capture.
    const POINT points[] = {{12, 66}, {13, 66}, {30, 30}, {31, 30}, {5, 7}, {5, 8}, {40, -5}, {22, 140}};
    auto pressAt = [fader](int zoom, POINT at, int dx, int dy) {
        SendMessageA(fader, SBM_SETPOS, 0, MAKELPARAM(0, 0));
        LPARAM point = MAKELPARAM(at.x * zoom + dx, at.y * zoom + dy);
        SendMessageA(fader, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5 * zoom, 5 * zoom));
        SendMessageA(fader, WM_LBUTTONUP, 0, point);
        return Values(fader);
    };
    auto wheelAt = [fader](int zoom, POINT at, int dx, int dy) {
        SendMessageA(fader, SBM_SETPOS, 0, MAKELPARAM(6, 6));
        POINT screen = {at.x * zoom + dx, at.y * zoom + dy};
        ClientToScreen(fader, &screen);
        SendMessageA(fader, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        return Values(fader);
    };

    std::vector<LPARAM> pressed, wheeled;
    for (POINT p : points) {
        pressed.push_back(pressAt(1, p, 0, 0));
        wheeled.push_back(wheelAt(1, p, 0, 0));
    }
    for (int zoom : {2, 3}) {
        KitZoomWindow(parent(), zoom);
        for (size_t i = 0; i < sizeof(points) / sizeof(points[0]); ++i) {
            for (int corner : {0, zoom - 1}) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", point " << points[i].x << "," << points[i].y
                                                << ", block pixel " << corner);
                EXPECT_EQ(pressAt(zoom, points[i], corner, corner), pressed[i]);
                if (points[i].y >= 0 && points[i].y < 132) {
                    EXPECT_EQ(wheelAt(zoom, points[i], corner, corner), wheeled[i]);
                }
            }
        }
    }
    EXPECT_NE(pressed[0], pressed[1]) << "the points lie on borders that matter";
}
