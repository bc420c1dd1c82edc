// End to end: two avatars made from the sample installation's base characters, one
// in a hat and a suit, stand, walk, sit and lie, drawn through the object tree at
// fixed times and compared with reviewed reference frames.
#include <filesystem>
#include <string>
#include <vector>

#include "SampleFrameFixture.h"
#include "SampleItemNames.h"
#include "app/Collision.h"
#include "objects/ActionTable.h"
#include "objects/Character.h"
#include "objects/ItemObject.h"
#include "objects/RenderViewObjectView.h"
#include "scene/ItemFiles.h"
#include "world/InterfaceIcons.h"

#include <tarvofox/FXIcon.h>

namespace {

// The real view, counting the ground shadows it draws.
class CountingView : public RenderViewObjectView {
public:
    using RenderViewObjectView::RenderViewObjectView;
    void DrawGroundShadow(const BoxBounds& box, const Matrix4x4& matrix, float z) override
    {
        ++shadows;
        RenderViewObjectView::DrawGroundShadow(box, matrix, z);
    }
    int shadows = 0;
};

class AvatarSceneTest : public SampleFrameTest {
protected:
    void TearDown() override
    {
        FreeAnimationList();
        ResetDefaultDressIds();
        SampleFrameTest::TearDown();
    }

    // One pass at time t: the tick, then the frame.
    void Pass(float t, CYCharacter& a, CYCharacter& b)
    {
        CYGameContext* ctx = GetGameContext();
        ctx->prevGameTime = ctx->gameTime;
        ctx->gameTime = t;
        a.Update();
        b.Update();
        ctx->prevDrawTime = ctx->drawTime;
        ctx->drawTime = t;
    }
    void Run(float from, float to, CYCharacter& a, CYCharacter& b)
    {
        for (float t = from; t <= to + 1e-4f; t += 0.05f) Pass(t, a, b);
    }

    void DrawScene(CYCharacter& a, CYCharacter& b)
    {
        PlainFrame();
        Look(Vec3{1480, -1560, 260}, Vec3{1075, -1000, 80}, Vec3{0, 0, 1});
        CountingView objects(*rv);
        shadows.clear();
        for (CYCharacter* c : {&a, &b}) {
            objects.shadows = 0;
            c->Draw(objects);
            shadows.push_back(objects.shadows);
        }
    }
    std::vector<int> shadows; // per character, in the last drawn scene

    std::filesystem::path Golden(const char* name) const
    {
        return std::filesystem::path(RHM_OBJECTS_GOLDEN_DIR) / name;
    }
};

// The sample textures are JPEG: a level or two may differ between libjpeg builds,
// and the renderer keeps five bits a channel.
const rhmtest::CompareRule kFrameRule{12, 0.002};

} // namespace

