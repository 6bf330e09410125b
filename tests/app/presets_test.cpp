// The desk's presets: the "&Presets" pop-up of the File menu made from the folder, with the
// radio mark on the preset in force; its commands store (through the name dialog), recall
// (one set of the preset's values, one SetSettings), delete (after asking) and open the
// folder; a bad file is one message box and changes nothing; Ctrl+1 to Ctrl+9 recall the first
// nine as real keys do; the name dialog refuses bad names with the reason, asks before it
// replaces, and at twice the DPI is its 1x layout doubled; the tray tip names the preset.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/presetdialog.h"
#include "app/presetmenu.h"
#include "app/traytip.h"
#include "app/zoom.h"
#include "kit/zoom.h"
#include "mixer/panel.h"
#include "mixer/presets.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "remote/presettext.h"
#include "res/resource.h"
#include "sim/sim.h"
#include "tests/support/access.h"
#include "tests/support/files.h"
#include "tests/support/presets.h"
#include "tests/support/program.h"
#include "tests/support/session.h"
#include "tests/support/ui.h"

using testpresets::Playback;
using testpresets::Recording;
using testpresets::TextOf;
using testprog::RecordOf;
using testprog::RequestNamesBesideTicks;
using testprog::RequestsNamed;

namespace {

UINT TestDpi = KitBaseDpi;
UINT TestWindowDpi(HWND) { return TestDpi; }

// A menu item's text (UTF-8), "*" before it when it is checked, "(grey)" after it when it is
// greyed, " >" after a pop-up's.
std::string ItemOf(HMENU menu, int position)
{
    wchar_t text[256] = {};
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    item.dwTypeData = text;
    item.cch = sizeof(text) / sizeof(text[0]);
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
    if (item.fType & MFT_SEPARATOR) return "-";
    std::string shown = (item.fState & MFS_CHECKED ? "* " : "") + Utf8Text(text);
    if (item.hSubMenu) shown += " >";
    if (item.fState & MFS_GRAYED) shown += " (grey)";
    return shown;
}

std::vector<std::string> Items(HMENU menu)
{
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(ItemOf(menu, i));
    return items;
}

// The "&Presets" pop-up, as the File menu holds it.
HMENU PresetsPopup(HWND window)
{
    HMENU file = GetSubMenu(GetMenu(window), 0);
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
        HMENU popup = GetSubMenu(file, i);
        if (popup && GetMenuState(popup, IDC_PRESET_SAVE, MF_BYCOMMAND) != static_cast<UINT>(-1)) return popup;
    }
    return nullptr;
}

// A set request of every value of a record, as a preset recall makes it.
RemoteRequest SetOf(const MixerSettings& settings)
{
    RemoteRequest request;
    int line = 0;
    std::string error;
    EXPECT_TRUE(ParsePreset(TextOf(settings), &request, &line, &error)) << error;
    return request;
}

MixerSettings MasterAt(int position)
{
    MixerSettings s = testprog::Defaults();
    s.masterLeft = s.masterRight = position;
    return s;
}

class DeskPresets : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        window = testprog::Start();
        ASSERT_NE(window, nullptr);
        SimClearRequests();
    }
    void TearDown() override
    {
        ShowPresetsFolder = shell;
        KitWindowDpi = KitSystemWindowDpi;
        testprog::ClearPlacement();
    }

    // The pop-up's items as the user sees them: the File menu opened, then the pop-up.
    std::vector<std::string> Shown()
    {
        testprog::OpenMenuOf(window, IDC_PRESET_SAVE);
        HMENU presets = PresetsPopup(window);
        SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(presets), MAKELPARAM(3, FALSE));
        return Items(presets);
    }
    std::vector<std::string> DeleteItems()
    {
        Shown();
        HMENU presets = PresetsPopup(window);
        return Items(GetSubMenu(presets, GetMenuItemCount(presets) - 2));
    }

    void Command(int id) { SendMessageA(window, WM_COMMAND, id, 0); }

    MixerSettings LastSent() { return RecordOf(RequestsNamed("SetSettings").back()); }

    testpresets::OwnPresetsFolder own;
    HWND window = nullptr;
    void (*shell)(const std::wstring&) = ShowPresetsFolder;
};

std::vector<std::wstring> FoldersShown;
void RecordFolder(const std::wstring& folder) { FoldersShown.push_back(folder); }

}  // namespace

