// The pop-up menu selector: stepping through the host's items, the item set by the host,
// the menu opened on the host's command and the pick that comes back, what is drawn where,
// and the menu's end with the control.
#include <limits.h>

#include <string>

#include "kit/popmenu.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/menus.h"

using namespace kittest;

namespace {

const int SelectorId = 0x1003;
const COLORREF Unpainted = RGB(255, 0, 255);  // the fill of a picture before drawing
const COLORREF Black = RGB(0, 0, 0);
const char* const Items[] = {"Line", "CD-ROM", "Microphone"};
const int ItemCount = 3;
const int FaceWidth = 110;
const int FaceHeight = 20;

class PopMenuTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // A light, patterned box, so that the black text shows and a shifted copy would too.
        face = AddSkin("pm-face", FaceWidth, FaceHeight, [](int x, int y) { return RGB(200 + x % 50, 230, 180 + y); });
        menu = HostMenu(Items, ItemCount);
        selector = CreateSelector(menu, ItemCount, 0, FaceWidth);
        ASSERT_NE(selector, nullptr);
        state = KitState<PopMenuState>(selector);
        testui::Pump();
        Posted();
    }

    // The host's pop-up menu: the item at position k has the identifier PopMenuItemBase + k.
    static HMENU HostMenu(const char* const* texts, int count)
    {
        HMENU menu = CreatePopupMenu();
        for (int k = 0; k < count; ++k) AppendMenuA(menu, MF_STRING, PopMenuItemBase + k, texts[k]);
        return menu;
    }

    // Created as a host creates it: hidden, its record filled, then shown.
    HWND CreateSelector(HMENU hostMenu, int count, int index, int faceWidth)
    {
        return KitCreateControl<PopMenuState>(PopMenuClassName, Module(), parent(), SelectorId, 10, 10,
                                              PopMenuFaceX + faceWidth, FaceHeight, [&](PopMenuState* record) {
                                                  record->face = face;
                                                  record->index = index;
                                                  record->count = count;
                                                  record->menu = hostMenu;
                                              });
    }

    LRESULT Index() { return SendMessageA(selector, SBM_GETPOS, 0, 0); }
    void Command(WORD identifier, WORD code) { SendMessageA(selector, WM_COMMAND, MAKEWPARAM(identifier, code), 0); }
    // What the control shows from its face's first column on (it never draws the columns
    // before), and the same part of a drawing.
    testui::Picture Screen() { return Crop(testui::CaptureClient(selector), PopMenuFaceX, 0, FaceWidth, FaceHeight); }
    static testui::Picture FacePart(const testui::Picture& picture)
    {
        return Crop(picture, PopMenuFaceX, 0, FaceWidth, FaceHeight);
    }
    testui::Picture DrawnAt(int index)
    {
        PopMenuState copy = *state;
        copy.index = index;
        RECT client;
        GetClientRect(selector, &client);
        return testui::Render(client.right, client.bottom,
                              [&](HDC dc, const RECT* rc) { DrawPopMenu(&copy, dc, rc); });
    }
    // The face alone, where the control draws it.
    testui::Picture FaceAlone()
    {
        return testui::Render(PopMenuFaceX + FaceWidth, FaceHeight,
                              [&](HDC dc, const RECT*) { KitBlit(dc, PopMenuFaceX, 0, FaceWidth, FaceHeight, face, 0, 0); });
    }
    testui::Message Notification(WORD code) const
    {
        return {WM_COMMAND, MAKEWPARAM(SelectorId, code), ShortHandle(selector)};
    }

    HBITMAP face = nullptr;
    HMENU menu = nullptr;
    HWND selector = nullptr;
    PopMenuState* state = nullptr;
};

// Bounds of the pixels that differ from a reference picture of the same size.
struct Changed {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool blackOnly = true;
};

Changed ChangedFrom(const testui::Picture& picture, const testui::Picture& reference)
{
    Changed changed;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == reference.At(x, y)) continue;
            if (picture.At(x, y) != Black) changed.blackOnly = false;
            if (x < changed.left) changed.left = x;
            if (x > changed.right) changed.right = x;
            if (y < changed.top) changed.top = y;
            if (y > changed.bottom) changed.bottom = y;
        }
    }
    return changed;
}

}  // namespace

