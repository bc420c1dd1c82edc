// Drawing through the render context, checked on the pixels of the primary frame.
#include "world/ModelDraw.h"
#include "RecordingSceneHooks.h"
#include "RenderFixture.h"
#include "SampleModels.h"
#include "world/GraphicObject.h"

#include <tarvofl/flTesting.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

using wtest::RenderTest;

namespace {

using sampledata::ZLayout;
using sampledata::ZWriteFace;
using sampledata::ZWriteMaterial;
using sampledata::ZWriteMesh;
using sampledata::ZWriteObject;

// A square of side 100 in the z = 0 plane facing +z (or -z when flipped).
ZWriteObject Square(int material, bool flipped = false, bool withUvs = true)
{
    ZWriteObject o;
    o.vertices = {-50, -50, 0, 50, -50, 0, 50, 50, 0, -50, 50, 0};
    if (withUvs) o.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
    if (flipped) {
        o.faces = {{0, 2, 1, 0, material, 0, 2, 1}, {0, 3, 2, 0, material, 0, 3, 2}};
    } else {
        o.faces = {{0, 1, 2, 0, material, 0, 1, 2}, {0, 2, 3, 0, material, 0, 2, 3}};
    }
    return o;
}

ZWriteMaterial Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    ZWriteMaterial m;
    m.red = r, m.green = g, m.blue = b;
    return m;
}

ZWriteMaterial Texture(const char* name)
{
    ZWriteMaterial m;
    m.texture = name;
    return m;
}

Matrix4x4 Translation(float x, float y, float z)
{
    Matrix4x4 m = Matrix4x4::Identity();
    m.at(0, 3) = x, m.at(1, 3) = y, m.at(2, 3) = z;
    return m;
}

class ModelDrawTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        PlainFrame();
        rv->SetMatrix(1, Matrix4x4::Identity());
        rv->SetMatrix(0, Translation(0, 0, -300));
        // An outdoor world without snow, unless a test lets it snow.
        scene.world = 3;
        SetSceneHooks(&scene);
    }
    void TearDown() override
    {
        SetSceneHooks(nullptr);
        RenderTest::TearDown();
    }
    // Reads the mesh into a cache slot as if from a file.
    void Mesh(int slot, const ZWriteMesh& mesh, ZLayout layout = ZLayout::binary)
    {
        const auto bytes = sampledata::EncodeZMesh(mesh, layout);
        ZModelSlot& s = ZModelCacheSlot(slot);
        s = ZModelSlot{};
        std::snprintf(s.path, sizeof s.path, "test%d.z", slot);
        s.scale = 1;
        ASSERT_TRUE(ReadZMeshBytes(s, bytes.data(), bytes.size()));
    }
    void Flat(const char* relative, std::uint32_t rgb) { WriteTexture(relative, sampledata::Checker(8, rgb, rgb, 1)); }
    void Draw(int slot)
    {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawZMesh(*rv, slot);
    }
    bool Blank() const
    {
        const rhmtest::RgbImage f = Frame();
        for (std::uint8_t v : f.rgb) {
            if (v != 0) return false;
        }
        return true;
    }

    RecordingSceneHooks scene;
};

} // namespace

TEST_F(ModelDrawTest, FrontFacesAreDrawnAndBackFacesDropped)
{
    ZWriteMesh front;
    front.materials = {Colour(200, 100, 40)};
    front.objects = {Square(0, false, false)};
    Mesh(1, front);
    Draw(1);
    // The renderer shades an untextured colour c as c x c / 255.
    const Rgb centre = Pixel(400, 300);
    EXPECT_NEAR(centre.r, 200 * 200 / 255, 12);
    EXPECT_NEAR(centre.g, 100 * 100 / 255, 12);
    EXPECT_NEAR(centre.b, 40 * 40 / 255, 12);
    EXPECT_EQ(Pixel(200, 300).r, 0); // outside the square (120 pixels either side)

    ZWriteMesh back = front;
    back.objects = {Square(0, true, false)};
    Mesh(2, back);
    Draw(2);
    EXPECT_TRUE(Blank());
}

