/*
 * Feeds hand-built replication messages to a replication manager and compares, as lists of text
 * lines, what CStageEvents then asks of the scene and the interface. The scene and interface
 * doubles write to one shared list, so an expected list also fixes the order between world
 * operations and notices. The manager's created, destroyed, moved-in and moved-out notices are
 * forwarded to CStageEvents, while the change hooks are called directly by the last test. Table
 * cases reuse one fixture, so the log, the settings and the replicated objects have to be reset
 * between them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "ReplicaTestSupport.h"
#include "TempInstall.h"
#include "app/Strings.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectKinds.h"
#include "replica/Furniture.h"
#include "replica/Players.h"
#include "scene/StageEvents.h"

using namespace replica_test;
using Calls = std::vector<std::string>;

namespace {

// Adds only the wall set's kind to the plain furniture class. The wall set case below therefore
// passes only if the hook goes by the kind, not by a cast to CYWallSetFurnitureItemObject.
class WallSet : public KindOf<CYFurnitureItemObject, CLASS_WALL_SET> {
public:
    using KindOf::KindOf;
};
// A plain furniture with the vase's kind; it has no flower logic of its own, so the raised flower
// in the expected lists comes from the hook and the scene's FlowerHeight.
class Vase : public KindOf<CYFurnitureItemObject, CLASS_VASE> {
public:
    using KindOf::KindOf;
};

// The world: scene objects by id, every operation recorded.
class Scene : public IStageScene {
public:
    bool WorldExists() override { return exists; }
    DWORD WorldNumber() override { return world; }
    // Makes a lamp whatever the item id, so a test that needs another class must replace the entry
    // in objects afterwards. The scene keeps ownership; the caller gets a plain pointer that is
    // valid until the id is removed.
    CYBaseObject* AddObject(DWORD itemId, float x, float y, float z, float az, DWORD id, const char* owner,
                            CEOClientObject*) override
    {
        // Logged before the lookup, so a second add for an id that already has an object still
        // shows up as an extra line.
        Log("add " + std::to_string(itemId) + " " + Num(x) + " " + Num(y) + " " + Num(z) + " " + Num(az) + " #" +
            std::to_string(id) + " " + owner);
        auto& slot = objects[id];
        // A repeated id keeps its first object, so pointers handed out earlier stay valid.
        if (!slot) slot = std::make_unique<CYStandFurnitureItemObject>("lamp", -1, 0);
        return slot.get();
    }
    bool RemoveObject(DWORD id) override
    {
        // Logged even when the id has no object, which is why destroying player 10 gives "remove
        // #10" although no scene object was ever made for it.
        Log("remove #" + std::to_string(id));
        return objects.erase(id) > 0;
    }
    CYBaseObject* FindBound(DWORD id) override
    {
        // Uses find and not operator[], which would insert an empty entry that Name would then
        // dereference.
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second.get();
    }
    // Records the request without moving the object, so positions can be checked only through the
    // log.
    void PlaceAt(CYBaseObject* o, float x, float y, float z) override
    {
        Log("place " + Name(o) + " " + Num(x) + " " + Num(y) + " " + Num(z));
    }
    // A fixed height makes the flower's expected place easy to derive: a vase moved to z 3 puts it
    // at 3 + 7.5 = 10.5.
    float FlowerHeight(CYBaseObject*) override { return 7.5f; }
    void SetScale(CYBaseObject* o, float s) override { Log("scale " + Name(o) + " " + Num(s)); }
    void RestartEmitter(CYBaseObject* o, float x, float y, float z) override
    {
        Log("restart " + Name(o) + " " + Num(x) + " " + Num(y) + " " + Num(z));
    }
    void MakeEmitters(CYBaseObject* o, DWORD itemId, float x, float y, float z) override
    {
        Log("emitters " + Name(o) + " " + std::to_string(itemId) + " " + Num(x) + " " + Num(y) + " " + Num(z));
    }
    void Turn(CYBaseObject* o, float az, float yaw) override
    {
        Log("turn " + Name(o) + " " + Num(az) + " " + Num(yaw));
    }
    void ShowWallSetVariant(CYBaseObject* o, DWORD v) override { Log("variant " + Name(o) + " " + std::to_string(v)); }
    void InvalidateBackground() override { Log("background"); }

    // %g keeps six significant digits and drops trailing zeros, so 10.0f reads "10" and 0.34f
    // reads "0.34" without float noise. Its longest result is far below 32 characters.
    static std::string Num(float v)
    {
        char t[32];
        std::snprintf(t, sizeof t, "%g", static_cast<double>(v));
        return t;
    }
    // Turns a pointer back into the id it is stored under, with ".1" or ".2" for its first or
    // second child. It compares addresses only; an object outside the map, or a third child,
    // becomes "?" and fails the comparison.
    std::string Name(CYBaseObject* o) const
    {
        for (const auto& [id, obj] : objects) {
            if (obj.get() == o) return "#" + std::to_string(id);
            if (obj->firstChild == o) return "#" + std::to_string(id) + ".1";
            if (obj->firstChild && obj->firstChild->nextSibling == o) return "#" + std::to_string(id) + ".2";
        }
        return "?";
    }
    void Log(std::string s) { calls.push_back(std::move(s)); }

    bool exists = true;
    DWORD world = 0;
    // Owns the scene objects; entries must not be null, because Name reads the children of each
    // one it passes.
    std::map<DWORD, std::unique_ptr<CYBaseObject>> objects;
    Calls calls;
};

// Answers from its public fields, which a test sets before sending messages, and logs into the
// scene's list.
class Ui : public IStageInterface {
public:
    // Keeps a reference, so the list must outlive this object.
    explicit Ui(Calls& calls) : m_calls(calls) {}
    bool HasMainWindow() override { return mainWindow; }
    void ShowNotice(const std::string& text, int kind) override
    {
        m_calls.push_back("notice " + std::to_string(kind) + " " + text);
    }
    bool GetPortalOwner(std::string& ownerOut) override
    {
        // Logged as a question, because the tests also check when the owner is not asked for at
        // all, as in world 9998.
        m_calls.push_back("owner?");
        ownerOut = owner;
        return ownerKnown;
    }
    bool CancelDragOf(DWORD id) override { return Check("drag", dragging, id); }
    bool EndFishingWith(DWORD id) override { return Check("rod", rod, id); }
    bool TakeOffDress(DWORD id) override { return Check("dress", dress, id); }

    bool mainWindow = true;
    std::string owner = "Host";
    bool ownerKnown = true;
    DWORD dragging = 0, rod = 0, dress = 0;

private:
    // Logs only a match, so an expected list shows which holder claimed the object but not the
    // ones asked in vain. A held id of 0 stands for nothing held, which works because the tests
    // use nonzero object ids.
    bool Check(const char* what, DWORD held, DWORD id)
    {
        if (held != id) return false;
        m_calls.push_back(std::string(what) + " #" + std::to_string(id));
        return true;
    }
    Calls& m_calls;
};

// A manager whose notices go to the stage.
class Stage : public TestStage {
public:
    // Not owned, and used without a null check by the overrides below, so it must be set before
    // the first message arrives.
    CStageEvents* events = nullptr;

protected:
    // The comma runs the event first and then returns true, whatever the event did.
    bool OnObjectCreated(SSMACHINEID, CEOClientObject* o) override { return events->OnObjectCreated(o), true; }
    bool OnObjectDestroyed(SSMACHINEID, CEOClientObject* o) override { return events->OnObjectDestroyed(o), true; }
    bool OnObjectMovedIn(CEOClientObject* o) override { return events->OnObjectMovedIn(o), true; }
    bool OnObjectMovedOut(CEOClientObject* o) override { return events->OnObjectMovedOut(o), true; }
};

// Builds the state bytes of a furniture by filling in a real replicated object and serializing it,
// so the tests follow the class's own field layout. The position and angle set here are the
// numbers that return in kAdd.
Bytes FurnitureState(DWORD itemId, EXISTIN existIn, const char* owner = "Host")
{
    CEOClientObject* o = in_stage_client::CreateObject(1003);
    auto* f = dynamic_cast<Furniture*>(o);
    f->m_type.value = itemId;
    f->m_existIn.value = existIn;
    f->m_ownerUser.value = owner;
    f->m_position.value = C3DVector{10, -20, 30};
    f->m_az.value = 1.5f;
    f->m_durability.value = 40;
    Bytes b = FullState(*o, false);
    // The temporary object belongs to this function; the bytes are a separate copy and stay valid.
    delete o;
    return b;
}

// The same for a player. The account name is what gets compared with the portal's owner, while the
// nickname is what a notice shows.
Bytes PlayerState(const char* name, const char* nick)
{
    CEOClientObject* o = in_stage_client::CreateObject(1000);
    auto* p = dynamic_cast<PlayerCast*>(o);
    p->m_name.value = name;
    p->m_nickName.value = nick;
    Bytes b = FullState(*o, false);
    delete o;
    return b;
}

// A message of one opcode byte and a 32-bit object id. In these tests 3 destroys the object and 7
// takes it out of scope.
Bytes Opcode(BYTE op, DWORD id) { return B().u8(op).u32(id); }

// Builds a string table as a two-byte count, low byte first, followed by that many zero-terminated
// strings. For 331 the count bytes are 0x4B and 0x01.
std::string Strings()
{
    std::string table;
    const int count = 331;
    table += static_cast<char>(count & 0xFF);
    table += static_cast<char>(count >> 8);
    // Strings are found by position, so the unused entries are still written, each as a lone
    // terminator. Leaving one out would shift 329 and 330.
    for (int i = 0; i < count; ++i) {
        if (i == 329) table += "You left your room.";
        if (i == 330) table += "%s has left.";
        table += '\0';
    }
    return table;
}

class StageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file must exist before LoadLanguageStrings runs, since the leaving notices take
        // their texts from it.
        install.Write("Interface/strings.lst", Strings());
        LoadLanguageStrings();
        stage.events = &events;
        ASSERT_TRUE(stage.Start());
    }

    // The order of these members matters: ui refers to the scene's call list, events to scene and
    // ui, and stage to events. Members are destroyed in reverse, so each one goes before what it
    // refers to.
    TempInstall install;
    RecordingNotices notices;
    Scene scene;
    Ui ui{scene.calls};
    CStageEvents events{scene, ui};
    Stage stage;
};

// The line Scene logs for object 30 built from FurnitureState(786700, ...) with the default owner.
const std::string kAdd = "add 786700 10 -20 30 1.5 #30 Host";

} // namespace

// Replication notices: which furniture get scene objects, and when they go.
TEST_F(StageTest, FurnitureComesAndGoes)
{
    struct Case {
        const char* what;
        DWORD world;
        std::vector<Bytes> messages;
        Calls calls;
    };
    // World 0 and world 10001 get the same messages in two of the cases: opcode 7 leaves the scene
    // object alone in the first and removes it in the second. In the moved-in case that removal is
    // followed by exactly one new add, not one for each notice.
    const Case cases[] = {
        {"placed furniture", 0, {CreateMessage(30, 1003, 0, FurnitureState(786700, EXISTIN_WORLD))}, {kAdd}},
        {"furniture held by its owner", 0, {CreateMessage(30, 1003, 0, FurnitureState(786700, EXISTIN_OWNER))}, {}},
        {"created then moved in: one object",
         10001,
         {CreateMessage(30, 1003, 0, FurnitureState(786700, EXISTIN_WORLD)), Opcode(7, 30),
          CreateMessage(30, 1003, 0, FurnitureState(786700, EXISTIN_WORLD), 9, 6)},
         {kAdd, "remove #30", kAdd}},
        {"out of scope outdoors keeps it",
         0,
         {CreateMessage(30, 1003, 0, FurnitureState(786700, EXISTIN_WORLD)), Opcode(7, 30)},
         {kAdd}},
        {"out of scope in a room deletes it",
         10001,
         {CreateMessage(30, 1003, 0, FurnitureState(786700, EXISTIN_WORLD)), Opcode(7, 30)},
         {kAdd, "remove #30"}},
        {"destroyed",
         0,
         {CreateMessage(30, 1003, 0, FurnitureState(786700, EXISTIN_WORLD)), Opcode(3, 30)},
         {kAdd, "remove #30"}},
        {"an in-hand item moving in with existIn 1 gets one",
         0,
         {CreateMessage(31, 1003, 0, FurnitureState(786700, EXISTIN_OWNER)), Opcode(7, 31),
          CreateMessage(31, 1003, 0, FurnitureState(786700, EXISTIN_WORLD), 9, 6)},
         {"add 786700 10 -20 30 1.5 #31 Host"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.calls.clear();
        // Drops objects that a case left standing, so the next one starts with an empty scene.
        scene.objects.clear();
        scene.world = c.world;
        // These have to be accepted, whereas the closing destroy messages are not asserted: object
        // 31 exists in the last case only.
        for (const Bytes& m : c.messages) ASSERT_TRUE(stage.Recv(m));
        EXPECT_EQ(scene.calls, c.calls);
        // What stays is gone with the next case.
        for (DWORD id : {30u, 31u}) stage.Recv(Opcode(3, id));
    }
}

TEST_F(StageTest, PlacedFurnitureShowsItsOwnerAndDurability)
{
    ASSERT_TRUE(stage.Recv(CreateMessage(30, 1003, 0, FurnitureState(786700, EXISTIN_WORLD, "Kim"))));
    auto* item = dynamic_cast<CYItemObject*>(scene.FindBound(30));
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->displayName, "Kim");
    CYItemObject reference("reference");
    // Passing 40, the value in FurnitureState, through SetDurability on a second item gives the
    // expected number without repeating here how the item stores it.
    reference.SetDurability(40.0f);
    EXPECT_FLOAT_EQ(item->durability, reference.durability);
}

TEST_F(StageTest, NothingBeforeTheWorldExists)
{
    // Both kinds of object are created and destroyed, and even the remove line must be missing:
    // with no world, the scene is not touched.
    scene.exists = false;
    ASSERT_TRUE(stage.Recv(CreateMessage(30, 1003, 0, FurnitureState(786700, EXISTIN_WORLD))));
    ASSERT_TRUE(stage.Recv(CreateMessage(10, 1000, 1, PlayerState("kim", "Kimmy"))));
    ASSERT_TRUE(stage.Recv(Opcode(3, 10)));
    ASSERT_TRUE(stage.Recv(Opcode(3, 30)));
    EXPECT_TRUE(scene.calls.empty());
}

// A player leaving a private room, and what else a destroyed object may have been.
TEST_F(StageTest, DestroyedObjects)
{
    struct Case {
        const char* what;
        DWORD world;
        const char* name;
        bool ownerKnown, mainWindow;
        DWORD drag, rod, dress;
        Calls calls;
        size_t errorBoxes;
    };
    // The lists fix the order: the owner is asked first, then comes the notice, then the removal.
    // The owner is matched regardless of letter case, so "HOST" equals "Host" and gets string 329;
    // others get 330 with their nickname. A drag, rod or dress that claims the object ends the
    // handling, so no removal follows. In the rod case the dress holds 10 too, yet only the rod is
    // logged, so the rod is asked first.
    const Case cases[] = {
        {"the owner leaves (other letter case)",
         10001,
         "HOST",
         true,
         true,
         0,
         0,
         0,
         {"owner?", "notice 0 You left your room.", "remove #10"},
         0},
        {"a visitor leaves",
         10001,
         "kim",
         true,
         true,
         0,
         0,
         0,
         {"owner?", "notice 0 Kimmy has left.", "remove #10"},
         0},
        {"private room 9999 counts",
         9999,
         "kim",
         true,
         true,
         0,
         0,
         0,
         {"owner?", "notice 0 Kimmy has left.", "remove #10"},
         0},
        {"outdoors nobody is told", 9998, "kim", true, true, 0, 0, 0, {"remove #10"}, 0},
        {"owner unknown: error box, the rest runs", 10001, "kim", false, true, 0, 0, 0, {"owner?", "remove #10"}, 1},
        {"no main window: no notice", 10001, "kim", true, false, 0, 0, 0, {"owner?", "remove #10"}, 0},
        {"a dragged item", 0, "kim", true, true, 10, 0, 0, {"drag #10"}, 0},
        {"the rod in hand", 0, "kim", true, true, 0, 10, 10, {"rod #10"}, 0},
        {"worn dress", 0, "kim", true, true, 0, 0, 10, {"dress #10"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.calls.clear();
        // Error boxes go to this separate recorder and not to the call list, so it needs its own
        // reset.
        notices.notices.clear();
        scene.world = c.world;
        ui.ownerKnown = c.ownerKnown;
        ui.mainWindow = c.mainWindow;
        ui.dragging = c.drag;
        ui.rod = c.rod;
        ui.dress = c.dress;
        // The log is not cleared after this, so each expected list also shows that creating a
        // player asks nothing of the scene or the interface.
        ASSERT_TRUE(stage.Recv(CreateMessage(10, 1000, 1, PlayerState(c.name, "Kimmy"))));
        ASSERT_TRUE(stage.Recv(Opcode(3, 10)));
        EXPECT_EQ(scene.calls, c.calls);
        // Has to stop the test on a mismatch, because the next check reads element 0.
        ASSERT_EQ(notices.notices.size(), c.errorBoxes);
        if (c.errorBoxes) {
            EXPECT_EQ(notices.notices[0].text, "PlayerDismissed에서 GetPortalOwner실패..\r\n");
        }
    }
}

TEST_F(StageTest, VisitorNameIsNeverAFormat)
{
    scene.world = 10001;
    // The nickname carries conversion specifiers. It must come out letter for letter, which would
    // fail if the finished notice were used as a format again.
    ASSERT_TRUE(stage.Recv(CreateMessage(10, 1000, 1, PlayerState("kim", "%s%n%d"))));
    ASSERT_TRUE(stage.Recv(Opcode(3, 10)));
    // Entry 0 is "owner?", so the notice is entry 1.
    EXPECT_EQ(scene.calls[1], "notice 0 %s%n%d has left.");
}

// The change hooks of a placed furniture.
TEST_F(StageTest, ChangeHooks)
{
    using Hook = void (CStageEvents::*)(Furniture&);
    struct Case {
        const char* what;
        // Returns a new object that the scene takes over; it is called once per case.
        std::function<CYBaseObject*()> make;
        DWORD itemId;
        std::function<void(Furniture&)> change;
        Hook hook;
        Calls calls;
        // May be null when the call list says everything.
        std::function<void(CYBaseObject*, Furniture&)> check;
    };
    auto lamp = [] { return new CYStandFurnitureItemObject("lamp", -1, 0); };
    // Handles up to two children; the second hangs on the first, so the order of the two lines
    // matters.
    auto withChildren = [](CYBaseObject* o, int n) {
        if (n > 0) o->firstChild = new CYItemObject("a");
        if (n > 1) o->firstChild->nextSibling = new CYItemObject("b");
        return o;
    };
    // Writes the value directly, as if it had been received, without marking the field as changed
    // here. The wall set case relies on this when it checks that the flag is still clear after the
    // hook.
    auto setType2 = [](DWORD v) { return [v](Furniture& f) { f.m_type2.value = v; }; };
    auto move = [](Furniture& f) { f.m_position.value = C3DVector{1, 2, 3}; };
    // Moves go to (1, 2, 3), and the item id picks the extra step. 0xC010A is scaled to 0.34 again
    // after being placed. Lamps with emitters restart each existing child, or have emitters made
    // when there is none; for 0xC0113 these sit 10 lower, 3 - 10 = -7. For an angle of 2 the
    // expected yaw is 114.65, or 57.325 per unit. The background line comes last wherever it
    // appears, after the object has been altered.
    const Case cases[] = {
        {"lamp on",
         lamp,
         786700,
         setType2(1),
         &CStageEvents::Furniture_OnSwitchChanged,
         {},
         [](CYBaseObject* o, Furniture&) { EXPECT_EQ(dynamic_cast<CYStandFurnitureItemObject*>(o)->lit, 1); }},
        {"lamp off",
         lamp,
         786700,
         setType2(0),
         &CStageEvents::Furniture_OnSwitchChanged,
         {},
         [](CYBaseObject* o, Furniture&) { EXPECT_EQ(dynamic_cast<CYStandFurnitureItemObject*>(o)->lit, 0); }},
        {"wall set shows the variant and sends nothing back",
         [] { return new WallSet("wall", -1, 0); },
         786700,
         setType2(3),
         &CStageEvents::Furniture_OnSwitchChanged,
         {"variant #30 3", "background"},
         [](CYBaseObject*, Furniture& f) {
             EXPECT_EQ(f.m_type2.value, 3u);
             // A set flag would mean the hook had changed the replicated value itself, and the
             // received switch would go back to the server.
             EXPECT_FALSE(f.m_type2.changed);
         }},
        {"other kinds ignore the switch",
         [] { return new CYFurnitureItemObject("chair", -1, 0); },
         786700,
         setType2(1),
         &CStageEvents::Furniture_OnSwitchChanged,
         {},
         nullptr},
        {"moved",
         lamp,
         786700,
         move,
         &CStageEvents::Furniture_OnPositionChanged,
         {"place #30 1 2 3", "background"},
         nullptr},
        {"vase with its flower raised",
         [=] { return withChildren(new Vase("vase", -1, 0), 1); },
         786700,
         move,
         &CStageEvents::Furniture_OnPositionChanged,
         {"place #30 1 2 3", "place #30.1 1 2 10.5", "background"},
         nullptr},
        {"vase without a flower",
         [] { return new Vase("vase", -1, 0); },
         786700,
         move,
         &CStageEvents::Furniture_OnPositionChanged,
         {"place #30 1 2 3", "background"},
         nullptr},
        {"the small one keeps its scale",
         lamp,
         0xC010A,
         move,
         &CStageEvents::Furniture_OnPositionChanged,
         {"place #30 1 2 3", "scale #30 0.34", "background"},
         nullptr},
        {"lamp emitters moved",
         [=] { return withChildren(lamp(), 2); },
         0xC00E7,
         move,
         &CStageEvents::Furniture_OnPositionChanged,
         {"place #30 1 2 3", "restart #30.1 1 2 3", "restart #30.2 1 2 3", "background"},
         nullptr},
        {"one emitter",
         [=] { return withChildren(lamp(), 1); },
         0xC0109,
         move,
         &CStageEvents::Furniture_OnPositionChanged,
         {"place #30 1 2 3", "restart #30.1 1 2 3", "background"},
         nullptr},
        {"emitters made",
         lamp,
         0xC0109,
         move,
         &CStageEvents::Furniture_OnPositionChanged,
         {"place #30 1 2 3", "emitters #30 786697 1 2 3", "background"},
         nullptr},
        {"emitters made lower",
         lamp,
         0xC0113,
         move,
         &CStageEvents::Furniture_OnPositionChanged,
         {"place #30 1 2 3", "emitters #30 786707 1 2 -7", "background"},
         nullptr},
        {"turned",
         lamp,
         786700,
         [](Furniture& f) { f.m_az.value = 2.0f; },
         &CStageEvents::Furniture_OnAngleChanged,
         {"turn #30 2 114.65", "background"},
         nullptr},
        {"texture sets per element",
         [] {
             // Two elements to match the two appearance entries: entry 0 goes to the seat and
             // entry 1 to the back.
             auto* f = new CYFurnitureItemObject("sofa", -1, 2);
             f->SetElement(0, "seat", 3, 1);
             f->SetElement(1, "back", 3, 1);
             return f;
         },
         786700,
         [](Furniture& f) {
             f.m_appearance.value = {2, 1};
         },
         &CStageEvents::Furniture_OnPartsChanged,
         {"background"},
         [](CYBaseObject* o, Furniture&) {
             auto* f = dynamic_cast<CYFurnitureItemObject*>(o);
             ASSERT_EQ(f->currentSets.size(), 2u);
             EXPECT_EQ(f->currentSets[0], 2);
             EXPECT_EQ(f->currentSets[1], 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(stage.Recv(CreateMessage(30, 1003, 0, FurnitureState(c.itemId, EXISTIN_WORLD))));
        auto* f = stage.Object<Furniture>(30);
        ASSERT_NE(f, nullptr);
        // Creation has just put a lamp under this id. It is replaced by the case's own object, so
        // the hook finds the right kind through FindBound(30).
        scene.objects[30].reset(c.make());
        // Must follow the creation, or the add line would lead every list.
        scene.calls.clear();
        // The hooks read the new value from the furniture, so it has to be in place before the
        // call.
        c.change(*f);
        (events.*c.hook)(*f);
        EXPECT_EQ(scene.calls, c.calls);
        if (c.check) c.check(scene.objects[30].get(), *f);
        // Without a bound scene object nothing happens.
        scene.objects.erase(30);
        // The second call must log nothing, not even "background", so the first call's lines have
        // to go.
        scene.calls.clear();
        (events.*c.hook)(*f);
        EXPECT_TRUE(scene.calls.empty());
        // Frees id 30 for the next case. The remove line this logs is dropped by the clear in the
        // next pass.
        ASSERT_TRUE(stage.Recv(Opcode(3, 30)));
    }
}
