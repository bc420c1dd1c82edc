// Object ids, id arrays, id sets and destroy results: behaviour and wire bytes.
#include <gtest/gtest.h>

#include <memory>

#include "ReplicaBytes.h"
#include "radedoziraze/EOObjectId.h"
#include "radedoziraze/KWSocket.h"

using namespace replica_test;

namespace {
EOOBJECTID Id(DWORD v) { return MakeObjectId(v); }

std::unique_ptr<EOOBJECTIDS> Ids(std::initializer_list<DWORD> values)
{
    auto ids = std::make_unique<EOOBJECTIDS>();
    // Writes the slots directly instead of calling Add, so duplicates survive: Ids({4, 4, 2})
    // really holds three entries.
    for (DWORD v : values) ids->m_ids[ids->m_count++] = Id(v);
    return ids;
}

std::vector<DWORD> Values(const EOOBJECTIDSET& set)
{
    std::vector<DWORD> out;
    for (EOOBJECTID id : set) out.push_back(ObjectIdValue(id));
    return out;
}
} // namespace

TEST(EOObjectIds, AddRemoveFindKeepOrder)
{
    auto ids = Ids({5, 7, 9});
    EXPECT_TRUE(ids->Add(Id(7)));
    EXPECT_EQ(ids->GetCount(), 3);
    EXPECT_EQ(ids->Find(Id(9)), 2);
    EXPECT_EQ(ids->Find(Id(4)), -1);
    EXPECT_TRUE(ids->Remove(Id(7)));
    EXPECT_FALSE(ids->Remove(Id(7)));
    // Removal closes the gap: 9 moves from index 2 to index 1, and equality compares by position.
    EXPECT_EQ(*ids, *Ids({5, 9}));
    EXPECT_FALSE(*Ids({5, 9}) == *Ids({9, 5}));
}

TEST(EOObjectIds, FullArrayRefusesEvenPresentIds)
{
    auto ids = std::make_unique<EOOBJECTIDS>();
    for (DWORD i = 1; i <= 5000; ++i) ASSERT_TRUE(ids->Add(Id(i)));
    // Id 1 is present, yet Add fails here, where a present id in an array with room returns true:
    // room is checked before duplicates.
    EXPECT_FALSE(ids->Add(Id(1)));
    EXPECT_FALSE(ids->Add(Id(9999)));
    EXPECT_EQ(ids->GetCount(), 5000);
}

TEST(EOObjectIds, CopyFromSetStopsWithExceptionAt5000)
{
    EOOBJECTIDSET set;
    for (DWORD i = 1; i <= 5001; ++i) set.Add(Id(i));
    set.AddTail(Id(3)); // a duplicate in the list is skipped, not counted
    auto ids = std::make_unique<EOOBJECTIDS>();
    try {
        ids->CopyFrom(set);
        FAIL() << "no exception";
    } catch (const CKWException& e) {
        EXPECT_STREQ(e.what(), "EOOBJECTIDS::CopyFrom failed because EOOBJECTIDS object has insufficient storage");
    }
    // The ids copied before the throw stay in the array in list order, so index 4999 holds id
    // 5000; nothing is rolled back.
    EXPECT_EQ(ids->GetCount(), 5000);
    EXPECT_EQ((*ids)[4999], Id(5000));
}

TEST(EOObjectIdSet, AddKeepsFirstPlaceAndCopiesKeepDuplicates)
{
    EOOBJECTIDSET set;
    set.Add(Id(3));
    set.Add(Id(7));
    EXPECT_TRUE(set.Add(Id(3)));
    EXPECT_EQ(Values(set), (std::vector<DWORD>{3, 7}));
    // AddTail skips the duplicate check that Add makes, which is how a set can come to hold 3, 7,
    // 3.
    set.AddTail(Id(3));
    EOOBJECTIDSET copy(set);
    EXPECT_EQ(Values(copy), (std::vector<DWORD>{3, 7, 3}));
    // Building from an array drops repeats, while the copy constructor above takes the list as it
    // is.
    EOOBJECTIDSET fromArray(*Ids({4, 4, 2}));
    EXPECT_EQ(Values(fromArray), (std::vector<DWORD>{4, 2}));
    // Only the first 3 goes; the one appended at the tail remains after 7.
    EXPECT_TRUE(set.Remove(Id(3)));
    EXPECT_EQ(Values(set), (std::vector<DWORD>{7, 3}));
}

