// The knob: its sweep in single precision, the marker's place, drag, wheel and key input
// with the notifications they post, the value message, and knobs that a host filled badly.
#include <math.h>

#include <limits>

#include "kit/knob.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

// Ids, sizes and colours shared by the knob tests.
const int KnobId = 0x130;
const int FaceSize = 40;
const int Radius = 14;
const int MarkerSize = 5;
// Red follows x and green follows y, so every face pixel has its own colour, and a shifted or cut
// face does not match the expected picture.
COLORREF FaceAt(int x, int y) { return RGB(40 + x, 60 + y, 90); }
// Both marker colours have a blue of 20, and every face pixel has a blue of 90, so a marker can
// never be mistaken for the face.
const COLORREF MarkerColor = RGB(250, 20, 20);
const COLORREF FocusColor = RGB(20, 250, 20);

class KnobTest : public KitTest {
protected:
    // A 40 x 40 face with a 5 x 5 marker 14 pixels from its centre, values 0..100.
    void Create(int value = 50, int maxValue = 100)
    {
        // The skins must be in the cache before CreateKnob looks them up by name.
        AddSkin("k-face", FaceSize, FaceSize, FaceAt);
        AddSolidSkin("k-marker", MarkerSize, MarkerSize, MarkerColor);
        AddSolidSkin("k-focus", MarkerSize, MarkerSize, FocusColor);
        knob = CreateKnob(Module(), parent(), KnobId, 10, 10, "k-face", "k-marker", "k-focus", Radius, maxValue, value);
        ASSERT_NE(knob, nullptr);
        // The record pointer lets tests read the angle and write bad values directly, bypassing
        // the messages.
        state = KitState<KnobState>(knob);
        // The wheel step is global and another test leaves it changed, so each knob starts again
        // from 8.
        SetWheelStep(8);
        // Painting once here clears the update region of creation, so that NeedsPaint later shows
        // only what the test itself invalidated.
        UpdateWindow(knob);
        Posted();
    }

    void Send(UINT message, WPARAM wParam, int x, int y) { SendMessageA(knob, message, wParam, testui::Point(x, y)); }
    void Wheel(short delta) { SendMessageA(knob, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), testui::Point(30, 30)); }
    int Value() { return static_cast<int>(SendMessageA(knob, SBM_GETPOS, 0, 0)); }
    // The knob's notifications: a drag step, a wheel or key step.
    testui::Message Tracking(int value) { return {WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, value), ShortHandle(knob)}; }
    // MAKEWPARAM keeps only the low 16 bits of the value, so a negative value appears as its
    // 16-bit two's complement.
    testui::Message Position(int value) { return {WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value), ShortHandle(knob)}; }

    // The face with a marker of the colour centred at (cx, cy).
    testui::Picture Expected(int cx, int cy, COLORREF marker)
    {
        return testui::Render(FaceSize, FaceSize, [&](HDC dc, const RECT*) {
            for (int y = 0; y < FaceSize; ++y) {
                for (int x = 0; x < FaceSize; ++x) {
                    // A 5 x 5 square from cx − 2 to cx + 2. For centre (20, 6) it covers x 18..22
                    // and y 4..8, and any part off the face is simply not drawn.
                    bool onMarker = x >= cx - 2 && x < cx + 3 && y >= cy - 2 && y < cy + 3;
                    SetPixel(dc, x, y, onMarker ? marker : FaceAt(x, y));
                }
            }
        });
    }

    HWND knob = nullptr;
    KnobState* state = nullptr;
};

}  // namespace

