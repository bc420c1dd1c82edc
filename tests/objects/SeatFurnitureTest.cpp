// Furniture that opens dialogs, seats avatars and links to pages: the use and cursor
// rules, the interface kinds, instruments, menus, links, chairs and beds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "../support/RecordingNotices.h"
#include "CharacterFixture.h"
#include "FurnitureReplicas.h"
#include "RecordingFurnitureHost.h"
#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "objects/NPCharacter.h"
#include "world/GraphicObject.h"

using namespace furniture_test;
using Calls = std::vector<std::string>;

namespace {

// A furniture of the class at (100, 200, 0) turned by az, bound to the id.
template <class T>
std::unique_ptr<T> Placed(float az = 0, LONG itemId = 0)
{
    // The graphic must be set before the position, because the position is kept in its node. The
    // id is written straight into the field, which doesn't fetch anything from a replica; tests
    // that need the replica's data call SetEOInstanceID afterwards.
    auto f = std::make_unique<T>("thing", -1, 1);
    f->id = itemId;
    f->SetGraphic(new CYNode("node"));
    AsNode(f->graphic)->SetPosition(100, 200, 0);
    f->azimuth = az;
    f->eoInstanceId = kFurnitureId;
    return f;
}

template <class T>
std::unique_ptr<T> Interface(BYTE kind)
{
    // The setter is used rather than the field because bit 0x8 of the flags depends on the kind:
    // it is clear for 6 and 8 and set for 1.
    auto f = Placed<T>();
    f->SetInterfaceKind(kind);
    return f;
}

// Seating has to move every copy of the place together: the position, the previous position, the
// entity's origin and the graphic's node. The copies are sampled on one axis each. The ASSERT
// leaves only this helper, so the calling test goes on after it.
void ExpectAt(const CYCharacter& c, float x, float y, float z)
{
    EXPECT_NEAR(c.position.x, x, 1e-3f);
    EXPECT_NEAR(c.position.y, y, 1e-3f);
    EXPECT_NEAR(c.position.z, z, 1e-3f);
    EXPECT_NEAR(c.previousPosition.x, x, 1e-3f);
    EXPECT_NEAR(c.entity->origin.y, y, 1e-3f);
    const CYNode* node = AsNode(c.graphic);
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->transform.position.x, x, 1e-3f);
}

// Members are made in the order they are declared, so the action table's scope exists before the
// character and outlasts it. The table is filled last, before any test applies an action.
struct Avatars {
    chartest::ActionTableScope actions;
    std::unique_ptr<CYCharacter> player = chartest::MakeCharacter();
    Avatars() { actions.FillAll(); }
};

} // namespace

