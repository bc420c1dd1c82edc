// Text the dialogs write over the sample's pictures can be read: for every colour a
// dialog writes its title or caption in and the picture it writes it on, the contrast
// ratio of the text against each texel of the area the text takes is at least 4.5:1
// (the ratio of relative luminances, lighter + 0.05 over darker + 0.05). The dialogs'
// text colours are their own; the sample's grounds are what is checked. Pictures that
// carry their words themselves are checked against their ink the same way, and so are
// the pictures the dialogs write counts, captions and lines on in their fixed colours.
// Where both the words' colour and their ground are the dialogs' own, the pair is
// listed with the ratio it reads at.
#include <gtest/gtest.h>
#include <tarvofl/flFileLayer.h>
#include <tarvofl/flTesting.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ImageCompare.h"
#include "SampleInstall.h"

namespace {

// The one contrast rule of the image comparison, on colours written as 0xRRGGBB.
double Contrast(std::uint32_t a, std::uint32_t b)
{
    const std::uint8_t ca[3] = {static_cast<std::uint8_t>(a >> 16), static_cast<std::uint8_t>(a >> 8),
                                static_cast<std::uint8_t>(a)};
    const std::uint8_t cb[3] = {static_cast<std::uint8_t>(b >> 16), static_cast<std::uint8_t>(b >> 8),
                                static_cast<std::uint8_t>(b)};
    return rhmtest::ContrastRatio(ca, cb);
}

// Within the few steps a colour may move on its way through the picture file.
bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6) return false;
    return true;
}

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> texels; // 0xRRGGBB
};

// A picture as the renderer reads it from the installation: unmasked, then decoded.
bool ReadStored(const std::filesystem::path& file, bool gif, DecodedPicture& out)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    tarvofl::MaskTextureBytes(bytes.data(), bytes.size());
    tarvofl::testing::Decoded d;
    const bool ok = gif ? tarvofl::testing::DecodeGif(bytes.data(), bytes.size(), d)
                        : tarvofl::testing::DecodeJpeg(bytes.data(), bytes.size(), d);
    if (ok) {
        out.width = d.width;
        out.height = d.height;
        for (int i = 0; i < d.width * d.height; ++i) {
            const unsigned char* p = d.pixels + static_cast<std::ptrdiff_t>(i) * 3;
            out.texels.push_back((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
        }
    }
    tarvofl::testing::FreeDecoded(d);
    return ok;
}

constexpr std::uint32_t kLightTitle = 0xDEDBC6;  // the light titles (the toolkit's 0xffc6dbde)
constexpr std::uint32_t kDefaultText = 0x000000; // the toolkit's default text colour
constexpr std::uint32_t kDarkTitle = 0x010101;
constexpr std::uint32_t kSampleInk = 0xFFFFFF; // the words the sample writes into its pictures
constexpr std::uint32_t kSeeThrough = 0xFF00FF;

// A colour as the toolkit writes it (0xAABBGGRR), as 0xRRGGBB.
constexpr std::uint32_t FromToolkit(std::uint32_t word)
{
    return ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
}

class SampleContrast : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root = std::filesystem::temp_directory_path() / ("rhm-sample-contrast-" + std::to_string(::getpid()));
        std::string error;
        written = sampledata::WriteInstallation(root, {"127.0.0.9", 7123}, &error);
        EXPECT_TRUE(written) << error;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root); }

    // Every texel of the area the words take in the stored picture reads against the
    // text colour at 4.5:1 or better; see-through texels, and where the picture carries
    // the words itself its ink, are no ground.
    static void ExpectReadable(const std::string& file, int x0, int y0, int w, int h, std::uint32_t text, bool ownWords)
    {
        DecodedPicture picture;
        ASSERT_TRUE(ReadStored(root / "Interface" / file, file.ends_with(".dxr"), picture)) << file;
        ASSERT_LE(x0 + w, picture.width);
        ASSERT_LE(y0 + h, picture.height);
        double worst = 21.0;
        std::uint32_t worstGround = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint32_t ground = picture.texels[static_cast<std::size_t>(y * picture.width + x)];
                if (ground == kSeeThrough || (ownWords && Near(ground, text))) continue;
                if (Contrast(text, ground) < worst) worst = Contrast(text, ground), worstGround = ground;
            }
        EXPECT_GE(worst, 4.5) << std::hex << "text 0x" << text << " on 0x" << worstGround;
    }

    static inline std::filesystem::path root;
    static inline bool written = false;
};

