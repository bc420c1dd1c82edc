// The replication client runtime: every opcode in both directions, the requests,
// and refusal of bad input.
#include <gtest/gtest.h>

#include <memory>

#include "ReplicaBytes.h"
#include "ReplicaTestClasses.h"
#include "radedoziraze/KWSocket.h"

using namespace replica_test;

namespace {

// kLocal and kServer are the ids a started manager reports. kSender is neither of them, so the
// tests show that messages are handled without coming from the server's id. It has the same number
// as the default subject of AddPawn.
constexpr SSMACHINEID kLocal{1}, kServer{2}, kSender{7};

// Holds a started manager for each test. Incoming packets go through Recv; what the manager sends
// is read from m.sent, and the notices it gives from m.events.
class ClientBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m.Start());
        // Tests compare these lists exactly, so whatever the start left in them has to go.
        m.events.clear();
        m.sent.clear();
    }

    // The packet stays in last, so that a test can check afterwards how far it was read.
    bool Recv(const Bytes& bytes)
    {
        last = LoadPacket(bytes);
        return m.RecvMessage(&kSender, last, 1);
    }

    // A pawn announced by the server in collection 0 from subject 7.
    CTestPawn* AddPawn(DWORD id, int hp = 100, BYTE coll = 0, DWORD subject = 7)
    {
        // Opcode 2 is create. For a new id it also adds a "created" notice, so tests that compare
        // events clear them after calling this. The manager owns the returned pawn.
        EXPECT_TRUE(Recv(CreateMsg(2, subject, kPawnClass, coll, id, PawnState(hp, "p", 0, 0, 0))));
        return Pawn(id);
    }

    // Null for an unknown id and also for an object that is not a CTestPawn. Tests look the pawn
    // up again after a deletion, when an older pointer would dangle.
    CTestPawn* Pawn(DWORD id)
    {
        CEOClientObject* o = nullptr;
        if (m.GetObjectA(MakeObjectId(id), &o) != EO_SUCCESS) return nullptr;
        return dynamic_cast<CTestPawn*>(o);
    }

    CTestManager m;
    CSSPacket last{CSSPacket::modeLoad};
};

TEST_F(ClientBase, BeforeInitAndAfterUninitMessagesAreRefusedUnread)
{
    CTestManager fresh;
    CSSPacket p = LoadPacket(CreateMsg(2, 7, kPawnClass, 0, 5, PawnState(1, "a", 0, 0, 0)));
    // The message itself is well formed, so only the missing start can be the reason for the
    // refusal. The position and the virgin flag show that not even the opcode was read.
    EXPECT_FALSE(fresh.RecvMessage(&kSender, p, 1));
    EXPECT_EQ(p.GetPoint(), 0);
    EXPECT_TRUE(p.IsVirgin());
    EXPECT_EQ(fresh.GetObjectCount(), 0);

    m.Uninit();
    EXPECT_EQ(m.GetLocalMachineID(), SSMACHINEID::None);
    CSSPacket q = LoadPacket({3, 5, 0, 0, 0});
    EXPECT_FALSE(m.RecvMessage(&kSender, q, 1));
    EXPECT_EQ(q.GetPoint(), 0);
}

TEST_F(ClientBase, InitIsRefusedByTheHookAndRestoresIds)
{
    // Each of the two settings alone is enough to make the start fail, and both ids must then be
    // None again.
    for (auto [result, ok] : {std::pair{false, true}, std::pair{true, false}}) {
        CTestManager fresh;
        fresh.initResult = result;
        fresh.initOk = ok;
        EXPECT_FALSE(fresh.Start());
        EXPECT_EQ(fresh.GetLocalMachineID(), SSMACHINEID::None);
        EXPECT_EQ(fresh.GetServerMachineID(), SSMACHINEID::None);
    }
    // The failed starts of the other managers leave the ids of this one alone.
    EXPECT_EQ(m.GetLocalMachineID(), kLocal);
    EXPECT_EQ(m.GetServerMachineID(), kServer);
}

