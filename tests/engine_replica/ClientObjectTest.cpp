// The class registry, interned member names, detached records, collections and
// their iterator, and the by-name member access of replicated objects.
#include <gtest/gtest.h>

#include <memory>

#include "ReplicaBytes.h"
#include "ReplicaTestClasses.h"
#include "radedoziraze/KWSocket.h"

using namespace replica_test;

namespace {

// A third system, registered only by the test that needs it.
const char* g_lateName = "lateMember";
// Registration overwrites this variable with the pointer first registered for the same text, which
// is why it is a non-const pointer and is passed by address.
const char* g_lateHp = "hp";
// Declines each class id, so a system that registers it must not stop other factories from being
// asked.
CEOClientObject* LateFactory(WORD) { return nullptr; }

TEST(EORegistry, SharedTextsShareTheFirstRegisteredPointer)
{
    RegisterTestClasses();
    // On char pointers these macros compare addresses, not characters. If both texts already
    // shared one address, the checks below would pass even if registration did nothing.
    ASSERT_NE(g_pawnHpText, g_crateHpText); // two distinct texts before registration
    EXPECT_EQ(g_pawnHp, g_pawnHpText);
    EXPECT_EQ(g_crateHp, g_pawnHpText);
    EXPECT_EQ(EOFindMemberName("hp"), g_pawnHpText);
    EXPECT_EQ(EOFindMemberName("contents"), g_crateContents);
    // An unregistered text gives null; the lookup does not intern it.
    EXPECT_EQ(EOFindMemberName("nothing"), nullptr);
}

TEST(EORegistry, ASecondRegistrationOfTheSameFactoryIsIgnored)
{
    RegisterTestClasses();
    static const char* fresh = "onlyInTheSecondRegistration";
    // The table holds the addresses of the name variables, so registration can repoint them to the
    // interned text.
    static const char** const names[] = {&fresh};
    // The factory is already registered, so the whole call is dropped, including a name that no
    // other system supplies. The null lookup below shows this.
    CEOClientBase::RegisterSystem(PawnFactory, PawnDataFactory, names, 1);
    EXPECT_EQ(EOFindMemberName("onlyInTheSecondRegistration"), nullptr);
    // Still made once, by its own factory.
    std::unique_ptr<CEOClientObjectData> d(CEOClientObject::CreateObjectData(kPawnClass));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetClassDescriptor(), &CTestPawn::s_class);
    EXPECT_EQ(CEOClientObject::CreateObjectData(kOrphanClass), nullptr);
}

TEST(EORegistry, NamesMadeBeforeTheirClassRegistersResolveLater)
{
    RegisterTestClasses();
    // An unresolved name keeps its own copy of the text and a null pointer until AssureSet finds a
    // registered match.
    CEOMemberName early("lateMember");
    EXPECT_EQ(early.GetName(), nullptr);
    EXPECT_EQ(early.GetText(), "lateMember");
    // A failed attempt is harmless: the name stays unresolved and can be tried again after a later
    // registration.
    early.AssureSet();
    EXPECT_EQ(early.GetName(), nullptr);
    static const char** const names[] = {&g_lateName, &g_lateHp};
    // A null data factory is accepted here. The last argument is the number of entries in the
    // names array.
    CEOClientBase::RegisterSystem(LateFactory, nullptr, names, 2);
    EXPECT_EQ(g_lateHp, g_pawnHpText);
    early.AssureSet();
    EXPECT_EQ(early.GetName(), g_lateName);
    // Once resolved, the name holds only the interned pointer and its text is released.
    EXPECT_TRUE(early.GetText().IsEmpty());
    CEOMemberName copy(early);
    EXPECT_EQ(copy.GetName(), g_lateName);
    // The late system makes nothing: the pawn is still made by its factory.
    CTestManager m;
    ASSERT_TRUE(m.Start());
    CEOClientObject* o = nullptr;
    m.createAnswer = {4};
    EXPECT_EQ(m.CreateObject(nullptr, kPawnClass, 0, &o), EO_SUCCESS);
}

class ObjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m.Start());
        m.createAnswer = {};
    }
    // A failed creation is reported but does not stop the test; o then stays null and the cast
    // returns null. The cast also gives null when the object is not a T, so a caller that needs
    // certainty asserts on the result.
    template <typename T>
    T* Make(DWORD id, WORD classId, BYTE coll = 0, DWORD subject = 7)
    {
        CEOClientObject* o = nullptr;
        SSMACHINEID s{subject};
        EXPECT_EQ(m.CreateObjectSpecifiedID(&s, classId, coll, MakeObjectId(id), &o), EO_SUCCESS);
        return dynamic_cast<T*>(o);
    }
    CTestManager m;
};

TEST_F(ObjectFixture, MemberAccessByInternedName)
{
    CTestPawn* p = Make<CTestPawn>(5, kPawnClass);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetMemberType("hp"), typeid(int));
    EXPECT_EQ(p->GetMemberType(CEOMemberName("position_velocity")), typeid(C3DVector));
    EXPECT_EQ(p->GetMemberType("unknown"), typeid(void));
    // A pointer to the same text that is not the interned one is another name.
    static const char otherHp[] = "hp";
    // This lookup compares addresses. The array has storage of its own, so the result is
    // typeid(void), the same answer as for an unknown member.
    EXPECT_EQ(p->LookupMemberType(otherHp), typeid(void));

    const int hp = 9;
    const double wrong = 9.0;
    // The caller's type must match the member's type exactly. A double is refused without
    // conversion, and hp stays at its initial 100.
    EXPECT_FALSE(p->SetMemberValue(typeid(double), g_pawnHp, &wrong));
    EXPECT_EQ(p->m_hp, 100);
    EXPECT_TRUE(p->SetMemberValue(typeid(int), g_pawnHp, &hp));
    int got = 0;
    // Resolving "hp" through a member name gives the same interned pointer as g_pawnHp, so either
    // one reaches the member.
    EXPECT_TRUE(p->GetMemberValue(typeid(int), CEOMemberName("hp").GetName(), &got));
    EXPECT_EQ(got, 9);
    C3DVector pos;
    EXPECT_TRUE(p->GetMemberValue(typeid(C3DVector), g_pawnPosition, &pos));
    EXPECT_EQ(pos, C3DVector());
}

TEST_F(ObjectFixture, CopyMembersFromTheSameClassOnly)
{
    CTestPawn* a = Make<CTestPawn>(5, kPawnClass);
    CTestPawn* b = Make<CTestPawn>(6, kPawnClass);
    CTestCrate* c = Make<CTestCrate>(7, kCrateClass);
    a->m_hp = 1;
    a->m_name = "a";
    a->m_localTick = 1234;
    c->m_hp = 50;
    // Both classes have an hp member, but sharing a name is not enough: the copy is refused as a
    // whole and hp stays 1, not 50. Copying an object onto itself is refused too.
    EXPECT_FALSE(a->CopyMembersFrom(c));
    EXPECT_FALSE(a->CopyMembersFrom(a));
    EXPECT_EQ(a->m_hp, 1);
    EXPECT_TRUE(b->CopyMembersFrom(a));
    EXPECT_EQ(b->m_hp, 1);
    EXPECT_EQ(b->m_name, "a");
    EXPECT_EQ(b->m_localTick, 1234u); // local members travel in a copy
    // The object id is identity rather than a member, so the copy leaves it alone.
    EXPECT_EQ(b->GetID(), MakeObjectId(6));
}

