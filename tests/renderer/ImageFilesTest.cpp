// Image files: masked JPEG and GIF textures from generated fixtures, the GIF reader
// against giflib, and the two screenshot formats.
#include "ImageFixtures.h"
#include "RendererFixture.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using namespace rtest;
using tarvofl::testing::Slot;

// ---- GIF fixtures, byte by byte --------------------------------------------------------

// Palette: 0 = (255, 0, 255), the key colour; 1 = (10, 20, 30).
const Bytes kPalette{255, 0, 255, 10, 20, 30};

// Pixels 1 0 / 0 1 of a 2 x 2 image with code size 2: clear, 1, 0, 0 at 3 bits; after
// the third code the next free code reaches 8 and the width becomes 4 bits.
Bytes Codes2x2() { return PackCodes({{4, 3}, {1, 3}, {0, 3}, {0, 3}, {1, 4}, {5, 4}}); }

// Builds the signature and the screen descriptor, sizes low byte first: 5000 becomes 0x88, 0x13.
// Flag 0x80 announces a global table, and its low three bits of 0 mean two colours, exactly what
// kPalette holds. The last two zeros are the background index and the aspect ratio.
Bytes Screen(int w, int h, bool globalTable)
{
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    Append(b, {w & 0xFF, w >> 8, h & 0xFF, h >> 8, globalTable ? 0x80 : 0x00, 0, 0});
    if (globalTable) {
        Append(b, kPalette);
    }
    return b;
}

// Positions and sizes are 16-bit in the format, but the high bytes are fixed at 0 here, so
// arguments must stay within 0..255. In the flags 0x80 announces a local table of two colours and
// 0x40 interlaced rows.
Bytes Descriptor(int left, int top, int w, int h, int flags)
{
    return Bytes{0x2C, static_cast<std::uint8_t>(left), 0, static_cast<std::uint8_t>(top),
                 0,    static_cast<std::uint8_t>(w),    0, static_cast<std::uint8_t>(h),
                 0,    static_cast<std::uint8_t>(flags)};
}

// Joins the parts in the order the format demands. localTable must agree with flag 0x80 of the
// descriptor, or a reader would take palette bytes for the code size, or the reverse. The data
// must already carry its sub-block lengths and closing zero; nothing is added here, which lets the
// broken cases pass malformed data.
Bytes Gif(Bytes screen, Bytes beforeImage, Bytes descriptor, bool localTable, int codeSize, Bytes data,
          bool trailer = true)
{
    Bytes b = std::move(screen);
    Append(b, beforeImage);
    Append(b, descriptor);
    if (localTable) {
        Append(b, kPalette);
    }
    b.push_back(static_cast<std::uint8_t>(codeSize));
    Append(b, data);
    if (trailer) {
        b.push_back(0x3B);
    }
    return b;
}

// Three kinds of extension, each a run of length-prefixed sub-blocks closed by a zero, so a reader
// must walk the lengths to find the image. The graphic control block has its flags at 0 and so
// names no transparent index: key texels come from the colour alone.
const Bytes kExtensions = [] {
    Bytes b{0x21, 0xF9, 4, 0, 0, 0, 0, 0}; // graphic control
    Append(b, {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0}); // application
    Append(b, {0x21, 0xFE, 2, 'h', 'i', 0});                                                           // comment
    return b;
}();

struct GifCase {
    const char* name;
    Bytes file;
    // When false, the load must fail: the width and height are then 0 and no texels are listed.
    bool ok;
    int width, height;
    std::vector<int> texels; // red byte of each texel, row by row (1 = key)
};

constexpr int K = 1; // key texel
constexpr int C = 8; // colour 1's red: 10 & 0xFC

