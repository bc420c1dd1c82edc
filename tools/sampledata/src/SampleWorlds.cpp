/*
 * Makes the sample worlds' ground and the pictures laid over it. MakeSampleGround works out 256 by
 * 256 planes of height, tiles, turns, masks and light from fixed formulas, and WriteWorld stores
 * them for worlds 0 and 1 as a bitmap and headerless planes; rooms get a level floor from
 * WriteRoomFloor instead. WriteWorldSample runs these and then writes the tile, mask and grass
 * pictures. IsSampleWater and SampleWaterLines answer from the same formulas, worked out in memory
 * for world 0, so they don't need the files to exist.
 */
#include "SampleWorlds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "SampleFiles.h"
#include "SampleTextures.h"
#include "SampleWorldFiles.h"

namespace sampledata {
namespace {

constexpr int N = 256;
constexpr int kPlazaC = 128, kPlazaR = 128, kPlazaRadius = 14;
// In height steps of two world units each, the factor the slopes below use, so the plaza lies at
// 80, where the world files place their items.
constexpr int kPlazaHeight = 40;
// The four sun positions of the light planes: morning to evening.
const float kSun[4][3] = {{0.8f, 0.0f, 0.6f}, {0.4f, 0.0f, 0.92f}, {-0.4f, 0.0f, 0.92f}, {-0.8f, 0.0f, 0.6f}};

int Idx(int c, int r) { return c + N * r; }

unsigned char HeightAt(int world, int c, int r)
{
    const float x = static_cast<float>(c), y = static_cast<float>(r);
    // The world number shifts only this first wave, so the worlds differ in their rolling ground
    // but share lake, hills and plaza. The steps below run in order: the plaza comes last so that
    // nothing disturbs its flat top.
    float h = 30.0f + 28.0f * std::sin(x * 0.045f + world) * std::cos(y * 0.05f) + 18.0f * std::sin((x + y) * 0.11f);
    // A lake to the south-west, below the water line.
    const float lake = std::hypot(x - 60.0f, y - 190.0f);
    // The bed rises from 2 at the centre to 6 at the shore, 40 cells out; min leaves ground that
    // is already lower as it is.
    if (lake < 40.0f) h = std::min(h, 2.0f + lake * 0.1f);
    // Hills to the north-east.
    const float hill = std::hypot(x - 200.0f, y - 60.0f);
    if (hill < 50.0f) h += (50.0f - hill) * 2.0f;
    // The plaza: flat, with a gentle rim.
    const float plaza = std::hypot(x - kPlazaC, y - kPlazaR);
    // Within 8 cells outside the plaza the height blends from 40 to the natural ground, so there
    // is no cliff: 18 cells from the centre, ground of 60 becomes 40 + 20 x 4 / 8 = 50.
    if (plaza <= kPlazaRadius) h = kPlazaHeight;
    else if (plaza < kPlazaRadius + 8) h = kPlazaHeight + (h - kPlazaHeight) * (plaza - kPlazaRadius) / 8.0f;
    // The two waves alone can reach 30 - 28 - 18 = -16, and converting a negative float to an
    // unsigned char is undefined, hence the clamp before the cast.
    return static_cast<unsigned char>(std::clamp(h, 0.0f, 250.0f));
}

unsigned char TileFor(int height, int c, int r, bool plaza)
{
    // The plaza is tested first so that its paving, a chequer of tiles 20 and 21, wins over the
    // height bands; those are tested from low to high, so each needs just its upper limit.
    if (plaza) return static_cast<unsigned char>(20 + (c + r) % 2);
    if (height <= kSampleWaterHeight) return 0;                                // water and sand
    if (height < 60) return static_cast<unsigned char>(1 + (c * 3 + r) % 6);   // grass
    if (height < 110) return static_cast<unsigned char>(10 + (c + r * 5) % 4); // rock
    return 15;                                                                 // snow
}

} // namespace

SampleGround MakeSampleGround(int world)
{
    SampleGround g;
    g.height.resize(N * N);
    g.rotation.resize(N * N);
    g.base.resize(N * N);
    g.overlay.assign(N * N, 255);
    g.alpha.assign(N * N, 255);
    for (auto& p : g.light) p.resize(N * N);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            const int i = Idx(c, r);
            g.height[i] = HeightAt(world, c, r);
            const bool plaza = std::hypot(c - kPlazaC, r - kPlazaR) <= kPlazaRadius;
            g.base[i] = TileFor(g.height[i], c, r, plaza);
            // Two quarter turns of 0..3 in one byte, one in the low half and one in the high:
            // column 1, row 2 gives 1 and 3, stored as 0x31.
            g.rotation[i] = static_cast<unsigned char>(((c * 7 + r * 3) % 4) | (((c + r * 5) % 4) << 4));
            // A road band across the world: an overlay tile blended in through masks
            // whose number and quarter turn vary along it.
            const int band = c - r;
            // The band is seven cells wide and runs along the diagonal straight through the
            // plaza's centre, so the plaza has to be left out by name.
            if (!plaza && band >= -3 && band <= 3) {
                g.overlay[i] = 30;
                // The mask number takes the low six bits and the turn the top two: column 100, row
                // 98 gives 25 and 2, stored as 25 + 128 = 153. The 60 must match the number of
                // alpha pictures written below. The largest result is 251, so it can't be mistaken
                // for 255, no mask.
                const int mask = (c / 4) % 60;
                const int turn = (r / 7) % 4;
                g.alpha[i] = static_cast<unsigned char>(mask | (turn << 6));
            }
        }
    // Light planes: a shade from the slope towards each sun; 0 only in shadow (a
    // march towards the sun meets higher ground).
    for (int p = 0; p < 4; ++p) {
        const float* s = kSun[p];
        const int step = s[0] >= 0 ? 1 : -1;
        // The height a sunbeam gains per cell: about 5.7 steps for the low suns and 17.5 for the
        // high ones. The march stays in its row, which holds because the suns in kSun have y 0;
        // their x must not be 0, as it is the divisor.
        const float rise = s[2] / std::fabs(s[0]) * 7.619048f;
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c) {
                const int i = Idx(c, r);
                bool shadow = false;
                float h = g.height[i];
                // Looks at most 11 cells ahead and stops at the map's edge. Under a low sun a
                // neighbour 6 steps higher casts a shadow, one 5 steps higher does not. All
                // heights must be filled in before this, since it reads cells ahead.
                for (int k = 1; k < 12 && !shadow; ++k) {
                    const int cc = c + step * k;
                    if (cc < 0 || cc >= N) break;
                    h += rise;
                    if (g.height[Idx(cc, r)] > h) shadow = true;
                }
                // At the border the missing neighbour is replaced by the cell itself, and the
                // slope is divided by the real distance, one cell instead of two. Inside,
                // neighbours of 40 and 48 give 8 x 2 / 64 = 0.25.
                const int cl = std::max(c - 1, 0), cr = std::min(c + 1, N - 1);
                const int ru = std::max(r - 1, 0), rd = std::min(r + 1, N - 1);
                const float dx = (g.height[Idx(cr, r)] - g.height[Idx(cl, r)]) * 2.0f / ((cr - cl) * 32.0f);
                const float dy = (g.height[Idx(c, ru)] - g.height[Idx(c, rd)]) * 2.0f / ((rd - ru) * 32.0f);
                const float len = std::sqrt(dx * dx + dy * dy + 1.0f);
                const float lit = (-dx * s[0] + dy * s[1] + s[2]) / len;
                // Level ground gets 0.6 x 255 = 153 from a low sun and 234 from a high one. Slopes
                // facing away are raised to 1, which keeps 0 free to mean shadow.
                g.light[p][i] = shadow ? 0 : static_cast<unsigned char>(std::clamp(lit * 255.0f, 1.0f, 255.0f));
            }
    }
    return g;
}

