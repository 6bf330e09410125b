/*
 * Keeps the desk's lists of presets and builds the "&Presets" pop-up from them. ReadPresetsAgain
 * refills Names, Readable and OscNames from the folder and then refreshes the tray tip and the
 * remote control. ShowPresetsMenu copies Names into MenuNames when the menu opens. Command ids are
 * offsets into that copy, so a click names what the user saw even if the folder has changed since.
 * PresetCommand turns ids back into names, and store, delete and recall requests go to
 * TakeRemoteRequest through Carried, which reports failures in message boxes.
 */
#include "app/presetmenu.h"

#include <shellapi.h>
#include <stdio.h>

#include <vector>

#include "app/oscserver.h"
#include "app/presetdialog.h"
#include "app/traytip.h"
#include "app/zoom.h"
#include "mixer/presets.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "res/resource.h"

static_assert(IDC_PRESET_9 == IDC_PRESET_1 + 8, "Ctrl+1 to Ctrl+9 name the first nine presets in their order");
// The two id ranges that PresetCommand tests cannot overlap.
static_assert(IDC_PRESET_1 + MostPresets <= IDC_PRESET_DELETE_1, "every preset's command below the deletes'");

namespace {

// Items 0 to 8 get "&1" to "&9" and Ctrl+1 to Ctrl+9; from the tenth on, presets go in "&More".
const int NumberedPresets = 9;
const wchar_t PresetsCaption[] = L"OSTRA presets";
const wchar_t MoreText[] = L"&More";

// The default ShowPresetsFolder.
void OpenInShell(const std::wstring& folder)
{
    ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// What the desk knows of the folder: every name listed, and the presets that read as one.
std::vector<std::string> Names;
std::vector<KnownPreset> Readable;
// Pointers into Names' strings, valid only until Names is assigned again; ReadPresetsAgain
// rebuilds them right after it assigns Names.
std::vector<const char*> OscNames;
// The names as the menu last showed them, for its commands.
std::vector<std::string> MenuNames;

void Warn(HWND window, const std::string& text, const wchar_t* caption = PresetsCaption)
{
    MessageBoxW(window, WideText(text).c_str(), caption, MB_OK | MB_ICONWARNING);
}

// A single '&' would be read as an accelerator marker.
std::wstring ItemText(const std::string& name) { return WideText(MenuItemName(name)); }

// With a popup, MIIM_ID is left out and id is ignored, so the item opens the popup. Items are
// inserted by position, with the check drawn as a radio bullet.
void InsertItem(HMENU menu, UINT position, UINT id, const std::wstring& text, bool checked, bool grayed,
                HMENU popup = nullptr)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | (popup ? MIIM_SUBMENU : MIIM_ID);
    item.fType = MFT_STRING | MFT_RADIOCHECK;
    item.fState = (checked ? MFS_CHECKED : MFS_UNCHECKED) | (grayed ? MFS_GRAYED : MFS_ENABLED);
    item.wID = id;
    item.hSubMenu = popup;
    item.dwTypeData = const_cast<wchar_t*>(text.c_str());
    InsertMenuItemW(menu, position, TRUE, &item);
}

// Also false when the item cannot be read.
bool IsSeparator(HMENU menu, int position)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE;
    return GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item) && (item.fType & MFT_SEPARATOR);
}

// DeleteMenu also destroys the submenu of any item it removes.
void Empty(HMENU menu)
{
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
}

// The pop-up (the menu itself, or one within it) that holds the command as an item of its own.
HMENU PopupWithItem(HMENU menu, UINT command)
{
    // Depth first. Items that open a submenu report -1 from GetMenuItemID, so only command items
    // match.
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu, i) == command) return menu;
        HMENU inner = GetSubMenu(menu, i);
        HMENU found = inner ? PopupWithItem(inner, command) : nullptr;
        if (found) return found;
    }
    return nullptr;
}

// Looks only at the menu's own items; -1 when the command is not among them.
int PositionOf(HMENU menu, UINT command)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu, i) == command) return i;
    }
    return -1;
}