TEST_F(ModelDrawTest, MarkersAndMagentaUntexturedFacesAreNeverDrawn)
{
    ZWriteMesh mesh;
    mesh.materials = {Colour(0, 255, 0), Colour(255, 0, 255), Colour(0, 252, 0)};
    mesh.objects = {Square(0), Square(1, false, false), Square(2)};
    Mesh(3, mesh);
    Draw(3);
    EXPECT_TRUE(Blank());
    // A green that is not the marker's (blue above 0) is drawn.
    mesh.materials[0] = Colour(0, 255, 8);
    Mesh(3, mesh);
    Draw(3);
    EXPECT_GT(Pixel(400, 300).g, 200);
}

TEST_F(ModelDrawTest, DayPartnersGlowAndUnlit)
{
    Flat("material/night.jpg", 0xF00000);
    Flat("material/day.jpg", 0x0000F0);
    ZWriteMesh mesh;
    mesh.materials = {Texture("night.jpg")};
    mesh.objects = {Square(0)};
    Mesh(4, mesh);
    const int night = rv->FindTexture("night.jpg");
    const int day = FindOrLoadMaterial("day.jpg");
    rv->nightTextures[0] = night;
    rv->dayTextures[0] = day;

    Draw(4); // by day the night material shows its partner
    EXPECT_GT(Pixel(400, 300).b, 200);
    EXPECT_LT(Pixel(400, 300).r, 40);

    rv->lampsLit = 1;
    Draw(4);
    EXPECT_GT(Pixel(400, 300).r, 200);

    rv->lightLevel = 0.5f; // faces turned to the light take the light level
    Draw(4);
    const int dim = Pixel(400, 300).r;
    EXPECT_NEAR(dim, 120, 16);
    rv->SetTextureFlag(night, 1); // the glow mark: full brightness at night
    Draw(4);
    EXPECT_GT(Pixel(400, 300).r, 200);
    rv->SetTextureFlag(night, 0);
    rv->SetUnlit();
    Draw(4);
    EXPECT_GT(Pixel(400, 300).r, 200);
    rv->ClearUnlit();
    Draw(4);
    EXPECT_EQ(Pixel(400, 300).r, dim);
}

TEST_F(ModelDrawTest, SnowCoversFacesTurnedUpWhileTheWorldHasSnow)
{
    Flat("material/grass.jpg", 0x004000);
    WriteTexture("Interface/snow_tile.jpg", sampledata::Checker(8, 0xFFFFFF, 0xFFFFFF, 1));
    ASSERT_GE(rv->AddTextureAuto("snow_tile", "Interface\\snow_tile.jpg", 0, 0), 0);
    ZWriteMesh mesh;
    mesh.materials = {Texture("grass.jpg")};
    mesh.objects = {Square(0)};
    Mesh(5, mesh);
    rv->snowLevel = 0.5f;
    Draw(5);
    const Rgb bare = Pixel(400, 300);
    EXPECT_LT(bare.r, 20); // the world has no snow
    scene.weather = 4;
    Draw(5);
    const Rgb snowy = Pixel(400, 300);
    EXPECT_GT(snowy.r, 60);
    EXPECT_GT(snowy.b, 60);
    rv->snowLevel = 0; // no cover at level 0
    Draw(5);
    EXPECT_EQ(Pixel(400, 300).r, bare.r);
    // A face turned sideways in the world gets no snow.
    rv->snowLevel = 0.5f;
    Matrix4x4 turned;
    MatrixRotationX(turned, kPi / 2);
    Matrix4x4 world = Translation(0, 0, -300);
    MatrixMultiply4(world, turned, world);
    Matrix4x4 view;
    MatrixRotationX(view, -kPi / 2); // look at it face on again
    rv->SetMatrix(0, world);
    rv->SetMatrix(1, view);
    Draw(5);
    EXPECT_LT(Pixel(400, 300).r, 20);
}

TEST_F(ModelDrawTest, SmoothFacesLightEachCornerFlatFacesOnce)
{
    // One triangle; its corner normals turn from the light (corner 0) to away from it
    // (corner 1).
    ZWriteObject o;
    o.vertices = {-100, -60, 0, 100, -60, 0, 0, 80, 0};
    o.faces = {{0, 1, 2, 1, 0, 0, 0, 0, 0, 1, 2}};
    o.normals = {0, 0, 1, -0.2425f, 0, -0.97f, 0, 0, 1};
    ZWriteMesh smooth;
    smooth.materials = {Colour(250, 250, 250)};
    smooth.objects = {o};
    Mesh(6, smooth, ZLayout::exportForm);
    Draw(6);
    const int left = Pixel(360, 320).r, right = Pixel(440, 320).r;
    EXPECT_GT(left, right + 40);
    o.normals.clear();
    o.faces[0].smoothing = 0;
    ZWriteMesh flat = smooth;
    flat.objects = {o};
    Mesh(7, flat);
    Draw(7);
    EXPECT_EQ(Pixel(360, 320).r, Pixel(440, 320).r);
    EXPECT_GT(Pixel(360, 320).r, 200);
}

