// The time of day on the local clock, the weather and the snow cover, the music and
// the area names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RecordingObjectView.h"
#include "WorldFixture.h"
#include "app/Strings.h"
#include "objects/Camera.h"
#include "world/RenderView.h"
#include "world/Terrain.h"

using namespace worldtest;

namespace {

class WorldLightTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        CreateRenderView();
        ResetTerrainMaps();
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        DestroyRenderView();
    }
    void At(int hour, int minute) { GetGameContext()->now = COleDateTime(2026, 12, 14, hour, minute, 0); }
    // Every word of key k set to value (the spare float to value / 10).
    void SetKey(int k, LONG value, LONG night = 0)
    {
        LightKey key;
        LONG* words[] = {&key.fogStart,  &key.fogDensity, &key.fogRed,   &key.fogGreen,    &key.fogBlue, &key.tintRed,
                         &key.tintGreen, &key.tintBlue,   &key.sunLevel, &key.keyReserved, &key.tintMode};
        for (LONG* w : words) *w = value;
        key.night = night;
        key.keySpare = static_cast<float>(value) / 10;
        world->lightKeys[k] = key;
    }
};

TEST_F(WorldLightTest, BlendOfNeighbouringKeys)
{
    const struct {
        int hour, minute;
        LONG a, b; // keys hour % 12 and (hour + 1) % 12
        LONG word;
        float spare;
    } cases[] = {
        {13, 30, 100, 201, 150, 15.05f}, // 101 x 30 / 60 = 50, truncated
        {13, 30, 201, 100, 151, 15.05f}, // -101 x 30 / 60 = -50, towards zero
        {11, 59, 10, 70, 69, 6.9f},      // keys 11 and 0
        {0, 0, 5, 90, 5, 0.5f},          {23, 1, -60, 0, -59, -5.9f},
    };
    for (const auto& k : cases) {
        const int h = k.hour % 12;
        SetKey(h, k.a, 0x301);
        SetKey((h + 1) % 12, k.b, 0);
        LightKey out;
        world->InterpolateLightKey(h, k.minute, out);
        EXPECT_EQ(out.fogStart, k.word) << k.hour << ":" << k.minute;
        EXPECT_EQ(out.tintMode, k.word);
        EXPECT_EQ(out.night, 0x301); // the first key's
        EXPECT_NEAR(out.keySpare, k.spare, 1e-4);
        SetKey(h, 0);
        SetKey((h + 1) % 12, 0);
    }
}

TEST_F(WorldLightTest, LightingStepEveryThreeMinutesOutdoors)
{
    world->ChangeWorld(0, 0);
    SetKey(1, 100, 0);
    SetKey(2, 201, 1);                  // lamps lit only when the first key's low byte says so
    world->lightKeys[1].sunLevel = 300; // clamped to full light
    world->lightKeys[2].sunLevel = 300;
    world->lightKeys[1].fogRed = 51;
    world->lightKeys[2].fogRed = 51;
    At(13, 30);
    world->lastLightStep = -1;
    g_renderView->shadeLevel = 0;
    world->Update();
    EXPECT_EQ(world->currentLight.fogStart, 150);
    EXPECT_FLOAT_EQ(g_renderView->lightLevel, 1.0f);
    EXPECT_EQ(g_renderView->lampsLit, 0);
    EXPECT_EQ(g_fogStart, 150 * 512);
    EXPECT_FLOAT_EQ(g_fogDensity, 150.0f / 255.0f);
    EXPECT_FLOAT_EQ(g_fogColour[0], 0.2f);
    EXPECT_EQ(sunIndex, 3);
    EXPECT_FLOAT_EQ(g_renderView->shadeLevel, 117.0f / 255.0f);
    EXPECT_FLOAT_EQ(g_renderView->lightDir[2], 0.97f);

    // A start from a file that does not fit the renderer's units wraps.
    SetKey(6, 0x7FFFFFFF);
    SetKey(7, 0x7FFFFFFF);
    At(6, 0);
    world->lastLightStep = -1;
    world->Update();
    EXPECT_EQ(g_fogStart, -512);
    At(13, 30);
    world->lastLightStep = -1;
    world->Update();

    // 13:32 is the same step: nothing is revised even though the blend moved.
    At(13, 32);
    world->Update();
    EXPECT_EQ(world->currentLight.fogStart, 150);
    At(13, 33);
    world->Update();
    EXPECT_EQ(world->currentLight.fogStart, 155);
    EXPECT_EQ(world->lastLightStep, 11);

    // Night keys light the lamps.
    SetKey(9, 40, 0x1);
    At(21, 0);
    world->Update();
    EXPECT_EQ(g_renderView->lampsLit, 1);
    EXPECT_FLOAT_EQ(g_renderView->lightLevel, 40.0f / 255.0f);

    // Rooms run no lighting step.
    world->ChangeWorld(10001, 0);
    At(3, 10);
    world->Update();
    EXPECT_EQ(world->lastLightStep, 0);
    EXPECT_EQ(world->currentLight.sunLevel, 0);
}

