// The tray icon's tip: its second line names the source, the master level and the card's
// rate, follows a change of them by any road, and fits the tray's record.
#include <gtest/gtest.h>

#include <string.h>

#include "app/mainwnd.h"
#include "app/traytip.h"
#include "mixer/panel.h"
#include "mixer/settings.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

namespace {

class TrayTip : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        window = testprog::Start();
        ASSERT_NE(window, nullptr);
        testsession::ShowFromTray(window);
        ASSERT_TRUE(testui::PumpUntil([this] { return GetForegroundWindow() == window; }));
    }

    // A key pressed on a control, as the message loop delivers it.
    static void Press(HWND control, WPARAM key, std::vector<int> held = {})
    {
        testui::HeldKeys keys(held);
        SetFocus(control);
        SendMessageA(control, WM_KEYDOWN, key, 0);
        testui::Pump();
    }

    HWND window = nullptr;
};

}  // namespace

// The tip's second line follows a change of the source (keys on the switches), the master
// level (the panel's own road, then a key on the fader) and keeps the first line in the
// icon's own record.
TEST_F(TrayTip, TheTipFollowsTheSourceTheMasterLevelAndTheRate)
{
    Press(Panel->sourceSwitch[0], VK_DOWN);
    Press(Panel->sourceSwitch[1], VK_DOWN);
    SendMessageA(Panel->masterFader, SBM_SETPOS, 0, MAKELPARAM(28, 28));
    Settings.masterLeft = Settings.masterRight = 28;
    ApplySettings(window);
    EXPECT_STREQ(TrayTipNow(), "OSTRA v3.2 control desk\nMic, master -6.0 dB, 44.1 kHz");

    Press(Panel->masterFader, VK_DOWN, {VK_SHIFT});
    EXPECT_STREQ(TrayTipNow(), "OSTRA v3.2 control desk\nMic, master -7.5/-6.0 dB, 44.1 kHz");
    EXPECT_STREQ(TrayIconData.szTip, "OSTRA v3.2 control desk") << "the icon's own record keeps the first";
}

TEST(TrayTipText, FitsTheTraysRecordWhateverTheRecordHolds)
{
    MixerSettings s = testprog::Defaults();
    s.inputSource = 3;
    s.masterLeft = s.masterRight = 32;
    s.sampleRate = 48000;
    char text[128];
    TrayTipText(s, text, sizeof(text));
    EXPECT_STREQ(text, "OSTRA v3.2 control desk\nAll, master 0 dB, 48 kHz");

    s.inputSource = -2147483647 - 1;
    s.masterLeft = -2147483647 - 1;
    s.masterRight = 2147483647;
    s.sampleRate = -1;
    memset(text, 'x', sizeof(text));
    TrayTipText(s, text, sizeof(text));
    EXPECT_LE(strlen(text), 63u);
    EXPECT_EQ(strncmp(text, "OSTRA v3.2 control desk\n", 24), 0);
}

namespace {

template <int N> void Elsewhere(HWND, const MixerSettings&, const MixerSettings&) {}

}  // namespace

// With every place of the settings' listeners taken before the desk starts, the tip cannot
// follow the settings: it stays the program's name, never a line that goes stale.
TEST(TrayTipWithoutRoom, ATipThatCannotFollowTheSettingsStaysTheProgramsName)
{
    const SettingsListener others[] = {Elsewhere<0>, Elsewhere<1>, Elsewhere<2>,
                                       Elsewhere<3>, Elsewhere<4>, Elsewhere<5>};
    static_assert(sizeof(others) / sizeof(others[0]) == MaxSettingsListeners, "every place taken");
    for (SettingsListener other : others) ASSERT_TRUE(AddSettingsListener(other));
    testprog::ClearPlacement();
    HWND window = testprog::Start();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(TrayTipNow(), "") << "no second line given";
    EXPECT_STREQ(TrayIconData.szTip, "OSTRA v3.2 control desk");
    Settings.inputSource = 2;
    ApplySettings(window);
    EXPECT_STREQ(TrayTipNow(), "");
    for (SettingsListener other : others) RemoveSettingsListener(other);
}
