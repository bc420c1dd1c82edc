// Block copy, 16-bit fill and the signed random number.
#include <tarvofl/flUtil.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// One copy to try: how many bytes, and how far the destination lies past a 16-byte boundary.
struct CopyCase {
    unsigned int size;
    unsigned int dstOffset; // destination misalignment against 16 bytes
};

class FastCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(FastCopy, CopiesExactlyTheBytesAskedFor)
{
    const CopyCase c = GetParam();
    setFPUcpy();
    // The 64 spare bytes cover up to 15 of alignment plus an offset of up to 15, so d[c.size]
    // still lies inside the buffer.
    std::vector<unsigned char> src(c.size + 64), dst(c.size + 64, 0xEE);
    std::iota(src.begin(), src.end(), 1);
    alignas(16) static unsigned char aligned[1];
    (void)aligned;
    unsigned char* base = dst.data();
    const std::uintptr_t mis = reinterpret_cast<std::uintptr_t>(base) % 16;
    // Rounds base up to a 16-byte boundary, then adds the offset: mis 8 and offset 3 give base +
    // 11. The outer % 16 keeps an aligned base from moving by 16.
    unsigned char* d = base + ((16 - mis) % 16) + c.dstOffset;
    fastcpy(d, src.data(), c.size);
    for (unsigned i = 0; i < c.size; ++i) {
        ASSERT_EQ(d[i], src[i]) << "byte " << i;
    }
    EXPECT_EQ(d[c.size], 0xEE) << "wrote past the end";
    // With base aligned and offset 0, d is the buffer's start and has no byte before it.
    if (d > base) {
        EXPECT_EQ(d[-1], 0xEE) << "wrote before the start";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FastCopy,
                         ::testing::Values(CopyCase{0, 0}, CopyCase{1, 3}, CopyCase{45, 7}, CopyCase{46, 5},
                                           CopyCase{47, 0}, CopyCase{1048576, 1}, CopyCase{960000, 0},
                                           CopyCase{1048579, 15}));

TEST(BlockCopy, MemcpyChoiceAndNoMmx)
{
    EXPECT_EQ(setMEMcpy(), 1);
    unsigned char a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {};
    EXPECT_EQ(fastcpy(b, a, 8), b); // only the C copy hands back the destination
    EXPECT_EQ(setFPUcpy(), 1);
    void* (*before)(void*, const void*, unsigned int) = fastcpy;
    // A refused choice returns 0 and leaves fastcpy pointing at the copy chosen before.
    EXPECT_EQ(setMMXcpy(), 0);
    EXPECT_EQ(fastcpy, before);
    EXPECT_EQ(fastcpy(b, a, 8), nullptr);
}

TEST(Fill16, StoresOnlyTheCountGiven)
{
    unsigned short cells[5] = {1, 1, 1, 1, 1};
    // The count is in 16-bit cells: three bytes would leave cells[2] at 1.
    memset(cells, static_cast<unsigned short>(0xFFFF), 3u);
    EXPECT_EQ(cells[0], 0xFFFF);
    EXPECT_EQ(cells[2], 0xFFFF);
    EXPECT_EQ(cells[3], 1);
}

TEST(SignedRandom, StaysInItsRange)
{
    initGlobal();
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const int neg = random(-5);
        ASSERT_GE(neg, -4);
        ASSERT_LE(neg, 0);
        // The range checks alone would pass if every draw were 0.
        sawLow = sawLow || neg == -4;
        ASSERT_EQ(random(1), 0);
        const int pos = random(7);
        ASSERT_GE(pos, 0);
        ASSERT_LT(pos, 7);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(random(0), 0);
}

} // namespace
