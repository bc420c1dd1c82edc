// Portals preparing warps, present boxes opening and presents arriving, with the
// sample installation's language strings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingFurnitureHost.h"
#include "SampleInstall.h"
#include "TempInstall.h"
#include "app/Strings.h"
#include "app/TravelFlags.h"
#include "objects/ChatBalloon.h"
#include "objects/ItemObject.h"
#include "world/GraphicObject.h"

using namespace furniture_test;
using Calls = std::vector<std::string>;

namespace {

// Every test gets a fresh fixture and so a fresh host, while the language strings are loaded once
// for the whole suite. No furniture is handed the host: declaring one is enough for it to record
// what the portals and boxes ask for.
class Portals : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the strings are read from the files just written, and the folder
        // object lives only until this function returns. A failed write returns early, before any
        // strings are loaded.
        TempInstall install;
        std::string error;
        ASSERT_TRUE(sampledata::WriteInstallation(install.Root(), sampledata::Options{}, &error)) << error;
        LoadLanguageStrings();
    }
    // The flag is global and outlives a test. A closed message that one test leaves unanswered
    // would keep the next test's message from showing.
    void SetUp() override { g_portalClosedBox = false; }

    std::unique_ptr<CYPortalItemObject> Portal(LONG type, LONG destination)
    {
        auto p = std::make_unique<CYPortalItemObject>("gate", -1, nullptr);
        p->portalType = type;
        p->destinationCode = destination;
        return p;
    }
    RecordingFurnitureHost host;
};

} // namespace

TEST_F(Portals, KeysReadAndWriteTheirTexts)
{
    auto p = Portal(0, 0);
    EXPECT_EQ(p->information, "Nothing is known about this place yet.");
    EXPECT_EQ(p->enableEnter, 1);
    // One masked comparison checks two things: bit 0x8 is set and every other bit of
    // kItemFlagDefault is clear.
    EXPECT_EQ(p->flags & (kItemFlagDefault | 0x8), 0x8u); // never dragged, in the background
    // Whole numbers and texts come back as they were set, but floats are written with four
    // decimals, so "1 2.5 3" reads back as "1.0000 2.5000 3.0000".
    const struct {
        const char* key;
        const char* set;
        const char* get;
    } keys[] = {
        {"PortalName", "Town Square", "Town Square"},
        {"dbcode", "1010100", "1010100"},
        {"PortalType", "30000", "30000"},
        {"CameraPosition", "1 2.5 3", "1.0000 2.5000 3.0000"},
        {"CameraTargetPosition", "-4 5 6", "-4.0000 5.0000 6.0000"},
        {"EnableEnter", "0", "0"},
        {"Information", "A bus stop", "A bus stop"},
        {"TargetAZ", "1.5", "1.5000"},
    };
    char text[256];
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_TRUE(p->SetKeyValue(k.key, k.set));
        EXPECT_TRUE(p->GetKeyValue(k.key, text));
        EXPECT_STREQ(text, k.get);
    }
    EXPECT_FALSE(p->SetKeyValue("Colour", "1"));
    EXPECT_FALSE(p->GetKeyValue("Colour", text));
    LONG cursor = 0;
    // These expectations rest on the loop above, which left EnableEnter at 0. That is why the
    // cursor is -1 here.
    EXPECT_EQ(p->GetUseFlags(), 76u);
    EXPECT_EQ(p->GetCursorAndUseFlags(cursor), 16u);
    EXPECT_EQ(cursor, -1); // closed
}