bool IsSampleWater(int c, int r)
{
    // The base tiles the terrain format draws as water.
    static constexpr unsigned char kWaterTiles[] = {0, 1, 31, 74, 75, 77, 143, 144, 145, 146};
    // Built on the first call and kept, so later calls only look a tile up; the answer is for
    // world 0. Cells off the map are not water.
    static const SampleGround ground = MakeSampleGround(0);
    if (c < 0 || c >= N || r < 0 || r >= N) return false;
    return std::find(std::begin(kWaterTiles), std::end(kWaterTiles), ground.base[Idx(c, r)]) != std::end(kWaterTiles);
}

std::string SampleWaterLines(const std::string& place)
{
    std::string lines;
    for (int r = 0; r < N; ++r) {
        std::string runs;
        // The header has no step: c moves on either past one dry cell or past a whole run. Water
        // at 3, 4, 5 and 9 in row 12 gives "water", the place, then "12 3-5 9-9"; a row without
        // water gives no line.
        for (int c = 0; c < N;) {
            if (!IsSampleWater(c, r)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < N && IsSampleWater(c, r)) ++c;
            runs += " " + std::to_string(first) + "-" + std::to_string(c - 1);
        }
        if (!runs.empty()) lines += "water " + place + " " + std::to_string(r) + runs + "\n";
    }
    return lines;
}

