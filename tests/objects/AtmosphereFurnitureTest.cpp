// The jukebox, the lamp and the wind wing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <tarvofox/FXIcon.h>

#include "FurnitureReplicas.h"
#include "RecordingFurnitureHost.h"
#include "RecordingObjectView.h"
#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "world/GraphicObject.h"

using namespace furniture_test;
using Calls = std::vector<std::string>;

namespace {

std::unique_ptr<CYAudioFurnitureItemObject> Jukebox()
{
    auto box = std::make_unique<CYAudioFurnitureItemObject>("jukebox", -1, 0);
    box->eoInstanceId = kFurnitureId;
    // The ids show up in decimal in the recorded calls: 0x10000 is 65536, 0x20000 is 131072 and
    // 0x30000 is 196608.
    box->tracks = {{0x10000, "First"}, {0x20000, "Second"}, {0x30000, "Third"}};
    return box;
}

std::unique_ptr<CYStandFurnitureItemObject> Lamp()
{
    // The template ends with this function, so the lamp handed back is a clone that must carry
    // both bulb positions itself. With the lamp at x 100, the bulbs stand at x 110 and x 90.
    CYStandFurnitureItemObject t("lamp", -1, 0);
    t.SetLightPosition(0, 10, 0, 90);
    t.SetLightPosition(1, -10, 0, 90);
    std::unique_ptr<CYStandFurnitureItemObject> lamp(static_cast<CYStandFurnitureItemObject*>(t.Clone()));
    lamp->SetGraphic(new CYNode("lamp"));
    AsNode(lamp->graphic)->SetPosition(100, 200, 0);
    return lamp;
}

} // namespace

TEST(Jukebox, PlaysATrackAndSendsTheEnvironmentOnlyOnAChange)
{
    struct Case {
        const char* what;
        LONG index;
        LONG playing;
        Calls calls;
    };
    // The index counts from 0, so 1 means 0x20000 and 3 is one past the end. An index outside the
    // list does nothing, and neither does choosing the track that the host is already playing.
    const Case cases[] = {
        {"another track", 1, 0x10000, {"stop music", "play music 131072 keep", "environment music 131072"}},
        {"the track playing", 1, 0x20000, {}},
        {"no such track", 3, 0x10000, {}},
        {"a negative index", -1, 0x10000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingFurnitureHost host;
        // PlaySong is compared against the music the host reports, not against a choice remembered
        // by the box, which is new in each case.
        host.music = c.playing;
        auto box = Jukebox();
        box->PlaySong(c.index);
        EXPECT_EQ(host.calls, c.calls);
    }

    RecordingFurnitureHost host;
    auto box = Jukebox();
    char text[16];
    EXPECT_TRUE(box->GetKeyValue("SongIndex", text));
    // Before a song is chosen the key is still known, but its text is empty.
    EXPECT_STREQ(text, "");
    // Key names match without regard to case, and setting the index plays the song at once: index
    // 2 is the third track.
    EXPECT_TRUE(box->SetKeyValue("songindex", "2"));
    EXPECT_EQ(host.calls, (Calls{"stop music", "play music 196608 keep", "environment music 196608"}));
    EXPECT_TRUE(box->GetKeyValue("SongIndex", text));
    EXPECT_STREQ(text, "2");

    host.calls.clear();
    // While this is set, StopSong must leave the music alone and send nothing.
    host.placesOwnMusic = true;
    box->StopSong();
    EXPECT_TRUE(host.calls.empty());
    host.placesOwnMusic = false;
    box->StopSong();
    EXPECT_EQ(host.calls, (Calls{"stop music", "play music -1", "environment music 0"}));
    // Into the inventory: the same.
    host.calls.clear();
    ReleaseFurnitureForInventory(*box);
    EXPECT_EQ(host.calls, (Calls{"stop music", "play music -1", "environment music 0"}));
}

TEST(Jukebox, OpensItsBoxWithTheTracksOnlyWhenTheBoxExists)
{
    RecordingFurnitureHost host;
    auto box = Jukebox();
    EXPECT_EQ(box->interfaceKind, 13);
    box->Use(0, 0, 0, 0);
    // Without the dialog there is no sound either, so the check for it comes before any other
    // effect.
    EXPECT_TRUE(host.calls.empty());
    host.dialogs = {13};
    box->Use(0, 0, 0, 0);
    EXPECT_EQ(host.calls, (Calls{"sound 60 1 scaled", "open 13 64", "tracks 65536:First 131072:Second 196608:Third"}));
    // Starts at 0, so the 10 below must have been written by the call.
    LONG cursor = 0;
    EXPECT_EQ(box->GetUseFlags(), 20u);
    EXPECT_EQ(box->GetCursorAndUseFlags(cursor), 20u);
    EXPECT_EQ(cursor, 10);
}

TEST(Lamp, SwitchesItsLightAndTheSharedSwitch)
{
    Replicas r;
    // Runs one frame up front, so that the later comparisons see just the changes made by the
    // lamp.
    r.Frame();
    RecordingFurnitureHost host;
    CYBaseObject room("room");
    CYStandFurnitureItemObject* lamp = Lamp().release(); // the room's once attached
    ItemPlacement place;
    place.holder = &room;
    place.offset = {100, 200, 0};
    ASSERT_TRUE(lamp->AttachTo(place));
    ASSERT_EQ(host.added.size(), 1u);
    const LightSlot& light = host.added[0];
    EXPECT_EQ(light.kind, kLightPoint);
    // The light sits 5 units from the lamp's place on each axis, not at the bulbs, which are 10 to
    // the side and 90 up.
    EXPECT_EQ(light.position[0], 105.0f);
    EXPECT_EQ(light.position[1], 205.0f);
    EXPECT_EQ(light.position[2], 5.0f);
    EXPECT_EQ(light.range, 120.0f);
    EXPECT_EQ(light.attenLinear, 0.1f);
    EXPECT_EQ(light.attenQuad, 5.0f);
    EXPECT_EQ(lamp->lightSlot, 0);
    // Attaching reserves the slot, but the light starts switched off.
    EXPECT_EQ(host.calls, Calls{"light 0 off"});
    // Written directly, because SetEOInstanceID would also take over the state of the shared
    // switch, as the next test shows.
    lamp->eoInstanceId = kFurnitureId;

    host.calls.clear();
    lamp->Use(0, 0, 0, 0);
    // Use toggles the lamp: it was off, so it goes on, and the shared switch is sent as 1 in the
    // next frame.
    EXPECT_EQ(host.calls, (Calls{"sound 8 1", "light 0 on", "invalidate"}));
    // unlit is 1 when the lamp is on; the next test finds it at 1 together with lit.
    EXPECT_EQ(lamp->unlit, 1);
    LONG cursor = 0;
    lamp->GetCursorAndUseFlags(cursor);
    EXPECT_EQ(cursor, 5);
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(1)});
    host.calls.clear();
    lamp->LightOn(); // lit already
    EXPECT_TRUE(host.calls.empty());
    char text[4];
    // Setting the key goes through the same switching as Use, so the change to 0 is sent as well.
    // The cursor then becomes 6, where a lit lamp gives 5.
    EXPECT_TRUE(lamp->SetKeyValue("LIGHTON", "0"));
    EXPECT_TRUE(lamp->GetKeyValue("LightOn", text));
    EXPECT_STREQ(text, "0");
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(0)});
    lamp->GetCursorAndUseFlags(cursor);
    EXPECT_EQ(cursor, 6);

    host.calls.clear();
    EXPECT_TRUE(lamp->Detach());
    // Detaching takes the lamp out of the room's children, so the test owns it again and has to
    // free it.
    std::unique_ptr<CYStandFurnitureItemObject> detached(lamp);
    EXPECT_EQ(room.firstChild, nullptr);
    EXPECT_EQ(host.calls, Calls{"remove light 0"});
    // The slot number is dropped together with the light, so a later switch cannot address a slot
    // that was given back.
    EXPECT_EQ(lamp->lightSlot, CYStandFurnitureItemObject::kNoLight);
}

