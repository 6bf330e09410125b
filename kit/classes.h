// The kit's 21 classes: the registration table, the one place that lists them, and the
// start and end of the kit.
#pragma once

#include <windows.h>

struct KitClassInfo;

// Sets KitInstance, registers every kit class in table order and creates KitFont. False
// when the system refused a class (every other class is registered all the same).
bool KitStartup(HINSTANCE instance);
// Unregisters the classes in the same order, releases the skin bitmaps, deletes KitFont.
void KitShutdown();

// Number of classes in the registration table, and their names and rows in registration
// order; null for an index outside the table.
int KitClassCount();
const char* KitClassName(int index);
const KitClassInfo* KitClassRow(int index);