namespace {

bool WriteWorld(const std::filesystem::path& folder, int world, std::string* error)
{
    const SampleGround g = MakeSampleGround(world);
    const std::string dir = "world" + std::to_string(world) + "\\";
    // An ordinary 8-bit bitmap, bottom row first, grey palette.
    Bytes bmp(1078, 0);
    // Writes n bytes, lowest first, as the bitmap format wants. The 1078 bytes are 54 of headers
    // and 256 palette entries of 4, so the pixels start there.
    auto put = [&](size_t at, unsigned v, int n) {
        for (int k = 0; k < n; ++k) bmp[at + static_cast<size_t>(k)] = static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 1078 + N * N, 4);
    put(10, 1078, 4);
    put(14, 40, 4);
    put(18, N, 4);
    put(22, N, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(34, N * N, 4);
    put(46, 256, 4);
    for (int i = 0; i < 256; ++i) put(54 + static_cast<size_t>(i) * 4, static_cast<unsigned>(i * 0x010101), 4);
    // A positive height in the header means the bottom row comes first, so row 255 is stored first
    // and row 0 last. Rows of 256 bytes need no padding.
    for (int k = 0; k < N; ++k) {
        const int r = N - 1 - k;
        bmp.insert(bmp.end(), g.height.begin() + r * N, g.height.begin() + r * N + N);
    }
    // The planes follow one another with no header or separator, so their order is the format:
    // base, overlay, then masks.
    Bytes tiles(g.base.begin(), g.base.end());
    tiles.insert(tiles.end(), g.overlay.begin(), g.overlay.end());
    if (world == 0) tiles.insert(tiles.end(), g.alpha.begin(), g.alpha.end()); // world 1: two planes, no masks
    Bytes light;
    for (const auto& p : g.light) light.insert(light.end(), p.begin(), p.end());
    return WriteBytes(folder / Slashed(dir + "map00.bmp"), bmp.data(), bmp.size(), error) &&
           WriteBytes(folder / Slashed(dir + "mapr.pak"), g.rotation.data(), g.rotation.size(), error) &&
           WriteBytes(folder / Slashed(dir + "map00.pak"), tiles.data(), tiles.size(), error) &&
           WriteBytes(folder / Slashed(dir + "maplight00.pak"), light.data(), light.size(), error);
}

// A room's ground: level at height 0 and laid with boards (tiles 40 and 41 by turns of
// row), so that a room entered from Town Square shows its own floor, not the hills the
// last outdoor world left in the terrain maps.
bool WriteRoomFloor(const std::filesystem::path& folder, int world, int n, std::string* error)
{
    const std::string dir = "world" + std::to_string(world) + "\\";
    // The same header as in WriteWorld, for n cells a side. Bitmap rows are padded to a multiple
    // of four bytes and none is added here, so n must be such a multiple.
    Bytes bmp(1078, 0);
    auto put = [&](size_t at, unsigned v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            bmp[at + static_cast<size_t>(k)] = static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, static_cast<unsigned>(1078 + n * n), 4);
    put(10, 1078, 4);
    put(14, 40, 4);
    put(18, static_cast<unsigned>(n), 4);
    put(22, static_cast<unsigned>(n), 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(34, static_cast<unsigned>(n * n), 4);
    put(46, 256, 4);
    for (int i = 0; i < 256; ++i) put(54 + static_cast<size_t>(i) * 4, static_cast<unsigned>(i * 0x010101), 4);
    bmp.resize(bmp.size() + static_cast<size_t>(n * n), 0);
    const auto cells = static_cast<size_t>(n * n);
    Bytes tiles(cells * 3, 255); // boards, no overlay, no mask
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) tiles[static_cast<size_t>(c + n * r)] = static_cast<std::uint8_t>(40 + r % 2);
    // The same light in all four planes, and not 0, so no part of the floor is in shadow under any
    // sun.
    const Bytes rotation(cells, 0), light(cells * 4, 200);
    return WriteBytes(folder / Slashed(dir + "map00.bmp"), bmp.data(), bmp.size(), error) &&
           WriteBytes(folder / Slashed(dir + "mapr.pak"), rotation.data(), rotation.size(), error) &&
           WriteBytes(folder / Slashed(dir + "map00.pak"), tiles.data(), tiles.size(), error) &&
           WriteBytes(folder / Slashed(dir + "maplight00.pak"), light.data(), light.size(), error);
}

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

Rgb Mix(Rgb a, Rgb b, float t)
{
    auto m = [t](int x, int y) { return static_cast<std::uint8_t>(std::clamp(x + (y - x) * t, 0.0f, 255.0f)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

RgbImage Image(int w, const std::vector<Rgb>& px)
{
    RgbImage img;
    img.width = img.height = w;
    for (const Rgb& p : px) img.pixels.insert(img.pixels.end(), {p.r, p.g, p.b});
    return img;
}

RgbImage Indexed(int w, const std::vector<std::uint8_t>& idx, const std::vector<Rgb>& palette)
{
    std::vector<Rgb> px;
    for (std::uint8_t i : idx) px.push_back(palette[i]);
    return Image(w, px);
}

// A 64 x 64 tile: a ground colour by tile group with a pattern and an arrow in one
// corner, so rotations show.
RgbImage TileImage(int n)
{
    const int w = 64;
    // Grass is what remains when no test below matches, as for 1 to 9. The boards, 40 to 49, must
    // be tested before the open-ended n >= 30, which would take them.
    Rgb base{90, 140, 60};
    if (n == 0) base = {70, 110, 170};
    else if (n >= 10 && n < 15) base = {120, 115, 105};
    else if (n == 15) base = {235, 235, 240};
    else if (n >= 20 && n < 30) base = {185, 165, 135};
    else if (n >= 40 && n < 50) base = {170, 120, 70}; // a room's boards
    else if (n >= 30) base = {150, 120, 90};
    std::vector<Rgb> px(static_cast<size_t>(w * w));
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            const float wave = 0.5f + 0.5f * std::sin((x + n * 5) * 0.3f) * std::cos((y + n * 3) * 0.25f);
            Rgb p = Mix(base,
                        Rgb{static_cast<std::uint8_t>(base.r / 2), static_cast<std::uint8_t>(base.g / 2),
                            static_cast<std::uint8_t>(base.b / 2)},
                        wave * 0.35f);
            if (x < 16 && y < 16 && (x == y || x == 0 || y == 0)) p = Rgb{200, 40, 40};
            if (n >= 20 && n < 30 && (x % 16 == 0 || y % 16 == 0)) p = Rgb{140, 125, 100}; // paving
            // Each row of planks shifts its end joint by 24 pixels, so the joints are staggered: x
            // 0, 40, 16 and 56 in the four rows.
            if (n >= 40 && n < 50 && (y % 16 == 0 || (x + (y / 16) * 24) % 64 == 0))
                p = Rgb{95, 60, 30}; // plank joints
            px[static_cast<size_t>(y * w + x)] = p;
        }
    return Image(w, px);
}

// Alpha masks: the red channel is the blend weight; 60 shapes (soft edges, corners,
// circles) at 32 x 32.
RgbImage AlphaImage(int n)
{
    const int w = 32;
    std::vector<Rgb> palette(256);
    for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(i)] = Rgb{static_cast<std::uint8_t>(i), 0, 0};
    std::vector<std::uint8_t> idx(static_cast<size_t>(w * w));
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            float t = 0;
            switch (n % 4) {
            case 0: t = x / (w - 1.0f); break;
            case 1: t = (x + y) / (2.0f * (w - 1)); break;
            case 2: t = 1.0f - std::hypot(x - w / 2.0f, y - w / 2.0f) / (w / 2.0f); break;
            default: t = std::min(x, y) / (w - 1.0f) * 2.0f; break;
            }
            // Each further group of four masks is a tenth stronger: mask 20 is the plain ramp
            // times 1.5, full after two thirds of the width. The clamp also catches the circle's
            // corners, where t is negative.
            t = std::clamp(t * (1.0f + (n / 4) * 0.1f), 0.0f, 1.0f);
            idx[static_cast<size_t>(y * w + x)] = static_cast<std::uint8_t>(t * 255.0f);
        }
    return Indexed(w, idx, palette);
}

// Grass sprites: green blades on the key colour (magenta, transparent).
RgbImage GrassImage(int n)
{
    const int w = 32;
    std::vector<Rgb> palette(256);
    palette[0] = Rgb{255, 0, 255};
    for (int i = 1; i < 256; ++i)
        palette[static_cast<size_t>(i)] =
            Rgb{static_cast<std::uint8_t>(20 + i / 4), static_cast<std::uint8_t>(90 + i / 2), 30};
    std::vector<std::uint8_t> idx(static_cast<size_t>(w * w), 0);
    for (int blade = 0; blade < 5 + n % 4; ++blade) {
        const int root = 3 + (blade * 7 + n * 3) % (w - 6);
        const int tall = 12 + (blade * 5 + n) % 18;
        // Drawn from the bottom row up. Roots lie at 3..28 and blades are at most 29 tall, so the
        // tip stays in the picture; odd blades lean right and even ones left.
        for (int k = 0; k < tall; ++k) {
            const int x = std::clamp(root + ((blade % 2) ? k / 5 : -k / 6), 0, w - 1);
            idx[static_cast<size_t>((w - 1 - k) * w + x)] = static_cast<std::uint8_t>(60 + k * 8);
        }
    }
    return Indexed(w, idx, palette);
}

} // namespace

bool WriteWorldSample(const std::filesystem::path& folder, std::string* error)
{
    if (!WriteWorld(folder, 0, error) || !WriteWorld(folder, 1, error)) return false;
    // Ids from 10000 up are rooms; the list's width serves for both sides of the floor.
    for (const SampleWorldListEntry& e : kSampleWorldList)
        if (e.id >= 10000 && !WriteRoomFloor(folder, e.id, e.width, error)) return false;
    char name[64];
    // %02d pads to two digits but does not cut, so names run from tile00 to tile299.
    for (int n = 0; n < 300; ++n) {
        std::snprintf(name, sizeof name, "world_tile\\tile%02d.jpg", n);
        if (!WriteTexture(folder, Slashed(name), TileImage(n), error)) return false;
    }
    for (int n = 0; n < 60; ++n) {
        std::snprintf(name, sizeof name, "world_tile\\alpha%02d.gif", n);
        if (!WriteTexture(folder, Slashed(name), AlphaImage(n), error)) return false;
        std::snprintf(name, sizeof name, "world_grass\\grass%02d.gif", n);
        if (!WriteTexture(folder, Slashed(name), GrassImage(n), error)) return false;
    }
    // The falling flakes' picture (the snow lying on the ground and on roofs is the
    // interface's snow tile).
    return WriteTexture(folder, "data/snow.gif", SnowFlake(32), error);
}

} // namespace sampledata