TEST_F(AvatarSceneTest, DressedAvatarsStandWalkSitAndLie)
{
    ASSERT_GT(LoadItemTablesIntoIndex(*rv), 0);
    LoadItemEffects(rv); // also links the dress sets' members
    ASSERT_NE(g_itemEffectIcons.light, nullptr);
    ASSERT_NE(g_itemEffectIcons.skillEffects[10][6], nullptr);
    EXPECT_EQ(rv->textures[g_itemEffectIcons.light->getTexture()].fullBright, 2);
    EXPECT_EQ(rv->textures[g_itemEffectIcons.light02->getTexture()].fullBright, 0);
    ResetDefaultDressIds();
    LoadAnimationList(rv);
    ASSERT_NE(g_actionTable[0][1], nullptr);

    CYCharacter manBase(0, "M1_CHARACTER"), womanBase(1, "F1_CHARACTER");
    ASSERT_TRUE(manBase.LoadBaseModel("M1_CHARACTER", *rv));
    ASSERT_TRUE(womanBase.LoadBaseModel("F1_CHARACTER", *rv));
    ASSERT_NE(manBase.handBone, nullptr); // on the finger
    EXPECT_EQ(manBase.FindGraphicNode("Bip01_Head") != nullptr, true);

    CYCharacter man(manBase, false), woman(womanBase, false);
    man.SetLabelName("man");
    woman.SetLabelName("woman");
    man.RemoveDress(5, FindItemIdByName(sampledata::SampleItemName("m_hat01").c_str()));
    man.RemoveDress(11, FindItemIdByName(sampledata::SampleItemName("m_suit01").c_str()));
    ASSERT_NE(man.DressAt(5), nullptr);
    ASSERT_NE(man.DressAt(11), nullptr);
    EXPECT_EQ(man.FindGraphicNode("m_hair")->visible, 0); // the hat hides the hair
    LONG set = 0;
    EXPECT_TRUE(CheckCompleteDressSet(set, man)); // hat and suit make the sample set
    EXPECT_EQ(set, FindItemIdByName(sampledata::SampleItemName("m_suit_set").c_str()));

    man.position = {1000, -1000, 0};
    woman.position = {1150, -1000, 0};
    man.azimuth = woman.azimuth = -1.5707964f; // facing the camera
    man.castsShadow = woman.castsShadow = 1;
    man.SetBodySize(3, true); // the size every avatar is drawn at (0.18 of the model)
    woman.SetBodySize(3, true);

    // He stands; she walks towards the camera.
    Pass(1.0f, man, woman);
    man.ChangeAction(0, true);
    woman.ChangeAction(1, true);
    woman.speed = 30;
    Run(1.05f, 1.5f, man, woman);
    EXPECT_EQ(woman.currentAction, 1);
    EXPECT_LT(woman.position.y, -1010.0f);
    DrawScene(man, woman);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(150, 100, 500, 450), Golden("avatars_stand_walk.png"), kFrameRule));
    // The shadows are drawn under the fixed 240-unit collision column at the body's scale.
    EXPECT_EQ(shadows, (std::vector<int>{1, 1}));

    // He sits, she lies down: no shadows.
    woman.speed = 0;
    man.ChangeAction(4, true);
    woman.ChangeAction(11, true);
    EXPECT_EQ(man.posture, kPostureSitting);
    EXPECT_EQ(woman.posture, kPostureLying);
    Run(1.55f, 2.0f, man, woman);
    DrawScene(man, woman);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(150, 100, 500, 450), Golden("avatars_sit_lie.png"), kFrameRule));
    EXPECT_EQ(shadows, (std::vector<int>{0, 0}));

    // He gets up (a step forward) and is put back in his place; she stays lying: the
    // shadow only under him.
    man.RestartAction();
    EXPECT_EQ(man.posture, kPostureStanding);
    EXPECT_EQ(man.currentAction, 0);
    EXPECT_NEAR(man.position.y, -1080.0f, 1e-3);
    man.position = {1000, -1000, 0};
    Run(2.05f, 2.5f, man, woman);
    DrawScene(man, woman);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(150, 100, 500, 450), Golden("avatars_up_lying.png"), kFrameRule));
    EXPECT_EQ(shadows, (std::vector<int>{1, 0}));
    EXPECT_TRUE(notices.notices.empty());
}

