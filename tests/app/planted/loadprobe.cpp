// A program of the kit's alone, for the test that plants a library beside it
// (tests/app/systemlibrary_test.cpp): it declares its DPI awareness as the desk does at its
// start, which looks up the system calls that older versions of Windows lack, and ends.
// Unlike the desk, it imports no library whose own imports would take shcore.dll from the
// program's folder under Wine (its shell32 does: Wine keeps no known list of shcore.dll, as
// Windows does), so that what it loads is the program's own doing.
#include <windows.h>

#include "kit/zoom.h"

int main()
{
    KitDeclareDpiAwareness();
    return 0;
}