TEST_F(Portals, WarpsByTypeAndDestination)
{
    struct Case {
        const char* what;
        LONG type, destination;
        DWORD place;
        Calls calls;
    };
    // With destination 1234567 the rooms case enters 1294567, while both floor cases keep the
    // number. The exit has destination 0 and works from the place: 1020345678 with its last five
    // digits zeroed gives 1020300000, and 1020345678 / 1000 = 1020345, less 10000, gives 1010345.
    const Case cases[] = {
        {"a bus stop",
         0,
         0,
         1030100001,
         {"sound 63 1 scaled", "hide shop menu", "origin 1030100001", "travel t0 2", "sound 59 1"}},
        {"a building door (rooms)",
         30000,
         1234567,
         1090100001,
         {"sound 63 1 scaled", "hide shop menu", "enter room 1294567", "enter hide", "enter rooms", "sound 59 1"}},
        {"a building door (floor 1)",
         40000,
         1234567,
         1030100001,
         {"sound 63 1 scaled", "hide shop menu", "enter room 1234567", "enter hide", "enter floor 1", "enter show",
          "sound 59 1"}},
        {"a building door (floor 0)",
         50000,
         1234567,
         1030100001,
         {"sound 63 1 scaled", "hide shop menu", "enter room 1234567", "enter hide", "enter floor 0", "enter show",
          "sound 59 1"}},
        {"a room's exit",
         10000,
         0,
         1020345678,
         {"sound 63 1 scaled", "hide shop menu", "can warp 1020300000", "leave furniture",
          "bridge 8 1020300000 1010345", "sound 59 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.calls.clear();
        host.place = c.place;
        host.world = 0;
        // As after the chat's taxi word: the portal makes it a bus journey in the world.
        BusMode = 0;
        // All three flags start at the opposite of what is expected after Use, so a case can't
        // pass on what the one before it left behind.
        TaxiMode = 1;
        TravelOpenedInWorld = 0;
        auto p = Portal(c.type, c.destination);
        p->Use(0, 0, 0, 0);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(BusMode, 1);
        EXPECT_EQ(TaxiMode, 0);
        EXPECT_EQ(TravelOpenedInWorld, 1);
    }
    BusMode = TaxiMode = 1;
    TravelOpenedInWorld = 0;

    // The building box shows that room already: nothing is changed.
    host.calls.clear();
    // The room text equals the destination, so the enter steps drop out and only the menu and the
    // closing sound remain. Sound 63 is missing because Use plays it, not Notify.
    host.place = 1030100001;
    host.enterShown = true;
    host.enterRoom = "1234567";
    Portal(40000, 1234567)->Notify(0);
    EXPECT_EQ(host.calls, (Calls{"hide shop menu", "sound 59 1"}));
}

TEST_F(Portals, AClosedPortalShowsOneMessageAtATimeAndWaitingIsSaid)
{
    auto p = Portal(0, 0);
    p->enableEnter = 0;
    p->Use(0, 0, 0, 0);
    p->Use(0, 0, 0, 0);
    // The second Use still plays its sound but adds no message, as the first is unanswered. The
    // list stands in parentheses because the macro would otherwise split it at its commas.
    EXPECT_EQ(host.calls,
              (Calls{"sound 63 1 scaled", "message This door is closed. / Notice 268435456", "sound 63 1 scaled"}));
    ASSERT_TRUE(host.answer);
    // Answering the message lets the next attempt show it again. PrepareWarp is called directly,
    // so no sound comes first.
    host.answer();
    host.calls.clear();
    p->PrepareWarp();
    EXPECT_EQ(host.calls, Calls{"message This door is closed. / Notice 268435456"});

    host.calls.clear();
    host.waiting = true;
    // This new portal is open, so the waiting host alone stops the warp. The closed message above
    // is still unanswered and doesn't hold this one back.
    Portal(0, 0)->PrepareWarp();
    EXPECT_EQ(host.calls, Calls{"message Please wait for the server's answer. / Notice 0"});
}

TEST_F(Portals, APresentBoxShowsItsAmountAndPresentsArriveBySound)
{
    CYBaseObject world("world");
    auto* box = new CYPresentBoxItemObject("present", -1);
    box->SetGraphic(new CYNode("box"));
    // 0x77 is 119, the number in the recorded "open present 119".
    box->eoInstanceId = 0x77;
    world.AttachChild(box);
    host.presentAmount = 500;
    host.selected = box;
    box->Notify(0);
    EXPECT_EQ(host.calls, (Calls{"open present 119", "sound 51 1 scaled", "deselect"}));
    EXPECT_EQ(box->presentAmount, 500);
    // The balloon is hung behind the box as its sibling, not under it as a child. The cast gives
    // null if nothing, or another class, stands there.
    const auto* balloon = dynamic_cast<const SvBalloonItemObject*>(world.firstChild->nextSibling);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(std::string(balloon->text), "The present held 500 gold!");

    for (bool sent : {false, true}) {
        host.calls.clear();
        host.presentSent = sent;
        host.presentOk = false;
        box->OpenPresent();
        EXPECT_EQ(host.calls, Calls{"open present 119"}); // refused or failed: nothing more
    }

    // The volumes fit 1 - distance / 1000 with a floor of 0: 400 gives 0.6, and 1200 would be
    // negative and gives 0. The sound is still asked for at volume 0.
    const struct {
        float distance;
        const char* sound;
    } arrivals[] = {{400, "sound 51 0.6 scaled"}, {1200, "sound 51 0 scaled"}, {0, "sound 51 1 scaled"}};
    for (const auto& a : arrivals) {
        host.calls.clear();
        host.local = {a.distance, 0, 0};
        PresentArrived(&world, 0x77);
        EXPECT_EQ(host.calls, Calls{a.sound});
    }
    host.calls.clear();
    PresentArrived(&world, 0x78); // nothing of that id
    EXPECT_TRUE(host.calls.empty());
}