TEST_F(ObjectFixture, DetachedRecordOnTheWire)
{
    CTestPawn* p = Make<CTestPawn>(0x0105, kPawnClass, 0, 0x0A0B);
    p->m_hp = -2;
    p->m_name = "ab";
    const C3DVector pos(1, 2, 3), vel(0, 0, -1);
    p->m_position.SetByLocal(&pos, &vel);
    CSmartPtr<CEOClientObjectData> record(p->GetObjectData());
    ASSERT_TRUE(record);

    CSSPacket out(CSSPacket::modeStore);
    out << record << CSmartPtr<CEOClientObjectData>();
    // Layout: class id in two bytes, object id, subject, hp, name, then position and velocity as
    // three floats each. The hp of -2 travels as 0xFFFFFFFE. The local tick is absent, although
    // CopyMembersFrom does copy it. An empty pointer is just class id 0.
    const Bytes expected = Cat({Le16(1000), Le32(0x0105), Le32(0x0A0B), Le32(0xFFFFFFFE), Text("ab"), F32(1), F32(2),
                                F32(3), F32(0), F32(0), F32(-1), Bytes{0, 0}});
    EXPECT_EQ(PacketBytes(out), expected);

    CSSPacket in = LoadPacket(expected);
    // Both pointers start out holding a record of another class, so the read has to replace the
    // first and clear the second.
    CSmartPtr<CEOClientObjectData> a(new CTestCrate_Data), b(new CTestCrate_Data);
    in >> a >> b;
    EXPECT_FALSE(b); // the two bytes 0 make an empty pointer
    ASSERT_TRUE(a);
    auto* d = dynamic_cast<CTestPawn_Data*>(a.Get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_id, MakeObjectId(0x0105));
    EXPECT_EQ(d->m_subject, SSMACHINEID{0x0A0B});
    EXPECT_EQ(d->m_hp, -2);
    EXPECT_EQ(d->m_name, "ab");
    EXPECT_EQ(d->m_vel, vel);

    // A class no factory makes, and a record cut short: refused, nothing kept.
    for (const Bytes& bad : {Cat({Le16(999), Le32(1)}), Cat({Le16(1000), Le32(1), Le32(2)})}) {
        CSSPacket q = LoadPacket(bad);
        // The pointer starts out filled, so the check after the throw proves that a failed read
        // also drops the earlier record.
        CSmartPtr<CEOClientObjectData> r(new CTestPawn_Data);
        EXPECT_ANY_THROW(q >> r);
        EXPECT_FALSE(r);
    }
}

TEST_F(ObjectFixture, RecordsShareOwnership)
{
    CSmartPtr<CEOClientObjectData> a(new CTestPawn_Data);
    {
        CSmartPtr<CEOClientObjectData> b(a);
        // Copying and assigning both add an owner: a and b make 2, c makes 3. Leaving the block
        // releases b and c, which brings the count back to 1.
        EXPECT_EQ(a.GetRefCount(), 2);
        CSmartPtr<CEOClientObjectData> c;
        c = b;
        EXPECT_EQ(a.GetRefCount(), 3);
    }
    EXPECT_EQ(a.GetRefCount(), 1);
    CTestPawn* p = Make<CTestPawn>(5, kPawnClass);
    CTestPawn_Data d;
    d.m_hp = 31;
    d.m_pos = C3DVector(4, 5, 6);
    p->LoadFromData(d);
    EXPECT_EQ(p->m_hp, 31);
    // Loading a record also raises the member's change flag, not just its value.
    EXPECT_TRUE(p->m_hpChanged);
    EXPECT_EQ(p->m_position.GetPosition(), C3DVector(4, 5, 6));
}

