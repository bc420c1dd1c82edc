// End to end: the sample installation's models are all readable, and a fixed view of
// several of them matches its reviewed reference pictures.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RecordingSceneHooks.h"
#include "RenderFixture.h"
#include "SampleInstall.h"
#include "SampleModels.h"
#include "world/ModelDraw.h"
#include "world/ZMeshObject.h"

using wtest::RenderTest;

namespace {

Matrix4x4 Place(float x, float y, float turn)
{
    Matrix4x4 m;
    MatrixRotationZ(m, turn);
    m.at(0, 3) = x, m.at(1, 3) = y;
    return m;
}

class SampleSceneTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        PlainFrame();
        std::string error;
        ASSERT_TRUE(sampledata::WriteInstallation(install.Root(), sampledata::Options{}, &error)) << error;
    }
    void TearDown() override
    {
        SetSceneHooks(nullptr);
        RenderTest::TearDown();
    }

    // A row of models seen from the front and a little above, on a grey floor.
    void DrawScene()
    {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Matrix4x4 view;
        ASSERT_EQ(MatrixLookAt(view, Vec3{0, -210, 80}, Vec3{0, 0, 22}, Vec3{0, 0, 1}), 0);
        rv->SetMatrix(1, view);
        flDisable(GL_TEXTURE_2D);
        flBegin(GL_QUADS);
        for (Vec3 c : {Vec3{-200, -100, 0}, Vec3{200, -100, 0}, Vec3{200, 200, 0}, Vec3{-200, 200, 0}}) {
            Vec3 v;
            TransformPoint(v, c, view);
            flColor(0.55f, 0.6f, 0.55f);
            flVertex3f(v.x, v.y, v.z);
        }
        flEnd();
        flClear(GL_DEPTH_BUFFER_BIT); // the floor stays behind everything
        struct Placed {
            int slot;
            float x, y, turn;
        } placed[] = {
            {0, -62, 0, 0.4f},     // box, 3-byte faces
            {1, -38, 10, 0},       // column and plinth, export form, smooth
            {2, -14, 0, -0.3f},    // crate with a magenta (hidden) part
            {3, 10, 10, 0},        // ball, 8-byte faces
            {200, 30, 5, 0},       // street lamp with its night glass
            {230, 52, 60, 0},      // tree kind 0, part 1
            {chair, 82, 10, 2.5f}, // chair, by path
        };
        for (const Placed& p : placed) {
            CYASEGraphicObject object("model", p.slot);
            rv->SetMatrix(0, Place(p.x, p.y, p.turn));
            object.Render(*rv);
        }
    }

    std::filesystem::path Golden(const char* name) const { return std::filesystem::path(RHM_WORLD_GOLDEN_DIR) / name; }

    int chair = -1;
    RecordingSceneHooks scene;
};

// JPEG decoding may differ by a level or two between libjpeg builds, and the
// renderer keeps five bits a channel: a small per-channel tolerance, no other slack.
const rhmtest::CompareRule kFrameRule{12, 0.002};

} // namespace

TEST_F(SampleSceneTest, EveryWrittenModelReadsWithoutAFailureOrABox)
{
    const std::vector<sampledata::SampleModel> models = sampledata::SampleModels();
    EXPECT_EQ(models.size(), 198u + 30u + 80u + 2u + sampledata::SampleItemModelPaths().size());
    int slot = 0;
    int textured = 0, smooth = 0, markers = 0;
    std::vector<int> faceBytes;
    for (const sampledata::SampleModel& m : models) {
        SCOPED_TRACE(m.path);
        ASSERT_TRUE(RegisterZModel(m.path.c_str(), slot, 0.012f));
        const ZModelSlot* s = GetZModel(slot);
        ASSERT_EQ(s->state, 1);
        EXPECT_GT(s->objectCount, 0);
        for (const ZObject& o : s->objects) {
            faceBytes.push_back(static_cast<int>(ZFaceBytes(o.vertexCount)));
            for (const ZFace& f : o.faces) {
                textured += s->materials[f.material].textureSlot >= 0;
                smooth += f.smoothing == 1;
                markers += ZIsMarkerGreen(s->materials[f.material].red, s->materials[f.material].green,
                                          s->materials[f.material].blue);
            }
        }
        slot = (slot + 1) % kZModelSlotCount;
    }
    EXPECT_TRUE(notices.notices.empty());
    for (int encoding : {3, 5, 8}) EXPECT_NE(std::find(faceBytes.begin(), faceBytes.end(), encoding), faceBytes.end());
    EXPECT_GT(textured, 0);
    EXPECT_GT(smooth, 0);
    EXPECT_GT(markers, 0);
    for (int t = 0; t < rv->textureCount; ++t) EXPECT_EQ(rv->textures[t].rendererId, t) << rv->textures[t].name;

    LoadSelfIlluminationLists();
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(rv->textures[rv->FindTexture("lamp_glow.jpg")].fullBright, 1);
    EXPECT_EQ(rv->dayTextures[0], rv->FindTexture("glass_d.jpg"));
    LoadFurnitureBounds();
}

