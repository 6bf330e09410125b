// The bitmap list and the text list: stepping on a left press, the item menu on a right
// press with its pick and its dismissal, the value messages, the notification, the pictures,
// and a host that destroys a list while its menu is open.
#include <limits.h>
#include <string.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "kit/bmplist.h"
#include "kit/list.h"
#include "kit/txtlist.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/menus.h"

using namespace kittest;

namespace {

const int ListId = 0x808;
const int ItemCount = 3;
const char* const Names[] = {"Sine", "Square", "Saw", nullptr};
const char* const Texts[] = {"SIN", "SQR", "SAW"};
const COLORREF Ink = RGB(255, 255, 0);
const COLORREF Back = RGB(0, 0, 80);
const COLORREF Unpainted = RGB(255, 0, 255);  // what Render fills a picture with first

// Item pictures smaller than the window, each with its own pattern.
const int ItemWidth = 20;
const int ItemHeight = 8;
const int ListWidth = 30;
const int ListHeight = 12;
COLORREF ItemAt(int item, int x, int y) { return RGB(60 * item + 40, 5 * x, 20 * y); }

enum ListKind { BitmapList, TextList };
const ListKind Kinds[] = {BitmapList, TextList};
const char* KindName(ListKind kind) { return kind == BitmapList ? "bitmap list" : "text list"; }

// Puts the pointer back where it was at its end: controls that later tests create under the
// pointer would see it move over them.
struct PointerKeeper {
    POINT at = {0, 0};
    PointerKeeper() { GetCursorPos(&at); }
    ~PointerKeeper() { SetCursorPos(at.x, at.y); }
    PointerKeeper(const PointerKeeper&) = delete;
    PointerKeeper& operator=(const PointerKeeper&) = delete;
};

class ListTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        for (int item = 0; item < ItemCount; ++item) {
            std::string name = "t-item" + std::to_string(item);
            items[item] = AddSkin(name.c_str(), ItemWidth, ItemHeight,
                                  [item](int x, int y) { return ItemAt(item, x, y); });
        }
    }

    // A list created as a host creates one: hidden, its record filled, then shown.
    HWND CreateList(ListKind kind, int index, int count = ItemCount, const char* const* names = Names,
                    int width = ListWidth, int y = 10)
    {
        const char* className = kind == BitmapList ? BmpListClassName : TxtListClassName;
        HWND list = nullptr;
        if (kind == BitmapList) {
            list = KitCreateControl<BmpListState>(className, Module(), parent(), ListId, 10, y, width, ListHeight,
                                                  [&](BmpListState* state) {
                                                      state->index = index;
                                                      state->count = count;
                                                      state->bitmaps = static_cast<HBITMAP*>(
                                                          HeapAlloc(GetProcessHeap(), 0, ItemCount * sizeof(HBITMAP)));
                                                      for (int item = 0; item < ItemCount; ++item) {
                                                          state->bitmaps[item] = items[item];
                                                      }
                                                      state->names = names;
                                                  });
        } else {
            list = KitCreateControl<TxtListState>(className, Module(), parent(), ListId, 10, y, width, ListHeight,
                                                  [&](TxtListState* state) {
                                                      state->index = index;
                                                      state->count = count;
                                                      state->names = names;
                                                      state->texts = Texts;
                                                      state->textColor = Ink;
                                                      state->backColor = Back;
                                                  });
        }
        EXPECT_NE(list, nullptr);
        if (!list) return nullptr;
        UpdateWindow(list);
        Posted();
        return list;
    }

    static LRESULT Index(HWND list) { return SendMessageA(list, SBM_GETPOS, 0, 0); }
    static HMENU MenuOf(HWND list, ListKind kind)
    {
        return kind == BitmapList ? KitState<BmpListState>(list)->menu : KitState<TxtListState>(list)->menu;
    }
    static testui::Picture Picture(HWND list, ListKind kind)
    {
        return kind == BitmapList ? Drawn(list, DrawBmpList) : Drawn(list, DrawTxtList);
    }
    // The picture of a list showing item, drawn from a record of its own by a list that
    // does not overlap the others (its end would repaint them).
    testui::Picture PictureOfItem(ListKind kind, int item)
    {
        HWND other = CreateList(kind, item, ItemCount, Names, ListWidth, 200);
        testui::Picture picture = Picture(other, kind);
        DestroyWindow(other);
        return picture;
    }
    // What a list shows of its item on screen: the item's area for a bitmap list (the rest
    // of its window is never drawn), the whole window for a text list.
    static testui::Picture ItemPart(const testui::Picture& picture, ListKind kind)
    {
        return kind == BitmapList ? Crop(picture, 0, 0, ItemWidth, ItemHeight) : picture;
    }
    testui::Picture ShownItem(HWND list, ListKind kind)
    {
        testui::Pump();
        return ItemPart(testui::CaptureClient(list), kind);
    }
    testui::Picture ItemPicture(ListKind kind, int item) { return ItemPart(PictureOfItem(kind, item), kind); }
    static void RightPress(HWND list) { SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, testui::Point(4, 4)); }

    // Exactly `count` notifications of a new item: WM_COMMAND, the id alone (code 0), the
    // short handle.
    void ExpectNotifications(HWND list, size_t count)
    {
        std::vector<testui::Message> posted = Posted();
        ASSERT_EQ(posted.size(), count);
        for (const testui::Message& m : posted) {
            EXPECT_EQ(m.message, UINT(WM_COMMAND));
            EXPECT_EQ(m.wParam, WPARAM(ListId));
            EXPECT_EQ(m.lParam, ShortHandle(list));
        }
    }

    HBITMAP items[ItemCount] = {};
};

}  // namespace