TEST(Lamp, WithoutAFreeLightSlotItStillSwitchesAndBindsToTheServersSwitch)
{
    Replicas r;
    // Value and synced are set together, so the replica looks like one already agreed with the
    // server and has no change waiting.
    r.furniture->m_type2.value = r.furniture->m_type2.synced = 1;
    RecordingFurnitureHost host;
    host.freeLightSlots = 0; // all 200 in use
    CYBaseObject room("room");
    CYStandFurnitureItemObject* lamp = Lamp().release();
    ItemPlacement place;
    place.holder = &room;
    ASSERT_TRUE(lamp->AttachTo(place));
    EXPECT_EQ(lamp->lightSlot, CYStandFurnitureItemObject::kNoLight);
    // Binding takes the server's value of 1, so the lamp goes on without a call to LightOn.
    lamp->SetEOInstanceID(kFurnitureId);
    EXPECT_EQ(lamp->lit, 1);
    EXPECT_EQ(lamp->unlit, 1);
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{}); // as the server holds it: nothing sent back
    lamp->LightOff();
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(0)});
    EXPECT_TRUE(host.calls.empty()); // no light to switch
}

TEST(Lamp, GlowSizesAreLimitedAndNeedTheBulbInFrontOnScreen)
{
    // The size is the icon size times 240 / -z, cut to 120. At -480, 16x8 becomes 8x4; at -10 it
    // would be 384x192, so both sides are cut. At -1e-30 the result is far beyond the range of an
    // int, so the limit has to be applied before the conversion.
    const struct {
        float z;
        bool shown;
        int w, h;
    } sizes[] = {
        {-240, true, 16, 8},                              // one icon size at depth 240
        {-480, true, 8, 4},        {-10, true, 120, 120}, // limited
        {0, false, 0, 0},                                 // at the eye: no division by zero
        {50, false, 0, 0},                                // behind the eye
        {-1e-30f, true, 120, 120},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.z);
        int w = 0, h = 0;
        EXPECT_EQ(CYStandFurnitureItemObject::GlowHalfSizes(c.z, 16, 8, w, h), c.shown);
        if (c.shown) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
    // Points from 2 to 798 across and 2 to 598 down pass; 1, 799 and 599 already count as the
    // border.
    const struct {
        int x, y;
        bool on;
    } screen[] = {{2, 2, true},      {798, 598, true}, {1, 300, false},
                  {400, 599, false}, {799, 10, false}, {400, 1, false}};
    for (const auto& c : screen)
        EXPECT_EQ(CYStandFurnitureItemObject::GlowOnScreen(c.x, c.y), c.on) << c.x << "," << c.y;
}

