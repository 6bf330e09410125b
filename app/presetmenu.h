// The desk's presets (mixer/presets.h): what the desk knows of the folder, the "&Presets"
// pop-up of the File menu with its commands, and the preset in force for the menu's radio
// mark, the tray tip and the remote control. Every change the commands make takes the
// remote-request road (TakeRemoteRequest): a recall is one set of the preset's values, a
// store and a delete are requests about the preset's file, as from ostractl.
//
// The folder is read again when the File menu or the pop-up opens, and after every request
// about a preset by any road; a file changed by hand in between is seen then.
#pragma once

#include <windows.h>

#include <string>

#include "remote/oscaddresses.h"

// At the start and after every request about a preset: the folder read again; the tray tip
// and the remote control's subscribers then hear of a preset in force that changed.
void ReadPresetsAgain();

// The preset whose settings the working record equals; "" for none.
std::string CurrentPresetName();

// A preset's name as its file in the folder spells it, when there is one of the name (without
// regard to case); else the name stays as it was.
void PresetSpelling(std::string* name);

// A name as a menu item shows it: each '&' doubled.
std::string MenuItemName(const std::string& name);

// The presets for the remote control: pointers that hold until the presets are read again.
void PresetsForOsc(OscPresets* presets);

// The menu table's row of the "&Presets" pop-up (app/menustate.h): its items made from the
// folder (at most nine numbered, the others in "&More"; "&Delete preset" with every name),
// the radio mark on the preset in force.
void ShowPresetsMenu(HMENU popup);

// A command of the pop-up or of Ctrl+1 to Ctrl+9 (fromKeys: the nine first presets as the
// folder holds them now; from the menu, as it showed them): true when it was one.
bool PresetCommand(HWND window, int id, bool fromKeys);

// Recalls a preset as the menu does: a file that cannot be read, or is no preset, changes
// nothing and shows one message box naming the file and the line; a latency that the driver
// refuses shows the latency warning.
void RecallPresetFromMenu(HWND window, const std::string& name);

// How the desk shows the presets' folder: the shell opens it, unless a test sets its own.
extern void (*ShowPresetsFolder)(const std::wstring& folder);
