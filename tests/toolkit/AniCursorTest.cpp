// Animated cursor files, from bytes written by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tarvofox/FXIcon.h"

namespace {

// Builds little-endian binary data one field at a time. Every writer returns the object itself, so
// fields can be chained in file order, and the vector base lets a finished value be handed over as
// data() and size().
struct Bytes : std::vector<unsigned char> {
    Bytes& u8(unsigned v)
    {
        push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // Reads exactly four characters, so a shorter name has to be filled up with spaces, as "seq "
    // is.
    Bytes& tag(const char* t)
    {
        for (int i = 0; i < 4; ++i) u8(static_cast<unsigned char>(t[i]));
        return *this;
    }
    // The argument must be another object, because inserting a vector's own range into itself is
    // undefined.
    Bytes& add(const Bytes& b)
    {
        insert(end(), b.begin(), b.end());
        return *this;
    }
};

// A 2x2 cursor file, 1 bit a pixel, hot spot (1, 0). Rows are stored bottom-up.
// XOR rows: bottom 0b01000000 (pixel (1,1) white), top 0b10000000 (pixel (0,0) white).
// AND mask: top row 0b01000000 (pixel (1,0) transparent).
Bytes CursorFile()
{
    Bytes img;
    // The height of 4 is twice the picture's 2 rows, since an icon image counts the XOR and AND
    // rows together. The fields add up to the 40 bytes that the first one states.
    img.u32(40).u32(2).u32(4).u16(1).u16(1).u32(0).u32(0).u32(0).u32(0).u32(2).u32(0); // header
    img.u32(0x000000).u32(0xFFFFFF);                                                   // palette
    // Each row is padded to 32 bits, so a 2-pixel row takes four bytes with its pixels in the top
    // bits of the first.
    img.u32(0x40).u32(0x80);                                                           // XOR, bottom row first
    img.u32(0x00).u32(0x40);                                                           // AND, bottom row first
    Bytes f;
    f.u16(0).u16(2).u16(1); // cursor directory, one image
    // In a cursor entry the two 16-bit fields hold the hot spot. The image starts at 22, after 6
    // bytes of directory and 16 of entry.
    f.u8(2).u8(2).u8(0).u8(0).u16(1).u16(0).u32(static_cast<std::uint32_t>(img.size())).u32(22);
    f.add(img);
    return f;
}

// The length field leaves out the pad byte: a 3-byte body states 3 but takes 12 bytes with tag,
// length and padding.
Bytes Chunk(const char* tag, const Bytes& body)
{
    Bytes c;
    c.tag(tag).u32(static_cast<std::uint32_t>(body.size())).add(body);
    if (body.size() & 1) c.u8(0);
    return c;
}

Bytes AniFile(std::uint32_t frames, const std::vector<std::uint32_t>& seq, bool withRates)
{
    Bytes anih;
    // The 6 is the default rate in jiffies, which applies when no rate table follows: 6/60 s is
    // 100 ms.
    anih.u32(36).u32(frames).u32(static_cast<std::uint32_t>(seq.size())).u32(0).u32(0).u32(0).u32(0).u32(6).u32(3);
    Bytes body;
    body.tag("ACON").add(Chunk("anih", anih));
    if (withRates) {
        Bytes rate;
        for (std::size_t i = 0; i < seq.size(); ++i) rate.u32(i == 0 ? 12 : 3);
        body.add(Chunk("rate", rate));
    }
    Bytes s;
    for (auto v : seq) s.u32(v);
    body.add(Chunk("seq ", s));
    Bytes list;
    list.tag("fram");
    for (std::uint32_t i = 0; i < frames; ++i) list.add(Chunk("icon", CursorFile()));
    body.add(Chunk("LIST", list));
    Bytes file;
    // The stated size covers "ACON" and the chunks but not the 8 bytes of "RIFF" and the size
    // itself.
    file.tag("RIFF").u32(static_cast<std::uint32_t>(body.size())).add(body);
    return file;
}

} // namespace

TEST(AniCursor, ReadsFramesSequenceAndRates)
{
    const Bytes file = AniFile(2, {0, 1, 0}, true);
    FXCursor c(nullptr);
    ASSERT_TRUE(fxReadAniCursor(file.data(), file.size(), c));
    ASSERT_EQ(c.frames().size(), 2u);
    const auto& f = c.frames()[0];
    EXPECT_EQ(f.width, 2);
    EXPECT_EQ(f.height, 2);
    EXPECT_EQ(f.hotX, 1);
    EXPECT_EQ(f.hotY, 0);
    // Pixels come out top row first as ARGB: white, transparent, then opaque black and white.
    EXPECT_EQ(f.pixels, (std::vector<FXuint>{0xFFFFFFFF, 0x00000000, 0xFF000000, 0xFFFFFFFF}));
    EXPECT_EQ(c.sequence(), (std::vector<FXint>{0, 1, 0}));
    EXPECT_EQ(c.rates(), (std::vector<FXuint>{200, 50, 50})); // jiffies of 1/60 s
    EXPECT_EQ(c.frameAt(0), 0);
    // The steps last 200, 50 and 50 ms, so 210 falls in the second step and 260 in the third,
    // which shows frame 0 again.
    EXPECT_EQ(c.frameAt(210), 1);
    EXPECT_EQ(c.frameAt(260), 0);
    EXPECT_EQ(c.frameAt(300), 0); // the cycle starts again
}

TEST(AniCursor, HeaderRateWhenNoRateTable)
{
    const Bytes file = AniFile(1, {0}, false);
    FXCursor c(nullptr);
    ASSERT_TRUE(fxReadAniCursor(file.data(), file.size(), c));
    EXPECT_EQ(c.rates(), (std::vector<FXuint>{100}));
}

TEST(AniCursor, RefusesBrokenFiles)
{
    FXCursor c(nullptr);
    const Bytes good = AniFile(2, {0, 1}, true);
    const Bytes badSeq = AniFile(2, {0, 2}, true); // names a frame that is not there
    EXPECT_FALSE(fxReadAniCursor(badSeq.data(), badSeq.size(), c));
    // The cuts leave nothing, end inside the "ACON" tag, end inside the anih header and end inside
    // the last icon.
    for (std::size_t cut : {std::size_t{0}, std::size_t{11}, std::size_t{40}, good.size() - 30}) {
        EXPECT_FALSE(fxReadAniCursor(good.data(), cut, c)) << cut;
    }
    Bytes notAni = good;
    // Byte 8 is the first letter of "ACON", after the RIFF tag and size.
    notAni[8] = 'X';
    EXPECT_FALSE(fxReadAniCursor(notAni.data(), notAni.size(), c));
    EXPECT_FALSE(fxReadAniCursor(nullptr, 100, c));
}
