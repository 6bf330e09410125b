// The latency warning's box holds no step of the history open: what a tablet changes while
// the box is up (the driver refused a latency chosen in the menu) is a step of its own, as it
// would be without the box.
// Winsock 2 before GoogleTest, which brings in the system's headers.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>

#include "app/undo.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "tests/osc/osc_fixture.h"
#include "tests/support/ui.h"

namespace {

// The box, once it is up; it closes when the desk has taken both of the tablet's changes,
// which the settings tell as they are applied.
HWND Box = nullptr;

void CloseTheBoxOnceBothAreOn(HWND, const MixerSettings&, const MixerSettings& now)
{
    if (Box && now.phantom == 1 && now.micBoost == 1) testui::DialogDriver::Press(Box, IDOK);
}

}  // namespace

TEST(RemoteControlBesideTheLatencyWarning, WhatATabletChangesWhileTheBoxIsUpIsAStepOfItsOwn)
{
    testosc::Desk desk("store=none;fail=SetLatency");
    ASSERT_TRUE(desk.Listening());
    testosc::Client tablet;
    ASSERT_TRUE(AddSettingsListener(CloseTheBoxOnceBothAreOn));
    testui::DialogDriver boxes([&](const testui::DialogDriver::Seen& seen) {
        if (Box) return;
        Box = seen.window;
        tablet.Send(testosc::Message("/ostra/phantom", {OscInt(1)}), desk.Port());
        tablet.Send(testosc::Message("/ostra/boost", {OscInt(1)}), desk.Port());
    });

    SendMessageA(desk.Window(), WM_COMMAND, IDC_LATENCY_64, 0);
    RemoveSettingsListener(CloseTheBoxOnceBothAreOn);

    ASSERT_EQ(boxes.Dialogs().size(), 1u);
    EXPECT_EQ(boxes.Dialogs()[0].caption, "Warning : Latency change failed !");
    const ChangeHistory& history = UndoHistory();
    ASSERT_EQ(history.done, 2) << "the tablet's two switches; the refused latency is none";
    EXPECT_STREQ(history.steps[0].name, "phantom power");
    EXPECT_STREQ(history.steps[1].name, "microphone boost");
    SendMessageA(desk.Window(), WM_COMMAND, IDC_UNDO, 0);
    EXPECT_EQ(Settings.micBoost, 0);
    EXPECT_EQ(Settings.phantom, 1) << "the boost alone taken back";
}
