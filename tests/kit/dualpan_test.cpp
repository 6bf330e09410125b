// The dual pan control: its mappings and the nearest-thumb rule, press, drag and release,
// the opposite-direction wheel and keys, the value messages, hotZone and the picture.
#include <limits.h>

#include "kit/dualpan.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

const int PanId = 0x1011;
// A gradient, so every track pixel differs and a check at one x shows that the track, and not a
// thumb, is drawn there.
COLORREF TrackAt(int x, int y) { return RGB(10 + x, 120, 10 + y); }
const COLORREF AColor = RGB(200, 0, 0);
const COLORREF AHotColor = RGB(255, 160, 0);
const COLORREF BColor = RGB(0, 0, 200);
const COLORREF BHotColor = RGB(0, 200, 255);

// A and B as read back through SBM_GETPOS.
struct Pair {
    int a;
    int b;
};

// A track 120 x 16 with thumbs 10 wide, values -50..50: a thumb's left edge runs from 0 to
// 110, the pointer holds it by its middle.
DualPanState Geometry(int a, int b)
{
    DualPanState s = {};
    s.endPos = 110;
    s.startPos = 0;
    s.maxValue = 50;
    s.minValue = -50;
    s.panA = a;
    s.panB = b;
    s.hotZone = PanNoZone;
    // Half the 10-pixel thumb width; PanValueAt takes it off the pointer x before mapping.
    s.grabOffset = 5;
    return s;
}

// Builds one dual pan from solid-colour thumb skins and a gradient track, then reads and writes
// its values and counts its posted reports.
class DualPanTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddSkin("p-track", 120, 16, TrackAt);
        AddSolidSkin("p-a", 10, 16, AColor);
        AddSolidSkin("p-a-hot", 10, 16, AHotColor);
        AddSolidSkin("p-b", 10, 16, BColor);
        AddSolidSkin("p-b-hot", 10, 16, BHotColor);
        // The skins are registered first so creation can find them by name; the control takes the
        // 120 x 16 track's size.
        pan = CreateDualPan(Module(), parent(), PanId, 10, 10, -50, 50, "p-track", "p-a", "p-a-hot", "p-b", "p-b-hot");
        ASSERT_NE(pan, nullptr);
        // A pointer into the control's own record, so tests can read or set hotZone and the
        // geometry directly.
        state = KitState<DualPanState>(pan);
        // Moves are ignored while the parent is not foreground, so each test starts with it in
        // front.
        parent_->MakeForeground();
        SetFocus(parent());
        UpdateWindow(pan);
        // Collects what creation posted, so the counts in each test cover only its own input.
        Posted();
    }
    Pair Get()
    {
        // A comes in the high word and B in the low word; the short casts bring negative values
        // back.
        LRESULT packed = SendMessageA(pan, SBM_GETPOS, 0, 0);
        return Pair{short(HIWORD(packed)), short(LOWORD(packed))};
    }
    // SBM_SETPOS takes B in the low word and A in the high word of wParam, each as a signed 16-bit
    // value.
    void Set(int a, int b) { SendMessageA(pan, SBM_SETPOS, MAKEWPARAM(WORD(b), WORD(a)), 0); }
    // y defaults to 8, mid-height of the 16-row track, which keeps the pointer inside the client
    // area.
    void Send(UINT message, WPARAM wParam, int x, int y = 8) { SendMessageA(pan, message, wParam, testui::Point(x, y)); }
    // How many WM_HSCROLL with wParam 0 and the short handle arrived; nothing else may.
    size_t Scrolls()
    {
        size_t count = 0;
        for (WPARAM wParam : PostedParams(WM_HSCROLL, pan)) {
            EXPECT_EQ(wParam, WPARAM(0));
            ++count;
        }
        return count;
    }

    HWND pan = nullptr;
    DualPanState* state = nullptr;
};