TEST_F(PopMenuTest, ALeftClickStepsToTheNextItemWrappingAfterTheLastShowsItAtOnceAndPostsCodeOne)
{
    SendMessageA(selector, SBM_SETPOS, 2, 0);
    UpdateWindow(selector);
    Posted();

    SendMessageA(selector, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(30, 5));
    EXPECT_EQ(Index(), 2) << "a press alone does nothing";
    SendMessageA(selector, WM_LBUTTONUP, 0, testui::Point(30, 5));
    EXPECT_EQ(Index(), 0);
    EXPECT_FALSE(NeedsPaint(selector));
    EXPECT_TRUE(Screen().Same(FacePart(DrawnAt(0))));
    ExpectPosted(Posted(), {Notification(PopMenuChanged)});

    // The class takes no double clicks: a double click arrives as two clicks.
    for (int i = 0; i < 2; ++i) {
        SendMessageA(selector, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(30, 5));
        SendMessageA(selector, WM_LBUTTONUP, 0, testui::Point(30, 5));
    }
    EXPECT_EQ(Index(), 2);
    EXPECT_TRUE(Screen().Same(FacePart(DrawnAt(2))));
    ExpectPosted(Posted(), {Notification(PopMenuChanged), Notification(PopMenuChanged)});
}

TEST_F(PopMenuTest, SetPosShowsTheItemAtOnceWithoutNotifyingAndAPositionWithNoItemShowsTheFaceAlone)
{
    EXPECT_EQ(SendMessageA(selector, SBM_SETPOS, 1, 0), 0);
    EXPECT_EQ(Index(), 1);
    EXPECT_FALSE(NeedsPaint(selector));
    EXPECT_TRUE(Screen().Same(FacePart(DrawnAt(1))));
    EXPECT_FALSE(DrawnAt(1).Same(DrawnAt(0)));

    // Stored as the host gives it; the text of an item that is not there is empty.
    for (int index : {3, -1, 70000}) {
        SCOPED_TRACE(index);
        SendMessageA(selector, SBM_SETPOS, static_cast<WPARAM>(index), 0);
        EXPECT_EQ(Index(), index);
        EXPECT_TRUE(Screen().Same(FacePart(FaceAlone())));
    }
    // The next click from past the end wraps to the first item.
    SendMessageA(selector, WM_LBUTTONUP, 0, testui::Point(30, 5));
    EXPECT_EQ(Index(), 0);
    ExpectPosted(Posted(), {Notification(PopMenuChanged)});
}

TEST_F(PopMenuTest, DrawsTheFaceFromColumnTwentyAndTheItemTextInBlackFromTwentyFourFour)
{
    testui::Picture drawn = DrawnAt(1);
    EXPECT_TRUE(AllOf(Crop(drawn, 0, 0, PopMenuFaceX, FaceHeight), Unpainted)) << "the first columns stay undrawn";
    Changed text = ChangedFrom(drawn, FaceAlone());
    ASSERT_GE(text.right, 0) << "the item's text is drawn";
    EXPECT_TRUE(text.blackOnly);
    EXPECT_GE(text.left, PopMenuTextX);
    EXPECT_LE(text.left, PopMenuTextX + 2);
    EXPECT_GE(text.top, PopMenuTextY);

    // An item text is shown up to its 63rd character, on a face wide enough for all 100.
    const int wideFace = 400;
    const std::string longText(100, 'i');
    std::string cut = longText.substr(0, PopMenuTextLength);
    HBITMAP white = AddSolidSkin("pm-wide", wideFace, FaceHeight, RGB(255, 255, 255));
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, KitFont);
    SIZE full = {0, 0};
    GetTextExtentPoint32A(screen, longText.c_str(), static_cast<int>(longText.size()), &full);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    ASSERT_LT(PopMenuTextX + full.cx, PopMenuFaceX + wideFace);
    auto drawnWith = [&](const std::string& item) {
        const char* const texts[] = {item.c_str()};
        PopMenuState record = {white, 0, 1, HostMenu(texts, 1)};
        testui::Picture picture = testui::Render(PopMenuFaceX + wideFace, FaceHeight,
                                                 [&](HDC dc, const RECT* rc) { DrawPopMenu(&record, dc, rc); });
        DestroyMenu(record.menu);
        return picture;
    };
    testui::Picture longPicture = drawnWith(longText);
    EXPECT_TRUE(longPicture.Same(drawnWith(cut)));
    EXPECT_FALSE(longPicture.Same(drawnWith(cut.substr(1))));
}

TEST_F(PopMenuTest, ARightClickOrACodeTwoCommandPostsCodeTwoAndChangesNothing)
{
    SendMessageA(selector, SBM_SETPOS, 1, 0);
    UpdateWindow(selector);
    Posted();

    SendMessageA(selector, WM_RBUTTONDOWN, MK_RBUTTON, testui::Point(30, 5));
    SendMessageA(selector, WM_RBUTTONUP, 0, testui::Point(30, 5));
    Command(0, PopMenuAsked);
    // Code 1 opens the menu only with the open identifier; any other is ignored.
    Command(PopMenuItemBase, 1);
    Command(PopMenuOpen + 100, 1);

    EXPECT_EQ(Index(), 1);
    EXPECT_FALSE(NeedsPaint(selector));
    ExpectPosted(Posted(), {Notification(PopMenuAsked), Notification(PopMenuAsked)});
}

