// The push button and the double push button: pressed and normal looks, clicks that end
// inside or outside, the pointer leaving a pressed button, the zones of the double button
// and its states, and the end of a control during a press.
#include <functional>

#include "kit/button.h"
#include "kit/dualbutton.h"
#include "kit/state3.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

const int ButtonId = 0x1001;
const int DualId = 0x1012;
const int ButtonWidth = 40;
const int ButtonHeight = 16;
const int DualWidth = 100;

testui::Message Command(HWND control, int id, WORD code)
{
    return {WM_COMMAND, MAKEWPARAM(id, code), ShortHandle(control)};
}

// A control created as a host creates one of a class without a creation function: hidden,
// its record filled through the user-data slot, then shown and painted.
template <class State>
HWND HostCreate(const char* className, HWND parent, int id, int width, int height,
                const std::function<void(State*)>& fill)
{
    HWND window = KitCreateControl<State>(className, Module(), parent, id, 10, 10, width, height, fill);
    if (window) UpdateWindow(window);
    return window;
}

class ButtonTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Patterned, so that a shifted or stretched copy shows.
        pressed = AddSkin("b-down", ButtonWidth, ButtonHeight, [](int x, int y) { return RGB(30 + 5 * x, 0, 10 * y); });
        normal = AddSkin("b-up", ButtonWidth, ButtonHeight, [](int x, int y) { return RGB(0, 30 + 5 * x, 10 * y); });
        button = HostCreate<ButtonState>(ButtonClassName, parent(), ButtonId, ButtonWidth, ButtonHeight,
                                         [](ButtonState* s) {
                                             s->pressedImage = GetSkin(Module(), "b-down");
                                             s->normalImage = GetSkin(Module(), "b-up");
                                         });
        ASSERT_NE(button, nullptr);
        Posted();
    }

    void Send(UINT message, WPARAM keys, int x, int y) { SendMessageA(button, message, keys, testui::Point(x, y)); }
    // What the window shows now, without letting a paint happen first.
    testui::Picture Screen() { return testui::CaptureClient(button); }
    bool Shows(HBITMAP image) { return Screen().Same(testui::PictureOf(image)); }
    void Blacken()
    {
        HDC dc = GetDC(button);
        PatBlt(dc, 0, 0, ButtonWidth, ButtonHeight, BLACKNESS);
        ReleaseDC(button, dc);
    }

    HBITMAP pressed = nullptr;
    HBITMAP normal = nullptr;
    HWND button = nullptr;
};

class DualButtonTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        const COLORREF colours[DualButtonStates] = {RGB(40, 40, 40), RGB(200, 40, 40), RGB(40, 200, 40),
                                                    RGB(200, 200, 40)};
        const char* const names[DualButtonStates] = {"d-0", "d-1", "d-2", "d-3"};
        for (int s = 0; s < DualButtonStates; ++s) {
            COLORREF c = colours[s];
            images[s] = AddSkin(names[s], DualWidth, ButtonHeight, [c](int x, int) { return x % 2 ? c : RGB(0, 0, 90); });
        }
        dual = HostCreate<DualButtonState>(DualButtonClassName, parent(), DualId, DualWidth, ButtonHeight,
                                           [this](DualButtonState* s) {
                                               for (int k = 0; k < DualButtonStates; ++k) s->images[k] = images[k];
                                               s->state = 0;
                                           });
        ASSERT_NE(dual, nullptr);
        Posted();
    }

    LRESULT Check() { return SendMessageA(dual, BM_GETCHECK, 0, 0); }
    void SetCheck(WPARAM state)
    {
        SendMessageA(dual, BM_SETCHECK, state, 0);
        UpdateWindow(dual);
    }
    void Click(UINT down, UINT up, int x, int y)
    {
        SendMessageA(dual, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, testui::Point(x, y));
        SendMessageA(dual, up, 0, testui::Point(x, y));
    }
    testui::Picture Shown()
    {
        testui::Pump();
        return testui::CaptureClient(dual);
    }

    HBITMAP images[DualButtonStates] = {};
    HWND dual = nullptr;
};

}  // namespace

