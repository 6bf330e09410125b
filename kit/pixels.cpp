// Pictures composed in memory.
#include "kit/pixels.h"

#include <stdint.h>

#include "kit/kit.h"

namespace {

// Keeps the three colour bytes of each pixel and clears the fourth.
const DWORD ColourBits = 0x00FFFFFF;

}  // namespace

// On failure the picture stays empty: width and height are set only once the memory is had, so a
// failed picture keeps a null pointer and 0 x 0.
bool KitPixels::Allocate(int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0) return false;
    // Checked by division before multiplying, so the byte count itself can never overflow size_t.
    if (static_cast<size_t>(pictureWidth) > SIZE_MAX / sizeof(DWORD) / static_cast<size_t>(pictureHeight)) return false;
    size_t count = static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight);
    pixels = static_cast<DWORD*>(HeapAlloc(GetProcessHeap(), 0, count * sizeof(DWORD)));
    if (!pixels) return false;
    width = pictureWidth;
    height = pictureHeight;
    return true;
}

KitPixels::KitPixels(int pictureWidth, int pictureHeight, DWORD colour)
{
    // A failed allocation leaves an empty picture and skips the fill.
    if (!Allocate(pictureWidth, pictureHeight)) return;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t n = 0; n < count; ++n) pixels[n] = colour;
}

KitPixels::KitPixels(HDC dc, HBITMAP bitmap)
{
    SIZE size = KitBitmapSize(bitmap);
    if (!Allocate(size.cx, size.cy)) return;
    BITMAPINFO info = KitPictureInfo(width, height);
    // Fewer rows read than the height count as failure: the memory is freed and the picture left
    // as empty as after a failed allocation.
    if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS) != height) {
        HeapFree(GetProcessHeap(), 0, pixels);
        pixels = nullptr;
        width = height = 0;
        return;
    }
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t n = 0; n < count; ++n) pixels[n] &= ColourBits;
}

KitPixels::~KitPixels()
{
    if (pixels) HeapFree(GetProcessHeap(), 0, pixels);
}

void KitPixels::Paste(const KitPixels& other, int x, int y)
{
    if (!pixels || !other.pixels) return;
    // The overlap, in 64 bits: a picture placed far off overlaps nothing.
    long long left = x < 0 ? 0 : x;
    long long top = y < 0 ? 0 : y;
    long long right = static_cast<long long>(x) + other.width;
    long long bottom = static_cast<long long>(y) + other.height;
    if (right > width) right = width;
    if (bottom > height) bottom = height;
    // Example: a 4 x 4 picture pasted at (-1, 2) into a 10 x 3 one fills columns 0 to 2 of row 2,
    // read from column 1 of its row 0. An empty overlap runs no rows.
    for (long long row = top; row < bottom; ++row) {
        const DWORD* from = other.pixels + (row - y) * other.width + (left - x);
        DWORD* to = pixels + row * width + left;
        for (long long column = left; column < right; ++column) *to++ = *from++;
    }
}

void KitPixels::CopyTo(HDC target, int x, int y) const
{
    if (!pixels) return;
    BITMAPINFO info = KitPictureInfo(width, height);
    SetDIBitsToDevice(target, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS);
}