TEST_F(DeskPresets, TheMenuStoresListsRecallsAndDeletesPresetsWithTheMarkOnThePresetInForce)
{
    const std::vector<std::string> empty = {"(no presets) (grey)", "-", "&Save current settings as...",
                                            "&Delete preset > (grey)", "&Open presets folder"};
    EXPECT_EQ(Shown(), empty);

    // Store: the settings of a recording, named in the dialog.
    ASSERT_EQ(TakeRemoteRequest(window, SetOf(Recording())), RemoteDone);
    std::string offered = "unseen";
    {
        testui::DialogDriver driver([&](const testui::DialogDriver::Seen& seen) {
            wchar_t text[64] = {};
            GetDlgItemTextW(seen.window, IDC_PRESET_NAME, text, 64);
            offered = Utf8Text(text);
            SetDlgItemTextW(seen.window, IDC_PRESET_NAME, L"Recording");
            testui::DialogDriver::Press(seen.window, IDOK);
        });
        Command(IDC_PRESET_SAVE);
        ASSERT_EQ(driver.Dialogs().size(), 1u);
        EXPECT_EQ(driver.Dialogs()[0].caption, PresetDialogCaption);
    }
    EXPECT_EQ(offered, "") << "no preset was in force";
    EXPECT_EQ(ReadBytes(own.PathOf("Recording")), TextOf(Recording()));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"* &1 Recording\tCtrl+1", "-", "&Save current settings as...",
                                                 "&Delete preset >", "&Open presets folder"}));

    // A preset written by hand joins the list in its place.
    own.Write("Playback", TextOf(Playback()));
    EXPECT_EQ(Shown()[0], "&1 Playback\tCtrl+1");
    EXPECT_EQ(Shown()[1], "* &2 Recording\tCtrl+2");

    // Recall: one set of its values, the latency by its own request; the panel and the mark follow.
    SimClearRequests();
    int32_t cardRate = Settings.sampleRate;
    Command(IDC_PRESET_1);
    EXPECT_EQ(RequestNamesBesideTicks(), "SetLatency GetLatency SetSettings");
    MixerSettings expected = Playback();
    expected.sampleRate = cardRate;  // "Auto": the rate stays the card's
    EXPECT_TRUE(SameRecord(LastSent(), expected));
    EXPECT_EQ(testsession::PanelDisagreement(window), "");
    EXPECT_EQ(Shown()[0], "* &1 Playback\tCtrl+1");
    EXPECT_EQ(Shown()[1], "&2 Recording\tCtrl+2");

    // A broken file: one box naming the file and the line; nothing changes.
    own.Write("Broken", "OSTRA preset 1\r\nsource = moon\r\n");
    ASSERT_EQ(Shown()[0], "&1 Broken\tCtrl+1");
    SimClearRequests();
    {
        testui::MessageBoxCloser boxes;
        Command(IDC_PRESET_1);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, "Preset not recalled");
        EXPECT_EQ(boxes.Boxes()[0].text.find("Broken.preset:2: source=moon: source takes"), 0u) << boxes.Boxes()[0].text;
    }
    EXPECT_EQ(RequestNamesBesideTicks(), "");

    // Delete, after asking: No keeps it, Yes deletes it.
    EXPECT_EQ(DeleteItems(), (std::vector<std::string>{"Broken", "Playback", "Recording"}));
    for (int answer : {IDNO, IDYES}) {
        testui::MessageBoxCloser boxes(answer);
        Command(IDC_PRESET_DELETE_1 + 2);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "Delete the preset \"Recording\"?");
        EXPECT_EQ(PresetExists("Recording"), answer == IDNO);
    }
    EXPECT_EQ(DeleteItems(), (std::vector<std::string>{"Broken", "Playback"}));

    // The folder, made when it is missing, is shown by the shell.
    FoldersShown.clear();
    ShowPresetsFolder = RecordFolder;
    Command(IDC_PRESET_FOLDER);
    ASSERT_EQ(FoldersShown.size(), 1u);
    EXPECT_EQ(Utf8Text(FoldersShown[0].c_str()), own.Folder());
}