TEST_F(ModelDrawTest, SkinnedMeshesDrawThroughTheirBonesWithTheirShadow)
{
    Matrix4x4 view;
    ASSERT_EQ(MatrixLookAt(view, Vec3{0, -400, 300}, Vec3{0, 0, 0}, Vec3{0, 0, 1}), 0);
    rv->SetMatrix(1, view);
    rv->SetMatrix(0, Matrix4x4::Identity());
    // A white floor just below the shadow plane.
    flDisable(GL_TEXTURE_2D);
    flBegin(GL_QUADS);
    for (Vec3 c : {Vec3{-300, -300, -1}, Vec3{300, -300, -1}, Vec3{300, 300, -1}, Vec3{-300, 300, -1}}) {
        Vec3 v;
        TransformPoint(v, c, view);
        flColor(1, 1, 1);
        flVertex3f(v.x, v.y, v.z);
    }
    flEnd();
    // A flat triangle 100 above the floor, bound to bone 0 which lifts it by 100.
    const SMDVertex vertices[3] = {{0, {-60, -40, 0}}, {0, {60, -40, 0}}, {0, {0, 60, 0}}};
    const SMDNormal normals[1] = {{0, {0, 0, -1}}}; // turned from the light: a dark grey
    // Skinned elements list their corners clockwise as seen from the front.
    FLTriangleVertex element;
    element.corner[0] = {0, 0, 0, 0};
    element.corner[1] = {2, 0, 0, 0};
    element.corner[2] = {1, 0, 0, 0};
    rv->SetBoneMatrix(0, Translation(0, 0, 100));
    rv->shadowEnabled = 1;
    rv->shadowPlaneZ = 0;
    rv->shadowLightPos[0] = 0, rv->shadowLightPos[1] = 0, rv->shadowLightPos[2] = 2000;
    flDisable(GL_TEXTURE_2D);
    rv->DrawSMDMesh(3, vertices, 1, normals, 1, &element);
    // The triangle itself, seen above the floor, and its shadow on the floor below.
    int x = 0, y = 0;
    ASSERT_TRUE(rv->Project(Vec3{0, 0, 100}, x, y));
    EXPECT_GT(Pixel(x, y).r, 10);
    EXPECT_LT(Pixel(x, y).r, 150);
    ASSERT_TRUE(rv->Project(Vec3{0, -25, 0}, x, y));
    EXPECT_LT(Pixel(x, y).r, 40); // shadow colour on the white floor
    ASSERT_TRUE(rv->Project(Vec3{200, 200, 0}, x, y));
    EXPECT_GT(Pixel(x, y).r, 200); // the floor elsewhere
}

// A skinned mesh is lit at least at level 0.9: the corner facing the light takes the
// light level (raised to 0.9 where lower), the corner turned away the shade level; the
// view's own light level stays as it was. Read from the colours the renderer is given.
TEST_F(ModelDrawTest, SkinnedMeshesAreLitAtLeastAtLevelNineTenths)
{
    struct Case {
        float light, shade, wantFacing;
    };
    const Case cases[] = {{0.5f, 0.2f, 0.9f}, {0.95f, 0.1f, 0.95f}, {0.0f, 0.3f, 0.9f}};
    rv->lightDir[0] = 0, rv->lightDir[1] = 0, rv->lightDir[2] = 1;
    // Corners in view space at z = -300, no bones; normal 0 faces the light, normal 1 not.
    const SMDVertex vertices[3] = {{-1, {-60, -40, -300}}, {-1, {0, 60, -300}}, {-1, {60, -40, -300}}};
    const SMDNormal normals[2] = {{-1, {0, 0, 1}}, {-1, {0, 0, -1}}};
    FLTriangleVertex element;
    element.corner[0] = {0, 0, 0, 0};
    element.corner[1] = {1, 1, 0, 0};
    element.corner[2] = {2, 1, 0, 0};
    for (const Case& c : cases) {
        rv->lightLevel = c.light, rv->shadeLevel = c.shade;
        tarvofl::testing::RecordedFrame recorded;
        tarvofl::testing::RecordTriangles(&recorded);
        rv->DrawSMDMesh(3, vertices, 2, normals, 1, &element);
        tarvofl::testing::RecordTriangles(nullptr);
        EXPECT_EQ(rv->lightLevel, c.light);
        ASSERT_EQ(recorded.triangles.size(), 1u);
        // One corner facing the light, two turned away; colours in steps of 1 / 32640.
        int facing = 0, away = 0;
        for (const auto& v : recorded.triangles[0].v) {
            EXPECT_TRUE(v.r == v.g && v.g == v.b);
            facing += std::abs(v.r - c.wantFacing) < 1e-4f;
            away += std::abs(v.r - c.shade) < 1e-4f;
        }
        EXPECT_EQ(facing, 1) << c.light;
        EXPECT_EQ(away, 2) << c.light;
    }
}

