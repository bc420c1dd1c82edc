// The replicated id set: change tracking and its announce section.
#include <gtest/gtest.h>

#include "ReplicaBytes.h"
#include "radedoziraze/EOIdSet.h"
#include "radedoziraze/KWSocket.h"

using namespace replica_test;

namespace {
EOOBJECTID Id(DWORD v) { return MakeObjectId(v); }

// Clearing the announce state drops the pending adds, so the set looks as if its members had
// already been announced. Without that, the expected sections would also contain the setup.
CEOClientObjectSet SetOf(std::initializer_list<DWORD> values)
{
    CEOClientObjectSet s;
    for (DWORD v : values) s.Add(Id(v));
    s.ClearAnnounce();
    return s;
}

// The flag tells whether there was anything to send besides the end byte 5. Writing does not use
// up the pending changes, because the set is const; ClearAnnounce does that separately.
Bytes Announce(const CEOClientObjectSet& s, bool* said = nullptr)
{
    CSSPacket p(CSSPacket::modeStore);
    const bool r = s.WriteAnnounce(p);
    if (said) *said = r;
    return PacketBytes(p);
}

// Plays the receiver: fills a set with the starting ids, applies one section and returns the ids
// that result.
std::set<DWORD> Read(std::set<DWORD> start, const Bytes& section)
{
    CEOClientObjectSet s;
    for (DWORD v : start) s.Add(Id(v));
    CSSPacket p = LoadPacket(section);
    s.ReadAnnounce(p);
    return s.GetAll();
}
} // namespace

TEST(EOIdSet, ChangesCancelOut)
{
    CEOClientObjectSet s = SetOf({1});
    s.Add(Id(5));
    EXPECT_TRUE(s.Remove(Id(5)));
    EXPECT_TRUE(s.IsAnnounceEmpty());
    s.Remove(Id(1));
    // Removing and re-adding an announced id cancels out, just as adding and removing a new one
    // does above.
    s.Add(Id(1));
    EXPECT_TRUE(s.IsAnnounceEmpty());
    EXPECT_TRUE(s.Find(Id(1)));
    EXPECT_FALSE(s.Add(Id(1)));
    EXPECT_FALSE(s.Remove(Id(9)));
    const EOOBJECTID many[] = {Id(2), Id(3), Id(2)};
    // The count is of real changes, so the repeated 2 is not counted again: three ids, two adds.
    EXPECT_EQ(s.Add(many, 3), 2);
    EXPECT_EQ(s.Add(many, 0), 0);
    EXPECT_EQ(s.Remove(many, 3), 2);
    EXPECT_EQ(s.Remove(many, -1), 0);
    EOOBJECTID out[2] = {};
    s.Add(Id(0x90000000));
    EXPECT_EQ(s.GetData(out, 2), 2);
    EXPECT_EQ(out[0], Id(1));
    EXPECT_EQ(out[1], Id(0x90000000)); // ascending as unsigned
}

TEST(EOIdSet, AnnounceForms)
{
    bool said = true;
    // With nothing pending, the section is only the end byte.
    EXPECT_EQ(Announce(SetOf({1, 2}), &said), Bytes{5});
    EXPECT_FALSE(said);

    CEOClientObjectSet added = SetOf({1});
    added.Add(Id(2));
    EXPECT_EQ(Announce(added, &said), Cat({{2}, Le32(1), Le32(2), {5}}));
    EXPECT_TRUE(said);

    CEOClientObjectSet removed = SetOf({1, 2, 3});
    // Two removals against one remaining member still go out as a removal part. The comparison
    // with the set's size shows up below, where adds and removals are mixed.
    removed.Remove(Id(3));
    removed.Remove(Id(1));
    EXPECT_EQ(Announce(removed), Cat({{3}, Le32(2), Le32(1), Le32(3), {5}}));

    // Add 2, Add 3, Remove 1 on {1}: 2 + 1 >= 2, so the whole set goes.
    CEOClientObjectSet full = SetOf({1});
    full.Add(Id(3));
    full.Add(Id(2));
    full.Remove(Id(1));
    EXPECT_EQ(Announce(full), Cat({{4}, Le32(2), Le32(2), Le32(3), {5}}));

    // Both kinds, fewer changes than members: both parts, adds first.
    CEOClientObjectSet both = SetOf({1, 2, 3, 4, 5});
    both.Add(Id(6));
    both.Remove(Id(2));
    // Two changes against five members (1, 3, 4, 5, 6), so the parts are sent instead of the whole
    // set.
    EXPECT_EQ(Announce(both), Cat({{2}, Le32(1), Le32(6), {3}, Le32(1), Le32(2), {5}}));

    CEOClientObjectSet cleared = SetOf({1, 2});
    cleared.RemoveAll();
    EXPECT_EQ(Announce(cleared, &said), (Bytes{1, 5}));
    EXPECT_TRUE(said);
    cleared.ClearAnnounce();
    EXPECT_TRUE(cleared.IsAnnounceEmpty());

    CEOClientObjectSet empty;
    // Clearing a set that is already empty changes nothing and leaves no clear to announce.
    empty.RemoveAll();
    EXPECT_FALSE(empty.IsCleared());
}