// Shared by the table test, which loads every case through the file layer, and the giflib
// comparison, which uses the valid ones. With code size 2 the clear code is 4, the end code 5 and
// the first free code 6; the hand-made streams below rely on those numbers.
std::vector<GifCase> GifCases()
{
    std::vector<GifCase> c;
    c.push_back({"global table",
                 Gif(Screen(2, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 2, SubBlocks(Codes2x2())),
                 true,
                 2,
                 2,
                 {C, K, K, C}});
    c.push_back({"local table",
                 Gif(Screen(2, 2, false), {}, Descriptor(0, 0, 2, 2, 0x80), true, 2, SubBlocks(Codes2x2())),
                 true,
                 2,
                 2,
                 {C, K, K, C}});
    c.push_back({"extensions first",
                 Gif(Screen(2, 2, true), kExtensions, Descriptor(0, 0, 2, 2, 0), false, 2, SubBlocks(Codes2x2())),
                 true,
                 2,
                 2,
                 {C, K, K, C}});
    // 1 x 4, stream 1 1 0 0: interlaced rows come in the order 0, 2, 1, 3.
    const Bytes codes4 = PackCodes({{4, 3}, {1, 3}, {1, 3}, {0, 3}, {0, 4}, {5, 4}});
    // Interlacing stores rows 0, 8, ... first, then 4, 12, ..., then 2, 6, ..., then the odd ones.
    // With four rows that is 0, 2, 1, 3, so the stream 1 1 0 0 puts colour in rows 0 and 2. The
    // next case reads the same codes without the flag and gets C, C, K, K.
    c.push_back({"interlaced",
                 Gif(Screen(1, 4, true), {}, Descriptor(0, 0, 1, 4, 0x40), false, 2, SubBlocks(codes4)),
                 true,
                 1,
                 4,
                 {C, K, C, K}});
    c.push_back({"progressive",
                 Gif(Screen(1, 4, true), {}, Descriptor(0, 0, 1, 4, 0), false, 2, SubBlocks(codes4)),
                 true,
                 1,
                 4,
                 {C, C, K, K}});
    // clear, 1, then 6 = the next free code (the "KwKwK" case): 1 1 1, then 0.
    c.push_back({"code equal to next free",
                 Gif(Screen(2, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 2,
                     SubBlocks(PackCodes({{4, 3}, {1, 3}, {6, 3}, {0, 3}, {5, 4}}))),
                 true,
                 2,
                 2,
                 {C, C, C, K}});
    // The codes are the valid ones from the first case; only the size byte is wrong. Palette
    // indices are bytes, so a code size above 8 has no meaning.
    c.push_back({"code size 9",
                 Gif(Screen(2, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 9, SubBlocks(Codes2x2())),
                 false,
                 0,
                 0,
                 {}});
    // After the clear and code 1 the next free code is still 6. Code 6 would be legal there, as in
    // the case before last, but 7 names an entry that can't exist yet.
    c.push_back({"code above next free",
                 Gif(Screen(2, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 2,
                     SubBlocks(PackCodes({{4, 3}, {1, 3}, {7, 3}, {5, 3}}))),
                 false,
                 0,
                 0,
                 {}});
    // Code 6 may stand for the previous string plus its first texel, but right after a clear there
    // is no previous string to extend.
    c.push_back({"first code after clear is next free",
                 Gif(Screen(2, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 2,
                     SubBlocks(PackCodes({{4, 3}, {6, 3}, {5, 3}}))),
                 false,
                 0,
                 0,
                 {}});
    {
        Bytes data{10}; // says 10 bytes; the file ends after the first, before the end code
        data.push_back(Codes2x2()[0]);
        c.push_back({"truncated sub-block",
                     Gif(Screen(2, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 2, data, false),
                     false,
                     0,
                     0,
                     {}});
    }
    {
        // A well-formed block of one byte: it holds the 3-bit clear code, the 3-bit code 1 and two
        // bits of the next code. The file structure is complete, trailer included, yet just one of
        // four texels can be decoded, and that counts as a failure.
        Bytes data{1};
        data.push_back(Codes2x2()[0]);
        data.push_back(0); // a zero block before the end code
        c.push_back({"ends before the end code",
                     Gif(Screen(2, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 2, data),
                     false,
                     0,
                     0,
                     {}});
    }
    {
        // The trailer follows the extensions directly, so a reader that skips blocks until it
        // meets an image must also stop at 0x3B.
        Bytes noImage = Screen(2, 2, true);
        Append(noImage, kExtensions);
        noImage.push_back(0x3B);
        c.push_back({"no image block", noImage, false, 0, 0, {}});
    }
    // The texture takes the screen's size, not the image's. The 2 x 2 image lands at (1, 1),
    // giving C at (1, 1) and (2, 2); the texels it does not cover come out as key.
    c.push_back({"image smaller than screen",
                 Gif(Screen(3, 3, true), {}, Descriptor(1, 1, 2, 2, 0), false, 2, SubBlocks(Codes2x2())),
                 true,
                 3,
                 3,
                 {K, K, K, K, C, K, K, K, C}});
    // The image block itself is only 2 x 2, so it is the screen width of 5000 that must be
    // refused.
    c.push_back({"screen over 4096",
                 Gif(Screen(5000, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 2, SubBlocks(Codes2x2())),
                 false,
                 0,
                 0,
                 {}});
    // 14 bytes, one more than the signature and screen descriptor take, so the header is not
    // merely cut short.
    c.push_back({"not a GIF", Bytes{'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 0, {}});
    return c;
}

// Points the renderer at a temporary installation for each test. The root is set through a free
// function and outlives the fixture object, so TearDown has to clear it.
class ImageFiles : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        flSetInstallRoot(dir_.Path().c_str());
    }
    void TearDown() override { flSetInstallRoot(nullptr); }
    std::filesystem::path Root() const { return dir_.Path(); }
    TempDir dir_;
};

TEST_F(ImageFiles, GifFixtureTable)
{
    // Each case takes a new id, since a slot that has been loaded or has failed keeps that state,
    // while the file on disk is the same one rewritten.
    int id = 100;
    for (const GifCase& c : GifCases()) {
        SCOPED_TRACE(c.name);
        WriteFile(Root() / "ui" / "frame.dxr", Masked(c.file));
        // Registration succeeds even for the broken files. The name maps to ui/frame.dxr: lower
        // case, forward slash, and .dxr in place of .gif.
        ASSERT_TRUE(flOpenGIF("ui\\Frame.gif", id));
        EXPECT_EQ(Slot(id).state, 0);
        EXPECT_EQ(Slot(id).width, -1); // nothing is read at registration
        // The first size query loads the file, moving the state from 0 to 1 (loaded) or 2
        // (failed). It has to come before the state check, and before the next case overwrites the
        // file.
        EXPECT_EQ(flTexWidth(id), c.width);
        EXPECT_EQ(flTexHeight(id), c.height);
        EXPECT_EQ(Slot(id).state, c.ok ? 1 : 2);
        if (c.ok) {
            const unsigned char* p = flTexBuffer(id);
            ASSERT_NE(p, nullptr);
            for (std::size_t i = 0; i < c.texels.size(); ++i) {
                // The red byte alone tells a key texel: it is 1, a value that masking with 0xFC
                // can never produce for a colour.
                EXPECT_EQ(p[i * 3], c.texels[i]) << "texel " << i;
                if (c.texels[i] == C) {
                    EXPECT_EQ(p[i * 3 + 1], 20);
                    EXPECT_EQ(p[i * 3 + 2], 28);
                }
            }
            EXPECT_TRUE(Slot(id).keyed);
        }
        ++id;
    }
}

TEST_F(ImageFiles, KeyedSpriteLeavesKeyTexelsAlone)
{
    WriteFile(Root() / "ui" / "frame.dxr",
              Masked(Gif(Screen(2, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 2, SubBlocks(Codes2x2()))));
    flOpenGIF("ui\\Frame.gif", 150);
    Fill(Rgb5(3, 3, 3));
    flDraw2DSprite(0, 0, 2, 2, 0, 150); // texels: colour, key / key, colour
    EXPECT_EQ(At(0, 0), Rgb5(1, 2, 3)); // (8, 20, 28) >> 3
    EXPECT_EQ(At(1, 0), Rgb5(3, 3, 3));
    EXPECT_EQ(At(0, 1), Rgb5(3, 3, 3));
    EXPECT_EQ(At(1, 1), Rgb5(1, 2, 3));
}

// Sprites wider than a vector, from a file with keys and from memory without: bands of
// key magenta, the caller's transparent colour and red, drawn at offsets and clip widths
// that put the bands on and across eight-texel steps and leave short tails. Key texels
// leave what is there; the transparent colour is reported exactly when a drawn texel
// has it.
TEST_F(ImageFiles, WideSpritesDrawTheirTexelsAndReportTheTransparentColour)
{
    constexpr int w = 48, h = 4;
    const std::uint8_t bands[3][3] = {{255, 0, 255}, {0, 248, 248}, {248, 0, 0}};
    Bytes px(static_cast<std::size_t>(w) * 16 * 3);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < w; ++x) {
            // Bands are 16 texels wide and shift by one every 8 rows. Only the first rows are
            // drawn, where y / 8 is 0: columns 0..15 are magenta, 16..31 the transparent colour
            // and 32..47 red.
            std::copy_n(bands[(x / 16 + y / 8) % 3], 3, &px[(static_cast<std::size_t>(y) * w + x) * 3]);
        }
    }
    WriteFile(Root() / "wide.css", Masked(EncodeJpeg(w, 16, px, 3, 100, true)));
    ASSERT_TRUE(flOpenJPEG("wide.jpg", 160));
    flTexImage2D(GL_TEXTURE_2D, 161, 3, w, 16, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    // Expected pixels are computed from the decoded texels, not from px, so losses in the JPEG
    // can't cause a mismatch. Asking for the buffer also loads the file, which the keyed check
    // below needs.
    const unsigned char* const texels[2] = {flTexBuffer(160), flTexBuffer(161)};
    ASSERT_NE(texels[0], nullptr);
    ASSERT_NE(texels[1], nullptr);
    ASSERT_TRUE(Slot(160).keyed);
    ASSERT_FALSE(Slot(161).keyed);
    // The packed form of (0, 248, 248): green's five bits sit at bits 6 to 10 and its lowest bit
    // stays 0, so the value is 31 * 64 + 31 = 2015, the same as packed gives for that band.
    const std::uint16_t transparent = (31 << 6) + 31;
    auto packed = [](const unsigned char* p) {
        return static_cast<std::uint16_t>(((p[0] >> 3) << 11) + ((p[1] >> 3) << 6) + (p[2] >> 3));
    };
    struct Case {
        int x, clipLeft, clipRight;
    };
    // The report stays set once a sprite set it (each test runs in a process of its
    // own): the cases without the colour come first, then one that has it only in whole
    // vectors (eight texels), drawn first from memory.
    const Case cases[] = {{0, 0, 12}, {3, 36, 63}, {-20, 0, 27}, {-25, 0, 8}, {0, 0, 47},
                          {3, 0, 63}, {5, 9, 30},  {1, 40, 63},  {2, 0, 16}};
    int hits = 0, misses = 0;
    for (const Case& c : cases) {
        for (int k : {1, 0}) {
            const unsigned char* t = texels[k];
            // A fresh buffer for each draw, so pixels of an earlier sprite can't pass for this
            // one's. 0x0421 is not the packed value of any band, so an untouched pixel is
            // recognisable.
            std::vector<std::uint16_t> buffer(64 * h, 0x0421);
            flSetCurrentBufferDCWidthHeight(reinterpret_cast<unsigned char*>(buffer.data()), flGetDisplayDC(), 64, h);
            flsetClipRectangle(c.clipLeft, 0, c.clipRight, h - 1);
            // Since the report is sticky, its value before the draw is read too: a sprite without
            // the colour must leave it as it was, not clear it.
            bool before = false, hit = false;
            flgetTranspClip(before);
            // One row more than the buffer has is asked for, so the bottom edge is always cut by
            // the clip.
            flDraw2DSprite(c.x, 0, w, h + 1, 0, 160 + k);
            flgetTranspClip(hit);
            bool wantHit = false;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < 64; ++x) {
                    // Texel column for this pixel: at c.x = -20, x = 0 shows texel 20. The
                    // condition below has one exception for the right clip column: it is drawn
                    // when the sprite ends exactly there, as in that case, where -20 + 48 - 1 = 27
                    // equals the clip's right edge.
                    const int sx = x - c.x;
                    std::uint16_t want = 0x0421;
                    // The clip's bottom row and right column are cut edges, left undrawn.
                    if (y < h - 1 && sx >= 0 && sx < w && x >= c.clipLeft &&
                        (x < c.clipRight || (x == c.clipRight && c.x + w - 1 == x))) {
                        const unsigned char* texel = t + (static_cast<std::size_t>(y) * w + sx) * 3;
                        // Only the file's sprite has key texels. In the one from memory, magenta
                        // is an ordinary colour and must be drawn.
                        if (k == 1 || texel[0] != 1) {
                            want = packed(texel);
                            wantHit = wantHit || want == transparent;
                        }
                    }
                    ASSERT_EQ(buffer[static_cast<std::size_t>(y) * 64 + x], want)
                        << "x " << x << ", y " << y << ", case at " << c.x << ", sprite " << k;
                }
            }
            EXPECT_EQ(hit, before || wantHit) << "case at " << c.x << ", sprite " << k;
            (wantHit ? hits : misses) += 1;
        }
    }
    flRenderPrimary();
    // Both outcomes must have occurred, or the report would have been checked in one direction
    // only. For example, clip 0..12 at offset 0 shows magenta alone and misses, while offset -20
    // shows texels 20 to 47 and hits.
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
}

// The transparent colour only in a row's last texels past its whole vectors (eight
// texels) is reported too.
TEST_F(ImageFiles, TransparentColourInASpritesLastTexelsIsReported)
{
    // 14 texels are one whole vector of 8 and a tail of 6. Texel 12 is in the tail, and the other
    // texels are grey, so nothing in the vector part can set the report.
    constexpr int w = 14;
    Bytes px(static_cast<std::size_t>(w) * 3, 200);
    std::copy_n(std::array<std::uint8_t, 3>{0, 248, 248}.data(), 3, &px[12 * 3]); // texel 12 of 14
    flTexImage2D(GL_TEXTURE_2D, 162, 3, w, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    // Two rows for a sprite of one: the clip's bottom row is left undrawn, so row 0 must not be
    // the last.
    std::vector<std::uint16_t> buffer(16 * 2, 0);
    flSetCurrentBufferDCWidthHeight(reinterpret_cast<unsigned char*>(buffer.data()), flGetDisplayDC(), 16, 2);
    flsetClipRectangle(0, 0, 15, 1);
    bool hit = false;
    flDraw2DSprite(0, 0, w, 1, 0, 162);
    flgetTranspClip(hit);
    flRenderPrimary();
    // Checks that the texel was really drawn, so the report is not judged on a clipped sprite.
    EXPECT_EQ(buffer[12], (31 << 6) + 31);
    EXPECT_TRUE(hit);
}

// giflib reads the same bytes; our texels must be its colours with the texel rules.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int n)
{
    // UserData holds the file's bytes and the read position, which moves on across calls. Near the
    // end fewer than n bytes are copied and that smaller count is returned, which giflib takes as
    // a failed read.
    auto* src = static_cast<std::pair<const Bytes*, std::size_t>*>(gif->UserData);
    const std::size_t left = src->first->size() - src->second;
    const std::size_t take = std::min<std::size_t>(left, static_cast<std::size_t>(n));
    std::memcpy(out, src->first->data() + src->second, take);
    src->second += take;
    return static_cast<int>(take);
}

TEST_F(ImageFiles, GifReaderAgreesWithGiflibOnValidFiles)
{
    for (const GifCase& c : GifCases()) {
        if (!c.ok) {
            continue;
        }
        SCOPED_TRACE(c.name);
        std::pair<const Bytes*, std::size_t> src{&c.file, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&src, ReadFromMemory, &error);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(DGifSlurp(gif), GIF_OK);
        const SavedImage& image = gif->SavedImages[0];
        // An image's own table takes precedence over the screen's, which the local-table case
        // needs because its screen has none.
        const ColorMapObject* map = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        tarvofl::testing::Decoded ours;
        // The decoder is given the plain bytes; masking belongs to the file layer and is bypassed
        // here.
        ASSERT_TRUE(tarvofl::testing::DecodeGif(c.file.data(), c.file.size(), ours));
        ASSERT_EQ(ours.width, gif->SWidth);
        ASSERT_EQ(ours.height, gif->SHeight);
        const GifImageDesc& d = image.ImageDesc;
        // giflib's raster holds just the image rectangle, while ours covers the screen. For the 2
        // x 2 image at (1, 1) of a 3 x 3 screen, raster index 0 is compared with our texel 1 * 3 +
        // 1 = 4; the surroundings are left to the table test.
        for (int y = d.Top; y < d.Top + d.Height; ++y) {
            for (int x = d.Left; x < d.Left + d.Width; ++x) {
                // giflib's slurp stores interlaced images in display order already.
                const int row = y - d.Top;
                const GifColorType colour = map->Colors[image.RasterBits[row * d.Width + (x - d.Left)]];
                const unsigned char* t = ours.pixels + (y * ours.width + x) * 3;
                // The GIF key rule looks at the unmasked colour and is tighter than the JPEG one
                // below: green may be at most 7 here, while a JPEG texel is still key with green
                // 11.
                const bool key = colour.Red >= 252 && colour.Blue >= 252 && colour.Green <= 7;
                EXPECT_EQ(t[0], key ? 1 : (colour.Red & 0xFC));
                EXPECT_EQ(t[1], colour.Green & 0xFC);
                EXPECT_EQ(t[2], colour.Blue & 0xFC);
            }
        }
        // The decoded pixels belong to the caller and are released for each case.
        tarvofl::testing::FreeDecoded(ours);
        DGifCloseFile(gif, &error);
    }
}

// ---- JPEG --------------------------------------------------------------------------------

Bytes TestImage(int w, int h)
{
    // The key block covers 8 x 8 pixels from the corner, matching JPEG's block grid. Elsewhere
    // blue is 100, far below the key limit, so no other pixel is near the key colour. The
    // gradients reach 15 * 8 = 120 at the size used; above 32 pixels they would wrap.
    Bytes p(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* q = &p[(static_cast<std::size_t>(y) * w + x) * 3];
            if (x < 8 && y < 8) {
                q[0] = 255, q[1] = 0, q[2] = 255; // key colour block
            } else {
                q[0] = static_cast<std::uint8_t>(x * 8), q[1] = static_cast<std::uint8_t>(y * 8), q[2] = 100;
            }
        }
    }
    return p;
}

TEST_F(ImageFiles, MaskedJpegTextureFollowsTheTexelRules)
{
    const Bytes jpeg = EncodeJpeg(16, 16, TestImage(16, 16), 3);
    // Stored masked under the lower-case name with .css in place of .jpg, which is where the
    // loader looks for Data\Wall.JPG.
    WriteFile(Root() / "data" / "wall.css", Masked(jpeg));
    ASSERT_TRUE(flOpenJPEG("Data\\Wall.JPG", 7)); // the whole name is lower-cased
    EXPECT_EQ(flTexWidth(7), 16);
    EXPECT_EQ(Slot(7).state, 1);
    int w = 0, h = 0;
    // JPEG is lossy, so the expected texels come from a reference decode of the same bytes, not
    // from TestImage.
    const Bytes ref = DecodeJpegReference(jpeg, w, h);
    const unsigned char* t = flTexBuffer(7);
    bool anyKey = false;
    for (int i = 0; i < w * h; ++i) {
        const int r = ref[i * 3] & 0xFC, g = ref[i * 3 + 1] & 0xFC, b = ref[i * 3 + 2] & 0xFC;
        // The rule applies after masking, which drops the two low bits: red and blue of at least
        // 248 and green of at most 8.
        const bool key = r >= 248 && b >= 248 && g <= 8;
        anyKey = anyKey || key;
        ASSERT_EQ(t[i * 3], key ? 1 : r) << i;
        ASSERT_EQ(t[i * 3 + 1], g);
        ASSERT_EQ(t[i * 3 + 2], b);
    }
    // Guards the loop: had compression moved the block off the key colour, every comparison could
    // pass without the key rule being tried.
    EXPECT_TRUE(anyKey);
    EXPECT_TRUE(Slot(7).keyed);
}

TEST_F(ImageFiles, JpegKeyBoundaryValues)
{
    // Flat 16 x 16 images stored without the colour transform decode to their own colour.
    struct Case {
        std::uint8_t r, g, b;
        std::uint8_t er, eg, eb;
        bool keyed;
    };
    int id = 200;
    // The two greens lie either side of the limit: 10 & 0xFC = 8 is key, so red becomes 1, while
    // 12 & 0xFC = 12 is not, and red stays 255 & 0xFC = 252. In both cases green and blue keep
    // their masked values.
    for (const Case& c : {Case{255, 10, 255, 1, 8, 252, true}, Case{255, 12, 255, 252, 12, 252, false}}) {
        Bytes px(16 * 16 * 3);
        for (std::size_t i = 0; i < px.size(); i += 3) {
            px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b;
        }
        const Bytes jpeg = EncodeJpeg(16, 16, px, 3, 100, true);
        int w = 0, h = 0;
        const Bytes ref = DecodeJpegReference(jpeg, w, h);
        // The boundary is only tested if the image decodes exactly; one step of JPEG error in
        // green could put it on the other side.
        ASSERT_EQ(ref[0], c.r);
        ASSERT_EQ(ref[1], c.g);
        ASSERT_EQ(ref[2], c.b);
        WriteFile(Root() / "k.css", Masked(jpeg));
        flOpenJPEG("k.jpg", static_cast<unsigned>(id));
        const unsigned char* t = flTexBuffer(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t[0], c.er);
        EXPECT_EQ(t[1], c.eg);
        EXPECT_EQ(t[2], c.eb);
        EXPECT_EQ(Slot(id).keyed, c.keyed);
        ++id;
    }
}

TEST_F(ImageFiles, JpegFaultsFailOnlyTheirTexture)
{
    struct Case {
        const char* name;
        Bytes stored; // unmasked
        int state;
        int width;
    };
    const Bytes good = EncodeJpeg(16, 16, TestImage(16, 16), 3);
    // A file cut short still loads: state 1 and the full width of 16 are expected, unlike a
    // truncated GIF, which fails.
    Bytes truncated(good.begin(), good.end() - 40); // ends before the end-of-image marker
    // Keeps the two-byte start marker, so the file begins as a JPEG and fails on what follows.
    Bytes corrupt(good.begin(), good.begin() + 2);
    corrupt.insert(corrupt.end(), 200, 0x55);
    Bytes greyPixels(16 * 16);
    // 256 pixels, so every grey level from 0 to 255 occurs once.
    for (std::size_t i = 0; i < greyPixels.size(); ++i) {
        greyPixels[i] = static_cast<std::uint8_t>(i);
    }
    const Bytes grey = EncodeJpeg(16, 16, greyPixels, 1);
    const Bytes huge = EncodeJpeg(5000, 8, Bytes(5000 * 8, 128), 1, 50);
    const std::vector<Case> cases{
        {"truncated", truncated, 1, 16}, {"corrupt", corrupt, 2, 0}, {"empty", Bytes{}, 2, 0},
        {"grey", grey, 1, 16},           {"over 4096", huge, 2, 0},
    };
    // Ids follow the order of the cases, and the check after the loop relies on that: 303 is the
    // fourth case, grey. Inserting a case before it would shift the id.
    int id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Root() / "t.css", Masked(c.stored));
        flOpenJPEG("t.jpg", static_cast<unsigned>(id));
        // Loads the texture while t.css still holds this case's bytes; the state is final only
        // after this call.
        EXPECT_EQ(flTexWidth(id), c.width);
        EXPECT_EQ(Slot(id).state, c.state);
        ++id;
    }
    // The grey image came out with three equal channels.
    const unsigned char* g = flTexBuffer(303);
    ASSERT_NE(g, nullptr);
    // Texel 20 is row 1, column 4. Its channels are compared with each other, not with a fixed
    // value, so JPEG loss doesn't matter.
    EXPECT_EQ(g[3 * 20], g[3 * 20 + 1]);
    EXPECT_EQ(g[3 * 20 + 1], g[3 * 20 + 2]);
}

TEST_F(ImageFiles, ReaderChoiceAndMissingFiles)
{
    WriteFile(Root() / "ui" / "frame.dxr",
              Masked(Gif(Screen(2, 2, true), {}, Descriptor(0, 0, 2, 2, 0), false, 2, SubBlocks(Codes2x2()))));
    flOpenGIF("ui\\Frame.GIF", 400); // capital GIF: the JPEG reader, which finds no ".jpg"
    EXPECT_EQ(flTexWidth(400), 0);
    EXPECT_EQ(Slot(400).state, 2);
    // The same file loads once the extension is in lower case, which shows that the failure above
    // came from the choice of reader.
    flOpenGIF("ui\\Frame.gif", 401);
    EXPECT_EQ(flTexWidth(401), 2);
    flOpenJPEG("nothing\\here.jpg", 402);
    EXPECT_EQ(flTexHeight(402), 0);
    EXPECT_EQ(Slot(402).state, 2);
    flOpenJPEG("..\\..\\etc\\passwd.jpg", 403); // never leaves the installation
    EXPECT_EQ(flTexWidth(403), 0);
}

TEST_F(ImageFiles, FileLayerUnmasksOnReadOnly)
{
    // A stored 0x00 reads as 0xFF: a stored file of all zero bytes is all 0xFF, not a JPEG.
    WriteFile(Root() / "z.css", Bytes(64, 0x00));
    flOpenJPEG("z.jpg", 500);
    EXPECT_EQ(flTexWidth(500), 0);
    EXPECT_EQ(Slot(500).state, 2);
    // A screenshot written through the layer is a plain JPEG.
    std::fill_n(Pixels(), 800 * 600, Rgb5(31, 0, 0));
    const auto shot = Root() / "shot.jpg";
    // The path is used as given, not looked up under the installation root or renamed to .css.
    flCaptureScreen(shot.c_str());
    const Bytes file = ReadFile(shot);
    ASSERT_GT(file.size(), 4u);
    // 0xFF, 0xD8 is JPEG's start marker. Had the layer masked on writing as it unmasks on reading,
    // these bytes would differ.
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    int w = 0, h = 0;
    const Bytes ref = DecodeJpegReference(file, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // Five-bit red 31 expands to 31 * 8 = 248; the tolerance of 8 allows for compression.
    EXPECT_NEAR(ref[0], 248, 8);
    EXPECT_NEAR(ref[1], 0, 8);
    flCaptureScreen((Root() / "no" / "such" / "dir.jpg").c_str()); // fails quietly
}

TEST_F(ImageFiles, TgaPortionHasExactBytes)
{
    // Four different pixels, so that swapped rows, columns or channels would all show in the
    // bytes.
    Pixels()[0] = Rgb5(31, 0, 0);
    Pixels()[1] = Rgb5(0, 31, 0);
    Pixels()[800] = Rgb5(0, 0, 31);
    Pixels()[801] = Rgb5(1, 2, 3);
    const auto path = Root() / "p.tga";
    flCaptureScreenPortionToTGA(path.c_str(), 0, 0, 2, 2);
    // An 18-byte header: type 2 (uncompressed colour), width 2 at byte 12, height 2 at byte 14, 16
    // bits per pixel. Rows are stored bottom first. Pixels have five bits per channel, unlike the
    // screen's six for green: red 31 is 31 << 10 = 0x7C00, stored as 0x00, 0x7C.
    const Bytes expected{
        0,    0,    2,    0,   0, 0,  0, 0,    0,    0,    0,
        0,    2,    0,    2,   0, 16, 0, 0x1F, 0x00, 0x43, 0x04, // row 1: blue, (1, 2, 3) = 0x0400 | 0x40 | 3
        0x00, 0x7C, 0xE0, 0x03};                                 // row 0: red, green
    EXPECT_EQ(ReadFile(path), expected);
    // A rectangle reaching past the buffer is cut to it.
    flCaptureScreenPortionToTGA(path.c_str(), 799, 599, 10, 10);
    const Bytes cut = ReadFile(path);
    // From (799, 599) only one pixel remains inside 800 x 600: the header plus two bytes. The
    // header must give the cut size, 1 x 1, and not the 10 x 10 asked for.
    ASSERT_EQ(cut.size(), 18u + 2u);
    EXPECT_EQ(cut[12], 1);
    EXPECT_EQ(cut[14], 1);
}

} // namespace