// A skinned mesh wholly out of view is neither skinned nor sent, which must happen only
// where it would draw nothing. Each mesh is drawn once while triangles are recorded
// (a recording takes every mesh whole) and once not: the frames must be the same.
TEST_F(ModelDrawTest, SkinnedMeshesOutOfViewAreLeftOnlyWhereNothingIsDrawn)
{
    rv->SetMatrix(1, Matrix4x4::Identity());
    rv->SetMatrix(0, Matrix4x4::Identity());
    rv->unlit = 1;
    rv->shadowEnabled = 0;
    flDisable(GL_TEXTURE_2D);
    // The view looks down -z; at z = -300 the screen ends near |x| = 165, |y| = 125.
    auto moved = [](float x, float y, float z) { return Translation(x, y, z); };
    Matrix4x4 turned = Matrix4x4::Identity(); // local x becomes view -z, local z view x
    turned.at(0, 0) = 0, turned.at(0, 2) = 1, turned.at(2, 0) = -1, turned.at(2, 2) = 0, turned.at(2, 3) = 0;
    Matrix4x4 halved = moved(-200, 0, -300);
    halved.at(0, 0) = halved.at(1, 1) = halved.at(2, 2) = 0.5f;
    struct Case {
        const char* name;
        Vec3 at;        // where the square's centre lies before its bone
        Matrix4x4 bone; // bone 0
        bool edgeOn;    // the square lies in the bone's y-z plane, not its x-y plane
        bool loose;     // one corner keeps its own position, at the view's centre
        bool draws;
    };
    const Case cases[] = {
        {"moved into view by its bone", {2000, 0, 0}, moved(-2000, 0, -300), false, false, true},
        {"moved beside the view by its bone", {0, 0, 0}, moved(400, 0, -300), false, false, false},
        {"moved above the view by its bone", {0, 0, 0}, moved(0, 300, -300), false, false, false},
        {"moved behind the eye by its bone", {0, 0, 0}, moved(0, 0, 300), false, false, false},
        {"moved across the near plane by its bone", {0, 0, 0}, moved(0, 0, -8), true, false, false},
        {"turned into view by its bone", {300, 0, 0}, turned, true, false, true},
        {"halved into view by its bone", {400, 0, 0}, halved, false, false, true},
        {"beside the view but for a corner without a bone", {0, 0, 0}, moved(400, 0, -300), false, true, true},
    };
    for (const Case& c : cases) {
        // A square of side 60 around the centre, with both windings so that one faces
        // the eye whichever way.
        SMDVertex vertices[4];
        const float corners[4][2] = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
        for (int i = 0; i < 4; ++i) {
            const Vec3 offset =
                c.edgeOn ? Vec3{0, corners[i][1], corners[i][0]} : Vec3{corners[i][0], corners[i][1], 0};
            vertices[i] = {0, {c.at.x + offset.x, c.at.y + offset.y, c.at.z + offset.z}};
        }
        if (c.loose) vertices[0] = {-1, {0, 0, -300}};
        const SMDNormal normals[1] = {{0, {0, 0, 1}}};
        std::vector<FLTriangleVertex> elements;
        for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            for (bool back : {false, true}) {
                FLTriangleVertex e;
                for (int k = 0; k < 3; ++k) e.corner[k] = {t[back ? 2 - k : k], 0, 0, 0};
                elements.push_back(e);
            }
        }
        rv->SetBoneMatrix(0, c.bone);
        PlainFrame();
        tarvofl::testing::RecordedFrame recorded;
        tarvofl::testing::RecordTriangles(&recorded);
        rv->DrawSMDMesh(4, vertices, 1, normals, static_cast<int>(elements.size()), elements.data());
        tarvofl::testing::RecordTriangles(nullptr);
        const rhmtest::RgbImage want = Frame();
        PlainFrame();
        rv->DrawSMDMesh(4, vertices, 1, normals, static_cast<int>(elements.size()), elements.data());
        const rhmtest::RgbImage got = Frame();
        EXPECT_EQ(std::any_of(want.rgb.begin(), want.rgb.end(), [](auto v) { return v != 0; }), c.draws) << c.name;
        EXPECT_TRUE(got.rgb == want.rgb) << c.name;
    }
}