TEST_F(SampleContrast, TitlesAndCaptionsStandOutFromTheirGround)
{
    ASSERT_TRUE(written);
    struct Pair {
        const char* what;
        const char* file; // under Interface/, in its stored form
        int x, y, w, h;   // the area the text takes, in the picture
        std::uint32_t text;
        bool ownWords = false; // the picture carries the words: its ink is not ground
    };
    const Pair pairs[] = {
        // Titles the dialogs write over their head pictures (the title label's place).
        {"shop window title", "nnmenu_head.dxr", 2, 2, 139, 18, kLightTitle},
        {"hair shop title", "hairbox_head.dxr", 16, 7, 150, 16, kDefaultText},
        {"basket shop title", "npc_head.dxr", 31, 7, 120, 16, kDarkTitle},
        {"second trade window title", "deal_head.dxr", 2, 1, 190, 19, kDefaultText},
        {"inventory title", "new_inv_header.dxr", 2, 1, 212, 24, kLightTitle},
        {"flower box title", "new_flow_header.dxr", 2, 2, 135, 23, kLightTitle},
        {"skill box title", "skillbox_head.dxr", 2, 2, 97, 19, kDefaultText},
        {"entrance box title", "enterbox_head.css", 2, 2, 139, 17, kLightTitle},
        {"travel box title", "movebox_head.css", 2, 2, 139, 17, kLightTitle},
        {"world map title", "tarvomaphead.dxr", 2, 2, 262, 23, kLightTitle},
        // Pictures that carry their own words.
        {"estate box title", "estatebox_head1.dxr", 1, 1, 137, 16, kSampleInk, true},
        {"estate box borrowing title", "estatebox_head2.dxr", 1, 1, 137, 16, kSampleInk, true},
        {"options box title", "optionbox_head.dxr", 1, 1, 282, 18, kSampleInk, true},
        {"camera box title", "camerabox_head.dxr", 1, 1, 166, 24, kSampleInk, true},
        {"chat history title", "chattinghistory_head.dxr", 1, 1, 282, 23, kSampleInk, true},
        {"party box title", "party_header.dxr", 1, 1, 218, 24, kSampleInk, true},
        {"room profile title", "roominfobox_head.dxr", 1, 1, 410, 25, kSampleInk, true},
        {"environment box title", "envbox_head.dxr", 1, 1, 165, 21, kSampleInk, true},
        {"fishing box title", "fishbox_head.dxr", 1, 1, 168, 23, kSampleInk, true},
        {"fishing log title", "fishlogbox_head.dxr", 1, 1, 236, 20, kSampleInk, true},
        {"tarot box title", "taro_header.dxr", 1, 1, 326, 23, kSampleInk, true},
        {"character editor logo", "ci_tarvo.dxr", 1, 1, 198, 58, kSampleInk, true},
        {"character editor title", "ci_title.dxr", 1, 1, 418, 22, kSampleInk, true},
        {"character editor save caption", "ci_title_r.dxr", 1, 1, 298, 22, kSampleInk, true},
        {"character editor nickname caption", "ci_nick.dxr", 1, 1, 118, 78, kSampleInk, true},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        ExpectReadable(p.file, p.x, p.y, p.w, p.h, p.text, p.ownWords);
    }
}

TEST_F(SampleContrast, TheDialogsOwnColoursStandOutFromThePicturesTheyWriteOn)
{
    ASSERT_TRUE(written);
    struct Pair {
        const char* what;
        const char* file;
        int x, y, w, h;     // the area the words take, in the picture
        std::uint32_t word; // the dialog's colour as the toolkit writes it (red in the low byte)
    };
    const Pair pairs[] = {
        {"skill counts", "skillbox_numberbox.dxr", 0, 0, 16, 11, 0xffffffff},
        {"the fishing log's chosen tab", "fishlogbox_sel.dxr", 0, 6, 30, 14, 0xff010101},
        {"the estate box's lines for a sale", "estatebox_front1.dxr", 150, 70, 271, 90, 0xff2c1c84},
        {"the estate box's lines for a loan", "estatebox_front2.dxr", 150, 120, 271, 40, 0xff2c1c84},
        {"the entrance box's column heads", "enterbox_tablehead.dxr", 70, 1, 280, 17, 0xff5e92b9},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        ExpectReadable(p.file, p.x, p.y, p.w, p.h, FromToolkit(p.word), false);
    }
    // The flower box writes each kind's count at the flower's right, picked or not.
    for (const char* suffix : {"", "_"})
        for (int k = 1; k <= 4; ++k) {
            const std::string file = "new_flow_fl" + std::to_string(k) + suffix + ".dxr";
            SCOPED_TRACE(file);
            ExpectReadable(file, 49, 14, 14, 30, FromToolkit(0xff0d1a62), false);
        }
}

// Words the dialogs write in their own fixed colours on grounds they fill in their own
// fixed colours: nothing of the sample stands between them, so these are not held to
// 4.5:1 but kept at the ratio their colours give; a change of either colour shows here.
TEST(FixedColourPairs, ReadAtTheRatioTheirColoursGive)
{
    struct Pair {
        const char* what;
        std::uint32_t text, ground; // as the toolkit writes them (red in the low byte)
        double ratio;
    };
    const Pair pairs[] = {
        {"the travel box's \"You are here\" in red on its legend row", 0xff0000ff, 0xff72bb8c, 1.80},
        {"the same red where it reaches the next legend row", 0xff0000ff, 0xff62ac7b, 1.51},
        {"the travel box's white legend lines on the lighter row", 0xffffffff, 0xff72bb8c, 2.22},
        {"the travel box's white legend lines on the darker row", 0xffffffff, 0xff62ac7b, 2.65},
        {"the hand phone's picked message on its selection", 0xff23452d, 0xff0a220a, 1.59},
        {"the hand phone's friend on line on the tree's back", 0xffff3600, 0xffa2d5a7, 4.27},
        {"the hand phone's group names on the tree's back", 0xff0358aa, 0xffa2d5a7, 3.09},
        {"the inventory's captions in the default text colour on their boxes", 0xff000000, 0xff26653d, 3.09},
        {"the options box's headings on its panel", 0xff376cc6, 0xffbdeac0, 2.81},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        const double ratio = Contrast(FromToolkit(p.text), FromToolkit(p.ground));
        EXPECT_NEAR(ratio, p.ratio, 0.01);
    }
}

TEST(ContrastRatio, MatchesKnownPairs)
{
    EXPECT_NEAR(Contrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(0x777777, 0xFFFFFF), 4.48, 0.01);
    EXPECT_NEAR(Contrast(0xDEDBC6, 0xD6D3CE), 1.07, 0.02);
}

} // namespace
