// Studio models drawn by the renderer: the light of a normal, the sample installation's
// creatures loading with their textures, companions and group files, and the
// butterfly and the crab drawn at fixed times against reviewed reference pictures.
#include <filesystem>
#include <string>

#include "RenderFixture.h"
#include "SampleStudioModels.h"
#include "objects/ItemObject.h"
#include "world/StudioModel.h"
#include "world/StudioModelFile.h"

using namespace sampledata;
using wtest::RenderTest;

namespace {

// A 20 x 20 white square facing up at the origin, both sides drawn, every corner with
// the one normal given; its texture lit flat when flat.
StudioModelSpec Square(std::array<float, 3> normal, bool flat)
{
    StudioModelSpec m;
    m.name = "square";
    StudioBoneSpec root;
    root.name = "root";
    m.bones = {root};
    StudioSequenceSpec s;
    s.name = "still";
    s.boxMin = {-10, -10, 0};
    s.boxMax = {10, 10, 1};
    s.blends = {StudioBlendSpec(1)};
    m.sequences = {s};
    StudioTextureSpec t;
    t.name = "white.bmp";
    t.flags = flat ? 1 : 0;
    t.width = t.height = 2;
    t.pixels = {0, 0, 0, 0};
    t.palette.assign(768, 255);
    m.textures = {t};
    m.skins = {{0}};
    StudioSubModelSpec sm;
    sm.name = "square";
    sm.vertices = {{{-10, -10, 0}}, {{10, -10, 0}}, {{10, 10, 0}}, {{-10, 10, 0}}};
    sm.vertexBones = {0, 0, 0, 0};
    sm.normals = {normal};
    sm.normalBones = {0};
    sm.meshes = {StudioMeshSpec{0, {-4, 0, 0, 0, 0, 1, 0, 2, 0, 2, 0, 2, 2, 3, 0, 0, 2, //
                                    -4, 0, 0, 0, 0, 3, 0, 0, 2, 2, 0, 2, 2, 1, 0, 2, 0}}};
    m.bodyParts = {StudioBodyPartSpec{"body", 1, {sm}}};
    return m;
}

class StudioSceneTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        PlainFrame();
        ResetStudioTextureIdsForTest();
        ctx = GetGameContext();
        ctx->drawTime = ctx->prevDrawTime = 0;
    }
    void TearDown() override
    {
        ResetStudioTextureIdsForTest();
        RenderTest::TearDown();
    }

    void Write(const std::string& relative, const Bytes& bytes)
    {
        install.Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    std::filesystem::path Golden(const char* name) const { return std::filesystem::path(RHM_WORLD_GOLDEN_DIR) / name; }

    CYGameContext* ctx = nullptr;
};

