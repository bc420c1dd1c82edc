// End to end over the sample installation: the scene built from the world list, the
// item files and world 0's files, drawn through the two-layer frame at noon, at
// night and in snow, then room 10001; frames against reviewed references. The day
// has twelve lighting keys, one per hour of a twelve-hour cycle, so 12:00 takes the
// same key as midnight: the daylight frame is taken at 07:00. The room's walls,
// windows and door are the room world's own model.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "SampleItemNames.h"
#include "SampleTownSquare.h"
#include "SampleWorldFiles.h"
#include "SampleWorldFrame.h"
#include "app/FrameChange.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"

namespace {

std::string Golden(const char* name) { return (std::filesystem::path(RHM_WORLD_GOLDEN_DIR) / name).string(); }

using WorldFrameTest = wtest::SampleWorldFrameTest;

TEST_F(WorldFrameTest, OutdoorWorldThroughTheDayAndIntoARoom)
{
    At(7, 0);
    world->ChangeWorld(0, 0);
    EXPECT_TRUE(notices.notices.empty()) << notices.notices[0].text;
    std::vector<std::string> names;
    for (CYBaseObject* c = world->firstChild; c; c = c->nextSibling) names.emplace_back(c->name);
    // The two bus stops, the flats' gate, stand lamp, emitter and the flocks; no tower,
    // no kind-0 entry.
    EXPECT_EQ(names.size(), 5u + std::size(sampledata::kSampleFlocks));
    // The sitting corner and Town Square's houses, lamps and trees.
    const size_t town = sampledata::TownSquareHouses().size() + sampledata::TownSquareLamps().size() +
                        sampledata::TownSquareTrees().size();
    EXPECT_EQ(world->root->objectCount, static_cast<int>(4 + town));
    EXPECT_EQ(world->lightKeys[5].fogStart, sampledata::SampleLightWord(5, 0));
    EXPECT_STREQ(world->GetAreaName(), "Riverside");

    // Over Town Square from the north: the houses round the plaza, the street lamps,
    // the trees beyond, the lake to the west.
    Camera({4096, -2700, 1100}, {4096, -4400, 100});
    PresentFrame();
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), Golden("world0_day.png")));

    At(23, 30);
    world->Update();
    EXPECT_EQ(g_renderView->lampsLit, 1);
    InvalidateBackground();
    PresentFrame();
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), Golden("world0_night.png")));

    At(7, 0);
    world->Update();
    EXPECT_EQ(g_renderView->lampsLit, 0);
    world->SetWeather(8);
    std::srand(20);
    CYGameContext* ctx = GetGameContext();
    ctx->prevDrawTime = 0;
    ctx->drawTime = 60; // a minute of snow on bare ground (the first clear pass melted the start cover): level 3
    PresentFrame();
    ctx->prevDrawTime = ctx->drawTime = 0;
    EXPECT_EQ(world->snowLevel, 3);
    PresentFrame(); // the cover redrawn with the background
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), Golden("world0_snow.png")));

    world->SetWeather(0);
    world->entryPortalId = 0;
    world->ChangeWorld(10001, 0);
    names.clear();
    for (CYBaseObject* c = world->firstChild; c; c = c->nextSibling) names.emplace_back(c->name);
    EXPECT_EQ(names.size(), 1u); // the portal only
    EXPECT_EQ(g_renderView->roomLighting, 1);
    // The room's own level floor, not the hills the outdoor world left in the maps.
    for (float at : {0.0f, 100.0f, 256.0f, 500.0f}) EXPECT_FLOAT_EQ(GetTerrainHeight(at, -at), 0.0f) << at;
    // The stage adds a replicated sofa; the user puts a table down, which the server
    // hears of.
    ASSERT_NE(world->AddObject(FindItemIdByName(sampledata::SampleItemName("sofa").c_str()), 180, -440, 0, 3.6f, 501,
                               "owner"),
              nullptr);
    auto* table = CloneItemById(FindItemIdByName(sampledata::SampleItemName("table").c_str()));
    table->eoInstanceId = 502;
    host.calls.clear();
    EXPECT_TRUE(world->PlaceObjectAt({350, -400, 0}, table, 1.0f));
    EXPECT_EQ(host.With("server"), std::vector<std::string>{"server PlaceObject 502 (350,-400,0) 0"});
    Camera({265, -60, 250}, {265, -420, 20});
    PresentFrame();
    EXPECT_TRUE(rhmtest::MatchesReference(Primary(), Golden("room10001.png")));

    // The room's walls are seen from inside only: from beyond the north wall the door
    // in the far (south) wall shows through it, in the door's own brown, not the
    // plaster's cream.
    Camera({265, 250, 300}, {265, -420, 20});
    PresentFrame();
    int x = 0, y = 0;
    ASSERT_TRUE(rv->Project(Vec3{262, -512, 150}, x, y));
    const Rgb door = Pixel(x, y);
    EXPECT_GT(door.r, 40);
    EXPECT_LT(door.g * 4, door.r * 3) << door.r << "," << door.g << "," << door.b;
}

} // namespace