TEST_F(ModelDrawTest, SpritesQuadsBlobShadowsAndBrackets)
{
    Flat("Data/spot.jpg", 0xF0F000);
    ASSERT_EQ(rv->AddTexture(40, "spot", "Data\\spot.jpg", 0, 0), 40);
    rv->SetMatrix(0, Matrix4x4::Identity());

    // Billboards: a half size below 1 or above the limit draws nothing.
    EXPECT_EQ(rv->DrawBillboard(Vec3{0, 0, -300}, 0.5f, 10, 40, 100), 1);
    EXPECT_EQ(rv->DrawBillboard(Vec3{0, 0, -300}, 10, 200, 40, 100), 1);
    EXPECT_TRUE(Blank());
    EXPECT_EQ(rv->DrawBillboard(Vec3{0, 0, -300}, 20, 20, 40, 100), 0);
    EXPECT_GT(Pixel(400, 300).r, 200);
    EXPECT_GT(Pixel(400, 300).g, 200);

    // A standing sprite: drawn above its base point only.
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Vec3 viewPos;
    rv->DrawSprite3D(Vec3{0, 0, -300}, 4, 40, 1, 0, 0, false, &viewPos);
    EXPECT_FLOAT_EQ(viewPos.z, -300);
    EXPECT_GT(Pixel(400, 290).r, 100);
    EXPECT_EQ(Pixel(400, 310).r, 0);

    // A quad in the given grey.
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Vec3 corners[4] = {{-30, -30, -300}, {30, -30, -300}, {30, 30, -300}, {-30, 30, -300}};
    rv->DrawTexturedQuad(corners, 40, 0.5f, 0);
    EXPECT_NEAR(Pixel(400, 300).r, 120, 16);

    // The blob shadow needs a shadow texture and a box.
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Matrix4x4 view;
    ASSERT_EQ(MatrixLookAt(view, Vec3{0, -400, 300}, Vec3{0, 0, 0}, Vec3{0, 0, 1}), 0);
    rv->SetMatrix(1, view);
    const float box[6] = {-50, -50, 0, 50, 50, 80};
    rv->DrawBlobShadow(box, Matrix4x4::Identity());
    EXPECT_TRUE(Blank());
    rv->shadowTexture = 40;
    flColor3f(1, 1, 1);
    rv->DrawBlobShadow(box, Matrix4x4::Identity());
    int x = 0, y = 0;
    ASSERT_TRUE(rv->Project(Vec3{0, 0, 1}, x, y));
    EXPECT_GT(Pixel(x, y).r, 100);
    ASSERT_TRUE(rv->Project(Vec3{45, 0, 1}, x, y)); // outside the box shrunk to 0.8
    EXPECT_EQ(Pixel(x, y).r, 0);

    // Brackets: red ticks at the corners, nothing in the middle of an edge.
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float bracketBox[12] = {-100, -100, 0, 200, 0, 0, 0, 200, 0, 0, 0, 200};
    rv->DrawSelectionBrackets(bracketBox, 10, 255);
    ASSERT_TRUE(rv->Project(Vec3{-95, -100, 0}, x, y));
    const rhmtest::RgbImage around = Frame(x - 2, y - 2, 5, 5);
    int red = 0;
    for (size_t i = 0; i < around.rgb.size(); i += 3) red += around.rgb[i] > 200 && around.rgb[i + 1] == 0;
    EXPECT_GT(red, 0);
    ASSERT_TRUE(rv->Project(Vec3{0, -100, 0}, x, y));
    EXPECT_EQ(Pixel(x, y).r, 0);

    // A grid box (here flat: a square standing in y = 0) ruled every 50 units in white:
    // lines on the cell borders and the box's own, nothing inside a cell.
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float gridBox[12] = {-100, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 200};
    rv->DrawGridBox(gridBox, 50, 0xFFFFFFFF);
    auto whiteNear = [&](const Vec3& p) {
        int px = 0, py = 0;
        EXPECT_TRUE(rv->Project(p, px, py));
        const rhmtest::RgbImage near = Frame(px - 1, py - 1, 3, 3);
        int white = 0;
        for (size_t i = 0; i < near.rgb.size(); i += 3)
            white += near.rgb[i] > 200 && near.rgb[i + 1] > 200 && near.rgb[i + 2] > 200;
        return white;
    };
    for (const Vec3& onLine :
         {Vec3{-50, 0, 25}, Vec3{0, 0, 125}, Vec3{100, 0, 75}, Vec3{-75, 0, 50}, Vec3{-25, 0, 150}})
        EXPECT_GT(whiteNear(onLine), 0) << onLine.x << "," << onLine.z;
    for (const Vec3& inCell : {Vec3{-75, 0, 75}, Vec3{25, 0, 125}, Vec3{75, 0, 175}}) {
        ASSERT_TRUE(rv->Project(inCell, x, y));
        EXPECT_EQ(Pixel(x, y).r, 0) << inCell.x << "," << inCell.z;
    }
    // Without a cell size only the borders show.
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rv->DrawGridBox(gridBox, 0, 0xFFFFFFFF);
    EXPECT_GT(whiteNear(Vec3{-100, 0, 75}), 0);
    EXPECT_EQ(whiteNear(Vec3{-50, 0, 25}), 0);
}