TEST_F(DeskPresets, MoreThanNineGoIntoMoreAndCtrl1ToCtrl9RecallTheFirstNineAsKeysReachThePanel)
{
    for (int i = 1; i <= 11; ++i) {
        char name[8];
        snprintf(name, sizeof(name), "P%02d", i);
        own.Write(name, TextOf(MasterAt(20 + i)));
    }
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 14u);
    EXPECT_EQ(shown[0], "&1 P01\tCtrl+1");
    EXPECT_EQ(shown[8], "&9 P09\tCtrl+9");
    EXPECT_EQ(shown[9], "&More >");
    EXPECT_EQ(Items(GetSubMenu(PresetsPopup(window), 9)), (std::vector<std::string>{"P10", "P11"}));
    Command(IDC_PRESET_1 + 10);
    EXPECT_EQ(Shown()[9], "&More >");
    EXPECT_EQ(Items(GetSubMenu(PresetsPopup(window), 9)), (std::vector<std::string>{"P10", "* P11"}));

    testsession::ShowFromTray(window);
    ASSERT_TRUE(testui::PumpUntil([this] { return GetForegroundWindow() == window; }));
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        // The keys where the focus is: on a control, and once on the window itself.
        SetFocus(n == 3 ? window : Panel->masterFader);
        SimClearRequests();
        {
            testui::HeldKeys control({VK_CONTROL});
            PostMessageA(GetFocus(), WM_KEYDOWN, '0' + n, 1);
            testsession::PumpAsTheProgram();
        }
        ASSERT_EQ(RequestsNamed("SetSettings").size(), 1u);
        EXPECT_TRUE(SameRecord(LastSent(), MasterAt(20 + n)));
    }
    EXPECT_EQ(testprog::MenuText(window, IDC_UNDO), "&Undo preset P09\tCtrl+Z");
}

// The dialog offers the preset in force, refuses a bad name with its reason and keeps the
// dialog open, asks before it replaces a preset (whatever the case of the name), and stores
// nothing on Cancel. Its controls are standard ones that a screen reader names.
TEST_F(DeskPresets, TheNameDialogRefusesBadNamesWithTheReasonAndAsksBeforeReplacing)
{
    own.Write("Recording", TextOf(Recording()));
    ASSERT_EQ(TakeRemoteRequest(window, SetOf(Recording())), RemoteDone);

    // Each step: what to type, or the button to press in a box.
    const std::vector<std::string> typed = {"..\\x", "CON", "", std::string(41, 'n'), "re:cord", "recording",
                                            "Quiet night"};
    size_t next = 0;
    std::string offered, fieldName;
    long fieldRole = 0;
    testui::DialogDriver driver([&](const testui::DialogDriver::Seen& seen) {
        if (!GetDlgItem(seen.window, IDC_PRESET_NAME)) {
            // A box: the replace question is answered No, the others OK.
            testui::DialogDriver::Press(seen.window, seen.text.find("exists") != std::string::npos ? IDNO : IDOK);
            return;
        }
        if (next == 0) {
            wchar_t text[64] = {};
            GetDlgItemTextW(seen.window, IDC_PRESET_NAME, text, 64);
            offered = Utf8Text(text);
            testaccess::Client field(GetDlgItem(seen.window, IDC_PRESET_NAME));
            fieldName = field.Name();
            fieldRole = field.Role();
        }
        if (next < typed.size()) SetDlgItemTextW(seen.window, IDC_PRESET_NAME, WideText(typed[next++]).c_str());
        testui::DialogDriver::Press(seen.window, IDOK);
    });
    testaccess::Apartment apartment;
    Command(IDC_PRESET_SAVE);
    EXPECT_EQ(offered, "Recording") << "the preset in force";
    EXPECT_EQ(fieldName, "Preset name:");
    EXPECT_EQ(fieldRole, ROLE_SYSTEM_TEXT);

    std::vector<std::string> boxes;
    for (const testui::DialogDriver::Seen& seen : driver.Dialogs()) {
        if (seen.caption == PresetDialogCaption && seen.text != "Preset &name:") boxes.push_back(seen.text);
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "A name may not contain a path separator (\\ or /).",
                         "\"CON\" is a name that Windows keeps for a device.",
                         "A name needs at least one character.",
                         "A name has at most 40 characters.",
                         "A name may not contain \":\" (Windows keeps < > : \" | ? * out of file names).",
                         "A preset named \"Recording\" exists. Replace it?",
                     }));
    EXPECT_EQ(own.Entries(), (std::vector<std::string>{"Quiet night.preset", "Recording.preset"}));

    // Cancel stores nothing; Yes to the question replaces the preset.
    ASSERT_EQ(TakeRemoteRequest(window, SetOf(Playback())), RemoteDone);
    {
        testui::DialogDriver cancel([](const testui::DialogDriver::Seen& seen) {
            SetDlgItemTextW(seen.window, IDC_PRESET_NAME, L"Other");
            testui::DialogDriver::Press(seen.window, IDCANCEL);
        });
        Command(IDC_PRESET_SAVE);
    }
    EXPECT_EQ(own.Entries(), (std::vector<std::string>{"Quiet night.preset", "Recording.preset"}));
    {
        testui::DialogDriver replace([](const testui::DialogDriver::Seen& seen) {
            if (seen.text.find("exists") != std::string::npos) return testui::DialogDriver::Press(seen.window, IDYES);
            SetDlgItemTextW(seen.window, IDC_PRESET_NAME, L"RECORDING");
            testui::DialogDriver::Press(seen.window, IDOK);
        });
        Command(IDC_PRESET_SAVE);
    }
    EXPECT_EQ(own.Entries().size(), 2u);
    RemoteRequest stored;
    std::string problem;
    ASSERT_TRUE(ReadPreset("Recording", &stored, &problem)) << problem;
    EXPECT_TRUE(PresetMatches(stored, Settings)) << "the playback settings under the name";
}

