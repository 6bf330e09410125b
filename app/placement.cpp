#include "app/placement.h"

#include "app/mainwnd.h"
#include "app/userprefs.h"
#include "app/zoom.h"
#include "kit/kit.h"
#include "kit/skin.h"
#include "kit/zoom.h"

HBITMAP BackgroundBitmap = nullptr;

namespace {

// The panel's picture size, used when the picture itself cannot be loaded, so that the
// window still opens with room for the panel's controls.
const int PanelWidth = 245;
const int PanelHeight = 369;

}  // namespace

SIZE PanelPictureSize()
{
    SIZE picture = KitBitmapSize(BackgroundBitmap);
    if (picture.cx <= 0) picture.cx = PanelWidth;
    if (picture.cy <= 0) picture.cy = PanelHeight;
    return picture;
}

void PlaceMainWindow(HWND hwnd)
{
    BackgroundBitmap = GetSkin(AppInstance, "background");

    // The client area is the picture at the window's zoom; the frame, caption and menu bar
    // around it are sized for the window's DPI, each once: the window is not resizable.
    SIZE picture = PanelPictureSize();
    int zoom = MainZoom();
    int width = zoom * picture.cx;
    int height = zoom * picture.cy;

    int screenX = GetSystemMetrics(SM_CXSCREEN);
    int screenY = GetSystemMetrics(SM_CYSCREEN);
    int centredX = (screenX - width) / 2;
    int centredY = (screenY - height) / 2;

    int x = centredX;
    int y = centredY;
    ReadRegistryBinary("WinX", &centredX, &x, sizeof(x));
    ReadRegistryBinary("WinY", &centredY, &y, sizeof(y));

    // Unsigned comparison: a negative coordinate counts as off the screen.
    if (static_cast<unsigned>(x) > static_cast<unsigned>(screenX - width)) x = centredX;
    if (static_cast<unsigned>(y) > static_cast<unsigned>(screenY - height)) y = centredY;

    SizeMainWindow(hwnd, x, y);
}

void SizeMainWindow(HWND hwnd, int x, int y)
{
    SIZE picture = PanelPictureSize();
    int zoom = MainZoom();
    KitFitWindowToClient(hwnd, x, y, zoom * picture.cx, zoom * picture.cy, MainWindowStyle, 0, TRUE,
                         MainZoomHost.dpi);
}

void SavePlacement(HWND hwnd)
{
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    LONG left = rc.left;
    LONG top = rc.top;
    WriteRegistryBinary("WinX", &left, sizeof(left));
    WriteRegistryBinary("WinY", &top, sizeof(top));
}

int ReadRegistryBinary(const char* name, const void* defaultValue, void* out, DWORD size)
{
    // A shorter value would fill only part of out: it counts as missing.
    if (ReadProgramValue(HKEY_LOCAL_MACHINE, name, REG_BINARY, out, size) == static_cast<LONG>(size)) return 1;
    CopyMemory(out, defaultValue, size);
    return 0;
}

void WriteRegistryBinary(const char* name, const void* data, DWORD size)
{
    HKEY key;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, ProgramKey, &key) != ERROR_SUCCESS) return;
    RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}
