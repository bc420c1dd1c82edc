#include "SampleTownSquare.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "SampleBuildings.h"
#include "SampleTrees.h"
#include "SampleWorldFiles.h"
#include "SampleWorlds.h"

namespace sampledata {

namespace {

constexpr int kCells = 256;
constexpr float kCell = 32;

const SampleGround& TownGround()
{
    static const SampleGround ground = MakeSampleGround(0);
    return ground;
}

float HeightAtVertex(int c, int r)
{
    c = std::clamp(c, 0, kCells - 1), r = std::clamp(r, 0, kCells - 1);
    return 2.0f * TownGround().height[static_cast<std::size_t>(c + kCells * r)];
}

// The road band of the ground's overlay runs where column and row are within 3.
float CellsFromRoad(float x, float y) { return std::fabs(x / kCell + y / kCell) / std::sqrt(2.0f); }

// The houses face the plaza's middle: their fronts are on -y.
float FacingPlaza(float x, float y) { return std::atan2(kTownPlazaX - x, -(kTownPlazaY - y)); }

struct HouseSpot {
    int kind;
    float x, y;
};
// South (a cottage), south-west (the shop), east (the bakery), north-east (the tall
// house): where the ground under each falls by less than its plinth.
constexpr HouseSpot kHouseSpots[] = {{0, 4096, -4990}, {1, 3640, -4870}, {2, 5010, -4200}, {3, 4546, -3330}};

// Ground heights under a house's plan, turned to its heading: lowest and highest.
std::pair<float, float> GroundUnder(const HouseSpot& h, float angle)
{
    const BuildingPlan plan = BuildingPlanOf(h.kind);
    float lo = 1e9f, hi = -1e9f;
    const float ca = std::cos(angle), sa = std::sin(angle);
    constexpr int kSteps = 40;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            const float u = plan.halfWidth * (2.0f * static_cast<float>(i) / kSteps - 1);
            const float v = plan.halfDepth * (2.0f * static_cast<float>(j) / kSteps - 1);
            const float z = SampleGroundZ(h.x + u * ca - v * sa, h.y + u * sa + v * ca);
            lo = std::min(lo, z), hi = std::max(hi, z);
        }
    return {lo, hi};
}

} // namespace

float OutsidePlan(const TownPiece& house, float x, float y)
{
    const BuildingPlan plan = BuildingPlanOf(house.kind);
    const float dx = x - house.x, dy = y - house.y, ca = std::cos(house.angle), sa = std::sin(house.angle);
    const float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
    return std::max(std::fabs(u) - plan.halfWidth, std::fabs(v) - plan.halfDepth);
}

namespace {

bool NearAny(const std::vector<TownPiece>& pieces, float x, float y, float distance)
{
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const TownPiece& p) { return std::hypot(p.x - x, p.y - y) < distance; });
}

} // namespace

float SampleGroundZ(float x, float y)
{
    const float c = std::clamp(x / kCell, 0.0f, kCells - 1.001f), r = std::clamp(-y / kCell, 0.0f, kCells - 1.001f);
    const int c0 = static_cast<int>(c), r0 = static_cast<int>(r);
    const float fc = c - static_cast<float>(c0), fr = r - static_cast<float>(r0);
    const float top = HeightAtVertex(c0, r0) * (1 - fc) + HeightAtVertex(c0 + 1, r0) * fc;
    const float bottom = HeightAtVertex(c0, r0 + 1) * (1 - fc) + HeightAtVertex(c0 + 1, r0 + 1) * fc;
    return top * (1 - fr) + bottom * fr;
}

std::vector<TownPiece> TownSquareHouses()
{
    std::vector<TownPiece> out;
    for (const HouseSpot& h : kHouseSpots) {
        const float angle = FacingPlaza(h.x, h.y);
        const float ground = GroundUnder(h, angle).second; // level with the highest ground
        out.push_back({"building", h.x, h.y, ground + kBuildingGroundBelowOrigin, angle, "ZMeshIndex",
                       std::to_string(kFirstBuildingArtefact + h.kind), h.kind});
    }
    return out;
}

