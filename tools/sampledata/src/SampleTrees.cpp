/*
 * Makes the sample trees: for each kind in kSampleTreeKinds, four growth stages of mesh and twenty
 * leaf pictures. WriteTreeSample drives both. For a mesh, TreeMesh has DrawTree turn the stage
 * into a growth factor and pass it to the shape's drawing function, which adds coloured solids and
 * leaf points to a Model. For a picture, LeafClump takes its colours from SeasonColour and
 * scatters leaves with a small seeded generator. Nothing changes between calls, so the same
 * arguments give the same mesh or picture.
 */
#include "SampleTrees.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "SampleFiles.h"
#include "SampleModelBuilder.h"
#include "SampleTextures.h"

namespace sampledata {

namespace {

constexpr float kTreeTurn = 6.2831853f;

// Growth by stage: a sapling, a young tree, a grown one, an old one.
constexpr float kTreeGrowth[4] = {0.45f, 0.7f, 0.9f, 1.0f};

// Leaf points on a ball's skin, upper side and round the middle, so that the leaves
// the drawing stands there grow out of the crown rather than inside it.
void CrownPoints(Model& m, float x, float y, float zCentre, float radius, int count, float phase)
{
    // Even points go to the middle ring and odd ones to the upper, so with a count of 14 the seven
    // upper points stand between the seven lower. The ring's radius follows from its height by
    // Pythagoras, which keeps the point on the ball: about 0.99 of the radius at 0.15 up, 0.84 at
    // 0.55.
    for (int i = 0; i < count; ++i) {
        const float a = phase + kTreeTurn * static_cast<float>(i) / static_cast<float>(count);
        const float up = i % 2 ? 0.55f : 0.15f; // two rings: upper and round the middle
        const float r = radius * std::sqrt(1 - up * up);
        m.Marker(x + r * std::cos(a), y + r * std::sin(a), zCentre + radius * up);
    }
}

// The part of a size without g does not shrink with the tree, so a sapling's trunk stays stout: 10
// + 14 x 0.45 = 16.3, against 24 when grown. The trunk starts at -40 and its length carries the
// same 40 extra, so its top stays where the crown expects it.
void Broadleaf(Model& m, float g)
{
    const int bark = m.Paint(150, 110, 75, "bark"), crown = m.Paint(80, 150, 60, "crown"),
              shade = m.Paint(65, 130, 50, "inner");
    const float trunk = 250 * g;
    m.Column(10 + 14 * g, trunk + 60 * g + 40, 0, 0, -40, bark, 8);
    for (float side : {-1.0f, 1.0f}) m.Column(5 * g + 2, 90 * g, side * 40 * g, 0, trunk - 20 * g, bark, 6); // boughs
    const float r = 170 * g, z = trunk + r * 0.7f;
    m.Ball(r, 0, 0, z, crown, 1.1f, 1.0f);
    m.Ball(r * 0.7f, -r * 0.65f, r * 0.2f, z - r * 0.25f, shade);
    m.Ball(r * 0.7f, r * 0.65f, -r * 0.2f, z - r * 0.2f, shade);
    m.Ball(r * 0.6f, 0, 0, z + r * 0.6f, crown);
    CrownPoints(m, 0, 0, z, r * 1.05f, 14, 0.2f);
}

void Birch(Model& m, float g)
{
    const int bark = m.Paint(225, 225, 215, "bark"), band = m.Paint(40, 40, 40, "band"),
              crown = m.Paint(120, 165, 65, "crown");
    const float trunk = 330 * g;
    m.Column(6 + 8 * g, trunk + 150 * g + 40, 0, 0, -40, bark, 8);
    // Four bands, at one to four fifths of the trunk's height. They are one unit wider than the
    // bark at each stage, 7 + 8g against 6 + 8g, or the bark would hide them.
    for (int i = 1; i < 5; ++i) m.Column(7 + 8 * g, 6, 0, 0, trunk * static_cast<float>(i) / 5, band, 8);
    const float r = 95 * g;
    for (int i = 0; i < 3; ++i)
        m.Ball(r * (1 - 0.15f * static_cast<float>(i)), 0, 0, trunk + r * 1.3f * static_cast<float>(i), crown, 0.9f,
               0.9f);
    CrownPoints(m, 0, 0, trunk + r, r * 1.1f, 8, 0.0f);
    CrownPoints(m, 0, 0, trunk + r * 2.2f, r, 6, 0.5f);
}

void Blossom(Model& m, float g)
{
    const int bark = m.Paint(140, 90, 75, "bark"), crown = m.Paint(235, 160, 190, "blossom"),
              leaf = m.Paint(100, 160, 70, "leaves");
    const float trunk = 170 * g;
    m.Column(9 + 11 * g, trunk + 40 * g + 40, 0, 0, -40, bark, 8);
    const float r = 150 * g, z = trunk + r * 0.6f;
    m.Ball(r, 0, 0, z, crown, 1.3f, 1.3f);
    m.Ball(r * 0.6f, r * 0.6f, r * 0.5f, z - r * 0.3f, leaf);
    CrownPoints(m, 0, 0, z, r * 1.25f, 14, 0.4f);
}

void Poplar(Model& m, float g)
{
    const int bark = m.Paint(160, 140, 110, "bark"), crown = m.Paint(90, 150, 65, "crown");
    const float trunk = 130 * g;
    m.Column(8 + 8 * g, trunk + 80 + 40, 0, 0, -40, bark, 6);
    const float r = 85 * g;
    for (int i = 0; i < 4; ++i)
        m.Ball(r * (1 - 0.12f * static_cast<float>(i)), 0, 0, trunk + r + r * 1.25f * static_cast<float>(i), crown,
               0.85f, 0.85f);
    for (int i = 0; i < 4; ++i)
        CrownPoints(m, 0, 0, trunk + r + r * 1.25f * static_cast<float>(i), r, 3, static_cast<float>(i));
}

// Tiers of cones round a straight trunk, the lowest the widest.
void Conifer(Model& m, float g, int tiers, float width, float height, std::uint8_t r, std::uint8_t gr, std::uint8_t b)
{
    const int bark = m.Paint(140, 100, 70, "bark"), needles = m.Paint(r, gr, b, "needles");
    const float foot = 70 * g, tall = height * g;
    m.Column(7 + 9 * g, foot + 40 + 20, 0, 0, -40, bark, 6);
    // Dividing by tiers + 1 keeps k above 0 for the highest tier. A grown conifer has a step of
    // (560 - 70) / 4 = 122.5, so its cones stand at 70, 192.5 and 315 with k 1, 0.75 and 0.5. Each
    // is 2.2 steps tall and so overlaps the tier above.
    const float step = (tall - foot) / static_cast<float>(tiers + 1);
    for (int t = 0; t < tiers; ++t) {
        const float k = 1 - static_cast<float>(t) / static_cast<float>(tiers + 1);
        const float z = foot + step * static_cast<float>(t);
        m.Frustum(width * g * k, 0, step * 2.2f, 0, 0, z, needles, 9);
        for (int i = 0; i < 4; ++i) {
            const float a = kTreeTurn * (static_cast<float>(i) + 0.5f * static_cast<float>(t)) / 4;
            const float rr = width * g * k * 0.55f;
            m.Marker(rr * std::cos(a), rr * std::sin(a), z + step * 0.6f);
        }
    }
}

void DrawTree(Model& m, TreeShape shape, int stage)
{
    // A stage outside 0..3 is taken as the nearest one. The switch has no default, so a shape
    // added to TreeShape draws nothing until it has a case here.
    const float g = kTreeGrowth[std::clamp(stage, 0, 3)];
    switch (shape) {
    case TreeShape::broadleaf: Broadleaf(m, g); break;
    case TreeShape::birch: Birch(m, g); break;
    case TreeShape::blossom: Blossom(m, g); break;
    case TreeShape::poplar: Poplar(m, g); break;
    case TreeShape::conifer: Conifer(m, g, 3, 150, 560, 50, 115, 60); break;
    case TreeShape::spruce: Conifer(m, g, 5, 120, 620, 45, 105, 90); break;
    }
}

struct LeafColour {
    std::uint32_t leaf, edge;
    bool snow;
};

// What a kind's leaves look like in a season: fresh green in spring (a cherry in
// blossom), deep green in summer, yellowing late in summer, red and gold in autumn,
// a few dry leaves under snow in winter; needles stay dark and take snow.
LeafColour SeasonColour(TreeShape shape, int season)
{
    if (IsConifer(shape)) return {0x2A5A32, 0x1E4224, season == 4};
    switch (season) {
    case 0:
        return shape == TreeShape::blossom ? LeafColour{0xF0B4CC, 0xFFE0EC, false}
                                           : LeafColour{0x78BE46, 0x9AD860, false};
    case 1: return {0x3C8C32, 0x58A842, false};
    case 2: return {0x5A8A2A, 0x9AA040, false};
    case 3: // red with little green, pale gold with some blue: never a butterfly's orange
        return shape == TreeShape::birch || shape == TreeShape::poplar ? LeafColour{0xDCC85F, 0xF0E178, false}
                                                                       : LeafColour{0xBE281E, 0xDC3228, false};
    default: return {0x7A6A40, 0x9A8A60, true};
    }
}

// A clump of small leaves on the key colour: soft ovals round the middle, each with a
// lit upper edge, the variant moving them about.
RgbImage LeafClump(TreeShape shape, int season, int variant)
{
    constexpr int kSize = 64;
    RgbImage image;
    image.width = image.height = kSize;
    image.pixels.assign(kSize * kSize * 3, 0);
    for (std::size_t i = 0; i < image.pixels.size(); i += 3) image.pixels[i] = 255, image.pixels[i + 2] = 255;
    const LeafColour c = SeasonColour(shape, season);
    const bool needles = IsConifer(shape);
    // Variants run from 1 to 4, below the factor 7, so no two pairs of season and variant share a
    // seed: season 0, variant 4 gives 5 and season 1, variant 1 gives 9. The shape is left out, so
    // leafy kinds differ in colour but not in the placing of their leaves.
    std::uint32_t seed = 2654435761u * static_cast<std::uint32_t>(variant + 7 * season + 1);
    auto next = [&seed] {
        // A linear congruential step that relies on unsigned wrap-around at 32 bits. The low byte,
        // the least random, is dropped; the other 24 bits give a number from 0 to just under 1. A
        // call to next() added or moved below changes the rest of the picture.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto put = [&](int x, int y, std::uint32_t rgb) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * kSize + x) * 3];
        p[0] = static_cast<std::uint8_t>(rgb >> 16), p[1] = static_cast<std::uint8_t>(rgb >> 8),
        p[2] = static_cast<std::uint8_t>(rgb);
        if (p[0] == 255 && p[1] == 0 && p[2] == 255) p[2] = 254; // never the key by chance
    };
    const int leaves = needles ? 26 : 18;
    for (int n = 0; n < leaves; ++n) {
        // The square root spreads the leaves evenly over the disc; without it they would crowd the
        // middle. With d below 22 and 9 pixels drawn either side, a leaf ends short of 32 + 22 + 9
        // = 63 and is not cut off at the picture's edge.
        const float a = next() * kTreeTurn, d = std::sqrt(next()) * 22;
        const float cx = 32 + d * std::cos(a), cy = 34 + d * std::sin(a) * 0.85f;
        const float rx = needles ? 1.6f : 4.5f + 2 * next(), ry = needles ? 7.0f : 3.0f + 1.5f * next();
        const float turn = needles ? (next() - 0.5f) * 1.2f : next() * kTreeTurn;
        const float ca = std::cos(turn), sa = std::sin(turn);
        const float shade = 0.75f + 0.35f * next();
        for (int y = static_cast<int>(cy - 9); y <= static_cast<int>(cy + 9); ++y)
            for (int x = static_cast<int>(cx - 9); x <= static_cast<int>(cx + 9); ++x) {
                // u and v are the pixel's offset in the leaf's own turned axes, so e passes 1 at
                // the oval's edge however the leaf lies.
                const float u = (static_cast<float>(x) - cx) * ca + (static_cast<float>(y) - cy) * sa;
                const float v = -(static_cast<float>(x) - cx) * sa + (static_cast<float>(y) - cy) * ca;
                const float e = u * u / (rx * rx) + v * v / (ry * ry);
                if (e > 1) continue;
                const bool rim = v < -ry * 0.35f;
                const std::uint32_t base = rim ? c.edge : c.leaf;
                auto ch = [&](int s) {
                    // The cap is needed because shade reaches nearly 1.1: a channel of 0xF0 would
                    // become about 264 and spill into its neighbour when the three are joined.
                    return static_cast<std::uint32_t>(std::min(255.0f, static_cast<float>((base >> s) & 0xFF) * shade));
                };
                put(x, y, (ch(16) << 16) | (ch(8) << 8) | ch(0));
            }
    }
    if (c.snow)
        for (int n = 0; n < 40; ++n) {
            const int x = static_cast<int>(12 + next() * 40), y = static_cast<int>(12 + next() * 30);
            const std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * kSize + x) * 3];
            // A flake starts on a leaf pixel, so the background stays transparent; its second
            // pixel may hang one beyond the leaf's edge.
            if (!(p[0] == 255 && p[1] == 0 && p[2] == 255)) put(x, y, 0xF4F8FF), put(x + 1, y, 0xF4F8FF);
        }
    return image;
}

} // namespace