// The do-while keeps the macro a single statement, even after an if.
#define EXPECT_PAIR(actual, expectedA, expectedB) \
    do {                                          \
        Pair p_ = (actual);                       \
        EXPECT_EQ(p_.a, expectedA);               \
        EXPECT_EQ(p_.b, expectedB);               \
    } while (0)

}  // namespace

TEST_F(DualPanTest, TakesItsTracksSizeWithThumbAAtTheMinimumAndThumbBAtTheMaximum)
{
    RECT client;
    GetClientRect(pan, &client);
    EXPECT_EQ(client.right, 120);
    EXPECT_EQ(client.bottom, 16);
    EXPECT_EQ(state->startPos, 0);
    EXPECT_EQ(state->endPos, 110);
    EXPECT_EQ(state->grabOffset, 5);
    EXPECT_EQ(state->minValue, -50);
    EXPECT_EQ(state->maxValue, 50);
    // -1 is PanNoZone, nothing highlighted.
    EXPECT_EQ(state->hotZone, -1);
    EXPECT_PAIR(Get(), -50, 50);
    // WM_GETDLGCODE is the system's answer.
    EXPECT_EQ(SendMessageA(pan, WM_GETDLGCODE, 0, 0), 0);
}

TEST(DualPanMapping, ThumbXAndValueAtMapTheRangeOntoTheTravelTruncatedAndHeldInside)
{
    DualPanState s = Geometry(0, 0);
    // Each pair is value, left edge: -49 maps to 1 * 110 / 100 = 1.1, truncated to 1; 10 maps to
    // 60 * 110 / 100 = 66; 60 and -70 are held at the ends.
    const int thumbX[][2] = {{-50, 0}, {-49, 1}, {0, 55}, {10, 66}, {50, 110}, {60, 110}, {-70, 0}};
    for (const auto& c : thumbX) EXPECT_EQ(PanThumbX(&s, c[0]), c[1]) << "value " << c[0];
    // The pointer holds the thumb 5 pixels right of its left edge.
    const int valueAt[][2] = {{0, -50}, {5, -50}, {10, -46}, {60, 0}, {61, 0}, {66, 5}, {115, 50}, {200, 50}};
    // x 10 gives p = 5, and 5 * 100 / 110 = 4.5 truncates to 4, so -46; x 66 gives 61 * 100 / 110
    // = 55.4, so 5; x 0 and 200 are held at -50 and 50.
    for (const auto& c : valueAt) EXPECT_EQ(PanValueAt(&s, c[0]), c[1]) << "x " << c[0];
}

// Distances to the thumbs' left edges; a tie goes to B.
TEST(DualPanMapping, APressSelectsTheStrictlyNearerThumbAndATieSelectsB)
{
    struct Case {
        int a, b, x, thumb;
    };
    // With A at 0 and B at 110, x 54 is 54 from A and 56 from B, so A wins; x 55 ties at 55 and
    // goes to B. With the thumbs swapped, x 20 is 20 from B at 0.
    const Case cases[] = {
        {-50, 50, 54, PanThumbA}, {-50, 50, 55, PanThumbB}, {-50, 50, 0, PanThumbA},
        {-50, 50, 119, PanThumbB}, {0, 0, 55, PanThumbB},   {0, 0, 0, PanThumbB},
        {50, -50, 20, PanThumbB}, {50, -50, 100, PanThumbA},
    };
    for (const Case& c : cases) {
        DualPanState s = Geometry(c.a, c.b);
        EXPECT_EQ(PanNearestThumb(&s, c.x), c.thumb) << "A " << c.a << " B " << c.b << " x " << c.x;
    }
}

