// The dialog of "&Save current settings as...": a labelled name field, OK and Cancel, standard
// controls that a screen reader reads and the keyboard works (Tab, Enter, Esc). Its controls
// come from dialog IDD_PRESET_NAME; the desk lays them out itself at the panel's zoom, with a
// font of the zoom's size, so that at zoom Z the dialog is its 1x layout with every place and
// size times Z. A bad name is refused in the dialog with the reason; a name that a preset
// already has asks before it replaces it.
#pragma once

#include <windows.h>

#include <string>

// The places and sizes of the dialog's controls in its client area, and its font's height
// (a character height in pixels, as LOGFONT's negative lfHeight), at a zoom.
struct PresetDialogLayout {
    SIZE client;
    RECT label;
    RECT field;
    RECT ok;
    RECT cancel;
    int fontHeight;
};
PresetDialogLayout PresetDialogLayoutAt(int zoom);

// Asks for a preset's name, the field filled with `name` first. True, with the chosen name
// (UTF-8) in `name`, when the user pressed OK on a good name (and agreed to replace a preset
// of that name); false for Cancel.
bool AskPresetName(HWND owner, int zoom, std::string* name);

// The dialog's caption, by which it is found.
extern const char PresetDialogCaption[];
