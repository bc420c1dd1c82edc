// End to end: the sample installation's models are all readable, and a fixed view of
// several of them matches its reviewed reference pictures.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

bool Snowing(WorldWeather& out)
{
    out.weatherFlags = 4;
    out.worldNumber = 1;
    return true;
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
        SetWorldWeatherAccessor(nullptr);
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
            {0, -62, 0, 0.4f},      // box, 3-byte faces
            {1, -38, 10, 0},        // column and plinth, export form, smooth
            {2, -14, 0, -0.3f},     // crate with a magenta (hidden) part
            {3, 10, 10, 0},         // ball, 8-byte faces
            {200, 30, 5, 0},        // lamp with its night glass
            {230, 52, 60, 0},       // tree kind 0, part 1
            {chair, 82, 10, 2.5f},  // chair, by path
        };
        for (const Placed& p : placed) {
            CYASEGraphicObject object("model", p.slot);
            rv->SetMatrix(0, Place(p.x, p.y, p.turn));
            object.Render(*rv);
        }
    }

    std::filesystem::path Golden(const char* name) const { return std::filesystem::path(RHM_WORLD_GOLDEN_DIR) / name; }

    int chair = -1;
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
    ASSERT_TRUE(RegisterZModel("World_Common\\lamp00.z", 200, 0.012f));
    ASSERT_TRUE(RegisterZModel("world_tree\\tree_w01_a1.z", 230, 0.025f));
    chair = LoadZModelByPath("chair01.z", "Furniture\\");
    LoadSelfIlluminationLists();

    DrawScene();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(), Golden("sample_scene_day.png"), kFrameRule));

    rv->lampsLit = 1;
    rv->lightLevel = 0.55f;
    rv->shadeLevel = 0.2f;
    rv->snowLevel = 0.5f;
    ASSERT_GE(rv->AddTextureAuto("snow_tile", "Interface\\snow_tile.jpg", 0, 0), 0);
    SetWorldWeatherAccessor(Snowing);
    DrawScene();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(), Golden("sample_scene_night_snow.png"), kFrameRule));
    EXPECT_TRUE(notices.notices.empty());
}