// A control with a single value or a track without travel divides by nothing: every value
// stands at startPos and every pointer means minValue. Extreme records stay in range too.
TEST(DualPanMapping, DegenerateAndExtremeRecordsMapToPlacesInsideTheirBounds)
{
    DualPanState single = Geometry(5, 5);
    single.minValue = single.maxValue = 5;
    // With minValue equal to maxValue, even INT_MIN and INT_MAX land at startPos.
    for (int v : {INT_MIN, 0, 5, INT_MAX}) EXPECT_EQ(PanThumbX(&single, v), 0) << v;
    for (int x : {-100, 0, 60, 500}) EXPECT_EQ(PanValueAt(&single, x), 5) << x;

    DualPanState noTravel = Geometry(0, 10);
    noTravel.endPos = noTravel.startPos = 40;
    for (int v : {-50, 0, 50}) EXPECT_EQ(PanThumbX(&noTravel, v), 40) << v;
    for (int x : {-100, 40, 500}) EXPECT_EQ(PanValueAt(&noTravel, x), -50) << x;
    // Both thumbs sit at 40, a tie, so B.
    EXPECT_EQ(PanNearestThumb(&noTravel, 40), PanThumbB);

    // Every field sits at an int limit, so differences such as endPos - startPos need more than 32
    // bits.
    DualPanState wide = Geometry(INT_MIN, INT_MAX);
    wide.startPos = INT_MIN;
    wide.endPos = INT_MAX;
    wide.minValue = INT_MIN;
    wide.maxValue = INT_MAX;
    wide.grabOffset = INT_MIN;
    EXPECT_EQ(PanThumbX(&wide, INT_MIN), INT_MIN);
    EXPECT_EQ(PanValueAt(&wide, INT_MIN), 0);  // p = INT_MIN - grabOffset = 0
    // Products beyond 64 bits go through double precision: the far end within a pixel.
    EXPECT_GE(PanThumbX(&wide, INT_MAX), INT_MAX - 1);
    EXPECT_GE(PanValueAt(&wide, INT_MAX), INT_MAX - 1);
    // From 0, A at INT_MIN is 2^31 away, while B, within a pixel of INT_MAX, is nearer.
    EXPECT_EQ(PanNearestThumb(&wide, 0), PanThumbB);
}

TEST_F(DualPanTest, SetPosTakesAFromTheHighWordAndBFromTheLowWordSignedAndGetPosPacksThemBack)
{
    // 0xFFFE in the low word is B = -2; 5 in the high word is A.
    SendMessageA(pan, SBM_SETPOS, MAKEWPARAM(0xFFFE, 5), 0);
    EXPECT_EQ(state->panA, 5);
    EXPECT_EQ(state->panB, -2);
    EXPECT_EQ(SendMessageA(pan, SBM_GETPOS, 0, 0), LRESULT(0x0005FFFE));
    Set(-3, 7);
    EXPECT_EQ(SendMessageA(pan, SBM_GETPOS, 0, 0), LRESULT(LONG(0xFFFD0007)));
    // A set asks for a repaint but posts no WM_HSCROLL.
    EXPECT_TRUE(NeedsPaint(pan));
    EXPECT_EQ(Scrolls(), 0u);
}

TEST_F(DualPanTest, OutOfRangeValuesAreStoredAsSetAndDrawnAtTheNearerEnd)
{
    // Values outside -50..50 are kept, not clamped.
    Set(70, -80);
    EXPECT_PAIR(Get(), 70, -80);
    testui::Picture shown = Drawn(pan, DrawDualPan);
    // A at 70 is drawn at the right end, 110..119, and B at -80 at the left end, 0..9, with the
    // track showing between them.
    EXPECT_TRUE(AllOf(Crop(shown, 110, 0, 10, 16), AColor));
    EXPECT_TRUE(AllOf(Crop(shown, 0, 0, 10, 16), BColor));
    EXPECT_EQ(shown.At(10, 5), TrackAt(10, 5));
    EXPECT_EQ(shown.At(109, 5), TrackAt(109, 5));
}

