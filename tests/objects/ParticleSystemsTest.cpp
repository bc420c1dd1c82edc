// Smoke, bubbles and twinkles: how they spawn, age, end and draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <tarvofox/FXIcon.h>

#include "RecordingObjectView.h"
#include "RecordingPlaceScene.h"
#include "app/GameContext.h"
#include "objects/ParticleSystems.h"
#include "objects/PlaceScene.h"
#include "world/GraphicObject.h"

namespace {

// The local character at the origin unless the test moves it.
class LocalScene : public RecordingPlaceScene {
public:
    LocalScene() { hasCharacter = true; }
};

// Records the billboards the effects draw: texture and half size.
class BillboardView : public RecordingObjectView {
public:
    void DrawBillboard(const Vec3& at, float hw, float, LONG texture, float) override
    {
        boards.push_back({at, hw, texture});
    }
    struct Board {
        Vec3 at;
        float half;
        LONG texture;
    };
    std::vector<Board> boards;
};

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPlaceScene(&scene);
        std::srand(7);
        Tick(0);
    }
    void TearDown() override
    {
        SetPlaceScene(nullptr);
        g_itemEffectIcons = ItemEffectIcons{};
        Tick(0);
        GetGameContext()->prevGameTime = 0;
    }
    // One game pass of dt seconds.
    void Tick(float dt)
    {
        CYGameContext* ctx = GetGameContext();
        ctx->prevGameTime = ctx->gameTime;
        ctx->gameTime += dt;
        ctx->drawTime = ctx->gameTime;
    }
    template <class T>
    static void Place(T& ps, const Vec3& at)
    {
        ps.SetNodePosition(at);
    }
    static int Alive(const CYParticleSystem& ps)
    {
        int n = 0;
        for (const Particle& p : ps.particles) n += p.alive;
        return n;
    }
    LocalScene scene;
};

TEST_F(ParticleTest, SmokeSpawnsAroundItsTotalEnergyAndClonesStartWithTwenty)
{
    CYSmoke smoke("Smoke", -1, 5);
    smoke.id = 0x270003;
    ASSERT_TRUE(smoke.SetKeyValue("particlenumber", "2000"));
    LONG low = 1000, high = -1;
    for (const Particle& p : smoke.particles) {
        low = std::min(low, p.energy);
        high = std::max(high, p.energy);
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 0.9f);
        EXPECT_FLOAT_EQ(p.velocity.z, 10.0f);
    }
    EXPECT_EQ(low, 24);
    EXPECT_EQ(high, 35);

    ASSERT_TRUE(smoke.SetKeyValue("Scale", "2.5"));
    ASSERT_TRUE(smoke.SetKeyValue("RADIUS", "300"));
    ASSERT_TRUE(smoke.SetKeyValue("TotalEnergy", "1"));
    char out[32];
    ASSERT_TRUE(smoke.GetKeyValue("Scale", out));
    EXPECT_STREQ(out, "2.5000");
    ASSERT_TRUE(smoke.GetKeyValue("particleNumber", out));
    EXPECT_STREQ(out, "2000");
    for (const Particle& p : smoke.particles) EXPECT_EQ(p.energy, 1); // d = 0: the total itself

    for (const char* bad : {"-1", "99999999"}) {
        EXPECT_FALSE(smoke.SetKeyValue("ParticleNumber", bad)) << bad;
        EXPECT_EQ(smoke.particleCount, 2000);
    }
    std::unique_ptr<CYSmoke> c(static_cast<CYSmoke*>(smoke.Clone()));
    EXPECT_EQ(c->particleCount, 20);
    EXPECT_EQ(Alive(*c), 20);
    EXPECT_FLOAT_EQ(c->emitterScale, 2.5f);
    EXPECT_FLOAT_EQ(c->radius, 300.0f);
    EXPECT_FLOAT_EQ(c->totalEnergy, 30.0f); // the rest start at the defaults
    EXPECT_FALSE(c->SetKeyValue("Colour", "1"));

    // Drawn per frame only, each particle added onto the scene with depth writes off.
    BillboardView view;
    view.primary = false;
    c->DrawSelf(view);
    EXPECT_TRUE(view.boards.empty());
    EXPECT_TRUE(view.calls.empty());
    view.primary = true;
    c->DrawSelf(view);
    EXPECT_EQ(view.boards.size(), 20u);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"additive", "additive off"}));
}

