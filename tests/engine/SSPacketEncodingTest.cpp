// Every value type against bytes written out by hand, with the type-check switch off
// and on; then each read back from those bytes.
#include <arpa/inet.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PacketBytes.h"

namespace {

// One row of the table: how to write a value, the bytes it must give with the switch off and on,
// and how to read it back. The reader is fed the handwritten bytes, not the writer's output, so
// matching mistakes in both directions cannot cancel out.
struct EncodingCase {
    const char* name;
    std::function<void(CSSPacket&)> write;
    Bytes plain;   // switch off
    Bytes checked; // switch on
    std::function<void(CSSPacket&)> readAndCheck;
};

BYTEARRAY ThreeBytes()
{
    const BYTE b[] = {0xAA, 0xBB, 0xCC};
    return BYTEARRAY(b, 3);
}

// Uses the raw Write, which adds no marker, so the inner packet holds exactly the given bytes even
// while the switch is on.
CSSPacket InnerOf(const Bytes& b)
{
    CSSPacket p(CSSPacket::modeStore);
    p.Write(b.data(), static_cast<unsigned>(b.size()));
    return p;
}

// Port and address are in network order and so appear as 12 34 and 7F 00 00 01, while the family
// is in host order and appears as 02 00. The braces zero the padding, which is part of the 16
// bytes compared.
sockaddr_in Loopback()
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(0x1234);
    a.sin_addr.s_addr = htonl(0x7F000001);
    return a;
}

