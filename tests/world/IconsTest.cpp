/*
 * Checks the shared list of interface icons: how icons are made, where their sizes come from, what
 * happens past the limits, and how they are released. An icon takes the next entry of the size
 * table, or its picture's size when there is no entry, so the table has to be loaded before the
 * first icon. The list lives outside the fixture, which therefore resets it around each test. The
 * last test runs a second thread to see that the texture prefix is kept per thread.
 */
#include <tarvofox/FXIcon.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "RenderFixture.h"
#include "SampleModels.h"
#include "world/InterfaceIcons.h"

using wtest::RenderTest;
using wtest::Warnings;

namespace {

class IconsTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ResetInterfaceIcons();
    }
    void TearDown() override
    {
        // Done while the base fixture is still set up, in the reverse order of SetUp.
        ResetInterfaceIcons();
        RenderTest::TearDown();
    }
    // Only writes the file; the sizes take effect with LoadIconTable.
    void Table(const std::vector<std::int16_t>& w, const std::vector<std::int16_t>& h)
    {
        install.Write("Interface/icon.yb", sampledata::EncodeIconTable(w, h));
    }
};

} // namespace

TEST_F(IconsTest, EveryCallMakesANewIconOnTheSharedTexture)
{
    WriteTexture("Interface/button.gif", sampledata::Disc(16, 0x8080FF));
    WriteTexture("Interface/frame.jpg", sampledata::Checker(32, 0x808080, 0x404040, 2));
    // A prefix that is not empty shows two things: loading an icon puts it back, and it does not
    // get into the stored path.
    GetGameContext()->texturePrefix[0] = 'x';
    GetGameContext()->texturePrefix[1] = '\0';
    FXIcon* first = LoadInterfaceIcon("button", true);
    FXIcon* second = LoadInterfaceIcon("BUTTON", true);
    FXIcon* frame = LoadInterfaceIcon("frame", false);
    EXPECT_STREQ(GetGameContext()->texturePrefix, "x"); // restored
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // The name is matched without regard to case, so three icons use just two texture slots.
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(rv->textureCount, 2);
    EXPECT_STREQ(rv->textures[first->getTexture()].path, "Interface\\button.gif");
    EXPECT_STREQ(rv->textures[frame->getTexture()].path, "Interface\\frame.jpg");
    // Without a size table the sizes come from the renderer.
    EXPECT_EQ(first->getWidth(), 16);
    EXPECT_EQ(frame->getHeight(), 32);
    EXPECT_EQ(InterfaceIconCount(), 3);
    EXPECT_EQ(InterfaceIconAt(1), second);
    // With no table there is no total to measure against, and the progress stays 0 even after
    // three icons.
    EXPECT_EQ(GetIconLoadProgress(), 0.0f);
    EXPECT_TRUE(notices.notices.empty());
    // A missing image still gives an icon, on the slot the table returned.
    FXIcon* missing = LoadInterfaceIcon("nothing", false);
    EXPECT_EQ(notices.notices.size(), 1u);
    // The slot of the missing picture is kept but has no renderer texture, which -1 marks.
    EXPECT_EQ(rv->textures[missing->getTexture()].rendererId, -1);
    EXPECT_EQ(ReleaseInterfaceIcons(), 4);
    EXPECT_EQ(InterfaceIconAt(0), nullptr);
    EXPECT_EQ(InterfaceIconCount(), 4); // the count is not reset
}

TEST_F(IconsTest, TheSizeTableGivesSizesInLoadOrder)
{
    WriteTexture("Interface/a.jpg", sampledata::Checker(8, 0x808080, 0x404040, 2));
    Table({10, 20, 30}, {11, 21, 31});
    LoadIconTable();
    EXPECT_EQ(GetIconLoadProgress(), 0.0f);
    FXIcon* icons[4];
    // All four icons use one 8 by 8 picture, so sizes such as 10 and 31 can only come from the
    // table, by position in the load order.
    for (FXIcon*& icon : icons) icon = LoadInterfaceIcon("a", false);
    EXPECT_EQ(icons[0]->getWidth(), 10);
    EXPECT_EQ(icons[2]->getHeight(), 31);
    // The fourth is past the table: the dialogs' later icons keep their pictures' size.
    EXPECT_EQ(icons[3]->getWidth(), 8);
    EXPECT_EQ(icons[3]->getHeight(), 8);
    SHORT w = -1, h = -1;
    // Four icons over three entries: the progress is not held at 1.
    EXPECT_FLOAT_EQ(GetIconLoadProgress(), 4.0f / 3.0f);
    // The table is read only before the first icon.
    Table({99}, {99});
    LoadIconTable();
    IconTableSize(0, w, h);
    EXPECT_EQ(w, 10);
}