TEST(ListArithmetic, TheNextItemWrapsAfterTheLastAndStartsOverFromAnIndexOutsideTheList)
{
    struct Case {
        int index;
        int count;
        int next;
    };
    const Case cases[] = {{0, 3, 1},       {1, 3, 2},       {2, 3, 0},    {0, 1, 0}, {0, 0, 0},
                          {3, 3, 0},       {-1, 3, 0},      {-5, 3, 0},   {INT_MAX, 3, 0},
                          {INT_MIN, 3, 0}, {0, INT_MIN, 0}, {INT_MAX - 1, INT_MAX, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ListNextIndex(c.index, c.count), c.next) << c.index << " of " << c.count;
        EXPECT_EQ(ListHasItem(c.next, c.count), c.count > 0);
    }
}

TEST_F(ListTest, ALeftPressStepsToTheNextItemAndNotifiesButShowsTheOldItemUntilSetBack)
{
    for (ListKind kind : Kinds) {
        SCOPED_TRACE(KindName(kind));
        HWND list = CreateList(kind, 0);
        testui::Picture firstItem = ShownItem(list, kind);
        ASSERT_TRUE(firstItem.Same(ItemPicture(kind, 0)));
        const int expected[] = {1, 2, 0, 1};
        for (int next : expected) {
            EXPECT_EQ(SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(3, 3)), 0);
            EXPECT_EQ(Index(list), next);
            ExpectNotifications(list, 1);
            EXPECT_FALSE(NeedsPaint(list));
        }
        // Releases do nothing.
        SendMessageA(list, WM_LBUTTONUP, 0, testui::Point(3, 3));
        EXPECT_EQ(Index(list), 1);
        EXPECT_TRUE(Posted().empty());
        EXPECT_TRUE(ShownItem(list, kind).Same(firstItem));

        // The host sets the item back, as the gallery does: now it shows.
        UpdateWindow(list);
        EXPECT_EQ(SendMessageA(list, SBM_SETPOS, WPARAM(Index(list)), 0), 0);
        EXPECT_TRUE(NeedsPaint(list));
        EXPECT_TRUE(ShownItem(list, kind).Same(ItemPicture(kind, 1)));
        EXPECT_TRUE(Posted().empty()) << "SBM_SETPOS posts nothing";
        DestroyWindow(list);
    }
}

TEST_F(ListTest, AnIndexOutsideTheListIsKeptAsSetShowsNoItemAndTheNextPressStartsOver)
{
    const int outside[] = {-1, ItemCount, INT_MAX, INT_MIN};
    for (ListKind kind : Kinds) {
        HWND list = CreateList(kind, 0);
        for (int index : outside) {
            SCOPED_TRACE(testing::Message() << KindName(kind) << " at " << index);
            SendMessageA(list, SBM_SETPOS, WPARAM(index), 0);
            EXPECT_EQ(Index(list), index);
            COLORREF empty = kind == BitmapList ? GetSysColor(COLOR_WINDOW) : Back;
            EXPECT_TRUE(AllOf(Picture(list, kind), empty));
            testui::Pump();  // a real paint as well

            SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, testui::Point(3, 3));
            EXPECT_EQ(Index(list), 0);
            ExpectNotifications(list, 1);
        }
        DestroyWindow(list);
    }
}

