// Growth, limits, modes and reads past the end of the packet buffer.
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "PacketBytes.h"

namespace {

// Runs f and hands back the code of the socket exception it throws. If nothing is thrown it
// records a failure and returns generic, which also differs from the bufferfull and eof the
// callers expect. Exceptions of unrelated types pass through to the test framework.
template <typename F>
CKWSocketException::ERRCODE SocketErrorOf(F&& f)
{
    try {
        f();
    } catch (const CKWSocketException& e) {
        return e.m_code;
    }
    ADD_FAILURE() << "no CKWSocketException";
    return CKWSocketException::generic;
}

// Does the same for the engine's exception, but returns its text. The text is copied into a
// std::string because the exception object ends with the handler.
template <typename F>
std::string EngineErrorOf(F&& f)
{
    try {
        f();
    } catch (const CKWException& e) {
        return e.what();
    }
    ADD_FAILURE() << "no CKWException";
    return {};
}

} // namespace

TEST(PacketGrowth, CapacityGrowsInStepsOf256)
{
    CSSPacket p(CSSPacket::modeStore);
    // A packet that has not grown reports capacity 0, although GetBuffer already gives its inline
    // bytes. 1 byte then needs 256, and 257 bytes need the next step, 512.
    EXPECT_EQ(p.GetCapacity(), 0);
    Bytes one(1, 0x11);
    p.Write(one.data(), 1);
    EXPECT_EQ(p.GetCapacity(), 256);
    Bytes more(256, 0x22);
    p.Write(more.data(), 256); // 257 bytes now
    EXPECT_EQ(p.GetCapacity(), 512);
    // The first byte was written before the second growth, so finding it here shows that growing
    // carries the old contents over.
    EXPECT_EQ(p.GetBuffer()[0], 0x11);
    EXPECT_EQ(p.GetBuffer()[256], 0x22);
}

TEST(PacketGrowth, SetSizeMovesToTheHeapAndRespectsTheLimit)
{
    CSSPacket p(CSSPacket::modeStore);
    const BYTE* inlineBuffer = p.GetBuffer();
    // Even a size of 0 makes the packet allocate, so a pointer taken from GetBuffer before a
    // SetSize must not be used after it.
    EXPECT_TRUE(p.SetSize(0));
    EXPECT_EQ(p.GetCapacity(), 256);
    EXPECT_NE(p.GetBuffer(), inlineBuffer);

    // A refused size is reported by the return value, not by an exception, and leaves size and
    // capacity as they were. 65536 itself is still allowed.
    EXPECT_FALSE(p.SetSize(65537));
    EXPECT_FALSE(p.SetSize(-1));
    EXPECT_EQ(p.GetSize(), 0);
    EXPECT_EQ(p.GetCapacity(), 256);
    EXPECT_TRUE(p.SetSize(65536));
    EXPECT_EQ(p.GetSize(), 65536);
    EXPECT_EQ(p.GetBuffer()[65535], 0); // new bytes are never stale heap contents

    p.SetPoint(100);
    // The point may not lie past the end: with the point at 100, shrinking to 50 bytes pulls it
    // back to 50.
    EXPECT_TRUE(p.SetSize(50));
    EXPECT_EQ(p.GetPoint(), 50);
}

TEST(PacketGrowth, The65537thByteIsBufferFull)
{
    CSSPacket p(CSSPacket::modeStore);
    Bytes block(65536, 0x5A);
    p.Write(block.data(), 65536);
    // The packet is filled exactly to its limit, so a single byte more must throw. The refused
    // write moves neither point nor size.
    EXPECT_EQ(SocketErrorOf([&] { p << static_cast<unsigned char>(1); }), CKWSocketException::bufferfull);
    EXPECT_EQ(p.GetPoint(), 65536);
    EXPECT_EQ(p.GetSize(), 65536);
}