TEST_F(ClientBase, UnknownOpcodesPutTheReadPositionBack)
{
    // 8 and 9 are opcodes the client sends for scopes; coming in, they are as unknown as the
    // others.
    for (BYTE op : {0, 4, 8, 9, 12, 255}) {
        SCOPED_TRACE(static_cast<int>(op));
        // Behind a prefix, so "back" means back to the opcode, not to 0.
        CSSPacket p = LoadPacket({0xAA, op, 5, 0, 0, 0});
        p.SetPoint(1);
        EXPECT_FALSE(m.RecvMessage(&kSender, p, 1));
        EXPECT_EQ(p.GetPoint(), 1);
    }
    EXPECT_TRUE(m.events.empty());
}

TEST_F(ClientBase, CreateFilesTheObjectBeforeTheHookAndReadsItsState)
{
    // Kept as a baseline: the tests compare differences in the live count, so pawns that exist
    // already do not matter.
    const int live = CTestPawn::s_live;
    Bytes msg = CreateMsg(2, 7, kPawnClass, 1, 5, PawnState(42, "bob", 1, 2, 3, 4, 5, 6));
    msg.push_back(0xEE); // whatever follows the state is skipped
    EXPECT_TRUE(Recv(msg));
    // The whole packet is used up, including the extra byte.
    EXPECT_EQ(last.GetPoint(), last.GetSize());
    ASSERT_EQ(m.events, (std::vector<std::string>{"created 5 from 7 in-maps"}));
    CTestPawn* p = Pawn(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(CTestPawn::s_live, live + 1);
    EXPECT_EQ(p->m_hp, 42);
    EXPECT_EQ(p->m_name, "bob");
    EXPECT_EQ(p->m_position.GetState(), CDRVector::stateRemote);
    EXPECT_EQ(p->m_position.GetPosition(), C3DVector(1, 2, 3));
    EXPECT_EQ(p->m_position.GetVelocity(), C3DVector(4, 5, 6));
    EXPECT_EQ(p->m_indexed, 1);
    EXPECT_EQ(p->GetSubject(), SSMACHINEID{7});
    EXPECT_EQ(p->GetOwnerCollection(), &m.colls[1]);
    EXPECT_EQ(p->GetClient(), &m);
    EXPECT_EQ(m.colls[1].GetCount(), 1);
    EXPECT_EQ(m.colls[0].GetCount(), 0);
}

TEST_F(ClientBase, MoveInIsTheCreateFormWithItsOwnNotice)
{
    // Opcode 6 has the same body as create; only the notice differs.
    EXPECT_TRUE(Recv(CreateMsg(6, 7, kPawnClass, 0, 8, PawnState(3, "x", 0, 0, 0))));
    EXPECT_EQ(m.events, (std::vector<std::string>{"movedin 8 in-maps"}));
    ASSERT_NE(Pawn(8), nullptr);
    EXPECT_EQ(Pawn(8)->m_hp, 3);
}

// Collections outside the table, classes outside the accepted range and an accepted
// class that no factory makes: skipped to the end, no object, no notice.
TEST_F(ClientBase, CreatesThatCannotBeMadeAreSkippedInStep)
{
    struct Case {
        const char* what;
        WORD classId;
        BYTE collection;
    };
    const Case cases[] = {
        {"collection 2", kPawnClass, 2},
        {"collection 255", kPawnClass, 255},
        {"class 999", 999, 0},
        {"class 1003", 1003, 0},
        {"class 0", 0, 0},
        {"no factory", kOrphanClass, 0},
    };
    // Both opcodes run through every case. Id 5 can be reused because no case leaves an object
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (BYTE op : {2, 6}) {
            // True although nothing is made: the message was understood and its body skipped.
            EXPECT_TRUE(Recv(CreateMsg(op, 7, c.classId, c.collection, 5, PawnState(1, "a", 0, 0, 0))));
            EXPECT_EQ(last.GetPoint(), last.GetSize());
        }
    }
    EXPECT_EQ(m.GetObjectCount(), 0);
    EXPECT_TRUE(m.events.empty());
}

