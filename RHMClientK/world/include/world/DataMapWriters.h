// Writers of the water and present maps of the data side: the masks of the world
// tables as 8-bit bitmaps (the grey bitmap header, rows bottom first).
#pragma once

#include "world/PlacementMask.h"

// Writes the n x n water mask to the installation path; false for n outside 1..256
// or a file that cannot be created.
bool WriteWaterMap(const char* path, int n, IPlacementSource& source);
// Writes the present mask of world w to "world%d\present.smp".
bool WritePresentMap(int world, IPlacementSource& source);
