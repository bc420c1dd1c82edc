// The server's durability, owner and money changes reaching the client's items.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "CharacterFixture.h"
#include "FurnitureReplicas.h"
#include "RecordingPlayerServicesUi.h"
#include "RecordingReplicaHooks.h"
#include "RecordingWorldHost.h"
#include "app/GameContext.h"
#include "objects/FishingItems.h"
#include "objects/FurnitureObject.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "objects/LocalServices.h"
#include "objects/PlaceEntry.h"
#include "replica/Players.h"
#include "scene/ItemChangeHooks.h"
#include "scene/World.h"

using namespace furniture_test;

namespace {

constexpr LONG kSofa = MakeItemId(CLASS_FURNITURE, 3);
constexpr LONG kShirt = MakeItemId(CLASS_DRESS, 4);
constexpr LONG kCard = MakeItemId(CLASS_TAROCARD, 5);
// Every replicated object in these tests gets this one id, so a test that needs a second class of
// object starts another Replicated rather than adding to the first stage.
constexpr DWORD kObject = 0x51;

// Stands in for the player's inventory: it is the registered services UI from construction to
// destruction, and byObject maps a replicated object id to the item held for it. Copying is ruled
// out because a copy's destructor would clear the registration while the first box is still in
// use.
class ItemBox : public RecordingPlayerServicesUi {
public:
    ItemBox() { SetPlayerServicesUi(this); }
    ~ItemBox() override { SetPlayerServicesUi(nullptr); }
    ItemBox(const ItemBox&) = delete;
    ItemBox& operator=(const ItemBox&) = delete;
};

// The replicated object of the class with the id, as the server made it.
struct Replicated {
    TestStage stage;
    Replicated() { EXPECT_TRUE(stage.Start()); }
    // Sends a creation message through the stage's normal receive path and then looks the object
    // up by id. The class number must be the one that belongs to T. The default subject 9 is a
    // player other than this machine's, which matters only to the money test.
    template <class T>
    T* Make(WORD classId, DWORD subject = 9)
    {
        EXPECT_TRUE(stage.Recv(CreateMessage(kObject, classId, 0, FreshState(classId), subject)));
        return stage.Object<T>(kObject);
    }
};

template <class T>
std::unique_ptr<T> Item(LONG id, const char* name = "item")
{
    auto item = std::make_unique<T>(name);
    item->id = id;
    return item;
}

// A sofa whose id equals the type the replicated furniture reports. Its durability and display
// name are left untouched, so a refused change shows as 0 and an empty name.
std::unique_ptr<CYFurnitureItemObject> Sofa()
{
    auto f = std::make_unique<CYFurnitureItemObject>("sofa", -1, 0);
    f->id = kSofa;
    return f;
}

} // namespace