TEST_F(ClientBase, CreateOfAKnownIdRereadsOnlyWhenCollectionAndSubjectMatch)
{
    AddPawn(5, 10, 0, 7);
    m.events.clear();
    // Same collection and subject: the state is read into the existing object, hp goes from 10 to
    // 11, and no second notice is given.
    EXPECT_TRUE(Recv(CreateMsg(2, 7, kPawnClass, 0, 5, PawnState(11, "same", 0, 0, 0))));
    EXPECT_EQ(Pawn(5)->m_hp, 11);
    EXPECT_EQ(Pawn(5)->m_indexed, 1);
    // Another subject: the state is skipped and hp stays 11, yet the message counts as handled.
    EXPECT_TRUE(Recv(CreateMsg(2, 8, kPawnClass, 0, 5, PawnState(12, "other subject", 0, 0, 0))));
    EXPECT_EQ(last.GetPoint(), last.GetSize());
    // Another collection: even a move-in does not move an object that is already here.
    EXPECT_TRUE(Recv(CreateMsg(6, 7, kPawnClass, 1, 5, PawnState(13, "other coll", 0, 0, 0))));
    EXPECT_EQ(Pawn(5)->m_hp, 11);
    EXPECT_EQ(Pawn(5)->GetOwnerCollection(), &m.colls[0]);
    EXPECT_TRUE(m.events.empty());
    EXPECT_EQ(m.GetObjectCount(), 1);
}

TEST_F(ClientBase, AStateReadThatFailsFreesTheNewObject)
{
    const int live = CTestPawn::s_live;
    Bytes state = PawnState(1, "abc", 1, 2, 3);
    state.resize(state.size() - 5); // the velocity is cut short
    // The object exists by the time its state is read, so it has to be freed as the exception
    // passes through, before any map holds it or a notice is given.
    EXPECT_THROW(Recv(CreateMsg(2, 7, kPawnClass, 0, 5, state)), CKWSocketException);
    EXPECT_EQ(CTestPawn::s_live, live);
    EXPECT_EQ(m.GetObjectCount(), 0);
    EXPECT_EQ(m.colls[0].GetCount(), 0);
    EXPECT_TRUE(m.events.empty());
}

TEST_F(ClientBase, ShortHeadersRaiseAndKeepTheObjects)
{
    AddPawn(5);
    // Numbers are stored low byte first, so 0xE8, 3 in the create case is class 0x03E8, which is
    // 1000.
    const Bytes cases[] = {
        {},                       // no opcode at all
        {1, 5, 0, 0},             // update: 3 of the 4 id bytes
        {2, 7, 0, 0, 0, 0xE8, 3}, // create: no collection, no id
        {3, 5},                   // destroy: 1 id byte
        {11, 5, 0, 0, 0, 9},      // subject: 1 of 4 bytes
    };
    for (const Bytes& b : cases) EXPECT_THROW(Recv(b), CKWSocketException);
    // Three of the cut messages begin with id 5; none of them may remove the pawn.
    ASSERT_NE(Pawn(5), nullptr);
    EXPECT_EQ(m.GetObjectCount(), 1);
}

