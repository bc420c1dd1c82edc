// Town Square's scenery as the sample writes it: every house, lamp and tree stands on
// the ground it is placed on, off the road, the water and the paving's middle, at a
// real size that the model files can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "SampleBuildings.h"
#include "SampleFurnitureModels.h"
#include "SampleTownSquare.h"
#include "SampleTrees.h"
#include "SampleWorlds.h"

namespace {

using namespace sampledata;

// The road band of the ground's overlay: cells whose column and row differ by 3 or less.
bool OnRoad(float x, float y) { return std::fabs(x / 32 + y / 32) <= 3.5f; }
bool OnWater(float x, float y) { return SampleGroundZ(x, y) <= 2.0f * kSampleWaterHeight; }

// Lowest and highest vertex of a mesh in file units, and its height in centimetres.
struct Span {
    float low = 1e9f, high = -1e9f, bottom = 1e9f, top = -1e9f;
};
Span Measure(const ZWriteMesh& mesh)
{
    Span s;
    for (const ZWriteObject& o : mesh.objects)
        for (std::size_t i = 0; i < o.vertices.size(); ++i) {
            s.low = std::min(s.low, o.vertices[i]), s.high = std::max(s.high, o.vertices[i]);
            if (i % 3 == 2) s.bottom = std::min(s.bottom, o.vertices[i]), s.top = std::max(s.top, o.vertices[i]);
        }
    return s;
}

} // namespace

// Vertices are stored as 16-bit numbers: a model that does not fit would be flattened
// where it reaches past them. Heights in centimetres at each model's load scale.
TEST(SampleTownSquareTest, ModelsFitTheirFilesAtTheirRealSize)
{
    constexpr float kWorldUnits = 1 / 0.012f;
    for (int k = 0; k < kBuildingKinds; ++k) {
        const Span s = Measure(BuildingMesh(k));
        EXPECT_GE(s.low, -32767) << k;
        EXPECT_LE(s.high, 32767) << k;
        const float aboveGround = s.top / kWorldUnits + kBuildingGroundBelowOrigin;
        EXPECT_GT(aboveGround, 450) << k; // taller than a door and a roof
        EXPECT_LT(aboveGround, 700) << k;
        EXPECT_NEAR(s.bottom / kWorldUnits, -kBuildingGroundBelowOrigin - kBuildingPlinthDepth, 1) << k;
    }
    for (int n : {0, 1}) {
        const Span s = Measure(StreetLampMesh(n));
        EXPECT_LE(s.high, 32767) << n;
        EXPECT_NEAR(s.bottom, 0, 1) << n;
        EXPECT_NEAR(s.top / kWorldUnits, 380, 15) << n;
    }
    for (const SampleTreeKind& kind : kSampleTreeKinds)
        for (float units : {40.0f, kItemModelUnitsPerCm}) {
            float previous = 0;
            for (int stage = 0; stage < 4; ++stage) {
                const Span s = Measure(TreeMesh(kind.shape, stage, units));
                EXPECT_GE(s.low, -32767) << kind.name << stage;
                EXPECT_LE(s.high, 32767) << kind.name << stage;
                EXPECT_GT(s.top / units, previous) << kind.name << " grows at stage " << stage;
                previous = s.top / units;
            }
            EXPECT_GT(previous, 380) << kind.name; // a grown tree
        }
}

// A smooth face is lit at each corner by the normal stored for it: one without normals
// is lit as if it faced nowhere, every slope of a roof in one flat shade. The roofs,
// lamp posts and firs are built as frustums, cones and pyramids.
TEST(SampleTownSquareTest, SmoothFrustumFacesCarryTheNormalsTheyAreLitBy)
{
    auto check = [](const ZWriteMesh& mesh, const std::string& what) {
        for (const ZWriteObject& o : mesh.objects) {
            if (o.name != "frustum") continue;
            const std::size_t normals = o.normals.size() / 3;
            for (const ZWriteFace& f : o.faces) {
                if (f.smoothing == 0) continue;
                EXPECT_GT(normals, 0u) << what << " " << o.name;
                EXPECT_LT(static_cast<std::size_t>(std::max({f.na, f.nb, f.nc})), std::max<std::size_t>(normals, 1))
                    << what << " " << o.name;
            }
        }
    };
    int frustums = 0;
    auto count = [&frustums](const ZWriteMesh& mesh) {
        for (const ZWriteObject& o : mesh.objects) frustums += o.name == "frustum";
        return mesh;
    };
    for (int k = 0; k < kBuildingKinds; ++k) check(count(BuildingMesh(k)), "house " + std::to_string(k));
    for (int n : {0, 1}) check(count(StreetLampMesh(n)), "lamp " + std::to_string(n));
    for (const SampleTreeKind& kind : kSampleTreeKinds) check(count(TreeMesh(kind.shape, 3, 40.0f)), kind.name);
    EXPECT_GT(frustums, 0);
}