ZWriteMesh TreeMesh(TreeShape shape, int stage, float unitsPerCm)
{
    Model m;
    m.K = unitsPerCm;
    DrawTree(m, shape, stage);
    return m.mesh;
}

// Numbers 0..6 come from the table; 7, 9 and 11 are conifers, 8 and 10 spruces; 12..18 are blossom
// trees, and from 19 up it is a poplar. A negative number counts as 0.
TreeShape PreloadedTreeShape(int k)
{
    // w: broad-leaved kinds, n: needle trees, f: flowering trees, t: a tall one.
    static const TreeShape kWide[7] = {TreeShape::broadleaf, TreeShape::birch, TreeShape::poplar,
                                       TreeShape::broadleaf, TreeShape::birch, TreeShape::broadleaf,
                                       TreeShape::poplar};
    if (k < 7) return kWide[std::max(k, 0)];
    if (k < 12) return k % 2 ? TreeShape::conifer : TreeShape::spruce;
    if (k < 19) return TreeShape::blossom;
    return TreeShape::poplar;
}

std::string LeafPictureBase(const std::string& tree, int season) { return tree + "_s" + std::to_string(season) + "_"; }

// Stops at the first file that can't be written and returns false; the files written before it
// stay on disk.
bool WriteTreeSample(const std::filesystem::path& folder, std::string* error)
{
    for (const SampleTreeKind& kind : kSampleTreeKinds) {
        for (int stage = 0; stage < 4; ++stage) {
            const std::string path = std::string("World_Tree/") + kind.name + "_a" + std::to_string(stage + 1) + ".z";
            if (!WriteBytes(folder / path,
                            EncodeZMesh(TreeMesh(kind.shape, stage, kItemModelUnitsPerCm), ZLayout::exportForm), error))
                return false;
        }
        for (int season = 0; season < 5; ++season)
            for (int variant = 1; variant <= 4; ++variant) {
                const std::string name =
                    "World_Tree/" + LeafPictureBase(kind.name, season) + std::to_string(variant) + ".gif";
                if (!WriteTexture(folder, name, LeafClump(kind.shape, season, variant), error)) return false;
            }
    }
    return true;
}

} // namespace sampledata
