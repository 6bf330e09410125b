// Static image. WM_SETICON looks the named bitmap up in the skin cache and shows it at
// once; a paint copies it again.
#include "kit/static.h"

#include <oleacc.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/skin.h"
#include "kit/window.h"

const char StaticClassName[] = "Zel_StaticClass";

namespace {

LRESULT StaticSetImage(HWND window, StaticState* state, const char* name)
{
    state->image = GetSkin(KitInstance, name);
    KitDrawNow(window, DrawStatic);
    return 0;
}

LRESULT StaticMessage(HWND window, StaticState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETICON:
        return StaticSetImage(window, state, reinterpret_cast<const char*>(lParam));
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour StaticBehaviour = KitBehaviourOf<StaticState, DrawStatic, StaticMessage>();

const KitAccessInfo StaticAccess = KitAccessOf(ROLE_SYSTEM_GRAPHIC);

void DrawStatic(const StaticState* state, HDC dc, const RECT* client)
{
    KitTrace("Zel_DrawStatic\n");
    if (!state) return;
    KitBlit(dc, 0, 0, client->right - client->left, client->bottom - client->top, state->image, 0, 0);
}