TEST(FurnitureUse, UseAndCursorRulesOfEveryKind)
{
    // Each case holds a factory, since the kinds are spread over several classes and only the base
    // pointer is common to them.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CYItemObject>()> make;
        DWORD use;
        LONG cursor;
        DWORD cursorFlags;
    };
    // The class alone doesn't settle the rules. The fixed menu differs from other menus by its
    // item id alone (4 and 16 against 36 and 28), and a stool of kind 8 or 18 gets 40 and 28 where
    // kind 5 gets 8 and 1.
    const Case cases[] = {
        {"wardrobe", [] { return Interface<CYInterfaceFurnitureItemObject>(1); }, 20, 13, 20},
        {"board", [] { return Interface<CYInterfaceFurnitureItemObject>(4); }, 4, 21, 16},
        {"kind 34", [] { return Interface<CYInterfaceFurnitureItemObject>(34); }, 4, 21, 16},
        {"room notice", [] { return Interface<CYInterfaceFurnitureItemObject>(6); }, 4, 21, 2},
        {"organ", [] { return Interface<CYInstrumentFurnitureItemObject>(38); }, 8, 7, 16},
        {"piano", [] { return Placed<CYInstrumentFurnitureItemObject>(); }, 8, 7, 16},
        {"storage chest", [] { return Interface<CYInterfaceFurnitureItemObject>(9); }, 1, -1, 1},
        {"shop counter", [] { return Interface<CYInterfaceFurnitureItemObject>(8); }, 1, -1, 1},
        {"the fixed menu",
         [] { return Placed<CYMenuFurnitureItemObject>(0, CYMenuFurnitureItemObject::kStaticMenuItem); }, 4, 15, 16},
        {"a menu", [] { return Placed<CYMenuFurnitureItemObject>(); }, 36, 15, 28},
        {"picture link", [] { return Placed<CYURLFurnitureItemObject>(); }, 4, 21, 16},
        {"chair", [] { return Placed<CYChairFurnitureItemObject>(); }, 76, 7, 16},
        {"bed", [] { return Placed<CYBedFurnitureItemObject>(); }, 76, 9, 16},
        {"shop stool",
         [] {
             auto f = Placed<CYInterfaceChairFurnitureItemObject>();
             f->interfaceKind = 8;
             return f;
         },
         40, 7, 28},
        {"beauty stool",
         [] {
             auto f = Placed<CYInterfaceChairFurnitureItemObject>();
             f->interfaceKind = 18;
             return f;
         },
         40, 7, 28},
        {"other stool",
         [] {
             auto f = Placed<CYInterfaceChairFurnitureItemObject>();
             f->interfaceKind = 5;
             return f;
         },
         8, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = c.make();
        EXPECT_EQ(o->GetUseFlags(), c.use);
        // No case expects cursor 0, so a call that forgets to write the cursor is noticed.
        LONG cursor = 0;
        EXPECT_EQ(o->GetCursorAndUseFlags(cursor), c.cursorFlags);
        EXPECT_EQ(cursor, c.cursor);
    }
    // Drawn in every frame: kinds 6 and 8, instruments and menus but the fixed one.
    EXPECT_EQ(Interface<CYInterfaceFurnitureItemObject>(6)->flags & 0x8, 0u);
    EXPECT_EQ(Interface<CYInterfaceFurnitureItemObject>(8)->flags & 0x8, 0u);
    EXPECT_NE(Interface<CYInterfaceFurnitureItemObject>(1)->flags & 0x8, 0u);
    // Instruments and menus are checked on a clone, so the flag has to be right after Clone as
    // well. Clone returns a bare pointer that the caller must delete, hence the unique_ptr.
    EXPECT_EQ(std::unique_ptr<CYItemObject>(Placed<CYInstrumentFurnitureItemObject>()->Clone())->flags & 0x8, 0u);
    EXPECT_EQ(std::unique_ptr<CYItemObject>(Placed<CYMenuFurnitureItemObject>()->Clone())->flags & 0x8, 0u);
    EXPECT_NE(std::unique_ptr<CYItemObject>(
                  Placed<CYMenuFurnitureItemObject>(0, CYMenuFurnitureItemObject::kStaticMenuItem)->Clone())
                      ->flags &
                  0x8,
              0u);
}