TEST_F(DualPanTest, APressSelectsTheNearerThumbWhichTheDragAndTheReleaseMoveAlone)
{
    // A move over the control with no button marks both thumbs hot and takes the focus.
    Send(WM_MOUSEMOVE, 0, 55);
    EXPECT_EQ(state->hotZone, PanBothThumbs);
    EXPECT_EQ(GetFocus(), pan);
    UpdateWindow(pan);

    // x 20 is 20 from A at 0 and 90 from B at 110, so A is selected and the mouse captured.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20);
    EXPECT_EQ(state->hotZone, PanThumbA);
    EXPECT_EQ(GetCapture(), pan);
    EXPECT_TRUE(NeedsPaint(pan));
    UpdateWindow(pan);

    // x 66 gives 5 for A, as in the mapping test; B keeps 50.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 66);
    EXPECT_PAIR(Get(), 5, 50);
    // x 200 is past the 120-pixel width, and y 16 is one row below the 16-row track; neither move
    // changes A.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 200);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 30, 16);
    EXPECT_PAIR(Get(), 5, 50);
    // The release applies even outside, held at the maximum 50, and ends the capture.
    Send(WM_LBUTTONUP, 0, 200, 40);
    EXPECT_PAIR(Get(), 50, 50);

    EXPECT_EQ(GetCapture(), nullptr);
    // Only the move to 66 and the release report; the press and the two moves outside report
    // nothing.
    EXPECT_EQ(Scrolls(), 2u);
    // The thumbs move on screen only when the owner writes the values back.
    EXPECT_FALSE(NeedsPaint(pan));
}

TEST_F(DualPanTest, WithBothThumbsInOnePlaceAPressSelectsBAndTheDragMovesBAlone)
{
    Set(0, 0);
    // Both thumbs sit at 55, each 5 from x 60, a tie that goes to B.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 60);
    EXPECT_EQ(state->hotZone, PanThumbB);
    // x 15 gives p = 10, and 10 * 100 / 110 truncates to 9, so B = -41.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 15);
    Send(WM_LBUTTONUP, 0, 15);
    EXPECT_PAIR(Get(), 0, -41);
    EXPECT_EQ(Scrolls(), 2u);
}

TEST_F(DualPanTest, ADragWithoutAPressOnTheControlMovesNothingButReportsEveryStep)
{
    // With nothing selected, each move with the button reports but changes nothing; the buttonless
    // move reports nothing.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 30);
    Send(WM_MOUSEMOVE, 0, 30);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 90);
    EXPECT_PAIR(Get(), -50, 50);
    EXPECT_EQ(Scrolls(), 2u);
}

TEST_F(DualPanTest, MovingWithShiftAndNoButtonDragsTheSelectedThumb)
{
    // x 100 selects B, 10 away against 100 for A, and the release leaves it selected.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 100);
    Send(WM_LBUTTONUP, 0, 100);
    ASSERT_EQ(state->hotZone, PanThumbB);
    // x 60 maps to 0.
    Send(WM_MOUSEMOVE, MK_SHIFT, 60);
    EXPECT_PAIR(Get(), -50, 0);
    EXPECT_EQ(Scrolls(), 2u);
}

TEST_F(DualPanTest, MovesAreIgnoredWhileTheParentIsNotForeground)
{
    // Selects A before the parent loses the foreground.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20);
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 500, 0, 50, 50, nullptr, nullptr,
                                 Module(), nullptr);
    SetForegroundWindow(other);
    testui::Pump();
    ASSERT_EQ(GetForegroundWindow(), other);
    // Losing the foreground took the focus and the selection; moves change nothing more.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 66);
    Send(WM_MOUSEMOVE, 0, 66);
    EXPECT_PAIR(Get(), -50, 50);
    EXPECT_EQ(state->hotZone, PanNoZone);
    EXPECT_NE(GetFocus(), pan);
    // The press and the ignored moves post nothing.
    EXPECT_EQ(Scrolls(), 0u);
    DestroyWindow(other);
}