TEST_F(ModelDrawTest, GroundSpritesAndTheSpriteEffectTable)
{
    Flat("Data/drop.jpg", 0xF0F0F0);
    rv->SetMatrix(0, Matrix4x4::Identity());
    DrawZMesh(*rv, 999);                            // sets the pipeline from the matrices; the empty slot draws nothing
    DrawGroundSprite(41, Vec3{0, 0, -300}, 1, 640); // slot 41 holds nothing yet
    EXPECT_TRUE(Blank());
    ASSERT_EQ(rv->AddTexture(41, "drop", "Data\\drop.jpg", 0, 0), 41);
    DrawGroundSprite(41, Vec3{0, 0, -300}, 1, 640); // 20 wide, 40 high
    EXPECT_GT(Pixel(400, 295).r, 150);              // above the base point
    EXPECT_EQ(Pixel(400, 305).r, 0);

    for (SpriteEffect* e = SpriteEffects(); e < SpriteEffects() + kSpriteEffectCount; ++e) *e = SpriteEffect{};
    for (int i = 0; i < kSpriteEffectCount + 1; ++i) AddSpriteEffect(4, 41, Vec3{0, 0, -300}, 2);
    EXPECT_EQ(SpriteEffects()[kSpriteEffectCount - 1].framesLeft, 2); // the extra one found no room
    TickSpriteEffects();
    EXPECT_EQ(SpriteEffects()[0].framesLeft, 1);
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSpriteEffects();
    EXPECT_GT(Pixel(400, 298).r, 100); // size 128: 4 high
    TickSpriteEffects();
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSpriteEffects();
    EXPECT_TRUE(Blank());
}

