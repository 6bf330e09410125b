// Pictures composed in memory: the pixels of bitmaps read once, combined by plain copies in
// memory, and shown with one copy to the target. The same pixels as copies between memory
// device contexts, without a device context or a bitmap made for every drawing (each of
// those costs Wine a round trip to its server).
#pragma once

#include <windows.h>

// A picture of 32-bit colours (0x00RRGGBB), row by row from the top, on the process heap.
// pixels is null when the picture is empty or its memory could not be had.
struct KitPixels {
    DWORD* pixels = nullptr;
    int width = 0;
    int height = 0;

    // width x height pixels of the colour.
    KitPixels(int pictureWidth, int pictureHeight, DWORD colour);
    // The whole of the bitmap, colours only (a fourth byte is dropped), read through dc's
    // colour format; empty for a null bitmap or a failed read.
    KitPixels(HDC dc, HBITMAP bitmap);
    ~KitPixels();
    KitPixels(const KitPixels&) = delete;
    KitPixels& operator=(const KitPixels&) = delete;

    // Copies all of other with its top-left corner at (x, y), as far as it falls inside.
    void Paste(const KitPixels& other, int x, int y);
    // Shows the picture at (x, y) of target.
    void CopyTo(HDC target, int x, int y) const;

private:
    bool Allocate(int pictureWidth, int pictureHeight);
};
