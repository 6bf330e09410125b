// Static image. WM_SETICON looks the named bitmap up in the skin cache and shows it at
// once; a paint copies it again.
#include "kit/static.h"

#include "kit/kit.h"
#include "kit/skin.h"

const char StaticClassName[] = "Zel_StaticClass";

namespace {

LRESULT StaticSetImage(HWND window, StaticState* state, const char* name)
{
    state->image = GetSkin(KitInstance, name);
    KitDrawNow(window, DrawStatic);
    return 0;
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    StaticState* state = KitState<StaticState>(window);
    if (!state && message != WM_CREATE) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return KitCreateState(window, sizeof(StaticState));
    case WM_DESTROY:
        KitFreeState(window);
        return 0;
    case WM_SETICON:
        return StaticSetImage(window, state, reinterpret_cast<const char*>(lParam));
    case WM_PAINT:
        KitPaint(window, DrawStatic);
        return 0;
    case WM_ERASEBKGND:
        return KitEraseAnswer;
    case WM_GETDLGCODE:
        return KitDialogCodeAnswer;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void DrawStatic(const StaticState* state, HDC dc, const RECT* client)
{
    KitTrace("Zel_DrawStatic\n");
    if (!state) return;
    KitBlit(dc, 0, 0, client->right - client->left, client->bottom - client->top, state->image, 0, 0);
}