namespace {

// A character standing still on the plaza: every game pass the camera follows it to
// where it already is and publishes the same view. The background is drawn once,
// again when the light of the hour moves on, never for a view that did not change;
// and the frame after the passes is the frame a redraw from scratch gives.
TEST_F(WorldFrameTest, StandingStillRedrawsOnlyForTheLight)
{
    At(7, 0);
    world->ChangeWorld(0, 0);
    CYCamera camera({3960, -3960, 170}, {4100, -4100, 90}, {0, 0, 1});
    rv->SetMatrix(0, Matrix4x4::Identity());
    camera.SetAt(camera.target);
    PresentFrame();
    const LONG firstDrawn = lastInvalidationFrame;
    CYGameContext* ctx = GetGameContext();
    int redraws = 0;
    for (int pass = 0; pass < 100; ++pass) {
        const LONG before = lastInvalidationFrame;
        // Three seconds of the game's clock a pass: the light's three-minute step
        // comes once on the way.
        ctx->now = ctx->now + COleDateTimeSpan(3.0 / 86400.0);
        ctx->prevDrawTime = ctx->drawTime;
        ctx->drawTime += 0.1f;
        CYBaseObject::ThinkTree(world->firstChild, ctx->drawTime);
        world->Update();
        const Vec3 target = camera.target;
        const float yaw = camera.GetYaw();
        camera.MoveTargetTo(target);
        camera.SetYaw(yaw);
        PresentFrame();
        if (lastInvalidationFrame != before) ++redraws;
    }
    EXPECT_NE(lastInvalidationFrame, firstDrawn);
    EXPECT_EQ(redraws, 1);
    ctx->prevDrawTime = ctx->drawTime;
    const rhmtest::RgbImage idle = Primary();
    InvalidateBackground();
    PresentFrame();
    EXPECT_TRUE(rhmtest::MatchesImage(idle, Primary(), "world0_standing_still"));
    ctx->prevDrawTime = ctx->drawTime = 0;
}

} // namespace