// A pawn has N = 3 variables: index 0 is m_hp, 1 the name and 2 the position, and index 3 ends the
// list. Each index byte is followed by its value. The first message uses the indexes 0, 9, 1 and
// 3, which is exactly the limit of N + 1 = 4.
TEST_F(ClientBase, UpdateReadsKnownIdsAndSkipsUnknownOnes)
{
    AddPawn(5);
    // hp := 7, an index above N consumed without a value, name := "zed", end mark.
    EXPECT_TRUE(Recv(Cat({{1}, Le32(5), {0}, Le32(7), {9}, {1}, Text("zed"), {3}})));
    EXPECT_EQ(Pawn(5)->m_hp, 7);
    EXPECT_EQ(Pawn(5)->m_name, "zed");
    // At most N + 1 index bytes: the fifth byte (0) is never read as an index.
    EXPECT_TRUE(Recv(Cat({{1}, Le32(5), {9, 9, 9, 9}, {0}, Le32(1)})));
    EXPECT_EQ(Pawn(5)->m_hp, 7);
    // One opcode byte, four id bytes and four index bytes: reading stops at 9 and leaves the
    // remaining five bytes alone.
    EXPECT_EQ(last.GetPoint(), 1 + 4 + 4);
    EXPECT_TRUE(Recv(Cat({{1}, Le32(6), {0}, Le32(8), {3}})));
    EXPECT_EQ(last.GetPoint(), last.GetSize());
    // The one event comes from AddPawn; updates give no notice.
    EXPECT_TRUE(m.events.size() == 1);
}

TEST_F(ClientBase, DestroyAndMoveOutNotifyBeforeDeleting)
{
    const int live = CTestPawn::s_live;
    AddPawn(5);
    AddPawn(6);
    m.events.clear();
    EXPECT_TRUE(Recv(Cat({{3}, Le32(5)})));
    EXPECT_TRUE(Recv(Cat({{7}, Le32(6)})));
    // Unknown ids are accepted in both messages, without a notice.
    EXPECT_TRUE(Recv(Cat({{3}, Le32(99)})));
    EXPECT_TRUE(Recv(Cat({{7}, Le32(99)})));
    EXPECT_EQ(m.events, (std::vector<std::string>{"destroyed 5 from 7 in-maps", "movedout 6 in-maps"}));
    EXPECT_EQ(m.GetObjectCount(), 0);
    EXPECT_EQ(m.colls[0].GetCount(), 0);
    EXPECT_EQ(CTestPawn::s_live, live);
}

// A notice that destroys the object itself, or shuts the manager down: the message
// handling must not touch the object afterwards.
TEST_F(ClientBase, NoticesThatDeleteTheirObject)
{
    const int live = CTestPawn::s_live;
    AddPawn(5);
    AddPawn(6);
    // The server's answer to the destroy request made inside the notice: 1 means destroyed.
    // Without it the pawn would stay.
    m.destroyAnswer = {1};
    m.onNotice = [](CTestManager& self, CEOClientObject* o) { self.DestroyObject(o->GetID()); };
    // The notice has already deleted the pawn when the handler goes on, so a second delete would
    // show in the live count.
    EXPECT_TRUE(Recv(Cat({{3}, Le32(5)})));
    EXPECT_EQ(Pawn(5), nullptr);
    // Here the notice takes away the whole object map, not just the one object.
    m.onNotice = [](CTestManager& self, CEOClientObject*) { self.Uninit(); };
    EXPECT_TRUE(Recv(Cat({{7}, Le32(6)})));
    EXPECT_EQ(m.GetObjectCount(), 0);
    EXPECT_EQ(CTestPawn::s_live, live);
    // A created object deleted by its own creation notice.
    ASSERT_TRUE(m.Start());
    m.onNotice = [](CTestManager& self, CEOClientObject* o) { self.DestroyObject(o->GetID()); };
    EXPECT_TRUE(Recv(CreateMsg(2, 7, kPawnClass, 0, 8, PawnState(1, "a", 0, 0, 0))));
    EXPECT_EQ(m.GetObjectCount(), 0);
    EXPECT_EQ(CTestPawn::s_live, live);
}

