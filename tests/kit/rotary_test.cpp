// The rotary dial: the value from the pointer's angle about the hub, drag, key and wheel input
// with their notifications, repainting at once, and the face turned pixel for pixel as a
// straightforward turn through GDI turns it.
#include <math.h>

#include <limits>

#include "kit/kitmath.h"
#include "kit/rotary.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

const int RotaryId = 0x190;
const int ClientSize = 100;
const int FaceSize = 48;
const COLORREF White = RGB(255, 255, 255);
const COLORREF Unpainted = RGB(255, 0, 255);  // what testui::Render fills with
// Every pixel of the face its own colour, so that a pixel taken from a wrong place shows.
COLORREF FaceAt(int x, int y) { return RGB(4 * x, 4 * y, 200 - x - y); }

RotaryState Bounds(int minValue, int maxValue)
{
    RotaryState state = {};
    state.minValue = minValue;
    state.maxValue = maxValue;
    state.centerX = 50;
    state.centerY = 50;
    return state;
}

// The face turned by degrees as the dial's drawing describes it, pixel by pixel through GDI:
// each pixel read from the face with GetPixel (a read outside it gives no colour) and written
// with SetPixel onto white, in the order of the four quarter turns.
testui::Picture ReferenceTurn(HBITMAP face, float degrees)
{
    SIZE size = KitBitmapSize(face);
    return testui::Render(size.cx, size.cy, [&](HDC dc, const RECT*) {
        PatBlt(dc, 0, 0, size.cx, size.cy, WHITENESS);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, face);
        FaceTurn turn = FaceTurnOf(degrees);
        int cx = size.cx / 2;
        int cy = size.cy / 2;
        int reach = cx > cy ? cx : cy;
        for (int i = 0; i <= reach; ++i) {
            double a = StoredFloat(i * static_cast<double>(turn.c));
            double b = StoredFloat(i * static_cast<double>(turn.s));
            for (int j = 0; j <= reach; ++j) {
                int x = static_cast<int>(StoredDouble(a - StoredDouble(j * static_cast<double>(turn.s))));
                int y = static_cast<int>(StoredDouble(StoredDouble(j * static_cast<double>(turn.c)) + b));
                const POINT reads[4] = {{cx + x, cy + y}, {cx - x, cy - y}, {cx + y, cy - x}, {cx - y, cy + x}};
                const POINT writes[4] = {{cx + i, cy + j}, {cx - i, cy - j}, {cx + j, cy - i}, {cx - j, cy + i}};
                for (int k = 0; k < 4; ++k) {
                    COLORREF colour = GetPixel(source, reads[k].x, reads[k].y);
                    if (colour != CLR_INVALID) SetPixel(dc, writes[k].x, writes[k].y, colour);
                }
            }
        }
        SelectObject(source, previous);
        DeleteDC(source);
    });
}

class RotaryTest : public KitTest {
protected:
    // A 100 x 100 dial with its hub in the middle and a 48 x 48 face, values 0..100, as a
    // host makes it: hidden, the record filled, shown.
    void Create(int faceWidth = FaceSize, int faceHeight = FaceSize)
    {
        face = AddSkin("r-face", faceWidth, faceHeight, FaceAt);
        dial = KitCreateControl<RotaryState>(RotaryClassName, Module(), parent(), RotaryId, 10, 10, ClientSize,
                                             ClientSize, [&](RotaryState* record) {
                                                 *record = Bounds(0, 100);
                                                 record->value = 50;
                                                 record->faceAngle = 0;
                                                 record->face = face;
                                             });
        ASSERT_NE(dial, nullptr);
        state = KitState<RotaryState>(dial);
        SetWheelStep(8);
        UpdateWindow(dial);
        Posted();
    }