TEST(KnobSweep, ValuesAndAnglesFollowTheSweepInSinglePrecision)
{
    struct Case {
        float angle;
        int maxValue;
        int value;
    };
    // The results fit a linear map of −2.3..2.3 onto 0..maxValue with the fraction cut off: 0.8
    // gives 3.1 / 4.6 × 100 ≈ 67.4, kept as 67, and −0.8 gives ≈ 32.6, kept as 32.
    const Case valueOf[] = {
        {0.0f, 100, 50},   {2.3f, 100, 100}, {-2.3f, 100, 0}, {0.8f, 100, 67},
        {-0.8f, 100, 32},  {0.5f, 100, 60},  {0.25f, 100, 55},
        // The sweep's end gives exactly maxValue, whatever maxValue is.
        {2.3f, 1, 1},      {2.3f, 7, 7},     {2.3f, 255, 255}, {2.3f, 12345, 12345},
        {2.3f, 2147483647, 2147483647},
    };
    for (const Case& c : valueOf) {
        EXPECT_EQ(KnobValueOf(c.angle, c.maxValue), c.value) << "angle " << c.angle << " of " << c.maxValue;
    }
    EXPECT_EQ(KnobAngleOf(50, 100), 0.0f);
    EXPECT_EQ(KnobAngleOf(100, 100), 2.3f);
    EXPECT_EQ(KnobAngleOf(0, 100), -2.3f);
    // KnobAngleOf does not clamp: 150 of 100 lies 2.3 past the end of the sweep.
    EXPECT_EQ(KnobAngleOf(150, 100), 4.6f);
    // A value set from outside can come back one lower through its single-precision angle.
    EXPECT_EQ(KnobValueOf(KnobAngleOf(13, 100), 100), 12);
    // 13 maps to 0.13 × 4.6 − 2.3 ≈ −1.702 in single precision. Mapped back, that gives just under
    // 13, which the cut turns into 12; for 22 the error stays above the whole number.
    EXPECT_EQ(KnobValueOf(KnobAngleOf(22, 100), 100), 22);

    // The steps work out to 0.05 radian per drag unit (10 gives 0.5) and 0.1 per wheel unit (8
    // gives 0.8).
    EXPECT_EQ(KnobTurned(0.0f, 10, KnobDragStep), 0.5f);
    EXPECT_EQ(KnobTurned(0.5f, -5, KnobDragStep), 0.25f);
    EXPECT_EQ(KnobTurned(0.0f, 8, KnobWheelStep), 0.8f);
}

TEST(KnobSweep, ClampingHoldsTheLowerBoundFirstAndCatchesANaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float angle;
        float low;
        float high;
        float held;
    };
    const Case cases[] = {
        {0.0f, -2.3f, 2.3f, 0.0f}, {3.0f, -2.3f, 2.3f, 2.3f}, {-3.0f, -2.3f, 2.3f, -2.3f},
        {inf, -2.3f, 2.3f, 2.3f},  {-inf, -2.3f, 2.3f, -2.3f}, {nan, -2.3f, 2.3f, -2.3f},
        // Crossed bounds: the upper bound wins.
        {0.0f, 1.0f, -1.0f, -1.0f},
    };
    // A NaN fails every comparison, and the lower bound still catches it. With crossed bounds the
    // angle 0 is raised to 1 by the lower bound, then brought to −1 by the upper one.
    for (const Case& c : cases) EXPECT_EQ(KnobClamped(c.angle, c.low, c.high), c.held) << c.angle;
}

TEST_F(KnobTest, CreationSizesTheKnobToItsFaceAndStartsAtTheValuesAngleOverTheWholeSweep)
{
    Create(75, 100);
    RECT client;
    GetClientRect(knob, &client);
    // CreateKnob takes no size; the window takes the face bitmap's 40 x 40.
    EXPECT_EQ(client.right, FaceSize);
    EXPECT_EQ(client.bottom, FaceSize);
    EXPECT_EQ(state->minAngle, -2.3f);
    EXPECT_EQ(state->maxAngle, 2.3f);
    // 75 of 100 gives 0.75 × 4.6 − 2.3 = 1.15.
    EXPECT_EQ(state->angle, KnobAngleOf(75, 100));
    EXPECT_EQ(state->value, 75);
    EXPECT_EQ(state->maxValue, 100);
    EXPECT_EQ(state->radius, Radius);
    EXPECT_EQ(state->focused, 0);
    EXPECT_TRUE(IsWindowVisible(knob));
}