TEST(FurnitureUse, InterfaceKindsOpenTheirDialogs)
{
    Avatars a;
    struct Case {
        const char* what;
        BYTE kind;
        std::function<void(RecordingFurnitureHost&)> setUp;
        Calls calls;
    };
    // In the host, dialogs lists the boxes that exist and shownDialogs those on screen. A box
    // opens only when it exists and isn't shown yet; otherwise just the click is heard. The 64 in
    // "open 8 64" is the furniture's instance id.
    const Case cases[] = {
        {"shop menu", 8, [](RecordingFurnitureHost& h) { h.dialogs = {8}; }, {"sound 60 1 scaled", "open 8 64"}},
        {"shop menu shown already",
         8,
         [](RecordingFurnitureHost& h) { h.dialogs = h.shownDialogs = {8}; },
         {"sound 60 1 scaled"}},
        {"trade box never made", 14, [](RecordingFurnitureHost&) {}, {"sound 60 1 scaled"}},
        {"beauty box", 18, [](RecordingFurnitureHost& h) { h.dialogs = {18}; }, {"sound 60 1 scaled", "open 18 64"}},
        {"item box", 7, [](RecordingFurnitureHost& h) { h.dialogs = {7}; }, {"sound 60 1 scaled", "open 7 64"}},
        {"room notice of a visitor", 6, [](RecordingFurnitureHost&) {}, {"sound 60 1 scaled", "room info 0"}},
        {"room notice of the staff",
         6,
         [](RecordingFurnitureHost& h) { h.staff = {"owner"}; },
         {"sound 60 1 scaled", "room info 1"}},
        {"board", 4, [](RecordingFurnitureHost&) {}, {"sound 60 1 scaled"}},
        {"plain", 0, [](RecordingFurnitureHost&) {}, {"sound 60 1 scaled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host for each case keeps dialogs and staff set by one case out of the next.
        RecordingFurnitureHost host;
        c.setUp(host);
        auto f = Interface<CYInterfaceFurnitureItemObject>(c.kind);
        // The display name is what the staff list is matched against: with "owner" on the list the
        // room notice ends in 1, otherwise in 0.
        f->SetDisplayName("owner");
        f->InterfaceUse(a.player.get());
        EXPECT_EQ(host.calls, c.calls);
    }

    RecordingNotices notices;
    RecordingFurnitureHost host;
    // An unknown kind raises a notice, while kinds 0 and 4 above pass silently.
    Interface<CYInterfaceFurnitureItemObject>(99)->InterfaceUse(a.player.get());
    ASSERT_EQ(notices.notices.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and the rest of the notice may vary.
    EXPECT_EQ(notices.notices[0].text.rfind("CYInterfaceFurnitureItemObject::InterfaceUse...new class 99", 0), 0u);
}

TEST(FurnitureUse, AWardrobeMakesOneStorageBoxAndOnlyPlayersUseIt)
{
    Avatars a;
    RecordingFurnitureHost host;
    auto wardrobe = Interface<CYInterfaceFurnitureItemObject>(1);
    // Use receives an id and looks the user up through the host, while InterfaceUse takes the
    // object itself.
    host.users[7] = a.player.get();
    wardrobe->Use(7, 0, 0, 0);
    EXPECT_EQ(host.calls, (Calls{"sound 60 1 scaled", "storage new", "storage list 1", "storage owner", "storage id 64",
                                 "storage size 1", "storage show"}));
    host.calls.clear();
    wardrobe->Use(7, 0, 0, 0); // shown: nothing more than the click
    EXPECT_EQ(host.calls, Calls{"sound 60 1 scaled"});
    // Hiding the box by hand stands for the player closing it. The next use then shows the same
    // box again with its id and size, without the "storage new", list and owner steps.
    host.lastBox->shown = false;
    host.calls.clear();
    wardrobe->InterfaceUse(a.player.get());
    EXPECT_EQ(host.calls, (Calls{"sound 60 1 scaled", "storage id 64", "storage size 1", "storage show"}));

    // A merchant, an item and nobody get nothing, not even the click.
    host.calls.clear();
    CYNPCharacter merchant(*a.player, false);
    CYItemObject cup("cup");
    // The casts give all three entries one type, without which the braced list couldn't be
    // deduced.
    for (CYBaseObject* user :
         {static_cast<CYBaseObject*>(&merchant), static_cast<CYBaseObject*>(&cup), static_cast<CYBaseObject*>(nullptr)})
        Interface<CYInterfaceFurnitureItemObject>(8)->InterfaceUse(user);
    wardrobe->Use(8, 0, 0, 0); // an id that names nobody
    EXPECT_TRUE(host.calls.empty());
}

// Put into the inventory, a wardrobe hides its open storage box and an instrument its
// open dialog; other interface furniture and closed boxes are left alone.
TEST(FurnitureUse, FurnitureIntoTheInventoryHidesWhatItOpened)
{
    Avatars a;
    RecordingFurnitureHost host;
    auto wardrobe = Interface<CYInterfaceFurnitureItemObject>(1);
    // The box has to be open first, or there would be nothing to hide.
    wardrobe->InterfaceUse(a.player.get());
    host.calls.clear();
    ReleaseFurnitureForInventory(*wardrobe);
    EXPECT_EQ(host.calls, Calls{"storage hide"});
    host.calls.clear();
    ReleaseFurnitureForInventory(*wardrobe); // already hidden
    EXPECT_TRUE(host.calls.empty());

    // Both conditions are needed: 37 is an instrument's dialog and shown, 38 is an instrument's
    // but not shown, 8 is shown but not an instrument's, and 9 is neither. Only 37 is hidden.
    host.shownDialogs = {37, 8};
    const struct {
        BYTE kind;
        Calls calls;
    } cases[] = {{37, {"hide 37"}}, {38, {}}, {8, {}}, {9, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        host.calls.clear();
        // The object is plain interface furniture even for 37 and 38, so the kind decides here and
        // not the class.
        ReleaseFurnitureForInventory(*Interface<CYInterfaceFurnitureItemObject>(c.kind));
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST(FurnitureUse, InstrumentsSeatThePlayerFacingTheKeys)
{
    const float q = 1.5707964f;
    struct Case {
        const char* what;
        BYTE kind;
        int seats;
        LONG world;
        Calls calls;
        float x, y;
    };
    // Turned by a quarter turn, the player faces 0: the second seat (10, 5) stays as it is.
    const Case cases[] = {
        {"piano in a room", 37, 2, 10001, {"sound 60 1 scaled", "open 37 64", "stop music"}, 110, 205},
        {"organ outdoors", 38, 2, 0, {"sound 60 1 scaled", "open 38 64"}, 110, 205},
        {"without seats", 37, 0, 10001, {"sound 60 1 scaled", "open 37 64", "stop music"}, 100, 200},
        {"another kind", 5, 2, 10001, {"sound 60 1 scaled"}, 110, 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Avatars a;
        RecordingFurnitureHost host;
        host.dialogs = {37, 38};
        host.world = c.world;
        auto piano = Placed<CYInstrumentFurnitureItemObject>(q);
        piano->SetInterfaceKind(c.kind);
        piano->positions.count = static_cast<BYTE>(c.seats);
        // The first seat differs in x and z so that choosing it would show. The second gives 100 +
        // 10, 200 + 5 and 0 + 3; with a count of 0 both are ignored and the player stands at the
        // piano's own place.
        piano->positions.positions[0] = {-10, 5, 0};
        piano->positions.positions[1] = {10, 5, 3};
        piano->PlayInstrument(a.player.get());
        EXPECT_EQ(host.calls, c.calls);
        ExpectAt(*a.player, c.x, c.y, c.seats ? 3.0f : 0.0f);
        // The player faces a quarter turn less than the instrument: 1.5707964 - 1.5707964 = 0.
        EXPECT_NEAR(a.player->azimuth, 0.0f, 1e-6f);
        EXPECT_EQ(a.player->seat, piano.get());
        EXPECT_NE(piano->flags & 0x2, 0u);
        if (c.kind == 37) {
            EXPECT_EQ(a.player->currentAction, 58);
        }
        // The player's seat points at the piano, which is destroyed before the player at the end
        // of the loop body, so the player must leave while it still exists.
        a.player->LeaveFurniture();
    }
}

TEST(FurnitureUse, MenusShowTheirSetsInTurnEveryHalfSecond)
{
    RecordingFurnitureHost host;
    auto menu = Placed<CYMenuFurnitureItemObject>();
    menu->SetElement(0, "board", 4, 1);
    // Clone returns the base type, so the cast is needed to reach the menu's own members.
    std::unique_ptr<CYMenuFurnitureItemObject> shown(static_cast<CYMenuFurnitureItemObject*>(menu->Clone()));
    std::vector<LONG> seen;
    for (int step = 0; step < 5; ++step) {
        // The steps fall at 0.01, 0.51, 1.01 and so on, just past each half second. The very first
        // Think already moves to set 1, and with four sets 3 is followed by 0.
        const float now = 0.5f * static_cast<float>(step) + 0.01f;
        GetGameContext()->drawTime = now;
        shown->Think(now);
        shown->Think(now + 0.2f); // not due yet
        seen.push_back(shown->currentSets[0]);
    }
    // The clock belongs to the shared game context, so it is put back for the tests that follow.
    GetGameContext()->drawTime = 0;
    EXPECT_EQ(seen, (std::vector<LONG>{1, 2, 3, 0, 1}));

    // Without elements there is no number of sets to wrap at, and the counter has to stay at 0.
    CYMenuFurnitureItemObject empty("empty", -1, 0);
    empty.CycleMenu();
    EXPECT_EQ(empty.menuSet, 0);
}

TEST(FurnitureUse, LinksOpenOnlyInTheThirdLanguage)
{
    Replicas r;
    r.furniture->SetURLLink("http://example.org/page");
    RecordingFurnitureHost host;
    auto picture = Placed<CYURLFurnitureItemObject>();
    // Placed has already written the id, but only this call fetches the link from the replica.
    picture->SetEOInstanceID(kFurnitureId);
    EXPECT_STREQ(picture->url, "http://example.org/page");
    // One recorded call after three uses means that two of the languages were refused without any
    // trace.
    for (LONG language : {0, 1, 2}) {
        host.language = language;
        picture->Use(0, 0, 0, 0);
    }
    EXPECT_EQ(host.calls, Calls{"url http://example.org/page"});

    char text[CYURLFurnitureItemObject::kUrlBytes];
    // The key is set as "url" and read as "URL", so its case doesn't matter.
    EXPECT_TRUE(picture->SetKeyValue("url", ""));
    EXPECT_TRUE(picture->GetKeyValue("URL", text));
    EXPECT_STREQ(text, "");
    host.calls.clear();
    // The loop left the language at 2, so here it is the empty link that stops the opening.
    picture->OpenLink();
    EXPECT_TRUE(host.calls.empty());
    const std::string longer(300, 'a');
    picture->SetKeyValue("URL", longer.c_str());
    // A link that is too long is cut to 199 characters and a closing null instead of being
    // refused.
    EXPECT_EQ(std::string(picture->url).size(), 199u);
}

TEST(Seats, ChairsSeatOnTheLastSeatAndRefuseWhenTaken)
{
    Avatars a, b;
    RecordingFurnitureHost host;
    host.users = {{1, a.player.get()}, {2, b.player.get()}};
    // Facing 0 (the chair turned a quarter turn back): the third seat (0, 7, 2) as it is.
    auto chair = Placed<CYChairFurnitureItemObject>(-1.5707964f);
    // Only the third seat is filled in, as a count of 3 makes it the last. It gives 100 + 0, 200 +
    // 7 and 0 + 2.
    chair->seats.count = 3;
    chair->seats.positions[2] = {0, 7, 2};
    chair->Interact(1, 0, 0, 0);
    EXPECT_EQ(host.calls, Calls{"sound 44 1"});
    EXPECT_EQ(a.player->currentAction, 4);
    ExpectAt(*a.player, 100, 207, 2);
    // A chair turns the sitter the other way from an instrument: -1.5707964 plus a quarter turn is
    // 0.
    EXPECT_NEAR(a.player->azimuth, 0.0f, 1e-6f);
    host.calls.clear();
    chair->Interact(2, 0, 0, 0);
    EXPECT_TRUE(host.calls.empty()); // taken: no sound, no action
    EXPECT_NE(b.player->currentAction, 4);
    // Leaving frees the chair at once, so the visitor refused a moment ago can now sit.
    a.player->LeaveFurniture();
    EXPECT_TRUE(chair->SitDown(b.player.get()));

    auto bare = Placed<CYChairFurnitureItemObject>();
    a.player->LeaveFurniture();
    EXPECT_TRUE(bare->SitDown(a.player.get()));
    ExpectAt(*a.player, 100, 200, 0); // no seat offsets: the chair's own place
}

TEST(Seats, InterfaceChairsSitAndOpen)
{
    Avatars a;
    RecordingNotices notices;
    RecordingFurnitureHost host;
    host.dialogs = {8};
    auto stool = Placed<CYInterfaceChairFurnitureItemObject>();
    stool->interfaceKind = 8;
    stool->SitAndOpen(a.player.get());
    // Sitting comes before opening, and the stool plays only the sitting sound 44, not the click
    // 60 of other interface furniture.
    EXPECT_EQ(host.calls, (Calls{"sound 44 1", "open 8 64"}));
    EXPECT_EQ(a.player->seat, stool.get());
    a.player->LeaveFurniture();
    auto other = Placed<CYInterfaceChairFurnitureItemObject>();
    other->interfaceKind = 3;
    other->SitAndOpen(a.player.get());
    ASSERT_EQ(notices.notices.size(), 1u);
    // The notice names the interface furniture's method although a chair raised it, and kind 3
    // counts as unknown just like 99.
    EXPECT_EQ(notices.notices[0].text.rfind("CYInterfaceFurnitureItemObject::InterfaceUse...new class 3", 0), 0u);
}

TEST(Seats, ATwoPlaceBedIsSharedByOwnerAndVisitorThroughTheSwitch)
{
    Replicas r;
    RecordingFurnitureHost host;
    Avatars visitor, owner, second;
    visitor.player->name = "visitor";
    // The capital letter is deliberate: the owner is recognised by comparing this name with the
    // bed's display name without regard to case.
    owner.player->name = "Owner";
    second.player->name = "second";
    auto bed = Placed<CYBedFurnitureItemObject>(-1.5707964f);
    bed->SetDisplayName("owner");
    // Old places are dropped first so that the two added below are numbers 0 and 1. Their offsets
    // of -20 and 20 in y lead to 180 and 220 further down.
    bed->ClearPlaces();
    bed->AddPlace(0, -20, 10);
    bed->AddPlace(0, 20, 10);
    std::unique_ptr<CYBedFurnitureItemObject> shared(static_cast<CYBedFurnitureItemObject*>(bed->Clone()));
    shared->SetDisplayName("owner");
    AsNode(shared->graphic)->SetPosition(100, 200, 0);
    shared->azimuth = -1.5707964f;
    // Binding comes after the places are known, so that placeTaken can be filled from the
    // replica's switch, which is 0 here.
    shared->SetEOInstanceID(kFurnitureId);
    EXPECT_EQ(shared->placeTaken, (std::vector<BYTE>{0, 0}));
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{AppearanceChange({0})}); // the furniture's own binding

    EXPECT_TRUE(shared->LieDown(visitor.player.get()));
    EXPECT_EQ(visitor.player->bedPlace, 0);
    EXPECT_EQ(visitor.player->currentAction, 11);
    ExpectAt(*visitor.player, 100, 180, 10);
    // Place n is bit n of the switch: place 0 alone gives 1, and with place 1 added it is 1 + 2 =
    // 3. Each Frame call returns only what changed since the last one, so none may be left out.
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(1)});
    EXPECT_TRUE(shared->LieDown(owner.player.get()));
    EXPECT_EQ(owner.player->bedPlace, 1);
    ExpectAt(*owner.player, 100, 220, 10);
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(3)});
    host.calls.clear();
    EXPECT_FALSE(shared->LieDown(second.player.get())); // full
    EXPECT_TRUE(host.calls.empty());

    // The visitor gets up: only its bit goes.
    visitor.player->LeaveFurniture();
    EXPECT_EQ(visitor.player->bedPlace, -1);
    // Place 0 becomes free while the owner stays on place 1, so 3 - 1 = 2 is sent and the next
    // visitor gets place 0 again.
    EXPECT_EQ(shared->placeTaken, (std::vector<BYTE>{0, 1}));
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(2)});
    EXPECT_TRUE(shared->LieDown(second.player.get()));
    EXPECT_EQ(second.player->bedPlace, 0);
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(3)});

    // Into the inventory: nobody lies there any more.
    shared->ClearOccupants();
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(0)});
    // Clearing also removed the owner's bit, so lying down again gives 1 and not 3.
    EXPECT_TRUE(shared->LieDown(second.player.get()));
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(1)});
    // The common inventory function has the same effect on a bed as ClearOccupants.
    ReleaseFurnitureForInventory(*shared);
    EXPECT_EQ(r.Frame(), std::vector<Bytes>{Type2Change(0)});
}

