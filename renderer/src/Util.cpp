// Random seeding, the block copies and the 16-bit fill.
#include <tarvofl/flUtil.h>

#include "SpanLoops.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The renderer's block copy. The C library's copy already aligns its destination and
// moves the widest blocks the processor has, faster than any loop here. Returns null,
// like the copy it stands for.
void* BlockCopy(void* dst, const void* src, unsigned int n)
{
    std::memcpy(dst, src, n);
    return nullptr;
}

void* MemCopy(void* dst, const void* src, unsigned int n) { return std::memcpy(dst, src, n); }

} // namespace

void* (*fastcpy)(void* dst, const void* src, unsigned int n) = BlockCopy;

void initGlobal() { std::srand(static_cast<unsigned int>(std::time(nullptr))); }

int setFPUcpy()
{
    fastcpy = BlockCopy;
    return 1;
}

int setMEMcpy()
{
    fastcpy = MemCopy;
    return 1;
}

int setMMXcpy() { return 0; }

void memset(unsigned short* p, unsigned short value, unsigned int count)
{
    tarvofl::detail::FillWords(p, value, count);
}

namespace tarvofl::detail {

void FillWords(std::uint16_t* p, std::uint16_t value, std::size_t count)
{
    if ((value & 0xFF) == (value >> 8)) {
        std::memset(static_cast<void*>(p), value & 0xFF, count * 2); // both bytes alike: the C library's fill
        return;
    }
    std::size_t i = 0;
    for (; i < count && (reinterpret_cast<std::uintptr_t>(p + i) & 31) != 0; ++i) {
        p[i] = value;
    }
    const std::size_t blocks = (count - i) / 64;
    if (blocks > 0 && g_spanIsa != SpanIsa::Scalar) {
        FillBlocksAvx2(p + i, value, blocks);
    } else {
        // 32-byte blocks of the repeated value: the compiler turns each into vector stores.
        unsigned char block[32];
        for (int k = 0; k < 16; ++k) {
            std::memcpy(block + k * 2, &value, 2);
        }
        auto* wide = reinterpret_cast<unsigned char*>(p + i);
        for (std::size_t k = 0; k < blocks * 4; ++k) {
            std::memcpy(wide + k * 32, block, 32);
        }
    }
    for (i += blocks * 64; i < count; ++i) {
        p[i] = value;
    }
}

} // namespace tarvofl::detail

int random(int n)
{
    if (n == 0) {
        return 0; // a zero range would divide by zero
    }
    // The C remainder takes the dividend's sign, so for n < 0 it lies in 0..-n-1.
    return n > 0 ? std::rand() % n : -(std::rand() % n);
}
