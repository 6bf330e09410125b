#include "app/placement.h"

#include "app/mainwnd.h"
#include "kit/kit.h"
#include "kit/skin.h"

HBITMAP BackgroundBitmap = nullptr;

const char PlacementKey[] = "Software\\TARNEX\\Ostra";

namespace {

// The panel's picture size, used when the picture itself cannot be loaded, so that the
// window still opens with room for the panel's controls.
const int PanelWidth = 245;
const int PanelHeight = 369;

}  // namespace

void PlaceMainWindow(HWND hwnd)
{
    BackgroundBitmap = GetSkin(AppInstance, "background");

    SIZE picture = KitBitmapSize(BackgroundBitmap);
    int width = picture.cx > 0 ? picture.cx : PanelWidth;
    int height = picture.cy > 0 ? picture.cy : PanelHeight;

    // Each frame metric once: the window is sized for its picture, not resizable.
    int frameX = 2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXFRAME);
    int frameY = 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                 GetSystemMetrics(SM_CYMENU);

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

    MoveWindow(hwnd, x, y, width + frameX, height + frameY, FALSE);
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
    HKEY key;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, PlacementKey, &key) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD got = size;
        LONG status = RegQueryValueExA(key, name, nullptr, &type, static_cast<BYTE*>(out), &got);
        RegCloseKey(key);
        // A shorter value would fill only part of out: it counts as missing.
        if (status == ERROR_SUCCESS && type == REG_BINARY && got == size) return 1;
    }
    CopyMemory(out, defaultValue, size);
    return 0;
}

void WriteRegistryBinary(const char* name, const void* data, DWORD size)
{
    HKEY key;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, PlacementKey, &key) != ERROR_SUCCESS) return;
    RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}
