// What the world map window shows besides its picture: the title naming the zone and
// the town of the current world, and the arrow at the local avatar's place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/PortalList.h"

// "<zone> / <town>" for a world code: written with ten digits at least, its third
// digit minus one is the zone and its fifth digit minus one the town. The town is the
// list's entry "z<zone>_t<town>"; the zone is the first entry leading to the town's
// page (key field 1 equal to the town entry's field 0). Each shows its display name,
// else its title. Empty when either entry is missing.
std::string WorldMapTitle(const PortalList& list, int64_t worldCode);

struct MapPoint {
    int x = 0;
    int y = 0;
};
// Three closed outlines of eight points each.
using MapArrow = std::array<std::array<MapPoint, 8>, 3>;

// The avatar's arrow in the window: the outlines turned by the negated facing angle
// (radians) about the avatar's map place (x / 32 + 6, -ground / 32 + title bar height).
MapArrow WorldMapArrow(float avatarX, float avatarGround, float facing, int titleBarHeight);
