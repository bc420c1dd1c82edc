/*
 * Builds small Z meshes, writes them into the test install, loads them by path and checks what
 * CYASEGraphicObject does with them: drawing, material remaps, marker points, material names,
 * picks and bounds. The fixture's set-up leaves a textured square's model slot in `slot`, and the
 * tests make their own objects over that shared slot. Colours are read back from rendered pixels,
 * while geometry is compared in world units, file units times 0.02. The swept picks also depend on
 * the global g_moveDirection, so it has to be set before Pick.
 */
#include <memory>

#include "RenderFixture.h"
#include "SampleModels.h"
#include "objects/FurnitureObject.h"
#include "world/ModelDraw.h"
#include "world/ZMeshObject.h"

using wtest::RenderTest;

namespace {

using sampledata::ZLayout;
using sampledata::ZWriteMaterial;
using sampledata::ZWriteMesh;

// The offset goes in the fourth column, since at() takes the row first.
Matrix4x4 Translation(float x, float y, float z)
{
    Matrix4x4 m = Matrix4x4::Identity();
    m.at(0, 3) = x, m.at(1, 3) = y, m.at(2, 3) = z;
    return m;
}

class ZMeshObjectTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        PlainFrame();
        // Each colour has one channel at 240 and the others at 0, so the threshold of 200 in
        // Centre tells them apart. Both checker colours are the same, which makes the texture
        // flat: the exact texel sampled does not matter.
        for (auto [file, rgb] : {std::pair{"material/red.jpg", 0xF00000u},
                                 {"material/green.jpg", 0x00F000u},
                                 {"material/blue.jpg", 0x0000F0u}}) {
            WriteTexture(file, sampledata::Checker(8, rgb, rgb, 1));
        }
        ZWriteMesh mesh;
        // The second material has no texture, and its grey of 90 stays below Centre's threshold.
        ZWriteMaterial red, plain;
        red.texture = "red.jpg";
        plain.red = 90, plain.green = 90, plain.blue = 90;
        mesh.materials = {red, plain};
        // A square facing the eye, textured with the first material.
        sampledata::ZWriteObject square;
        // The corners run counter-clockwise seen from +z, so both triangles face +z; the pick
        // tests rely on that side being the front.
        square.vertices = {-50, -50, 0, 50, -50, 0, 50, 50, 0, -50, 50, 0};
        square.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
        square.faces = {{0, 1, 2, 0, 0, 0, 1, 2}, {0, 2, 3, 0, 0, 0, 2, 3}};
        mesh.objects = {square};
        install.Write("Furniture/square.z", sampledata::EncodeZMesh(mesh, ZLayout::binary));
        slot = LoadZModelByPath("square.z", "Furniture\\");
        // The object names below repeat this number. A fatal failure here also keeps the test body
        // from running.
        ASSERT_EQ(slot, 362);
        rv->SetMatrix(1, Matrix4x4::Identity());
    }
    // Draws the object at (x, 0, -300), projects the same point to the screen and classifies the
    // pixel there. The square is centred on its origin, so that pixel falls on it. A result of 0
    // means no channel exceeded 200.
    int Centre(CYASEGraphicObject& object, float x)
    {
        rv->SetMatrix(0, Translation(x, 0, -300));
        object.Render(*rv);
        int sx = 0, sy = 0;
        EXPECT_TRUE(rv->Project(Vec3{x, 0, -300}, sx, sy));
        const Rgb p = Pixel(sx, sy);
        return p.r > 200 ? 0xF00000 : p.g > 200 ? 0x00F000 : p.b > 200 ? 0x0000F0 : 0;
    }
    int slot = -1;
};

} // namespace

