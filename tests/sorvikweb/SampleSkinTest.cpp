// The sample skin, read back with the panel's own readers.
#include <gtest/gtest.h>

#include <string>

#include "PanelSkin.h"
#include "RecordingNotices.h"
#include "TempInstall.h"
#include "sorvikweb/GifDecoder.h"
#include "sorvikweb/SkinContainer.h"

using namespace sorvikweb;

TEST(SampleSkin, EveryPageHasASectionAndEveryImageDecodes)
{
    // The checks read the container by its path within the installation, so the temporary one must
    // be in place and written first. Without a skin the first ASSERT in the loop would end the
    // test.
    TempInstall install;
    RecordingNotices notices;
    std::string error;
    ASSERT_TRUE(sampledata::WritePanelSkin(install.Root(), "http://127.0.0.1:8300", &error)) << error;
    const char* pages[4] = {"[Town Board]", "[Ambrel]", "[Help]", "[Board]"};
    const char* paths[4] = {"/town?id=", "/ambrel", "/help", "/board?id="};
    const sampledata::PanelFrame frames[4] = {sampledata::kBoardFrame, sampledata::kBoardFrame, sampledata::kHelpFrame,
                                              sampledata::kBoardFrame};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(pages[p]);
        std::string text;
        ASSERT_TRUE(ReadSkinSection(kSkinContainerPath, pages[p], text));
        SkinSection s;
        ASSERT_TRUE(ParseSkinSection(text, s));
        EXPECT_EQ(s.address, std::string("http://127.0.0.1:8300") + paths[p]);
        EXPECT_EQ(s.buttons[2].x, sampledata::SampleButtonX(2, frames[p]));
        // Every page opens in the middle of the screen; the help page's frame is the
        // large one that holds its whole text.
        EXPECT_EQ(s.x, -1);
        EXPECT_EQ(s.y, -1);
        // Slots 0 to 4 are the frame images and 5 to 7 the buttons, the same numbering
        // SamplePanelPicture takes. Slot 1 has no image in any section, which is why the loop
        // steps over it rather than trying to load an empty name.
        const std::string names[8] = {s.images[0], s.images[1],        s.images[2],        s.images[3],
                                      s.images[4], s.buttons[0].image, s.buttons[1].image, s.buttons[2].image};
        EXPECT_TRUE(names[1].empty());
        for (int slot = 0; slot < 8; ++slot) {
            if (slot == 1) continue;
            SkinImage image;
            ASSERT_TRUE(LoadSkinGif(names[slot], image)) << names[slot];
            const sampledata::SkinPicture picture = sampledata::SamplePanelPicture(slot, frames[p]);
            EXPECT_EQ(image.width, picture.width);
            EXPECT_EQ(image.height, picture.height);
            // Compared inside EXPECT_TRUE so that a failure prints the image's name rather than
            // pixel bytes.
            EXPECT_TRUE(image.rgb == picture.rgb) << names[slot];
        }
    }
    EXPECT_TRUE(notices.notices.empty());
}

TEST(SampleSkin, TheEncoderClearsAFullTable)
{
    // Grey levels in a pattern that fills the 4096-entry table more than once.
    sampledata::SkinPicture grey;
    grey.width = 200;
    grey.height = 200;
    for (int i = 0; i < 200 * 200; ++i) {
        // Neighbouring pixels differ by 37 modulo 251, and the row number shifts each row by one
        // more: pixels 0, 1 and 7 get 0, 37 and 8, and the first of row 1 gets 122. Only 251 greys
        // occur, so the picture fits a GIF colour table of 256.
        const auto v = static_cast<std::uint8_t>((i * 37 + i / 200) % 251);
        grey.rgb.insert(grey.rgb.end(), {v, v, v});
    }
    const auto bytes = sampledata::EncodeGif(grey, sampledata::GifTable::Global, true);
    std::vector<std::uint8_t> stored(bytes);
    // DecodeSkinGif takes the bytes as the installation stores them, so the plain GIF is
    // complemented first.
    for (auto& b : stored) b = static_cast<std::uint8_t>(~b);
    SkinImage image;
    ASSERT_TRUE(DecodeSkinGif(stored.data(), stored.size(), image));
    EXPECT_TRUE(image.rgb == grey.rgb);
}
