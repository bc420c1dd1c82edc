// Studio model files from hand-written bytes: the offsets below are written out as
// numbers, not taken from the layout header, so that a change to the layout shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "RecordingStudioTextureSink.h"
#include "world/StudioModelFile.h"

namespace {

void Put32(std::string& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& b, size_t at, std::uint32_t v)
{
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}
void PutF(std::string& b, size_t at, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    Put32(b, at, v);
}

// One bone, one two-frame sequence whose first channel has one run-length record,
// one 2 x 2 8-bit texture, one skin, one body part with one model of three vertices
// and one mesh drawing one strip.
std::string TinyModel()
{
    std::string b(1824, '\0');
    Put32(b, 0, 0x54534449);
    Put32(b, 4, 10);
    Put32(b, 140, 1); // bones
    Put32(b, 144, 244);
    Put32(b, 164, 1); // sequences
    Put32(b, 168, 356);
    Put32(b, 172, 1); // sequence groups
    Put32(b, 176, 548);
    Put32(b, 180, 1); // textures
    Put32(b, 184, 652);
    Put32(b, 192, 1); // skin references
    Put32(b, 196, 1); // skin families
    Put32(b, 200, 1504);
    Put32(b, 204, 1); // body parts
    Put32(b, 208, 1508);
    // Bone: parent -1, no controllers, scale 1.
    Put32(b, 244 + 32, 0xFFFFFFFF);
    for (int c = 0; c < 6; ++c) {
        Put32(b, 244 + 40 + 4 * c, 0xFFFFFFFF);
        PutF(b, 244 + 88 + 4 * c, 1.0f);
    }
    // Sequence: 10 fps, 2 frames, 1 blend, animation at 532, group 0.
    PutF(b, 356 + 32, 10.0f);
    Put32(b, 356 + 56, 2);
    Put32(b, 356 + 120, 1);
    Put32(b, 356 + 124, 532);
    // Animation: channel 0 at +12 from the bone's record: valid 1, total 2, value 5.
    Put16(b, 532, 12);
    b[544] = 1;
    b[545] = 2;
    Put16(b, 546, 5);
    // Texture "skin.bmp", 2 x 2 at 732, palette after the four pixels.
    std::memcpy(&b[652], "skin.bmp", 8);
    Put32(b, 652 + 68, 2);
    Put32(b, 652 + 72, 2);
    Put32(b, 652 + 76, 732);
    b[733] = 1;
    b[736 + 3] = static_cast<char>(0xFF); // palette colour 1: (255, 255, 255)
    b[736 + 4] = static_cast<char>(0xFF);
    b[736 + 5] = static_cast<char>(0xFF);
    Put16(b, 1504, 0); // skin 0, reference 0: texture 0
    // Body part: one model at 1584, base 1.
    std::memcpy(&b[1508], "body", 4);
    Put32(b, 1508 + 64, 1);
    Put32(b, 1508 + 68, 1);
    Put32(b, 1508 + 72, 1584);
    // Model: one mesh at 1696; 3 vertices (bones at 1716, points at 1720); 3 normals
    // (bones at 1756, vectors at 1760).
    Put32(b, 1584 + 72, 1);
    Put32(b, 1584 + 76, 1696);
    Put32(b, 1584 + 80, 3);
    Put32(b, 1584 + 84, 1716);
    Put32(b, 1584 + 88, 1720);
    Put32(b, 1584 + 92, 3);
    Put32(b, 1584 + 96, 1756);
    Put32(b, 1584 + 100, 1760);
    Put32(b, 1696 + 4, 1796); // mesh: commands at 1796, skin reference 0
    Put16(b, 1796, 3);        // a strip of three corners, then the end
    for (int k = 0; k < 3; ++k) {
        Put16(b, 1798 + 8 * k, static_cast<std::uint32_t>(k));
        Put16(b, 1798 + 8 * k + 2, static_cast<std::uint32_t>(k));
    }
    Put16(b, 1822, 0);
    return b;
}

struct Mutation {
    const char* what;
    size_t at;
    std::uint32_t value;
    int width; // 4, 2 or 1 byte
};

std::string Mutated(const Mutation& m)
{
    std::string b = TinyModel();
    if (m.width == 4) Put32(b, m.at, m.value);
    else if (m.width == 2) Put16(b, m.at, m.value);
    else b[m.at] = static_cast<char>(m.value);
    return b;
}

std::string AllChecks(const std::string& b)
{
    std::string bad = CheckStudioModel(b);
    if (bad.empty()) bad = CheckStudioTextures(b, b);
    if (bad.empty()) bad = CheckStudioAnimation(b, 0, b);
    return bad;
}

TEST(StudioModelFile, HandWrittenModelPassesEveryCheck)
{
    const std::string b = TinyModel();
    EXPECT_EQ(CheckStudioModel(b), "");
    EXPECT_EQ(CheckStudioTextures(b, b), "");
    EXPECT_EQ(CheckStudioAnimation(b, 0, b), "");
}

TEST(StudioModelFile, EveryOffsetCountAndIndexIsChecked)
{
    const Mutation cases[] = {
        {"bone count past the working arrays", 140, 129, 4},
        {"negative bone count", 140, 0xFFFFFFFF, 4},
        {"bones past the end", 144, 1800, 4},
        {"bone its own parent", 244 + 32, 0, 4},
        {"bone controller without controllers", 244 + 40, 0, 4},
        {"controllers past the end", 148, 2, 4},
        {"sequence count past the end", 164, 200, 4},
        {"sequence in a missing group", 356 + 156, 1, 4},
        {"five blends", 356 + 120, 5, 4},
        {"negative frame count", 356 + 56, 0xFFFFFFFE, 4},
        {"motion bone outside", 356 + 72, 1, 4},
        {"events past the end", 356 + 48, 100, 4},
        {"more groups than the group files", 172, 33, 4},
        {"body part base 0", 1508 + 68, 0, 4},
        {"body part without models", 1508 + 64, 0, 4},
        {"models past the end", 1508 + 72, 1800, 4},
        {"vertex bone outside the skeleton", 1716, 1, 1},
        {"normal bone outside the skeleton", 1757, 7, 1},
        {"vertices past the end", 1584 + 88, 1800, 4},
        {"more vertices than the working array", 1584 + 80, 2049, 4},
        {"meshes past the end", 1584 + 72, 100, 4},
        {"triangle vertex outside", 1798, 3, 2},
        {"triangle normal outside", 1798 + 2, 0xFFFF, 2},
        {"strip running past the end", 1796, 100, 2},
        {"commands without their end", 1822, 1, 2},
        {"mesh skin reference outside", 1696 + 8, 1, 4},
        {"skin texture outside", 1504, 1, 2},
        {"skin table past the end", 196, 200, 4},
        {"texture pixels past the end", 652 + 72, 400, 4},
        {"texture records past the end", 184, 1800, 4},
        {"animation past the end", 356 + 124, 1820, 4},
        {"channel values past the end", 532, 0xFFF0, 2},
        {"record without valid values", 544, 0, 1},
        {"valid beyond total", 545, 0, 1},
        {"frames beyond the last record", 356 + 56, 3, 4},
    };
    for (const Mutation& m : cases) EXPECT_NE(AllChecks(Mutated(m)), "") << m.what;
    // Frames past the valid ones repeat the last valid value: total above valid is fine.
    EXPECT_EQ(AllChecks(Mutated({"", 545, 9, 1})), "");
    // Texture names that are image files carry no pixels to check.
    EXPECT_EQ(AllChecks(Mutated({"", 652 + 5, 'j', 1})), "");
}

TEST(StudioModelFile, EveryCutOfTheFileIsRefusedOrHarmless)
{
    const std::string b = TinyModel();
    for (size_t n = 0; n < b.size(); ++n) EXPECT_NE(AllChecks(b.substr(0, n)), "") << n;
}

TEST(StudioModelFile, CompanionNames)
{
    EXPECT_EQ(StudioCompanionName("CModels\\crab.mdl", "T.mdl"), "CModels\\crabT.mdl");
    EXPECT_EQ(StudioCompanionName("CModels\\crab.mdl", "01.mdl"), "CModels\\crab01.mdl");
    EXPECT_EQ(StudioCompanionName("abcd", "T.mdl"), "T.mdl");
    EXPECT_EQ(StudioCompanionName("abc", "T.mdl"), "abcT.mdl");
    EXPECT_EQ(StudioCompanionName("", "T.mdl"), "T.mdl");
}

TEST(StudioModelFile, TextureIdsStopAfter15499)
{
    ResetStudioTextureIdsForTest();
    EXPECT_EQ(NextStudioTextureId(), 10471);
    int last = 10471;
    for (int id = NextStudioTextureId(); id >= 0; id = NextStudioTextureId()) last = id;
    EXPECT_EQ(last, 15499);
    EXPECT_EQ(NextStudioTextureId(), -1);
    ResetStudioTextureIdsForTest();
}

TEST(StudioModelFile, ResamplesToPowersOfTwoWithSixBitColour)
{
    std::uint8_t palette[768] = {};
    palette[0] = 255;
    palette[1] = 0;
    palette[2] = 8; // colour 0
    palette[3] = 1;
    palette[4] = 100;
    palette[5] = 203; // colour 1
    const std::uint8_t row[3] = {0, 1, 1};
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    ResampleStudioTexture(row, palette, 3, 1, rgb, w, h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 1);
    // x 0 samples source 0 twice; x 1 samples 0 and 1: ((255 + 255 + 1 + 1) / 4) & 0xFC.
    const std::vector<std::uint8_t> expected = {252, 0,   8,   128 & 0xFC, 50 & 0xFC, (8 + 8 + 203 + 203) / 4 & 0xFC,
                                                0,   100, 200, 0,          100,       200};
    EXPECT_EQ(rgb, expected);
}

struct Installation {
    std::map<std::string, std::string> files;
    std::vector<std::string> opened;
    StudioFileOpener Opener()
    {
        return [this](const std::string& path, std::string& bytes) {
            opened.push_back(path);
            auto it = files.find(path);
            if (it == files.end()) return false;
            bytes = it->second;
            return true;
        };
    }
};

// The error box ends every text with a line break of its own.
std::vector<std::string> Texts(const RecordingNotices& n)
{
    std::vector<std::string> out;
    for (const auto& x : n.notices) out.push_back(x.text);
    return out;
}

TEST(StudioModelFile, LoadsTheModelItsCompanionAndGroupFiles)
{
    RecordingNotices notices;
    ResetStudioTextureIdsForTest();
    RecordingStudioTextureSink sink;
    Installation inst;
    StudioModelFiles files;

    // Its own texture: resampled under the first id.
    inst.files["CModels\\fly.mdl"] = TinyModel();
    ASSERT_TRUE(LoadStudioModelFiles("CModels\\fly.mdl", inst.Opener(), sink, files));
    EXPECT_EQ(files.textureIds, std::vector<int>{10471});
    EXPECT_TRUE(files.textures.empty());
    EXPECT_TRUE(notices.notices.empty());

    // No textures: the companion holds them, named by image file.
    std::string bare = TinyModel();
    Put32(bare, 180, 0);
    std::string companion = TinyModel();
    std::memcpy(&companion[652 + 5], "gif", 3);
    inst.files["CModels\\bare.mdl"] = bare;
    inst.files["CModels\\bareT.mdl"] = companion;
    ASSERT_TRUE(LoadStudioModelFiles("CModels\\bare.mdl", inst.Opener(), sink, files));
    EXPECT_EQ(inst.opened.back(), "CModels\\bareT.mdl");
    EXPECT_EQ(sink.images, std::vector<std::string>{"skin.gif"});
    EXPECT_EQ(files.textureIds, std::vector<int>{42});

    // Two groups: the sequence in group 1 is read from "01.mdl"; a missing one is told
    // and leaves that group empty.
    std::string crab = TinyModel();
    Put32(crab, 172, 2);
    Put32(crab, 356 + 156, 1);
    inst.files["CModels\\crab.mdl"] = crab;
    ASSERT_TRUE(LoadStudioModelFiles("CModels\\crab.mdl", inst.Opener(), sink, files));
    EXPECT_EQ(Texts(notices), std::vector<std::string>{"unable to open CModels\\crab01.mdl\n\r\n"});
    ASSERT_EQ(files.groups.size(), 2u);
    EXPECT_TRUE(files.groups[1].empty());
    inst.files["CModels\\crab01.mdl"] = TinyModel();
    ASSERT_TRUE(LoadStudioModelFiles("CModels\\crab.mdl", inst.Opener(), sink, files));
    EXPECT_EQ(files.groups[1].size(), TinyModel().size());
    // A group file whose values run past its end leaves the model empty.
    std::string cut = TinyModel();
    Put16(cut, 532, 0xFFF0);
    inst.files["CModels\\crab01.mdl"] = cut;
    notices.notices.clear();
    EXPECT_FALSE(LoadStudioModelFiles("CModels\\crab.mdl", inst.Opener(), sink, files));
    EXPECT_TRUE(files.Empty());
    EXPECT_EQ(Texts(notices), std::vector<std::string>{"bad model file CModels\\crab01.mdl\n\r\n"});
    ResetStudioTextureIdsForTest();
}

TEST(StudioModelFile, MissingOrBadFilesLeaveTheModelEmpty)
{
    RecordingNotices notices;
    RecordingStudioTextureSink sink;
    Installation inst;
    StudioModelFiles files;
    files.model = "old";
    EXPECT_FALSE(LoadStudioModelFiles("CModels\\none.mdl", inst.Opener(), sink, files));
    EXPECT_TRUE(files.Empty());

    inst.files["CModels\\bad.mdl"] = Mutated({"", 1798, 3, 2});
    EXPECT_FALSE(LoadStudioModelFiles("CModels\\bad.mdl", inst.Opener(), sink, files));
    EXPECT_TRUE(files.Empty());

    // A short name: the companion is the name with "T.mdl" after it.
    std::string bare = TinyModel();
    Put32(bare, 180, 0);
    inst.files["a"] = bare;
    EXPECT_FALSE(LoadStudioModelFiles("a", inst.Opener(), sink, files));
    EXPECT_EQ(inst.opened.back(), "aT.mdl");
    EXPECT_EQ(Texts(notices),
              (std::vector<std::string>{"unable to open CModels\\none.mdl\n\r\n",
                                        "bad model file CModels\\bad.mdl\n\r\n", "unable to open aT.mdl\n\r\n"}));
    EXPECT_TRUE(sink.uploads.empty());
}

} // namespace