TEST_F(ParticleTest, BurstSmokeSpawnsOnlyAfterTheAvatarMoved)
{
    CYSmoke burst("Dust", -1, 5);
    burst.id = kBurstSmokeId;
    burst.SetParticleCount(10);
    Place(burst, {0, 0, 0});
    scene.localPosition = {1, 1, 0};
    Tick(0.05f);
    burst.Update(); // moved 1 unit from the last burst point (0, 0, 0): nothing
    EXPECT_EQ(Alive(burst), 0);
    EXPECT_FALSE(burst.running);
    scene.localPosition = {3, 1, 0};
    Tick(0.05f);
    burst.Update();
    EXPECT_EQ(Alive(burst), 10);
    EXPECT_TRUE(burst.running);
    for (const Particle& p : burst.particles) {
        const float dx = p.previousPosition.x - 3, dy = p.previousPosition.y - 1;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 15.0f, 0.01f); // round the avatar's feet
    }
    EXPECT_FLOAT_EQ(burst.NodePosition().x, 0.0f); // the emitter itself stays
    // Once all have faded it stops and waits for the next move.
    for (int i = 0; i < 100 && burst.running; ++i) {
        Tick(0.2f);
        burst.Update();
    }
    EXPECT_FALSE(burst.running);
    Tick(0.2f);
    burst.Update();
    EXPECT_EQ(Alive(burst), 0);
}

TEST_F(ParticleTest, OnlyTheRespawningSmokeAgesAndOnlyNearby)
{
    CYSmoke still("Chimney", -1, 5), live("Chimney", -1, 5);
    still.id = 0x270004;
    live.id = kRespawningSmokeId;
    for (CYSmoke* s : {&still, &live}) {
        s->SetParticleCount(5);
        s->RespawnAll();
    }
    const Particle before = still.particles[0], liveBefore = live.particles[0];
    Tick(0.5f); // aging steps are held to 0.2 s
    still.Update();
    live.Update();
    EXPECT_FLOAT_EQ(still.particles[0].size, before.size);
    EXPECT_FLOAT_EQ(live.particles[0].size, liveBefore.size + 0.2f * 4.0f);
    EXPECT_EQ(live.particles[0].energy, liveBefore.energy - 2);
    EXPECT_NEAR(live.particles[0].position.z - live.particles[0].previousPosition.z, 0.2f * 10.0f, 1e-4f);
    // Far from the avatar nothing ages; dead particles come back at once nearby.
    scene.localPosition = {1000, 0, 0};
    const float z = live.particles[1].position.z;
    Tick(0.1f);
    live.Update();
    EXPECT_FLOAT_EQ(live.particles[1].position.z, z);
    scene.localPosition = {};
    live.particles[2].alive = 0;
    Tick(0.1f);
    live.Update();
    EXPECT_EQ(live.particles[2].alive, 1);
}

TEST_F(ParticleTest, BubblesWithoutRespawnEndThemselves)
{
    auto* holder = new CYSmoke("Holder", -1, 5); // any object to hang them on
    holder->id = 0x270004;
    auto* bubbles = new CYBubbles("Splash", -1, 6);
    auto* keeper = new CYBubbles("Fountain", -1, 6);
    holder->AttachChild(bubbles);
    holder->AttachChild(keeper);
    BubbleParams once;
    once.respawn = 0;
    once.radius = 10;
    bubbles->SetBubbleParams(once);
    bubbles->SetParticleCount(5);
    bubbles->RespawnAll();
    keeper->SetParticleCount(3);
    keeper->RespawnAll();
    for (int i = 0; i < 200 && holder->firstChild == bubbles; ++i) {
        Tick(0.1f);
        CYBaseObject::UpdateTree(holder->firstChild);
    }
    EXPECT_EQ(holder->firstChild, keeper); // gone, and the walk carried on
    EXPECT_EQ(keeper->liveCount, 3);
    // Respawning bubbles with no particles at all stay.
    keeper->SetParticleCount(0);
    Tick(0.1f);
    CYBaseObject::UpdateTree(holder->firstChild);
    EXPECT_EQ(holder->firstChild, keeper);
    delete holder;
}

class TwinkleTest : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        for (auto [icon, slot] : {std::pair{&g_itemEffectIcons.an01, 1},
                                  {&g_itemEffectIcons.light, 2},
                                  {&g_itemEffectIcons.light03, 3},
                                  {&g_itemEffectIcons.xmass02, 4},
                                  {&g_itemEffectIcons.light01, 5},
                                  {&g_itemEffectIcons.light02, 6}}) {
            icons.push_back(std::make_unique<FXIcon>(nullptr, slot));
            *icon = icons.back().get();
        }
    }
    std::unique_ptr<CYTwinkle> Make(LONG mode, LONG particles, std::vector<float> heights)
    {
        std::vector<float> radii(heights.size(), 10.0f);
        const LONG n = static_cast<LONG>(heights.size());
        auto t = std::make_unique<CYTwinkle>("Lights", -1, n, std::move(heights), std::move(radii), mode);
        t->SetParticleCount(particles);
        t->RespawnAll();
        return t;
    }
    std::vector<std::unique_ptr<FXIcon>> icons;
    BillboardView view;
};