TEST_F(ObjectFixture, IteratorVisitsAscendingIds)
{
    CEOClientIterBase empty(m.colls[1]);
    EXPECT_FALSE(empty.Next());
    EXPECT_EQ(empty.GetObjectA(), nullptr);

    // The ids are made out of order, and one has the top bit set. A signed comparison would put
    // 0x80000000 first instead of last.
    for (DWORD id : {9u, 2u, 0x80000000u, 5u}) Make<CTestPawn>(id, kPawnClass);
    CEOClientIterBase it(m.colls[0]);
    // The iterator starts before the first object, so Next must succeed before GetObjectA returns
    // anything.
    EXPECT_EQ(it.GetObjectA(), nullptr);
    EXPECT_EQ(it.GetOwner(), &m);
    std::vector<DWORD> seen;
    while (it.Next()) {
        seen.push_back(ObjectIdValue(it.GetID()));
        EXPECT_EQ(it.GetObjectA()->GetID(), it.GetID());
    }
    EXPECT_EQ(seen, (std::vector<DWORD>{2, 5, 9, 0x80000000u}));
    // Running off the end clears the current object, and further calls to Next keep returning
    // false.
    EXPECT_EQ(it.GetObjectA(), nullptr);
    EXPECT_FALSE(it.Next());
}

TEST_F(ObjectFixture, SubjectIndexEntriesGoWithTheirObject)
{
    CTestPawn* a = Make<CTestPawn>(5, kPawnClass);
    CTestPawn* b = Make<CTestPawn>(6, kPawnClass);
    m.colls[0].SubjectToObjectIndex_Insert(SSMACHINEID{7}, a);
    m.colls[0].SubjectToObjectIndex_Insert(SSMACHINEID{7}, b);
    CEOClientObject* out[4] = {};
    // The result is capped by the array size passed in: two objects match, but only one is
    // returned.
    EXPECT_EQ(m.colls[0].GetObjectsOf(SSMACHINEID{7}, out, 1), 1);
    EXPECT_EQ(m.colls[0].GetObjectsOf(SSMACHINEID{7}, out, 4), 2);
    // The entry exists under subject 7, so removing it under 8 finds nothing and returns false.
    EXPECT_FALSE(m.colls[0].SubjectToObjectIndex_Remove(SSMACHINEID{8}, a));
    m.destroyAnswer = {1};
    EXPECT_EQ(a->Destroy(), EO_SUCCESS);
    EXPECT_EQ(m.colls[0].GetObjectsOf(SSMACHINEID{7}, out, 4), 1);
    // Destroying a takes its index entry along, leaving b as the first result.
    EXPECT_EQ(out[0], b);
    // A move carries the index entry to the new collection: subject 7 then finds nothing in
    // collection 0 and one object in collection 1.
    EXPECT_EQ(m.MoveObject(MakeObjectId(6), 1), EO_SUCCESS);
    EXPECT_EQ(m.colls[0].GetObjectsOf(SSMACHINEID{7}, out, 4), 0);
    EXPECT_EQ(m.colls[1].GetObjectsOf(SSMACHINEID{7}, out, 4), 1);
}

TEST_F(ObjectFixture, DumpAndDescription)
{
    CTestPawn* p = Make<CTestPawn>(5, kPawnClass, 0, 0xFFFFFFFF);
    p->m_name = "kim";
    CDumpContext dc;
    p->Dump(dc);
    // The subject is printed as a signed number, so 0xFFFFFFFF appears as -1. Texts are quoted.
    EXPECT_EQ(dc.GetText(), "hp = 100\nname = \"kim\"\n"
                            "position = (pos=(0.000000,0.000000,0.000000),vel=(0.000000,0.000000,0.000000))\n"
                            "ID=5, Subject=-1\n");
    ObjectDesc desc;
    // Starting with 20 entries shows that DescribeMembers sets the size itself: 3 remain, one for
    // each dumped member.
    desc.members.resize(20);
    p->DescribeMembers(desc);
    ASSERT_EQ(desc.members.size(), 3u);
    EXPECT_STREQ(desc.className, "CTestPawn");
    EXPECT_EQ(desc.id, MakeObjectId(5));
    EXPECT_EQ(desc.members[0].name, g_pawnHp);
    EXPECT_EQ(desc.members[1].valueText, "\"kim\"");
}

} // namespace