// A rises and B falls by the step on a forward notch, the other way round on a backward one;
// each is clamped on its own.
TEST_F(DualPanTest, AWheelNotchMovesTheThumbsApartOrTogetherByOneStepEachClamped)
{
    struct Case {
        int step;
        short delta;
        Pair before;
        Pair after;
    };
    // {48, 0} shows each thumb clamped on its own: A stops at 50 while B goes on to -8. A zero
    // delta counts as backward. A step of INT_MIN on a backward notch sends A to the top and B to
    // the bottom without wrapping.
    const Case cases[] = {
        {8, 120, {10, 30}, {18, 22}},  {8, -120, {10, 30}, {2, 38}},   {8, 120, {48, 0}, {50, -8}},
        {8, -240, {-45, 47}, {-50, 50}}, {1, 0, {0, 0}, {-1, 1}},      {INT_MIN, -120, {0, 0}, {50, -50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " delta " << c.delta);
        SetWheelStep(c.step);
        Set(c.before.a, c.before.b);
        // The pointer lies far outside the control, and the wheel still acts.
        SendMessageA(pan, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(c.delta)), testui::Point(-500, -500));
        EXPECT_PAIR(Get(), c.after.a, c.after.b);
        // Each wheel message posts exactly one report, even the two-notch -240.
        EXPECT_EQ(Scrolls(), 1u);
    }
}

TEST_F(DualPanTest, EveryKeyClampsAndReportsTheArrowsMoveTheThumbsOppositeByOne)
{
    struct Case {
        WPARAM key;
        Pair before;
        Pair after;
    };
    // 'A' leaves the values but still reports; VK_LEFT on out-of-range values brings both back
    // inside -50..50.
    const Case cases[] = {
        {VK_UP, {10, 30}, {11, 29}}, {VK_DOWN, {10, 30}, {9, 31}}, {VK_UP, {50, -50}, {50, -50}},
        {'A', {3, 5}, {3, 5}},       {VK_LEFT, {70, -80}, {50, -50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        Set(c.before.a, c.before.b);
        SendMessageA(pan, WM_KEYDOWN, c.key, 0);
        EXPECT_PAIR(Get(), c.after.a, c.after.b);
        EXPECT_EQ(Scrolls(), 1u);
    }
}

TEST_F(DualPanTest, TheHighlightedThumbsFollowHotZoneAndBIsDrawnOverA)
{
    // A at 0 starts at 55 and B at 10 at 66, which leaves pixel 65 to the track.
    Set(0, 10);
    struct Case {
        int zone;
        COLORREF a;
        COLORREF b;
    };
    // hotZone -1 highlights neither thumb, 0 highlights A, 1 both, 2 B.
    const Case cases[] = {
        {-1, AColor, BColor}, {0, AHotColor, BColor}, {1, AHotColor, BHotColor}, {2, AColor, BHotColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        state->hotZone = c.zone;
        testui::Picture shown = Drawn(pan, DrawDualPan);
        // A at 55..64, B over it from 66.
        EXPECT_TRUE(AllOf(Crop(shown, 55, 0, 10, 16), c.a));
        EXPECT_EQ(shown.At(65, 3), TrackAt(65, 3));
        EXPECT_TRUE(AllOf(Crop(shown, 66, 0, 10, 16), c.b));
        EXPECT_EQ(shown.At(76, 3), TrackAt(76, 3));
    }
    // B at 2 maps to 52 * 110 / 100 = 57.2, so 57, and covers all of A except columns 55 and 56.
    Set(0, 2);
    state->hotZone = -1;
    testui::Picture shown = Drawn(pan, DrawDualPan);
    // A at 55, B at 57 over it.
    EXPECT_TRUE(AllOf(Crop(shown, 55, 0, 2, 16), AColor));
    EXPECT_TRUE(AllOf(Crop(shown, 57, 0, 10, 16), BColor));
}

TEST_F(DualPanTest, LosingTheFocusClearsTheSelectionAndRepaints)
{
    // Selects B, so the focus loss has a selection to clear.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 100);
    Send(WM_LBUTTONUP, 0, 100);
    UpdateWindow(pan);
    SetFocus(parent());
    EXPECT_EQ(state->hotZone, PanNoZone);
    EXPECT_TRUE(NeedsPaint(pan));
}
