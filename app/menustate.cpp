#include "app/menustate.h"

#include "app/hotkey.h"
#include "app/oscserver.h"
#include "app/presetmenu.h"
#include "app/undo.h"
#include "app/zoom.h"
#include "kit/zoom.h"
#include "mixer/presets.h"
#include "mixer/refresh.h"
#include "res/resource.h"

namespace {

// What one item shows.
struct ItemLook {
    bool checked;
    bool grayed;
    const char* text;
};

void ShowItem(HMENU menu, UINT command, const ItemLook& look)
{
    SetMenuItemText(menu, command, look.text);
    CheckMenuItem(menu, command, MF_BYCOMMAND | (look.checked ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(menu, command, MF_BYCOMMAND | (look.grayed ? MF_GRAYED : MF_ENABLED));
}

void ShowZoom(HMENU menu) { KitMarkZoomChoice(MainZoomHost, menu); }

// Checked while the desk holds the key; greyed, saying so, while another program holds it.
void ShowHotKey(HMENU menu)
{
    char text[96];
    HotKeyMenuText(text, sizeof(text));
    ShowItem(menu, IDC_HOTKEY, ItemLook{HotKeyRegistered(), HotKeyRefused(), text});
}

// Checked while the desk listens; the text says why it cannot.
void ShowRemoteControl(HMENU menu)
{
    ShowItem(menu, IDC_REMOTE_OSC, ItemLook{OscServerRunning(), false, OscMenuItemText()});
}

// Undo and Redo name the step they would take, greyed when there is none.
void ShowUndoItem(HMENU menu, UINT command, bool redo, bool can)
{
    std::wstring text = WideText(UndoMenuText(redo));
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STRING;
    item.dwTypeData = const_cast<wchar_t*>(text.c_str());
    SetMenuItemInfoW(menu, command, FALSE, &item);
    EnableMenuItem(menu, command, MF_BYCOMMAND | (can ? MF_ENABLED : MF_GRAYED));
}

void ShowUndo(HMENU menu) { ShowUndoItem(menu, IDC_UNDO, false, CanUndo()); }
void ShowRedo(HMENU menu) { ShowUndoItem(menu, IDC_REDO, true, CanRedo()); }

// One row: an item of a pop-up (the first of its group), and what sets it and its group.
struct MenuRow {
    UINT command;
    void (*show)(HMENU popup);
};

const MenuRow MenuRows[] = {
    {IDC_UNDO, ShowUndo},                  // "&File": the step undo takes back, greyed when none
    {IDC_REDO, ShowRedo},                  // "&File": the step redo does again, greyed when none
    {IDC_PRESET_SAVE, ShowPresetsMenu},    // "&File", "&Presets": the presets' items and the radio mark
    {IDC_WHEEL_1, ShowWheelMenu},          // "&Config", "&Mouse Wheel": the step's mark
    {IDC_LATENCY_48, ShowLatencyMenu},     // "&Config", "&Latency": the latency's mark
    {IDC_RATE_LOCK, ShowSampleRateMenu},   // "&SampleRate": the lock's text, the rates' greying and mark
    {IDC_ZOOM_AUTO, ShowZoom},             // "&Config", "&Zoom": the choice's mark
    {IDC_HOTKEY, ShowHotKey},              // "&Config"
    {IDC_REMOTE_OSC, ShowRemoteControl},   // "&Config"
};

}  // namespace

bool MenuHolds(HMENU popup, UINT command)
{
    return popup && GetMenuState(popup, command, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

void ShowMenuState(HMENU popup)
{
    for (const MenuRow& row : MenuRows) {
        if (MenuHolds(popup, row.command)) row.show(popup);
    }
}