namespace {

// The presenter's last frame as an image.
rhmtest::RgbImage Presented()
{
    int w = 0, h = 0;
    const std::vector<std::uint16_t> frame = rhmtest::FramePresenter().LastFrame(&w, &h);
    return rhmtest::FromRgb565(frame.data(), w, 0, 0, w, h);
}

// What the test's main window shows over the frame, drawn by the program's dialogs
// hook: a chat balloon, a dialog and the cursor; and whether the toolkit has work due.
struct Overlay {
    int balloonX = -1;
    bool dialog = false;
    int cursorX = -1;
    bool due = false;
};
Overlay g_overlay;

void DrawOverlay()
{
    flsetClipRectangle(0, 0, 799, 599); // as the toolkit's paint leaves it
    if (g_overlay.balloonX >= 0) flDraw2DFillRectangle(g_overlay.balloonX, 120, 140, 40, RGB(250, 250, 250));
    if (g_overlay.dialog) flDraw2DFillRectangle(250, 200, 300, 200, RGB(60, 70, 120));
    if (g_overlay.cursorX >= 0) flDraw2DFillRectangle(g_overlay.cursorX, 320, 8, 12, RGB(250, 250, 0));
}
bool OverlayDue() { return g_overlay.due; }

// Standing still, once the world is seen at rest the frames are the kept one shown
// again, not handed over (nor drawn: nothing marked them changed); the first frame
// after anything that changes the picture, however long the stretch, is handed over at
// once and is what a redraw from scratch gives. What the game loop hears of (a tick, a
// server call, a window message) marks the frame changed; the camera's view, the
// background and the toolkit's due work the frame sees for itself.
TEST_F(WorldFrameTest, AChangeAfterAStillStretchIsShownAtTheNextFrame)
{
    wtest::PlayerAtStart creatures;
    SetCreatureWorld(&creatures);
    SeedRandom(34);
    SeedCreatureRand(34);
    CGameFrameHooks hooks{&DrawOverlay, &OverlayDue};
    SetSceneHooks(&hooks);
    g_overlay = Overlay{};
    g_overlay.cursorX = 400;
    At(7, 0);
    world->ChangeWorld(0, 0);
    // Over the grass east of the plaza, where the flocks live.
    CYCamera camera({4500, -3780, 230}, {4770, -3780, 70}, {0, 0, 1});
    rv->SetMatrix(0, Matrix4x4::Identity());
    camera.SetAt(camera.target);
    CYGameContext* ctx = GetGameContext();
    ctx->drawTime = ctx->prevDrawTime = 100;
    auto& presenter = rhmtest::FramePresenter();
    // A game tick: the objects think on the frame clock and the world updates; the
    // loop marks the frame changed.
    const auto tick = [&] {
        ctx->prevDrawTime = ctx->drawTime;
        ctx->drawTime += 0.05f;
        CYBaseObject::ThinkTree(world->firstChild, ctx->drawTime);
        world->Update();
        MarkFrameChanged();
    };
    // A frame between ticks: the flocks' wings, which beat with the frame clock, stand
    // still with it, so that the world comes to rest.
    const auto frame = [&] {
        ctx->prevDrawTime = ctx->drawTime;
        PresentFrame();
        flSwapBuffer(nullptr);
    };
    for (int i = 0; i < 60; ++i) { // three seconds: the flocks come out
        tick();
        frame();
    }
    const struct {
        const char* what;
        int stretch;
        std::function<void()> change;
        // A drawing again from scratch gives the same picture: not so for the crabs just
        // set walking, whose legs move on with every drawing.
        bool redrawAlike = true;
    } changes[] = {
        {"the camera turns", 40, [&] { camera.SetYaw(camera.GetYaw() + 0.3f); }},
        {"the camera turns after a long stretch", 400, [&] { camera.SetYaw(camera.GetYaw() - 0.3f); }},
        {"the flocks move", 40, tick, false},
        {"the hour's light moves on", 40,
         [&] {
             ctx->now = ctx->now + COleDateTimeSpan(0, 0, 10, 0);
             world->Update();
         }},
        {"a chat balloon shows", 40,
         [&] {
             g_overlay.balloonX = 300;
             MarkFrameChanged(); // the server's call
         }},
        {"a dialog opens", 40,
         [&] {
             g_overlay.dialog = true;
             g_overlay.due = true; // the toolkit's update after the click
         }},
        {"the cursor moves", 40,
         [&] {
             g_overlay.cursorX += 20;
             MarkFrameChanged(); // the window's motion message
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 20; ++i) frame(); // two signed frames alike: the world is at rest
        const std::uint32_t repeats = presenter.RepeatCount();
        for (int i = 0; i < c.stretch; ++i) frame();
        EXPECT_EQ(presenter.RepeatCount() - repeats, static_cast<std::uint32_t>(c.stretch));
        const rhmtest::RgbImage still = Presented();
        c.change();
        const std::uint32_t before = presenter.RepeatCount();
        frame();
        g_overlay.due = false;
        EXPECT_EQ(presenter.RepeatCount(), before) << "handed over";
        const rhmtest::RgbImage changed = Presented();
        EXPECT_NE(changed.rgb, still.rgb);
        if (!c.redrawAlike) continue;
        InvalidateBackground();
        PresentFrame();
        EXPECT_TRUE(rhmtest::MatchesImage(Primary(), changed, "world0_changed_after_still"));
    }
    SetSceneHooks(&sceneHooks);
    SetCreatureWorld(&worldCreatures);
    ctx->prevDrawTime = ctx->drawTime = 0;
}

} // namespace
