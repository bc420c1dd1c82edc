// Town Square's houses and street lamps: preloaded artefact and lamp models (loaded at
// 0.012, so a file unit is 0.012 cm and a model reaches 393 cm either way of its
// origin). A house's origin is half-way up, so that a two-storey house fits; the world
// files place it that far above the ground.
#pragma once

#include "SampleModels.h"

namespace sampledata {

// The artefact slots (World_Common\artifiNN.z) that hold the houses.
inline constexpr int kFirstBuildingArtefact = 100;
inline constexpr int kBuildingKinds = 4;
inline bool IsBuildingArtefact(int n)
{
    return n >= kFirstBuildingArtefact && n < kFirstBuildingArtefact + kBuildingKinds;
}
// Centimetres from a house model's origin down to its ground line, and its stone
// plinth's depth below that line: a house stands level on ground that falls by up to
// the plinth's depth under it.
inline constexpr float kBuildingGroundBelowOrigin = 260;
inline constexpr float kBuildingPlinthDepth = 130;
// Half the width and depth of house kind k, in centimetres (front on -y).
struct BuildingPlan {
    float halfWidth, halfDepth;
};
BuildingPlan BuildingPlanOf(int kind);

// House kind 0..3: a cottage, a shop with an awning, a bakery under a hipped roof, a
// narrow tall house. Doors and windows on the front (-y); the windows are the
// night/day glass, lit after dark.
ZWriteMesh BuildingMesh(int kind);
// Street lamp n (World_Common\lampNN.z): a post with a lantern of night/day glass,
// 3.8 m tall, its foot at the origin; odd numbers a crook with a hanging lantern.
ZWriteMesh StreetLampMesh(int n);

} // namespace sampledata
