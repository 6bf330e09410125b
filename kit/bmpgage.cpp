// Bitmap gauge. Every SBM_SETPOS repaints at once into the window's own DC.
#include "kit/bmpgage.h"

#include "kit/kit.h"

const char BmpGageClassName[] = "Zel_BmpGageClass";

namespace {

const int FullPercent = 100;

LRESULT GageSetPos(HWND window, BmpGageState* state, WPARAM wParam)
{
    state->percent = static_cast<int>(wParam);
    KitDrawNow(window, DrawBmpGage);
    return 0;
}

}  // namespace

LRESULT CALLBACK BmpGageWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BmpGageState* state = KitState<BmpGageState>(window);
    if (!state && message != WM_CREATE) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return KitCreateState(window, sizeof(BmpGageState));
    case WM_DESTROY:
        KitFreeState(window);
        return 0;
    case WM_PAINT:
        KitPaint(window, DrawBmpGage);
        return 0;
    case WM_ERASEBKGND:
        return KitEraseAnswer;
    case WM_GETDLGCODE:
        return KitDialogCodeAnswer;
    case SBM_SETPOS:
        return GageSetPos(window, state, wParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int GageFillWidth(int width, int percent)
{
    if (percent < 0) percent = 0;
    if (percent > FullPercent) percent = FullPercent;
    return static_cast<int>(static_cast<long long>(width) * percent / FullPercent);
}

void DrawBmpGage(const BmpGageState* state, HDC dc, const RECT* client)
{
    if (!state) return;
    KitTrace("Zel_DrawGage\n");
    HBRUSH fill = CreateSolidBrush(GageFillColor);
    HBRUSH rest = CreateSolidBrush(GageRestColor);
    int split = client->left + GageFillWidth(client->right - client->left, state->percent);

    HGDIOBJ previous = SelectObject(dc, fill);
    Rectangle(dc, client->left, client->top, split, client->bottom);
    SelectObject(dc, rest);
    // One column left of the fill's right edge: the two outlines share it.
    Rectangle(dc, split - 1, client->top, client->right, client->bottom);
    SelectObject(dc, previous);

    DeleteObject(rest);
    DeleteObject(fill);
}