TEST_F(ZMeshObjectTest, TwoRemapsOfOneSlotDrawDifferentTexturesAndTheMeshKeepsItsOwn)
{
    CYASEGraphicObject left("362ZMesh", slot), right("362ZMesh", slot);
    ASSERT_EQ(GetZModel(slot)->state, 1); // read on first use: its material takes a slot
    const int red = rv->FindTexture("red.jpg");
    ASSERT_GE(red, 0);
    const LONG from[2] = {555, red}; // 555: no material uses it
    // Entries pair up by index with `from`: 555 would become 1, and red becomes green.
    const LONG toGreen[2] = {1, FindOrLoadMaterial("green.jpg")};
    const LONG toBlue[1] = {FindOrLoadMaterial("blue.jpg")};
    const LONG fromRed[1] = {red};
    left.RemapMaterials(2, from, toGreen);
    right.RemapMaterials(1, fromRed, toBlue);
    // The tables are indexed by the mesh's materials, red then plain: meshTextures keeps the
    // mesh's own slot, remap the slot to draw with.
    EXPECT_EQ(left.materialCount, 2);
    EXPECT_EQ(left.meshTextures[0], red);
    EXPECT_EQ(left.remap[1], -1); // the plain material is untouched
    EXPECT_EQ(Centre(left, -150), 0x00F000);
    EXPECT_EQ(Centre(right, 150), 0x0000F0);
    // Both remapped objects have drawn by now, yet the shared cache entry still names red, because
    // a remap lives in the object.
    EXPECT_EQ(ZModelCacheSlot(slot).materials[0].textureSlot, red);
    CYASEGraphicObject own("362ZMesh", slot);
    EXPECT_EQ(Centre(own, 0), 0xF00000);
    // A from value no material uses changes nothing.
    CYASEGraphicObject unchanged("362ZMesh", slot);
    const LONG nobody[1] = {999};
    unchanged.RemapMaterials(1, nobody, toBlue);
    EXPECT_EQ(unchanged.remap[0], red);
    // SetMesh forgets the tables; a clone makes its own.
    std::unique_ptr<CYGraphicObject> copy(left.Clone());
    // The cast only borrows; `copy` keeps ownership. A materialCount of -1 means no tables have
    // been made, so the clone draws the mesh's red and not left's green.
    auto* leftCopy = static_cast<CYASEGraphicObject*>(copy.get());
    EXPECT_EQ(leftCopy->materialCount, -1);
    EXPECT_EQ(leftCopy->slot, slot);
    EXPECT_EQ(Centre(*leftCopy, 0), 0xF00000);
    left.SetMesh(slot);
    EXPECT_EQ(left.materialCount, -1);
    EXPECT_TRUE(left.IsKindOf(kGraphicZMesh));
    EXPECT_FALSE(left.IsKindOf(kGraphicNode));
}

TEST_F(ZMeshObjectTest, MarkerPointsAndMaterialNamesAreBounded)
{
    ZWriteMesh tree;
    ZWriteMaterial bark, green, nearlyGreen;
    bark.texture = "red.jpg";
    green.red = 0, green.green = 251, green.blue = 0;
    nearlyGreen.red = 0, nearlyGreen.green = 250, nearlyGreen.blue = 0;
    tree.materials = {bark, green, nearlyGreen};
    tree.objects = {sampledata::BoxObject(100, 100, 100, 0, 0, true)};
    // Markers stand 10 file units apart at height 500, so point i comes out as (0.2 * i, 0, 10).
    for (int i = 0; i < 60; ++i) tree.objects.push_back(sampledata::MarkerObject(10.0f * i, 0, 500, 1));
    tree.objects.push_back(sampledata::MarkerObject(0, 0, 0, 2));
    install.Write("World_Tree/tree.z", sampledata::EncodeZMesh(tree, ZLayout::exportForm));
    const int treeSlot = LoadZModelByPath("tree.z", "World_Tree\\");
    CYASEGraphicObject object("tree", treeSlot);
    // Room for 50 x, y, z triples; the limit passed to GetMarkerPoints counts points, not floats.
    float points[3 * 50];
    int count = -1;
    object.GetMarkerPoints(count, points, 50);
    EXPECT_EQ(count, 50); // 60 markers, room for 50
    EXPECT_FLOAT_EQ(points[0], 0);
    EXPECT_FLOAT_EQ(points[3], 10 * 0.02f); // scale 0.02 of models by path
    EXPECT_FLOAT_EQ(points[2], 500 * 0.02f);
    CYASEGraphicObject square("sq", slot);
    // A mesh without markers must overwrite the 50 left in `count` with 0.
    square.GetMarkerPoints(count, points, 50);
    EXPECT_EQ(count, 0);

    WriteChecker("furniture/chair01.gif");
    const int chair = rv->AddTexture(50, "chair01", "furniture\\chair01.gif", 0, 0);
    const LONG slots[3] = {chair, rv->FindTexture("red.jpg"), -5};
    std::string names = "names: ";
    // Names are appended to the existing text, each followed by a space. The chair shows its file
    // name without the folder, and the slot -5 adds nothing.
    object.GetMaterialNames(names, 3, slots);
    EXPECT_EQ(names, "names: chair01.gif red.jpg ");
}