TEST_F(ClientBase, ShutdownFromTheServerDeletesAllAndAnswersBeforeTheIdsGo)
{
    const int live = CTestPawn::s_live;
    AddPawn(5);
    AddPawn(9, 1, 1);
    m.events.clear();
    // Opcode 5 has no body. The same single byte goes back to the server as the answer.
    EXPECT_TRUE(Recv({5}));
    ASSERT_EQ(m.sent.size(), 1u);
    EXPECT_EQ(m.sent[0].bytes, Bytes{5});
    EXPECT_EQ(m.sent[0].sendType, 1u);
    // These would be None if the ids were cleared before the answer was sent.
    EXPECT_EQ(m.sent[0].from, kLocal);
    EXPECT_EQ(m.sent[0].to, kServer);
    EXPECT_EQ(m.GetObjectCount(), 0);
    EXPECT_EQ(m.colls[1].GetCount(), 0);
    EXPECT_EQ(CTestPawn::s_live, live);
    EXPECT_EQ(m.GetLocalMachineID(), SSMACHINEID::None);
    // The pawns are deleted without "destroyed" notices.
    EXPECT_TRUE(m.events.empty());
    // Running again after a shutdown.
    ASSERT_TRUE(m.Start());
    EXPECT_NE(AddPawn(5), nullptr);
}

TEST_F(ClientBase, RefreshReadsTheStateAndIsToldEvenForUnknownIds)
{
    AddPawn(5);
    m.events.clear();
    EXPECT_TRUE(Recv(Cat({{10}, Le32(5), PawnState(77, "re", 0, 0, 0)})));
    EXPECT_EQ(Pawn(5)->m_hp, 77);
    // For the unknown id 6 the state is skipped, but the notice still comes.
    EXPECT_TRUE(Recv(Cat({{10}, Le32(6), PawnState(1, "x", 0, 0, 0)})));
    EXPECT_EQ(last.GetPoint(), last.GetSize());
    EXPECT_EQ(m.events, (std::vector<std::string>{"refreshed 5", "refreshed 6"}));
}

TEST_F(ClientBase, ChangeSubject)
{
    AddPawn(5);
    // Four different bytes, so a wrong byte order would give another subject.
    EXPECT_TRUE(Recv(Cat({{11}, Le32(5), Le32(0x01020304)})));
    EXPECT_EQ(Pawn(5)->GetSubject(), SSMACHINEID{0x01020304});
    // An unknown id is no error here either.
    EXPECT_TRUE(Recv(Cat({{11}, Le32(6), Le32(3)})));
}

TEST_F(ClientBase, UpdateFrameSendsChangesInIdOrderWithTheirSendTypes)
{
    CTestPawn* a = AddPawn(1);
    CTestPawn* b = AddPawn(2);
    CTestPawn* c = AddPawn(3);
    // The announced position is led by the latency: x = 10 + 1 * (100 * 0.001) = 10.1, while y and
    // z have no velocity and stay as they are.
    m.SetLatency(100);
    const C3DVector pos(10, 20, 30), vel(1, 0, 0);
    a->m_position.SetByLocal(&pos, &vel); // taken over: an announce falls due at the next frame
    c->SetHp(55);
    m.UpdateFrame(0);
    EXPECT_EQ(a->m_framesSeen, 1);
    EXPECT_EQ(b->m_framesSeen, 1);
    EXPECT_EQ(c->m_framesSeen, 1);
    // b has no change, so it sends nothing. Each packet holds the opcode 1, the id, the index and
    // value of the change, and the end mark 3.
    ASSERT_EQ(m.sent.size(), 2u);
    // Computed in float like this because the packets are compared byte by byte; a rounded
    // constant could differ in the last bit.
    const float lead = 100 * 0.001f;
    EXPECT_EQ(m.sent[0].bytes,
              Cat({{1}, Le32(1), {2}, F32(10 + 1 * lead), F32(20), F32(30), F32(1), F32(0), F32(0), {3}}));
    // The position goes out with send type 2, the hp change below with type 1.
    EXPECT_EQ(m.sent[0].sendType, 2u);
    EXPECT_EQ(m.sent[1].bytes, Cat({{1}, Le32(3), {0}, Le32(55), {3}}));
    EXPECT_EQ(m.sent[1].sendType, 1u);
    EXPECT_EQ(m.sent[1].from, kLocal);
    EXPECT_EQ(m.sent[1].to, kServer);
    // Nothing changed since: nothing is sent.
    m.sent.clear();
    m.UpdateFrame(10);
    EXPECT_TRUE(m.sent.empty());
}

