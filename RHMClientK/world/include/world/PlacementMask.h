// The masks behind the water and present maps: built from the terrain's base tiles
// and the ground footprints of the world's objects, one byte per 32-unit cell
// (column c = x / 32, row r = -y / 32, row 0 at the top).
#pragma once

#include <vector>

#include "platform/Types.h"

struct FootprintBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// What the masks read of the current world.
class IPlacementSource {
public:
    virtual ~IPlacementSource() = default;
    virtual int BaseTile(int column, int row) = 0;
    virtual bool IsWaterTile(int tile) = 0;
    // The world boxes of the items of the object tree and of the quadtree objects
    // that are not sprite items.
    virtual std::vector<FootprintBox> Footprints() = 0;
};

// An n x n mask: 255, 0 on water tiles, 255 again under every footprint (cut to the
// mask). Empty for n outside 1..256.
std::vector<BYTE> BuildWaterMask(int n, IPlacementSource& source);
// The same at 256 x 256, with base tiles below 2 or equal to 31 as 0 as well.
std::vector<BYTE> BuildPresentMask(IPlacementSource& source);
