/*
 * Helpers for the kit tests: they register named bitmaps in SkinCache for the controls to load,
 * crop and compare drawn pictures, and check posted messages and pending repaints. A skin has to
 * be added before the control that names it is created, as the fixtures' SetUp does.
 */
#include "tests/kit/kit_fixture.h"

#include <vector>

namespace kittest {

HBITMAP AddSkin(const char* name, int width, int height, const std::function<COLORREF(int x, int y)>& paint)
{
    // Each COLORREF, laid out 0x00BBGGRR, is repacked as 0x00RRGGBB, the order of the 32-bit rows
    // passed to CreateBitmap.
    std::vector<DWORD> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = paint(x, y);
            pixels.push_back((DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c));
        }
    }
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, pixels.data());
    if (!bitmap) return nullptr;
    // The first empty slot takes the bitmap, with the name cut to the slot's size; when no slot is
    // free the bitmap is deleted and nullptr returned.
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

// An empty picture counts as all of any colour.
bool AllOf(const testui::Picture& picture, COLORREF color)
{
    for (COLORREF pixel : picture.pixels) {
        if (pixel != color) return false;
    }
    return true;
}

void ExpectPosted(const std::vector<testui::Message>& posted, const std::vector<testui::Message>& expected)
{
    // A size mismatch ends this helper before any fields are compared.
    ASSERT_EQ(posted.size(), expected.size());
    for (size_t i = 0; i < posted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(posted[i].message, expected[i].message);
        EXPECT_EQ(posted[i].wParam, expected[i].wParam);
        EXPECT_EQ(posted[i].lParam, expected[i].lParam);
    }
}

// GetUpdateRect returns nonzero while any part of the window is still marked for repaint.
bool NeedsPaint(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != FALSE; }

}  // namespace kittest