const std::vector<EncodingCase>& Cases()
{
    // Built on the first call and shared by both runs of the parameterised test, so the rows must
    // not keep state between calls.
    static const std::vector<EncodingCase> cases = {
        {"bool",
         [](CSSPacket& p) { p << true; },
         {0x01},
         {0xFF, 0x01},
         [](CSSPacket& p) {
             bool v = false;
             p >> v;
             EXPECT_TRUE(v);
         }},
        {"char",
         [](CSSPacket& p) { p << 'A'; },
         {0x41},
         {0xFF, 0x41},
         [](CSSPacket& p) {
             char v = 0;
             p >> v;
             EXPECT_EQ(v, 'A');
         }},
        {"unsigned char",
         [](CSSPacket& p) { p << static_cast<unsigned char>(0xFE); },
         {0xFE},
         {0xFF, 0xFE},
         [](CSSPacket& p) {
             unsigned char v = 0;
             p >> v;
             EXPECT_EQ(v, 0xFE);
         }},
        {"short",
         [](CSSPacket& p) { p << static_cast<short>(-2); },
         {0xFE, 0xFF},
         {0xFF, 0xFE, 0xFF},
         [](CSSPacket& p) {
             // -2 is 0xFFFE in 16 bits, and the low byte goes first: FE FF.
             short v = 0;
             p >> v;
             EXPECT_EQ(v, -2);
         }},
        {"unsigned short",
         [](CSSPacket& p) { p << static_cast<unsigned short>(0x1234); },
         {0x34, 0x12},
         {0xFF, 0x34, 0x12},
         [](CSSPacket& p) {
             unsigned short v = 0;
             p >> v;
             EXPECT_EQ(v, 0x1234);
         }},
        {"int",
         [](CSSPacket& p) { p << -1000000; },
         {0xC0, 0xBD, 0xF0, 0xFF},
         {0xFF, 0xC0, 0xBD, 0xF0, 0xFF},
         [](CSSPacket& p) {
             // -1000000 is 0xFFF0BDC0 in two's complement, which gives C0 BD F0 FF.
             int v = 0;
             p >> v;
             EXPECT_EQ(v, -1000000);
         }},
        {"unsigned int",
         [](CSSPacket& p) { p << 0xDEADBEEFu; },
         {0xEF, 0xBE, 0xAD, 0xDE},
         {0xFF, 0xEF, 0xBE, 0xAD, 0xDE},
         [](CSSPacket& p) {
             unsigned v = 0;
             p >> v;
             EXPECT_EQ(v, 0xDEADBEEFu);
         }},
        {"int64",
         [](CSSPacket& p) { p << static_cast<long long>(-2); },
         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](CSSPacket& p) {
             long long v = 0;
             p >> v;
             EXPECT_EQ(v, -2);
         }},
        {"uint64",
         [](CSSPacket& p) { p << 0x0102030405060708ull; },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
         {0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
         [](CSSPacket& p) {
             unsigned long long v = 0;
             p >> v;
             EXPECT_EQ(v, 0x0102030405060708ull);
         }},
        {"float",
         [](CSSPacket& p) { p << 1.5f; },
         {0x00, 0x00, 0xC0, 0x3F},
         {0xFF, 0x00, 0x00, 0xC0, 0x3F},
         [](CSSPacket& p) {
             // 1.5f has the bit pattern 0x3FC00000, so the two zero bytes come first.
             float v = 0;
             p >> v;
             EXPECT_EQ(v, 1.5f);
         }},
        {"double",
         [](CSSPacket& p) { p << -2.0; },
         {0, 0, 0, 0, 0, 0, 0x00, 0xC0},
         {0xFF, 0, 0, 0, 0, 0, 0, 0x00, 0xC0},
         [](CSSPacket& p) {
             double v = 0;
             p >> v;
             EXPECT_EQ(v, -2.0);
         }},
        {"SSMACHINEID",
         [](CSSPacket& p) { p << static_cast<SSMACHINEID>(0x01020304); },
         {0x04, 0x03, 0x02, 0x01},
         {0xFF, 0x04, 0x03, 0x02, 0x01},
         [](CSSPacket& p) {
             SSMACHINEID v{};
             p >> v;
             EXPECT_EQ(static_cast<DWORD>(v), 0x01020304u);
         }},
        {"SSVERSIONINFO",
         [](CSSPacket& p) { p << SSVERSIONINFO(1, 5, 50); },
         {0x01, 0x05, 0x32, 0x00},
         {0xFF, 0x01, 0xFF, 0x05, 0xFF, 0x32, 0x00},
         [](CSSPacket& p) {
             // Three separate values make up this type: one byte, one byte and two bytes. With the
             // switch on each brings its own marker, three in all, and 50 is 0x32.
             SSVERSIONINFO v;
             p >> v;
             EXPECT_EQ(v, SSVERSIONINFO(1, 5, 50));
         }},
        {"text",
         [](CSSPacket& p) { p << "ab"; },
         {0x02, 0x00, 0x61, 0x62},
         {0xFF, 0xFF, 0x02, 0x00, 0x61, 0x62},
         [](CSSPacket& p) {
             // Text has a two-byte length, and with the switch on two markers stand before that
             // length, where the byte array below has one.
             CString v;
             p >> v;
             EXPECT_STREQ(v, "ab");
         }},
        {"CString",
         [](CSSPacket& p) { p << CString("xyz"); },
         {0x03, 0x00, 'x', 'y', 'z'},
         {0xFF, 0xFF, 0x03, 0x00, 'x', 'y', 'z'},
         [](CSSPacket& p) {
             // Written as a CString and read as a std::string: both use the same layout, so either
             // side may choose its type.
             std::string v;
             p >> v;
             EXPECT_EQ(v, "xyz");
         }},
        {"std::string stops at NUL",
         [](CSSPacket& p) { p << std::string("a\0b", 3); },
         {0x01, 0x00, 'a'},
         {0xFF, 0xFF, 0x01, 0x00, 'a'},
         [](CSSPacket& p) {
             // Three bytes are handed in, but the text ends at the NUL, so the length on the wire
             // is 1 and the b is lost.
             std::string v;
             p >> v;
             EXPECT_EQ(v, "a");
         }},
        {"BYTEARRAY",
         [](CSSPacket& p) { p << ThreeBytes(); },
         {0x03, 0, 0, 0, 0xAA, 0xBB, 0xCC},
         {0xFF, 0x03, 0, 0, 0, 0xAA, 0xBB, 0xCC},
         [](CSSPacket& p) {
             BYTEARRAY v;
             p >> v;
             // An assertion here leaves the lambda when the length is wrong, so the element below
             // is not read from a block that was not filled that far.
             ASSERT_EQ(v.length, 3);
             EXPECT_EQ(v.data[2], 0xCC);
         }},
        {"packet in packet",
         [](CSSPacket& p) {
             p << InnerOf({0x10, 0x20});
         },
         {0x02, 0, 0, 0, 0x10, 0x20},
         {0xFF, 0x02, 0, 0, 0, 0x10, 0x20},
         [](CSSPacket& p) {
             CSSPacket inner(CSSPacket::modeLoad);
             p >> inner;
             EXPECT_EQ(PacketBytes(inner), (Bytes{0x10, 0x20}));
             // A received inner packet is ready to be read from its start: nothing counts as read
             // and the point is 0, whatever the outer packet's point is.
             EXPECT_TRUE(inner.IsVirgin());
             EXPECT_EQ(inner.GetPoint(), 0);
         }},
        {"COleDateTime",
         [](CSSPacket& p) { p << COleDateTime(2.5); },
         {0, 0, 0, 0, 0, 0, 0x04, 0x40},
         {0xFF, 0, 0, 0, 0, 0, 0, 0x04, 0x40},
         [](CSSPacket& p) {
             // 2.5 is the double 0x4004000000000000, so the date travels as its plain eight-byte
             // number of days.
             COleDateTime v;
             p >> v;
             EXPECT_EQ(v.m_dt, 2.5);
         }},
        {"COleDateTimeSpan",
         [](CSSPacket& p) { p << COleDateTimeSpan(0.5); },
         {0, 0, 0, 0, 0, 0, 0xE0, 0x3F},
         {0xFF, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F},
         [](CSSPacket& p) {
             COleDateTimeSpan v;
             p >> v;
             EXPECT_EQ(v.m_span, 0.5);
         }},
        {"sockaddr_in has no marker",
         [](CSSPacket& p) { p << Loopback(); },
         {0x02, 0x00, 0x12, 0x34, 0x7F, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         {0x02, 0x00, 0x12, 0x34, 0x7F, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         [](CSSPacket& p) {
             // The structure is written as raw bytes, so both expected lists are the same and a
             // wrong type is not noticed even with the switch on.
             sockaddr_in v{};
             p >> v;
             EXPECT_EQ(ntohs(v.sin_port), 0x1234);
         }},
        {"raw Write has no marker",
         [](CSSPacket& p) { p.Write("\x01\x02", 2); },
         {0x01, 0x02},
         {0x01, 0x02},
         [](CSSPacket& p) {
             BYTE v[2];
             EXPECT_EQ(p.Read(v, 2), 2u);
             EXPECT_EQ(v[1], 0x02);
         }},
    };
    return cases;
}

} // namespace

// The parameter is the state of the type-check switch. These tests are registered as
// TypeCheck/PacketEncoding, apart from the plain tests further down, which share the name but do
// not use this class.
class PacketEncoding : public ::testing::TestWithParam<bool> {};

TEST_P(PacketEncoding, EveryTypeMatchesItsBytesAndReadsBack)
{
    const bool checked = GetParam();
    // The switch is static and shared by all packets, so it is set before the first packet is made
    // and cleared when the test ends.
    CheckTypeGuard guard(checked);
    for (const EncodingCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CSSPacket p(CSSPacket::modeStore);
        c.write(p);
        const Bytes& expected = checked ? c.checked : c.plain;
        EXPECT_EQ(PacketBytes(p), expected);
        // After writing, the point stands at the end of the data, ready for the next value.
        EXPECT_EQ(p.GetPoint(), p.GetSize());

        CSSPacket in = LoadPacket(expected);
        c.readAndCheck(in);
        // The reader must use up the bytes exactly; a marker or a length byte left behind would
        // show here.
        EXPECT_EQ(in.GetPoint(), in.GetSize());
    }
}

INSTANTIATE_TEST_SUITE_P(TypeCheck, PacketEncoding, ::testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "On" : "Off"; });