TEST(WindWing, TurnsBySpeedAndKeepsItsSpeedText)
{
    CYWindWingFurnitureItemObject t("wing", -1, 0);
    EXPECT_EQ(t.flags & 0x8, 0u);
    EXPECT_EQ(t.GetUseFlags(), 1u);
    std::unique_ptr<CYWindWingFurnitureItemObject> wing(static_cast<CYWindWingFurnitureItemObject*>(t.Clone()));
    EXPECT_EQ(wing->speed, 45.0f);
    wing->SetGraphic(new CYNode("wing"));
    wing->speed = 90;
    wing->Spin(1.0f);
    // Speed is in degrees per second: 90 for one second gives 90.
    EXPECT_FLOAT_EQ(wing->spinAngle, 90.0f);
    const auto& q = AsNode(wing->graphic)->transform.rotation;
    // A quaternion holds the cosine of half the angle, here cos 45 degrees, about 0.707. The
    // absolute value is taken because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(q.w), std::cos(3.1415927f / 4), 1e-5f); // a quarter turn about one axis

    char text[64];
    EXPECT_TRUE(wing->SetKeyValue("speed", "12.5"));
    EXPECT_EQ(wing->speed, 12.5f);
    EXPECT_TRUE(wing->GetKeyValue("Speed", text));
    EXPECT_STREQ(text, "12.500000");
    // The key is accepted, so the call returns true, but a value that is not a number must not
    // replace the speed: it would spoil every angle computed from it.
    EXPECT_TRUE(wing->SetKeyValue("Speed", "nan"));
    EXPECT_EQ(wing->speed, 12.5f);
}

namespace {

// Bulbs in front of (x > 0: on screen; y > 0: behind the eye) or on the border.
class GlowView : public RecordingObjectView {
public:
    bool Project(const Vec3& p, int& x, int& y) const override
    {
        x = 400;
        // The bulb at x 90 lands on y 1, which GlowOnScreen refuses; the one at x 110 lands in the
        // middle of the screen.
        y = p.x < 95 ? 1 : 300; // the bulb left of the lamp lies on the screen's border
        return true;
    }
    bool ViewDepth(const Vec3& p, float& z) const override
    {
        // The third bulb, at y 210, gets a positive depth and so lies behind the eye. The others
        // get -240, the depth at which a glow has exactly the icon's size.
        z = p.y > 205 ? 50.0f : -240.0f;
        return true;
    }
    void DrawBillboard(const Vec3& c, float w, float h, LONG texture, float limit) override
    {
        calls.push_back("glow " + std::to_string(static_cast<int>(c.x)) + " " + std::to_string(static_cast<int>(w)) +
                        "x" + std::to_string(static_cast<int>(h)) + " tex " + std::to_string(texture) + " limit " +
                        std::to_string(static_cast<int>(limit)));
    }
};

} // namespace

TEST(Lamp, GlowsOverTheBulbsInFrontOnScreenWhileLit)
{
    RecordingFurnitureHost host;
    FXIcon light(nullptr, 5, 16, 8);
    g_itemEffectIcons.light = &light;
    auto lamp = Lamp();
    lamp->SetLightPosition(2, 0, 10, 90); // behind the eye
    lamp->flags |= 0x4;
    struct Case {
        const char* what;
        bool lit, primary;
        std::vector<std::string> glows;
    };
    // Of three bulbs just the one at x 110 glows, since the others are on the border or behind the
    // eye. Additive drawing is switched off again after the glows, and a dark lamp or a view that
    // is not primary does not even switch it on.
    const Case cases[] = {
        {"lit", true, true, {"additive", "glow 110 16x8 tex 5 limit 120", "additive off"}},
        {"dark", false, true, {}},
        {"into the background", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.lit ? lamp->LightOn() : lamp->LightOff();
        GlowView view;
        view.primary = c.primary;
        lamp->DrawSelf(view);
        std::vector<std::string> glows;
        // DrawSelf may record other calls too, so the comparison keeps the glows and the additive
        // switches, in their order.
        for (const auto& call : view.calls)
            if (call.rfind("glow", 0) == 0 || call.rfind("additive", 0) == 0) glows.push_back(call);
        EXPECT_EQ(glows, c.glows);
    }
    // The icon is a local of this test, so the global pointer must be cleared before it goes out
    // of scope.
    g_itemEffectIcons.light = nullptr;
}
