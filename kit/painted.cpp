/*
 * Recognises the painted question and answers it after flushing any pending paints.
 */
#include "kit/painted.h"

bool KitIsPaintedQuery(UINT message)
{
    // Registered at the first call; 0, a failed registration, matches nothing.
    static const UINT query = RegisterWindowMessageA(KitPaintedQueryName);
    return query != 0 && message == query;
}

LRESULT KitAnswerPaintedQuery(HWND window)
{
    if (!IsWindowVisible(window)) return 0;
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 1;
}