TEST(PacketEncoding, ValuesFollowEachOtherWithoutTags)
{
    CSSPacket p(CSSPacket::modeStore);
    // No guard is used, so this relies on the switch being off, as each guard leaves it. The int
    // takes four bytes and the text follows at once with its two-byte length.
    p << 1 << "ab";
    EXPECT_EQ(PacketBytes(p), (Bytes{0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x61, 0x62}));
}

TEST(PacketEncoding, EmptyTextLeavesCStringButEmptiesStdString)
{
    CSSPacket p(CSSPacket::modeStore);
    p << ""
      << "";
    EXPECT_EQ(PacketBytes(p), (Bytes{0x00, 0x00, 0x00, 0x00}));
    CSSPacket in = LoadPacket(PacketBytes(p));
    // Both targets start out with text because they behave differently on a length of 0: the
    // CString keeps its old value and the std::string is cleared. Code that reuses a CString must
    // empty it before reading.
    CString c("kept");
    std::string s("gone");
    in >> c >> s;
    EXPECT_STREQ(c, "kept");
    EXPECT_EQ(s, "");
}

TEST(PacketEncoding, WrongMarkerNamesTheByteIndex)
{
    CheckTypeGuard guard(true);
    // FF 01 is a good bool. The next read expects a marker at index 2 and finds 00, so the message
    // says 2, counting from 0, and the point stops behind that byte at 3.
    CSSPacket in = LoadPacket({0xFF, 0x01, 0x00, 0x05});
    bool b = false;
    in >> b;
    try {
        in >> b;
        FAIL() << "no exception";
    } catch (const CKWException& e) {
        EXPECT_STREQ(e.what(), "패킷에서 2번째 바이트의 타입이 틀렸음");
    }
    EXPECT_EQ(in.GetPoint(), 3); // the wrong marker was consumed
}

