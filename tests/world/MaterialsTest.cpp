/*
 * Checks how materials, their illumination lists and models are given slots, by calling the
 * loaders and reading back rv's texture table and the model cache. A test writes the files it
 * needs before the call that reads them, then looks names up to learn which slots they took.
 * Material slots are handed out from 0 upwards, so several expected numbers depend on the calls
 * before them. One call reads both illumination lists, and it takes effect again only after the
 * fixture is torn down and set up.
 */
#include <string>

#include "RenderFixture.h"

using wtest::RenderTest;
using wtest::Warnings;

namespace {

// A list file: int16 count, then NUL-terminated names.
std::string List(int count, std::initializer_list<const char*> names)
{
    std::string out;
    // Low byte first, so -4 becomes FC FF. The count is written as given, not taken from names,
    // which lets a test announce more names than follow.
    out += static_cast<char>(count & 0xFF);
    out += static_cast<char>((count >> 8) & 0xFF);
    for (const char* n : names) {
        out += n;
        out += '\0';
    }
    return out;
}

class MaterialsTest : public RenderTest {};

} // namespace

TEST_F(MaterialsTest, OneSlotPerMaterialName)
{
    WriteChecker("material/wood.jpg");
    const int slot = FindOrLoadMaterial("wood.jpg");
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(FindOrLoadMaterial("wood.jpg"), slot);
    EXPECT_EQ(FindOrLoadMaterial("WOOD.JPG"), slot);
    // The name comes without an extension here: 0 as second argument leads to wood.jpg, 1 below to
    // leaf.gif.
    EXPECT_EQ(LoadZMaterial("Wood", 0), slot);
    EXPECT_EQ(rv->textureCount, 1);
    EXPECT_STREQ(rv->textures[slot].path, "material\\wood.jpg");
    EXPECT_EQ(rv->textures[slot].rendererId, slot);
    // An empty name uses up no slot, so leaf still gets slot 1 next.
    EXPECT_EQ(FindOrLoadMaterial(""), -1);
    EXPECT_EQ(LoadZMaterial("leaf", 1), 1); // missing: a slot with the box
    EXPECT_STREQ(rv->textures[1].name, "leaf.gif");
    EXPECT_EQ(rv->textures[1].rendererId, -1);
    EXPECT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(ReturnMinusOne(), -1);
}

TEST_F(MaterialsTest, LoadTextureAsUsesTheFileAsKeyAndAnswersFalseForSlotZero)
{
    WriteTexture("data/snow.gif", sampledata::Disc(8, 0xFFFFFF));
    EXPECT_TRUE(LoadTextureAs("data\\snow.gif", kSnowTextureSlot));
    EXPECT_EQ(rv->FindTexture("DATA\\SNOW.GIF"), kSnowTextureSlot);
    EXPECT_EQ(rv->textures[kSnowTextureSlot].rendererId, kSnowTextureSlot);
    // The result is the slot read as a truth value, so slot 0 gives false even on success; only
    // rendererId tells that the image was loaded.
    EXPECT_FALSE(LoadTextureAs("data\\snow.gif", 0));
    EXPECT_EQ(rv->textures[0].rendererId, 0); // loaded all the same
    EXPECT_FALSE(LoadTextureAs("", 5));
    EXPECT_EQ(rv->textures[5].name[0], '\0');
    EXPECT_EQ(FindTextureFile("Data\\Snow.gif"), 0); // the first slot with the path
    // Two slots now hold the same path, and the search reaches the second only once slot 0 is
    // released.
    ReleaseTextureSlot(0);
    EXPECT_EQ(FindTextureFile("Data\\Snow.gif"), kSnowTextureSlot);
    EXPECT_EQ(SetTextureFlagByPath("data\\snow.GIF", 1), kSnowTextureSlot);
    EXPECT_EQ(rv->textures[kSnowTextureSlot].fullBright, 1);
    EXPECT_EQ(SetTextureFlagByPath("data\\none.gif", 1), -1);
}

TEST_F(MaterialsTest, GlowListMarksMaterialsByPath)
{
    WriteChecker("material/lamp_glass.jpg");
    WriteChecker("material/plain.jpg");
    install.Write("World_Common/self_illumination.lst", List(2, {"lamp_glass.jpg", "window.gif"}));
    // Loaded beforehand because the list doesn't name it: without a slot there would be no
    // fullBright to compare.
    FindOrLoadMaterial("plain.jpg");
    LoadSelfIlluminationLists();
    const int glass = rv->FindTexture("lamp_glass.jpg");
    const int window = rv->FindTexture("window.gif");
    ASSERT_GE(glass, 0);
    ASSERT_GE(window, 0);
    EXPECT_EQ(rv->textures[glass].fullBright, 1);
    EXPECT_EQ(rv->textures[window].fullBright, 1); // marked although the image is missing
    EXPECT_EQ(rv->textures[window].rendererId, -1);
    EXPECT_EQ(rv->textures[rv->FindTexture("plain.jpg")].fullBright, 0);
    // Once per process.
    install.Write("World_Common/self_illumination.lst", List(1, {"plain.jpg"}));
    LoadSelfIlluminationLists();
    EXPECT_EQ(rv->textures[rv->FindTexture("plain.jpg")].fullBright, 0);
}