// A hook that destroys the next object, and one that creates objects, during the
// frame walk: the walk goes on from the right place.
TEST_F(ClientBase, UpdateFrameSurvivesHooksThatChangeTheMap)
{
    // Every pawn has a change to send, so the first send, and with it the hook, happens while the
    // walk is still at pawn 1.
    for (DWORD id : {1, 2, 3}) AddPawn(id)->SetHp(7);
    m.destroyAnswer = {1};
    m.onSend = [](CTestManager& self) {
        // Cleared first, so that the hook acts on the first send only.
        self.onSend = nullptr;
        // Pawn 2 is the one the walk would visit next.
        self.DestroyObject(MakeObjectId(2));
        // The highest id of all, so the new pawn sorts behind the ones still to be visited.
        self.createAnswer = {0x7FFFFFFF};
        EOOBJECTIDS* out = new EOOBJECTIDS;
        self.CreateObjects(nullptr, kPawnClass, 0, 1, *out);
        delete out;
    };
    m.UpdateFrame(0);
    // Pawn 2 is gone, and the new pawn has no change to send.
    ASSERT_EQ(m.sent.size(), 2u);
    // Byte 0 is the opcode and byte 1 the lowest byte of the id.
    EXPECT_EQ(m.sent[0].bytes[1], 1);
    EXPECT_EQ(m.sent[1].bytes[1], 3);
    EXPECT_EQ(Pawn(2), nullptr);
    ASSERT_NE(Pawn(0x7FFFFFFF), nullptr);
    EXPECT_EQ(Pawn(0x7FFFFFFF)->m_framesSeen, 1); // entered ahead of the walk: visited
}

TEST_F(ClientBase, CreateObjectsMakesOnlyNewIdsInTheServersOrder)
{
    AddPawn(11);
    m.events.clear();
    // 11 is here already, so it is left out of the result and 12 and 13 keep their order.
    m.createAnswer = {12, 11, 13};
    auto out = std::make_unique<EOOBJECTIDS>();
    m.CreateObjects(nullptr, kPawnClass, 1, 3, *out);
    ASSERT_EQ(out->GetCount(), 2);
    EXPECT_EQ((*out)[0], MakeObjectId(12));
    EXPECT_EQ((*out)[1], MakeObjectId(13));
    ASSERT_NE(Pawn(12), nullptr);
    EXPECT_EQ(Pawn(12)->GetSubject(), kLocal); // a null subject is the local machine
    EXPECT_EQ(Pawn(12)->m_hp, 100);            // defaults kept
    EXPECT_EQ(Pawn(12)->m_indexed, 1);
    EXPECT_EQ(Pawn(12)->GetOwnerCollection(), &m.colls[1]);
    EXPECT_TRUE(m.events.empty());

    // Refused, or asked for something the manager cannot hold: out stays as it was.
    m.requestCalls = 0;
    m.requestResult = false;
    m.CreateObjects(nullptr, kPawnClass, 0, 1, *out);
    EXPECT_EQ(m.requestCalls, 1);
    m.requestResult = true;
    // Collection and class are checked before the server is asked, which is why the number of
    // requests stays at 1.
    m.CreateObjects(nullptr, kPawnClass, 2, 1, *out);
    m.CreateObjects(nullptr, 1003, 0, 1, *out);
    EXPECT_EQ(m.requestCalls, 1);
    EXPECT_EQ(out->GetCount(), 2);

    CEOClientObject* made = nullptr;
    m.createAnswer = {20};
    SSMACHINEID subject{9};
    EXPECT_EQ(m.CreateObject(&subject, kCrateClass, 0, &made), EO_SUCCESS);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassDescriptor(), &CTestCrate::s_class);
    EXPECT_EQ(made->GetSubject(), subject);
    // The server answers with an id that now exists, so no new object is made and the result is
    // EO_NOTFOUND.
    m.createAnswer = {20};
    EXPECT_EQ(m.CreateObject(nullptr, kCrateClass, 0, &made), EO_NOTFOUND);
}