// A clearing followed by later changes must still clear the receiver; otherwise it
// keeps ids the owner dropped.
TEST(EOIdSet, ChangesAfterAClearingKeepTheClear)
{
    CEOClientObjectSet owner = SetOf({1, 2});
    owner.RemoveAll();
    owner.Add(Id(7));
    owner.Add(Id(8));
    // Adding and removing 8 cancels out even after a clear, so only 7 is left to add.
    owner.Remove(Id(8));
    const Bytes section = Announce(owner);
    // The clear must come before the adds; the other way round, the receiver would wipe out 7 as
    // well.
    EXPECT_EQ(section, Cat({{1}, {2}, Le32(1), Le32(7), {5}}));
    EXPECT_EQ(Read({1, 2}, section), (std::set<DWORD>{7}));
    EXPECT_EQ(Read({1, 2}, section), owner.GetAll());
}

TEST(EOIdSet, ChangesAfterAWholeReadKeepTheFullForm)
{
    CEOClientObjectSet relay;
    CSSPacket in = LoadPacket(Cat({Le32(2), Le32(4), Le32(3)}));
    in >> relay;
    // Reading the whole form counts as a pending change, so a relay passes the contents on.
    EXPECT_FALSE(relay.IsAnnounceEmpty());
    EXPECT_EQ(Announce(relay), Cat({{4}, Le32(2), Le32(3), Le32(4), {5}}));
    relay.Add(Id(9));
    // One add against three members would otherwise fit an add part. The full form must stay,
    // because a receiver still holding 1 would not drop it on an add alone.
    EXPECT_EQ(Announce(relay), Cat({{4}, Le32(3), Le32(3), Le32(4), Le32(9), {5}}));
    EXPECT_EQ(Read({1}, Announce(relay)), relay.GetAll());
}

TEST(EOIdSet, ReadingAnnounces)
{
    EXPECT_EQ(Read({4}, Cat({{2}, Le32(1), Le32(9), {3}, Le32(1), Le32(4), {5}})), (std::set<DWORD>{9}));
    EXPECT_EQ(Read({4, 5}, Cat({{1}, {2}, Le32(1), Le32(6), {5}})), (std::set<DWORD>{6}));
    EXPECT_EQ(Read({4}, Cat({{4}, Le32(2), Le32(1), Le32(2), {5}})), (std::set<DWORD>{1, 2}));
    // Removing an id the receiver does not hold is ignored without an error.
    EXPECT_EQ(Read({4}, Cat({{3}, Le32(1), Le32(8), {5}})), (std::set<DWORD>{4}));

    // Reading changes only the ids, not the receiver's own announce state.
    CEOClientObjectSet s = SetOf({4});
    s.Add(Id(10));
    CSSPacket p = LoadPacket(Cat({{1}, {5}}));
    s.ReadAnnounce(p);
    EXPECT_EQ(s.GetSize(), 0);
    // The received clear empties the ids, but the receiver's own pending add of 10 remains.
    EXPECT_EQ(s.GetAdded(), (std::set<DWORD>{10}));
}

TEST(EOIdSet, BadSectionsRaiseAndKeepWhatWasApplied)
{
    CEOClientObjectSet s = SetOf({4});
    // The add part is complete, but 6 is not a known part. By then 9 has already been applied, and
    // it is not rolled back.
    CSSPacket p = LoadPacket(Cat({{2}, Le32(1), Le32(9), {6}}));
    try {
        s.ReadAnnounce(p);
        FAIL();
    } catch (const CKWException& e) {
        EXPECT_STREQ(e.what(), "Invalid Object Set replication data found!");
    }
    EXPECT_EQ(s.GetAll(), (std::set<DWORD>{4, 9}));

    for (const Bytes& bad :
         {Bytes{2}, Cat({{2}, Le32(2), Le32(1)}), Cat({{4}, Le32(0xFFFFFFFF)}), Cat({{2}, Le32(0)})}) {
        // The sections lack a count, an id, the promised ids or the end byte. In the full form
        // with the huge count, id 4 must survive, so the old contents may not be dropped before
        // the read succeeds.
        CEOClientObjectSet t = SetOf({4});
        CSSPacket q = LoadPacket(bad);
        EXPECT_THROW(t.ReadAnnounce(q), CException);
        EXPECT_TRUE(t.Find(Id(4)));
    }
}

TEST(EOIdSet, WholeForm)
{
    CEOClientObjectSet s = SetOf({9, 1});
    CSSPacket out(CSSPacket::modeStore);
    out << s;
    // The whole form is a count and the ascending ids, with no part marker and no end byte.
    EXPECT_EQ(PacketBytes(out), Cat({Le32(2), Le32(1), Le32(9)}));
    CEOClientObjectSet copy(s);
    EXPECT_EQ(copy.GetAll(), s.GetAll());
}
