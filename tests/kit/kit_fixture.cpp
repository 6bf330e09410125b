#include "tests/kit/kit_fixture.h"

namespace kittest {

HBITMAP AddSkin(const char* name, int width, int height, const std::function<COLORREF(int x, int y)>& paint)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    DWORD* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = paint(x, y);
            pixels[y * width + x] = (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
        }
    }
    for (SkinEntry& entry : SkinCache) {
        if (!entry.bitmap) {
            lstrcpynA(entry.name, name, sizeof(entry.name));
            entry.bitmap = bitmap;
            return bitmap;
        }
    }
    DeleteObject(bitmap);
    return nullptr;
}

HBITMAP AddSolidSkin(const char* name, int width, int height, COLORREF color)
{
    return AddSkin(name, width, height, [color](int, int) { return color; });
}

testui::Picture Crop(const testui::Picture& picture, int x, int y, int width, int height)
{
    testui::Picture part;
    part.width = width;
    part.height = height;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) part.pixels.push_back(picture.At(column, row));
    }
    return part;
}

bool AllOf(const testui::Picture& picture, COLORREF color)
{
    for (COLORREF pixel : picture.pixels) {
        if (pixel != color) return false;
    }
    return true;
}

bool NeedsPaint(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != FALSE; }

}  // namespace kittest