TEST_F(IconsTest, OversizedTablesAndListsStayInsideTheirArrays)
{
    // Five entries more than the 10000 that are kept; the surplus brings one warning, and index
    // 9999 is the last usable one.
    std::vector<std::int16_t> widths(10005), heights(10005);
    for (int i = 0; i < 10005; ++i)
        widths[static_cast<size_t>(i)] = static_cast<std::int16_t>(i), heights[static_cast<size_t>(i)] = 7;
    Table(widths, heights);
    LoadIconTable();
    EXPECT_EQ(Warnings().size(), 1u);
    SHORT w = 0, h = 0;
    IconTableSize(9999, w, h);
    EXPECT_EQ(w, 9999);
    EXPECT_EQ(h, 7); // heights found after all 10005 widths
    // The width still holds 9999 from the call before, so 0 shows that an index past the end
    // writes the output.
    IconTableSize(10000, w, h);
    EXPECT_EQ(w, 0);

    WriteTexture("Interface/a.jpg", sampledata::Checker(8, 0x808080, 0x404040, 2));
    Warnings().clear();
    // Filling the list exactly to its capacity must not warn. The next icon does: it is still made
    // and counted, but InterfaceIconAt cannot reach it.
    for (int i = 0; i < kIconCapacity; ++i) LoadInterfaceIcon("a", false);
    EXPECT_TRUE(Warnings().empty());
    FXIcon* extra = LoadInterfaceIcon("a", false);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->getTexture(), InterfaceIconAt(0)->getTexture());
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(InterfaceIconCount(), kIconCapacity + 1);
    EXPECT_EQ(InterfaceIconAt(kIconCapacity), nullptr);
    // Not listed, yet freed with the rest: no maker of icons frees one (a fishing rod's
    // template makes ten), so an unlisted icon left to its maker was never freed.
    EXPECT_EQ(ReleaseInterfaceIcons(), kIconCapacity + 1);
}

// What follows the first dot is compared as a whole and without regard to case: "a.b.jpg" leaves
// "a" and compares "b.jpg" with "jpg", which fails. The name is cut even when the answer is false.
TEST_F(IconsTest, HasExtensionCutsTheNameAtItsFirstDot)
{
    struct Case {
        const char* name;
        const char* extension;
        bool result;
        const char* left;
    } cases[] = {{"abc.GIF", "gif", true, "abc"},
                 {"abc", "gif", false, "abc"},
                 {"a.b.jpg", "jpg", false, "a"},
                 {"icon.jpg", "gif", false, "icon"}};
    for (const Case& c : cases) {
        char buffer[32];
        // The cut is made in place, so the name needs a writable copy.
        std::strcpy(buffer, c.name);
        EXPECT_EQ(HasExtension(buffer, c.extension), c.result) << c.name;
        EXPECT_STREQ(buffer, c.left);
    }
}

// The loader thread sets its own texture prefix while the main thread makes icons:
// each side sees only its own prefix in the paths it stores.
TEST_F(IconsTest, ALoaderThreadAndTheMainThreadKeepTheirPrefixesApart)
{
    constexpr int kRounds = 40;
    for (int i = 0; i < kRounds; ++i) {
        WriteTexture("Interface/i" + std::to_string(i) + ".jpg", sampledata::Checker(4, 0x808080, 0x404040, 2));
        WriteTexture("Furniture/f" + std::to_string(i) + ".jpg", sampledata::Checker(4, 0x808080, 0x404040, 2));
    }
    std::atomic<int> loaderFaults{0};
    std::thread loader([this, &loaderFaults] {
        for (int i = 0; i < kRounds; ++i) {
            // Opened anew in each round, so the prefix is set and dropped 40 times while the other
            // thread loads icons.
            TexturePrefixScope scope("Furniture\\");
            if (std::strcmp(GetGameContext()->texturePrefix, "Furniture\\") != 0) ++loaderFaults;
            const std::string name = "f" + std::to_string(i) + ".jpg";
            const int slot = rv->AddTextureAuto(name.c_str(), name.c_str(), 0, 0);
            if (slot < 0 || std::strncmp(rv->textures[slot].path, "Furniture\\", 10) != 0) ++loaderFaults;
        }
    });
    int mainFaults = 0;
    for (int i = 0; i < kRounds; ++i) {
        FXIcon* icon = LoadInterfaceIcon(("i" + std::to_string(i)).c_str(), false);
        // The loader may be adding textures at this moment, so the table is read under the load
        // lock.
        std::lock_guard<platform::CriticalSection> lock(TextureLoadLock());
        if (std::strncmp(rv->textures[icon->getTexture()].path, "Interface\\", 10) != 0) ++mainFaults;
        if (GetGameContext()->texturePrefix[0] != '\0') ++mainFaults;
    }
    // The loader's fault count and the texture count are final only after the join.
    loader.join();
    EXPECT_EQ(loaderFaults.load(), 0);
    EXPECT_EQ(mainFaults, 0);
    // The two sets of file names do not overlap, so each of the 80 loads takes a slot of its own.
    EXPECT_EQ(rv->textureCount, 2 * kRounds);
    EXPECT_TRUE(notices.notices.empty());
}