    void Send(UINT message, WPARAM wParam, int x, int y) { SendMessageA(dial, message, wParam, testui::Point(x, y)); }
    void Key(WPARAM key) { SendMessageA(dial, WM_KEYDOWN, key, 0); }
    void Wheel(short delta) { SendMessageA(dial, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), testui::Point(60, 60)); }
    void SetPos(int value) { SendMessageA(dial, SBM_SETPOS, static_cast<WPARAM>(value), 0); }
    int Value() { return static_cast<int>(SendMessageA(dial, SBM_GETPOS, 0, 0)); }
    // The dial's notifications: a drag step; a release, key or wheel step.
    testui::Message Tracking(int value) { return {WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, value), ShortHandle(dial)}; }
    testui::Message Position(int value) { return {WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value), ShortHandle(dial)}; }
    testui::Picture Shown() { return Crop(Drawn(dial, DrawRotary), 0, 0, FaceSize, FaceSize); }

    HBITMAP face = nullptr;
    HWND dial = nullptr;
    RotaryState* state = nullptr;
};

}  // namespace

TEST(RotaryValueAt, FollowsThePointerClockwiseFromTheLowerLeftWithADeadQuarterBelowTheHub)
{
    struct Case {
        POINT pointer;
        int value;
    };
    const Case cases[] = {
        {{100, 50}, 84},  // right of the hub: 100 - trunc(100 x 0.785398 x 0.2122...)
        {{50, 0}, 50},    // straight above: the middle
        {{50, 49}, 50},
        {{50, 100}, 0},   // straight below belongs to the lower bound
        {{50, 50}, 84},   // on the hub: as if right of it
        {{0, 50}, 17},
        {{0, 0}, 34},
        {{100, 0}, 67},
        {{15, 85}, 1},    // the lower left diagonal lies just inside the sweep
        {{85, 85}, 100},  // the lower right one just outside
        {{49, 100}, 0},   // the dead quarter, left of straight down
        {{51, 100}, 100}, // and right of it
        {{50, 65535}, 0},
    };
    RotaryState state = Bounds(0, 100);
    for (const Case& c : cases) {
        EXPECT_EQ(RotaryValueAt(&state, c.pointer.x, c.pointer.y), c.value) << c.pointer.x << "," << c.pointer.y;
    }
}

TEST(RotaryValueAt, StaysInsideAnyBoundsWithoutOverflow)
{
    struct Case {
        int minValue;
        int maxValue;
        POINT pointer;
        int value;
    };
    const int least = std::numeric_limits<int>::min();
    const int most = std::numeric_limits<int>::max();
    const Case cases[] = {
        {-50, 50, {100, 50}, 34}, {-50, 50, {50, 100}, -50},   {-50, 50, {85, 85}, 50},
        {5, 5, {100, 50}, 5},     {5, 5, {50, 100}, 5},         {5, 5, {0, 0}, 5},
        {least, most, {100, 50}, 1431655765}, {least, most, {50, 0}, -298},
        {least, most, {50, 100}, least},      {least, most, {85, 85}, most},
        // Crossed bounds run the other way and stay between them.
        {100, 0, {100, 50}, 16},  {100, 0, {0, 50}, 83},
    };
    for (const Case& c : cases) {
        RotaryState state = Bounds(c.minValue, c.maxValue);
        EXPECT_EQ(RotaryValueAt(&state, c.pointer.x, c.pointer.y), c.value)
            << c.minValue << ".." << c.maxValue << " at " << c.pointer.x << "," << c.pointer.y;
    }
    // A hub far outside the window: the pointer's offsets do not overflow.
    RotaryState distant = Bounds(0, 100);
    distant.centerX = least;
    distant.centerY = 0;
    EXPECT_EQ(RotaryValueAt(&distant, 65535, 0), 84);
    distant.centerX = 0;
    distant.centerY = least;
    EXPECT_EQ(RotaryValueAt(&distant, 0, 65535), 0);
}

TEST_F(RotaryTest, TheFaceTurnsPixelForPixelAsTheStraightforwardTurnAtAnyAngle)
{
    Create();
    for (float degrees : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, -30.0f, 17.3f, 123.45f, 1000.5f, 0.05f}) {
        SCOPED_TRACE(degrees);
        state->faceAngle = degrees;
        testui::Picture shown = Drawn(dial, DrawRotary);
        EXPECT_TRUE(Crop(shown, 0, 0, FaceSize, FaceSize).Same(ReferenceTurn(face, degrees)));
        // The client area beyond the face is not drawn.
        EXPECT_TRUE(AllOf(Crop(shown, FaceSize, 0, ClientSize - FaceSize, ClientSize), Unpainted));
        EXPECT_TRUE(AllOf(Crop(shown, 0, FaceSize, FaceSize, ClientSize - FaceSize), Unpainted));
    }
}

