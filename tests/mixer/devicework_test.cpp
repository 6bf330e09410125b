// The device work ends and starts again under the running desk, by the one start and the one
// end that every road takes, as when Windows asks for the card and the card comes back.
#include <gtest/gtest.h>

#include "app/mainwnd.h"
#include "device/device.h"
#include "mixer/devicework.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "tests/support/program.h"
#include "tests/support/session.h"

using testprog::RequestNames;

// While the work is ended the panel still takes the user's changes, and nothing reaches the
// card; a start without a card does nothing. When the card comes, its own record is read and
// shown in full, and the card is sent that record.
TEST(DeviceWork, EndsAndStartsAgainUnderTheRunningDeskAsTheCardGoesAndComes)
{
    testprog::ClearPlacement();
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    KillTimer(window, MeterTimerId);
    SimClearRequests();

    StopDeviceWork(KeepTheAppliedSettings);
    EXPECT_EQ(RequestNames(), "StoreSettings Detach MapStatus");
    EXPECT_EQ(DeviceHandle, nullptr);
    EXPECT_EQ(MappedStatus, nullptr);
    EXPECT_EQ(SimOpenHandleCount(), 0);
    SimClearRequests();
    StopDeviceWork(KeepTheAppliedSettings);
    testsession::ShowFromTray(window);
    testsession::Click(Panel->boostSwitch);
    EXPECT_EQ(Settings.micBoost, 1);
    EXPECT_EQ(RequestNames(), "") << "ended twice, then a click: nothing reaches the card";

    testprog::RestartCard("cards=0;store=none");
    EXPECT_EQ(StartDeviceWork(window, TakeTheCardsSettings), RemoteNoCard);
    EXPECT_EQ(DeviceHandle, nullptr);
    EXPECT_EQ(RequestNames(), "");

    // The card comes back with phantom power on and the boost off.
    testprog::RestartCard("store=none;record=2:1");
    EXPECT_EQ(StartDeviceWork(window, TakeTheCardsSettings), RemoteDone);
    EXPECT_EQ(RequestNames(), "Identify Attach MapStatus GetSettings SetSettings");
    EXPECT_NE(MappedStatus, nullptr);
    EXPECT_EQ(Settings.phantom, 1);
    EXPECT_EQ(Settings.micBoost, 0);
    EXPECT_EQ(testsession::PanelDisagreement(window), "");
    EXPECT_TRUE(SameRecord(testprog::RecordOf(testprog::RequestsNamed("SetSettings")[0]), Settings));
}