// A click on another avatar traces a segment from the eye: the avatar is hit by its
// box, which runs from its feet to most of its height and is as wide as its body, and
// not beside or above it. The box is measured from the model's bone boxes once drawn.
TEST_F(AvatarSceneTest, AnAvatarIsPickedByItsBody)
{
    ASSERT_GT(LoadItemTablesIntoIndex(*rv), 0);
    ResetDefaultDressIds();
    LoadAnimationList(rv);
    CYCharacter base(0, "M1_CHARACTER");
    ASSERT_TRUE(base.LoadBaseModel("M1_CHARACTER", *rv));
    CYCharacter other(base, false);
    other.position = {1000, -1000, 0};
    other.azimuth = -1.5707964f;
    other.SetBodySize(3, true);
    Pass(1.0f, other, other);
    other.ChangeAction(0, true);
    Run(1.05f, 1.2f, other, other);
    DrawScene(other, other);
    EXPECT_LT(other.localBox.min.z, other.localBox.max.z);

    CountingView view(*rv);
    const Vec3 eye{1075, -1450, 200};
    struct Case {
        const char* what;
        Vec3 through;
        bool hit;
    };
    const Case cases[] = {
        {"the waist", {1000, -1000, 95}, true},
        {"the shins", {1000, -1000, 30}, true},
        {"beside the hip", {1040, -1000, 95}, false},
        {"above the head", {1000, -1000, 260}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TraceQuery trace;
        InitTraceResult(trace);
        trace.queryType = TraceQuery::segment;
        trace.start = eye;
        trace.end = {eye.x + 2 * (c.through.x - eye.x), eye.y + 2 * (c.through.y - eye.y),
                     eye.z + 2 * (c.through.z - eye.z)};
        other.TraceTest(trace, view);
        EXPECT_EQ(trace.hitObject == &other, c.hit);
        if (c.hit) {
            EXPECT_GT(trace.nearest, 0.4f); // near the body, about half way along
            EXPECT_LT(trace.nearest, 0.5f);
        }
    }
}

// Close up, each body undressed (the default dress of every slot) in a skin tone of
// its own: skin, the face on the head's front, the body's hair; the face item found
// the body's face plate and blinks it.
TEST_F(AvatarSceneTest, UndressedBodiesShowSkinFaceAndHair)
{
    ASSERT_GT(LoadItemTablesIntoIndex(*rv), 0);
    ResetDefaultDressIds();
    LoadAnimationList(rv);
    struct Case {
        LONG body;
        const char* folder;
        LONG skin;
        const char* golden;
    };
    const Case cases[] = {
        {0, "M1_CHARACTER", 1, "avatar_close_body0.png"},
        {1, "F1_CHARACTER", 2, "avatar_close_body1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        GetGameContext()->drawTime = 0; // the face starts its steps at the drawing time
        CYCharacter base(c.body, c.folder);
        ASSERT_TRUE(base.LoadBaseModel(c.folder, *rv));
        CYCharacter avatar(base, false);
        avatar.skinType = c.skin;
        for (LONG slot = 0; slot < kDressSlotCount; ++slot) avatar.ShowDefaultDress(slot);
        avatar.position = {1000, -1000, 0};
        avatar.azimuth = -1.5707964f; // facing the camera
        avatar.SetBodySize(3, true);
        Pass(1.0f, avatar, avatar);
        avatar.ChangeAction(0, true);
        Run(1.05f, 1.2f, avatar, avatar);

        const char* prefix = c.body == 0 ? "m_" : "f_";
        CYGraphicObject* face = avatar.FindGraphicNode((std::string(prefix) + "face").c_str());
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->visible, 1);
        const LONG open = rv->FindTexture((std::string(prefix) + "face00.gif").c_str());
        EXPECT_EQ(GetNodeTexture(face), open);
        ASSERT_NE(avatar.firstChild, nullptr); // the face item, on the plate
        EXPECT_EQ(avatar.firstChild->name, CString((std::string(prefix) + "face").c_str()));
        EXPECT_EQ(avatar.FindGraphicNode((std::string(prefix) + "hair").c_str())->visible, 1);

        PlainFrame();
        Look(Vec3{1030, -1170, 175}, Vec3{1000, -1000, 140}, Vec3{0, 0, 1});
        CountingView objects(*rv);
        avatar.Draw(objects);
        EXPECT_TRUE(rhmtest::MatchesReference(Frame(200, 40, 400, 440), Golden(c.golden), kFrameRule));

        // Ticked for a few seconds, the face blinks: open, half shut, shut, open again.
        std::vector<LONG> shown{GetNodeTexture(face)};
        for (float t = 1.25f; t < 6.0f; t += 0.05f) {
            GetGameContext()->drawTime = t;
            avatar.firstChild->Think(t);
            if (GetNodeTexture(face) != shown.back()) shown.push_back(GetNodeTexture(face));
        }
        ASSERT_GE(shown.size(), 4u);
        std::vector<LONG> blink;
        for (const char* frame : {"face00.gif", "face01.gif", "face02.gif", "face00.gif"})
            blink.push_back(rv->FindTexture((std::string(prefix) + frame).c_str()));
        EXPECT_EQ(std::vector<LONG>(shown.begin(), shown.begin() + 4), blink);
    }
}
