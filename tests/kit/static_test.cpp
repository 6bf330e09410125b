// The static image and the three-state button: the picture named by the host, shown at
// once and shared with the skin cache; the steps of the three-state button, its notification
// on the press, its states set by the host and what they show.
#include <limits.h>

#include "kit/state3.h"
#include "kit/static.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

// Control ids; TriId comes back as the wParam of the WM_COMMAND a press posts. Unpainted is the
// colour a picture keeps where the control draws nothing, so a picture all of this colour means
// nothing was painted.
const int StaticId = 0x1002;
const int TriId = 0x1005;
const COLORREF Unpainted = RGB(255, 0, 255);

class StaticTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Created hidden, then shown and pumped so the first paint is done before any test reads
        // NeedsPaint or captures the client.
        image = KitCreateHidden(StaticClassName, Module(), parent(), StaticId, 10, 10, 45, 132);
        ASSERT_NE(image, nullptr);
        ShowWindow(image, SW_SHOWNORMAL);
        testui::Pump();
    }
    // WM_SETICON here carries a skin name in lParam, not an icon handle.
    void SetIcon(const char* name) { SendMessageA(image, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(name)); }

    HWND image = nullptr;
};

class TriButtonTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Patterned, one pattern per state.
        for (int s = 0; s < 3; ++s) {
            // Skin names "tri0" to "tri2", one per state.
            const char name[] = {'t', 'r', 'i', static_cast<char>('0' + s), '\0'};
            // Each pattern is the button's size and differs by state, so Shows can tell them
            // apart: at (0,0) state 0 gives RGB(0,100,200) and state 1 gives RGB(60,100,140).
            images[s] = AddSkin(name, 24, 12, [s](int x, int y) { return RGB(60 * s + 3 * x, 100 + 5 * y, 200 - 60 * s); });
        }
        // The record is filled before the first paint, so the button starts at state 0 showing
        // images[0].
        button = KitCreateControl<TriButtonState>(State3ClassName, Module(), parent(), TriId, 10, 10, 24, 12,
                                                  [this](TriButtonState* record) {
                                                      record->state = 0;
                                                      record->image0 = images[0];
                                                      record->image1 = images[1];
                                                      record->image2 = images[2];
                                                  });
        ASSERT_NE(button, nullptr);
        state = KitState<TriButtonState>(button);
        testui::Pump();
        // Posted drains what creation posted, so each test sees only its own messages.
        Posted();
    }
    LRESULT Check() { return SendMessageA(button, BM_GETCHECK, 0, 0); }
    bool Shows(int s) { return testui::CaptureClient(button).Same(testui::PictureOf(images[s])); }

    HBITMAP images[3] = {};
    HWND button = nullptr;
    TriButtonState* state = nullptr;
};

}  // namespace

TEST_F(StaticTest, NamedPictureIsShownAtOnceAndSharedWithTheCache)
{
    // Before any name, drawing leaves every pixel unpainted.
    EXPECT_TRUE(AllOf(Drawn(image, DrawStatic), Unpainted)) << "no picture before the host names one";

    SetIcon("fade2");
    // The control holds the very handle the skin cache returns, not a copy.
    HBITMAP shared = GetSkin(Module(), "fade2");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(KitState<StaticState>(image)->image, shared);
    // No pending paint means SetIcon drew the picture itself and left nothing invalid.
    EXPECT_FALSE(NeedsPaint(image)) << "drawn at once, not left to a paint";
    EXPECT_TRUE(testui::CaptureClient(image).Same(testui::PictureOf(shared)));

    // A new name replaces the picture; a paint shows it again.
    SetIcon("fade-button-1");
    HBITMAP thumb = GetSkin(Module(), "fade-button-1");
    EXPECT_EQ(KitState<StaticState>(image)->image, thumb);
    RedrawWindow(image, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Only the top-left area of the bitmap's size is compared, since the control is larger.
    EXPECT_TRUE(Crop(testui::CaptureClient(image), 0, 0, 17, 14).Same(testui::PictureOf(thumb)));
    EXPECT_TRUE(Posted().empty());
}

TEST_F(StaticTest, ANameWithoutABitmapBringsTheNotFoundBoxAndLeavesNoPicture)
{
    SetIcon("fade2");
    // The closer records and dismisses each message box raised while it lives.
    testui::MessageBoxCloser closer;
    SetIcon("no-such-picture");
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].caption, "NotFound");
    EXPECT_EQ(closer.Boxes()[0].text, "no-such-picture");
    // The failed lookup drops the earlier picture rather than keeping fade2.
    EXPECT_EQ(KitState<StaticState>(image)->image, nullptr);
    EXPECT_TRUE(AllOf(Drawn(image, DrawStatic), Unpainted));
}