TEST(PacketReads, ShortReadsFillTheLowBytesThenEof)
{
    CSSPacket in = LoadPacket({0x34, 0x12});
    // The starting value makes untouched bytes visible: 34 12 replace the two low bytes CC DD, and
    // the high bytes AA BB stay, which gives 0xAABB1234.
    int v = static_cast<int>(0xAABBCCDD);
    in >> v; // only two bytes remain: no error yet
    EXPECT_EQ(static_cast<unsigned>(v), 0xAABB1234u);
    EXPECT_EQ(SocketErrorOf([&] { in >> v; }), CKWSocketException::eof);
    EXPECT_EQ(in.GetPoint(), 2);

    BYTE b[4];
    // Asking for zero bytes at the end returns 0; the eof error needs a request for at least one
    // byte.
    EXPECT_EQ(in.Read(b, 0), 0u);
    EXPECT_EQ(in.SkipRead(0), 0u);
    EXPECT_EQ(SocketErrorOf([&] { in.SkipRead(1); }), CKWSocketException::eof);
}

TEST(PacketReads, ReadAndSkipReturnWhatTheyMoved)
{
    CSSPacket in = LoadPacket({1, 2, 3, 4, 5});
    EXPECT_EQ(in.SkipRead(2), 2u);
    BYTE b[8] = {};
    // Eight bytes are asked for but three remain after the skip, so the return value is 3. Callers
    // have to look at it, because a short read is no error.
    EXPECT_EQ(in.Read(b, 8), 3u);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[2], 5);
}

TEST(PacketModes, WritesAndReadsNeedTheirMode)
{
    // A packet built without a mode can neither store nor load, so each of these calls throws the
    // engine's error and not a socket error.
    CSSPacket none;
    EXPECT_EQ(EngineErrorOf([&] { none << 1; }), "store 속성이 아닌 CSSPacket에 Write가 시도되었음\n");
    int v = 0;
    EXPECT_EQ(EngineErrorOf([&] { none >> v; }), "load 속성이 아닌 CSSPacket에 Read가 시도되었음\n");
    EXPECT_EQ(EngineErrorOf([&] { (void)none.IsFullReadBuffer(); }),
              "load 속성이 아닌 CSSPacket은 체크할 필요가 없다.\n");
    EXPECT_EQ(EngineErrorOf([&] { none.SetPoint(1); }),
              "Invalid Call. CSSPacket::SetPoint(1) at packet whose size is 0");
}