TEST_F(RotaryTest, FacesOfOddAndOblongShapesTurnAsTheStraightforwardTurnAndAreCoveredWhole)
{
    const SIZE shapes[] = {{47, 47}, {60, 36}, {36, 60}, {1, 1}, {2, 7}};
    for (const SIZE& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.cx << " x " << shape.cy);
        Create(shape.cx, shape.cy);
        for (float degrees : {0.0f, 90.0f, 33.0f}) {
            SCOPED_TRACE(degrees);
            state->faceAngle = degrees;
            testui::Picture shown = Crop(Drawn(dial, DrawRotary), 0, 0, shape.cx, shape.cy);
            EXPECT_TRUE(shown.Same(ReferenceTurn(face, degrees)));
            // Unturned, every shape is copied whole; no quadrant is left white.
            if (degrees == 0.0f) {
                EXPECT_TRUE(shown.Same(testui::PictureOf(face)));
            }
        }
        DestroyWindow(dial);
        ReleaseSkins();
    }
}

TEST_F(RotaryTest, AQuarterTurnBringsAMarkAtTheTopOfTheFaceToTheLeft)
{
    Create();
    const COLORREF Red = RGB(255, 0, 0);
    HBITMAP marked = AddSkin("r-marked", FaceSize, FaceSize, [&](int x, int y) {
        return x >= 20 && x < 28 && y >= 2 && y < 8 ? Red : White;
    });
    state->face = marked;
    state->faceAngle = 90.0f;
    testui::Picture shown = Shown();
    EXPECT_EQ(shown.At(4, 24), Red);
    EXPECT_EQ(shown.At(24, 4), White);
    EXPECT_EQ(shown.At(44, 24), White);
    EXPECT_EQ(shown.At(24, 44), White);
}

TEST_F(RotaryTest, EveryChangeRepaintsAtOnceThroughTheWindowsOwnDeviceContext)
{
    Create();
    struct Action {
        const char* what;
        std::function<void()> run;
    };
    const Action actions[] = {
        {"SBM_SETPOS", [&] { SetPos(20); }},
        {"key", [&] { Key(VK_UP); }},
        {"wheel", [&] { Wheel(120); }},
        {"press", [&] { Send(WM_LBUTTONDOWN, MK_LBUTTON, 90, 50); }},
        {"drag step", [&] { Send(WM_MOUSEMOVE, MK_LBUTTON, 50, 0); }},
        {"release", [&] { Send(WM_LBUTTONUP, 0, 50, 0); }},
        {"focus", [&] { SetFocus(dial); }},
        {"focus lost", [&] { SetFocus(parent()); }},
    };
    RECT all = {0, 0, FaceSize, FaceSize};
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        testui::Pump();
        HDC dc = GetDC(dial);
        KitFillSolid(dc, &all, Unpainted);
        ReleaseDC(dial, dc);

        action.run();

        EXPECT_FALSE(NeedsPaint(dial));
        EXPECT_TRUE(Crop(testui::CaptureClient(dial), 0, 0, FaceSize, FaceSize).Same(Shown()));
    }
}

