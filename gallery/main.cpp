// Entry of the kit gallery.
#include <windows.h>

#include "gallery/gallery.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) { return GalleryMain(instance, show); }
