// Resource ids of the kit gallery, apart from the program's own (res/resource.h).
#pragma once

#define IDS_GALLERY_TITLE 0x1000