TEST_F(RotaryTest, APressSetsTheValueSilentlyDragStepsInsideTrackAndTheReleasePostsThePosition)
{
    Create();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 99, 50);
    EXPECT_EQ(GetCapture(), dial);
    EXPECT_EQ(Value(), 84);
    EXPECT_TRUE(Posted().empty());

    Send(WM_MOUSEMOVE, MK_LBUTTON, 50, 0);
    Send(WM_MOUSEMOVE, MK_SHIFT, 0, 50);
    // Outside the window, to the right or below, and left or above as the capture reports
    // them: nothing changes, nothing is posted.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 100, 50);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 50, 100);
    SendMessageA(dial, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, 60));
    SendMessageA(dial, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, -1));
    EXPECT_EQ(Value(), 17);
    // The release point is not mapped.
    Send(WM_LBUTTONUP, 0, 85, 85);

    ExpectPosted(Posted(), {Tracking(50), Tracking(17), Position(17)});
    EXPECT_EQ(Value(), 17);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(RotaryTest, ArrowKeysAndTheWheelStepTheValueAndTurnTheFaceInOppositeSenses)
{
    Create();
    struct Case {
        const char* what;
        int step;
        bool wheel;
        int input;  // wheel delta or key
        int start;
        int after;
        float turn;  // of the face
    };
    const Case cases[] = {
        {"up", 8, false, VK_UP, 50, 58, 0.05f},
        {"down", 8, false, VK_DOWN, 50, 42, -0.05f},
        {"up past the bound", 8, false, VK_UP, 96, 100, 0.05f},
        {"down past the bound", 16, false, VK_DOWN, 10, 0, -0.05f},
        {"any other key", 8, false, VK_TAB, 50, 50, 0.0f},
        {"wheel towards the user", 8, true, -120, 50, 58, 16.0f},
        {"wheel not turned", 2, true, 0, 50, 52, 4.0f},
        {"wheel away", 8, true, 120, 50, 42, -16.0f},
        {"wheel away, a large turn", 8, true, 960, 50, 42, -16.0f},
        {"wheel past the bound", 16, true, 120, 5, 0, -32.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWheelStep(c.step);
        SetPos(c.start);
        state->faceAngle = 10.0f;
        if (c.wheel) Wheel(static_cast<short>(c.input));
        else Key(static_cast<WPARAM>(c.input));
        EXPECT_EQ(Value(), c.after);
        EXPECT_EQ(state->faceAngle, StoredFloat(10.0 + c.turn));
        ExpectPosted(Posted(), {Position(c.after)});
    }
}

TEST_F(RotaryTest, SetPosStoresAnyValueSilentlyAndTheNextStepClampsIt)
{
    Create();
    SetPos(250);
    EXPECT_EQ(Value(), 250);
    EXPECT_TRUE(Posted().empty());
    Key(VK_TAB);
    ExpectPosted(Posted(), {Position(100)});

    // A negative lower bound: the notification carries the value's low 16 bits.
    state->minValue = -40;
    SetPos(-35);
    Key(VK_DOWN);
    EXPECT_EQ(Value(), -40);
    ExpectPosted(Posted(), {Position(0xFFD8)});
}

TEST_F(RotaryTest, BoundsThatMeetHoldEveryInputAtTheirValue)
{
    Create();
    state->minValue = 7;
    state->maxValue = 7;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 99, 50);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 10, 50);
    Send(WM_LBUTTONUP, 0, 10, 50);
    Key(VK_UP);
    Wheel(120);
    ExpectPosted(Posted(), {Tracking(7), Position(7), Position(7), Position(7)});
}

// A double click where a press would set the value: only the double click reaches the parent
// (the class table's double-click column), and the value stays.
TEST_F(RotaryTest, ADoubleClickLeavesTheValueWhereAPressWouldSetIt)
{
    Create();
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 99, 50);
    EXPECT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Value(), 50);
    EXPECT_EQ(GetCapture(), nullptr);
}

// An angle that is not a finite number leaves the face unturned; a dial without a face
// draws nothing; none of them traps.
TEST_F(RotaryTest, AFaceAngleThatIsNotANumberDrawsTheFaceUnturnedAndNoFaceDrawsNothing)
{
    Create();
    testui::Picture unturned = testui::PictureOf(face);
    for (float angle : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(angle);
        state->faceAngle = angle;
        EXPECT_TRUE(Shown().Same(unturned));
        Key(VK_UP);
        Wheel(120);
        Posted();
    }
    state->faceAngle = 3.0e38f;
    Wheel(-120);
    Posted();
    state->face = nullptr;
    EXPECT_TRUE(AllOf(Drawn(dial, DrawRotary), Unpainted));
}
