// Bitmap gauge. Every SBM_SETPOS repaints at once into the window's own DC.
#include "kit/bmpgage.h"

#include <oleacc.h>
#include <stdio.h>

#include "kit/access.h"

#include "kit/kit.h"
#include "kit/window.h"

const char BmpGageClassName[] = "Zel_BmpGageClass";

namespace {

const int FullPercent = 100;

LRESULT GageSetPos(HWND window, BmpGageState* state, WPARAM wParam)
{
    // The value is stored unclamped. GageFillWidth clamps it when the gauge is drawn and when its
    // value is read, so 150 draws a full bar and reads "100%".
    state->percent = static_cast<int>(wParam);
    KitDrawNow(window, DrawBmpGage);
    return 0;
}

LRESULT BmpGageMessage(HWND window, BmpGageState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return GageSetPos(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

const KitBehaviour BmpGageBehaviour = KitBehaviourOf<BmpGageState, DrawBmpGage, BmpGageMessage>();

namespace {

// The filled share, as the gauge shows it: "40%".
bool GageValue(const void* record, long, const KitValueLaw*, char* text, size_t size)
{
    // With a width of 100 the fill width is just the clamped percent: 40 gives 100 x 40 / 100 =
    // 40, and -5 gives 0.
    int percent = GageFillWidth(FullPercent, static_cast<const BmpGageState*>(record)->percent);
    snprintf(text, size, "%d%%", percent);
    return true;
}

}  // namespace

const KitAccessInfo BmpGageAccess = KitAccessOf(ROLE_SYSTEM_PROGRESSBAR).ValueBy(GageValue);

int GageFillWidth(int width, int percent)
{
    if (percent < 0) percent = 0;
    if (percent > FullPercent) percent = FullPercent;
    // The product is widened to long long so that a wide client cannot overflow int. For example,
    // width 250 at 33 percent gives 8250 / 100 = 82.
    return static_cast<int>(static_cast<long long>(width) * percent / FullPercent);
}

void DrawBmpGage(const BmpGageState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    KitTrace("Zel_DrawGage\n");
    HBRUSH fill = CreateSolidBrush(GageFillColor);
    HBRUSH rest = CreateSolidBrush(GageRestColor);
    // split is an absolute x coordinate. For a client with left 10, width 200 and 40 percent,
    // split is 10 + 80 = 90.
    int split = client->left + GageFillWidth(client->right - client->left, state->percent);

    HGDIOBJ previous = SelectObject(dc, fill);
    Rectangle(dc, client->left, client->top, split, client->bottom);
    SelectObject(dc, rest);
    // One column left of the fill's right edge: the two outlines share it.
    Rectangle(dc, split - 1, client->top, client->right, client->bottom);
    // The previous brush goes back into the DC before both brushes are deleted, because GDI
    // refuses to delete an object still selected into a DC.
    SelectObject(dc, previous);

    DeleteObject(rest);
    DeleteObject(fill);
}
