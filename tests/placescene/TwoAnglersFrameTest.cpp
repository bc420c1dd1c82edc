// What B sees while A fishes, drawn: the two clients of the in-process stand-in server,
// the sample installation's rod and fish, A casting, waiting for the bite, fighting and
// landing under its own steps, and B's copy of A (built only from what the server
// relayed) drawn through the object tree and the real renderer at each stage. The
// avatars are the test's bare bodies (a hand bone, no mesh), so the frames show the
// rod in A's hand, the float in its ripples at A's cast point and the catch.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "LoadedItemTables.h"
#include "RenderFixture.h"
#include "SampleInstall.h"
#include "SampleItemNames.h"
#include "TwoClientsFixture.h"
#include "objects/ItemTemplateIndex.h"
#include "objects/RenderViewObjectView.h"
#include "scene/ItemFiles.h"
#include "world/InterfaceIcons.h"

namespace {

using namespace twoclients;

// The render context of the world tests, opened inside this fixture.
class SceneRenderer final : public wtest::RenderTest {
public:
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    CRenderView& View() { return *rv; }
    const std::filesystem::path& Root() { return install.Root(); }
    void Clear() { PlainFrame(); }
    rhmtest::RgbImage Picture() const { return Frame(); }

private:
    void TestBody() override {}
};

class TwoAnglersFrame : public TwoClients {
protected:
    void SetUp() override
    {
        TwoClients::SetUp();
        if (HasFatalFailure()) return;
        renderer.Open();
        opened = true;
        // The sample's templates in a table of their own in place of the fixture's two
        // dresses (the loader fills the item template index's table where there is one).
        g_itemTemplates.templates = nullptr;
        g_itemTemplates.templateCount = 0;
        std::string error;
        ASSERT_TRUE(sampledata::WriteInstallation(renderer.Root(), sampledata::Options{}, &error)) << error;
        ASSERT_GT(LoadItemTablesIntoIndex(renderer.View()), 0);
        LoadItemEffects(&renderer.View());
    }
    void TearDown() override
    {
        SetFishingHost(nullptr);
        // A's rod and B's copy of A hold clones of the sample's templates.
        walker.reset();
        DestroyGameObjects();
        if (opened) {
            FreeLoadedItemTables();
            ResetInterfaceIcons();
            g_itemEffectIcons = ItemEffectIcons{};
            renderer.Close();
        }
        g_itemTemplates.templates = dress;
        g_itemTemplates.templateCount = 2;
        TwoClients::TearDown();
    }

    // B's copy of A from high above and beside A's line, the cast point in the middle, so
    // that the whole rod, standing 2.4 m above A's hand, shows against the water.
    rhmtest::RgbImage DrawBsViewOfA(const Vec3& castPoint)
    {
        renderer.Clear();
        const Vec3 anglerA{1000, -1000, 0};
        const Vec3 middle{(anglerA.x + castPoint.x) / 2, (anglerA.y + castPoint.y) / 2, 0};
        Matrix4x4 view;
        EXPECT_EQ(
            MatrixLookAt(view, Vec3{middle.x, middle.y - 420, 760}, Vec3{middle.x, middle.y + 40, 150}, Vec3{0, 0, 1}),
            0);
        CRenderView& rv = renderer.View();
        rv.SetMatrix(1, view);
        rv.SetMatrix(0, Matrix4x4::Identity());
        // The pond: one untextured quad at the water line, so the ripples have water to
        // brighten.
        flDisable(GL_TEXTURE_2D);
        flBegin(GL_QUADS);
        for (const auto& [dx, dy] :
             {std::pair{-1000.0f, -600.0f}, {1000.0f, -600.0f}, {1000.0f, 1500.0f}, {-1000.0f, 1500.0f}}) {
            Vec3 corner;
            TransformPoint(corner, Vec3{middle.x + dx, middle.y + dy, 0}, view);
            flColor3f(0.3f, 0.5f, 0.7f);
            flVertex3f(corner.x, corner.y, corner.z);
        }
        flEnd();
        flEnable(GL_TEXTURE_2D);
        RenderViewObjectView objects(rv);
        CharacterOfA()->Draw(objects);
        return renderer.Picture();
    }
    static std::filesystem::path Golden(const char* name)
    {
        return std::filesystem::path(RHM_PLACESCENE_GOLDEN_DIR) / name;
    }

