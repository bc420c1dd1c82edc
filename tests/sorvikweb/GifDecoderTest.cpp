/*
 * Builds small GIF files byte by byte, decodes them and checks the sizes, the pixels and the
 * refusals. Cat joins a Screen, an optional colour table, a Descriptor and LZW data into plain
 * bytes; Decode puts them through StoredBytes into DecodeSkinGif, and Pixel reads colours back
 * from the image. Small pictures use data packed by hand, while CodeWriter packs the thousands of
 * codes that fill the LZW table. The last test reaches the decoder through LoadSkinGif, with a
 * file in a temporary installation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RecordingNotices.h"
#include "SkinTestBytes.h"
#include "TempInstall.h"
#include "sorvikweb/GifDecoder.h"

using namespace sorvikweb;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Header and logical screen of a w x h file with the given packed fields.
Bytes Screen(std::uint8_t w, std::uint8_t h, std::uint8_t packed)
{
    // Sizes are 16-bit, low byte first, and the high byte is fixed at 0, so a side is at most 255.
    // In the packed byte 0x80 announces a global colour table and the low three bits n give it
    // 2^(n+1) entries: 0x80 means two, 0x81 four.
    return {'G', 'I', 'F', '8', '9', 'a', w, 0, h, 0, packed, 0, 0};
}
// The image sits at 0, 0. Here 0x80 in the packed byte announces a local colour table and 0x40
// interlaced rows.
Bytes Descriptor(std::uint8_t w, std::uint8_t h, std::uint8_t packed) { return {0x2C, 0, 0, 0, 0, w, 0, h, 0, packed}; }

// LZW data worked out by hand, minimum code size 2 (clear 4, end 5):
// 2 x 2 pixels 0 1 1 0: codes 4 0 1 1 (3 bits) 0 5 (4 bits).
const Bytes kData0110 = {0x02, 0x03, 0x44, 0x02, 0x05, 0x00};
// 5 pixels 0 1 2 3 0: codes 4 0 1 2 (3 bits) 3 0 5 (4 bits).
const Bytes kData01230 = {0x02, 0x03, 0x44, 0x34, 0x50, 0x00};
// Minimum code size 4 (clear 16, end 17), one pixel 15: codes 16 15 17 (5 bits).
const Bytes kData15 = {0x04, 0x02, 0xF0, 0x45, 0x00};

// Two entries of three bytes, the length that a packed byte of 0x80 promises; a longer or shorter
// table would shift every block after it.
const Bytes kRedBlue = {255, 0, 0, 0, 0, 255};

bool Decode(const Bytes& plain, SkinImage& image)
{
    // The decoder takes the stored form of a file, so plain GIF bytes have to be converted first.
    const Bytes stored = StoredBytes(plain);
    return DecodeSkinGif(stored.data(), stored.size(), image);
}

Bytes Pixel(const SkinImage& image, int x, int y) { return Bytes(image.At(x, y), image.At(x, y) + 3); }

// Writes LZW codes LSB first, widening as a decoder does, into sub-blocks.
class CodeWriter {
public:
    // The codes 2^minSize and 2^minSize + 1 are clear and end, so the first free entry is
    // 2^minSize + 2: for size 2 that is 6, with codes starting 3 bits wide.
    explicit CodeWriter(int minSize) : m_min(minSize), m_width(minSize + 1), m_next((1 << minSize) + 2) {}
    void Clear()
    {
        // The clear code goes out at the width in force before it; only then does the width drop
        // back, because a decoder learns of the reset by reading this code.
        Put(1 << m_min);
        m_width = m_min + 1;
        m_next = (1 << m_min) + 2;
        m_first = true;
    }
    void Code(int code)
    {
        Put(code);
        // The first code after a clear has no predecessor to join with, so it adds no entry. With
        // size 2 the second code moves m_next to 7 and the third to 8 = 1 << 3, so the fourth is
        // written in 4 bits. At 12 bits the width stays put, however many codes follow.
        if (!m_first) {
            ++m_next;
            if (m_next == (1 << m_width) && m_width < 12) ++m_width;
        }
        m_first = false;
    }
    void End() { Put((1 << m_min) + 1); }
    int Next() const { return m_next; }
    Bytes Data() const
    {
        Bytes out{static_cast<std::uint8_t>(m_min)};
        // Sub-blocks carry a one-byte length, hence at most 255 bytes each: 600 bytes become
        // blocks of 255, 255 and 90. The closing zero length ends the chain.
        for (std::size_t i = 0; i < m_bytes.size(); i += 255) {
            const std::size_t n = std::min<std::size_t>(255, m_bytes.size() - i);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), m_bytes.begin() + i, m_bytes.begin() + i + n);
        }
        out.push_back(0);
        return out;
    }

private:
    void Put(int code)
    {
        // Bits fill each byte from the lowest up, and a code may straddle two bytes. A new byte
        // starts whenever the running bit count reaches a multiple of 8.
        for (int i = 0; i < m_width; ++i, ++m_bit) {
            if (m_bit % 8 == 0) m_bytes.push_back(0);
            if (code >> i & 1) m_bytes.back() |= static_cast<std::uint8_t>(1 << (m_bit % 8));
        }
    }
    int m_min, m_width, m_next;
    bool m_first = true;
    // Counts bits over the whole stream; Clear leaves it alone, since codes are not aligned to
    // bytes.
    std::size_t m_bit = 0;
    Bytes m_bytes;
};

} // namespace

TEST(GifDecoder, GlobalColourTable)
{
    SkinImage image;
    ASSERT_TRUE(Decode(Cat({Screen(2, 2, 0x80), kRedBlue, Descriptor(2, 2, 0), kData0110, {0x3B}}), image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(Pixel(image, 0, 0), (Bytes{255, 0, 0}));
    EXPECT_EQ(Pixel(image, 1, 0), (Bytes{0, 0, 255}));
    EXPECT_EQ(Pixel(image, 0, 1), (Bytes{0, 0, 255}));
    EXPECT_EQ(Pixel(image, 1, 1), (Bytes{255, 0, 0}));
}

TEST(GifDecoder, LocalColourTableReplacesTheGlobalOne)
{
    SkinImage image;
    const Bytes greenWhite = {0, 255, 0, 255, 255, 255};
    // Both tables are present, so index 0 would be red if the global one won. The file also ends
    // without the 0x3B trailer and still decodes.
    ASSERT_TRUE(Decode(Cat({Screen(2, 2, 0x80), kRedBlue, Descriptor(2, 2, 0x80), greenWhite, kData0110}), image));
    EXPECT_EQ(Pixel(image, 0, 0), (Bytes{0, 255, 0}));
    EXPECT_EQ(Pixel(image, 1, 0), (Bytes{255, 255, 255}));
}

TEST(GifDecoder, NoColourTableUsesTheBuiltInSixteen)
{
    SkinImage image;
    ASSERT_TRUE(Decode(Cat({Screen(2, 2, 0x00), Descriptor(2, 2, 0), kData0110}), image));
    EXPECT_EQ(Pixel(image, 0, 0), (Bytes{0, 0, 0}));
    EXPECT_EQ(Pixel(image, 1, 0), (Bytes{0, 0, 128}));
    ASSERT_TRUE(Decode(Cat({Screen(1, 1, 0x00), Descriptor(1, 1, 0), kData15}), image));
    EXPECT_EQ(Pixel(image, 0, 0), (Bytes{255, 255, 255}));
    EXPECT_EQ(Bytes(BuiltInColour(16 + 12), BuiltInColour(16 + 12) + 3), (Bytes{255, 100, 100})); // i mod 16
}

TEST(GifDecoder, InterlacedRowsComeOutInOrder)
{
    const Bytes grey4 = {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40};
    SkinImage image;
    // Rows arrive as 0, 4, 2, 1, 3 with the indexes 0 1 2 3 0.
    ASSERT_TRUE(Decode(Cat({Screen(1, 5, 0x81), grey4, Descriptor(1, 5, 0x40), kData01230}), image));
    // Index 1 (20) arrives second and belongs to row 4, index 2 (30) to row 2, index 3 (40) to row
    // 1, and the last index 0 (10) to row 3.
    const int expected[5] = {10, 40, 30, 10, 20};
    for (int y = 0; y < 5; ++y) EXPECT_EQ(image.At(0, y)[0], expected[y]) << "row " << y;
    // The same data not interlaced keeps its order.
    ASSERT_TRUE(Decode(Cat({Screen(1, 5, 0x81), grey4, Descriptor(1, 5, 0x00), kData01230}), image));
    const int plain[5] = {10, 20, 30, 40, 10};
    for (int y = 0; y < 5; ++y) EXPECT_EQ(image.At(0, y)[0], plain[y]) << "row " << y;
}

TEST(GifDecoder, ExtensionsAreSkippedAndOnlyTheFirstImageCounts)
{
    const Bytes control = {0x21, 0xF9, 0x04, 0x01, 0x0A, 0x00, 0x01, 0x00};
    // Two sub-blocks, of 3 and 2 bytes, so skipping has to follow the lengths to the zero one. The
    // application block below also has zeros inside its data, where a search for the first zero
    // byte would stop too early.
    const Bytes comment = {0x21, 0xFE, 0x03, 'a', 'b', 'c', 0x02, 'd', 'e', 0x00};
    const Bytes application = {0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                               'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    SkinImage image;
    ASSERT_TRUE(Decode(Cat({Screen(2, 2, 0x80),
                            kRedBlue,
                            application,
                            control,
                            comment,
                            Descriptor(2, 2, 0),
                            kData0110,
                            Descriptor(1, 1, 0),
                            kData15,
                            {0x3B}}),
                       image));
    // The second image is 1 x 1, so a width of 2 shows that it did not replace the first.
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(Pixel(image, 0, 0), (Bytes{255, 0, 0}));
}

TEST(GifDecoder, BrokenFilesFail)
{
    const Bytes good = Cat({Screen(2, 2, 0x80), kRedBlue, Descriptor(2, 2, 0), kData0110});
    SkinImage image;
    ASSERT_TRUE(Decode(good, image));
    // Every cut fails, down to the missing terminator of the last sub-block.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // The image still holds the good picture when the first cut is tried; a failed decode must
        // empty it, not leave old pixels behind.
        EXPECT_FALSE(Decode(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), image)) << n;
        EXPECT_TRUE(image.Empty());
    }
    struct Case {
        const char* why;
        Bytes bytes;
    };
    // Most cases spoil one part of the good file. The oversized descriptor is spelled out because
    // Descriptor takes one-byte sizes: 0x01, 0x20 is a width of 0x2001 = 8193.
    const Case cases[] = {
        {"signature",
         Cat({{'G', 'I', 'F', '8', '8', 'a', 2, 0, 2, 0, 0x80, 0, 0}, kRedBlue, Descriptor(2, 2, 0), kData0110})},
        {"not a gif",
         Cat({{'P', 'N', 'G', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0}, kRedBlue, Descriptor(2, 2, 0), kData0110})},
        {"unknown block", Cat({Screen(2, 2, 0x80), kRedBlue, {0x3B}})},
        {"control block size",
         Cat({Screen(2, 2, 0x80), kRedBlue, {0x21, 0xF9, 0x05, 0, 0, 0, 0, 0}, Descriptor(2, 2, 0), kData0110})},
        {"zero width", Cat({Screen(2, 2, 0x80), kRedBlue, Descriptor(0, 2, 0), kData0110})},
        {"over the size cap",
         Cat({Screen(2, 2, 0x80), kRedBlue, {0x2C, 0, 0, 0, 0, 0x01, 0x20, 0x01, 0x00, 0}, kData0110})},
        {"code size 12", Cat({Screen(2, 2, 0x80), kRedBlue, Descriptor(2, 2, 0), {0x0C, 0x01, 0x00, 0x00}})},
        // First code after clear is 6, not yet in the table.
        {"code before the table", Cat({Screen(2, 2, 0x80), kRedBlue, Descriptor(2, 2, 0), {0x02, 0x01, 0x34, 0x00}})},
        // A sub-block longer than the picture's three bytes a pixel.
        {"data too large",
         Cat({Screen(1, 1, 0x80), kRedBlue, Descriptor(1, 1, 0), {0x02, 0x04, 0x44, 0x02, 0x05, 0x00, 0x00}})},
    };
    for (const auto& c : cases) EXPECT_FALSE(Decode(c.bytes, image)) << c.why;
}

TEST(GifDecoder, ATableFilledWithoutAClearCodeFails)
{
    // 4090 codes after the first fill entries 6 to 4095; one more code would need a 4097th.
    auto data = [](bool clearWhenFull) {
        CodeWriter w(2);
        w.Clear();
        int codes = 0;
        // Next starts at 6 and the first code does not move it, so the loop writes 4091 codes
        // before Next reads 4096.
        while (w.Next() < 4096) {
            w.Code(0);
            ++codes;
        }
        // Both variants write the same number of pixel codes, 4091 + 2 = 4093; they differ just in
        // this clear.
        if (clearWhenFull) w.Clear();
        w.Code(0);
        w.Code(0);
        w.End();
        return std::pair(w.Data(), codes + 2);
    };
    const auto [full, count] = data(false);
    const auto [cleared, count2] = data(true);
    ASSERT_EQ(count, count2);
    // One pixel per code; a picture big enough for them all.
    const std::uint8_t w = 100, h = static_cast<std::uint8_t>((count + 99) / 100);
    SkinImage image;
    EXPECT_FALSE(Decode(Cat({Screen(w, h, 0x80), kRedBlue, Descriptor(w, h, 0), full}), image));
    // With a clear code where the table is full, the data decodes (the rest of the picture is colour 0).
    ASSERT_TRUE(Decode(Cat({Screen(w, h, 0x80), kRedBlue, Descriptor(w, h, 0), cleared}), image));
    EXPECT_EQ(Pixel(image, w - 1, h - 1), (Bytes{255, 0, 0}));
}

TEST(GifDecoder, LoadsNamedInstallationFiles)
{
    TempInstall install;
    RecordingNotices notices;
    const Bytes plain = Cat({Screen(2, 2, 0x80), kRedBlue, Descriptor(2, 2, 0), kData0110, {0x3B}});
    const Bytes stored = StoredBytes(plain);
    install.Write("interface/skin/top.gif", std::string(stored.begin(), stored.end()));
    SkinImage image;
    EXPECT_TRUE(LoadSkinGif("", image)); // no name: nothing to load
    EXPECT_TRUE(image.Empty());
    // The name differs from the written path in case and in its slashes, and must still find the
    // file.
    ASSERT_TRUE(LoadSkinGif("Interface\\Skin\\TOP.gif", image));
    EXPECT_EQ(image.width, 2);
    EXPECT_FALSE(LoadSkinGif("interface\\skin\\none.gif", image));
    EXPECT_FALSE(LoadSkinGif("..\\top.gif", image)); // never outside the installation
    // Two notices for four loads, as many as there were failures; the empty name counts as
    // success.
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[0].text, "file error");
}