TEST(SampleTownSquareTest, HousesAndLampsStandOnTheirGround)
{
    const auto houses = TownSquareHouses();
    ASSERT_EQ(houses.size(), static_cast<size_t>(kBuildingKinds));
    for (const TownPiece& h : houses) {
        SCOPED_TRACE(h.kind);
        EXPECT_EQ(h.value, std::to_string(kFirstBuildingArtefact + h.kind));
        const float groundLine = h.z - kBuildingGroundBelowOrigin;
        const BuildingPlan plan = BuildingPlanOf(h.kind);
        const float ca = std::cos(h.angle), sa = std::sin(h.angle);
        for (float u : {-plan.halfWidth, 0.0f, plan.halfWidth})
            for (float v : {-plan.halfDepth, 0.0f, plan.halfDepth}) {
                const float x = h.x + u * ca - v * sa, y = h.y + u * sa + v * ca;
                const float ground = SampleGroundZ(x, y);
                EXPECT_LE(ground, groundLine + 0.5f) << u << "," << v;                 // not buried
                EXPECT_GE(ground, groundLine - kBuildingPlinthDepth) << u << "," << v; // not floating
                EXPECT_FALSE(OnRoad(x, y)) << u << "," << v;
            }
        // The front (-y turned by the heading) looks at the plaza's middle.
        const float fx = sa, fy = -ca;
        const float tx = kTownPlazaX - h.x, ty = kTownPlazaY - h.y;
        EXPECT_GT((fx * tx + fy * ty) / std::hypot(tx, ty), 0.99f);
    }
    // A house turned a quarter has its width along y.
    const TownPiece turned{"building", 0, 0, 0, 1.5707963f, "", "", 0};
    EXPECT_NEAR(OutsidePlan(turned, 0, BuildingPlanOf(0).halfWidth + 50), 50, 0.01f);
    EXPECT_NEAR(OutsidePlan(turned, -BuildingPlanOf(0).halfDepth - 20, 0), 20, 0.01f);
    EXPECT_LT(OutsidePlan(turned, 10, 10), 0);
    for (const TownPiece& l : TownSquareLamps()) {
        EXPECT_FLOAT_EQ(l.z, SampleGroundZ(l.x, l.y));
        EXPECT_LT(std::hypot(l.x - kTownPlazaX, l.y - kTownPlazaY), kTownPlazaRadius);
        EXPECT_FALSE(OnRoad(l.x, l.y)) << l.x << "," << l.y;
    }
}

TEST(SampleTownSquareTest, TreesOfEveryKindStandApartOnDryGround)
{
    const auto trees = TownSquareTrees();
    const auto houses = TownSquareHouses();
    EXPECT_GE(trees.size(), 15u);
    std::set<std::string> kinds;
    for (size_t i = 0; i < trees.size(); ++i) {
        const TownPiece& t = trees[i];
        SCOPED_TRACE(t.item + " at " + std::to_string(t.x) + "," + std::to_string(t.y));
        kinds.insert(t.item);
        EXPECT_FLOAT_EQ(t.z, SampleGroundZ(t.x, t.y));
        EXPECT_FALSE(OnWater(t.x, t.y));
        // On the paving (which the road does not cross) away from its middle and its
        // lamps, or off it and off the road.
        const float fromMiddle = std::hypot(t.x - kTownPlazaX, t.y - kTownPlazaY);
        if (fromMiddle < kTownPlazaRadius) {
            EXPECT_GT(fromMiddle, 250);
            for (const TownPiece& l : TownSquareLamps()) EXPECT_GT(std::hypot(l.x - t.x, l.y - t.y), 150);
        } else {
            EXPECT_GT(fromMiddle, kTownPlazaRadius + 100);
            EXPECT_FALSE(OnRoad(t.x, t.y));
        }
        const int age = std::stoi(t.value);
        EXPECT_TRUE(age >= 0 && age < 30) << age; // within the tree table's rows
        for (const TownPiece& h : houses) EXPECT_GT(OutsidePlan(h, t.x, t.y), 100) << h.kind;
        for (size_t j = 0; j < i; ++j) EXPECT_GT(std::hypot(trees[j].x - t.x, trees[j].y - t.y), 200);
    }
    EXPECT_EQ(kinds.size(), std::size(kSampleTreeKinds));
}

// The stand-in server bites only on the water cells the sample gives it: the lake's,
// and none of the plaza's paving.
TEST(SampleTownSquareTest, WaterCellsAreTheLakesAndNotThePlazas)
{
    std::set<std::pair<int, int>> water;
    std::istringstream lines(SampleWaterLines("1010100001"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string verb, place, run;
        int row = -1;
        ASSERT_TRUE(words >> verb >> place >> row) << line;
        EXPECT_EQ(verb, "water");
        EXPECT_EQ(place, "1010100001");
        while (words >> run) {
            int first = -1, last = -1;
            ASSERT_EQ(std::sscanf(run.c_str(), "%d-%d", &first, &last), 2) << run;
            ASSERT_LE(first, last);
            for (int c = first; c <= last; ++c) water.insert({c, row});
        }
    }
    for (const auto& [c, r] : water) EXPECT_TRUE(IsSampleWater(c, r)) << c << "," << r;
    // The lake's middle (cell 60, 190) and the plaza's cells.
    EXPECT_TRUE(water.count({60, 190}));
    const int plazaC = static_cast<int>(kTownPlazaX / 32), plazaR = static_cast<int>(-kTownPlazaY / 32);
    for (int dc = -8; dc <= 8; ++dc)
        for (int dr = -8; dr <= 8; ++dr) EXPECT_FALSE(water.count({plazaC + dc, plazaR + dr})) << dc << "," << dr;
}
