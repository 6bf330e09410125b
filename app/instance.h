// One program per logon session. Two would each hold the card and a shadow of its settings
// record and overwrite each other's changes, so a later start hands over to the running
// program: it shows that program's panel and ends without opening the device.
#pragma once

#include <windows.h>

// Makes this process the program of the logon session and returns true. When another
// process already is, shows that program's panel as a press on its tray icon would and
// returns false; if that program is still starting, waits a few seconds for its window,
// and if it ends meanwhile, this process takes its place.
bool ClaimInstance(HINSTANCE instance);

// Gives the claim up at the program's end.
void ReleaseInstance();
