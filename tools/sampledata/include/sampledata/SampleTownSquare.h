// What stands round Town Square's plaza on world 0: the houses and street lamps (Z-mesh
// scenery choosing a preloaded model by number) and the trees of every sample kind
// round the plaza and along the lake, each on the ground, off the road, the water,
// the plaza and the houses, and clear of the view south from the start place.
#pragma once

#include <string>
#include <vector>

namespace sampledata {

struct TownPiece {
    std::string item;       // the template: "building", "street_lamp" or a tree kind
    float x, y, z, angle;   // world place and heading (radians)
    std::string key, value; // "ZMeshIndex" with the model slot, or "TreeAge"
    int kind = 0;           // house kind, lamp model or tree kind index
};

inline constexpr float kTownPlazaX = 4096, kTownPlazaY = -4096, kTownPlazaRadius = 448;

// World 0's ground height (z) at a point, from the sample height map.
float SampleGroundZ(float x, float y);
std::vector<TownPiece> TownSquareHouses();
std::vector<TownPiece> TownSquareLamps();
std::vector<TownPiece> TownSquareTrees();
// How far a point lies outside a house's plan (negative inside it), in centimetres.
float OutsidePlan(const TownPiece& house, float x, float y);

} // namespace sampledata
