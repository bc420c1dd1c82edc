// The base characters' pictures, painted from their names: skin in the tone of the
// skin type the name ends with, in the bands the body's boxes show; cloth and hair
// where the dress puts them; a face keyed round its features that blinks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SampleSkin.h"

namespace {

using sampledata::RgbImage;

std::uint32_t At(const RgbImage& image, int x, int y)
{
    const std::uint8_t* p = &image.pixels.at((static_cast<std::size_t>(y) * image.width + x) * 3);
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

int Distance(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (int shift : {16, 8, 0})
        largest =
            std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

constexpr int kAnyTone = -1; // not skin of any tone

} // namespace

TEST(SampleSkin, EachBandShowsSkinOfItsToneOrWhatTheDressPutsThere)
{
    struct Case {
        const char* name;
        int row;  // a row near the top of the band looked at
        int tone; // the skin type expected there, or kAnyTone for cloth or hair
    };
    // Bands: arm and leg in thirds (rows 0, 21, 42 start them), body in halves.
    const Case cases[] = {
        {"M1_CHARACTER\\Texture\\m_head.jpg", 2, 0}, // the bone file's own: tone 0
        {"m_nude00_m_head1.jpg", 2, 1},
        {"F1_CHARACTER\\Texture\\f_nude00_f_head2.jpg", 2, 2},
        {"m_nude02_m_arm0.jpg", 2, 0},
        {"m_nude02_m_arm2.jpg", 44, 2},        // the hand
        {"f_nude06_f_leg1.jpg", 2, kAnyTone},  // shorts over the thigh
        {"f_nude06_f_leg1.jpg", 23, 1},        // the bare calf
        {"f_nude06_f_leg1.jpg", 44, kAnyTone}, // a shoe
        {"f_skirt_f_leg2.jpg", 2, kAnyTone},
        {"f_skirt_f_leg2.jpg", 23, 2},
        {"m_trousers_m_leg0.jpg", 23, kAnyTone},
        {"m_gloves_m_arm2.jpg", 2, 2},
        {"m_gloves_m_arm2.jpg", 44, kAnyTone},
        {"m_suit01_m_arm1.jpg", 23, kAnyTone}, // a sleeve
        {"m_suit01_m_arm1.jpg", 44, 1},
        {"m_hair_short_m_hair1.jpg", 10, kAnyTone}, // an item with "_" in its name
        {"m_nude01_m_hair0.jpg", 10, kAnyTone},
        {"f_blouse_f_body0.jpg", 34, kAnyTone},
        {"m_nude00_m_body2.jpg", 2, kAnyTone}, // the undershirt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(c.row));
        const RgbImage image = sampledata::CharacterTexture(c.name);
        ASSERT_EQ(image.width, 64);
        ASSERT_EQ(image.height, 64);
        const std::uint32_t seen = At(image, 10, c.row);
        if (c.tone != kAnyTone) {
            EXPECT_LE(Distance(seen, sampledata::SkinTone(c.tone)), 12);
        } else {
            for (int tone = 0; tone < sampledata::kSkinTypes; ++tone)
                EXPECT_GT(Distance(seen, sampledata::SkinTone(tone)), 24) << tone;
        }
    }
    for (int a = 0; a < sampledata::kSkinTypes; ++a)
        for (int b = a + 1; b < sampledata::kSkinTypes; ++b)
            EXPECT_GT(Distance(sampledata::SkinTone(a), sampledata::SkinTone(b)), 40);
}

TEST(SampleSkin, TheFaceIsKeyedRoundItsFeaturesAndBlinks)
{
    constexpr std::uint32_t kKey = 0xFF00FF;
    for (const char* body : {"m_face", "F1_CHARACTER\\Texture\\f_face"}) {
        SCOPED_TRACE(body);
        const std::string prefix = body;
        const RgbImage open = sampledata::CharacterTexture(prefix + "00.gif");
        const RgbImage half = sampledata::CharacterTexture(prefix + "01.gif");
        const RgbImage shut = sampledata::CharacterTexture(prefix + "02.gif");
        const RgbImage smile = sampledata::CharacterTexture(prefix + "10.gif");
        // The corners and the cheeks are the key colour: only the features are drawn.
        for (const RgbImage* face : {&open, &half, &shut, &smile}) {
            EXPECT_EQ(At(*face, 0, 0), kKey);
            EXPECT_EQ(At(*face, 63, 63), kKey);
            EXPECT_EQ(At(*face, 8, 40), kKey);
        }
        // Eyes open, half shut, shut: the white above the pupil goes, then the eye.
        EXPECT_NE(At(open, 16, 23), kKey);
        EXPECT_EQ(At(half, 16, 23), kKey);
        EXPECT_NE(At(half, 16, 28), kKey);
        EXPECT_EQ(At(shut, 16, 24), kKey);
        EXPECT_EQ(At(shut, 16, 30), kKey);
        // The smile lifts the mouth's corners.
        EXPECT_EQ(At(open, 21, 46), kKey);
        EXPECT_NE(At(smile, 21, 46), kKey);
    }
}

TEST(SampleSkin, OnlyTheBaseCharactersFoldersAreCharacterTextures)
{
    EXPECT_TRUE(sampledata::IsCharacterTexture("M1_CHARACTER\\Texture\\m_nude00_m_body0.jpg"));
    EXPECT_TRUE(sampledata::IsCharacterTexture("f1_character/texture/f_face00.gif"));
    EXPECT_FALSE(sampledata::IsCharacterTexture("Material\\sofa_00.jpg"));
    EXPECT_FALSE(sampledata::IsCharacterTexture("M1_CHARACTER\\m_body.jpg"));
}