TEST_F(ListTest, ABitmapListShowsTheItemsBitmapAtItsOwnSizeAndDrawsNothingElse)
{
    HWND list = CreateList(BitmapList, 2);
    testui::Picture shown = Picture(list, BitmapList);
    EXPECT_TRUE(Crop(shown, 0, 0, ItemWidth, ItemHeight).Same(testui::PictureOf(items[2])));
    EXPECT_TRUE(AllOf(Crop(shown, ItemWidth, 0, ListWidth - ItemWidth, ListHeight), Unpainted));
    EXPECT_TRUE(AllOf(Crop(shown, 0, ItemHeight, ListWidth, ListHeight - ItemHeight), Unpainted));

    // A host's missing picture or missing array shows no item.
    KitState<BmpListState>(list)->bitmaps[2] = nullptr;
    EXPECT_TRUE(AllOf(Picture(list, BitmapList), Unpainted));
    HeapFree(GetProcessHeap(), 0, KitState<BmpListState>(list)->bitmaps);
    KitState<BmpListState>(list)->bitmaps = nullptr;
    EXPECT_TRUE(AllOf(Picture(list, BitmapList), GetSysColor(COLOR_WINDOW)));
}

TEST_F(ListTest, ATextListCentresItsTextOnTheFullWidthFromTheTopAndClipsItOnBothSides)
{
    HWND wide = CreateList(TextList, 1, ItemCount, Names, 200);
    HWND narrow = CreateList(TextList, 1, ItemCount, Names, 14);
    testui::Picture wideText = Picture(wide, TextList);
    int left = INT_MAX, right = -1, top = INT_MAX;
    bool inked = false;
    for (int y = 0; y < wideText.height; ++y) {
        for (int x = 0; x < wideText.width; ++x) {
            COLORREF pixel = wideText.At(x, y);
            if (pixel == Back) continue;
            EXPECT_EQ(pixel, Ink) << "only ink over the background";
            inked = true;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
        }
    }
    ASSERT_TRUE(inked);
    EXPECT_LE(top, 3);
    EXPECT_LE(std::abs((left + right + 1) / 2 - 100), 1);
    // The narrow list shows the middle 14 columns of the same line.
    EXPECT_TRUE(Picture(narrow, TextList).Same(Crop(wideText, 100 - 7, 0, 14, ListHeight)));

    // A host's missing text shows the background alone.
    KitState<TxtListState>(wide)->texts = nullptr;
    EXPECT_TRUE(AllOf(Picture(wide, TextList), Back));
}

TEST_F(ListTest, ARightPressWithoutNamesOpensNoMenuAndChangesNothing)
{
    for (ListKind kind : Kinds) {
        SCOPED_TRACE(KindName(kind));
        HWND list = CreateList(kind, 1, ItemCount, nullptr);
        auto driver = testui::MenuDriver::Close();
        EXPECT_EQ(SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, testui::Point(4, 4)), 0);
        testui::Pump();
        EXPECT_EQ(driver.Opened(), 0);
        EXPECT_EQ(Index(list), 1);
        EXPECT_TRUE(Posted().empty());
    }
}