// However recently the background was drawn: a standing camera redraws nothing, so
// without this a new light would wait for the next move.
TEST_F(WorldLightTest, ALightChangeRedrawsTheBackground)
{
    world->ChangeWorld(0, 0);
    const struct {
        LONG lastInvalidation, frame;
        BYTE invalid;
    } cases[] = {{0, 42000, 1}, {0, 42001, 1}, {100, 42101, 1}, {100, 100, 1}};
    LONG fog = 10;
    for (const auto& k : cases) {
        SetKey(4, ++fog);
        At(4, 0);
        world->lastLightStep = -1;
        lastInvalidationFrame = k.lastInvalidation;
        frameCount = k.frame;
        backgroundInvalid = 0;
        world->Update();
        EXPECT_EQ(backgroundInvalid, k.invalid) << k.frame;
    }
    frameCount = 0;
    lastInvalidationFrame = 0;
}

TEST_F(WorldLightTest, WeatherFlagsGiveCounts)
{
    const struct {
        LONG flags;
        SHORT rain, snow;
    } cases[] = {{0, 0, 0},  {1, 40, 0},  {2, 99, 0},   {3, 99, 0}, {4, 0, 20},
                 {8, 0, 70}, {12, 0, 70}, {15, 99, 70}, {16, 0, 0}};
    for (const auto& k : cases) {
        world->SetWeather(k.flags);
        EXPECT_EQ(world->rainCount, k.rain) << k.flags;
        EXPECT_EQ(world->snowCount, k.snow) << k.flags;
        EXPECT_EQ(world->Weather(), k.flags);
    }
}

TEST_F(WorldLightTest, RainAndSnowFillTheirTables)
{
    for (RainDrop& d : g_rainDrops) d = {};
    for (SnowFlake& f : g_snowFlakes) f = {};
    world->ChangeWorld(0, 0);
    world->SetWeather(15);
    std::srand(7);
    g_publishedView.eye = {1000, -1000, 300};
    g_publishedView.yaw = 0;
    RecordingObjectView view;
    world->DrawWeather(view);
    int drops = 0, flakes = 0;
    for (const RainDrop& d : g_rainDrops) drops += d.state != 0;
    for (const SnowFlake& f : g_snowFlakes) flakes += f.state != 0;
    EXPECT_EQ(drops, 99);
    EXPECT_EQ(flakes, 700);
    for (const SnowFlake& f : g_snowFlakes) {
        if (f.state == 0) continue;
        // Spawned behind and around the eye (no heading): 200 to 1199 back, within 500 aside.
        EXPECT_LE(f.position.x, 1000 - 200);
        EXPECT_GE(f.position.x, 1000 - 1199);
        EXPECT_LE(std::abs(f.position.y + 1000), 500);
        EXPECT_LE(f.velocity.z, -16 * 0.13f + 1e-4);
    }
    for (const RainDrop& d : g_rainDrops) {
        EXPECT_GE(d.speed, 4);
        EXPECT_LE(d.speed, 7);
    }

    // A flat ground at height 0: drops splash 30 above it and are spawned again.
    world->SetWeather(1);
    for (int pass = 0; pass < 200; ++pass) UpdateRain(world->rainCount, 1.4f);
    int splashing = 0;
    for (int i = 0; i < 40; ++i) splashing += g_rainDrops[i].state == 1;
    EXPECT_EQ(splashing, 40);
    DrawRain(world->rainCount);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(g_rainDrops[i].state, 0);
    EXPECT_EQ(g_rainDrops[40].state, 100); // beyond the count: untouched

    // The frame pass leaves the background alone while only particles move.
    view.primary = false;
    world->DrawWeather(view);
    EXPECT_EQ(g_rainDrops[0].state, 0);
    EXPECT_FLOAT_EQ(g_renderView->snowLevel, 0.2f);
}