TEST(Seats, BedPlacesFollowTheSwitchAndTheOwnerTakesPlaceOne)
{
    const struct {
        const char* what;
        DWORD type2;
        const char* user;
        int places;
        LONG place; // -1: refused
    } cases[] = {
        {"owner on an empty bed", 0, "owner", 2, 1},          {"visitor on an empty bed", 0, "visitor", 2, 0},
        {"visitor while the owner lies", 2, "visitor", 2, 0}, {"visitor when place 0 is taken", 1, "visitor", 2, -1},
        {"owner when place 0 is taken", 1, "OWNER", 2, 1},    {"owner when its place is taken", 2, "owner", 2, -1},
        {"the one place of a single bed", 0, "owner", 1, 0},  {"a single bed taken", 1, "owner", 1, -1},
        {"a bed without places", 0, "owner", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Replicas r;
        // Both the value and its synced copy are set, so the starting state doesn't count as a
        // change still to be sent.
        r.furniture->m_type2.value = r.furniture->m_type2.synced = c.type2;
        RecordingFurnitureHost host;
        Avatars a;
        a.player->name = c.user;
        auto bed = Placed<CYBedFurnitureItemObject>();
        bed->SetDisplayName("owner");
        bed->ClearPlaces();
        // The number of places decides the owner's place: 1 when there are two, 0 when there is
        // just one, and a refusal when there are none.
        for (int i = 0; i < c.places; ++i) bed->AddPlace(0, static_cast<float>(i), 0);
        bed->SetEOInstanceID(kFurnitureId);
        // On a two-place bed nobody takes the other's place. With switch 2 the owner is refused
        // though place 0 is free, and with switch 1 a visitor is refused though place 1 is free.
        EXPECT_EQ(bed->LieDown(a.player.get()), c.place >= 0);
        EXPECT_EQ(a.player->bedPlace, c.place);
        // A refusal must leave no trace at the host, while a success records at least one call.
        EXPECT_EQ(host.calls.empty(), c.place < 0);
    }
}