// The sample's ball, read from either layout, is smooth and lit round: every corner's
// normal points out of its centre, and the side turned to the light is the bright one.
TEST_F(ModelDrawTest, TheSampleBallIsLitOnItsSideTowardsTheLight)
{
    ZWriteMesh ball;
    ball.materials = {Colour(200, 200, 200)};
    ball.objects = {sampledata::SphereObject(60, 0, 10, 12, 0)};
    rv->lightLevel = 1.0f, rv->shadeLevel = 0.2f;
    for (const ZLayout layout : {ZLayout::binary, ZLayout::exportForm}) {
        SCOPED_TRACE(static_cast<int>(layout));
        Mesh(3, ball, layout);
        const ZObject& o = GetZModel(3)->objects[0];
        for (const ZFace& f : o.faces) {
            ASSERT_EQ(f.smoothing, 1);
            for (const auto& [v, n] : {std::pair{f.a, f.na}, std::pair{f.b, f.nb}, std::pair{f.c, f.nc}}) {
                const Vec3 &p = o.vertices[v], &d = o.normals[n];
                ASSERT_GT(p.x * d.x + p.y * d.y + p.z * d.z, 0.5f * 60) << "corner " << v << " is lit from inside";
            }
        }
        for (const std::array<float, 2> towards :
             {std::array{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
            SCOPED_TRACE(towards[0] * 10 + towards[1]);
            rv->lightDir[0] = towards[0], rv->lightDir[1] = towards[1], rv->lightDir[2] = 0;
            Draw(3);
            int litX = 0, litY = 0, darkX = 0, darkY = 0;
            ASSERT_TRUE(rv->Project(Vec3{45 * towards[0], 45 * towards[1], -300}, litX, litY));
            ASSERT_TRUE(rv->Project(Vec3{-45 * towards[0], -45 * towards[1], -300}, darkX, darkY));
            EXPECT_GT(Pixel(litX, litY).r, Pixel(darkX, darkY).r + 40);
        }
    }
}

// Each vertex normal's light is found once per object while its smooth faces are drawn,
// and a face beside the view is handed over only when no face after it is: the frame,
// and the primitive left being made, must be the ones each face drawn on its own
// gives, with two smooth objects whose normals share indices but not directions, under
// a slanting light, in the middle of the view, across its left edge and one beside it.
TEST_F(ModelDrawTest, SmoothObjectsLightTheirCornersAsFaceByFace)
{
    ZWriteObject sphere = sampledata::SphereObject(60, 0, 10, 12, 0);
    ZWriteObject column = sampledata::CylinderObject(35, 120, -60, 9, 1, true);
    for (size_t i = 0; i < sphere.vertices.size(); i += 3) sphere.vertices[i] -= 60;
    for (size_t i = 0; i < column.vertices.size(); i += 3) column.vertices[i] += 70;
    ZWriteMesh mesh;
    mesh.materials = {Colour(220, 180, 90), Colour(90, 200, 230)};
    mesh.objects = {sphere, column};
    Mesh(2, mesh);
    const float light[3] = {0.36f, -0.48f, -0.8f};
    std::copy_n(light, 3, rv->lightDir);
    rv->lightLevel = 1.0f, rv->shadeLevel = 0.25f;
    auto lastRecords = [] {
        std::vector<std::int32_t> records(36);
        for (int k = 0; k < 3; ++k) tarvofl::testing::ImmediateVertex(k, &records[12 * static_cast<size_t>(k)]);
        return records;
    };

    struct Case {
        float x;
        int minLit;
    };
    for (const Case& c : {Case{0, 5000}, Case{-215, 1000}, Case{150, 1000}}) {
        SCOPED_TRACE(c.x);
        rv->SetMatrix(0, Translation(c.x, 0, -300));
        Draw(2);
        const rhmtest::RgbImage meshFrame = Frame();
        const std::vector<std::int32_t> meshRecords = lastRecords();

        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ZModelSlot* slot = GetZModel(2);
        ASSERT_NE(slot, nullptr);
        for (ZObject& o : slot->objects) {
            TransformZObject(o, 1);
            for (size_t f = 0; f < o.faces.size(); ++f) {
                DrawZFace(slot->materials[o.faces[f].material], o, static_cast<int>(f), rv->lightLevel, 0);
            }
        }
        const rhmtest::RgbImage faceFrame = Frame();
        EXPECT_EQ(lastRecords(), meshRecords);

        int lit = 0;
        std::set<std::uint32_t> shades;
        for (size_t i = 0; i + 2 < meshFrame.rgb.size(); i += 3) {
            const std::uint8_t* m = &meshFrame.rgb[i];
            const std::uint8_t* f = &faceFrame.rgb[i];
            ASSERT_TRUE(m[0] == f[0] && m[1] == f[1] && m[2] == f[2])
                << "pixel " << (i / 3) % 800 << ", " << (i / 3) / 800;
            if (m[0] || m[1] || m[2]) {
                ++lit;
                shades.insert(static_cast<std::uint32_t>(m[0] << 16 | m[1] << 8 | m[2]));
            }
        }
        EXPECT_GT(lit, c.minLit);      // the objects are on the screen, or part of one
        EXPECT_GT(shades.size(), 20u); // and shaded across their curves
    }
}