TEST_F(ListTest, TheMenuOpensAtThePointerListsTheNamesWithTheirIdentifiersAndChecksOnlyTheCurrentItem)
{
    PointerKeeper keeper;
    const POINT pointer = {217, 143};
    for (ListKind kind : Kinds) {
        SCOPED_TRACE(KindName(kind));
        HWND list = CreateList(kind, 2);
        ASSERT_TRUE(SetCursorPos(pointer.x, pointer.y));
        HMENU seen = nullptr;
        RECT placed = {};
        int items = -1;
        std::vector<std::string> texts;
        std::vector<UINT> ids;
        std::vector<bool> checked;
        auto driver = testui::MenuDriver::WhileOpen([&](HMENU) {
            seen = MenuOf(list, kind);
            GetWindowRect(FindWindowA("#32768", nullptr), &placed);
            items = GetMenuItemCount(seen);
            for (int position = 0; position < items; ++position) {
                char text[32] = "";
                GetMenuStringA(seen, UINT(position), text, sizeof(text), MF_BYPOSITION);
                texts.push_back(text);
                ids.push_back(GetMenuItemID(seen, position));
                checked.push_back((GetMenuState(seen, UINT(position), MF_BYPOSITION) & MF_CHECKED) != 0);
            }
            EndMenu();
        });
        RightPress(list);

        ASSERT_EQ(driver.Opened(), 1);
        // At the pointer's screen position, not at the press's client coordinates.
        EXPECT_EQ(placed.left, pointer.x);
        EXPECT_EQ(placed.top, pointer.y);
        EXPECT_EQ(items, ItemCount);
        EXPECT_EQ(texts, std::vector<std::string>({"Sine", "Square", "Saw"}));
        EXPECT_EQ(ids, std::vector<UINT>({4096, 4097, 4098}));
        EXPECT_EQ(checked, std::vector<bool>({false, false, true}));
        // Dismissed: nothing changes, nothing is posted, and the menu is gone.
        EXPECT_EQ(Index(list), 2);
        EXPECT_TRUE(Posted().empty());
        EXPECT_FALSE(IsMenu(seen));
        EXPECT_EQ(MenuOf(list, kind), nullptr);
    }
}

TEST_F(ListTest, APickFromTheMenuBecomesTheCurrentItemAndIsNotifiedWithoutRepainting)
{
    for (ListKind kind : Kinds) {
        for (int pick = 0; pick < ItemCount; ++pick) {
            SCOPED_TRACE(testing::Message() << KindName(kind) << " picks " << pick);
            HWND list = CreateList(kind, 1);
            auto driver = testui::MenuDriver::Pick(pick);
            RightPress(list);
            ASSERT_EQ(driver.Opened(), 1);
            EXPECT_EQ(Index(list), pick);
            ExpectNotifications(list, 1);
            EXPECT_TRUE(ShownItem(list, kind).Same(ItemPicture(kind, 1)));
            DestroyWindow(list);
        }
    }
}

TEST_F(ListTest, AHostThatDestroysTheListWhileItsMenuIsOpenEndsTheMenuAndGetsNoNotification)
{
    for (ListKind kind : Kinds) {
        SCOPED_TRACE(KindName(kind));
        HWND list = CreateList(kind, 0);
        HMENU seen = nullptr;
        // The record's memory, once freed, most likely goes to the next allocation of its
        // size: a block filled with a mark shows whether the list still wrote to it.
        const size_t recordSize = kind == BitmapList ? sizeof(BmpListState) : sizeof(TxtListState);
        unsigned char* reused = nullptr;
        // The list's end must end its menu: the driver would not, and its guard would time out.
        auto driver = testui::MenuDriver::WhileOpen([&](HMENU) {
            seen = MenuOf(list, kind);
            DestroyWindow(list);
            reused = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, recordSize));
            memset(reused, 0xA5, recordSize);
        });
        RightPress(list);

        ASSERT_EQ(driver.Opened(), 1);
        EXPECT_FALSE(driver.TimedOut());
        ASSERT_NE(reused, nullptr);
        EXPECT_EQ(std::count(reused, reused + recordSize, 0xA5), static_cast<std::ptrdiff_t>(recordSize));
        HeapFree(GetProcessHeap(), 0, reused);
        EXPECT_FALSE(IsWindow(list));
        EXPECT_NE(seen, nullptr);
        EXPECT_FALSE(IsMenu(seen));
        EXPECT_EQ(FindWindowA("#32768", nullptr) && IsWindowVisible(FindWindowA("#32768", nullptr)), false);
        EXPECT_TRUE(Posted().empty());
    }
}

TEST_F(ListTest, ADestroyedBitmapListFreesItsArrayButLeavesTheHostsBitmaps)
{
    HWND list = CreateList(BitmapList, 0);
    HBITMAP* array = KitState<BmpListState>(list)->bitmaps;
    ASSERT_TRUE(HeapValidate(GetProcessHeap(), 0, array));
    DestroyWindow(list);
    EXPECT_FALSE(HeapValidate(GetProcessHeap(), 0, array));
    for (HBITMAP item : items) EXPECT_EQ(GetObjectType(item), DWORD(OBJ_BITMAP));
}
