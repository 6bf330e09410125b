// Skin bitmaps by resource name, loaded once and shared by every control that shows them.
#pragma once

#include <windows.h>

struct SkinEntry {
    char name[32];   // as the caller wrote it; empty when never used or released
    HBITMAP bitmap;  // null when free or when the load failed
};

const int SkinCacheSize = 256;
extern SkinEntry SkinCache[SkinCacheSize];

// The bitmap of a name from module's resources, or null; owned by the cache.
HBITMAP GetSkin(HINSTANCE module, const char* name);

// Deletes every bitmap and empties every entry.
void ReleaseSkins();