TEST_F(ButtonTest, APressShowsThePressedImageAtOnceAndAReleaseInsidePostsTheButtonsCode)
{
    struct Case {
        UINT down;
        WPARAM keys;
        UINT up;
        WORD code;
    };
    const Case cases[] = {{WM_LBUTTONDOWN, MK_LBUTTON, WM_LBUTTONUP, ButtonLeftClick},
                          {WM_RBUTTONDOWN, MK_RBUTTON, WM_RBUTTONUP, ButtonRightClick}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(Shows(normal));
        Send(c.down, c.keys, 5, 5);
        EXPECT_EQ(GetCapture(), button);
        EXPECT_EQ(GetFocus(), button);
        EXPECT_FALSE(NeedsPaint(button));
        EXPECT_TRUE(Shows(pressed));
        EXPECT_TRUE(Posted().empty());

        // A paint shows the normal image even while the button is held.
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(Shows(normal));

        // The last column and row are still inside.
        Send(c.up, 0, ButtonWidth - 1, ButtonHeight - 1);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(Shows(normal));
        ExpectPosted(Posted(), {Command(button, ButtonId, c.code)});
    }
}

TEST_F(ButtonTest, LeavingWhilePressedShowsTheNormalImageOnceAndAReleaseBackInsideStillClicks)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    EXPECT_FALSE(PointerLeftButton);
    // Moves inside, or with no button or modifier key held, change nothing.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 20, 8);
    Send(WM_MOUSEMOVE, 0, 200, 8);
    EXPECT_TRUE(Shows(pressed));
    EXPECT_FALSE(PointerLeftButton);

    Send(WM_MOUSEMOVE, MK_SHIFT, ButtonWidth, 8);
    EXPECT_TRUE(Shows(normal));
    EXPECT_TRUE(PointerLeftButton);

    // From then on moves draw nothing, back inside included.
    Blacken();
    Send(WM_MOUSEMOVE, MK_LBUTTON, 80, 30);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 20, 8);
    EXPECT_TRUE(AllOf(Screen(), RGB(0, 0, 0)));

    Send(WM_LBUTTONUP, 0, 20, 8);
    EXPECT_TRUE(Shows(normal));
    ExpectPosted(Posted(), {Command(button, ButtonId, ButtonLeftClick)});

    // A new press clears the mark and draws the pressed image again.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    EXPECT_FALSE(PointerLeftButton);
    EXPECT_TRUE(Shows(pressed));
    Send(WM_LBUTTONUP, 0, 5, 5);
}

TEST_F(ButtonTest, AReleaseOutsidePostsNothingAndLeavesTheNormalImage)
{
    // Positions are read unsigned: left of or above the window is far outside.
    const POINT releases[] = {{ButtonWidth, 5}, {5, ButtonHeight}, {-1, 5}, {5, -1}, {300, 300}};
    for (const POINT& at : releases) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
        Send(WM_LBUTTONUP, 0, at.x, at.y);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(Shows(normal));
        EXPECT_TRUE(Posted().empty());
    }
}

// A host may destroy a control between the press and the release: the capture goes with
// the window, nothing is posted, and the other controls press as before.
TEST_F(ButtonTest, EachCapturingControlDestroyedDuringAPressLetsTheCaptureGoAndPostsNothing)
{
    const char* const classes[] = {ButtonClassName, DualButtonClassName, State3ClassName};
    for (const char* name : classes) {
        SCOPED_TRACE(name);
        HWND control = CreateWindowExA(0, name, "", WS_CHILD | WS_VISIBLE, 60, 10, 30, 16, parent(),
                                       reinterpret_cast<HMENU>(7), Module(), nullptr);
        ASSERT_NE(control, nullptr);
        SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(3, 3));
        ASSERT_EQ(GetCapture(), control);
        Posted();

        DestroyWindow(control);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(Posted().empty());
    }
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    EXPECT_EQ(GetCapture(), button);
    Send(WM_LBUTTONUP, 0, 5, 5);
    ExpectPosted(Posted(), {Command(button, ButtonId, ButtonLeftClick)});
}

