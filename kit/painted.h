// "Has the window painted?": a question that the scripts which take pictures of the
// program's windows (tools/run and tools/screenshot, through tools/ostra-show) ask the desk's
// and the kit gallery's main windows, so that no picture is taken of a window that has not
// painted yet (on a cold start of a loaded machine that may take seconds).
//
// The question is the registered message named KitPaintedQueryName, wParam and lParam 0,
// sent from any process (SendMessageTimeout). The window first paints whatever waits to be
// painted, itself and every control on it, then answers 1 when it is visible, 0 when it is
// hidden. It changes nothing else: a user never sends it.
#pragma once

#include <windows.h>

const char KitPaintedQueryName[] = "OSTRA painted query";

// Whether a message is the question (the name is registered at the first call).
bool KitIsPaintedQuery(UINT message);

// The window's answer, as above.
LRESULT KitAnswerPaintedQuery(HWND window);