TEST_F(StudioSceneTest, EachNormalIsLitByTheLightFromAbove)
{
    // Ambient 0.25 and shade 0.75: a normal facing the light gets everything, one
    // facing away the ambient and what the lambert term leaves, a flat texture 0.85.
    rv->lightLevel = 1.0f;
    rv->shadeLevel = 0.25f;
    struct Case {
        const char* what;
        std::array<float, 3> normal;
        bool flat;
        float light;
    } cases[] = {
        {"up", {0, 0, 1}, false, 1.0f},
        {"sideways towards the light", {1, 0, 0}, false, 1.0f - 0.75f * (0.5f - 0.2425f) / 1.5f},
        {"down", {0, 0, -1}, false, 1.0f - 0.75f * (0.5f + 0.97f) / 1.5f},
        {"down, flat", {0, 0, -1}, true, 0.25f + 0.8f * 0.75f},
    };
    for (const Case& c : cases) {
        PlainFrame();
        Write("CModels/square.mdl", WriteStudioModel(Square(c.normal, c.flat)));
        CYModelState record;
        CCModel model("square");
        ASSERT_TRUE(model.Load("CModels\\square.mdl"));
        model.state = &record;
        Look({0, 0, 60}, {0, 0, 0}, {0, 1, 0});
        model.Render(*rv);
        const Rgb p = Pixel(400, 300);
        const int expected = static_cast<int>(252 * c.light);
        EXPECT_NEAR(p.r, expected, 12) << c.what;
        EXPECT_NEAR(p.g, expected, 12) << c.what;
        EXPECT_NEAR(p.b, expected, 12) << c.what;
        model.Release();
    }
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(StudioSceneTest, ASquareWithoutStateOrBodyPartsDrawsNothing)
{
    Write("CModels/square.mdl", WriteStudioModel(Square({0, 0, 1}, false)));
    StudioModelSpec bare = Square({0, 0, 1}, false);
    bare.bodyParts.clear();
    Write("CModels/bare.mdl", WriteStudioModel(bare));
    CYModelState record;
    CCModel noState("square"), noParts("bare");
    ASSERT_TRUE(noState.Load("CModels\\square.mdl"));
    ASSERT_TRUE(noParts.Load("CModels\\bare.mdl"));
    noParts.state = &record;
    Look({0, 0, 60}, {0, 0, 0}, {0, 1, 0});
    noState.Render(*rv);
    noParts.Render(*rv);
    const Rgb p = Pixel(400, 300);
    EXPECT_EQ(p.r + p.g + p.b, 0);
}

// A strip's triangles alternate their corner order and a fan's turn about its first
// corner so that every triangle faces the same way: with back faces culled, each is
// drawn seen from above and none from below.
TEST_F(StudioSceneTest, StripsAndFansKeepOneFacing)
{
    struct Case {
        const char* what;
        std::vector<std::array<float, 3>> points;
        bool fan;
    } cases[] = {
        {"strip of 5", {{{-40, -20, 0}}, {{-20, 20, 0}}, {{0, -20, 0}}, {{20, 20, 0}}, {{40, -20, 0}}}, false},
        {"fan of 5", {{{0, 0, 0}}, {{40, 0, 0}}, {{0, -40, 0}}, {{-40, 0, 0}}, {{0, 40, 0}}}, true},
    };
    for (const Case& c : cases) {
        StudioModelSpec m = Square({0, 0, 1}, false);
        StudioSubModelSpec& sm = m.bodyParts[0].models[0];
        sm.vertices = c.points;
        sm.vertexBones.assign(c.points.size(), 0);
        std::vector<std::int16_t> commands{static_cast<std::int16_t>(c.fan ? -5 : 5)};
        for (int v = 0; v < 5; ++v) commands.insert(commands.end(), {static_cast<std::int16_t>(v), 0, 0, 0});
        sm.meshes = {StudioMeshSpec{0, commands}};
        Write("CModels/band.mdl", WriteStudioModel(m));
        CYModelState record;
        CCModel model("band");
        ASSERT_TRUE(model.Load("CModels\\band.mdl"));
        model.state = &record;
        // The triangles as drawn: a fan (0, k + 1, k), a strip (j, j + 1, j + 2).
        std::vector<Vec3> centres;
        for (int k = 0; k < 3; ++k) {
            const int a = c.fan ? 0 : k, b = c.fan ? k + 1 : k + 1, d = c.fan ? k + 2 : k + 2;
            const auto& pa = c.points[std::size_t(a)];
            const auto& pb = c.points[std::size_t(b)];
            const auto& pd = c.points[std::size_t(d)];
            centres.push_back({(pa[0] + pb[0] + pd[0]) / 3, (pa[1] + pb[1] + pd[1]) / 3, 0});
        }
        for (const float eyeZ : {250.0f, -250.0f}) {
            PlainFrame();
            Look({0, 0, eyeZ}, {0, 0, 0}, {0, 1, 0});
            model.Render(*rv);
            for (const Vec3& centre : centres) {
                int x = 0, y = 0;
                ASSERT_TRUE(rv->Project(centre, x, y));
                const Rgb p = Pixel(x, y);
                EXPECT_EQ(p.r + p.g + p.b > 0, eyeZ > 0)
                    << c.what << " seen from " << eyeZ << " at " << centre.x << ", " << centre.y;
            }
        }
        model.Release();
    }
}

struct Creature {
    CYAnimatingItemObject item;
    CCModel* model = nullptr;
    // The item loads its model as it is made.
    Creature(const char* name, const char* file) : item(name, file) { model = item.GetModel(); }
    void Place(float x, float y, float z) const { static_cast<CYNode*>(item.graphic)->SetPosition(x, y, z); }
    // Frame-sized steps, as the game's frames advance it.
    void Run(float seconds) const
    {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) model->Advance(0.05f);
    }
};

TEST_F(StudioSceneTest, TheSampleCreaturesLoadWithTheirTexturesCompanionsAndGroups)
{
    std::string error;
    ASSERT_TRUE(WriteStudioModelSample(install.Root(), &error)) << error;
    Creature butterfly("butterfly", "butterfly.mdl"), moth("moth", "moth.mdl"), crab("crab", "crab.mdl"),
        locust("locust", "locust.mdl"), windmill("windmill", "windmill.mdl");
    EXPECT_TRUE(notices.notices.empty());
    for (const Creature* c : {&butterfly, &moth, &crab, &locust, &windmill}) {
        ASSERT_NE(c->model, nullptr);
        EXPECT_FALSE(c->model->Empty()) << c->item.name.c_str();
    }
    // The butterfly's own 8-bit textures: 24 x 12 becomes 32 x 16 under the first id.
    EXPECT_EQ(butterfly.model->files->textureIds, (std::vector<int>{10471, 10472}));
    EXPECT_EQ(flTexWidth(10471), 32);
    EXPECT_EQ(flTexHeight(10471), 16);
    // The moth's textures and its two skins are its companion's.
    EXPECT_FALSE(moth.model->files->textures.empty());
    EXPECT_EQ(moth.model->SetSkin(1), 1);
    // The crab walks from its group file: the pose differs from the idle one.
    ASSERT_EQ(crab.model->files->groups.size(), 2u);
    EXPECT_FALSE(crab.model->files->groups[1].empty());
    crab.model->SetSequence(1);
    crab.item.entity->frame = 2;
    const float walking = crab.model->PoseBones()[1].at(0, 0);
    crab.model->SetSequence(0);
    EXPECT_NE(crab.model->PoseBones()[1].at(0, 0), walking);
    // The locust's texture is an image file by name.
    const int slot = rv->FindTexture("locust.jpg");
    ASSERT_GE(slot, 0);
    EXPECT_EQ(locust.model->files->textureIds, std::vector<int>{slot});
    EXPECT_EQ(flTexWidth(slot), 16);
    // The windmill's sails turn with its blend.
    EXPECT_NEAR(windmill.model->SetBlending(0, 90), 90.0f, 1e-3f);
    EXPECT_NEAR(windmill.model->PoseBones()[1].at(2, 2), 0.0f, 1e-3f);
}