TEST_F(TwinkleTest, RunningLightMovesDownTheArrayEveryTenthOfASecond)
{
    auto t = Make(CYTwinkle::kRunningLight, 6, {0, 10, 20, 30});
    EXPECT_EQ(t->spawnCounter, 6);
    EXPECT_FLOAT_EQ(t->particles[5].position.z, 20.0f); // 5 / 2 = point 2
    Tick(0.11f);
    t->Update(); // head 6: only 5 and 4 lie inside
    EXPECT_FLOAT_EQ(t->particles[5].size, 0.8f);
    EXPECT_FLOAT_EQ(t->particles[4].size, 1.5f);
    Tick(0.05f);
    t->Update(); // not yet
    EXPECT_FLOAT_EQ(t->particles[5].size, 0.8f);
    Tick(0.06f);
    t->Update(); // head 5
    EXPECT_FLOAT_EQ(t->particles[5].size, 0.4f);
    EXPECT_FLOAT_EQ(t->particles[4].size, 0.8f);
    EXPECT_FLOAT_EQ(t->particles[3].size, 1.5f);
    EXPECT_FLOAT_EQ(t->particles[2].size, 0.0f);
    // Far away it stops.
    scene.localPosition = {kTwinkleRange + 1, 0, 0};
    Tick(0.2f);
    t->Update();
    EXPECT_FLOAT_EQ(t->particles[5].size, 0.4f);
    // It is still drawn: the three lit particles with both glows, half size size x
    // scale x 12, from the lowest index.
    t->DrawSelf(view);
    ASSERT_EQ(view.boards.size(), 6u);
    EXPECT_FLOAT_EQ(view.boards[0].half, 1.5f * 12);
    EXPECT_FLOAT_EQ(view.boards[5].half, 0.4f * 12);
    EXPECT_EQ(view.boards[0].texture, 2);
    EXPECT_EQ(view.boards[1].texture, 3);
}

TEST_F(TwinkleTest, DecorationsDrawOnlyIntoTheBackgroundAndBlinkersOnlyPerFrame)
{
    auto deco = Make(CYTwinkle::kDecoration, 4, {0, 50});
    auto blink = Make(CYTwinkle::kBlinking, 4, {0, 50});
    view.primary = true;
    deco->DrawSelf(view);
    EXPECT_TRUE(view.boards.empty());
    blink->DrawSelf(view);
    EXPECT_GE(view.boards.size(), 4u);
    EXPECT_FALSE(view.redraw); // the flag is as it was
    // Glows and lamps are added onto the scene (their pictures' black adds nothing),
    // then plain drawing comes back.
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "additive"), 1);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "additive off"), 1);
    EXPECT_LT(std::find(view.calls.begin(), view.calls.end(), "additive"),
              std::find(view.calls.begin(), view.calls.end(), "additive off"));
    view.boards.clear();
    view.primary = false;
    blink->DrawSelf(view);
    EXPECT_TRUE(view.boards.empty());
    deco->DrawSelf(view);
    ASSERT_EQ(view.boards.size(), 4u);
    EXPECT_EQ(view.boards[0].texture, 1);
    EXPECT_FLOAT_EQ(view.boards[0].half, 2.0f);
    // Blinking: every 0.6 s (the timer takes at most 0.2 s a pass) each lamp is on or off.
    for (int i = 0; i < 3; ++i) {
        Tick(0.5f);
        blink->Update();
    }
    for (Particle& p : blink->particles) p.size = 7;
    Tick(0.2f);
    blink->Update();
    for (const Particle& p : blink->particles) EXPECT_TRUE(p.size == 0 || p.size == 1);
}

TEST_F(TwinkleTest, ShortPathsAndFewParticlesStayInside)
{
    struct Case {
        LONG mode, particles;
        std::vector<float> heights;
    } cases[] = {
        {CYTwinkle::kRunningLight, 20, {0, 10}},    // path far too short for its particles
        {CYTwinkle::kBlinking, 2, {0, 10, 20, 30}}, // fewer particles than segments
        {CYTwinkle::kSparkles, 1, {0, 10, 20}},
        {CYTwinkle::kDecoration, 5, {7}}, // one point: no segment
        {CYTwinkle::kBlinking, 3, {}},
    };
    for (const Case& c : cases) {
        auto t = Make(c.mode, c.particles, c.heights);
        for (int i = 0; i < 30; ++i) {
            Tick(0.1f);
            t->Update();
        }
        for (const Particle& p : t->particles) {
            EXPECT_TRUE(std::isfinite(p.position.x)) << c.mode;
            EXPECT_LE(p.position.z, 30.0f) << c.mode;
        }
    }
}

} // namespace