TEST_F(KnobTest, TheMarkerSitsOnItsCircleAndShowsItsFocusedLookWhileTheKnobHasTheFocus)
{
    struct Case {
        float angle;
        POINT centre;
    };
    // The angle is measured from straight up, turning clockwise: at 2.3, 20 + 14 sin 2.3 ≈ 30.4
    // and 20 − 14 cos 2.3 ≈ 29.3, giving (30, 29). At −2.3, x ≈ 9.6 gives 10, which fits rounding
    // to the nearest pixel.
    const Case cases[] = {{0.0f, {20, 6}}, {2.3f, {30, 29}}, {-2.3f, {10, 29}}};
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        POINT centre = KnobMarkerCentre(FaceSize, FaceSize, Radius, c.angle);
        EXPECT_EQ(centre.x, c.centre.x);
        EXPECT_EQ(centre.y, c.centre.y);
        // Writing the angle directly checks the drawing alone, apart from the value.
        state->angle = c.angle;
        EXPECT_TRUE(Drawn(knob, DrawKnob).Same(Expected(c.centre.x, c.centre.y, MarkerColor)));
    }
    // A marker that reaches past the face's edge is cut there.
    state->radius = 20;
    for (float angle : {1.6f, -1.6f}) {
        SCOPED_TRACE(angle);
        state->angle = angle;
        POINT centre = KnobMarkerCentre(FaceSize, FaceSize, 20, angle);
        // With radius 20, at ±1.6 the centre lands within two pixels of the side edge, so part of
        // the marker falls off the face; this makes sure the cut is exercised.
        EXPECT_TRUE(centre.x < 2 || centre.x > FaceSize - 3) << centre.x;
        EXPECT_TRUE(Drawn(knob, DrawKnob).Same(Expected(centre.x, centre.y, MarkerColor)));
    }
    state->radius = Radius;
    state->angle = -2.3f;

    // Taking the focus sets the flag and asks for a paint, and the focused look is the marker in
    // the focus skin at the same place.
    SetFocus(knob);
    EXPECT_EQ(state->focused, 1);
    EXPECT_TRUE(NeedsPaint(knob));
    EXPECT_TRUE(Drawn(knob, DrawKnob).Same(Expected(10, 29, FocusColor)));
    SetFocus(parent());
    EXPECT_EQ(state->focused, 0);
}

TEST_F(KnobTest, ADragTurnsFiveHundredthsOfARadianAPixelUpwardAndPostsEveryStepAsTracking)
{
    Create();
    // The press is below the 40-pixel face. Capture lets moves anywhere count, and y 60 becomes
    // the anchor.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 60);
    EXPECT_EQ(GetCapture(), knob);
    EXPECT_NE(GetFocus(), knob) << "a press does not take the focus";
    // 10 pixels up turns 0.5 radian from the centre angle 0: (0.5 + 2.3) / 4.6 × 100 ≈ 60.9,
    // posted as 60.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 20, 50);
    EXPECT_EQ(state->angle, 0.5f);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 300, 55);  // anywhere: only the height counts
    EXPECT_EQ(state->angle, 0.25f);
    Send(WM_MOUSEMOVE, MK_SHIFT, 20, 55);     // no movement, still a step
    Send(WM_LBUTTONUP, 0, 20, 55);

    ExpectPosted(Posted(), {Tracking(60), Tracking(55), Tracking(55)});
    // The value holds the last step, so the release posts nothing more.
    EXPECT_EQ(Value(), 55);
    EXPECT_EQ(GetCapture(), nullptr);
    // The marker moves only when the owner writes the value back.
    EXPECT_FALSE(NeedsPaint(knob));
}

