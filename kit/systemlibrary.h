// System libraries that the program loads at run time (a call that older versions of Windows
// lack), taken from the system folder alone: never a file of the same name beside the
// program or in the current folder, which anybody who can write there could have planted.
#pragma once

#include <windows.h>

// The library `name` ("shcore.dll") of the system folder, loaded; null when it is not there.
// Where the loader knows LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows 8, and Vista and 7 with the
// update that brought AddDllDirectory) it searches the system folder alone; elsewhere the
// library is named by its full path in the system folder, and its own imports are looked
// for there first.
HMODULE LoadSystemLibrary(const wchar_t* name);
