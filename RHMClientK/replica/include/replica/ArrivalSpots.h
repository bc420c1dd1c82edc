// Where somebody arriving in a place stands: the spot asked for, unless somebody or
// something already stands within reach of it; then the nearest free spot around it,
// so that no two avatars stand inside each other.
#pragma once

#include <vector>

#include "radedoziraze/DRVector.h"

namespace in_stage_client {

// How far apart on the ground two standing avatars keep: an avatar's width and a
// little room between them.
inline constexpr float kPersonalSpace = 60.0f;

// asked when nothing in taken stands closer than kPersonalSpace to it on the ground;
// otherwise the first free spot on rings some kPersonalSpace apart around it (the nearest
// ring first, each ring walked anticlockwise), at asked's height. Each ring's walk
// starts start spots past the east: two arriving at once, each blind to the other,
// given different starts (their connections' numbers) step to different spots.
C3DVector FreeSpotNear(const C3DVector& asked, const std::vector<C3DVector>& taken, unsigned start = 0);

} // namespace in_stage_client