// Typed reads decide in one comparison whether a value is there to read: whatever
// changes a packet's mode, size or type-check setting must move that end with it, or
// a read would run into bytes the packet no longer holds, or skip its markers.
TEST(PacketReads, TypedReadsFollowEveryChangeOfModeSizeAndSwitch)
{
    // Eight bytes the packet is already set to read, whose stale bytes a read that ran
    // past a new end would show.
    const auto eight = [] {
        // The second half is deliberately not zero: a read that ran past a new end would show up
        // as 0xDDCCBBAA among the values.
        CSSPacket p = LoadPacket({1, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD});
        p.Rewind();
        return p;
    };
    // Each row builds a packet whose readable end has just changed, then states which ints come
    // out of it and how the reading stops.
    struct Case {
        const char* name;
        std::function<CSSPacket()> make;
        std::vector<DWORD> values; // the ints read before the reads end
        std::string end;           // how they end: "eof" or the engine's error
    };
    const Case cases[] = {
        {"assigned fewer bytes",
         [&] {
             // Two bytes remain after the Assign. They fill the low half of a zeroed DWORD, giving
             // 0x0909, and the next read finds the end.
             CSSPacket p = eight();
             const BYTE two[] = {9, 9};
             p.Assign(two, 2);
             return p;
         },
         {0x0909},
         "eof"},
        {"made smaller",
         [&] {
             CSSPacket p = eight();
             p.SetSize(2);
             return p;
         },
         {1},
         "eof"},
        {"made larger",
         [] {
             // The four bytes added by SetSize are zero, so the second read gives 0 rather than
             // leftover memory.
             CSSPacket p = LoadPacket({3, 0, 0, 0});
             p.SetSize(8);
             return p;
         },
         {3, 0},
         "eof"},
        {"reset",
         [&] {
             // Reset removes the bytes but keeps the loading mode, which is why the read ends with
             // eof and not with the mode error.
             CSSPacket p = eight();
             p.Reset();
             return p;
         },
         {},
         "eof"},
        {"written, rewound and turned to loading",
         [] {
             CSSPacket p(CSSPacket::modeStore);
             p << 5 << 6;
             // The point has to go back to 0 before SetMode, since a written packet with its point
             // at the end refuses to become a loading one.
             p.SetPoint(0);
             p.SetMode(CSSPacket::modeLoad);
             return p;
         },
         {5, 6},
         "eof"},
        {"assigned from a shorter packet",
         [&] {
             CSSPacket p = eight();
             p = LoadPacket({7, 0});
             return p;
         },
         {7},
         "eof"},
        {"filled as an inner packet",
         [&] {
             CSSPacket p = eight();
             // The outer packet holds the length 2 and then the bytes 4 and 0. The inner one must
             // therefore end after two bytes, not after the eight it held before.
             CSSPacket outer = LoadPacket({2, 0, 0, 0, 4, 0});
             outer >> p;
             return p;
         },
         {4},
         "eof"},
        {"never given a mode", [] { return CSSPacket(); }, {}, "load 속성이 아닌 CSSPacket에 Read가 시도되었음\n"},
        {"storing",
         [] {
             CSSPacket p(CSSPacket::modeStore);
             p << 1;
             return p;
         },
         {},
         "load 속성이 아닌 CSSPacket에 Read가 시도되었음\n"},
        {"the switch turned on, then rewound",
         [] {
             // Loaded while the switch is off. Once it is on, Rewind must make reads take FF as a
             // marker and return 8; without that the first four bytes would be read as 0x8FF.
             CSSPacket p = LoadPacket({0xFF, 8, 0, 0, 0});
             CSSPacket::SetCheckType(true);
             p.Rewind();
             return p;
         },
         {8},
         "eof"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a row that turns the switch on cannot affect the next one.
        CheckTypeGuard guard(false);
        CSSPacket p = c.make();
        std::vector<DWORD> values;
        std::string end;
        // The longest row yields two values, so four tries are enough. A packet that still has not
        // stopped leaves the end text empty and fails the comparison below.
        for (int i = 0; i < 4 && end.empty(); ++i) {
            DWORD v = 0;
            try {
                p >> v;
                // Reached only when the read did not throw, so a failed read adds no value.
                values.push_back(v);
            } catch (const CKWSocketException& e) {
                end = e.m_code == CKWSocketException::eof ? "eof" : "another socket error";
            } catch (const CKWException& e) {
                end = e.what();
            }
        }
        EXPECT_EQ(values, c.values) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
    }
}

TEST(PacketModes, SetModeRules)
{
    struct Case {
        const char* name;
        std::function<CSSPacket()> make;
        CSSPacket::Mode to;
        CSSPacket::Mode expected;
    };
    // A refused change is silent: SetMode does not throw in these rows, and the old mode is seen
    // through GetMode. The last two rows differ just in SetPoint(0), which is what makes a written
    // packet convertible.
    const Case cases[] = {
        {"none takes any mode", [] { return CSSPacket(); }, CSSPacket::modeLoad, CSSPacket::modeLoad},
        {"empty store to load", [] { return CSSPacket(CSSPacket::modeStore); }, CSSPacket::modeLoad,
         CSSPacket::modeLoad},
        {"read load stays load",
         [] {
             CSSPacket p = LoadPacket({1, 2});
             BYTE b;
             p.Read(&b, 1);
             return p;
         },
         CSSPacket::modeStore, CSSPacket::modeLoad},
        {"filled load to store refused", [] { return LoadPacket({1}); }, CSSPacket::modeStore, CSSPacket::modeLoad},
        {"written store to load refused",
         [] {
             CSSPacket p(CSSPacket::modeStore);
             p << 1;
             return p;
         },
         CSSPacket::modeLoad, CSSPacket::modeStore},
        {"rewound store to load",
         [] {
             CSSPacket p(CSSPacket::modeStore);
             p << 1;
             p.SetPoint(0);
             return p;
         },
         CSSPacket::modeLoad, CSSPacket::modeLoad},
    };
    for (const Case& c : cases) {
        CSSPacket p = c.make();
        p.SetMode(c.to);
        EXPECT_EQ(p.GetMode(), c.expected) << c.name;
    }
}

TEST(PacketModes, IsFullReadBuffer)
{
    CSSPacket in = LoadPacket({1, 2});
    EXPECT_TRUE(in.IsFullReadBuffer()); // nothing read yet, even with bytes in it
    BYTE b;
    in.Read(&b, 1);
    EXPECT_FALSE(in.IsFullReadBuffer());
    in.Read(&b, 1);
    EXPECT_TRUE(in.IsFullReadBuffer());
    // Rewind returns the packet to its unread state, so the answer is true again although both
    // bytes lie ahead. The function therefore cannot be used to ask whether data is left.
    in.Rewind();
    EXPECT_TRUE(in.IsFullReadBuffer());
}

TEST(PacketCopies, CopyKeepsBytesModePointAndReadFlag)
{
    CSSPacket in = LoadPacket({9, 8, 7});
    BYTE b;
    in.Read(&b, 1);
    // The copy is taken in the middle of reading, so it must carry on at point 1 and count as
    // already read from.
    CSSPacket copy(in);
    EXPECT_EQ(PacketBytes(copy), (Bytes{9, 8, 7}));
    EXPECT_EQ(copy.GetMode(), CSSPacket::modeLoad);
    EXPECT_EQ(copy.GetPoint(), 1);
    EXPECT_FALSE(copy.IsVirgin());

    CSSPacket out(CSSPacket::modeStore);
    out << 'x';
    // Append takes the whole of the other packet, even though one byte of it has already been
    // read. Appending the packet to itself must double its four bytes, although source and target
    // are the same buffer.
    out.Append(in);
    out.Append(out);
    EXPECT_EQ(PacketBytes(out), (Bytes{'x', 9, 8, 7, 'x', 9, 8, 7}));
}

TEST(PacketCopies, WritingAfterMovingThePointBackOverwrites)
{
    CSSPacket p(CSSPacket::modeStore);
    p << 1 << 2;
    // Size and point are separate: writing at 0 replaces the first int and moves the point to 4,
    // while the size stays 8 and the second int survives.
    p.SetPoint(0);
    p << 7;
    EXPECT_EQ(p.GetSize(), 8);
    EXPECT_EQ(PacketBytes(p), (Bytes{7, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(PacketByteArray, FromAPacketTakesAtMost8192Bytes)
{
    CSSPacket p(CSSPacket::modeStore);
    Bytes big(10000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<BYTE>(i);
    p.Write(big.data(), 10000);
    // The surplus of 1808 bytes is dropped without an error. Index 8191 is the last byte of the
    // block and holds 0xFF, the low byte of 8191.
    BYTEARRAY a(p);
    EXPECT_EQ(a.length, 8192);
    EXPECT_EQ(a.data[8191], static_cast<BYTE>(8191));
}

// Bytes from the network must never overrun a buffer or yield uninitialised data.
TEST(PacketBadInput, ByteArrayLengthOutsideItsBlockIsRefusedBeforeCopying)
{
    // One past the block, a negative length and the largest positive one. The 16 bytes that follow
    // make sure the refusal is due to the length and not to a missing body.
    for (LONG bad : {8193, -1, 0x7FFFFFFF}) {
        CSSPacket p(CSSPacket::modeStore);
        p.Write(&bad, 4);
        Bytes tail(16, 0x77);
        p.Write(tail.data(), 16);
        CSSPacket in = LoadPacket(PacketBytes(p));
        BYTEARRAY a;
        // Known contents, so that the checks after the throw can tell that the refused read did
        // not touch the target.
        a.length = 1;
        a.data[0] = 0x01;
        EXPECT_THROW(in >> a, CKWException) << bad;
        EXPECT_EQ(a.length, 1);
        EXPECT_EQ(a.data[0], 0x01);
    }
    // Writing a block whose length field is corrupt is refused too.
    BYTEARRAY corrupt;
    // 9000 is more than the 8192 the block holds. The check comes before the first byte is
    // written, so the packet stays empty instead of keeping a length without data.
    corrupt.length = 9000;
    CSSPacket out(CSSPacket::modeStore);
    EXPECT_THROW(out << corrupt, CKWException);
    EXPECT_EQ(out.GetSize(), 0);
}

TEST(PacketBadInput, ByteArrayRunningPastTheEndKeepsWhatArrived)
{
    // The length claims 16 bytes but two follow. The array gets those two and its length is set to
    // 2, so a reader cannot run into bytes that did not arrive.
    CSSPacket in = LoadPacket({0x10, 0, 0, 0, 0xA1, 0xA2});
    BYTEARRAY a;
    in >> a;
    EXPECT_EQ(a.length, 2);
    EXPECT_EQ(a.data[1], 0xA2);
}

TEST(PacketBadInput, TextTooLongForItsLengthIsRefusedNotCut)
{
    // 65535 still fits the 16-bit length, but with the length's own two bytes it passes the
    // packet's limit; 70000 does not even fit the length. In both cases the int written before
    // stays alone, with no half-written text behind it.
    for (size_t n : {size_t{65535}, size_t{70000}}) {
        std::string text(n, 'q');
        CSSPacket p(CSSPacket::modeStore);
        p << 5;
        EXPECT_EQ(SocketErrorOf([&] { p << text; }), CKWSocketException::bufferfull) << n;
        EXPECT_EQ(p.GetSize(), 4);
        EXPECT_EQ(p.GetPoint(), 4);
    }
    // The longest text that fits the limit still goes.
    CSSPacket p(CSSPacket::modeStore);
    // Two bytes of length and 65534 of text make exactly 65536.
    p << std::string(65534, 'q');
    EXPECT_EQ(p.GetSize(), 65536);
}

TEST(PacketBadInput, TextRunningPastTheEndYieldsOnlyTheBytesThatRemain)
{
    CSSPacket in = LoadPacket({0x10, 0x00, 'h', 'i'});
    CString s("old");
    in >> s;
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_STREQ(s, "hi");

    // Here the length says five and no text byte follows at all. That is eof, unlike the shortened
    // text above, and the string keeps its old value.
    CSSPacket atEnd = LoadPacket({0x05, 0x00});
    std::string t("kept");
    EXPECT_EQ(SocketErrorOf([&] { atEnd >> t; }), CKWSocketException::eof);
    EXPECT_EQ(t, "kept");
}

TEST(PacketBadInput, InnerPacketLengthIsCheckedAndBounded)
{
    // A length of FF FF FF FF is refused with an exception, while one that merely promises more
    // than is there, such as 8 with two bytes left, gives the inner packet what remains.
    CSSPacket bad = LoadPacket({0xFF, 0xFF, 0xFF, 0xFF});
    CSSPacket inner(CSSPacket::modeLoad);
    EXPECT_THROW(bad >> inner, CKWException);

    CSSPacket shortOne = LoadPacket({0x08, 0, 0, 0, 0x31, 0x32});
    shortOne >> inner;
    EXPECT_EQ(PacketBytes(inner), (Bytes{0x31, 0x32}));
}

TEST(PacketBadInput, AssignOverTheLimitIsRefused)
{
    CSSPacket p = LoadPacket({1, 2, 3});
    Bytes big(65537, 0);
    // The limit is checked before the old contents are given up, so the three bytes survive the
    // refused Assign.
    EXPECT_EQ(SocketErrorOf([&] { p.Assign(big.data(), 65537); }), CKWSocketException::bufferfull);
    EXPECT_EQ(PacketBytes(p), (Bytes{1, 2, 3}));
    p.Assign(big.data(), 65536);
    EXPECT_EQ(p.GetSize(), 65536);
    EXPECT_EQ(p.GetPoint(), 0);
}

// A packet swapped with another takes its bytes, point, size, mode and room, and each
// stays whole and usable when the other is gone: a packet that never grew keeps its
// own inline buffer instead of pointing into the other one.
TEST(PacketSwap, EachSideTakesTheOthersWholeStateAndOutlivesIt)
{
    struct Side {
        CSSPacket::Mode mode;
        Bytes bytes; // none: a fresh packet that never grew
        int point;
    };
    struct Case {
        const char* name;
        Side a, b;
    };
    const Case cases[] = {
        {"fresh and grown", {CSSPacket::modeStore, {}, 0}, {CSSPacket::modeLoad, Bytes(300, 0x42), 7}},
        {"grown and fresh", {CSSPacket::modeStore, {1, 2, 3, 4, 5}, 2}, {CSSPacket::modeLoad, {}, 0}},
        {"both grown", {CSSPacket::modeStore, Bytes(20, 0x11), 20}, {CSSPacket::modeLoad, Bytes(600, 0x22), 599}},
        {"both fresh", {CSSPacket::modeStore, {}, 0}, {CSSPacket::modeLoad, {}, 0}},
    };
    // Packets live on the heap so that one can be destroyed while the other goes on. A side
    // without bytes skips Assign, because that would make the packet grow and lose the fresh state
    // the row is about.
    const auto make = [](const Side& s) {
        auto p = std::make_unique<CSSPacket>(s.mode);
        if (!s.bytes.empty()) {
            p->Assign(s.bytes.data(), static_cast<int>(s.bytes.size()));
            p->SetPoint(s.point);
        }
        return p;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = make(c.a);
        auto b = make(c.b);
        // Taken before the swap, since afterwards each packet must report the capacity the other
        // one had.
        const int capacityA = a->GetCapacity(), capacityB = b->GetCapacity();
        a->Swap(*b);
        // Pairs each packet with the other's description: a is checked against side b and b
        // against side a.
        for (auto [p, side, capacity] : {std::tuple{a.get(), &c.b, capacityB}, std::tuple{b.get(), &c.a, capacityA}}) {
            EXPECT_EQ(PacketBytes(*p), side->bytes);
            EXPECT_EQ(p->GetPoint(), side->point);
            EXPECT_EQ(p->GetMode(), side->mode);
            EXPECT_EQ(p->GetCapacity(), capacity);
        }
        // Each goes on alone: the other's end must not take any of its bytes with it.
        b.reset();
        a->Rewind();
        a->SetMode(CSSPacket::modeStore);
        const Bytes more(40, 0x77);
        a->SetPoint(a->GetSize());
        // A loading packet that holds bytes refuses to become a storing one, so it is just
        // compared. A packet that does store must also take 40 more bytes at its end, which would
        // fail if its buffer had belonged to the destroyed one.
        if (a->IsStoring()) {
            a->Write(more.data(), static_cast<unsigned>(more.size()));
            Bytes expected = c.b.bytes;
            expected.insert(expected.end(), more.begin(), more.end());
            EXPECT_EQ(PacketBytes(*a), expected);
        } else {
            EXPECT_EQ(PacketBytes(*a), c.b.bytes);
        }
    }
}

TEST(PacketSwap, WithItselfChangesNothing)
{
    CSSPacket p(CSSPacket::modeStore);
    const Bytes bytes{9, 8, 7};
    p.Write(bytes.data(), 3);
    // Swapping with itself must not lose or release the buffer: bytes and point stay as written.
    p.Swap(p);
    EXPECT_EQ(PacketBytes(p), bytes);
    EXPECT_EQ(p.GetPoint(), 3);
}
