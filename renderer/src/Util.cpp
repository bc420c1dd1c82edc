// Random seeding, the block copies and the 16-bit fill.
#include <tarvofl/flUtil.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Aligned block copy: short copies word by word, longer ones align the destination
// to 16 bytes and move 16-byte blocks. Returns null, like the copy it stands for.
void* BlockCopy(void* dst, const void* src, unsigned int n)
{
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    if (n < 46) {
        std::memcpy(d, s, n);
        return nullptr;
    }
    unsigned int head = static_cast<unsigned int>((16 - (reinterpret_cast<std::uintptr_t>(d) % 16)) % 16);
    if (head > n) {
        head = n;
    }
    for (unsigned int i = 0; i < head; ++i) {
        d[i] = s[i];
    }
    d += head;
    s += head;
    const unsigned int rest = n - head;
    const unsigned int blocks = rest / 16;
    for (unsigned int i = 0; i < blocks; ++i) {
        std::memcpy(d, s, 16);
        d += 16;
        s += 16;
    }
    for (unsigned int i = 0; i < rest % 16; ++i) {
        d[i] = s[i];
    }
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
    for (unsigned int i = 0; i < count; ++i) {
        p[i] = value;
    }
}

int random(int n)
{
    if (n == 0) {
        return 0; // a zero range would divide by zero
    }
    // The C remainder takes the dividend's sign, so for n < 0 it lies in 0..-n-1.
    return n > 0 ? std::rand() % n : -(std::rand() % n);
}