// The checks run in order: a known id, then a bad collection or class, are answered without a
// request. After that a refused request gives EO_REFUSED_HOOK, and a request that goes through but
// is denied gives EO_EXISTS.
TEST_F(ClientBase, CreateObjectSpecifiedIdResults)
{
    AddPawn(5);
    CEOClientObject* out = nullptr;
    m.requestCalls = 0;
    EXPECT_EQ(m.CreateObjectSpecifiedID(nullptr, kPawnClass, 0, MakeObjectId(5), &out), EO_EXISTS);
    EXPECT_EQ(m.requestCalls, 0);
    EXPECT_EQ(m.CreateObjectSpecifiedID(nullptr, kPawnClass, 2, MakeObjectId(6), &out), EO_NOTFOUND);
    EXPECT_EQ(m.CreateObjectSpecifiedID(nullptr, 2000, 0, MakeObjectId(6), &out), EO_NOTFOUND);
    EXPECT_EQ(m.requestCalls, 0);
    m.requestResult = false;
    EXPECT_EQ(m.CreateObjectSpecifiedID(nullptr, kPawnClass, 0, MakeObjectId(6), &out), EO_REFUSED_HOOK);
    m.requestResult = true;
    m.createWithIdOk = false;
    EXPECT_EQ(m.CreateObjectSpecifiedID(nullptr, kPawnClass, 0, MakeObjectId(6), &out), EO_EXISTS);
    m.createWithIdOk = true;
    // Only pawn 5: none of the failures left a half-made object.
    EXPECT_EQ(m.GetObjectCount(), 1);
    EXPECT_EQ(m.CreateObjectSpecifiedID(nullptr, kPawnClass, 0, MakeObjectId(6), &out), EO_SUCCESS);
    EXPECT_EQ(out, Pawn(6));
    EXPECT_EQ(Pawn(6)->m_indexed, 1);
}

TEST_F(ClientBase, DestroyObjectsDeletesWhatTheServerDestroyed)
{
    const int live = CTestPawn::s_live;
    AddPawn(5);
    AddPawn(6);
    m.events.clear();
    auto ids = std::make_unique<EOOBJECTIDS>();
    for (DWORD v : {5, 6, 77}) ids->Add(MakeObjectId(v));
    auto result = std::make_unique<EODESTROYRESULT>();
    // One answer per id, in list order: 5 is destroyed, 6 is not, and 77 is reported as destroyed
    // but changes to 0 in the result.
    m.destroyAnswer = {1, 0, 1};
    m.DestroyObjects(*ids, *result);
    EXPECT_EQ(result->m_length, 3);
    EXPECT_EQ(result->m_results[0], 1);
    EXPECT_EQ(result->m_results[2], 0); // 77 was not here
    EXPECT_EQ(Pawn(5), nullptr);
    ASSERT_NE(Pawn(6), nullptr);
    EXPECT_EQ(CTestPawn::s_live, live + 1);
    EXPECT_TRUE(m.events.empty());

    // A refused request deletes nothing; Destroy through the object itself.
    m.requestResult = false;
    m.destroyAnswer = {1};
    EXPECT_EQ(m.DestroyObject(MakeObjectId(6)), EO_NOTFOUND);
    ASSERT_NE(Pawn(6), nullptr);
    m.requestResult = true;
    // The object deletes itself through its manager, so the pointer is dead after this call and
    // the next line looks the id up again.
    EXPECT_EQ(Pawn(6)->Destroy(), EO_SUCCESS);
    EXPECT_EQ(Pawn(6), nullptr);
    EXPECT_EQ(CTestPawn::s_live, live);
    // A result longer than the list, or holding bytes past its length, is not trusted.
    AddPawn(5);
    ids->RemoveAll();
    ids->Add(MakeObjectId(5));
    m.destroyAnswer = {};
    // The result object is reused and had a 1 in slot 0 from the first call. That old value must
    // not delete pawn 5.
    m.DestroyObjects(*ids, *result);
    EXPECT_NE(Pawn(5), nullptr);
}