TEST_F(SampleSceneTest, AFixedViewByDayAndByNightMatchesItsReferences)
{
    char path[64];
    for (int n = 0; n < 4; ++n) {
        std::snprintf(path, sizeof path, "World_Common\\artifi%02d.z", n);
        ASSERT_TRUE(RegisterZModel(path, n, 0.012f));
    }
    // The street lamp and the tree at a fifth of their size, so that they fit the row.
    ASSERT_TRUE(RegisterZModel("World_Common\\lamp00.z", 200, 0.012f / 5));
    ASSERT_TRUE(RegisterZModel("world_tree\\tree_w01_a1.z", 230, 0.025f / 5));
    chair = LoadZModelByPath("chair01.z", "Furniture\\");
    LoadSelfIlluminationLists();

    DrawScene();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(), Golden("sample_scene_day.png"), kFrameRule));

    rv->lampsLit = 1;
    rv->lightLevel = 0.55f;
    rv->shadeLevel = 0.2f;
    rv->snowLevel = 0.5f;
    ASSERT_GE(rv->AddTextureAuto("snow_tile", "Interface\\snow_tile.gif", 0, 0), 0);
    // An outdoor world with snow.
    scene.world = 1;
    scene.weather = 4;
    SetSceneHooks(&scene);
    DrawScene();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(), Golden("sample_scene_night_snow.png"), kFrameRule));
    EXPECT_TRUE(notices.notices.empty());
}

namespace {

// The extent of a loaded model in world units (centimetres).
struct Extent {
    float width = 0, depth = 0, height = 0;
};
Extent Measure(const ZModelSlot& s)
{
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const ZObject& o : s.objects)
        for (const Vec3& v : o.vertices) {
            lo = Vec3{std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = Vec3{std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
    return {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
}

} // namespace

// Each piece of furniture the sample places or sells, and the goods of its shops, has a
// shape of its own at the size the thing has (the game draws item models by path in
// centimetres): a bed a person lies on, a wardrobe taller than a person, a vase on a
// table. A row of them seen from the front matches its reviewed reference.
TEST_F(SampleSceneTest, FurnitureHasItsOwnShapeAtItsRealSize)
{
    const struct {
        const char* name;
        float minHeight, maxHeight; // centimetres
        float minLength;            // the longer of width and depth
    } kinds[] = {
        {"sofa", 60, 100, 150},
        {"bed", 60, 110, 190},
        {"chair", 80, 100, 40},
        {"stand_lamp", 140, 190, 30},
        {"wardrobe", 180, 210, 90},
        {"chest", 40, 60, 60},
        {"vase", 40, 80, 15},
        {"jukebox", 120, 160, 60},
        {"piano", 110, 140, 130},
        {"grand_piano", 90, 150, 140},
        {"present_box", 30, 60, 35},
        {"table", 70, 80, 100},
        {"apple", 5, 12, 5},
        {"carp", 8, 15, 25},
        {"twin_lamp", 60, 90, 40},
        {"bench", 80, 100, 120},
        {"shop_counter", 95, 110, 140},
    };
    std::vector<std::pair<std::string, int>> slots;
    std::vector<std::vector<Vec3>> shapes;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const int slot = LoadZModelByPath((std::string(k.name) + ".z").c_str(), "Furniture\\");
        ASSERT_GE(slot, 0);
        const ZModelSlot* s = GetZModel(slot);
        ASSERT_EQ(s->state, 1);
        const Extent e = Measure(*s);
        EXPECT_GE(e.height, k.minHeight);
        EXPECT_LE(e.height, k.maxHeight);
        EXPECT_GE(std::max(e.width, e.depth), k.minLength);
        std::vector<Vec3> shape;
        for (const ZObject& o : s->objects) shape.insert(shape.end(), o.vertices.begin(), o.vertices.end());
        // No two kinds share a shape.
        for (std::size_t i = 0; i < shapes.size(); ++i)
            EXPECT_FALSE(
                shapes[i].size() == shape.size() &&
                std::equal(shape.begin(), shape.end(), shapes[i].begin(),
                           [](const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }))
                << "the same shape as " << slots[i].first;
        shapes.push_back(shape);
        slots.emplace_back(k.name, slot);
    }
    LoadSelfIlluminationLists();

    // Two rows, the tall pieces behind, on a floor, seen from the front and above.
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Matrix4x4 view;
    ASSERT_EQ(MatrixLookAt(view, Vec3{0, -900, 420}, Vec3{0, 0, 60}, Vec3{0, 0, 1}), 0);
    rv->SetMatrix(1, view);
    flDisable(GL_TEXTURE_2D);
    flBegin(GL_QUADS);
    for (Vec3 c : {Vec3{-600, -300, 0}, Vec3{600, -300, 0}, Vec3{600, 400, 0}, Vec3{-600, 400, 0}}) {
        Vec3 v;
        TransformPoint(v, c, view);
        flColor(0.55f, 0.6f, 0.55f);
        flVertex3f(v.x, v.y, v.z);
    }
    flEnd();
    flClear(GL_DEPTH_BUFFER_BIT);
    const struct {
        const char* name;
        float x, y;
    } places[] = {
        {"wardrobe", -420, 250}, {"bed", -250, 200},          {"piano", -60, 280},     {"grand_piano", 150, 230},
        {"jukebox", 330, 260},   {"stand_lamp", 460, 260},    {"sofa", -400, 0},       {"table", -180, 20},
        {"chair", -60, 20},      {"chest", 40, 10},           {"present_box", 140, 0}, {"twin_lamp", 230, 10},
        {"bench", 360, 0},       {"shop_counter", 400, -170}, {"vase", -250, -150},    {"apple", 60, -170},
        {"carp", 160, -170},
    };
    for (const auto& p : places) {
        const auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.first == p.name; });
        ASSERT_NE(it, slots.end()) << p.name;
        CYASEGraphicObject object(p.name, it->second);
        rv->SetMatrix(0, Place(p.x, p.y, 0));
        object.Render(*rv);
    }
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(), Golden("sample_furniture.png"), kFrameRule));
    EXPECT_TRUE(notices.notices.empty());
}