std::vector<TownPiece> TownSquareLamps()
{
    // Round the paving's edge, off the road (south-east and north-west) and the start
    // place (north).
    std::vector<TownPiece> out;
    const float bearings[] = {115, 180, 220, 265};
    for (size_t i = 0; i < std::size(bearings); ++i) {
        const float a = bearings[i] * 3.14159265f / 180;
        const float x = kTownPlazaX + (kTownPlazaRadius - 30) * std::sin(a),
                    y = kTownPlazaY + (kTownPlazaRadius - 30) * std::cos(a);
        const int model = static_cast<int>(i % 2);
        out.push_back({"street_lamp", x, y, SampleGroundZ(x, y), a, "ZMeshIndex", std::to_string(200 + model), model});
    }
    return out;
}

std::vector<TownPiece> TownSquareTrees()
{
    const std::vector<TownPiece> houses = TownSquareHouses();
    std::vector<TownPiece> out;
    const int kinds = static_cast<int>(std::size(kSampleTreeKinds));
    auto tryPlace = [&](float x, float y) {
        if (CellsFromRoad(x, y) < 7) return;
        if (std::hypot(x - kTownPlazaX, y - kTownPlazaY) < kTownPlazaRadius + 140) return;
        if (std::fabs(x - kTownPlazaX) < 420 && y > kTownPlazaY + 300) return; // the view south from the start place
        for (const SampleFlock& f : kSampleFlocks)
            if (std::hypot(f.x - x, f.y - y) < 220) return;
        for (const TownPiece& h : houses)
            if (OutsidePlan(h, x, y) < 120) return;
        // On dry, not too steep ground.
        float lo = 1e9f, hi = -1e9f;
        for (float dx : {-60.0f, 60.0f})
            for (float dy : {-60.0f, 60.0f}) {
                const float z = SampleGroundZ(x + dx, y + dy);
                lo = std::min(lo, z), hi = std::max(hi, z);
            }
        if (lo <= 2.0f * (kSampleWaterHeight + 2) || hi - lo > 40) return;
        if (NearAny(out, x, y, 260)) return;
        const int n = static_cast<int>(out.size());
        const int kind = (n * 5 + n / kinds) % kinds;
        out.push_back({kSampleTreeKinds[kind].name, x, y, SampleGroundZ(x, y), static_cast<float>(n) * 0.7f, "TreeAge",
                       std::to_string(12 + (n * 7) % 16), kind});
    };
    // Two trees on the paving, in the view south from the start place: an oak to the
    // east, a cherry beyond the sitting corner to the west.
    out.push_back({"oak", 4330, -3930, SampleGroundZ(4330, -3930), 0.4f, "TreeAge", "15", 0});
    out.push_back({"cherry", 3950, -4310, SampleGroundZ(3950, -4310), 1.1f, "TreeAge", "17", 3});
    // Rings round the plaza, the first just off the paving, each turned a little from
    // the last.
    for (int ring = 0; ring < 5; ++ring) {
        const float radius = ring == 0 ? 600 : 680 + 330 * static_cast<float>(ring - 1);
        const int steps = ring == 0 ? 24 : 14 + 4 * ring;
        for (int s = 0; s < steps; ++s) {
            const float a =
                6.2831853f * (static_cast<float>(s) + 0.5f * static_cast<float>(ring)) / static_cast<float>(steps);
            tryPlace(kTownPlazaX + radius * std::sin(a), kTownPlazaY + radius * std::cos(a));
        }
    }
    // Along the lake's north-east shore.
    for (int s = 0; s < 10; ++s) {
        const float a = 0.2f + 0.17f * static_cast<float>(s);
        tryPlace(1920 + 1450 * std::sin(a), -6080 + 1450 * std::cos(a));
    }
    return out;
}

} // namespace sampledata