TEST(PacketEncoding, ABoolIsReadWithoutLookingAtTheCallersVariable)
{
    // The variable may hold a byte that is no bool (not yet set): reading it would
    // be undefined behaviour, which the sanitizer build stops on.
    for (BYTE wire : {0x00, 0x01, 0x7F}) {
        CSSPacket in = LoadPacket({wire});
        bool v;
        const BYTE garbage = 0x7F;
        // Puts 0x7F into the bool through its memory, since an ordinary assignment could store
        // nothing but true or false.
        std::memcpy(&v, &garbage, 1);
        in >> v;
        // Any wire byte other than 0 counts as true, so 0x7F is turned into a proper bool rather
        // than copied in as it is.
        EXPECT_EQ(v, wire != 0);
    }
    // Nothing left to read: the variable keeps what it had.
    CSSPacket empty = LoadPacket({0x01});
    bool v = false;
    empty >> v;
    EXPECT_THROW(empty >> v, CKWSocketException);
    // The first read set the variable to true and the second one failed, so true must remain.
    EXPECT_TRUE(v);
}

TEST(PacketEncoding, ATextReadsUpToItsFirstNul)
{
    CSSPacket in = LoadPacket({0x03, 0x00, 'a', 0x00, 'c'});
    CString s;
    in >> s;
    EXPECT_STREQ(s, "a");
    // The text ends at the NUL, but the point moves by the full announced length, two bytes plus
    // three. Otherwise the next value would start inside this text.
    EXPECT_EQ(in.GetPoint(), 5);
}

// The text's end is found in steps of whole words where the packet holds them, even
// past the text: a NUL or the end of the data just behind it must not cut it, and
// one inside it must, wherever it falls in a step.
TEST(PacketEncoding, ATextOfAnyLengthEndsAtItsFirstNulOrItsLength)
{
    struct After {
        const char* name;
        std::vector<BYTE> bytes;
    };
    const After afters[] = {{"nothing", {}}, {"a NUL", {0}}, {"more text", std::vector<BYTE>(20, 'z')}};
    // The lengths lie on and around multiples of 8, where a search by words changes from whole
    // steps to the rest.
    for (int n : {1, 2, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 63, 64, 65, 100}) {
        // -1 means no NUL. The others put it at the start, in the middle, at the end and around
        // the edge of a word; for short texts some positions coincide, which just repeats a case.
        for (int nul : {-1, 0, 1, n / 2, n - 1, 8, 15, 16}) {
            if (nul >= n) continue;
            for (const After& after : afters) {
                std::vector<BYTE> bytes = {static_cast<BYTE>(n), 0};
                // The letters change from byte to byte, so text taken from the wrong place differs
                // from the expected one, and no unplanned NUL can occur.
                for (int i = 0; i < n; ++i) bytes.push_back(static_cast<BYTE>('a' + i % 26));
                // The text starts behind the two length bytes, so a NUL at position 8 lies at
                // index 10.
                if (nul >= 0) bytes[static_cast<size_t>(2 + nul)] = 0;
                bytes.insert(bytes.end(), after.bytes.begin(), after.bytes.end());
                CSSPacket in = LoadPacket(bytes);
                CString s;
                in >> s;
                const std::string expected(reinterpret_cast<const char*>(bytes.data() + 2),
                                           static_cast<size_t>(nul >= 0 ? nul : n));
                EXPECT_EQ(s.str(), expected) << n << " bytes, NUL at " << nul << ", then " << after.name;
                // With n = 9 and a NUL at 8, the text has eight characters but the point is 11.
                // The bytes added behind the text stay unread.
                EXPECT_EQ(in.GetPoint(), 2 + n) << n << " bytes, NUL at " << nul << ", then " << after.name;
            }
        }
    }
}