TEST_F(MaterialsTest, DayNightPairsReadWholePairsOnly)
{
    WriteChecker("material/n1.jpg");
    WriteChecker("material/d1.jpg");
    WriteChecker("material/n2.jpg");
    WriteChecker("material/d2.jpg");
    // The glow list may be empty but has to exist, or the pairs are not read.
    install.Write("World_Common/self_illumination.lst", List(0, {}));
    // Each pair names the night material first. Five names give 5 / 2 = 2 pairs, and the odd
    // n3.jpg is left without a slot or a warning.
    install.Write("World_Common/self_daynight.lst", List(5, {"n1.jpg", "d1.jpg", "n2.jpg", "d2.jpg", "n3.jpg"}));
    LoadSelfIlluminationLists();
    const int n1 = rv->FindTexture("n1.jpg"), d1 = rv->FindTexture("d1.jpg");
    const int n2 = rv->FindTexture("n2.jpg"), d2 = rv->FindTexture("d2.jpg");
    EXPECT_EQ(rv->nightTextures[0], n1);
    EXPECT_EQ(rv->dayTextures[0], d1);
    EXPECT_EQ(rv->nightTextures[1], n2);
    EXPECT_EQ(rv->dayTextures[1], d2);
    EXPECT_EQ(rv->nightTextures[2], 0);
    EXPECT_EQ(rv->FindTexture("n3.jpg"), -1);
    EXPECT_EQ(rv->textures[n1].fullBright, 1); // night materials glow
    EXPECT_EQ(rv->textures[d1].fullBright, 0);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(MaterialsTest, BadListsKeepWhatFitsWithAWarning)
{
    // The short list announces 6 names but holds 3: a.jpg and b.jpg make one pair, c.jpg has no
    // partner.
    struct Case {
        const char* what;
        std::string list;
        int pairsKept;
    } cases[] = {
        {"negative count", List(-4, {"a.jpg", "b.jpg"}), 0},
        {"short list", List(6, {"a.jpg", "b.jpg", "c.jpg"}), 1},
        {"more than 50 pairs", "", 50},
    };
    // List takes only names written out in the call, so this one is built by hand: count bytes 104
    // and 0, then 104 names, which are 52 pairs, two more than are kept.
    std::string many;
    many += static_cast<char>(104), many += '\0';
    for (int i = 0; i < 104; ++i) {
        many += "m" + std::to_string(i) + ".jpg";
        many += '\0';
    }
    cases[2].list = many;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, as a second load would otherwise do nothing and slots and
        // warnings would carry over.
        TearDown();
        SetUp();
        install.Write("World_Common/self_illumination.lst", List(0, {}));
        install.Write("World_Common/self_daynight.lst", c.list);
        LoadSelfIlluminationLists();
        EXPECT_EQ(Warnings().size(), 1u);
        int kept = 0;
        for (int i = 0; i < kDayNightPairCount; ++i) {
            if (rv->dayTextures[i] != 0 || rv->nightTextures[i] != 0) ++kept;
        }
        // The first pair's night slot is 0 (the first automatic slot), so count by day.
        EXPECT_EQ(kept, c.pairsKept);
    }
}

TEST_F(MaterialsTest, WithoutTheGlowListThePairsAreNotReadEither)
{
    install.Write("World_Common/self_daynight.lst", List(2, {"n1.jpg", "d1.jpg"}));
    LoadSelfIlluminationLists();
    EXPECT_EQ(rv->FindTexture("n1.jpg"), -1);
    EXPECT_EQ(rv->textureCount, 0);
}

TEST_F(MaterialsTest, ModelsByPathTakeSlotsFrom362WithScale002)
{
    EXPECT_EQ(LoadZModelByPath("chair.z", "Furniture\\"), 362);
    EXPECT_EQ(LoadZModelByPath("table.z", "Furniture\\"), 363);
    EXPECT_EQ(LoadZModelByPath("CHAIR.Z", "furniture\\"), 362);
    EXPECT_STREQ(ZModelCacheSlot(362).path, "Furniture\\chair.z");
    EXPECT_FLOAT_EQ(ZModelCacheSlot(362).scale, 0.02f);
    EXPECT_EQ(ZModelCacheSlot(362).state, 0); // nothing read yet
    // Takes every slot left, so that the next new path finds none.
    for (int slot = 364; slot < kZModelSlotCount; ++slot) {
        ASSERT_EQ(LoadZModelByPath(("m" + std::to_string(slot) + ".z").c_str(), ""), slot);
    }
    // The count below must cover the refused model alone.
    Warnings().clear();
    EXPECT_EQ(LoadZModelByPath("onemore.z", ""), -1);
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(FindZModelByPath("onemore.z"), -1);
}
