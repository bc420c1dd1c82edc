// End to end: both base characters load from the sample installation's bone files
// and packs, walk, ease into idle, and are drawn at fixed times against reviewed
// reference pictures.
#include <filesystem>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "SampleCharacters.h"
#include "SampleInstall.h"
#include "objects/BaseObject.h"
#include "world/AnimationPack.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"

using wtest::RenderTest;

namespace {

struct Character {
    CYObject object;
    CYAnimator animator;
    explicit Character(const char* name) : object(name) {}
};

class CharacterSceneTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::string error;
        ASSERT_TRUE(sampledata::WriteInstallation(install.Root(), sampledata::Options{}, &error)) << error;
    }

    // The scene set-up's order: the bone file with the character's folder as the
    // prefix, then the animator over its bones, then the pack.
    void LoadCharacter(Character& c, const char* name)
    {
        const std::string prefix = std::string(name) + "\\";
        {
            TexturePrefixScope scope(prefix.c_str());
            ASSERT_TRUE(c.object.LoadBoneFile(name, *rv));
        }
        auto* model = static_cast<CYModelNode*>(c.object.graphic);
        c.animator.Init(&c.object, model, model->boneCount, kAnimationSlotCount);
        LoadCharacterAnimations(c.animator, name);
    }

    // At the scale the game draws every avatar with (0.18), side by side along y.
    void Draw(Character& c, float y)
    {
        Matrix4x4 place = Matrix4x4::Identity();
        for (int i = 0; i < 3; ++i) place.at(i, i) = 0.18f;
        place.at(1, 3) = y;
        rv->SetMatrix(0, place);
        c.object.graphic->Render(*rv);
    }

    // Seen from in front (they face +x) and to their right.
    void DrawBoth(Character& m, Character& f)
    {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Matrix4x4 view;
        ASSERT_EQ(MatrixLookAt(view, Vec3{550, -300, 180}, Vec3{0, 0, 90}, Vec3{0, 0, 1}), 0);
        rv->SetMatrix(1, view);
        flEnable(GL_TEXTURE_2D);
        Draw(m, 60);
        Draw(f, -60);
    }

    // Advances in frame-sized steps, as the action states do.
    static void Run(CYAnimator& a, float seconds)
    {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) a.Advance(0.05f);
    }

    std::filesystem::path Golden(const char* name) const { return std::filesystem::path(RHM_WORLD_GOLDEN_DIR) / name; }
};

// The sample textures are JPEG: a level or two may differ between libjpeg builds,
// and the renderer keeps five bits a channel.
const rhmtest::CompareRule kFrameRule{12, 0.002};

} // namespace

TEST_F(CharacterSceneTest, BothCharactersLoadWalkEaseIntoIdleAndMatchTheirReferences)
{
    Character m("M1_CHARACTER"), f("F1_CHARACTER");
    LoadCharacter(m, "M1_CHARACTER");
    LoadCharacter(f, "F1_CHARACTER");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(notices.notices.empty());

    for (Character* c : {&m, &f}) {
        auto* model = static_cast<CYModelNode*>(c->object.graphic);
        EXPECT_EQ(model->boneCount, sampledata::CharacterBoneCount());
        EXPECT_EQ(c->animator.animations.size(), static_cast<size_t>(kAnimationSlotCount));
        for (const CYAnimation& a : c->animator.animations) {
            EXPECT_EQ(a.channelCount, model->boneCount) << a.GetName();
            EXPECT_GT(a.GetLength(), 0u) << a.GetName();
        }
        EXPECT_EQ(c->animator.animations[ANI_ETC].GetLength(), 30u); // the second of its two chunks
    }
    const Matrix4x4* finger = nullptr;
    m.object.graphic->FindByName("Bip01_R_Finger0", finger);
    EXPECT_NE(finger, nullptr);
    EXPECT_NE(rv->FindTexture("m_hat.jpg"), -1);
    EXPECT_EQ(rv->FindTexture("f_hat.jpg"), -1);

    // The man walks, the woman stands idle.
    m.animator.Play(ANI_WALK1_1, 0, 0.1f);
    m.animator.QueueNext(ANI_WALK1_1);
    m.animator.SetLoop();
    f.animator.Play(ANI_IDLE1_1, 0, 0.1f);
    f.animator.QueueNext(ANI_IDLE1_1);
    f.animator.SetLoop();
    Run(m.animator, 0.5f);
    Run(f.animator, 0.5f);
    DrawBoth(m, f);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(200, 100, 400, 400), Golden("characters_walk.png"), kFrameRule));

    // He stops: idle eases in over a tenth of a second.
    m.animator.Play(ANI_IDLE1_1, 0, 0.1f);
    m.animator.QueueNext(ANI_IDLE1_1);
    Run(m.animator, 0.05f);
    Run(f.animator, 0.05f);
    DrawBoth(m, f);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(200, 100, 400, 400), Golden("characters_idle_blend.png"), kFrameRule));
    EXPECT_TRUE(notices.notices.empty());
}