TEST_F(ClientBase, MoveObjectBetweenCollections)
{
    CTestPawn* p = AddPawn(5);
    // Moving to the collection it is already in succeeds and does not list the object twice.
    EXPECT_EQ(m.MoveObject(MakeObjectId(5), 0), EO_SUCCESS);
    EXPECT_EQ(m.colls[0].GetCount(), 1);
    EXPECT_EQ(m.MoveObject(MakeObjectId(5), 1), EO_SUCCESS);
    EXPECT_EQ(m.colls[0].GetCount(), 0);
    EXPECT_EQ(m.colls[1].GetCount(), 1);
    EXPECT_EQ(p->GetOwnerCollection(), &m.colls[1]);
    EXPECT_EQ(m.MoveObject(MakeObjectId(5), 2), EO_NOTFOUND);
    EXPECT_EQ(m.MoveObject(MakeObjectId(6), 0), EO_NOTFOUND);
    // A move is local: nothing goes to the server.
    EXPECT_TRUE(m.sent.empty());
    CEOClientObject* any = nullptr;
    // Collection 0 is empty by now; index 9 further down does not exist. Both give the same
    // result.
    EXPECT_EQ(m.GetAnyObject(0, &any), EO_NOTFOUND);
    EXPECT_EQ(m.GetAnyObject(1, &any), EO_SUCCESS);
    EXPECT_EQ(any, p);
    EXPECT_EQ(m.GetAnyObject(9, &any), EO_NOTFOUND);
}

TEST_F(ClientBase, ScopeMessages)
{
    // With a count of 0 the list may be null; the message then holds only the opcode 8 and the
    // zero count.
    m.AddScope(nullptr, 0);
    const EOOBJECTID ids[] = {MakeObjectId(3), MakeObjectId(0x10000)};
    m.DelScope(ids, 2);
    ASSERT_EQ(m.sent.size(), 2u);
    EXPECT_EQ(m.sent[0].bytes, Cat({{8}, Le32(0)}));
    EXPECT_EQ(m.sent[0].sendType, 1u);
    // Opcode 9, the count 2, then each id as four bytes; 0x10000 would be lost if ids were cut to
    // 16 bits.
    EXPECT_EQ(m.sent[1].bytes, Cat({{9}, Le32(2), Le32(3), Le32(0x10000)}));
    EXPECT_EQ(m.sent[1].sendType, 1u);
}

TEST_F(ClientBase, UninitByTheOwnerSendsShutdownAndTellsNoOne)
{
    AddPawn(5);
    m.events.clear();
    m.Uninit();
    ASSERT_EQ(m.sent.size(), 1u);
    EXPECT_EQ(m.sent[0].bytes, Bytes{5});
    // Pawn 5 is deleted without a notice, as in a shutdown that comes from the server.
    EXPECT_TRUE(m.events.empty());
    EXPECT_EQ(m.GetObjectCount(), 0);
    m.Uninit(); // not initialised: nothing more
    EXPECT_EQ(m.sent.size(), 1u);
}

} // namespace
