// The stand-in server's scripted changes reaching a client in its room: once the
// server has answered the present box it opened, a present arrives at a furniture, an
// inventory dress wears, the purse grows, a furniture changes owner and durability;
// the store keeps them and the client's item objects follow through the change hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreState.h"
#include "DialogHarness.h"
#include "FurnitureState.h"
#include "InstalledSeam.h"
#include "InventoryState.h"
#include "PlayerState.h"
#include "ProgramFurnitureHost.h"
#include "ProgramServerCalls.h"
#include "RecordingPlayerServicesUi.h"
#include "RecordingReplicaHooks.h"
#include "RecordingWorldHost.h"
#include "app/GameContext.h"
#include "core/RHMClient.h"
#include "gameserver/ScriptedChanges.h"
#include "gameserver/Stage.h"
#include "objects/ChatBalloon.h"
#include "objects/FurnitureObject.h"
#include "objects/LocalServices.h"
#include "objects/ObjectReplicas.h"
#include "replica/Items.h"
#include "scene/ItemChangeHooks.h"
#include "scene/World.h"
#include "world/GraphicObject.h"

namespace {

constexpr const char* kRoom = "1010110001"; // the sample's room the player owns
// In decimal this is 393217, the form the configuration lines below use for the same dress.
constexpr LONG kShirt = 0x60001;
constexpr LONG kChair = 0xC0001;

// Sets up the server before logon: the player starts with 100 gold, one dress and one chair. Every
// change line waits for call 10155, the question a present box asks, so nothing moves until the
// test notifies its box.
dialogtest::HarnessOptions Scripted()
{
    dialogtest::HarnessOptions o;
    o.server = [](gameserver::Options& s) {
        for (gameserver::Account& a : s.accounts)
            if (a.id == "player") a.money = 100;
        std::string error;
        // Each line is read on its own and a refused one is reported with its text and reason,
        // without stopping the lines after it.
        for (const char* line :
             {"item player Clothing 393217", "price 393217 300 30",
              "furniture 1010110001 0xC0001 at=100,300,0 owner=player", "present 500",
              "change player after=10155 present 0 kind=1", "change player after=10155 durability 393217 2160",
              "change player after=10155 money 250", "change player after=10155 owner 0 visitor",
              "change player after=10155 furniture-durability 0 1440"})
            EXPECT_TRUE(gameserver::ReadConfigLine(line, s, error)) << line << ": " << error;
    };
    return o;
}

// The inventory box's side of the hooks: one dress in it, and the gold it shows.
class Inventory : public RecordingPlayerServicesUi {
public:
    // Only the id stored by SetUp finds the dress; another id gives null, as does a lookup before
    // the fields are filled.
    CYItemObject* FindItemByObject(DWORD objectId) override { return objectId == shirtId ? shirt : nullptr; }
    void SetGold(LONG amount) override { lastGold = amount; }
    DWORD shirtId = 0;
    CYItemObject* shirt = nullptr;
    // Starts at -1, an amount no step here expects, so a purse that was never reported can't pass
    // for one that was.
    LONG lastGold = -1;
};

class ScriptedChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        // Price 300 and durability 30 repeat the server's price line for this dress. The worn
        // price the test expects is worked out from them.
        shirtTemplate.id = kShirt;
        shirtTemplate.price = 300;
        shirtTemplate.durability = 30;
        shirt.reset(CloneItemObject(shirtTemplate));
        chairTemplate.id = kChair;
        // The services, replicas, hooks and call handlers are in place before the warp, so what
        // arrives with the room already finds them.
        SetPlayerServicesUi(&inventory);
        SetObjectReplicas(&h.Client().Stage());
        in_stage_client::SetReplicaHooks(&hooks);
        h.Client().SetServerCallHandlers(&calls);
        world.worldNumber = 10001;
        g_loadedWorld = &world;
        ASSERT_EQ(h.Client().WarpIntoAnotherPortal(1, kRoom, CString("")), 0);
        // The dress's replica arrives while events are pumped, and its id is needed for the
        // inventory's lookup, so the test can't go on until one is found.
        ASSERT_TRUE(h.PumpUntil([&] { return FirstItem() != 0; }));
        inventory.shirtId = FirstItem();
        inventory.shirt = shirt.get();
        // The replicated id is the furniture base plus the store's row id. The configuration puts
        // a single chair in this room, so the first row is the right one.
        chairId = gameserver::kFurnitureObjectIdBase +
                  static_cast<DWORD>(gameserver::FurnitureIn(h.Server().State(), kRoom).at(0).id);
        chair = static_cast<CYFurnitureItemObject*>(CloneItemObject(chairTemplate));
        chair->SetGraphic(new CYNode("chair"));
        // The chair on the client must carry the replicated id, since that is what ties the
        // server's updates to this object.
        chair->eoInstanceId = chairId;
        chair->SetDisplayName("player");
        world.AttachChild(chair);
    }
    // The hooks, handlers, inventory and world are members declared after the harness and so
    // destroyed before it. Clearing the pointers here keeps the client from reaching them in
    // between.
    void TearDown() override
    {
        h.Client().SetServerCallHandlers(nullptr);
        in_stage_client::SetReplicaHooks(nullptr);
        SetObjectReplicas(nullptr);
        SetPlayerServicesUi(nullptr);
        g_loadedWorld = nullptr;
    }
    // The replicated id of the user's first dress.
    DWORD FirstItem()
    {
        // Tries 64 ids from the item base and takes the first whose replica is a Clothing. 0 means
        // none has arrived yet, which the wait in SetUp relies on.
        for (DWORD id = gameserver::kItemObjectIdBase; id < gameserver::kItemObjectIdBase + 0x40; ++id) {
            CEOClientObject* o = nullptr;
            if (h.Client().Stage().GetObjectA(MakeObjectId(id), &o) == EO_SUCCESS &&
                dynamic_cast<in_stage_client::Clothing*>(o))
                return id;
        }
        return 0;
    }
    // Looks among the children of the object's parent and returns the first balloon there,
    // whichever sibling it was made for. An object without a parent gives null. Objects whose
    // balloons must be told apart therefore need different parents.
    const SvBalloonItemObject* Balloon(const CYBaseObject& over) const
    {
        for (const CYBaseObject* o = over.parent ? over.parent->firstChild : nullptr; o; o = o->nextSibling)
            if (auto* b = dynamic_cast<const SvBalloonItemObject*>(o)) return b;
        return nullptr;
    }

    dialogtest::DialogHarness h{Scripted()};
    CYDressItemObject shirtTemplate{"shirt", 3, 0, 0, nullptr};
    CYFurnitureItemObject chairTemplate{"chair", -1, 0};
    std::unique_ptr<CYItemObject> shirt;
    Inventory inventory;
    RecordingStageHooks<CItemChangeHooks> hooks;
    CProgramServerCalls calls;
    // Declared before the world, which is built on it, so that it also outlives it.
    RecordingWorldHost worldHost;
    CYWorld world{worldHost};
    DWORD chairId = 0;
    CYFurnitureItemObject* chair = nullptr;
};

} // namespace

