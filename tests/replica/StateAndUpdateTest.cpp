// Full states and update bodies against bytes written out from the member tables.
#include "RecordingReplicaHooks.h"
#include "ReplicaTestSupport.h"

namespace replica_test {
namespace {

// ---- full states ---------------------------------------------------------------

TEST(FullState, FreshPlayerCastIsItsMembersInWireOrder)
{
    PlayerCast p;
    // az, vaz, cameraFrom, cameraTo, actionIndex, avatarSex, skinType, two empty
    // vectors, three empty texts, privData, AvatarStatusFlags, position, velocity.
    const Bytes wire = B().f32(0)
                           .f32(0)
                           .vec(0, 0, 0)
                           .vec(0, 0, 0)
                           .i32(0)
                           .i32(0)
                           .i32(0)
                           .i32(0)
                           .i32(0)
                           .text("")
                           .text("")
                           .text("")
                           .u32(0)
                           .u32(0)
                           .vec(0, 0, 0)
                           .vec(0, 0, 0);
    // The members add up as 8 for the two angles, 24 for the camera vectors, 20 for five integers,
    // 6 for three empty texts, 8 for two ids or flags and 24 for position and velocity.
    ASSERT_EQ(wire.size(), 90u);
    EXPECT_EQ(FullState(p, false), wire);
    // Four different bytes make both the place and the byte order visible: the local member comes
    // ahead of the wire members as 04 03 02 01.
    p.m_lastPositionScopeUpdated.value = 0x01020304;
    EXPECT_EQ(FullState(p, true), B().u32(0x01020304).raw(wire).bytes);
}

TEST(FullState, PlayerCastReadsEveryMemberAndLeavesNoChangePending)
{
    // Non-default values show that each member really is read. The two vectors carry their count
    // first: 2, 10, 11 and then 1, -1.
    const Bytes state = B().f32(1.5f)
                            .f32(-0.25f)
                            .vec(1, 2, 3)
                            .vec(4, 5, 6)
                            .i32(7)
                            .i32(2)
                            .i32(3)
                            .i32(2)
                            .i32(10)
                            .i32(11)
                            .i32(1)
                            .i32(-1)
                            .text("kim")
                            .text("Kimmy")
                            .text("hello")
                            .u32(42)
                            .u32(0x80000001)
                            .vec(10, 20, 30)
                            .vec(1, 0, 0);
    PlayerCast p;
    CSSPacket in = LoadPacket(state);
    p.SerializeState(in, false);
    // The read point standing at the end shows that the reader took exactly the bytes of the
    // state, with none left over.
    EXPECT_EQ(in.GetPoint(), in.GetSize());
    EXPECT_EQ(p.GetAz(), 1.5f);
    EXPECT_EQ(p.GetVaz(), -0.25f);
    EXPECT_EQ(p.GetCameraTo(), C3DVector(4, 5, 6));
    EXPECT_EQ(p.GetActionIndex(), 7);
    EXPECT_EQ(p.GetAvatarSex(), 2);
    EXPECT_EQ(p.GetWearingItemTypes(), (LONG_VECTOR{10, 11}));
    EXPECT_EQ(p.GetHavings(), (LONG_VECTOR{-1}));
    EXPECT_STREQ(p.GetName(), "kim");
    EXPECT_STREQ(p.GetPubInform(), "hello");
    EXPECT_EQ(ObjectIdValue(p.GetPrivData()), 42u);
    EXPECT_EQ(p.GetAvatarStatusFlags(), 0x80000001u);
    // A position that came in through a full state is marked remote, unlike one given through
    // SetByLocal.
    EXPECT_EQ(p.Position().GetState(), CDRVector::stateRemote);
    EXPECT_EQ(p.Position().GetPosition(), C3DVector(10, 20, 30));
    // Written back, the same bytes; nothing is pending for the change writer.
    EXPECT_EQ(FullState(p, false), state);
    // 0x0F is index 15, one past the last member index 14, and serves as the end mark. A body
    // holding just that byte means loading flagged no member for sending.
    EXPECT_EQ(WriteChanges(p).bytes, Bytes{0x0F});
}

TEST(FullState, FreshFurnitureWithAndWithoutTheLocalTime)
{
    Furniture f;
    // The local time gets a value other than its default, so its absence from the first state and
    // its place at the front of the second can both be checked.
    f.m_lastUpdatedTime.value = COleDateTime(2.5);
    const Bytes wire = B().zeros(16)
                           .text("")
                           .u32(0)
                           .u32(0)
                           .vec(0, 0, 0)
                           .f32(0)
                           .u8(1)
                           .u32(0)
                           .i32(0)
                           .u32(0)
                           .i32(0)
                           .f32(100.0f)
                           .f64(0)
                           .i32(0)
                           .i32(0)
                           .i32(0)
                           .f64(0)
                           .text("")
                           .text("")
                           .i32(0);
    // The terms follow the members in wire order and come to 99 bytes. A slip in the hand-written
    // bytes shows up here, apart from any fault in the serializer.
    EXPECT_EQ(wire.size(), 16 + 2 + 4 + 4 + 12 + 4 + 1 + 4 + 4 + 4 + 4 + 4 + 8 + 4 + 4 + 4 + 8 + 2 + 2 + 4u);
    EXPECT_EQ(FullState(f, false), wire);
    EXPECT_EQ(FullState(f, true), B().f64(2.5).raw(wire).bytes);
}

TEST(FullState, FurnitureLocalTimeIsReadOnlyWhenAsked)
{
    Furniture f;
    f.m_lastUpdatedTime.value = COleDateTime(2.5);
    // The same 99 bytes are loaded twice. Without the local part the stored 2.5 must survive; with
    // eight bytes of 9.0 put in front, the reader must take them before the wire members.
    Bytes wire = FullState(f, false);
    CSSPacket a = LoadPacket(wire);
    f.SerializeState(a, false);
    EXPECT_EQ(f.m_lastUpdatedTime.value.m_dt, 2.5);
    CSSPacket b = LoadPacket(B().f64(9.0).raw(wire));
    f.SerializeState(b, true);
    EXPECT_EQ(f.m_lastUpdatedTime.value.m_dt, 9.0);
}

TEST(FullState, MemberRecordCarriesTheWireMembersThenIdAndSubject)
{
    RegisterClasses();
    Money m;
    m.m_amount = PlainMember<LONG>(5000);
    // The record comes back as a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<CEOClientObjectData> d(m.GetObjectData());
    ASSERT_TRUE(d);
    // Both values are set by hand on the record, and they end the block: 0x11 and 0x22 are the
    // last eight bytes written.
    d->m_id = MakeObjectId(0x11);
    d->m_subject = static_cast<SSMACHINEID>(0x22);
    CSSPacket out(CSSPacket::modeStore);
    d->Serialize(out);
    const Bytes expected = B().zeros(16).vec(0, 0, 0).u8(1).i32(5000).text("").u32(0).u32(0).u32(0x11).u32(0x22);
    EXPECT_EQ(PacketBytes(out), expected);
    // And read back into an empty record.
    Money_Data back;
    CSSPacket in = LoadPacket(expected);
    back.Serialize(in);
    EXPECT_EQ(back.amount, 5000);
    EXPECT_EQ(back.existIn, EXISTIN_WORLD);
    EXPECT_EQ(ObjectIdValue(back.m_id), 0x11u);
}

TEST(FullState, PlayerCastRecordHoldsPositionAndVelocityFromTheCurrentState)
{
    PlayerCast p;
    const C3DVector pos(1, 2, 3), vel(4, 5, 6);
    p.Position().SetByLocal(&pos, &vel);
    p.SetName("lee");
    PlayerCast_Data d;
    // The casts select the base class's assignment from a live object. It still fills the members
    // of the derived record, as the checks on position and name show.
    static_cast<CEOClientObjectData&>(d) = static_cast<CEOClientObject&>(p);
    EXPECT_EQ(d.position.position, pos);
    EXPECT_EQ(d.position.velocity, vel);
    EXPECT_STREQ(d.name, "lee");
    // A second player takes the members through LoadFromData: the position goes
    // through SetByLocal, so it announces at its next frame.
    PlayerCast q;
    q.LoadFromData(d);
    EXPECT_EQ(q.Position().GetPosition(), pos);
    EXPECT_EQ(q.Position().GetVelocity(), vel);
    EXPECT_STREQ(q.GetName(), "lee");
    // LoadFromData acts like a local edit and flags the name for sending, whereas reading a full
    // state with SerializeState leaves nothing pending.
    EXPECT_TRUE(q.m_name.changed);
}

TEST(FullState, CopyMembersFromCopiesLocalMembersAndRefusesOtherClasses)
{
    Clothing a, b;
    a.m_lastUpdatedTime.value = COleDateTime(4.0);
    a.m_price = PlainMember<LONG>(300);
    // Copying between two objects of one class succeeds and takes the local time along, although
    // that member is left out of a state written without local members.
    EXPECT_TRUE(b.CopyMembersFrom(&a));
    EXPECT_EQ(b.m_lastUpdatedTime.value.m_dt, 4.0);
    EXPECT_EQ(b.m_price.value, 300);
    TaroCard t;
    // A source of another class is refused through the return value, not by an exception.
    EXPECT_FALSE(t.CopyMembersFrom(&a));
}

TEST(FullState, ALoadedStateCallsNoHook)
{
    RecordingReplicaHooks hooks;
    for (WORD id = 1000; id <= 1015; ++id) {
        std::unique_ptr<CEOClientObject> o(CreateObject(id));
        Bytes state = FullState(*o, false);
        // A fresh inventory starts with a four-byte count of zero. Those bytes are cut off and
        // replaced by a count of 2 and the ids 4 and 5, because an empty list would not show
        // whether loading items calls the hook that an inventory update does.
        if (id == 1001) state = B().i32(2).u32(4).u32(5).raw(Bytes(state.begin() + 4, state.end())); // inventory
        CSSPacket in = LoadPacket(state);
        o->SerializeState(in, false);
        EXPECT_EQ(in.GetPoint(), in.GetSize()) << id;
    }
    // The total is taken after the loop, so one stray call from any of the sixteen classes fails
    // the test.
    EXPECT_EQ(hooks.Total(), 0);
}

TEST(FullState, ADetachedRecordTravelsAsClassIdThenItsBlock)
{
    RegisterClasses();
    // The leading 1008 is the class id, and the last two values, 0x51 and 0x61, are the record's
    // own id and subject. The members lie between them in wire order.
    const Bytes wire =
        B().u16(1008).raw(GuidBytes(Guid(3))).vec(1, 2, 3).u8(0).text("ann").text("R7").u32(9).u32(0x51).u32(0x61);
    CSmartPtr<CEOClientObjectData> record;
    CSSPacket in = LoadPacket(wire);
    in >> record;
    EXPECT_EQ(in.GetPoint(), in.GetSize());
    // The smart pointer is typed to the base record, so this cast checks that the class id in the
    // stream led to the right derived record.
    auto* gate = dynamic_cast<WarpGate_Data*>(record.Get());
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->DBCode, Guid(3));
    EXPECT_EQ(gate->position_position, C3DVector(1, 2, 3));
    EXPECT_STREQ(gate->ownerUser, "ann");
    EXPECT_STREQ(gate->warpTo, "R7");
    EXPECT_EQ(ObjectIdValue(gate->container), 9u);
    EXPECT_EQ(ObjectIdValue(gate->m_id), 0x51u);
    CSSPacket out(CSSPacket::modeStore);
    out << record;
    EXPECT_EQ(PacketBytes(out), wire);
    // A live gate takes the client-writable members from it, each marked changed.
    WarpGate g;
    g.LoadFromData(*gate);
    // Each member sent is its index byte and then its value: 1 position, 4 warpTo, 5 container,
    // and 6 closes the body. The owner, index 3, is missing from the body and stays empty in the
    // gate, although the record holds "ann".
    EXPECT_EQ(WriteChanges(g).bytes, B().u8(1).vec(1, 2, 3).u8(4).text("R7").u8(5).u32(9).u8(6).bytes);
    EXPECT_STREQ(g.GetOwnerUser(), "");
}

// ---- update bodies -----------------------------------------------------------------

struct UpdateCase {
    const char* what;
    WORD classId;
    Bytes body;
    std::map<std::string, int> hooks; // hook calls expected
    int consumed;                     // bytes read; -1 for all
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on
// failure; without it the parameter would be shown as raw bytes.
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.what; }

// The fixture adds nothing of its own; it exists to carry the UpdateCase parameter.
class UpdateBodies : public ::testing::TestWithParam<UpdateCase> {};

// The hooks have no stand-in: an update read with none installed stops the program
// naming them, so that a client that forgot them is found where it is wired.
TEST(UpdateHooks, NoneInstalledStopsNamingThem)
{
    // Clearing the hooks first makes the result independent of tests that ran earlier in the same
    // process.
    in_stage_client::SetReplicaHooks(nullptr);
    // The statement runs in a child process, so the stop does not end the test run. The expected
    // message is a regular expression, which is why its parentheses are escaped.
    EXPECT_DEATH(in_stage_client::GetReplicaHooks(),
                 "the replicated objects' hooks \\(SetReplicaHooks\\) was used before it was installed");
}

TEST_P(UpdateBodies, ReadAndCallTheirHooksOnce)
{
    const UpdateCase& c = GetParam();
    // The recorder has to exist before the update is read, since reaching for hooks with none
    // installed stops the program. Being declared first, it also outlives the object.
    RecordingReplicaHooks hooks;
    std::unique_ptr<CEOClientObject> o(CreateObject(c.classId));
    CSSPacket p = LoadPacket(c.body);
    o->ReadUpdate(p);
    // Comparing the whole map catches an unexpected hook or a second call as well as a missing
    // one.
    EXPECT_EQ(hooks.calls, c.hooks);
    EXPECT_EQ(p.GetPoint(), c.consumed < 0 ? static_cast<int>(c.body.size()) : c.consumed);
}

// A body is a run of index byte and value pairs closed by an end mark equal to the class's member
// count, such as 4, 7, 15 for a player. An index above the mark is skipped without a value. The
// reader also stops by itself after one index byte more than there are members: of twenty bytes of
// 16, a player reads sixteen, and of thirty bytes of 22, the private data reads twenty-two.
const UpdateCase kUpdateCases[] = {
    {"player action", 1000, B().u8(4).i32(7).u8(15), {{"PlayerCast::OnChange_actionIndex", 1}}, -1},
    {"player end mark only", 1000, B().u8(15), {}, -1},
    {"player index 16 reads no value",
     1000,
     B().u8(16).u8(4).i32(1).u8(15),
     {{"PlayerCast::OnChange_actionIndex", 1}},
     -1},
    {"player 17th index byte is never read", 1000, Bytes(20, 16), {}, 16},
    {"player position", 1000, B().u8(14).vec(1, 2, 3).vec(0, 0, 0).u8(15), {{"PlayerCast::OnChange_position", 1}}, -1},
    {"private inventory", 1001, B().u8(0).i32(1).u32(5).u8(21), {{"PlayerPrivData::ResetFlag", 1}}, -1},
    {"private level", 1001, B().u8(13).i32(5).u8(21), {}, -1},
    {"private 23rd index byte is never read", 1001, Bytes(30, 22), {}, 22},
    {"clothing existIn", 1002, B().u8(4).u8(0).u8(10), {}, -1},
    {"clothing durability", 1002, B().u8(6).f32(55.5f).u8(10), {{"Clothing::OnChange_durability", 1}}, -1},
    {"taro card owner", 1013, B().u8(8).text("ann").u8(10), {{"TaroCard::OnChange_ownerUser", 1}}, -1},
    {"money amount", 1006, B().u8(3).i32(5000).u8(7), {{"Money::OnChange_amount", 1}}, -1},
    {"flower state", 1007, B().u8(10).i32(3).u8(12), {}, -1},
    {"fish durability", 1010, B().u8(8).f32(55.5f).u8(12), {{"Fish::OnChange_durability", 1}}, -1},
    {"fish existIn", 1010, B().u8(5).u8(0).u8(12), {{"Fish::OnChange_existIn", 1}}, -1},
    {"furniture switch", 1003, B().u8(3).u32(1).u8(20), {{"Furniture::OnSwitchChanged", 1}}, -1},
    {"furniture vase fields",
     1003,
     B().u8(14).i32(2).u8(15).i32(3).u8(16).f64(1.0).u8(20),
     {{"Furniture::OnFieldChanged3", 1}, {"Furniture::OnFieldChanged2", 1}, {"Furniture::OnFieldChanged1", 1}},
     -1},
    {"furniture appearance", 1003, B().u8(13).i32(2).u16(1).u16(2).u8(20), {{"Furniture::OnPartsChanged", 1}}, -1},
    {"building type", 1004, B().u8(1).i32(3).u8(5), {}, -1},
    {"warp gate owner", 1008, B().u8(3).text("bo").u8(6), {{"WarpGate::OnChange_ownerUser", 1}}, -1},
    {"merchant az", 1005, B().u8(0).f32(1.0f).u8(11), {}, -1},
    {"fishing rod durability", 1009, B().u8(8).f32(50.0f).u8(11), {{"FishingRod::OnChange_durability", 1}}, -1},
    {"fishing rod position", 1009, B().u8(3).vec(1, 2, 3).u8(11), {{"FishingRod::OnChange_position_position", 1}}, -1},
    {"deal item list", 1011, B().u8(7).i32(2).u32(3).u32(4).u8(10), {}, -1},
};

INSTANTIATE_TEST_SUITE_P(Classes, UpdateBodies, ::testing::ValuesIn(kUpdateCases), [](const auto& testInfo) {
    // GoogleTest accepts just letters, digits and underscores in these names, so other characters
    // are replaced: "money amount" becomes money_amount. Two cases must still differ after the
    // replacement, because names have to be unique.
    std::string n = testInfo.param.what;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(Update, ReceivedValueSetsValueAndCopyButLeavesAPendingFlag)
{
    PlayerCast p;
    // The local edit leaves the member flagged. The received 9 then overwrites both the value and
    // the synced copy; with the two equal, the change writer finds nothing to send and emits the
    // end mark alone, even though the flag was still set.
    p.SetActionIndex(3);
    ReadUpdate(p, B().u8(4).i32(9).u8(15));
    EXPECT_EQ(p.m_actionIndex.value, 9);
    EXPECT_EQ(p.m_actionIndex.synced, 9);
    EXPECT_TRUE(p.m_actionIndex.changed);
    EXPECT_EQ(WriteChanges(p).bytes, Bytes{0x0F});
}

TEST(Update, ThrottledMemberStoresOnlyTheValue)
{
    Merchant m;
    // The countdowns get recognisable values so that any change made by the read would show. A
    // received value must not restart or use up the sending throttle.
    m.m_az.throttle.sendCountdown = -40;
    m.m_az.throttle.windowCountdown = 0;
    ReadUpdate(m, B().u8(0).f32(2.0f).u8(11));
    EXPECT_EQ(m.m_az.value, 2.0f);
    EXPECT_EQ(m.m_az.throttle.sendCountdown, -40);
    EXPECT_EQ(m.m_az.throttle.windowCountdown, 0);
}

TEST(Update, FreshSalesAreResizedToTheReceivedCount)
{
    Merchant m;
    // The list is a count of 2 followed by pairs of a 16-bit and a signed 32-bit number. The
    // second body has a count of 0, which must empty the list instead of leaving the old entries.
    ReadUpdate(m, B().u8(6).i32(2).u16(7).i32(-3).u16(8).i32(4).u8(11));
    EXPECT_EQ(m.GetFreshSales(), (CFreshSales{{7, -3}, {8, 4}}));
    ReadUpdate(m, B().u8(6).i32(0).u8(11));
    EXPECT_TRUE(m.GetFreshSales().empty());
}

TEST(Update, DealItemListIsReplacedAndNothingElseMoves)
{
    DealSession d;
    // A value other than the default is needed here; a fresh false could not show that the update
    // left this member alone.
    d.m_confirmed1 = PlainMember<bool>(true);
    ReadUpdate(d, B().u8(7).i32(2).u32(3).u32(4).u8(10));
    EOOBJECTIDSET expected;
    expected.Add(MakeObjectId(3));
    expected.Add(MakeObjectId(4));
    EXPECT_EQ(d.GetItemList2(), expected);
    EXPECT_TRUE(d.GetItemList1().IsEmpty());
    EXPECT_TRUE(d.m_confirmed1.value);
}

TEST(Update, MembersReadBeforeAShortBodyKeepTheirNewValues)
{
    PlayerCast p;
    // Index 4 arrives whole, but index 5 has two of its four value bytes. The read throws at that
    // point and does not roll back, so the caller is left with a partly updated object.
    CSSPacket in = LoadPacket(B().u8(4).i32(5).u8(5).u16(1));
    EXPECT_THROW(p.ReadUpdate(in), CKWSocketException);
    EXPECT_EQ(p.GetActionIndex(), 5);
    EXPECT_EQ(p.GetAvatarSex(), 0); // a half value is not stored
}

} // namespace
} // namespace replica_test