TEST_F(TriButtonTest, EachLeftPressStepsTheStateAndPostsCodeZeroAtOnceWithoutRepainting)
{
    // From state 0, three presses run 1, 2, then back to 0.
    const int after[] = {1, 2, 0};
    for (int expected : after) {
        SCOPED_TRACE(expected);
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(3, 3));
        // The press takes capture and focus before answering.
        EXPECT_EQ(GetCapture(), button);
        EXPECT_EQ(GetFocus(), button);
        EXPECT_EQ(Check(), expected);
        std::vector<testui::Message> posted = Posted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].message, UINT(WM_COMMAND));
        EXPECT_EQ(posted[0].wParam, WPARAM(TriId));
        EXPECT_EQ(posted[0].lParam, ShortHandle(button));
        EXPECT_FALSE(NeedsPaint(button));
        // The press does not invalidate, so the state 0 picture is still shown.
        EXPECT_TRUE(Shows(0)) << "the old picture stays until the host sets the state back";

        // The release, wherever it happens, only lets the mouse go and answers the state.
        EXPECT_EQ(SendMessageA(button, WM_LBUTTONUP, 0, testui::Point(300, -20)), expected);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(Posted().empty());
    }
}

TEST_F(TriButtonTest, SetCheckStoresAnyStateAndRepaintsWithItsImageOrNothingOutsideZeroToTwo)
{
    for (int s : {1, 2, 0}) {
        SCOPED_TRACE(s);
        // Setting the state answers 0 and leaves the control needing a paint.
        EXPECT_EQ(SendMessageA(button, BM_SETCHECK, s, 0), 0);
        EXPECT_TRUE(NeedsPaint(button));
        testui::Pump();
        EXPECT_EQ(Check(), s);
        EXPECT_TRUE(Shows(s));
    }
    struct Case {
        int state;
        int next;  // after a press
    };
    // The expected next states equal the state's C remainder by three plus one: -5 gives -2+1 =
    // -1, INT_MAX gives 1+1 = 2, INT_MIN gives -2+1 = -1.
    const Case cases[] = {{3, 1}, {-1, 0}, {-5, -1}, {7, 2}, {INT_MAX, 2}, {INT_MIN, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Negative states go through WPARAM and come back from BM_GETCHECK as the same int.
        SendMessageA(button, BM_SETCHECK, static_cast<WPARAM>(c.state), 0);
        EXPECT_EQ(Check(), c.state);
        // Outside 0 to 2 no image is drawn.
        EXPECT_TRUE(AllOf(Drawn(button, DrawTriButton), Unpainted));
        EXPECT_EQ(TriButtonNextState(c.state), c.next);
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(3, 3));
        SendMessageA(button, WM_LBUTTONUP, 0, testui::Point(3, 3));
        EXPECT_EQ(Check(), c.next);
    }
    // Each press posts one WM_COMMAND and each release none, so one message per case.
    EXPECT_EQ(Posted().size(), sizeof(cases) / sizeof(cases[0]));
}

TEST_F(TriButtonTest, TheRightButtonDoesNothingOnEitherControl)
{
    // A second static on the same parent, so both controls face the same clicks.
    HWND image = KitCreateHidden(StaticClassName, Module(), parent(), StaticId, 50, 10, 20, 20);
    ShowWindow(image, SW_SHOWNORMAL);
    for (HWND control : {button, image}) {
        SendMessageA(control, WM_RBUTTONDOWN, MK_RBUTTON, testui::Point(3, 3));
        SendMessageA(control, WM_RBUTTONUP, 0, testui::Point(3, 3));
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // The static image takes no left clicks either.
    SendMessageA(image, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(3, 3));
    SendMessageA(image, WM_LBUTTONUP, 0, testui::Point(3, 3));
    // The tri button stays at 0, since clicks on the image never reach it.
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(Posted().empty());
}