TEST_F(ScriptedChanges, WhatTheServerChangesAfterAPresentReachesTheClientsItems)
{
    CProgramFurnitureHost host(h.Client(), nullptr);
    // Declared after the host, so it is destroyed first, while the host still exists.
    const rhmtest::InstalledSeam<IFurnitureHost> installed(&SetFurnitureHost, &host);
    auto* box = new CYPresentBoxItemObject("present", -1);
    box->SetGraphic(new CYNode("box"));
    // The box borrows the chair's id, because the chair is the furniture the server knows in this
    // room.
    box->eoInstanceId = chairId;
    CYBaseObject room("room");
    // A parent apart from the world keeps the box's balloon out of the search made for the
    // chair's.
    room.AttachChild(box);
    // The answer is back when Notify returns, so the amount is checked without pumping. The same
    // call, 10155, releases the scripted changes awaited below.
    box->Notify(0);
    EXPECT_EQ(box->presentAmount, 500);
    const SvBalloonItemObject* opened = Balloon(*box);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::string(opened->text), "The present held 500 gold!");

    // 2160 units are 15 of the shirt's 30 days: half its value, a third of it back.
    ASSERT_TRUE(h.PumpUntil([&] { return shirt->price == 50; })) << shirt->price;
    EXPECT_NEAR(shirt->durability, 15.0f, 0.01f);
    DurabilityGauge gauge;
    ASSERT_TRUE(shirt->GetDurabilityGauge(gauge));
    EXPECT_NEAR(gauge.ratio, 0.5f, 0.01f);
    // The starting 100 plus the scripted 250 make 350; the 500 named by the present is not part of
    // the sum.
    ASSERT_TRUE(h.PumpUntil([&] { return inventory.lastGold == 350; })) << inventory.lastGold;

    // The chair: a present arrived at it, a new owner, ten days left.
    // The owner and the days left come as separate field updates.
    ASSERT_TRUE(h.PumpUntil([&] { return std::string(chair->displayName) == "visitor" && chair->durability > 0.0f; }))
        << chair->displayName << " " << chair->durability;
    // At 144 units a day, as with the dress's 2160 units for 15 days, 1440 units are 10 days.
    EXPECT_NEAR(chair->durability, 10.0f, 0.01f);
    EXPECT_NE(Balloon(*chair), nullptr);

    // The store keeps it all.
    gameserver::GameState& state = h.Server().State();
    // The store holds durability in units and the client's objects in days, hence 1440 here
    // against 10 on the chair.
    const auto stored = gameserver::FurnitureIn(state, kRoom).at(0);
    EXPECT_EQ(stored.owner, "visitor");
    EXPECT_FLOAT_EQ(stored.durability, 1440.0f);
    EXPECT_EQ(gameserver::MoneyOf(state, "player"), 350);
    EXPECT_DOUBLE_EQ(gameserver::DurabilityOf(state, gameserver::CarriedItemsOf(state, "player").at(0).id), 2160.0);
}

