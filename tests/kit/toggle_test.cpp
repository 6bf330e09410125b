// The toggle switch: its two images, the flip on release with its notification, and the
// check messages of its owner.
#include "kit/toggle.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

const int SwitchId = 0x610;

// Fixture that builds one switch from two patterned skins and keeps its handle and state record,
// so tests can both send messages and read or set the record directly.
class ToggleTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Patterned images, so that a shifted or stretched copy shows.
        AddSkin("t-on", 30, 8, [](int x, int y) { return RGB(0, 40 + 6 * x, 20 * y); });
        // The off image has the same 30 x 8 size but its ramp is in red where the on image's is in
        // green, so the two pictures differ at every pixel and a comparison can tell which one is
        // shown.
        AddSkin("t-off", 30, 8, [](int x, int y) { return RGB(40 + 6 * x, 0, 20 * y); });
        // The on image is named first; per the first test, the client takes the on image's size.
        toggle = CreateToggle(Module(), parent(), SwitchId, 10, 10, "t-on", "t-off");
        ASSERT_NE(toggle, nullptr);
        state = KitState<ToggleState>(toggle);
        // Pump lets the paints and messages queued by creation run first, and the result of Posted
        // is dropped, so a test's later Posted call sees only what that test caused.
        testui::Pump();
        Posted();
    }

    LRESULT Check() { return SendMessageA(toggle, BM_GETCHECK, 0, 0); }
    // The move carries MK_LBUTTON, so the switch sees a drag in progress before the release, which
    // may lie far outside the 30 x 8 client.
    void Click(int x, int y, int releaseX, int releaseY)
    {
        SendMessageA(toggle, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(x, y));
        SendMessageA(toggle, WM_MOUSEMOVE, MK_LBUTTON, testui::Point(releaseX, releaseY));
        SendMessageA(toggle, WM_LBUTTONUP, 0, testui::Point(releaseX, releaseY));
    }
    // What the switch shows once pending paints are done.
    testui::Picture Shown()
    {
        // Pumping first lets a pending WM_PAINT run; without it the capture could show the picture
        // from before the last change.
        testui::Pump();
        return testui::CaptureClient(toggle);
    }

    HWND toggle = nullptr;
    ToggleState* state = nullptr;
};

// The expected notification: the switch's id in the low word and code 1 in the high word. Its
// lParam is never compared, since ExpectClicks checks lParam against the switch's own handle.
const testui::Message Clicked = {WM_COMMAND, MAKEWPARAM(SwitchId, 1), 0};

// The count must match exactly, and the ASSERT returns from the helper before the loop on a
// mismatch. Every posted message must be that notification, carrying the short handle of the
// switch.
void ExpectClicks(const std::vector<testui::Message>& posted, size_t count, HWND toggle)
{
    ASSERT_EQ(posted.size(), count);
    for (const testui::Message& m : posted) {
        EXPECT_EQ(m.message, Clicked.message);
        EXPECT_EQ(m.wParam, Clicked.wParam);
        EXPECT_EQ(m.lParam, ShortHandle(toggle));
    }
}

}  // namespace

TEST_F(ToggleTest, ANewSwitchIsOffAndShowsItsOffImageAtTheOnImagesSize)
{
    EXPECT_EQ(Check(), BST_UNCHECKED);
    RECT client;
    GetClientRect(toggle, &client);
    EXPECT_EQ(client.right, 30);
    EXPECT_EQ(client.bottom, 8);
    EXPECT_TRUE(Shown().Same(testui::PictureOf(state->offBitmap)));
}

TEST_F(ToggleTest, AReleaseAnywhereAfterAPressFlipsAndPostsCodeOneWithoutRepainting)
{
    // The release at (300, -40) is far outside the 30 x 8 client, yet the switch still flips.
    Click(5, 5, 300, -40);

    EXPECT_EQ(Check(), BST_CHECKED);
    EXPECT_EQ(GetCapture(), nullptr);
    ExpectClicks(Posted(), 1, toggle);
    EXPECT_FALSE(NeedsPaint(toggle));
    // The switch now reads checked but still shows its off image, since the flip left no paint
    // pending.
    EXPECT_TRUE(Shown().Same(testui::PictureOf(state->offBitmap)));
}

TEST_F(ToggleTest, TwoClicksReturnToTheFirstStateAndPostTwoNotifications)
{
    Click(5, 5, 5, 5);
    Click(5, 5, 5, 5);
    EXPECT_EQ(Check(), BST_UNCHECKED);
    ExpectClicks(Posted(), 2, toggle);
}

