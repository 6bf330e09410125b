// A program whose module holds none of its skin bitmaps: every lookup reports "NotFound"
// and answers null, and the program still starts with its window at the panel's size,
// takes every command, ticks, hides, shows and ends.
#include <gtest/gtest.h>

#include "app/mainwnd.h"
#include "app/placement.h"
#include "device/device.h"
#include "kit/classes.h"
#include "kit/skin.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using namespace testsession;

TEST(MissingSkins, WithoutAnySkinBitmapTheProgramRunsThroughWithABoxForEachLookup)
{
    testprog::ClearPlacement();
    testui::MessageBoxCloser boxes;
    // The program's start, with the skins looked up in a module that has none (the
    // window class, its menu and the strings still come from the program's module).
    SimStart("store=none");
    ASSERT_EQ(OpenDevice(), 1);
    KitStartup(testprog::Instance());
    AppInstance = GetModuleHandleA("kernel32.dll");
    HWND window = CreateMainWindow(testprog::Instance());
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(BackgroundBitmap, nullptr);
    for (const SkinEntry& entry : SkinCache) EXPECT_EQ(entry.bitmap, nullptr);
    // Each failed name leaves its entry free for the next one, so a name asked for again
    // later is looked for, and reported, again: one box per lookup.
    EXPECT_EQ(boxes.Boxes().size(), 33u) << "background, 14 switch images, 6 images for each fader";
    for (const testui::MessageBoxCloser::Box& box : boxes.Boxes()) EXPECT_EQ(box.caption, "NotFound");
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 245);
    EXPECT_EQ(client.bottom, 369);

    SimClearRequests();
    size_t applies = static_cast<size_t>(UseEveryPanelControl(window));
    applies += static_cast<size_t>(GiveEveryMenuCommand(window));
    // Faders without a track have no size: a drag over them is outside, and moves nothing.
    EXPECT_EQ(testprog::RequestsNamed("SetSettings").size(), applies - 3);
    Tick(window, 100);
    HideWithClose(window);
    ShowFromTray(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(EndWithClose(window), 0);
    EXPECT_EQ(SimOpenHandleCount(), 0);
    EXPECT_EQ(boxes.Boxes().size(), 33u) << "nothing is looked up after the start";
}
