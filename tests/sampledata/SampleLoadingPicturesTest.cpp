#include <gtest/gtest.h>

#include <cstring>

#include "SampleLoadingPictures.h"
#include "tarvofox/FXIcon.h"

using namespace sampledata;

// The clock cursor's container, written out by hand from the animated-cursor layout.
TEST(SampleClockCursor, ContainerBytes)
{
    const Bytes file = EncodeClockCursor();
    const Bytes head = {
        'R', 'I', 'F', 'F', 0,  0, 0,  0,  'A', 'C', 'O', 'N', // size patched below
        'a', 'n', 'i', 'h', 36, 0, 0,  0,                      // header chunk
        36,  0,   0,   0,   4,  0, 0,  0,  4,   0,   0,   0,   32, 0, 0, 0, 32, 0,
        0,   0,   32,  0,   0,  0, 1,  0,  0,   0,   15,  0,   0,  0, 1, 0, 0,  0, // a quarter second; icon frames
        'L', 'I', 'S', 'T', 0,  0, 0,  0,  'f', 'r', 'a', 'm',                     // size patched below
        'i', 'c', 'o', 'n', 0,  0, 0,  0,                                          // first frame, size patched below
        0,   0,   2,   0,   1,  0, 32, 32, 0,   0,   16,  0,   16, 0,              // one cursor image, hot spot 16,16
    };
    // One frame: a 22-byte directory, a 40-byte header, 32 x 32 x 4 pixels, the 128-byte mask.
    const std::uint32_t frame = 22 + 40 + 4096 + 128;
    const std::uint32_t list = 4 + 4 * (8 + frame);
    const std::uint32_t riff = 4 + (8 + 36) + (8 + list);
    ASSERT_EQ(file.size(), 8 + riff);
    Bytes expected = head;
    auto put = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) expected[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(4, riff);
    put(60, list);
    put(72, frame);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<long>(expected.size())), expected);
    // The image's size and place in the directory.
    const std::uint8_t sizeAndOffset[] = {0xA8, 0x10, 0, 0, 22, 0, 0, 0}; // 40 + 4096 + 128
    EXPECT_EQ(std::memcmp(&file[expected.size()], sizeAndOffset, 8), 0);
}

TEST(SampleClockCursor, ReadsAsFourQuarterSecondFrames)
{
    const Bytes file = EncodeClockCursor();
    FXCursor cursor(nullptr);
    ASSERT_TRUE(fxReadAniCursor(file.data(), file.size(), cursor));
    ASSERT_EQ(cursor.frames().size(), 4u);
    EXPECT_EQ(cursor.frames()[0].width, 32);
    EXPECT_EQ(cursor.frames()[0].hotX, 16);
    EXPECT_EQ(cursor.rates(), (std::vector<FXuint>{250, 250, 250, 250}));
    // The face is opaque at its centre and clear in its corners.
    EXPECT_EQ(cursor.frames()[0].pixels[0] >> 24, 0u);
    EXPECT_EQ(cursor.frames()[0].pixels[16 * 32 + 16] >> 24, 0xFFu);
}