TEST_F(PopMenuTest, TheOpenCommandShowsTheMenuWithTheItemMarkedAndThePickBecomesTheItem)
{
    SendMessageA(selector, SBM_SETPOS, 1, 0);
    Posted();
    {
        testui::MenuDriver driver = testui::MenuDriver::Pick(2);
        Command(PopMenuOpen, 1);
        EXPECT_FALSE(driver.TimedOut());
        ASSERT_EQ(driver.Opened(), 1);
        EXPECT_EQ(driver.CheckedWhenOpened()[0], std::vector<int>{1});
    }
    // The mark is gone once the menu is closed; the pick arrives afterwards as a command.
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(Index(), 1);
    ExpectPosted(Posted(), {Notification(PopMenuChanged)});
    EXPECT_EQ(Index(), 2);
    EXPECT_TRUE(Screen().Same(FacePart(DrawnAt(2))));
}

TEST_F(PopMenuTest, ClosingTheMenuWithoutAPickChangesNothingAndPostsNothing)
{
    SendMessageA(selector, SBM_SETPOS, 2, 0);
    Posted();
    {
        testui::MenuDriver driver = testui::MenuDriver::Close();
        Command(PopMenuOpen, 1);
        EXPECT_FALSE(driver.TimedOut());
        ASSERT_EQ(driver.Opened(), 1);
        EXPECT_EQ(driver.CheckedWhenOpened()[0], std::vector<int>{2});
    }
    EXPECT_EQ(Index(), 2);
    EXPECT_TRUE(Posted().empty());
    for (int k = 0; k < ItemCount; ++k) EXPECT_EQ(GetMenuState(menu, k, MF_BYPOSITION) & MF_CHECKED, 0u) << k;
}

TEST_F(PopMenuTest, ItsEndDestroysTheMenuButNotTheFaceEvenWhileTheMenuIsOpen)
{
    DestroyWindow(selector);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(GetObjectType(face), DWORD(OBJ_BITMAP));

    // A host that destroys the control while its menu is on screen: the menu closes, and
    // is destroyed once its loop has ended; nothing is picked or posted.
    HMENU openMenu = HostMenu(Items, ItemCount);
    HWND open = CreateSelector(openMenu, ItemCount, 0, FaceWidth);
    ASSERT_NE(open, nullptr);
    testui::Pump();
    Posted();
    {
        testui::MenuDriver driver = testui::MenuDriver::WhileOpen([&](HMENU shown) {
            EXPECT_EQ(shown, openMenu);
            DestroyWindow(open);
            EXPECT_TRUE(IsMenu(openMenu)) << "still in use by the menu's loop";
        });
        SendMessageA(open, WM_COMMAND, MAKEWPARAM(PopMenuOpen, 1), 0);
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(driver.Opened(), 1);
    }
    EXPECT_FALSE(IsWindow(open));
    EXPECT_FALSE(IsMenu(openMenu));
    EXPECT_TRUE(Posted().empty());

    // The next selector opens its menu as usual.
    HMENU nextMenu = HostMenu(Items, ItemCount);
    HWND next = CreateSelector(nextMenu, ItemCount, 0, FaceWidth);
    {
        testui::MenuDriver driver = testui::MenuDriver::Pick(1);
        SendMessageA(next, WM_COMMAND, MAKEWPARAM(PopMenuOpen, 1), 0);
        EXPECT_EQ(driver.Opened(), 1);
    }
    testui::Pump();
    EXPECT_EQ(SendMessageA(next, SBM_GETPOS, 0, 0), 1);
}

TEST(PopMenuNextIndex, StepsAndWrapsWhenTheNextPositionReachesTheCount)
{
    struct Case {
        int index, count, next;
    };
    const Case cases[] = {{0, 3, 1},  {1, 3, 2},   {2, 3, 0},       {5, 3, 0},       {-1, 3, 0},
                          {-5, 3, -4}, {0, 0, 0},  {0, 1, 0},       {INT_MAX, 3, 0}, {INT_MAX - 1, INT_MAX, 0}};
    for (const Case& c : cases) EXPECT_EQ(PopMenuNextIndex(c.index, c.count), c.next) << c.index << " of " << c.count;
}
