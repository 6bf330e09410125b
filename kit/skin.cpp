// The skin cache: each bitmap resource is loaded once under the name it was asked for and
// shared by every control that shows it; all of them are deleted once, at the kit's end.
#include "kit/skin.h"

#include "kit/kit.h"

SkinEntry SkinCache[SkinCacheSize];

namespace {

const int SkinNameCapacity = sizeof(SkinCache[0].name);

SkinEntry* FindSkin(const char* name)
{
    for (int i = 0; i < SkinCacheSize; ++i) {
        if (lstrcmpA(SkinCache[i].name, name) == 0) return &SkinCache[i];
    }
    return nullptr;
}

SkinEntry* FirstFreeSkin()
{
    for (int i = 0; i < SkinCacheSize; ++i) {
        if (!SkinCache[i].bitmap) return &SkinCache[i];
    }
    return nullptr;
}

void ReportMissingSkin(const char* name)
{
    KitTrace("%s", name);
    MessageBoxA(nullptr, name, "NotFound", MB_OK);
}

}  // namespace

HBITMAP GetSkin(HINSTANCE module, const char* name)
{
    // An empty name would match every unused entry; like a null one, it names no skin.
    if (!name || !name[0]) return nullptr;

    if (SkinEntry* known = FindSkin(name)) return known->bitmap;

    // With every entry holding a bitmap there is nowhere to keep a new one, and a bitmap
    // nobody keeps would never be deleted: the skin is reported missing instead.
    SkinEntry* entry = FirstFreeSkin();
    if (!entry) {
        ReportMissingSkin(name);
        return nullptr;
    }

    // Loaded as a DIB section: the pixels of the resource as LoadBitmapA gives them on a 24- or
    // 32-bit display, but a device-independent bitmap is selected into a memory DC without
    // the system checking it against the display's format. Under Wine that check costs
    // several round trips to its server, on every copy that a control draws.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) ReportMissingSkin(name);

    // A name too long for the entry is kept under the empty name, which no lookup matches:
    // its bitmap is still deleted at the end, but a shortened name could later be taken for
    // another skin's.
    if (lstrlenA(name) < SkinNameCapacity) {
        lstrcpynA(entry->name, name, SkinNameCapacity);
    } else {
        entry->name[0] = '\0';
    }
    entry->bitmap = bitmap;
    return bitmap;
}

void ReleaseSkins()
{
    for (int i = 0; i < SkinCacheSize; ++i) {
        DeleteObject(SkinCache[i].bitmap);
        SkinCache[i].bitmap = nullptr;
        ZeroMemory(SkinCache[i].name, sizeof(SkinCache[i].name));
    }
}
