/*
 * Supplies the game's pseudo-random numbers, plus small helpers for frame rate, bitmap headers,
 * rotation axes, movement keys and text. The random functions share one 32-bit state, so each draw
 * shifts the sequence for whoever draws next. The seeded variants overwrite that state first,
 * which makes their result depend on their arguments alone but also restarts the sequence for
 * unseeded callers.
 */
#include "app/GameRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "app/GameKeys.h"
#include "platform/Clock.h"

namespace {

// Serves both as the seed values and as the addend of each step; it is indexed by a low byte, so
// it must keep 256 entries. Changing an entry changes the sequences that pass through it.
constexpr DWORD kSeedTable[256] = {
    28985, 27138, 26457, 9451,  17764, 10909, 28790, 8716,  6361,  4853,  17798, 21977, 19643, 20662, 10834, 20103,
    27067, 28634, 18623, 25849, 8576,  26234, 23887, 18228, 32587, 4836,  3306,  1811,  3035,  24559, 18399, 315,
    26766, 907,   24102, 12370, 9674,  2972,  10472, 16492, 22683, 11529, 27968, 30406, 13213, 2319,  23620, 16823,
    10013, 23772, 21567, 1251,  19579, 20313, 18241, 30130, 8402,  20807, 27354, 7169,  21211, 17293, 5410,  19223,
    10255, 22480, 27388, 9946,  15628, 24389, 17308, 2370,  9530,  31683, 25927, 23567, 11694, 26397, 32602, 15031,
    18255, 17582, 1422,  28835, 23607, 12597, 20602, 10138, 5212,  1252,  10074, 23166, 19823, 31667, 5902,  24630,
    18948, 14330, 14950, 8939,  23540, 21311, 22428, 22391, 3583,  29004, 30498, 18714, 4278,  2437,  22430, 3439,
    28313, 23161, 25396, 13471, 19324, 15287, 2563,  18901, 13103, 16867, 9714,  14322, 15197, 26889, 19372, 26241,
    31925, 14640, 11497, 8941,  10056, 6451,  28656, 10737, 13874, 17356, 8281,  25937, 1661,  4850,  7448,  12744,
    21826, 5477,  10167, 16705, 26897, 8839,  30947, 27978, 27283, 24685, 32298, 3525,  12398, 28726, 9475,  10208,
    617,   13467, 22287, 2376,  6097,  26312, 2974,  9114,  21787, 28010, 4725,  15387, 3274,  10762, 31695, 17320,
    18324, 12441, 16801, 27376, 22464, 7500,  5666,  18144, 15314, 31914, 31627, 6495,  5226,  31203, 2331,  4668,
    12650, 18275, 351,   7268,  31319, 30119, 7600,  2905,  13826, 11343, 13053, 15583, 30055, 31093, 5067,  761,
    9685,  11070, 21369, 27155, 3663,  26542, 20169, 12161, 15411, 30401, 7580,  31784, 8985,  29367, 20989, 14203,
    29694, 21167, 10337, 1706,  28578, 887,   3373,  19477, 14382, 675,   7033,  15111, 26138, 12252, 30996, 21409,
    25678, 18555, 13256, 23316, 22407, 16727, 991,   9236,  5373,  29402, 6117,  15241, 27715, 19291, 19888, 19847,
};

DWORD g_state = 0;

DWORD FloatBits(float f)
{
    DWORD bits;
    // Copies the bit pattern instead of converting the value: 1.0f gives 0x3F800000.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

struct FrameRate {
    bool started = false;
    DWORD frames = 0;
    DWORD windowStart = 0;
    DWORD mark = 0;
    DWORD framesSinceMark = 0;
} g_fps;

} // namespace

DWORD NextRandom()
{
    // The product wraps at 32 bits, and its low byte picks the addend. From state 0 the product is
    // 0 and the first draw is 28985 + 1 = 28986. The full 32 bits stay in the state while the
    // caller gets the low 28.
    const DWORD t = g_state * 69069u;
    g_state = t + kSeedTable[t & 0xFF] + 1u;
    return g_state & 0x0FFFFFFFu;
}

// Just the low byte of the seed counts: 3 and 259 both load 9451.
void SeedRandom(DWORD seed) { g_state = kSeedTable[seed & 0xFF]; }
DWORD GetRandomState() { return g_state; }

DWORD RandomInt(DWORD low, DWORD high)
{
    // Both ends are included: 5 to 7 has a span of 3, and a draw of 28986 leaves remainder 0,
    // giving 5.
    const DWORD span = high - low + 1u;
    // Returns without drawing, so the state does not move.
    if (span == 1u) return low;
    // low = 0, high = 0xFFFFFFFF spans the whole range: any value will do.
    if (span == 0u) return NextRandom();
    return low + NextRandom() % span;
}

DWORD RandomIntSeeded(DWORD seed, DWORD low, DWORD high)
{
    SeedRandom(seed + low + high);
    return RandomInt(low, high);
}

float RandomFloat(float low, float high)
{
    // These two draws are thrown away but still advance the state, even when the range is empty.
    // Removing them would change this result and the numbers drawn after it.
    NextRandom();
    NextRandom();
    const float range = high - low;
    if (range == 0.0f) return low;
    // The low 16 bits make a fraction from 0 to 65535/65536; 0x8000 is 0.5, which turns the range
    // -1 to 1 into 0.
    return low + (static_cast<float>(NextRandom() & 0xFFFF) / 65536.0f) * range;
}

float RandomFloatSeeded(DWORD seed, float low, float high)
{
    SeedRandom(seed + FloatBits(low) + FloatBits(high));
    return RandomFloat(low, high);
}

namespace {
void UnitVectorFrom(float u, float z, Vec3& out)
{
    // Takes z as the height on the unit sphere and u as the fraction of a turn around it: u =
    // 0.25, z = 0 gives about (0, 1, 0). The max keeps rounding near z = 1 or -1 from handing sqrt
    // a negative number.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    out = {r * std::cos(2.0f * kPi * u), r * std::sin(2.0f * kPi * u), z};
}
} // namespace

void RandomUnitVectorSeeded(Vec3& out, DWORD seed)
{
    const float u = RandomFloatSeeded(seed, 0.0f, 1.0f);
    const float z = RandomFloatSeeded(seed, -1.0f, 1.0f);
    UnitVectorFrom(u, z, out);
}

void RandomUnitVector(Vec3& out)
{
    const float u = RandomFloat(0.0f, 1.0f);
    const float z = RandomFloat(-1.0f, 1.0f);
    UnitVectorFrom(u, z, out);
}

// Counts a frame on each call, so it must be called once per frame. It returns -1 while no
// millisecond has passed, which also avoids dividing by zero.
double ComputeFramesPerSecond()
{
    if (!g_fps.started) {
        g_fps.frames = 0;
        g_fps.windowStart = timeGetTime();
        g_fps.mark = g_fps.windowStart;
        g_fps.started = true;
    }
    ++g_fps.frames;
    ++g_fps.framesSinceMark;
    const DWORD now = timeGetTime();
    const double elapsed = static_cast<DWORD>(now - g_fps.windowStart) * 0.001;
    const double result = elapsed == 0.0 ? -1.0 : g_fps.frames / elapsed;
    if (elapsed > 2.0 && g_fps.frames > 10) {
        // The window's start and its frame count move to the last mark together; moving just one
        // would falsify the quotient.
        g_fps.windowStart = g_fps.mark;
        g_fps.frames = g_fps.framesSinceMark;
        g_fps.mark = timeGetTime();
        g_fps.framesSinceMark = 0;
    }
    return result;
}

void ResetFramesPerSecond() { g_fps = FrameRate{}; }

// Writes the headers and a 256-entry palette only; the pixel bytes are left to the caller. The
// 1078 bytes are 14 of file header, 40 of info header and 256 * 4 of palette. A short write
// returns false.
bool WriteBitmap8(std::FILE* file, int width, int height)
{
    if (!file || width < 0 || height < 0) return false;
    const DWORD pixels = static_cast<DWORD>(width) * static_cast<DWORD>(height);
    BYTE header[1078] = {};
    auto put16 = [&](int at, WORD v) {
        header[at] = static_cast<BYTE>(v);
        header[at + 1] = static_cast<BYTE>(v >> 8);
    };
    auto put32 = [&](int at, DWORD v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    put16(0, 0x4D42);
    // The sizes count width * height without row padding: 64 by 64 gives 4096 + 1078 = 5174.
    put32(2, pixels + 1078);
    put32(10, 1078);
    put32(14, 40);
    put32(18, static_cast<DWORD>(width));
    // A positive height means that the bottom row comes first in the file.
    put32(22, static_cast<DWORD>(height));
    put16(26, 1);
    put16(28, 8);
    put32(30, 0);
    put32(34, pixels);
    put32(38, 3936);
    put32(42, 3936);
    put32(46, 256);
    put32(50, 256);
    for (int i = 0; i < 256; ++i) {
        // Equal blue, green and red make entry i the grey of level i; the fourth byte stays 0.
        header[54 + 4 * i] = header[55 + 4 * i] = header[56 + 4 * i] = static_cast<BYTE>(i);
    }
    return std::fwrite(header, 1, sizeof header, file) == sizeof header;
}

// Turns angles in degrees, applied about x, then y, then z, into three perpendicular unit axes,
// and returns the third. Zero angles give (1, 0, 0), (0, 1, 0) and (0, 0, 1); z = 90 turns the
// first to about (0, 1, 0). The sines and cosines are taken before an output is written, so deg
// may be one of the outputs.
Vec3& AnglesToAxes(const Vec3& deg, Vec3& out0, Vec3& out1, Vec3& out2)
{
    constexpr float k = 0.017444445f;
    const float sy = std::sin(deg.z * k), cy = std::cos(deg.z * k);
    const float sp = std::sin(deg.y * k), cp = std::cos(deg.y * k);
    const float sr = std::sin(deg.x * k), cr = std::cos(deg.x * k);
    out0 = {cp * cy, cp * sy, -sp};
    out1 = {sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, sr * cp};
    out2 = {cr * sp * cy + sr * sy, cr * sp * sy - sr * cy, cr * cp};
    return out2;
}

void ReadMovementKeys(DWORD& out)
{
    struct Key {
        int vk;
        DWORD bit;
    };
    static constexpr Key kKeys[] = {
        {VK_LEFT, kMoveLeft},   {VK_RIGHT, kMoveRight}, {VK_UP, kMoveUp},        {VK_DOWN, kMoveDown},
        {VK_SHIFT, kMoveShift}, {VK_MENU, kMoveAlt},    {VK_CONTROL, kMoveCtrl}, {VK_CAPITAL, kMoveCapsLock},
    };
    out = 0;
    // Tests the high byte for the held state and ignores the toggle in the low byte, so Caps Lock
    // counts while pressed, not while lit: 0x8001 counts, 0x0001 does not.
    for (const Key& key : kKeys)
        if (((static_cast<WORD>(GetGameKeyState(key.vk)) >> 8) & 0xFF) == 0x80) out |= key.bit;
}

// Moves one step towards the target and lands on it exactly instead of passing it, given a speed
// that is not negative. From 7 towards 10 at speed 2 the values are 9, then 10.
float ApproachValue(float target, float current, float speed)
{
    if (target - current > speed) return current + speed;
    if (target - current >= -speed) return target;
    return current - speed;
}

const char* FormatText(const char* format, ...)
{
    // One buffer per thread: the next call on the same thread overwrites the text, and longer
    // output is cut to 1023 characters.
    thread_local char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

namespace {

// Copies at most 127 bytes and splits on single spaces; entries not found are 0.
template <typename T, typename Parse>
void ParseSpaced(T* out, int count, const char* text, Parse parse)
{
    char buffer[128] = {};
    if (text) std::strncpy(buffer, text, sizeof buffer - 1);
    char* p = buffer;
    for (int i = 0; i < count; ++i) {
        if (p && *p) {
            char* space = std::strchr(p, ' ');
            if (space) *space = '\0';
            out[i] = parse(p);
            // Goes on right after the one space, so a double space yields an empty entry that
            // parses as 0: "1  2" gives 1, 0, 2.
            p = space ? space + 1 : nullptr;
        } else {
            out[i] = 0;
        }
    }
}

} // namespace

void ParseFloats3(float out[3], const char* text)
{
    ParseSpaced(out, 3, text, [](const char* s) { return static_cast<float>(std::atof(s)); });
}

void ParseInts(int* out, int count, const char* text)
{
    ParseSpaced(out, count, text, [](const char* s) { return std::atoi(s); });
}

// Hands the result back unchanged, so a call can stand in a return statement; the code is printed
// for any nonzero result.
HRESULT DebugTraceResult(const char* file, int line, HRESULT result, const char* format, ...)
{
    char message[1000];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::fprintf(stderr, "%s(%d): %s", file ? file : "", line, message);
    if (result != 0) std::fprintf(stderr, "(hr=%08x)\n", static_cast<unsigned>(result));
    std::fprintf(stderr, "\n");
    return result;
}