TEST_F(WorldLightTest, SnowCoverBuildsAndMelts)
{
    world->snowLevel = 0;
    world->snowBase = 0;
    world->meltBase = 0;
    RecordingObjectView view;
    CYGameContext* ctx = GetGameContext();
    // (snowing, seconds of this pass, level after it, background redrawn)
    const struct {
        bool snowing;
        float dt;
        LONG level;
        BYTE invalid;
    } steps[] = {
        {true, 18.5f, 0, 0}, {true, 1, 1, 1},     {true, 19, 2, 1},   // 38.5 seconds: level 2
        {false, 599, 2, 0},  {false, 1.5f, 1, 1}, {false, 600, 0, 1}, // melting from the level reached
        {false, 6000, 0, 0},                                          // never below 0
        {true, 19, 1, 1},    {true, 1000, 9, 1},  {true, 10, 9, 0},   // at most 9
        {false, 5400, 0, 1},
    };
    int i = 0;
    for (const auto& s : steps) {
        world->SetWeather(s.snowing ? 4 : 0);
        ctx->prevDrawTime = 100;
        ctx->drawTime = 100 + s.dt;
        backgroundInvalid = 0;
        world->DrawWeather(view);
        EXPECT_EQ(world->snowLevel, s.level) << "step " << i;
        EXPECT_EQ(backgroundInvalid, s.invalid) << "step " << i;
        EXPECT_FLOAT_EQ(g_renderView->snowLevel, static_cast<float>(s.level) * 0.1f);
        ++i;
    }
    ctx->prevDrawTime = ctx->drawTime = 0;
}

TEST_F(WorldLightTest, MusicPicksKeepsAndMutes)
{
    world->ChangeWorld(0, 0);
    host.calls.clear();
    world->PlayMusic(6, false); // outdoors the given track is ignored
    ASSERT_EQ(host.With("play").size(), 1u);
    EXPECT_GE(world->musicTrack, 0);
    EXPECT_LE(world->musicTrack, 3);
    EXPECT_EQ(world->musicHandle, 100 + world->musicTrack);
    EXPECT_TRUE(world->IsMusicTrackValid());

    world->ChangeWorld(10001, 0);
    EXPECT_FALSE(world->IsMusicTrackValid()); // an outdoor track in a room
    host.calls.clear();
    world->PlayMusic(6, true);
    EXPECT_EQ(world->musicTrack, 6);
    EXPECT_EQ(host.calls.size(), 2u); // the old track stopped, the new one started
    EXPECT_EQ(host.calls[1], "play 6");
    host.calls.clear();
    world->PlayMusic(6, true); // already playing
    EXPECT_TRUE(host.calls.empty());
    world->PlayMusic(-1, false); // a room's own pick: 4 to 7
    EXPECT_GE(world->musicTrack, 4);
    EXPECT_LE(world->musicTrack, 7);
    EXPECT_TRUE(world->IsMusicTrackValid());

    host.calls.clear();
    world->SetMusicVolume(0.5f);
    EXPECT_EQ(host.calls, std::vector<std::string>{"volume " + std::to_string(world->musicHandle) + " 0.5"});
    world->MuteMusic();
    EXPECT_EQ(world->musicHandle, -1);
    host.calls.clear();
    world->SetMusicVolume(0.5f);
    world->PlayMusic(5, true);
    EXPECT_TRUE(host.calls.empty());
    const LONG track = world->musicTrack;
    world->UnmuteMusic();
    EXPECT_EQ(host.calls, std::vector<std::string>{"play " + std::to_string(track)});

    world->musicTrack = -1;
    for (LONG n : {0L, 10001L, -1L}) {
        world->worldNumber = n;
        EXPECT_FALSE(world->IsMusicTrackValid()) << n;
    }
    world->musicTrack = 0x20000;
    world->musicHandle = 9;
    host.calls.clear();
    world->SetMusicVolume(1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"volume 9 1 midi"});
}

TEST_F(WorldLightTest, AreaNames)
{
    const struct {
        LONG world;
        int string;
    } cases[] = {{0, 325}, {1, 326}, {2, 327}, {3, 328}};
    for (const auto& k : cases) {
        world->worldNumber = k.world;
        EXPECT_STREQ(world->GetAreaName(), GetUiString(k.string)) << k.world;
    }
    for (LONG n : {4L, -1L, 10001L}) {
        world->worldNumber = n;
        EXPECT_STREQ(world->GetAreaName(), "Anonymous Area") << n;
    }
}

} // namespace
