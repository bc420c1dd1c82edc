// The dump family's texts, and GUIDs in text and in packets.
#include <gtest/gtest.h>

#include "ReplicaBytes.h"
#include "radedoziraze/KWDump.h"
#include "radedoziraze/KWGuid.h"
#include "radedoziraze/KWSocket.h"

using namespace replica_test;

namespace {
// The output starts with old text, so each expectation also checks that Dump replaces the string
// instead of appending to it.
template <typename T>
std::string D(const T& v)
{
    CString out("previous text");
    Dump(out, v);
    return out.str();
}

const _GUID kGuid{0x6B29FC40, 0xCA47, 0x1067, {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}};
} // namespace

TEST(KWDump, NumbersAndTexts)
{
    EXPECT_EQ(D(static_cast<unsigned char>(200)), "200");
    EXPECT_EQ(D(static_cast<char>(-56)), "-56");
    EXPECT_EQ(D(static_cast<short>(-3)), "-3");
    EXPECT_EQ(D(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(D(-7), "-7");
    // 32-bit unsigned types are printed as signed: 4294967295 becomes -1, and 0x80000000 below
    // becomes -2147483648.
    EXPECT_EQ(D(DWORD{4294967295u}), "-1");
    EXPECT_EQ(D(ULONG{0x80000000u}), "-2147483648");
    EXPECT_EQ(D(LONG{-9}), "-9");
    // The 64-bit integers, whatever their spelling, print whole.
    EXPECT_EQ(D(LONGLONG{-5000000000}), "-5000000000");
    // 0x100000005 is 4294967296 + 5; cut to 32 bits it would print as 5.
    EXPECT_EQ(D(std::int64_t{0x100000005}), "4294967301");
    EXPECT_EQ(D(4294967295ul), "4294967295");
    EXPECT_EQ(D(-5000000000ll), "-5000000000");
    // The 64-bit values are printed as signed too, so the largest unsigned one shows as -1, while
    // 4294967295 above fits and stays positive.
    EXPECT_EQ(D(18446744073709551615ull), "-1");
    EXPECT_EQ(D(ULONGLONG{18446744073709551615ull}), "-1");
    EXPECT_EQ(D(1.5f), "1.500000");
    EXPECT_EQ(D("abc"), "\"abc\"");
    EXPECT_EQ(D(CString("x y")), "\"x y\"");
}

TEST(KWDump, EngineValues)
{
    EXPECT_EQ(D(C3DVector(1, -2, 0.5f)), "(1.000000,-2.000000,0.500000)");
    CDRVector v;
    const C3DVector pos(1, 2, 3), vel(0, 0, 1);
    // A vector that was never set dumps as zeros, with no sign of its unset state.
    EXPECT_EQ(D(v), "(pos=(0.000000,0.000000,0.000000),vel=(0.000000,0.000000,0.000000))");
    v.SetByRemote(&pos, &vel);
    EXPECT_EQ(D(v), "(pos=(1.000000,2.000000,3.000000),vel=(0.000000,0.000000,1.000000))");
    EXPECT_EQ(D(EOOBJECTIDSET()), "<UNSUPPORTED>");
    static EOOBJECTIDS ids;
    EXPECT_EQ(D(ids), "<UNSUPPORTED>");
    CEOClientObjectSet set;
    EXPECT_EQ(D(set), "<none>");
    set.Add(MakeObjectId(7));
    set.Add(MakeObjectId(3));
    // The ids come out in ascending order, not in the order they were added.
    EXPECT_EQ(D(set), "( 3 7 )");
    EXPECT_EQ(D(kGuid), "6b29fc40-ca47-1067-b31d-00dd010662da");
}

TEST(KWDump, Dates)
{
    EXPECT_EQ(D(COleDateTime(2026, 12, 14, 8, 5, 9)), "2026-12-14 08:05:09");
    // A time of exactly midnight is left out of the text.
    EXPECT_EQ(D(COleDateTime(2026, 12, 14, 0, 0, 0)), "2026-12-14");
    // The value counts days, so 0.5 is noon on day zero, and only the time is printed.
    EXPECT_EQ(D(COleDateTime(0.5)), "12:00:00");
    COleDateTime bad;
    bad.SetDateTime(2026, 13, 1, 0, 0, 0);
    EXPECT_EQ(D(bad), "Invalid DateTime");
    // The two days of the span do not appear in the text; only hours, minutes and seconds do.
    EXPECT_EQ(D(COleDateTimeSpan(2, 3, 4, 5)), "03:04:05");
}

TEST(CUUID, TextForms)
{
    EXPECT_EQ(CUUID::GetString(kGuid), "6b29fc40-ca47-1067-b31d-00dd010662da");
    EXPECT_EQ(CUUID::GetBracketString(kGuid), "{6b29fc40-ca47-1067-b31d-00dd010662da}");
    struct Case {
        const char* text;
        bool ok;
    };
    // Either letter case is accepted, with or without a pair of braces. The rejected rows cover
    // wrong length, a missing hyphen, a non-hex digit and a surplus brace.
    const Case cases[] = {
        {"6b29fc40-ca47-1067-b31d-00dd010662da", true},
        {"{6B29FC40-CA47-1067-B31D-00DD010662DA}", true},
        {"", false},
        {"{", false},
        {"6b29fc40-ca47-1067-b31d-00dd010662d", false},   // 35 characters
        {"6b29fc40-ca47-1067-b31d-00dd010662daa", false}, // 37
        {"6b29fc40xca47-1067-b31d-00dd010662da", false},  // no hyphen
        {"6b29fc40-ca47-1067-b31d-00dd010662dz", false},  // not hex
        {"{6b29fc40-ca47-1067-b31d-00dd010662da}}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from a valid value shows that a failed conversion resets the output to zero
        // rather than leaving it alone.
        _GUID g = kGuid;
        EXPECT_EQ(CUUID::ConvertStringToUUID(c.text, g), c.ok);
        EXPECT_EQ(g, c.ok ? kGuid : _GUID{});
        EXPECT_EQ(CUUID::GetFromString(c.text), c.ok ? kGuid : _GUID{});
        EXPECT_EQ(CUUID::GetFromString2(c.text), c.ok ? kGuid : _GUID{});
    }
    EXPECT_STREQ(CUUID::UUIDHashErrorMsg, "FATAL! UuidHash() returns error.");
}

TEST(CUUID, SixteenBytesInMemoryOrder)
{
    CSSPacket p(CSSPacket::modeStore);
    p << kGuid;
    // The first three fields are stored low byte first, so 0x6B29FC40 becomes 40 FC 29 6B. The
    // last eight bytes keep their order, so the packet differs from the text form.
    const Bytes expected{0x40, 0xFC, 0x29, 0x6B, 0x47, 0xCA, 0x67, 0x10,
                         0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA};
    EXPECT_EQ(PacketBytes(p), expected);
    CSSPacket in = LoadPacket(expected);
    _GUID g;
    in >> g;
    EXPECT_EQ(g, kGuid);
    CSSPacket cut = LoadPacket(Bytes(expected.begin(), expected.begin() + 15));
    // One byte is missing, and the read must be all or nothing: the target keeps its old value.
    _GUID kept = kGuid;
    EXPECT_THROW(cut >> kept, CKWSocketException);
    EXPECT_EQ(kept, kGuid);
}