TEST_F(ZMeshObjectTest, PicksAndBoundsFollowTheNodeMatrix)
{
    CYASEGraphicObject object("362ZMesh", slot);
    BoxBounds bounds = BoxBounds::Empty();
    const Matrix4x4 place = Translation(100, 0, 0);
    // Fills the object's own box and also grows the box passed in, which starts empty. The square
    // spans -50 to 50, so -1 to 1 after scaling and 99 to 101 once moved by 100.
    object.UpdateBounds(place, bounds);
    EXPECT_NEAR(object.boundsMin.x, 99, 1e-4f);
    EXPECT_NEAR(object.boundsMax.x, 101, 1e-4f);
    EXPECT_NEAR(bounds.max.y, 1, 1e-4f); // 50 file units at scale 0.02
    TraceQuery q;
    InitTraceResult(q);
    q.queryType = TraceQuery::segment;
    q.nodeMatrix = place;
    q.start = {100, 0, 10};
    q.end = {100, 0, -10};
    object.Pick(q);
    EXPECT_EQ(q.hitNode, &object);
    // `nearest` is a fraction of the segment: from z 10 to -10 the plane z = 0 is met halfway.
    EXPECT_NEAR(q.nearest, 0.5f, 1e-5f);
    EXPECT_NEAR(q.hitPoint.z, 0, 1e-5f);
    // From behind: nothing.
    InitTraceResult(q);
    q.queryType = TraceQuery::segment;
    q.nodeMatrix = place;
    q.start = {100, 0, -10};
    q.end = {100, 0, 10};
    object.Pick(q);
    EXPECT_EQ(q.hitNode, nullptr);
    // A box moving down onto the square: the face turns against the move.
    g_moveDirection = {0, 0, -1};
    InitTraceResult(q);
    q.queryType = TraceQuery::sweptBox;
    q.nodeMatrix = place;
    // A box is a corner and three edge vectors. This unit cube starts at z 2 to 3 and ends at -0.5
    // to 0.5, so its underside reaches the square after 2 of 2.5 units, 0.8 of the way.
    q.startBox = {{99.5f, -0.5f, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    q.box = {{99.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    object.Pick(q);
    EXPECT_EQ(q.hitNode, &object);
    EXPECT_LT(q.nearest, 1);
    EXPECT_NEAR(q.hitNormal.z, 1, 1e-5f);
    // Moving up through it, the face does not turn against the move.
    g_moveDirection = {0, 0, 1};
    InitTraceResult(q);
    q.queryType = TraceQuery::sweptBox;
    q.nodeMatrix = place;
    // The end box is the same as before and still straddles the square, so only the direction of
    // the move can rule out the hit.
    q.startBox = {{99.5f, -0.5f, -2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    q.box = {{99.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    object.Pick(q);
    EXPECT_EQ(q.hitNode, nullptr);
    // The direction is global and would otherwise carry over into later tests.
    g_moveDirection = {};
}

// A furniture template measures its Z mesh once, and every clone placed in the world
// has its world box where it stands: picks and the selection box go by these boxes.
TEST_F(ZMeshObjectTest, FurnitureIsMeasuredAndAPlacedCloneBoxedWhereItStands)
{
    CYFurnitureItemObject furniture("square", slot, 0);
    EXPECT_NEAR(furniture.localBox.min.x, -1, 1e-4f);
    EXPECT_NEAR(furniture.localBox.max.y, 1, 1e-4f);
    CYBaseObject world("world");
    auto* placed = static_cast<CYFurnitureItemObject*>(CloneItemObject(furniture));
    ASSERT_NE(placed, nullptr);
    ASSERT_TRUE(placed->AttachTo({&world, {100, -40, 10}}));
    // The local box of -1 to 1 is shifted by (100, -40, 10); the square has no thickness, so its
    // top in z is exactly 10.
    EXPECT_NEAR(placed->worldBox.min.x, 99, 1e-4f);
    EXPECT_NEAR(placed->worldBox.max.x, 101, 1e-4f);
    EXPECT_NEAR(placed->worldBox.min.y, -41, 1e-4f);
    EXPECT_NEAR(placed->worldBox.max.z, 10, 1e-4f);
    // An item without a graphic keeps the empty box.
    auto* bare = new CYItemObject("bare");
    ASSERT_TRUE(bare->AttachTo({&world, {5, 5, 5}}));
    // An empty box is inverted, min above max, and attaching at (5, 5, 5) must not turn it into a
    // point there.
    EXPECT_GT(bare->worldBox.min.x, bare->worldBox.max.x);
}