TEST(EOObjectIdWire, GoldenBytes)
{
    CSSPacket p(CSSPacket::modeStore);
    // Ids are four bytes, low byte first. Arrays and sets put a four-byte count ahead of their
    // ids, and a destroy result puts a four-byte length ahead of one byte per entry.
    p << Id(0x11223344);
    p << *Ids({});
    p << *Ids({5, 0x80000001});
    EOOBJECTIDSET set;
    set.Add(Id(9));
    set.Add(Id(2));
    p << set;
    auto r = std::make_unique<EODESTROYRESULT>();
    r->m_length = 3;
    // Entry 1 is left alone, and the expected bytes count on it being zero in a new result.
    r->m_results[0] = 1;
    r->m_results[2] = 7;
    p << *r;
    const Bytes expected = Cat({{0x44, 0x33, 0x22, 0x11},
                                {0, 0, 0, 0},
                                {2, 0, 0, 0, 5, 0, 0, 0, 0x01, 0, 0, 0x80},
                                {2, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0},
                                {3, 0, 0, 0, 1, 0, 7}});
    EXPECT_EQ(PacketBytes(p), expected);

    CSSPacket in = LoadPacket(expected);
    EOOBJECTID id{};
    auto a = std::make_unique<EOOBJECTIDS>(), b = std::make_unique<EOOBJECTIDS>();
    EOOBJECTIDSET s;
    auto d = std::make_unique<EODESTROYRESULT>();
    in >> id >> *a >> *b >> s >> *d;
    EXPECT_EQ(id, Id(0x11223344));
    EXPECT_EQ(a->GetCount(), 0);
    EXPECT_EQ(*b, *Ids({5, 0x80000001}));
    EXPECT_EQ(Values(s), (std::vector<DWORD>{9, 2}));
    EXPECT_EQ(d->m_length, 3);
    EXPECT_EQ(d->m_results[2], 7);
}

TEST(EOObjectIdWire, SetReadDropsDuplicates)
{
    // The count says three ids, 3, 7 and 3; the set keeps two and writes a count of 2 back.
    CSSPacket in = LoadPacket(Cat({Le32(3), Le32(3), Le32(7), Le32(3)}));
    EOOBJECTIDSET set;
    set.Add(Id(99)); // emptied by the read
    in >> set;
    EXPECT_EQ(Values(set), (std::vector<DWORD>{3, 7}));
    CSSPacket out(CSSPacket::modeStore);
    out << set;
    EXPECT_EQ(PacketBytes(out), Cat({Le32(2), Le32(3), Le32(7)}));
}

// Counts and lengths from the network are checked before anything is stored: out
// of 0..5000, or more than the bytes that remain. The value stays as it was.
TEST(EOObjectIdWire, BadCountsAreRefusedBeforeStoring)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The cases must fail for ids and for result bytes alike. 0xFFFFFFFF is -1 as a signed count;
    // 5001 brings 20004 bytes, so only the limit can refuse it; and a count of 3 with two bytes
    // left is short of both 12 id bytes and 3 result bytes.
    const Case cases[] = {
        {"negative", Le32(0xFFFFFFFF)},
        {"5001", Cat({Le32(5001), Bytes(5001 * 4, 0)})},
        {"huge", Le32(0x7FFFFFFF)},
        {"more than remains", Cat({Le32(3), Bytes{1, 2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ids = Ids({42});
        CSSPacket p1 = LoadPacket(c.bytes);
        EXPECT_ANY_THROW(p1 >> *ids);
        EXPECT_EQ(*ids, *Ids({42}));

        auto r = std::make_unique<EODESTROYRESULT>();
        r->m_length = 1;
        CSSPacket p2 = LoadPacket(c.bytes);
        EXPECT_ANY_THROW(p2 >> *r);
        EXPECT_EQ(r->m_length, 1);

        EOOBJECTIDSET set;
        set.Add(Id(42));
        CSSPacket p3 = LoadPacket(c.bytes);
        if (std::string(c.what) != "5001") { // a set has no 5000 limit
            EXPECT_ANY_THROW(p3 >> set);
            EXPECT_EQ(Values(set), (std::vector<DWORD>{42}));
        }
    }
    // 5001 result bytes: out of range even though the bytes are there.
    CSSPacket p = LoadPacket(Cat({Le32(5001), Bytes(5001, 1)}));
    auto r = std::make_unique<EODESTROYRESULT>();
    EXPECT_THROW(p >> *r, CKWException);
}

TEST(EOObjectIdWire, ShortIdIsRefused)
{
    CSSPacket p = LoadPacket({1, 2, 3});
    EOOBJECTID id = Id(5);
    // Three bytes cannot fill an id; the read throws and leaves the old id whole.
    EXPECT_THROW(p >> id, CKWSocketException);
    EXPECT_EQ(id, Id(5));
}