// The presets' items above the pop-up's first separator: the first nine numbered, the others
// in "&More"; "(no presets)" greyed when there are none.
void ShowPresetItems(HMENU presets, const std::string& current)
{
    while (GetMenuItemCount(presets) > 0 && !IsSeparator(presets, 0)) DeleteMenu(presets, 0, MF_BYPOSITION);
    // The loop above removed the old items, "&More" and its popup included, so every rebuild
    // starts bare.
    if (MenuNames.empty()) {
        InsertItem(presets, 0, IDC_PRESET_NONE, L"(no presets)", false, true);
        return;
    }
    HMENU more = nullptr;
    for (size_t i = 0; i < MenuNames.size(); ++i) {
        // With 12 names, for example, 0 to 8 are numbered in the pop-up and 9 to 11 sit at
        // positions 0 to 2 of "&More", with ids IDC_PRESET_1 + 9 to + 11.
        UINT id = IDC_PRESET_1 + static_cast<UINT>(i);
        bool checked = MenuNames[i] == current;
        if (i < NumberedPresets) {
            wchar_t number[32];
            swprintf(number, sizeof(number) / sizeof(number[0]), L"&%u ", static_cast<unsigned>(i + 1));
            // The tab puts the shortcut text in the menu's right-hand column.
            std::wstring keys = L"\tCtrl+" + std::to_wstring(i + 1);
            InsertItem(presets, static_cast<UINT>(i), id, number + ItemText(MenuNames[i]) + keys, checked, false);
            continue;
        }
        if (!more) more = CreatePopupMenu();
        InsertItem(more, static_cast<UINT>(i - NumberedPresets), id, ItemText(MenuNames[i]), checked, false);
    }
    // At position 9, just below the ninth numbered item.
    if (more) InsertItem(presets, NumberedPresets, 0, MoreText, false, false, more);
}

// "&Delete preset": every name, or greyed when there is none.
void ShowDeleteItems(HMENU presets)
{
    int save = PositionOf(presets, IDC_PRESET_SAVE);
    // The deletes' pop-up is the item just after the save command; if there is no such item, the
    // menu is left as it is.
    HMENU deletes = save >= 0 ? GetSubMenu(presets, save + 1) : nullptr;
    if (!deletes) return;
    Empty(deletes);
    for (size_t i = 0; i < MenuNames.size(); ++i) {
        InsertItem(deletes, static_cast<UINT>(i), IDC_PRESET_DELETE_1 + static_cast<UINT>(i), ItemText(MenuNames[i]),
                   false, false);
    }
    if (MenuNames.empty()) InsertItem(deletes, 0, IDC_PRESET_NONE, L"(no presets)", false, true);
    // Greys the "&Delete preset" item itself, by position, when there are no names.
    EnableMenuItem(presets, static_cast<UINT>(save + 1), MF_BYPOSITION | (MenuNames.empty() ? MF_GRAYED : MF_ENABLED));
}

// The name at a place of the list: as the menu showed it, or for the keys as the folder
// holds it now.
bool NameAt(size_t place, bool fromKeys, std::string* name)
{
    // Ctrl+N reads the folder first so that it means the Nth preset now, even if the menu never
    // opened.
    if (fromKeys) ReadPresetsAgain();
    const std::vector<std::string>& names = fromKeys ? Names : MenuNames;
    // A place past the end, such as Ctrl+9 with five presets, does nothing.
    if (place >= names.size()) return false;
    *name = names[place];
    return true;
}

// Fails with a box naming what went wrong (the menu's road itself tells of a refused
// latency); true when the request was carried out.
bool Carried(HWND window, const RemoteRequest& request, const wchar_t* caption)
{
    // Results other than the two below show no box here.
    switch (TakeRemoteRequest(window, request, RoadOf(RoadMenu))) {
    case RemoteDone:
        return true;
    case RemotePresetFailed:
        // The folder's path goes under the reason, so the user can tell which folder was used.
        Warn(window, RemoteProblem + "\n\n" + Utf8Text(PresetsFolder().c_str()), caption);
        return false;
    default:
        return false;
    }
}

// The dialog until a good name is chosen, then the settings stored under it.
void SaveCurrentAs(HWND window)
{
    // Read first so the name offered is the preset in force now, or empty when none is.
    ReadPresetsAgain();
    std::string name = CurrentPresetName();
    if (!AskPresetName(window, MainZoom(), &name)) return;
    // The result is not needed: Carried has already shown any failure.
    Carried(window, NewPresetRequest(RemoteStore, name.c_str()), L"Preset not saved");
}