// Each case builds two sofas, one for the inventory and one in the world, and binds them to the
// replicated object only as its flags say. The durability and owner hooks then have to pick the
// right one from m_existIn, the item type and the binding.
TEST(ItemChangeHooks, FurnitureIsFoundByWhereItIs)
{
    struct Case {
        const char* what;
        in_stage_client::EXISTIN existIn;
        DWORD type;
        bool inBox, inWorld;
        bool changed;
    };
    // The last three rows must change nothing: a location that is neither inventory nor world, a
    // type one higher than the sofa's id, and furniture said to be in the world while only the
    // inventory holds it. That last row shows there is no falling back from the world to the
    // inventory.
    const Case cases[] = {
        {"in the inventory", in_stage_client::EXISTIN_OWNER, kSofa, true, false, true},
        {"in the world", in_stage_client::EXISTIN_WORLD, kSofa, false, true, true},
        {"placed elsewhere", static_cast<in_stage_client::EXISTIN>(2), kSofa, true, true, false},
        {"another item id", in_stage_client::EXISTIN_OWNER, kSofa + 1, true, false, false},
        {"the world does not hold it", in_stage_client::EXISTIN_WORLD, kSofa, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replicated r;
        auto* f = r.Make<Furniture>(1003);
        ASSERT_NE(f, nullptr);
        f->m_existIn.value = c.existIn;
        f->m_type.value = c.type;
        f->m_durability.value = 288;
        f->m_ownerUser.value = "newowner";
        ItemBox box;
        RecordingWorldHost host;
        CYWorld world(host);
        g_loadedWorld = &world;
        auto boxed = Sofa();
        CYFurnitureItemObject* placed = Sofa().release();
        world.AttachChild(placed);
        if (c.inBox) box.byObject[kObject] = boxed.get();
        // An item in the world is matched by this instance id, while the inventory sofa is matched
        // through the box's map. Left unset, the placed sofa is in the world but not bound to the
        // object.
        if (c.inWorld) placed->eoInstanceId = kObject;
        CYItemObject* target = c.inBox ? boxed.get() : placed;
        RecordingStageHooks<CItemChangeHooks> hooks;
        hooks.Furniture_OnChange_durability(*f);
        hooks.Furniture_OnChange_ownerUser(*f);
        // The world is a local of this loop pass, so the global pointer is cleared before it goes
        // out of scope.
        g_loadedWorld = nullptr;
        // The server counts 144 units to a day and the hook adds half a unit: 288 units become
        // 288.5 / 144, about 2.003 days.
        EXPECT_EQ(target->durability, c.changed ? 288.5f / 144.0f : 0.0f);
        EXPECT_STREQ(target->displayName, c.changed ? "newowner" : "");
    }
}

// Takes one item of each kind through its own hooks. The shirt is found on the avatar, the card in
// the inventory and the rod in the hand, so each search path is used without the others being able
// to answer for it.
TEST(ItemChangeHooks, DressTarotFishAndRodInTheInventoryOrOnTheAvatar)
{
    chartest::ActionTableScope actions;
    auto base = chartest::MakeCharacter();
    CYLocalCharacter me(*base, true);
    g_localCharacter = &me;
    ItemBox box;
    Replicated r;

    // A shirt worn in slot 3, not in the inventory: its durability arrives, its owner
    // only while it is worn in slot 0.
    auto* clothing = r.Make<in_stage_client::Clothing>(1002);
    clothing->m_existIn.value = in_stage_client::EXISTIN_OWNER;
    clothing->m_type.value = kShirt;
    clothing->m_durability.value = 144;
    clothing->m_ownerUser.value = "me";
    auto* shirt = new CYDressItemObject("shirt", 3, 0, 0, nullptr);
    shirt->id = kShirt;
    // The slot holds a raw pointer, so the piece made with the character is deleted before the
    // shirt takes its place.
    delete me.dress[3];
    me.dress[3] = shirt;
    RecordingStageHooks<CItemChangeHooks> hooks;
    hooks.Clothing_OnChange_durability(*clothing);
    hooks.Clothing_OnChange_ownerUser(*clothing);
    EXPECT_FLOAT_EQ(shirt->durability, 144.5f / 144.0f);
    EXPECT_STREQ(shirt->displayName, "");
    // The shirt leaves slot 3 before it enters slot 0, so the character never holds the same
    // pointer twice.
    me.dress[3] = nullptr;
    delete me.dress[0];
    me.dress[0] = shirt;
    hooks.Clothing_OnChange_ownerUser(*clothing);
    EXPECT_STREQ(shirt->displayName, "me");
    clothing->m_existIn.value = in_stage_client::EXISTIN_WORLD; // only the inventory's
    // A zero that got through would leave 0.5 / 144 days on the shirt, so the unchanged 144.5 /
    // 144 below proves the hook ignored the change.
    clothing->m_durability.value = 0;
    hooks.Clothing_OnChange_durability(*clothing);
    EXPECT_FLOAT_EQ(shirt->durability, 144.5f / 144.0f);

    // A tarot card of the inventory: its expiry moves at once.
    Replicated r2;
    auto* card = r2.Make<in_stage_client::TaroCard>(1013);
    card->m_existIn.value = in_stage_client::EXISTIN_OWNER;
    card->m_type.value = kCard;
    card->m_durability.value = 1440;
    card->m_ownerUser.value = "reader";
    auto tarot = std::make_unique<CYTaroCardItemObject>("card");
    tarot->id = kCard;
    box.byObject[kObject] = tarot.get();
    hooks.TaroCard_OnChange_durability(*card);
    hooks.TaroCard_OnChange_ownerUser(*card);
    EXPECT_FLOAT_EQ(tarot->durability, 1440.5f / 144.0f);
    EXPECT_STREQ(tarot->displayName, "reader");

    // A rod held in the hand and bound to the object.
    Replicated r3;
    auto* rod = r3.Make<in_stage_client::FishingRod>(1009);
    rod->m_existIn.value = in_stage_client::EXISTIN_OWNER;
    rod->m_durability.value = 72;
    // With the box emptied, the rod can be found only through the instance id of the item in the
    // hand.
    box.byObject.clear();
    auto* held = new CYFishRodItemObject("rod", -1, -1, nullptr);
    held->eoInstanceId = kObject;
    me.heldItem = held;
    hooks.FishingRod_OnChange_durability(*rod);
    EXPECT_FLOAT_EQ(held->durability, 72.5f / 144.0f);

    // The character is a local, so the global must not outlive it.
    g_localCharacter = nullptr;
}

// The inventory read on a pass gives the rod in the hand its life as every other view
// of the rod reads it: days, from the server's units of a tenth of an hour.
TEST(ItemChangeHooks, TheHeldRodsLifeFromTheInventoryIsInDays)
{
    chartest::ActionTableScope actions;
    auto base = chartest::MakeCharacter();
    CYLocalCharacter me(*base, true);
    ItemBox box;
    Replicated r;
    // The inventory list below carries only object ids, so the rod's durability has to be looked
    // up among the registered replicas.
    SetObjectReplicas(&r.stage);
    auto* rod = r.Make<in_stage_client::FishingRod>(1009);
    ASSERT_NE(rod, nullptr);
    rod->m_existIn.value = in_stage_client::EXISTIN_OWNER;
    // 30 days at 144 units each, 4320 units in all; with the half unit added the rod should read
    // about 30.003 days.
    rod->m_durability.value = 30 * 144;
    auto* held = new CYFishRodItemObject("rod", -1, -1, nullptr);
    held->eoInstanceId = kObject;
    me.heldItem = held;
    in_stage_client::PlayerPrivData priv;
    priv.m_inventory.value.Add(MakeObjectId(kObject));
    // False means the inventory has still to be applied; the last test in the file checks the hook
    // that clears it.
    g_inventoryApplied = false;
    ApplyInventory(priv, me);
    SetObjectReplicas(nullptr);
    EXPECT_FLOAT_EQ(held->durability, (30 * 144 + 0.5f) / 144.0f);
}

// Subject 7 matches the stage's own machine and 0 is the local subject, so both count as the user;
// 9 does not.
TEST(ItemChangeHooks, OnlyTheUsersOwnMoneyIsShownAsGold)
{
    const struct {
        const char* what;
        DWORD subject;
        bool shown;
    } cases[] = {{"this machine's", 7, true}, {"the local subject", 0, true}, {"another player's", 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Replicated r;
        SetObjectReplicas(&r.stage);
        ItemBox box;
        auto* money = r.Make<in_stage_client::Money>(1006, c.subject);
        ASSERT_NE(money, nullptr);
        money->m_amount.value = 750;
        RecordingStageHooks<CItemChangeHooks>().Money_OnChange_amount(*money);
        SetObjectReplicas(nullptr);
        // The box keeps a list of the amounts it was shown, so this also fails if the gold is
        // reported twice.
        EXPECT_EQ(box.gold, c.shown ? std::vector<LONG>{750} : std::vector<LONG>{});
    }
}

// A new inventory in the user's private data has the next game pass apply it again.
TEST(ItemChangeHooks, ANewInventoryIsAppliedAgain)
{
    // Set first, so that the check below can pass only if the hook itself cleared the flag.
    g_inventoryApplied = true;
    in_stage_client::PlayerPrivData data;
    RecordingStageHooks<CItemChangeHooks>().PlayerPrivData_ResetFlag(data);
    EXPECT_FALSE(g_inventoryApplied);
    g_inventoryApplied = true;
}