TEST_F(ToggleTest, TheRightButtonDoesNothing)
{
    SendMessageA(toggle, WM_RBUTTONDOWN, MK_RBUTTON, testui::Point(5, 5));
    SendMessageA(toggle, WM_RBUTTONUP, 0, testui::Point(5, 5));
    EXPECT_EQ(Check(), BST_UNCHECKED);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ToggleTest, SetCheckStoresZeroOrOneKeepsTheStateOtherwiseAndAlwaysRepaints)
{
    // before is written straight into isOn, check is the BM_SETCHECK wParam, and after is the
    // expected BM_GETCHECK result.
    struct Case {
        LONG before;
        WPARAM check;
        LRESULT after;
    };
    // For example, {1, 7, BST_CHECKED}: 7 is neither 0 nor 1, so isOn stays 1 and reads back as
    // checked. BST_INDETERMINATE likewise keeps the prior state.
    const Case cases[] = {
        {0, BST_CHECKED, BST_CHECKED},       {1, BST_UNCHECKED, BST_UNCHECKED},
        {0, BST_INDETERMINATE, BST_UNCHECKED}, {1, BST_INDETERMINATE, BST_CHECKED},
        {1, 7, BST_CHECKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.before << " with " << c.check);
        state->isOn = c.before;
        // Validating first makes NeedsPaint false, so the check after the send shows that
        // BM_SETCHECK itself asks for the repaint.
        UpdateWindow(toggle);
        ASSERT_FALSE(NeedsPaint(toggle));

        EXPECT_EQ(SendMessageA(toggle, BM_SETCHECK, c.check, 0), 0);

        EXPECT_EQ(Check(), c.after);
        EXPECT_TRUE(NeedsPaint(toggle));
        // The on bitmap is expected only for a checked result; every other outcome shows the off
        // bitmap.
        HBITMAP expected = c.after == BST_CHECKED ? state->onBitmap : state->offBitmap;
        EXPECT_TRUE(Shown().Same(testui::PictureOf(expected)));
    }
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ToggleTest, AMissingOnImageLeavesTheSwitchTheOffImagesSize)
{
    testui::MessageBoxCloser closer;
    // With no on image, the client's 78 x 15 comes from the off image, and one message box is
    // raised and closed.
    HWND other = CreateToggle(Module(), parent(), 0x611, 10, 40, "no-such-on", "20dB-1");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(closer.Boxes().size(), 1u);
    RECT client;
    GetClientRect(other, &client);
    EXPECT_EQ(client.right, 78);
    EXPECT_EQ(client.bottom, 15);

    // Switched on, it has no picture to show and draws nothing.
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(AllOf(Drawn(other, DrawToggle), RGB(255, 0, 255)));
}

// Space and Enter are a click, with any modifier; other keys do nothing.
TEST_F(ToggleTest, SpaceAndEnterClickAsTheLeftButtonDoes)
{
    SendMessageA(toggle, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(Check(), 1);
    {
        // Ctrl is held only for this block, around the Enter, to show that a modifier does not
        // stop the click.
        testui::HeldKeys held({VK_CONTROL});
        SendMessageA(toggle, WM_KEYDOWN, VK_RETURN, 0);
    }
    EXPECT_EQ(Check(), 0);
    // The fixture's switch lacks ToggleRadioStyle, so Up does nothing here, just as a letter key
    // does nothing.
    SendMessageA(toggle, WM_KEYDOWN, 'A', 0);
    SendMessageA(toggle, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Check(), 0);
    ExpectClicks(Posted(), 2, toggle);
}

// Switches of the radio style form a group from a WS_GROUP switch to the next: Up and Down
// move the focus to the previous or next choice, wrapping, and click it. A check switch,
// and the group's end, are left alone.
TEST_F(ToggleTest, UpAndDownMoveAmongAGroupOfChoicesAndClickTheChoice)
{
    HWND choices[3];
    for (int i = 0; i < 3; ++i) {
        choices[i] = CreateToggle(Module(), parent(), 0x611 + i, 10, 30 + 12 * i, "t-on", "t-off");
        // The style bits are ORed into the created style afterwards. Only the first choice carries
        // WS_GROUP, which opens the group.
        DWORD style = WS_TABSTOP | ToggleRadioStyle | (i == 0 ? WS_GROUP : 0);
        SetWindowLongA(choices[i], GWL_STYLE, GetWindowLongA(choices[i], GWL_STYLE) | static_cast<LONG>(style));
    }
    HWND check = CreateToggle(Module(), parent(), 0x620, 10, 70, "t-on", "t-off");
    // This switch's WS_GROUP ends the group, so Down from choice 2 wraps to choice 0 instead of
    // reaching it.
    SetWindowLongA(check, GWL_STYLE, GetWindowLongA(check, GWL_STYLE) | WS_TABSTOP | WS_GROUP);
    Posted();

    const struct {
        int from;
        WPARAM key;
        int to;
    } moves[] = {{0, VK_DOWN, 1}, {1, VK_DOWN, 2}, {2, VK_DOWN, 0}, {0, VK_UP, 2}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.from << " -> " << m.to);
        SetFocus(choices[m.from]);
        // The state is read before the key, since the click flips the target whichever state it
        // was in.
        LRESULT before = SendMessageA(choices[m.to], BM_GETCHECK, 0, 0);
        SendMessageA(choices[m.from], WM_KEYDOWN, m.key, 0);
        EXPECT_EQ(GetFocus(), choices[m.to]);
        EXPECT_NE(SendMessageA(choices[m.to], BM_GETCHECK, 0, 0), before);
        // Exactly one notification is posted, and it comes from the target choice's id and handle,
        // not from the switch that got the key.
        ExpectPosted(Posted(), {{WM_COMMAND, MAKEWPARAM(0x611 + m.to, 1), ShortHandle(choices[m.to])}});
    }

    SetFocus(check);
    SendMessageA(check, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(GetFocus(), check);
    EXPECT_TRUE(Posted().empty());
}