TEST_F(KnobTest, APressAndAReleaseWithoutMovementChangeNothingAndPostNothing)
{
    Create();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    Send(WM_LBUTTONUP, 0, 20, 20);
    EXPECT_TRUE(Posted().empty());
    // Value 50 is the centre of the sweep, angle 0, and without movement it stays there.
    EXPECT_EQ(state->angle, 0.0f);
    EXPECT_EQ(Value(), 50);
}

TEST_F(KnobTest, DraggingPastTheUpperBoundHoldsTheAngleThereAndStillPostsEveryStep)
{
    // 90 starts at 1.84. The first move, 5 pixels up, gives 2.09, which is 95; the next would pass
    // 2.3, which is held, and 100 is posted again on every move.
    Create(90);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 40);
    for (int y : {35, 30, 25, 0}) Send(WM_MOUSEMOVE, MK_LBUTTON, 20, y);
    EXPECT_EQ(state->angle, 2.3f);
    ExpectPosted(Posted(), {Tracking(95), Tracking(100), Tracking(100), Tracking(100)});
    // Down again from the bound at once: the anchor followed the pointer.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 20, 2);
    ExpectPosted(Posted(), {Tracking(97)});
}

TEST_F(KnobTest, TheWheelAndTheArrowKeysTurnByTenthsOfTheWheelStepAndPostThePosition)
{
    Create();
    struct Case {
        int step;
        bool wheel;
        int input;  // wheel delta or key
        int start;
        int after;
    };
    // Each message turns one tenth of the step, up for a positive delta or VK_UP and down
    // otherwise, whatever the delta's size. At step 1, 240 moves only as far as 120 would (50 →
    // 52), and a delta of 0 turns down (50 → 47).
    const Case cases[] = {
        {8, true, 120, 50, 67},   {8, true, -120, 50, 32},   {1, true, 240, 50, 52},  {1, true, 0, 50, 47},
        {16, true, 120, 50, 84},  {16, true, 120, 90, 100},  {16, true, -360, 10, 0}, {8, false, VK_UP, 50, 67},
        {8, false, VK_DOWN, 50, 32}, {16, false, VK_DOWN, 50, 15}, {16, false, VK_UP, 95, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << (c.wheel ? " wheel " : " key ") << c.input);
        SetWheelStep(c.step);
        // SBM_SETPOS posts nothing, so the only message drained per case is the turn's.
        SendMessageA(knob, SBM_SETPOS, static_cast<WPARAM>(c.start), 0);
        if (c.wheel) Wheel(static_cast<short>(c.input));
        else SendMessageA(knob, WM_KEYDOWN, static_cast<WPARAM>(c.input), 0);
        EXPECT_EQ(Value(), c.after);
        ExpectPosted(Posted(), {Position(c.after)});
    }
}