// The textures are resampled by our own code and the renderer keeps five bits a
// channel: frames are exact.
const rhmtest::CompareRule kFrameRule{0, 0.0};

TEST_F(StudioSceneTest, TheButterflyAndTheCrabMatchTheirReferences)
{
    std::string error;
    ASSERT_TRUE(WriteStudioModelSample(install.Root(), &error)) << error;
    Creature butterfly("butterfly", "butterfly.mdl"), crab("crab", "crab.mdl");
    rv->lightLevel = 1.0f;
    rv->shadeLevel = 0.35f;
    butterfly.Place(-9, 0, 8);
    crab.Place(9, 0, 0);
    butterfly.model->SetSequence(0);
    butterfly.model->SetController(0, 30); // turned a little towards the eye
    crab.model->SetSequence(1);

    const auto draw = [&] {
        PlainFrame();
        Look({0, -60, 50}, {0, 0, 3}, {0, 0, 1});
        butterfly.item.graphic->Render(*rv);
        crab.item.graphic->Render(*rv);
    };
    butterfly.Run(0.15f);
    crab.Run(0.15f);
    draw();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(200, 100, 400, 400), Golden("creatures_a.png"), kFrameRule));
    butterfly.Run(0.2f);
    crab.Run(0.2f);
    draw();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(200, 100, 400, 400), Golden("creatures_b.png"), kFrameRule));
    EXPECT_TRUE(notices.notices.empty());
}

// A model out of view is moved on without drawing: its frame, its sequence-ended flag
// and its node's world matrix end as drawing would leave them, frame after frame,
// through a long frame (capped) and past the sequence's end; a hidden model stays put
// either way.
TEST_F(StudioSceneTest, AnimatingUndrawnLeavesWhatDrawingLeaves)
{
    std::string error;
    ASSERT_TRUE(WriteStudioModelSample(install.Root(), &error)) << error;
    Creature drawn("butterfly", "butterfly.mdl"), unseen("butterfly", "butterfly.mdl");
    Creature hiddenDrawn("crab", "crab.mdl"), hiddenUnseen("crab", "crab.mdl");
    hiddenDrawn.model->visible = hiddenUnseen.model->visible = 0;
    for (Creature* c : {&drawn, &unseen, &hiddenDrawn, &hiddenUnseen}) {
        c->Place(5, -3, 8);
        static_cast<CYNode*>(c->item.graphic)->SetScale(2, 2, 2);
        c->model->SetSequence(0);
        c->item.entity->frameRate = 1.5f;
    }
    Matrix4x4 parent = Matrix4x4::Identity();
    parent.at(0, 3) = 40;
    parent.at(1, 1) = 0.5f;
    Look({0, -60, 50}, {0, 0, 3}, {0, 0, 1});

    const float steps[] = {0.016f, 0.05f, 0.3f, 0.02f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    float now = 1, frameBefore = 0;
    bool ended = false;
    for (float dt : steps) {
        ctx->prevDrawTime = now;
        ctx->drawTime = now += dt;
        frameBefore = unseen.item.entity->frame;
        rv->SetMatrix(0, parent);
        drawn.item.graphic->Render(*rv);
        hiddenDrawn.item.graphic->Render(*rv);
        unseen.item.graphic->Animate(parent);
        hiddenUnseen.item.graphic->Animate(parent);
        EXPECT_EQ(unseen.item.entity->frame, drawn.item.entity->frame) << now;
        EXPECT_NE(unseen.item.entity->frame, frameBefore) << now;
        EXPECT_EQ(unseen.item.entity->sequenceEnded, drawn.item.entity->sequenceEnded) << now;
        ended = ended || unseen.item.entity->sequenceEnded != 0;
        EXPECT_EQ(hiddenUnseen.item.entity->frame, 0) << now;
        EXPECT_EQ(hiddenDrawn.item.entity->frame, 0) << now;
    }
    EXPECT_TRUE(ended); // the walk went past the sequence's end
    const Matrix4x4& a = static_cast<CYNode*>(drawn.item.graphic)->worldMatrix;
    const Matrix4x4& b = static_cast<CYNode*>(unseen.item.graphic)->worldMatrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(b.at(r, c), a.at(r, c)) << r << ", " << c;
    EXPECT_FLOAT_EQ(b.at(0, 3), 45);
    EXPECT_FLOAT_EQ(b.at(1, 1), 1); // the parent's half and the node's double
}

} // namespace
