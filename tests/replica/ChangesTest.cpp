// The change writer: which local changes go back to the server, in which bytes,
// when, and with which send type.
#include "ReplicaTestSupport.h"

namespace replica_test {
namespace {

// ---- change lists of single objects ------------------------------------------------

template <class T>
bool SetByName(CEOClientObject& o, const char* const& name, const T& value)
{
    // SetMemberValue compares T with the member's own type, so callers must spell it out, as in
    // DWORD{0x160000} or LONG{250}; a plain int literal would pass the wrong type_info and be
    // refused.
    return o.SetMemberValue(typeid(T), name, &value);
}

TEST(Changes, AnUnchangedObjectWritesOnlyTheEndMarkAndReportsNothing)
{
    // The end mark is one past the class's last wire index, so it differs from class to class and
    // must move when a class gains or loses a wire member.
    const struct {
        WORD classId;
        BYTE endMark;
    } cases[] = {{1000, 15}, {1001, 21}, {1002, 10}, {1003, 20}, {1004, 5},  {1005, 11}, {1006, 7},  {1007, 12},
                 {1008, 6},  {1009, 11}, {1010, 12}, {1011, 10}, {1012, 10}, {1013, 10}, {1014, 10}, {1015, 10}};
    for (const auto& c : cases) {
        std::unique_ptr<CEOClientObject> o(CreateObject(c.classId));
        // Frames run before the write so that elapsed time alone is shown to open no send window.
        for (int frame = 0; frame < 5; ++frame) o->OnFrame(100);
        const Changes w = WriteChanges(*o);
        EXPECT_EQ(w.bytes, Bytes{c.endMark}) << c.classId;
        EXPECT_FALSE(w.changed) << c.classId;
        EXPECT_FALSE(w.reliable) << c.classId;
    }
}

TEST(Changes, WrittenInMemberIndexOrderWhateverTheOrderOfTheSets)
{
    // The container, member 6, is set before the type, member 5, yet the type comes first in the
    // bytes. The server's reader and these expectations depend on index order, not on call order.
    Money m;
    EXPECT_TRUE(SetByName(m, nm::container, MakeObjectId(0x44)));
    EXPECT_TRUE(SetByName(m, nm::type, DWORD{0x160000}));
    Changes w = WriteChanges(m);
    EXPECT_EQ(w.bytes, B().u8(5).u32(0x160000).u8(6).u32(0x44).u8(7).bytes);
    EXPECT_TRUE(w.changed);
    EXPECT_TRUE(w.reliable);
    // Sent once: the copy now holds the value.
    EXPECT_EQ(WriteChanges(m).bytes, Bytes{7});

    Flower f;
    f.SetOdtHarvestingTime(COleDateTime(3.25));
    f.SetSeed(TRUE);
    EXPECT_EQ(WriteChanges(f).bytes, B().u8(3).i32(1).u8(7).f64(3.25).u8(12).bytes);

    Furniture u;
    u.SetURLLink("http://a");
    EXPECT_TRUE(SetByName(u, nm::price, LONG{250}));
    EXPECT_EQ(WriteChanges(u).bytes, B().u8(10).i32(250).u8(17).text("http://a").u8(20).bytes);

    Building b;
    b.SetName("Hall");
    EXPECT_EQ(WriteChanges(b).bytes, B().u8(0).text("Hall").u8(5).bytes);
}

TEST(Changes, ASetBackToTheSynchronisedValueIsNotSentAndStaysPending)
{
    SkinCream s;
    // The received 12 becomes the synchronised value. Setting 12 again raises the changed flag,
    // but the writer compares values and emits just the end mark, leaving the flag up. Setting 13
    // makes a real difference, so it is written and the flag drops. A raised flag therefore means
    // "was set", not "must be sent".
    ReadUpdate(s, B().u8(9).u32(12).u8(10));
    s.SetContainer(MakeObjectId(12));
    EXPECT_EQ(WriteChanges(s).bytes, Bytes{10});
    EXPECT_TRUE(s.m_container.changed);
    s.SetContainer(MakeObjectId(13));
    EXPECT_EQ(WriteChanges(s).bytes, B().u8(9).u32(13).u8(10).bytes);
    EXPECT_FALSE(s.m_container.changed);
}

TEST(Changes, VectorsAndSetsDifferByLengthOrElement)
{
    Furniture f;
    // A fresh appearance is already empty, so setting an empty one makes no difference to send.
    // Later steps compare with the list last written: {1, 2} again is silent, while {1, 3} has the
    // same length but differs in its second element.
    f.SetTextureSet(CAppearance{});
    EXPECT_EQ(WriteChanges(f).bytes, Bytes{20});
    f.SetTextureSet(CAppearance{1, 2});
    EXPECT_EQ(WriteChanges(f).bytes, B().u8(13).i32(2).u16(1).u16(2).u8(20).bytes);
    f.SetTextureSet(CAppearance{1, 2});
    EXPECT_EQ(WriteChanges(f).bytes, Bytes{20});
    f.SetTextureSet(CAppearance{1, 3});
    EXPECT_EQ(WriteChanges(f).bytes, B().u8(13).i32(2).u16(1).u16(3).u8(20).bytes);

    DealSession d;
    ReadUpdate(d, B().u8(2).i32(2).u32(5).u32(6).u8(10));
    // Both sets hold the ids 5 and 6, and only the order differs. The comparison goes element by
    // element, so the swapped set counts as a change and is sent whole.
    EOOBJECTIDSET same, swapped;
    same.Add(MakeObjectId(5));
    same.Add(MakeObjectId(6));
    swapped.Add(MakeObjectId(6));
    swapped.Add(MakeObjectId(5));
    EXPECT_TRUE(SetByName(d, nm::itemList1, same));
    EXPECT_EQ(WriteChanges(d).bytes, Bytes{10});
    EXPECT_TRUE(SetByName(d, nm::itemList1, swapped));
    EXPECT_EQ(WriteChanges(d).bytes, B().u8(2).i32(2).u32(6).u32(5).u8(10).bytes);
}

TEST(Changes, DealConfirmationIsWrittenOnceAndItsFlagCleared)
{
    DealSession d;
    // Receiving false first fixes the synchronised value, so the later true is a certain
    // difference.
    ReadUpdate(d, B().u8(9).u8(0).u8(10));
    EXPECT_TRUE(SetByName(d, nm::confirmed2, true));
    EXPECT_EQ(WriteChanges(d).bytes, B().u8(9).u8(1).u8(10).bytes);
    EXPECT_FALSE(d.m_confirmed2.changed);
    EXPECT_EQ(WriteChanges(d).bytes, Bytes{10});
}

TEST(Changes, RoomCodesAndRodTypesAreSentOnlyWhenTheyDiffer)
{
    WarpGate g;
    ReadUpdate(g, B().u8(4).text("R0001").u8(6));
    g.SetWarpTo("R0001");
    EXPECT_EQ(WriteChanges(g).bytes, Bytes{6});
    g.SetWarpTo("R0002");
    EXPECT_EQ(WriteChanges(g).bytes, B().u8(4).text("R0002").u8(6).bytes);

    FishingRod r;
    // As with the room code above, the received value is the one compared against: 0x50001 set
    // again stays silent, 0x50002 is sent.
    ReadUpdate(r, B().u8(2).u32(0x50001).u8(11));
    EXPECT_TRUE(SetByName(r, nm::type, DWORD{0x50001}));
    EXPECT_EQ(WriteChanges(r).bytes, Bytes{11});
    EXPECT_TRUE(SetByName(r, nm::type, DWORD{0x50002}));
    EXPECT_EQ(WriteChanges(r).bytes, B().u8(2).u32(0x50002).u8(11).bytes);
}

// ---- throttles -------------------------------------------------------------------------

// The frames (1-based, 100 ms each) in which the change writer sends member 0.
std::vector<int> AzSendFrames(PlayerCast& p, int frames, bool keepTurning)
{
    std::vector<int> sent;
    for (int frame = 1; frame <= frames; ++frame) {
        // The frame number serves as the facing, so each frame brings a value different from the
        // one before, starting at 1 and not at the default 0.
        if (keepTurning) p.SetAz(static_cast<float>(frame));
        // The countdowns must advance before the write, because the writer consults them to decide
        // whether the member is due.
        p.OnFrame(100);
        const Changes w = WriteChanges(p);
        // A lone end mark has size 1 and is skipped. In a longer update the first byte is the
        // lowest member index written, so 0 means the facing is there.
        if (w.bytes.size() > 1 && w.bytes[0] == 0) sent.push_back(frame);
    }
    return sent;
}

TEST(Throttle, AChangedFacingIsSentTwiceHalfASecondApartThenNoMore)
{
    PlayerCast p;
    p.SetAz(1.0f);
    // Frames 1 and 7 lie 600 ms apart. A third send would fall due in frame 13, so 30 frames are
    // ample to show that the window has closed by then.
    EXPECT_EQ(AzSendFrames(p, 30, false), (std::vector<int>{1, 7}));
}

TEST(Throttle, TheSameFacingOpensNoWindow)
{
    PlayerCast p;
    // Zero is the facing a fresh player already holds, so this set changes nothing and starts no
    // sending.
    p.SetAz(0.0f);
    EXPECT_TRUE(AzSendFrames(p, 10, false).empty());
}

TEST(Throttle, AFacingThatKeepsChangingIsSentOncePerInterval)
{
    PlayerCast p;
    // Sends keep the six-frame step, 1, 7, 13, 19, since each new value keeps the window open but
    // does not shorten the wait between sends.
    EXPECT_EQ(AzSendFrames(p, 20, true), (std::vector<int>{1, 7, 13, 19}));
}

TEST(Throttle, TheSentBytesCarryTheCurrentValue)
{
    PlayerCast p;
    p.SetVaz(0.5f);
    p.OnFrame(100);
    const Changes w = WriteChanges(p);
    EXPECT_EQ(w.bytes, B().u8(1).f32(0.5f).u8(15).bytes);
    EXPECT_TRUE(w.reliable);
}

TEST(Throttle, MerchantCountdownsRunButNothingIsEverSent)
{
    Merchant m;
    for (int i = 0; i < 50; ++i) m.OnFrame(100);
    // Fifty frames of 100 ms take the countdown from 0 to -5000. It runs on below zero, while the
    // window countdown stops at 0.
    EXPECT_EQ(m.m_az.throttle.sendCountdown, -5000);
    EXPECT_EQ(m.m_actionIndex.throttle.windowCountdown, 0);
    EXPECT_EQ(WriteChanges(m).bytes, Bytes{11});
}

TEST(Throttle, TheSendCountdownStopsAtItsFloorInsteadOfWrapping)
{
    Merchant m;
    // Taking 100 from INT_MIN + 50 would pass the lowest int, so the result is held at INT_MIN.
    // The second frame length exceeds INT_MAX; read as a signed int it would be -1 and push the
    // countdown up.
    m.m_az.throttle.sendCountdown = INT_MIN + 50;
    m.OnFrame(100);
    EXPECT_EQ(m.m_az.throttle.sendCountdown, INT_MIN);
    m.OnFrame(0xFFFFFFFFu);
    EXPECT_EQ(m.m_az.throttle.sendCountdown, INT_MIN);
    EXPECT_EQ(m.m_az.throttle.windowCountdown, 0);
}

// ---- through the manager ------------------------------------------------------------------

TEST(ChangesThroughManager, ThePlayersChangesGoReliablyWithTheUpdateHeader)
{
    TestStage stage;
    ASSERT_TRUE(stage.Start());
    // The object is created with 7 as the last argument and its changes are sent. The mirrored
    // player further down is created with 9 and sends none.
    ASSERT_TRUE(stage.Recv(CreateMessage(0x30, 1000, 1, FreshState(1000), 7)));
    PlayerCast* p = stage.Object<PlayerCast>(0x30);
    ASSERT_NE(p, nullptr);
    p->SetActionIndex(12);
    stage.UpdateFrame(100);
    ASSERT_EQ(stage.sent.size(), 1u);
    // The manager puts the message type 1 and the object id before the bytes the change writer
    // produced; send type 1 goes with its reliable flag.
    EXPECT_EQ(stage.sent[0].bytes, B().u8(1).u32(0x30).u8(4).i32(12).u8(15).bytes);
    EXPECT_EQ(stage.sent[0].sendType, 1u);
    stage.UpdateFrame(100);
    EXPECT_EQ(stage.sent.size(), 1u);
}

TEST(ChangesThroughManager, ADrivenPositionIsSentAheadByTheLatency)
{
    TestStage stage;
    ASSERT_TRUE(stage.Start());
    ASSERT_TRUE(stage.Recv(CreateMessage(0x31, 1000, 1, FreshState(1000), 7)));
    PlayerCast* p = stage.Object<PlayerCast>(0x31);
    const C3DVector pos(10, 0, 0), vel(1, 0, 0);
    p->Position().SetByLocal(&pos, &vel);
    stage.SetLatency(200);
    stage.UpdateFrame(100);
    ASSERT_EQ(stage.sent.size(), 1u);
    // The expected position is built in the same two steps as the real one, 10 + 0.1 and then +
    // 0.2 for the 200 ms latency, about 10.3. The bytes are compared exactly, so folding both
    // steps into one could change the last bit of the float.
    const float moved = 10.0f + 1.0f * (100 * 0.001f);
    const float ahead = moved + 1.0f * (200 * 0.001f);
    EXPECT_EQ(stage.sent[0].bytes, B().u8(1).u32(0x31).u8(14).vec(ahead, 0, 0).vec(1, 0, 0).u8(15).bytes);
    // On its announced path it is not sent again.
    stage.UpdateFrame(100);
    EXPECT_EQ(stage.sent.size(), 1u);
}

TEST(ChangesThroughManager, AMirroredPositionIsFollowedAndNeverSent)
{
    TestStage stage;
    ASSERT_TRUE(stage.Start());
    ASSERT_TRUE(stage.Recv(CreateMessage(0x32, 1000, 1, FreshState(1000), 9)));
    ASSERT_TRUE(stage.Recv(B().u8(1).u32(0x32).u8(14).vec(0, 0, 0).vec(2, 0, 0).u8(15)));
    PlayerCast* p = stage.Object<PlayerCast>(0x32);
    for (int i = 0; i < 10; ++i) stage.UpdateFrame(100);
    EXPECT_TRUE(stage.sent.empty());
    // Ten frames of 100 ms at speed 2 bring the position to 2.0. The follower's target lies a
    // further 0.1 s ahead, at 2.2, and the follower itself need only have started moving.
    EXPECT_NEAR(p->Position().GetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(p->Follower().GetTargetPosition().x, 2.0f + 2.0f * 0.1f, 1e-4f);
    EXPECT_GT(p->Follower().GetFollowerPosition().x, 0.0f);
}

} // namespace
} // namespace replica_test