void DeleteAfterAsking(HWND window, const std::string& name)
{
    std::wstring question = L"Delete the preset \"" + WideText(name) + L"\"?";
    // Only Yes deletes.
    if (MessageBoxW(window, question.c_str(), PresetsCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    Carried(window, NewPresetRequest(RemoteDelete, name.c_str()), L"Preset not deleted");
}

void OpenFolder(HWND window)
{
    std::string problem;
    // Creates the folder when it is missing, so there is always something to open; a failure shows
    // its reason.
    if (!MakePresetsFolder(&problem)) return Warn(window, problem);
    ShowPresetsFolder(PresetsFolder());
}

}  // namespace

// The shell opens the folder unless a test assigns its own function.
void (*ShowPresetsFolder)(const std::wstring& folder) = OpenInShell;

void ReadPresetsAgain()
{
    // Order matters: Readable is read from the new Names, OscNames point into them, and
    // RefreshTrayTip asks CurrentPresetName, which searches Readable.
    Names = ListPresets();
    Readable = ReadPresets(Names);
    OscNames.clear();
    for (const std::string& name : Names) OscNames.push_back(name.c_str());
    RefreshTrayTip();
    TellOscSubscribers();
}

std::string CurrentPresetName()
{
    // The first preset in Readable that MatchingPreset finds equal to the working record.
    const KnownPreset* current = MatchingPreset(Readable, Settings);
    return current ? current->name : std::string();
}

void PresetSpelling(std::string* name)
{
    std::string spelt;
    if (PresetExists(*name, &spelt)) *name = spelt;
}

std::string MenuItemName(const std::string& name)
{
    std::string shown;
    // "Rock & Roll" becomes "Rock && Roll".
    for (char c : name) shown += c == '&' ? std::string("&&") : std::string(1, c);
    return shown;
}

void PresetsForOsc(OscPresets* presets)
{
    // Static, so the pointer given in presets->current stays valid after the return, until the
    // next call.
    static std::string current;
    current = CurrentPresetName();
    presets->current = current.c_str();
    // A null pointer when there are no names; names beyond OscMostPresetNames are not given.
    presets->names = OscNames.empty() ? nullptr : OscNames.data();
    presets->count = static_cast<int>(OscNames.size() < static_cast<size_t>(OscMostPresetNames)
                                          ? OscNames.size()
                                          : static_cast<size_t>(OscMostPresetNames));
}

void ShowPresetsMenu(HMENU popup)
{
    // Searches the given menu and its pop-ups for the save command; a menu without it is left
    // alone.
    HMENU presets = PopupWithItem(popup, IDC_PRESET_SAVE);
    if (!presets) return;
    ReadPresetsAgain();
    // The snapshot that the menu's ids refer to until it next opens.
    MenuNames = Names;
    ShowPresetItems(presets, CurrentPresetName());
    ShowDeleteItems(presets);
}

bool PresetCommand(HWND window, int id, bool fromKeys)
{
    std::string name;
    if (id == IDC_PRESET_SAVE) {
        SaveCurrentAs(window);
    } else if (id == IDC_PRESET_FOLDER) {
        OpenFolder(window);
    } else if (id == IDC_PRESET_NONE) {
        // A greyed item: nothing.
    } else if (id >= IDC_PRESET_1 && id < IDC_PRESET_1 + MostPresets) {
        // Only recalls can come from the keys; deletes always use the menu's list.
        if (NameAt(static_cast<size_t>(id - IDC_PRESET_1), fromKeys, &name)) RecallPresetFromMenu(window, name);
    } else if (id >= IDC_PRESET_DELETE_1 && id < IDC_PRESET_DELETE_1 + MostPresets) {
        if (NameAt(static_cast<size_t>(id - IDC_PRESET_DELETE_1), false, &name)) DeleteAfterAsking(window, name);
    } else {
        // Not a preset command: the caller handles the id.
        return false;
    }
    return true;
}

void RecallPresetFromMenu(HWND window, const std::string& name)
{
    // Goes through the menu's road like every other command, so a recall is one set of the
    // preset's values.
    Carried(window, NewPresetRequest(RemoteRecall, name.c_str()), L"Preset not recalled");
}