TEST_F(DualButtonTest, AReleaseInsideSwitchesTheHalvesOfItsZoneRepaintsAndPostsCodeOne)
{
    // A button 100 pixels wide: left zone 0..29, middle 30..69, right 70..99.
    struct Case {
        int from;
        int x;
        int to;
    };
    const Case cases[] = {
        {0, 29, 1}, {0, 0, 1},  {1, 29, 0}, {2, 10, 3}, {3, 10, 2}, {0, 30, 3},  {3, 30, 0}, {1, 30, 3},
        {2, 69, 3}, {0, 69, 3}, {3, 69, 0}, {1, 70, 3}, {3, 70, 1}, {0, 99, 2},  {2, 99, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " at x " << c.x);
        SetCheck(c.from);
        // Either mouse button clicks.
        bool left = n++ % 2 == 0;
        SendMessageA(dual, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, left ? MK_LBUTTON : MK_RBUTTON,
                     testui::Point(c.x, 8));
        EXPECT_EQ(GetCapture(), dual);
        EXPECT_EQ(GetFocus(), dual);
        EXPECT_FALSE(NeedsPaint(dual)) << "a press draws nothing";
        SendMessageA(dual, left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, testui::Point(c.x, 8));

        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Check(), c.to);
        EXPECT_TRUE(NeedsPaint(dual));
        ExpectPosted(Posted(), {Command(dual, DualId, DualButtonClicked)});
        EXPECT_TRUE(Shown().Same(testui::PictureOf(images[c.to])));
    }
}

TEST_F(DualButtonTest, AReleaseOutsideChangesNothingAndPostsNothing)
{
    SetCheck(1);
    const POINT releases[] = {{DualWidth, 8}, {5, ButtonHeight}, {-1, 8}, {5, -1}};
    for (const POINT& at : releases) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        SendMessageA(dual, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(5, 5));
        SendMessageA(dual, WM_LBUTTONUP, 0, testui::Point(at.x, at.y));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Check(), 1);
        EXPECT_FALSE(NeedsPaint(dual));
        EXPECT_TRUE(Posted().empty());
    }
}

TEST_F(DualButtonTest, SetCheckShowsEachStatesImageAndKeepsTheStateForAValueOutsideZeroToThree)
{
    for (int s = 0; s < DualButtonStates; ++s) {
        SCOPED_TRACE(s);
        UpdateWindow(dual);
        EXPECT_EQ(SendMessageA(dual, BM_SETCHECK, s, 0), 0);
        EXPECT_TRUE(NeedsPaint(dual));
        EXPECT_EQ(Check(), s);
        EXPECT_TRUE(Shown().Same(testui::PictureOf(images[s])));
    }
    // No image and no halves belong to other values: the state stays, the button repaints.
    for (WPARAM value : {WPARAM(4), WPARAM(-1), WPARAM(0x10002)}) {
        SCOPED_TRACE(value);
        UpdateWindow(dual);
        SendMessageA(dual, BM_SETCHECK, value, 0);
        EXPECT_TRUE(NeedsPaint(dual));
        EXPECT_EQ(Check(), 3);
        EXPECT_TRUE(Shown().Same(testui::PictureOf(images[3])));
    }
    EXPECT_TRUE(Posted().empty());

    // A state a host wrote into the record itself has no image: nothing is drawn, and a
    // click starts from both halves off.
    DualButtonState* record = KitState<DualButtonState>(dual);
    for (int value : {4, -1, 7}) {
        SCOPED_TRACE(value);
        record->state = value;
        EXPECT_TRUE(AllOf(Drawn(dual, DrawDualButton), RGB(255, 0, 255)));
        Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 80, 8);
        EXPECT_EQ(Check(), DualButtonRightZone);
    }
}

TEST(DualButtonArithmetic, ZonesSplitAtThirtyAndSeventyPercentAndStatesFollowTheHalves)
{
    struct ZoneCase {
        int width, x, zone;
    };
    const ZoneCase zones[] = {
        {100, 0, 1},  {100, 29, 1}, {100, 30, 3}, {100, 69, 3}, {100, 70, 2}, {100, 500, 2}, {100, -3, 1},
        {90, 26, 1},  {90, 27, 3},  {90, 61, 3},  {90, 62, 2},  {45, 12, 1},  {45, 13, 3},   {45, 31, 2},
        {0, 0, 2},
    };
    for (const ZoneCase& c : zones) {
        EXPECT_EQ(DualButtonZoneOf(c.width, c.x), c.zone) << c.x << " of " << c.width;
    }
    struct StateCase {
        int state, zone, next;
    };
    const StateCase states[] = {
        {0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {1, 1, 0}, {1, 2, 3}, {1, 3, 3}, {2, 1, 3},
        {2, 2, 0}, {2, 3, 3}, {3, 1, 2}, {3, 2, 1}, {3, 3, 0}, {7, 1, 1}, {-1, 2, 2},
    };
    for (const StateCase& c : states) {
        EXPECT_EQ(DualButtonNextState(c.state, c.zone), c.next) << c.state << " in zone " << c.zone;
    }
}
