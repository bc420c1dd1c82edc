// Values from the server that cannot be what they claim are refused before
// anything is allocated or stored; texts behave as members need.
#include "ReplicaTestSupport.h"

namespace replica_test {
namespace {

struct CountCase {
    const char* what;
    WORD classId;
    Bytes body; // an update body whose count claims more than follows
};

// GoogleTest finds this overload through the argument's type, so a failing row is reported by its
// name and not as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.what; }

class OverlongCounts : public ::testing::TestWithParam<CountCase> {};

// The whole state is serialised before and after the failed read. Equal bytes show that the member
// named in the update kept its old value and took no part of the refused data.
TEST_P(OverlongCounts, AreRefusedAndLeaveTheMemberAsItWas)
{
    std::unique_ptr<CEOClientObject> o(CreateObject(GetParam().classId));
    const Bytes before = FullState(*o, true);
    CSSPacket p = LoadPacket(GetParam().body);
    // The packet's end-of-data exception, or the engine's own for an id count it
    // cannot hold.
    EXPECT_THROW(o->ReadUpdate(p), CException);
    EXPECT_EQ(FullState(*o, true), before);
}

// A body opens with a member index, then a count or text length. In the first row 3 appearance
// codes of two bytes need 6 bytes, but 2 + 2 + 1 = 5 follow, the last being Furniture's end mark
// 20. The names become test names, so they must be unique and made of letters, digits and
// underscores.
const CountCase kCounts[] = {
    {"appearance_count_beyond_the_message", 1003, B().u8(13).i32(3).u16(1).u16(2).u8(20)},
    {"appearance_count_of_two_billion", 1003, B().u8(13).i32(0x7FFFFFFF).u8(20)},
    {"appearance_negative_count", 1003, B().u8(13).i32(-1).u8(20)},
    {"contained_ids_beyond_the_message", 1003, B().u8(8).i32(1000).u32(1).u8(20)},
    {"havings_beyond_the_message", 1000, B().u8(8).i32(2).i32(1).u8(15)},
    {"wearing_codes_beyond_the_message", 1001, B().u8(1).i32(1).zeros(15)},
    {"skills_count_negative", 1001, B().u8(20).i32(-5).u8(21)},
    {"inventory_count_beyond_the_message", 1001, B().u8(0).i32(0x10000000).u8(21)},
    {"sales_beyond_the_message", 1005, B().u8(5).i32(2).u32(1).u8(11)},
    {"fresh_sales_beyond_the_message", 1005, B().u8(6).i32(2).u16(1).i32(1).u16(2).u8(11)},
    {"deal_items_beyond_the_message", 1011, B().u8(2).i32(3).u32(1).u32(2).u8(10)},
    {"text_longer_than_the_message", 1000, B().u8(10).u16(50).raw(Bytes(10, 'a'))},
};

INSTANTIATE_TEST_SUITE_P(Members, OverlongCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST(Texts, AReceivedEmptyTextEmptiesTheMember)
{
    Furniture f;
    ReadUpdate(f, B().u8(1).text("owner").u8(17).text("http://x").u8(18).text("R01").u8(20));
    ASSERT_STREQ(f.GetOwnerUser(), "owner");
    ReadUpdate(f, B().u8(1).text("").u8(17).text("").u8(18).text("").u8(20));
    EXPECT_STREQ(f.GetOwnerUser(), "");
    EXPECT_STREQ(f.GetURLLink(), "");
    // The filler proves that GetWarpTo writes the buffer even for an empty code. Eleven chars hold
    // the longest code, ten, and its terminator.
    char code[11] = "junk";
    EXPECT_STREQ(f.GetWarpTo(code), "");
    // A full state does the same.
    PlayerCast p;
    // A non-empty text goes in first, so that the empty one in the full state has something to
    // replace.
    ReadUpdate(p, B().u8(11).text("No PublicInfo").u8(15));
    CSSPacket state = LoadPacket(FreshState(1000));
    p.SerializeState(state, false);
    EXPECT_STREQ(p.GetPubInform(), "");
}

TEST(Texts, ARoomCodeOfTenIsKeptWholeAndOfElevenFailsAfterItsTenth)
{
    Furniture f;
    ReadUpdate(f, B().u8(18).text("ABCDEFGHIJ").u8(20));
    char code[11];
    EXPECT_STREQ(f.GetWarpTo(code), "ABCDEFGHIJ");

    // Member 19 follows the eleven-character code with the value 5, so a read that carried on
    // after the failure would show in m_moneyAmount.
    CSSPacket p = LoadPacket(B().u8(18).text("abcdefghijK").u8(19).i32(5).u8(20));
    try {
        f.ReadUpdate(p);
        ADD_FAILURE() << "an over-long room code must fail the read";
    } catch (const CKWException& e) {
        EXPECT_STREQ(e.what(), "경고.. CFLString이 수용하기에는 너무 긴 문자열을 읽었음");
    }
    EXPECT_STREQ(f.GetWarpTo(code), "abcdefghij");
    EXPECT_EQ(p.GetPoint(), 1 + 2 + 11); // the whole text was passed over
    EXPECT_EQ(f.m_moneyAmount.value, 0); // members after it are not read

    WarpGate g;
    CSSPacket q = LoadPacket(B().u8(4).text(std::string(300, 'x')).u8(6));
    EXPECT_THROW(g.ReadUpdate(q), CKWException);
    EXPECT_EQ(g.m_warpTo.value.GetLength(), 10);
}

TEST(Texts, ARoomCodeSetLocallyIsCutToTen)
{
    WarpGate g;
    // Set locally, thirteen characters are shortened without an exception, where the same excess
    // in a received update throws.
    g.SetWarpTo(CBuildingRoomCode("0123456789ABC"));
    char code[11];
    EXPECT_STREQ(g.GetWarpTo(code), "0123456789");
    EXPECT_EQ(WriteChanges(g).bytes, B().u8(4).text("0123456789").u8(6).bytes);
}

TEST(Ids, DuplicateIdsInASetAreDroppedOnRead)
{
    Furniture f;
    // The second 3 is dropped and the read goes on, leaving 3 and 7.
    ReadUpdate(f, B().u8(8).i32(3).u32(3).u32(7).u32(3).u8(20));
    EXPECT_EQ(f.GetContained().GetCount(), 2);
}

} // namespace
} // namespace replica_test
