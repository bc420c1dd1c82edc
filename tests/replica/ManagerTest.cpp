// The object manager: creation through the engine, the collections and the member
// indexes through the life of objects, and the searches.
#include "ReplicaTestSupport.h"

namespace replica_test {
namespace {

// Builds a full player state by hand in wire order, from the facing to the position and velocity,
// with the name and private data id left to the caller. The last two zero integers before the name
// are the counts of empty lists. A new wire member in PlayerCast must be added here at its place,
// or all later fields are misread.
Bytes PlayerState(const std::string& name, DWORD privData)
{
    return B()
        .f32(0)
        .f32(0)
        .vec(0, 0, 0)
        .vec(0, 0, 0)
        .i32(0)
        .i32(1)
        .i32(0)
        .i32(0)
        .i32(0)
        .text(name)
        .text("")
        .text("")
        .u32(privData)
        .u32(0)
        .vec(0, 0, 0)
        .vec(0, 0, 0);
}

// The state of an item-like class with the DBCode as its first wire member.
Bytes StateWithCode(WORD classId, const GUID& code)
{
    // The code replaces the first 16 bytes in place, so the length and all later members stay as
    // FreshState made them.
    Bytes state = FreshState(classId);
    const Bytes g = GuidBytes(code);
    std::copy(g.begin(), g.end(), state.begin());
    return state;
}

// Returns the sorted ids of the objects the manager finds. K must be exactly the type the index is
// keyed by, because typeid(K) goes along with the key; a text must be passed as a CString.
template <class K>
std::vector<DWORD> Find(CEOClient& m, const char* name, const K& key, unsigned max = 10)
{
    // The array holds ten pointers, so max must not exceed 10.
    CEOClientObject* out[10] = {};
    const int n = m.FindObjectsByMember(name, &key, typeid(K), out, max);
    std::vector<DWORD> ids;
    for (int i = 0; i < n; ++i) ids.push_back(ObjectIdValue(out[i]->GetID()));
    // Sorting lets tests compare results without relying on the order of matches. A test about the
    // order itself has to call FindObjectsByMember directly.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Each test gets its own started stage, so objects, notices and sent messages do not carry over
// from one test to the next.
class Manager : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(stage.Start()); }
    TestStage stage;
};

TEST_F(Manager, AcceptsClassIds1000To1015AndNoOthers)
{
    EXPECT_EQ(stage.GetFirstClassId(), 1000);
    EXPECT_EQ(stage.GetClassCount(), 16);
    EXPECT_EQ(stage.GetCollectionCount(), 5);
    for (WORD id = 1000; id <= 1015; ++id) EXPECT_TRUE(stage.Recv(CreateMessage(id, id, 0, FreshState(id)))) << id;
    EXPECT_EQ(stage.GetObjectCount(), 16);
    for (WORD id : {WORD{999}, WORD{1016}, WORD{0}, WORD{0xFFFF}}) {
        // A creation with an unknown class id is skipped and not treated as an error, so Recv
        // still returns true. The object ids start at 5000 to stay clear of the sixteen objects
        // made above.
        EXPECT_TRUE(stage.Recv(CreateMessage(5000u + id, id, 0, Bytes(40, 0))));
        EXPECT_EQ(stage.Object<CEOClientObject>(5000u + id), nullptr);
        EXPECT_EQ(CreateObject(id), nullptr);
        EXPECT_EQ(CreateObjectData(id), nullptr);
    }
    EXPECT_EQ(stage.GetObjectCount(), 16);
    // Still one notice for each accepted object: the refused creations announced nothing.
    EXPECT_EQ(stage.notices.size(), 16u);
    // Collection numbers beyond the five are skipped too.
    EXPECT_TRUE(stage.Recv(CreateMessage(77, 1000, 5, FreshState(1000))));
    EXPECT_EQ(stage.Object<PlayerCast>(77), nullptr);
}

TEST_F(Manager, CollectionsAndIndexesStayInStepThroughTheLifeOfObjects)
{
    // The two players share a collection but have different names and private data ids, so each
    // index can be checked for losing just the entry of the one that leaves.
    ASSERT_TRUE(stage.Recv(CreateMessage(10, 1000, 1, PlayerState("kim", 20), 7)));
    ASSERT_TRUE(stage.Recv(CreateMessage(11, 1000, 1, PlayerState("lee", 21), 8, 6))); // moved in
    ASSERT_TRUE(stage.Recv(CreateMessage(20, 1001, 2, FreshState(1001), 7)));
    ASSERT_TRUE(stage.Recv(CreateMessage(30, 1003, 0, StateWithCode(1003, Guid(5)))));
    EXPECT_EQ(stage.notices, (std::vector<std::string>{"created 10", "movedIn 11", "created 20", "created 30"}));
    EXPECT_EQ(stage.GetColl(CEOClient::collPlayers).GetCount(), 2);
    EXPECT_EQ(stage.GetColl(CEOClient::collPrivData).GetCount(), 1);
    EXPECT_EQ(stage.GetColl(CEOClient::collWorld).GetCount(), 1);
    EXPECT_EQ(stage.IndexSize(idxPlayerName), 2u);
    EXPECT_EQ(stage.IndexSize(idxPlayerPrivData), 2u);
    EXPECT_EQ(stage.IndexSize(idxFurniture), 1u);
    EXPECT_EQ(Find(stage, nm::privData, MakeObjectId(21)), (std::vector<DWORD>{11}));

    // Moving out and being destroyed reach the client as different messages, 7 and 3, yet both
    // must take the object out of its collection and its indexes. An entry left behind would point
    // to a deleted object.
    ASSERT_TRUE(stage.Recv(B().u8(7).u32(11))); // moved out
    ASSERT_TRUE(stage.Recv(B().u8(3).u32(30))); // destroyed
    EXPECT_EQ(stage.notices.back(), "destroyed 30");
    EXPECT_EQ(stage.GetColl(CEOClient::collPlayers).GetCount(), 1);
    EXPECT_EQ(stage.GetColl(CEOClient::collWorld).GetCount(), 0);
    EXPECT_EQ(stage.IndexSize(idxPlayerName), 1u);
    EXPECT_EQ(stage.IndexSize(idxFurniture), 0u);
    EXPECT_TRUE(Find(stage, nm::name, CString("lee")).empty());
    EXPECT_TRUE(Find(stage, nm::DBCode, Guid(5)).empty());

    // The server ends the replication: every object goes, with its index entries.
    ASSERT_TRUE(stage.Recv(B().u8(5)));
    EXPECT_EQ(stage.GetObjectCount(), 0);
    EXPECT_EQ(stage.GetColl(CEOClient::collPlayers).GetCount(), 0);
    EXPECT_EQ(stage.IndexSize(idxPlayerName), 0u);
    EXPECT_EQ(stage.IndexSize(idxPlayerPrivData), 0u);
    // The client answers the end of replication with a single byte 5, the one message it sends in
    // this whole test.
    ASSERT_EQ(stage.sent.size(), 1u);
    EXPECT_EQ(stage.sent[0].bytes, Bytes{5});
}

TEST_F(Manager, ShutdownDeletesEveryObjectOfEveryClassCleanly)
{
    // The remainder by 5 spreads the sixteen classes over all five collections, 1000 into 0, 1001
    // into 1, up to 1015 into 0 again, so that shutdown has to empty each of them.
    for (WORD id = 1000; id <= 1015; ++id) ASSERT_TRUE(stage.Recv(CreateMessage(id, id, id % 5, FreshState(id))));
    stage.Uninit();
    EXPECT_EQ(stage.GetObjectCount(), 0);
    for (int slot = 0; slot < CEOClient::kIndexCount; ++slot) EXPECT_EQ(stage.IndexSize(slot), 0u) << slot;
}

TEST_F(Manager, NameSearchesFindEveryHolderAndAreCaseSensitive)
{
    // Two players share the name Kim, since an index may hold several objects under one key; names
    // need not be unique.
    ASSERT_TRUE(stage.Recv(CreateMessage(10, 1000, 1, PlayerState("Kim", 0))));
    ASSERT_TRUE(stage.Recv(CreateMessage(11, 1000, 1, PlayerState("Kim", 0))));
    ASSERT_TRUE(stage.Recv(CreateMessage(12, 1000, 1, PlayerState("Lee", 0))));
    EXPECT_EQ(Find(stage, nm::name, CString("Kim")), (std::vector<DWORD>{10, 11}));
    EXPECT_TRUE(Find(stage, nm::name, CString("kim")).empty());
    EXPECT_TRUE(Find(stage, nm::name, CString("KIM")).empty());
    // Only the interned pointer and the exact key type find anything.
    char text[] = "name";
    EXPECT_TRUE(Find(stage, text, CString("Kim")).empty());
    const char* asText = "Kim";
    CEOClientObject* out[4];
    // The member name is right here, but the key is a plain char pointer where the index is keyed
    // by CString, so the search yields 0 and does not reinterpret the bytes.
    EXPECT_EQ(stage.FindObjectsByMember(nm::name, &asText, typeid(const char*), out, 4), 0);
    EXPECT_EQ(stage.FindObjectsByMember(nm::name, &asText, typeid(const char*), out, 0), 0);
    // Two objects match, but the search stops at the capacity it was given.
    EXPECT_EQ(Find(stage, nm::name, CString("Kim"), 1).size(), 1u);
}

TEST_F(Manager, ARenameMovesTheEntryWhetherLocalOrReceived)
{
    ASSERT_TRUE(stage.Recv(CreateMessage(10, 1000, 1, PlayerState("old", 0))));
    // Type 1 is an update: the object id, member 9 with the new name, then the end mark 15. The
    // old key must be removed before the value changes, or the entry could no longer be found
    // under it.
    ASSERT_TRUE(stage.Recv(B().u8(1).u32(10).u8(9).text("new").u8(15)));
    EXPECT_TRUE(Find(stage, nm::name, CString("old")).empty());
    EXPECT_EQ(Find(stage, nm::name, CString("new")), (std::vector<DWORD>{10}));
    // The local setter refiles the object at once; no frame runs between the set and the search.
    stage.Object<PlayerCast>(10)->SetName("mine");
    EXPECT_TRUE(Find(stage, nm::name, CString("new")).empty());
    EXPECT_EQ(Find(stage, nm::name, CString("mine")), (std::vector<DWORD>{10}));
    ASSERT_TRUE(stage.Recv(B().u8(1).u32(10).u8(12).u32(42).u8(15)));
    EXPECT_EQ(Find(stage, nm::privData, MakeObjectId(42)), (std::vector<DWORD>{10}));
    EXPECT_TRUE(Find(stage, nm::privData, MakeObjectId(0)).empty());
    // A refresh (full state) moves the entries too.
    ASSERT_TRUE(stage.Recv(B().u8(10).u32(10).raw(PlayerState("fresh", 43))));
    EXPECT_EQ(Find(stage, nm::name, CString("fresh")), (std::vector<DWORD>{10}));
    EXPECT_EQ(Find(stage, nm::privData, MakeObjectId(43)), (std::vector<DWORD>{10}));
    // One entry after four names shows that old ones were removed, not merely joined by new ones.
    EXPECT_EQ(stage.IndexSize(idxPlayerName), 1u);
    ASSERT_TRUE(stage.Recv(B().u8(3).u32(10)));
    EXPECT_TRUE(Find(stage, nm::name, CString("fresh")).empty());
}

TEST_F(Manager, CodeSearchesGoThroughTheClassesInIndexOrder)
{
    const GUID code = Guid(0xC0DE);
    // The Furniture is created before the Clothing on purpose. Were matches listed by creation,
    // object 40 would come first.
    ASSERT_TRUE(stage.Recv(CreateMessage(40, 1003, 0, StateWithCode(1003, code)))); // Furniture
    ASSERT_TRUE(stage.Recv(CreateMessage(50, 1002, 0, StateWithCode(1002, code)))); // Clothing
    ASSERT_TRUE(stage.Recv(CreateMessage(60, 1015, 0, StateWithCode(1015, code)))); // FoodItem
    ASSERT_TRUE(stage.Recv(CreateMessage(70, 1006, 0, StateWithCode(1006, Guid(1)))));
    // The raw array is used here because Find sorts its ids and would hide the order under test.
    CEOClientObject* out[4] = {};
    ASSERT_EQ(stage.FindObjectsByMember(nm::DBCode, &code, typeid(GUID), out, 1), 1);
    EXPECT_EQ(ObjectIdValue(out[0]->GetID()), 50u); // the Clothing comes first
    ASSERT_EQ(stage.FindObjectsByMember(nm::DBCode, &code, typeid(GUID), out, 4), 3);
    EXPECT_EQ(ObjectIdValue(out[1]->GetID()), 40u);
    EXPECT_EQ(ObjectIdValue(out[2]->GetID()), 60u);
    // An update of the code refiles the object.
    ASSERT_TRUE(stage.Recv(B().u8(1).u32(40).u8(0).raw(GuidBytes(Guid(2))).u8(20)));
    EXPECT_EQ(Find(stage, nm::DBCode, code), (std::vector<DWORD>{50, 60}));
    EXPECT_EQ(Find(stage, nm::DBCode, Guid(2)), (std::vector<DWORD>{40}));
    EXPECT_EQ(Find(stage, nm::DBCode, Guid(1)), (std::vector<DWORD>{70}));
}

TEST_F(Manager, ACreationForAKnownIdRereadsTheStateWithoutANotice)
{
    ASSERT_TRUE(stage.Recv(CreateMessage(10, 1000, 1, PlayerState("a", 0), 9)));
    // The second message reuses id 10. The existing object takes the name "b", its index entry
    // moves, and the notice count stays at 1.
    ASSERT_TRUE(stage.Recv(CreateMessage(10, 1000, 1, PlayerState("b", 0), 9)));
    EXPECT_STREQ(stage.Object<PlayerCast>(10)->GetName(), "b");
    EXPECT_EQ(stage.notices.size(), 1u);
    EXPECT_EQ(stage.IndexSize(idxPlayerName), 1u);
}

TEST_F(Manager, AStateThatEndsEarlyLeavesNoObjectAndNoIndexEntry)
{
    Bytes state = PlayerState("kim", 3);
    // Five bytes are cut from the closing velocity, which takes 12, so the name and the private
    // data id have already been read when the state runs out. The failed creation must therefore
    // undo more than the allocation.
    state.erase(state.end() - 5, state.end());
    EXPECT_THROW(stage.Recv(CreateMessage(10, 1000, 1, state)), CKWSocketException);
    EXPECT_EQ(stage.GetObjectCount(), 0);
    EXPECT_EQ(stage.IndexSize(idxPlayerName), 0u);
    EXPECT_TRUE(stage.notices.empty());
}

TEST(ManagerLife, DestroyingTheStageFreesObjectsBeforeTheIndexes)
{
    // The stage lives on the heap so that its destruction happens inside the test. Uninit is not
    // called first, so the destructor alone has to do the clearing.
    auto stage = std::make_unique<TestStage>();
    ASSERT_TRUE(stage->Start());
    ASSERT_TRUE(stage->Recv(CreateMessage(10, 1000, 1, PlayerState("kim", 3))));
    ASSERT_TRUE(stage->Recv(CreateMessage(11, 1002, 0, FreshState(1002))));
    stage.reset(); // clean under the sanitizers: no entry outlives its object
    SUCCEED();
}

TEST(ManagerLife, TwoManagersShareTheRegistrationAndTheNames)
{
    TestStage a, b;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    // Just the first manager receives the player. Both use the same interned names, but each has
    // its own index entries, so the second finds nothing.
    ASSERT_TRUE(a.Recv(CreateMessage(10, 1000, 1, PlayerState("kim", 0))));
    EXPECT_EQ(EOFindMemberName("position_position"), nm::position_position);
    EXPECT_EQ(EOFindMemberName("DBCode"), nm::DBCode);
    EXPECT_EQ(Find(a, nm::name, CString("kim")).size(), 1u);
    EXPECT_TRUE(Find(b, nm::name, CString("kim")).empty());
}

} // namespace
} // namespace replica_test