TEST(ScriptedChangeLines, ReadOrSayWhy)
{
    // Subject and value stay 0 where a line gives none: money has no subject, and an owner's name
    // is not a number. For a refused line the last three columns are not compared.
    const struct {
        const char* line;
        bool ok;
        const char* what;
        std::int64_t subject;
        // A double, since durability accepts a fraction such as 2160.5, while the table expects
        // money with 1.5 to be refused.
        double value;
    } cases[] = {
        {"change a after=10155 present 2", true, "present", 2, 0},
        {"change a after=10155 present 2 kind=3", true, "present", 2, 3},
        {"change a after=7 durability 393217 2160.5", true, "durability", 393217, 2160.5},
        {"change a after=7 money -40", true, "money", 0, -40},
        {"change a after=7 owner 1 b", true, "owner", 1, 0},
        {"change a after=7 furniture-durability 0 12", true, "furniture-durability", 0, 12},
        {"change a present 2", false, "", 0, 0},
        {"change a after=x present 2", false, "", 0, 0},
        {"change a after=7 present", false, "", 0, 0},
        {"change a after=7 present 2 colour=1", false, "", 0, 0},
        {"change a after=7 money 1.5", false, "", 0, 0},
        {"change a after=7 durability 1 nan", false, "", 0, 0},
        {"change a after=7 owner 1", false, "", 0, 0},
        {"change a after=7 paint 1 2", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Fresh options for each line, so exactly one change is expected and no earlier line's
        // change is counted.
        gameserver::Options o;
        std::string error;
        ASSERT_EQ(gameserver::ReadConfigLine(c.line, o, error), c.ok) << error;
        // A refused line must leave a reason in error; its wording is not checked.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_EQ(o.changes.size(), 1u);
        EXPECT_EQ(o.changes[0].what, c.what);
        EXPECT_EQ(o.changes[0].subject, c.subject);
        EXPECT_DOUBLE_EQ(o.changes[0].value, c.value);
    }
}
