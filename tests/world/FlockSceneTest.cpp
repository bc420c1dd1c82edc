// The sample world's flocks in the scene pass: world 0 loaded from the sample
// installation, the local player standing at the start place, seeded generators and a
// frame clock moved by hand; every pass thinks, updates and draws the world through
// the two-layer frame, as the client's game pass does.
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>

#include "SampleWorldFiles.h"
#include "SampleWorldFrame.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "scene/WorldCreatures.h"

namespace {

std::string Golden(const char* name) { return (std::filesystem::path(RHM_WORLD_GOLDEN_DIR) / name).string(); }

class FlockSceneTest : public wtest::SampleWorldFrameTest {
protected:
    void SetUp() override
    {
        wtest::SampleWorldFrameTest::SetUp();
        LoadItemEffects(rv); // the "light" sprite of the fireflies' glow
        SetCreatureWorld(&creatures);
        SeedRandom(34);
        SeedCreatureRand(34);
        CYGameContext* ctx = GetGameContext();
        ctx->drawTime = ctx->prevDrawTime = 100;
    }
    void TearDown() override
    {
        SetCreatureWorld(nullptr);
        wtest::SampleWorldFrameTest::TearDown();
    }
    // Passes of 1/20 s: think, update, draw.
    void Run(float seconds)
    {
        CYGameContext* ctx = GetGameContext();
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            ctx->prevDrawTime = ctx->drawTime;
            ctx->drawTime += 0.05f;
            CYBaseObject::ThinkTree(world->firstChild, ctx->drawTime);
            world->Update();
            PresentFrame();
        }
    }
    CButterflyFlock* Flock(const char* name) const
    {
        for (CYBaseObject* o = world->firstChild; o; o = o->nextSibling)
            if (o->GetTypeCode() == CLASS_BIRD_FLOCKER && o->name == name) return static_cast<CButterflyFlock*>(o);
        return nullptr;
    }

    wtest::PlayerAtStart creatures;
};

// Butterflies keep their height, locusts hop from the ground, crabs walk on it or lie
// buried 10 below; the fireflies wait for the night and do not move by day.
TEST_F(FlockSceneTest, FlocksLiveAboutTheirHomesNearTheStartPlace)
{
    At(7, 0);
    world->ChangeWorld(0, 0);
    EXPECT_TRUE(notices.notices.empty()) << notices.notices[0].text;
    Camera({4500, -3780, 230}, {4770, -3780, 70});
    Run(6);
    for (const sampledata::SampleFlock& f : sampledata::kSampleFlocks) {
        SCOPED_TRACE(f.name);
        CButterflyFlock* flock = Flock(f.name);
        ASSERT_NE(flock, nullptr);
        EXPECT_EQ(flock->MemberCount(), f.size);
        const std::string kind = f.name;
        for (CButterfly* m = flock->members; m; m = m->nextMember) {
            const Vec3 p = m->entity->origin;
            const float d = std::hypot(p.x - f.x, p.y - f.y);
            const float ground = world->GetGroundHeight(p.x, p.y);
            if (kind == "fireflies") {
                EXPECT_LE(d, f.radius * 1.4143f); // still where they were made
            } else {
                EXPECT_LE(d, 2 * f.radius); // turned home once outside their radius
            }
            if (kind == "butterflies" || kind == "fireflies") {
                EXPECT_GE(p.z, f.z);
                EXPECT_LE(p.z, f.z + 16);
            } else if (kind == "locusts") {
                EXPECT_GE(p.z, ground - 1); // on the ground or in a hop
                EXPECT_LE(p.z, ground + 60);
            } else {
                EXPECT_TRUE(std::fabs(p.z - ground) < 3.0f || std::fabs(p.z - (ground - 10)) < 1.0f)
                    << p.z << " " << ground;
            }
        }
    }
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), Golden("flocks_day.png")));

    // At 23:30 (key 11) only the fireflies are out, each with its glow.
    At(23, 30);
    world->Update();
    Camera({4560, -3720, 230}, {4850, -3720, 120});
    Run(2);
    EXPECT_TRUE(Flock("fireflies")->IsActive());
    EXPECT_FALSE(Flock("butterflies")->IsActive());
    const rhmtest::RgbImage night = Primary();
    // The glows are added onto the night: nothing of them may come out purple (the
    // key colour's hue), as a glow picture with a key-coloured rim would.
    int purple = 0;
    for (size_t i = 0; i + 2 < night.rgb.size(); i += 3) {
        const int r = night.rgb[i], g = night.rgb[i + 1], b = night.rgb[i + 2];
        if (r > g + 48 && b > g + 48) ++purple;
    }
    EXPECT_EQ(purple, 0);
    EXPECT_TRUE(rhmtest::MatchesReference(night, Golden("flocks_night.png")));
}

} // namespace