// A cursor's run of values gives the bytes the operators give, with markers when the
// switch is on, across the growth out of the packet's inline bytes; reading them back
// through a cursor stops at the end with the operators' error and point.
TEST_P(PacketEncoding, ACursorWritesAndReadsTheOperatorsBytes)
{
    const bool checked = GetParam();
    CheckTypeGuard guard(checked);
    // One run is an int, a float and a short: 4 + 4 + 2 = 10 bytes, or 13 with a marker before
    // each. Forty runs give the 400 or 520 bytes.
    const Bytes one = checked ? Bytes{0xFF, 0xC0, 0xBD, 0xF0, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0xFF, 0xFE, 0xFF}
                              : Bytes{0xC0, 0xBD, 0xF0, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0xFE, 0xFF};
    constexpr int kRuns = 40; // 400 or 520 bytes: past the inline buffer
    CSSPacket p(CSSPacket::modeStore);
    {
        // The inner block ends the cursor before the packet is examined. Where a cursor is still
        // alive further down, Store is called before the packet's point is read.
        CSSPacket::Cursor c(p);
        for (int i = 0; i < kRuns; ++i) c << -1000000 << 1.5f << static_cast<short>(-2);
    }
    Bytes expected;
    for (int i = 0; i < kRuns; ++i) expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(PacketBytes(p), expected);
    EXPECT_EQ(p.GetPoint(), p.GetSize());

    // Writing after the point was moved back overwrites and keeps the size.
    p.SetPoint(0);
    {
        CSSPacket::Cursor c(p);
        c << -1000000;
    }
    // One int has been written again, with its marker when checked, so the point is 4 or 5. The
    // value is the same as before, so bytes and size must be unchanged.
    EXPECT_EQ(p.GetPoint(), checked ? 5 : 4);
    EXPECT_EQ(PacketBytes(p), expected);

    CSSPacket in = LoadPacket(expected);
    CSSPacket::Cursor c(in);
    for (int i = 0; i < kRuns; ++i) {
        int a = 0;
        float b = 0;
        short s = 0;
        c >> a >> b >> s;
        // Asserts rather than expects: after one wrong value the rest of the run would be
        // misaligned and fail as well.
        ASSERT_EQ(a, -1000000);
        ASSERT_EQ(b, 1.5f);
        ASSERT_EQ(s, -2);
    }
    // A value that the failed read must leave alone, which zero would not show as clearly.
    int past = 7;
    EXPECT_THROW(c >> past, CKWSocketException);
    EXPECT_EQ(past, 7);
    // Hands the cursor's position back to the packet after the failed read. The point must be at
    // the end, and the packet must count as read from although its own operators were not used.
    c.Store();
    EXPECT_EQ(in.GetPoint(), static_cast<int>(expected.size()));
    EXPECT_FALSE(in.IsVirgin());
}

// A value cut short is read as the operator reads it: the bytes there fill the low
// bytes and the point reaches the end.
TEST(PacketEncoding, ACursorReadsAShortValueAsTheOperatorDoes)
{
    CSSPacket in = LoadPacket({0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
    {
        CSSPacket::Cursor c(in);
        // Four of the six bytes go to the first int. The second gets 05 06 in its low bytes and
        // keeps its upper 7F 7F, hence 0x7F7F0605 and no exception.
        int a = 0, b = 0x7F7F7F7F;
        c >> a >> b;
        EXPECT_EQ(a, 0x04030201);
        EXPECT_EQ(b, 0x7F7F0605);
    }
    EXPECT_EQ(in.GetPoint(), 6);
}