// Opened at 96 DPI and again after the window has moved to 192 DPI, the dialog is the same
// layout with every place and size doubled, and a font of twice the height.
TEST_F(DeskPresets, TheNameDialogAtTwiceTheDpiIsItsLayoutDoubled)
{
    struct Looks {
        SIZE client;
        std::vector<RECT> places;
        std::vector<LONG> fontHeights;
    };
    auto look = [this]() {
        Looks looks = {};
        testui::DialogDriver driver([&](const testui::DialogDriver::Seen& seen) {
            RECT client;
            GetClientRect(seen.window, &client);
            looks.client = SIZE{client.right, client.bottom};
            for (int id : {IDC_PRESET_NAME_LABEL, IDC_PRESET_NAME, IDOK, IDCANCEL}) {
                HWND control = GetDlgItem(seen.window, id);
                RECT place;
                GetWindowRect(control, &place);
                MapWindowPoints(nullptr, seen.window, reinterpret_cast<POINT*>(&place), 2);
                looks.places.push_back(place);
                LOGFONTW font = {};
                GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
                looks.fontHeights.push_back(font.lfHeight);
            }
            testui::DialogDriver::Press(seen.window, IDCANCEL);
        });
        Command(IDC_PRESET_SAVE);
        return looks;
    };
    KitWindowDpi = TestWindowDpi;
    TestDpi = KitBaseDpi;
    Looks single = look();
    TestDpi = 2 * KitBaseDpi;
    RECT suggested;
    GetWindowRect(window, &suggested);
    SendMessageA(window, KitDpiChangedMessage, MAKEWPARAM(TestDpi, TestDpi), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(MainZoom(), 2);
    Looks doubled = look();

    PresetDialogLayout layout = PresetDialogLayoutAt(1);
    EXPECT_EQ(single.client.cx, layout.client.cx);
    EXPECT_EQ(single.client.cy, layout.client.cy);
    EXPECT_EQ(doubled.client.cx, 2 * single.client.cx);
    EXPECT_EQ(doubled.client.cy, 2 * single.client.cy);
    ASSERT_EQ(single.places.size(), 4u);
    ASSERT_EQ(doubled.places.size(), 4u);
    for (size_t i = 0; i < single.places.size(); ++i) {
        SCOPED_TRACE(i);
        const RECT& a = single.places[i];
        const RECT& b = doubled.places[i];
        EXPECT_EQ(b.left, 2 * a.left);
        EXPECT_EQ(b.top, 2 * a.top);
        EXPECT_EQ(b.right, 2 * a.right);
        EXPECT_EQ(b.bottom, 2 * a.bottom);
        EXPECT_EQ(single.fontHeights[i], layout.fontHeight);
        EXPECT_EQ(doubled.fontHeights[i], 2 * single.fontHeights[i]);
    }
}

TEST_F(DeskPresets, TheTrayTipStartsWithThePresetInForce)
{
    own.Write("Recording", TextOf(Recording()));
    ASSERT_EQ(TakeRemoteRequest(window, SetOf(Recording())), RemoteDone);
    EXPECT_STREQ(TrayTipNow(), "OSTRA v3.2 control desk\nMic, master -6.0 dB, 48 kHz")
        << "a file written by hand is seen when the folder is read again";
    testprog::OpenMenuOf(window, IDC_PRESET_SAVE);
    EXPECT_STREQ(TrayTipNow(), "OSTRA v3.2 control desk\nRecording: Mic, master -6.0 dB, 48 kHz");
    Settings.masterLeft = Settings.masterRight = 20;
    ApplySettings(window);
    EXPECT_STREQ(TrayTipNow(), "OSTRA v3.2 control desk\nMic, master -18.0 dB, 48 kHz");

    // A preset stored by another road names the settings at once.
    ASSERT_EQ(TakeRemoteRequest(window, NewPresetRequest(RemoteStore, "Loud")), RemoteDone);
    EXPECT_STREQ(TrayTipNow(), "OSTRA v3.2 control desk\nLoud: Mic, master -18.0 dB, 48 kHz");
}
