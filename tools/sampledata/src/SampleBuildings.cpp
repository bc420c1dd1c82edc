/*
 * Builds the meshes of four kinds of house and two styles of street lamp out of simple solids.
 * Sizes are in centimetres, with the ground line at z = 0, the middle at x = y = 0 and the front
 * wall towards -y. Each house function first takes its paints from PaintHouse, then hands them to
 * the shared plinth, door and window helpers. BuildingMesh scales the result for the world loader
 * and moves it down to its origin, while BuildingPlanOf gives hand-written plan sizes that must be
 * kept in step with the shapes.
 */
#include "SampleBuildings.h"

#include <algorithm>

#include "SampleModelBuilder.h"

namespace sampledata {

namespace {

// No paint here turns a butterfly's orange in the world's light (no ochre or
// terracotta: a red with little green, or a colour with enough blue), so that the
// flocks stay the only orange things round Town Square (the flock script counts that
// colour).

// The preloaded world models are loaded at 0.012.
constexpr float kWorldModelUnitsPerCm = 1 / 0.012f;

// Numbers that Paint and Texture returned for one Model; use them only with that model.
struct HousePaints {
    int wall, roof, trim, door, glass, stone;
};

HousePaints PaintHouse(Model& m, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t rr, std::uint8_t rg,
                       std::uint8_t rb)
{
    HousePaints p{};
    p.wall = m.Paint(r, g, b, "wall");
    p.roof = m.Paint(rr, rg, rb, "roof");
    p.trim = m.Paint(240, 238, 230, "trim");
    p.door = m.Paint(105, 65, 35, "door");
    p.glass = m.Texture("glass_n.jpg");
    p.stone = m.Texture("stone.jpg");
    return p;
}

// A window in the front wall (at y = front), its white frame round the glass.
void FrontWindow(Model& m, const HousePaints& p, float front, float x, float z, float w, float h)
{
    m.Box(w + 16, 6, h + 16, x, front, z - 8, p.trim);
    // The glass stands 2 in front of the frame, so it hides the frame's middle and their faces
    // never share a plane. z is the bottom of the glass, not of the frame.
    m.Box(w, 6, h, x, front - 2, z, p.glass);
}

void FrontDoor(Model& m, const HousePaints& p, float front, float x, float w)
{
    m.Box(w + 20, 6, 225, x, front, 20, p.trim);
    m.Box(w, 6, 210, x, front - 2, 20, p.door);
    m.Box(w + 50, 50, 20, x, front - 25, 0, p.stone); // the step up to the plinth
}

void Plinth(Model& m, const HousePaints& p, float w, float d)
{
    // The top is at 20, where walls and doors start. The part below the ground line closes the gap
    // where the ground falls away.
    m.Box(w + 20, d + 20, kBuildingPlinthDepth + 20, 0, 0, -kBuildingPlinthDepth, p.stone);
}

void Cottage(Model& m)
{
    const HousePaints p = PaintHouse(m, 232, 222, 196, 160, 35, 40);
    const int brick = m.Paint(150, 80, 60, "brick");
    const float w = 680, d = 540, front = -d / 2;
    Plinth(m, p, w, d);
    m.Box(w, d, 270, 0, 0, 20, p.wall);
    m.Gable(w + 60, d + 80, 200, 0, 0, 290, p.roof);
    // The chimney runs from 380 to 550, so it starts below the roof's top at 490 and ends 60 above
    // it.
    m.Box(50, 50, 170, 180, 100, 380, brick);
    FrontDoor(m, p, front, 0, 110);
    for (float x : {-200.0f, 200.0f}) FrontWindow(m, p, front, x, 110, 110, 100);
    for (float x : {-w / 2 - 2, w / 2 + 2}) m.Box(6, 110, 100, x, 0, 110, p.glass);
}

void Shop(Model& m)
{
    const HousePaints p = PaintHouse(m, 200, 105, 90, 90, 90, 100);
    const int red = m.Paint(200, 40, 50, "awning"), white = m.Paint(245, 245, 245, "stripe"),
              sign = m.Paint(40, 70, 140, "sign");
    const float w = 640, d = 500, front = -d / 2;
    Plinth(m, p, w, d);
    m.Box(w, d, 520, 0, 0, 20, p.wall);
    m.Box(w + 30, d + 30, 25, 0, 0, 540, p.roof);
    FrontWindow(m, p, front, -80, 50, 380, 150);
    FrontDoor(m, p, front, 220, 100);
    // Eight stripes of 55 make 440, from about -270 to 170, which covers the window (-270 to 110).
    for (int i = 0; i < 8; ++i)
        m.Box(55, 120, 10, -270 + 55 * static_cast<float>(i) + 27, front - 60, 250, i % 2 ? white : red);
    m.Box(420, 10, 60, -40, front - 4, 280, sign);
    for (float x : {-200.0f, 0.0f, 200.0f}) FrontWindow(m, p, front, x, 360, 100, 120);
}

void Bakery(Model& m)
{
    const HousePaints p = PaintHouse(m, 220, 215, 190, 120, 70, 50);
    const int sign = m.Paint(60, 110, 150, "sign");
    const float w = 560, front = -w / 2;
    Plinth(m, p, w, w);
    m.Box(w, w, 280, 0, 0, 20, p.wall);
    m.Box(w + 20, w + 20, 20, 0, 0, 290, p.trim);
    // A four-sided frustum is sized by its radius to the corners: half the diagonal of a 620
    // square is 620 * 0.7071, about 438.
    m.Frustum((w + 60) * 0.7071f, 0, 230, 0, 0, 310, p.roof, 4);
    FrontDoor(m, p, front, -140, 110);
    FrontWindow(m, p, front, 120, 90, 180, 130);
    m.Box(8, 60, 50, 60, front - 40, 230, sign); // a sign standing out from the wall
    m.Box(4, 40, 4, 60, front - 20, 282, p.door);
}

void TallHouse(Model& m)
{
    const HousePaints p = PaintHouse(m, 150, 170, 190, 130, 140, 170);
    const float w = 420, front = -w / 2;
    Plinth(m, p, w, w);
    m.Box(w, w, 510, 0, 0, 20, p.wall);
    m.Box(w + 20, w + 20, 20, 0, 0, 530, p.trim);
    m.Frustum((w + 40) * 0.7071f, 0, 90, 0, 0, 550, p.roof, 4);
    FrontDoor(m, p, front, -90, 100);
    FrontWindow(m, p, front, 100, 110, 90, 110);
    for (float x : {-100.0f, 100.0f}) FrontWindow(m, p, front, x, 340, 90, 120);
}

} // namespace

BuildingPlan BuildingPlanOf(int kind)
{
    // The cottage's 350 is half its 700 wide plinth, and its 320 is the 270 to the front wall plus
    // the 50 deep step.
    static const BuildingPlan kPlans[kBuildingKinds] = {{350, 320}, {335, 370}, {290, 350}, {220, 270}};
    // Clamped as in BuildingMesh, so a kind out of range gets the plan and the mesh of the same
    // house.
    return kPlans[std::clamp(kind, 0, kBuildingKinds - 1)];
}

ZWriteMesh BuildingMesh(int kind)
{
    Model m;
    // Must be set before the shapes are added, as their vertices are stored already scaled: a 680
    // wall becomes about 56667 units, and loading at 0.012 gives 680 again.
    m.K = kWorldModelUnitsPerCm;
    switch (std::clamp(kind, 0, kBuildingKinds - 1)) {
    case 0: Cottage(m); break;
    case 1: Shop(m); break;
    case 2: Bakery(m); break;
    default: TallHouse(m); break;
    }
    // Built on its ground line; the origin is half-way up.
    for (ZWriteObject& o : m.mesh.objects)
        for (std::size_t v = 2; v < o.vertices.size(); v += 3) o.vertices[v] -= kBuildingGroundBelowOrigin * m.K;
    return m.mesh;
}

// Even numbers give a lantern on top of the post, odd ones a lantern hung from an arm towards +x.
// The origin stays at the foot, with no shift as for buildings.
ZWriteMesh StreetLampMesh(int n)
{
    Model m;
    m.K = kWorldModelUnitsPerCm;
    const int iron = m.Paint(40, 60, 50, "iron"), glass = m.Texture("glass_n.jpg");
    m.Frustum(20, 12, 50, 0, 0, 0, iron, 8);
    if (n % 2 == 0) {
        m.Column(6, 250, 0, 0, 50, iron, 8);
        m.Box(44, 44, 6, 0, 0, 300, iron);
        m.Box(36, 36, 44, 0, 0, 306, glass);
        m.Frustum(32, 0, 24, 0, 0, 350, iron, 4);
        m.Ball(4, 0, 0, 378, iron);
    } else {
        m.Column(6, 330, 0, 0, 40, iron, 8);
        // The arm reaches from the post to x = 90; the parts below hang at x = 85, each meeting
        // the one above, down to 289.
        m.Box(90, 8, 8, 45, 0, 360, iron);
        m.Box(2, 2, 15, 85, 0, 345, iron);
        m.Frustum(24, 0, 16, 85, 0, 330, iron, 4);
        m.Box(28, 28, 36, 85, 0, 294, glass);
        m.Box(32, 32, 5, 85, 0, 289, iron);
    }
    return m.mesh;
}

} // namespace sampledata