    SceneRenderer renderer;
    bool opened = false;
};

// GIF pictures through five bits a channel; the sprite edges may fall a pixel apart.
const rhmtest::CompareRule kFrameRule{12, 0.002};

// A casts the sample rod, waits, fights and lands the sample carp; each stage B's copy
// of A shows it, drawn and compared with its reviewed frame.
TEST_F(TwoAnglersFrame, BSeesARodFloatRipplesAndCatch)
{
    const LONG rodId = FindItemIdByName(sampledata::SampleItemName("rod").c_str()),
               carpId = FindItemIdByName(sampledata::SampleItemName("carp").c_str());
    ASSERT_NE(rodId, 0);
    ASSERT_EQ(carpId & 0xFFFF, 0) << "the server's fishing table hooks the first fish";
    // The bare bodies' hand high in front, so that a landed fish (hung 130 below the rod's
    // tip) shows above the water.
    for (CYCharacter* body : g_baseAvatarModels)
        if (CYNode* hand = body ? AsNode(body->FindGraphicNode("Bip01_R_Finger0")) : nullptr)
            hand->SetPosition(12 / kBodyBaseScale, -8 / kBodyBaseScale, 170 / kBodyBaseScale);
    ASSERT_TRUE(PassUntil([this] { return CharacterOfA() != nullptr; }));
    Anglers anglers(a.get());
    SetFishingHost(&anglers.host);
    auto state = [](LONG action) -> CYFishActionState& {
        return *static_cast<CYFishActionState*>(g_actionTable[0][action]);
    };
    auto seenRod = [this]() -> CYFishRodItemObject* {
        CYRemoteCharacter* c = CharacterOfA();
        return c && c->heldItem && c->heldItem->IsKindOf(CLASS_FISHROD) ? static_cast<CYFishRodItemObject*>(c->heldItem)
                                                                        : nullptr;
    };

    walker->Prepare2Fish(static_cast<CYFishRodItemObject*>(CloneItemById(rodId)));
    ASSERT_TRUE(PassUntil([&] { return seenRod() != nullptr; }));
    // Charged by the jump key for half a second, cast on its release, east from where
    // A's own pass last drew A.
    walker->azimuth = 0;
    AsNode(walker->graphic)->SetPosition(walker->position.x, walker->position.y, walker->position.z);
    for (DWORD keys : {static_cast<DWORD>(kKeyJump), DWORD{0}}) {
        CYGameContext* ctx = GetGameContext();
        ctx->prevKeys = ctx->keys;
        ctx->keys = keys;
        Tick(ctx->gameTime + (keys ? 0.5f : 0.0f));
        state(walker->currentAction).HandleInput(*walker, keys);
    }
    const CYFishRodItemObject* rod = walker->HeldRod();
    ASSERT_NE(rod, nullptr);
    ASSERT_EQ(rod->castValid, 1) << "the cast was answered";
    const Vec3 castPoint = rod->castPoint;
    EXPECT_GT(castPoint.x, walker->position.x + 90) << "cast east, some cells out";

    // Waiting: the float in its small ripple.
    ASSERT_TRUE(state(54).OnSequenceEnd(*walker->animator));
    ASSERT_TRUE(PassUntil([&] {
        const CYFishRodItemObject* r = seenRod();
        return r && r->FloatShown() && r->rodStage == kRodWaiting && r->rippleState == kRippleSmall;
    }));
    EXPECT_TRUE(rhmtest::MatchesReference(DrawBsViewOfA(castPoint), Golden("b_sees_a_waiting.png"), kFrameRule));

    // The bite and the fight: the big ripple; the fighting float's dip is random.
    walker->PullNPush();
    ASSERT_TRUE(PassUntil([&] {
        const CYFishRodItemObject* r = seenRod();
        return r && r->FloatShown() && r->rodStage == rod->rodStage && r->rippleState == kRippleBig;
    }));
    std::srand(5);
    EXPECT_TRUE(rhmtest::MatchesReference(DrawBsViewOfA(castPoint), Golden("b_sees_a_fighting.png"), kFrameRule));

    // Landed: the carp hangs on A's rod, the float is gone.
    walker->PullFishRod(0, 0);
    ASSERT_TRUE(state(57).OnSequenceEnd(*walker->animator));
    ASSERT_TRUE(PassUntil([&] { return CharacterOfA() && CharacterOfA()->fishOnHook; }));
    ASSERT_NE(seenRod(), nullptr);
    EXPECT_FALSE(seenRod()->FloatShown());
    EXPECT_TRUE(rhmtest::MatchesReference(DrawBsViewOfA(castPoint), Golden("b_sees_a_landed.png"), kFrameRule));
}

} // namespace