TEST_F(KnobTest, AnyKeyRecomputesTheValueFromTheAngleAndPostsIt)
{
    Create();
    SendMessageA(knob, SBM_SETPOS, 13, 0);
    // TAB turns nothing, yet the value is recomputed from the angle that 13 was stored at, and
    // comes back as 12.
    SendMessageA(knob, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(Value(), 12);
    ExpectPosted(Posted(), {Position(12)});
}

TEST_F(KnobTest, SetPosStoresAnyValueUnclampedAskingForAPaintAndTheNextInputClampsIt)
{
    Create();
    // 150 of 100 is stored as sent, and its angle 4.6 lies outside the sweep.
    SendMessageA(knob, SBM_SETPOS, 150, 0);
    EXPECT_EQ(Value(), 150);
    EXPECT_EQ(state->angle, 4.6f);
    EXPECT_TRUE(NeedsPaint(knob));
    EXPECT_TRUE(Posted().empty());
    // The marker is drawn at the stored angle, outside the sweep.
    POINT centre = KnobMarkerCentre(FaceSize, FaceSize, Radius, state->angle);
    EXPECT_TRUE(Drawn(knob, DrawKnob).Same(Expected(centre.x, centre.y, MarkerColor)));

    // Any key clamps the stored angle to the sweep first, so the value posted becomes 100.
    SendMessageA(knob, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(state->angle, 2.3f);
    ExpectPosted(Posted(), {Position(100)});

    // A negative value travels as its low 16 bits.
    SendMessageA(knob, SBM_SETPOS, static_cast<WPARAM>(-20), 0);
    // SBM_GETPOS returns the whole int through the LRESULT, so −20 reads back whole.
    EXPECT_EQ(Value(), -20);
    // −20 sits at about −3.22 radians. Widening the lower bound to −3.3 keeps the key from
    // clamping it, so −20 is posted.
    state->minAngle = -3.3f;
    SendMessageA(knob, WM_KEYDOWN, 'A', 0);
    ExpectPosted(Posted(), {Position(-20)});
}

TEST_F(KnobTest, BoundsNarrowerThanTheSweepHoldUserInputButNotSetPos)
{
    Create();
    state->minAngle = -1.0f;
    state->maxAngle = 1.0f;
    SetWheelStep(16);
    // With bounds ±1 and step 16, the first notch already reaches 1: 3.3 / 4.6 × 100 ≈ 71.7 gives
    // 71. Three notches down reach −1, and 1.3 / 4.6 × 100 ≈ 28.3 gives 28.
    Wheel(120);
    Wheel(120);
    EXPECT_EQ(Value(), 71);
    Wheel(-120);
    Wheel(-120);
    Wheel(-120);
    EXPECT_EQ(Value(), 28);
    SendMessageA(knob, SBM_SETPOS, 100, 0);
    EXPECT_EQ(Value(), 100);
}

// A knob with one value (maxValue 0) maps every value to the start of the sweep instead of
// dividing by zero; angles that are not numbers, far-off markers and missing bitmaps draw
// without a fault.
TEST_F(KnobTest, KnobsWithNoRangeOrABadRecordNeitherDivideByZeroNorTrap)
{
    // maxValue 0 puts every value at the start of the sweep, −2.3.
    Create(0, 0);
    EXPECT_EQ(state->angle, -2.3f);
    SendMessageA(knob, SBM_SETPOS, 7, 0);
    EXPECT_EQ(state->angle, -2.3f);
    EXPECT_EQ(Value(), 7);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 40);
    // 30 pixels up turns the angle to −0.8, yet with no range the value posted is 0.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 20, 10);
    ExpectPosted(Posted(), {Tracking(0)});

    struct Case {
        const char* what;
        float angle;
        int radius;
        bool face;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"angle not a number", nan, Radius, true},
        {"infinite angle", inf, Radius, true},
        {"radius far beyond the face", 1.0f, 2147483647, true},
        {"negative radius", 1.0f, -2147483647 - 1, true},
        {"no face", 0.0f, Radius, false},
    };
    // The face is kept so that each case can put it back after the one that removes it.
    HBITMAP face = state->face;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state->angle = c.angle;
        state->radius = c.radius;
        // maxValue is reset to 100 so that the key's value can be checked against 0..100.
        state->maxValue = 100;
        state->face = c.face ? face : nullptr;
        testui::Picture shown = Drawn(knob, DrawKnob);
        // RGB(255, 0, 255) is the colour Render fills a picture with first, so without a face
        // nothing at all is drawn.
        EXPECT_EQ(shown.At(0, 0), c.face ? FaceAt(0, 0) : RGB(255, 0, 255));
        SendMessageA(knob, WM_KEYDOWN, VK_UP, 0);
        int value = Value();
        EXPECT_TRUE(value >= 0 && value <= 100) << value;
        Posted();
    }
    // A NaN angle is caught by the bounds: the next key starts from the lower one.
    state->angle = nan;
    // TAB turns nothing; the clamp alone moves the NaN to −2.3, which gives 0.
    SendMessageA(knob, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(state->angle, -2.3f);
    ExpectPosted(Posted(), {Position(0)});
}
