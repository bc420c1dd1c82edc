// The span loops against the plain reference loops (ReferenceSpans.cpp) over a table of
// random spans: every filler, keyed and not, each alpha mode, fog and shade ramps in
// and out of the tables' range, colours ramping and flat, depth passing, failing and mixed, lengths around the
// vector widths and past 255, texture sizes 32 to 256 and unaligned starts. Both the
// widest span loops the processor has and the scalar ones must match every pixel.
#include "ReferenceSpans.h"
#include "RendererFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

namespace {

using namespace tarvofl::testing;

struct Lengths {
    static constexpr int kList[] = {0,  1,  2,  3,  5,  7,   8,   9,   15,  16,  17, 31,
                                    32, 33, 63, 64, 65, 255, 256, 257, 300, 799, 800};
};

// Random texels; about one in six keyed (red 1) so key skips land inside vectors.
std::vector<std::uint8_t> RandomTexels(std::mt19937& rng, int w, int h)
{
    std::vector<std::uint8_t> t(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < t.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            t[i + k] = static_cast<std::uint8_t>(rng());
        }
        if (rng() % 6 == 0) {
            t[i] = 1;
        }
    }
    return t;
}

std::string Describe(const SpanSetup& s, int count, int offset)
{
    char text[400];
    std::snprintf(text, sizeof text,
                  "filler %d keyed %d mode %d translucent %d depthWrite %d count %d offset %d tex %dx%d x %d y %d "
                  "depth %d/%d u %d/%d v %d/%d shade %d/%d fog %d/%d rgb %d,%d,%d/%d,%d,%d",
                  s.filler, s.keyed, s.alphaMode, s.translucent, s.depthWrite, count, offset, s.texWidth, s.texHeight,
                  s.x, s.y, s.start.depth, s.step.depth, s.start.u, s.step.u, s.start.v, s.step.v, s.start.shade,
                  s.step.shade, s.start.fog, s.step.fog, s.start.red, s.start.green, s.start.blue, s.step.red,
                  s.step.green, s.step.blue);
    return text;
}

class SpanLoops : public rtest::RendererTest {
protected:
    void TearDown() override
    {
        SetSpanPath(SpanPath::Best);
        RendererTest::TearDown();
    }

    // Runs `cases` random spans on every span path; stops at the first difference.
    void Compare(std::uint32_t seed, int cases)
    {
        std::mt19937 rng(seed);
        const int sizes[] = {32, 64, 128, 256};
        std::vector<std::uint8_t> textures[4][4];
        for (int a = 0; a < 4; ++a) {
            for (int b = 0; b < 4; ++b) {
                textures[a][b] = RandomTexels(rng, sizes[a], sizes[b]);
            }
        }
        const std::vector<std::uint8_t> alpha = RandomTexels(rng, 64, 32);
        const std::vector<std::uint8_t> tile = RandomTexels(rng, 32, 32);
        constexpr int kGuard = 24;
        std::vector<std::uint16_t> colour0(800 + 2 * kGuard), depth0(800 + 2 * kGuard);
        std::vector<std::uint16_t> colourRef, depthRef, colourNew, depthNew;
        for (int n = 0; n < cases; ++n) {
            SpanSetup s;
            s.filler = 1 + static_cast<int>(rng() % 8);
            const int count = Lengths::kList[rng() % std::size(Lengths::kList)];
            const int offset = static_cast<int>(rng() % 16);
            const int a = static_cast<int>(rng() % 4), b = static_cast<int>(rng() % 4);
            s.texels = textures[a][b].data(), s.texWidth = sizes[a], s.texHeight = sizes[b];
            s.keyed = rng() % 2 == 0;
            s.alphaTexels = alpha.data(), s.alphaWidth = 64, s.alphaHeight = 32;
            s.tile = rng() % 8 == 0 ? nullptr : tile.data();
            s.alphaMode = static_cast<int>(rng() % 5);
            s.srcRatio = static_cast<float>(rng() % 101) / 100.0f;
            s.dstRatio = static_cast<float>(rng() % 101) / 100.0f;
            s.translucent = rng() % 2 == 0;
            s.depthWrite = rng() % 2 == 0;
            s.x = static_cast<int>(rng() % 800), s.y = static_cast<int>(rng() % 600);
            auto any = [&rng] { return static_cast<std::int32_t>(rng()); };
            auto within = [&rng](std::int32_t lo, std::int32_t hi) {
                return lo + static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(hi - lo + 1));
            };
            // Coordinates: anything, wrapping included, or a gentle walk.
            s.start.u = any(), s.start.v = any(), s.start.su = any(), s.start.sv = any();
            const bool wild = rng() % 4 == 0;
            s.step.u = wild ? any() : within(-200000, 200000), s.step.v = wild ? any() : within(-200000, 200000);
            s.step.su = within(-100000, 100000), s.step.sv = within(-100000, 100000);
            // Lighting: constant, ramps inside the tables, or ramps running out of them.
            switch (rng() % 4) {
            case 0: s.start.fog = within(0, 0xF8000), s.start.shade = within(0, 32640); break;
            case 1:
                s.start.fog = within(0, 0xF8000), s.start.shade = within(0, 32640);
                s.step.fog = within(-1200, 1200), s.step.shade = within(-40, 40);
                break;
            case 2:
                s.start.fog = within(-0x10000, 0x100000), s.start.shade = within(-2000, 34000);
                s.step.fog = within(-20000, 20000), s.step.shade = within(-400, 400);
                break;
            default: s.start.fog = any(), s.start.shade = any(), s.step.fog = any(), s.step.shade = any(); break;
            }
            s.start.red = within(-1000, 34000), s.start.green = within(-1000, 34000),
            s.start.blue = within(-1000, 34000);
            s.step.red = within(-300, 300), s.step.green = within(-300, 300), s.step.blue = within(-300, 300);
            if (n % 4 == 0) {
                // A flat face's span: one colour, fog ramping or not.
                s.step.red = s.step.green = s.step.blue = 0;
                if (n % 8 == 0) {
                    s.step.fog = 0;
                }
            }
            s.start.alpha = any(), s.step.alpha = any();
            // Depth: the span's values against a buffer that passes, fails or mixes.
            s.start.depth = within(0, 0x0FFFFFFF);
            s.step.depth = rng() % 3 == 0 ? 0 : within(-40000, 40000);
            const int depthKind = static_cast<int>(rng() % 4);
            for (int i = 0; i < static_cast<int>(colour0.size()); ++i) {
                colour0[i] = static_cast<std::uint16_t>(rng());
                const std::int64_t at = static_cast<std::int64_t>(s.start.depth) +
                                        static_cast<std::int64_t>(s.step.depth) * (i - kGuard - offset);
                const int dz = static_cast<int>((static_cast<std::uint64_t>(at) & 0xFFFFFFFFu) >> 12);
                switch (depthKind) {
                case 0: depth0[i] = 0; break;
                case 1: depth0[i] = 0xFFFF; break;
                case 2: depth0[i] = static_cast<std::uint16_t>(std::clamp(dz + within(-2, 2), 0, 0xFFFF)); break;
                default: depth0[i] = static_cast<std::uint16_t>(rng()); break;
                }
            }
            const std::string what = Describe(s, count, offset);
            colourRef = colour0, depthRef = depth0;
            const SpanValues endRef =
                rtest::ReferenceSpan(s, colourRef.data() + kGuard + offset, depthRef.data() + kGuard + offset, count);
            for (SpanPath path : {SpanPath::Best, SpanPath::Avx2, SpanPath::Scalar}) {
                if (!SetSpanPath(path)) {
                    continue; // not on this processor
                }
                colourNew = colour0, depthNew = depth0;
                const SpanValues end =
                    RunSpan(s, colourNew.data() + kGuard + offset, depthNew.data() + kGuard + offset, count);
                for (std::size_t i = 0; i < colour0.size(); ++i) {
                    const int pixel = static_cast<int>(i) - kGuard - offset;
                    ASSERT_EQ(colourNew[i], colourRef[i])
                        << SpanPathName() << ": colour of pixel " << pixel << " (case " << n << ") " << what;
                    ASSERT_EQ(depthNew[i], depthRef[i])
                        << SpanPathName() << ": depth of pixel " << pixel << " (case " << n << ") " << what;
                }
                const std::int32_t got[] = {end.depth, end.u,    end.v,     end.shade, end.fog, end.red,
                                            end.green, end.blue, end.alpha, end.su,    end.sv};
                const std::int32_t want[] = {endRef.depth, endRef.u,   endRef.v,     endRef.shade,
                                             endRef.fog,   endRef.red, endRef.green, endRef.blue,
                                             endRef.alpha, endRef.su,  endRef.sv};
                for (int k = 0; k < 11; ++k) {
                    ASSERT_EQ(got[k], want[k])
                        << SpanPathName() << ": span value " << k << " left behind (case " << n << ") " << what;
                }
            }
        }
    }
};

TEST_F(SpanLoops, MatchTheReferenceWithTheDefaultTables) { Compare(20261214, 6000); }

TEST_F(SpanLoops, MatchTheReferenceWithFogColourAndColourEffect)
{
    float fog[3] = {0.8f, 0.3f, 0.55f};
    flFogfv(GL_FOG_COLOR, fog);
    flSetSaturation(0, 6, 3, 9, 12); // the remap is no longer the identity
    Compare(77, 6000);
    flSetSaturation(4, 0, 0, 0, 0);
    Compare(78, 2000);
}

// Textures drawn magnified, where whole vectors of pixels fall on one texel: held on one
// texel (inside the image, and on its last texel, which is read one byte early), and
// walking slowly across texels so that vectors start, end and change on one, keyed and
// not, with the light fixed and ramping.
TEST_F(SpanLoops, MagnifiedTexturesMatchTheReference)
{
    std::mt19937 rng(49);
    const std::vector<std::uint8_t> texels = RandomTexels(rng, 32, 32);
    struct Case {
        const char* what;
        std::int32_t u, v, du, dv;
    };
    const std::int32_t last = 31 << 16;
    const Case cases[] = {
        {"one inside texel", (5 << 16) + 300, (7 << 16) + 9000, 0, 0},
        {"the last texel", last + 5, last + 70, 0, 0},
        {"walking onto the last texel", last - 9 * 1024, last + 100, 1024, 0},
        {"walking off the last texel", last + 60000, last + 2, 1 << 11, 1 << 10},
        {"walking down across rows", 3 << 16, (9 << 16) - 5000, 0, 900},
        {"walking backwards", (20 << 16) + 100, (2 << 16) + 7, -3000, 700},
    };
    for (const Case& c : cases) {
        for (bool keyed : {false, true}) {
            for (bool ramp : {false, true}) {
                for (int count : {4, 16, 23, 40, 64}) {
                    SpanSetup s;
                    s.filler = 3;
                    s.texels = texels.data(), s.texWidth = 32, s.texHeight = 32, s.keyed = keyed;
                    s.start.u = c.u, s.start.v = c.v, s.step.u = c.du, s.step.v = c.dv;
                    s.start.fog = 0x20000, s.start.shade = 20000, s.start.depth = 0x08000000;
                    if (ramp) {
                        s.step.fog = 900, s.step.shade = -30;
                    }
                    std::vector<std::uint16_t> colour0(count, 0x1234), depth0(count, 0);
                    std::vector<std::uint16_t> colourRef = colour0, depthRef = depth0;
                    rtest::ReferenceSpan(s, colourRef.data(), depthRef.data(), count);
                    for (SpanPath path : {SpanPath::Best, SpanPath::Avx2, SpanPath::Scalar}) {
                        if (!SetSpanPath(path)) {
                            continue;
                        }
                        std::vector<std::uint16_t> colour = colour0, depth = depth0;
                        RunSpan(s, colour.data(), depth.data(), count);
                        ASSERT_EQ(colour, colourRef) << SpanPathName() << ": " << c.what << ", keyed " << keyed
                                                     << ", ramp " << ramp << ", " << count;
                        ASSERT_EQ(depth, depthRef) << SpanPathName() << ": " << c.what << ", keyed " << keyed
                                                   << ", ramp " << ramp << ", " << count;
                    }
                }
            }
        }
    }
}

// Whole polygons through the rasteriser (affine and perspective spans, fog, shade,
// keys, alpha modes, clipping, the small-triangle path, untextured Gouraud polygons) drawn once with the scalar
// span loops and again with each vector path: the frames must be the same.
class PolygonLoops : public rtest::RendererTest {
protected:
    struct Frame {
        std::vector<std::uint16_t> colour, depth;
    };

    static Frame Draw(std::uint32_t seed)
    {
        Fill(rtest::Rgb5(3, 9, 27));
        std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
        std::mt19937 rng(seed);
        auto unit = [&rng] { return static_cast<float>(rng() % 10001) / 10000.0f; };
        fluPerspective(45, 800.0f / 600.0f, -10, -1000);
        for (int n = 0; n < 80; ++n) {
            flBindTexture(GL_TEXTURE_2D, 1 + rng() % 3);
            (rng() % 2 ? flEnable : flDisable)(GL_POLYGON_SMOOTH);
            (rng() % 2 ? flEnable : flDisable)(GL_FOG);
            flFogf(GL_FOG_START, 20.0f + 200.0f * unit());
            flFogf(GL_FOG_DENSITY, 0.02f * unit());
            flAlphaProcess(static_cast<char>(rng() % 4 == 0 ? rng() % 5 : 0));
            const float cx = -60 + 120 * unit(), cy = -45 + 90 * unit(), z = -20 - 400 * unit(), size = 5 + 90 * unit();
            const bool flat = rng() % 3 == 0;
            const float shade = unit();
            flBegin(GL_QUADS);
            const float corners[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
            for (const auto& c : corners) {
                const float g = flat ? shade : unit();
                flColor3f(g, g, g);
                flTexCoord2f((c[0] + 1) * 2 * unit(), (c[1] + 1) * 2 * unit());
                flVertex3f(cx + c[0] * size * (0.6f + 0.4f * unit()), cy + c[1] * size * (0.6f + 0.4f * unit()),
                           z - 60 * unit() * c[0]);
            }
            flEnd();
        }
        flDisable(GL_POLYGON_SMOOTH);
        flAlphaProcess(0);
        // Large triangles through the small-triangle path.
        std::vector<float> xyz, rgb;
        for (int k = 0; k < 30; ++k) {
            xyz.insert(xyz.end(), {-60 + 120 * unit(), -45 + 90 * unit(), -30 - 300 * unit()});
            const float g = unit();
            rgb.insert(rgb.end(), {g, g, g});
        }
        flVertexPointerEx(xyz.data(), 30);
        flColorPointer(rgb.data(), 30);
        flBindTexture(GL_TEXTURE_2D, 2);
        for (int k = 0; k < 40; ++k) {
            FLTriangleVertex tri{};
            for (auto& c : tri.corner) {
                c.vertex = c.colour = static_cast<std::int32_t>(rng() % 30);
                c.s = 2 * unit(), c.t = 2 * unit();
            }
            flDrawSMDElements(GL_TRIANGLES, &tri);
        }
        // Untextured Gouraud polygons in colour, fogged and not, a few added onto what
        // lies behind, some reaching past the screen's edges.
        flDisable(GL_TEXTURE_2D);
        for (int n = 0; n < 60; ++n) {
            (rng() % 2 ? flEnable : flDisable)(GL_FOG);
            (rng() % 6 == 0 ? flEnable : flDisable)(GL_BLEND);
            flFogf(GL_FOG_START, 20.0f + 200.0f * unit());
            flFogf(GL_FOG_DENSITY, 0.02f * unit());
            const float cx = -90 + 180 * unit(), cy = -70 + 140 * unit(), z = -20 - 400 * unit(),
                        size = 5 + 120 * unit();
            const int corners = 3 + (n % 2);
            flBegin(corners == 3 ? GL_TRIANGLES : GL_QUADS);
            for (int k = 0; k < corners; ++k) {
                const float angle = 6.2832f * (static_cast<float>(k) + 0.5f * unit()) / static_cast<float>(corners);
                flColor3f(unit(), unit(), unit());
                flVertex3f(cx + size * std::cos(angle), cy + size * std::sin(angle), z - 80 * unit());
            }
            flEnd();
        }
        flDisable(GL_BLEND);
        // Flat faces, one colour at every corner, fogged and not (fog ramping across them).
        for (int n = 0; n < 40; ++n) {
            (n % 3 != 0 ? flEnable : flDisable)(GL_FOG);
            flFogf(GL_FOG_START, 20.0f + 100.0f * unit());
            flFogf(GL_FOG_DENSITY, 0.03f * unit());
            const float cx = -90 + 180 * unit(), cy = -70 + 140 * unit(), z = -20 - 300 * unit(),
                        size = 5 + 100 * unit();
            const float red = unit(), green = unit(), blue = unit();
            flBegin(GL_TRIANGLES);
            for (int k = 0; k < 3; ++k) {
                const float angle = 6.2832f * (static_cast<float>(k) + 0.5f * unit()) / 3.0f;
                flColor3f(red, green, blue);
                flVertex3f(cx + size * std::cos(angle), cy + size * std::sin(angle), z - 200 * unit());
            }
            flEnd();
        }
        flEnable(GL_TEXTURE_2D);
        return Frame{std::vector<std::uint16_t>(Pixels(), Pixels() + 800 * 600),
                     std::vector<std::uint16_t>(Depth(), Depth() + 800 * 600)};
    }

    void TearDown() override
    {
        SetSpanPath(SpanPath::Best);
        RendererTest::TearDown();
    }
};

TEST_F(PolygonLoops, VectorPathsDrawTheScalarFrame)
{
    std::mt19937 rng(5);
    const int sizes[3][2] = {{256, 256}, {64, 32}, {128, 64}};
    for (int id = 1; id <= 3; ++id) {
        std::vector<std::uint8_t> t = RandomTexels(rng, sizes[id - 1][0], sizes[id - 1][1]);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            t[i] =
                t[i] == 1 ? 1 : static_cast<std::uint8_t>(t[i] & 0xFC); // file textures hold multiples of 4, and keys
        }
        flTexImage2D(GL_TEXTURE_2D, id, 3, sizes[id - 1][0], sizes[id - 1][1], 0, GL_RGB, GL_UNSIGNED_BYTE, t.data());
    }
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        ASSERT_TRUE(SetSpanPath(SpanPath::Scalar));
        const Frame want = Draw(seed);
        int drawn = 0;
        for (std::uint16_t c : want.colour) {
            drawn += c != rtest::Rgb5(3, 9, 27);
        }
        EXPECT_GT(drawn, 50000); // the scene covers a good part of the screen
        for (SpanPath path : {SpanPath::Best, SpanPath::Avx2}) {
            if (!SetSpanPath(path)) {
                continue;
            }
            const Frame got = Draw(seed);
            for (int i = 0; i < 800 * 600; ++i) {
                ASSERT_EQ(got.colour[i], want.colour[i])
                    << SpanPathName() << ": colour at (" << i % 800 << ", " << i / 800 << "), seed " << seed;
                ASSERT_EQ(got.depth[i], want.depth[i])
                    << SpanPathName() << ": depth at (" << i % 800 << ", " << i / 800 << "), seed " << seed;
            }
        }
    }
}

// Skinned-model triangles in turns of three textures of different sizes, unfogged and
// fogged, drawn with the scalar span loops and with each vector path: each triangle's
// spans read the texture bound for it. Some reach past the screen's sides, where their
// spans start inside the triangle.
TEST_F(PolygonLoops, ModelTrianglesTakeEachTheirOwnTexture)
{
    std::mt19937 rng(8);
    const int sizes[3][2] = {{16, 16}, {64, 32}, {8, 128}};
    for (int id = 1; id <= 3; ++id) {
        flTexImage2D(GL_TEXTURE_2D, id, 3, sizes[id - 1][0], sizes[id - 1][1], 0, GL_RGB, GL_UNSIGNED_BYTE,
                     RandomTexels(rng, sizes[id - 1][0], sizes[id - 1][1]).data());
    }
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    std::vector<float> xyz, rgb;
    for (int k = 0; k < 60; ++k) {
        xyz.insert(xyz.end(), {-80.0f + static_cast<float>(rng() % 160), -40.0f + static_cast<float>(rng() % 80),
                               -100.0f - static_cast<float>(rng() % 200)});
        const float g = static_cast<float>(rng() % 3) / 2.0f; // a few greys: flat spans and shaded ones
        rgb.insert(rgb.end(), {g, g, g});
    }
    std::vector<FLTriangleVertex> tris(120);
    for (std::size_t k = 0; k < tris.size(); ++k) {
        for (auto& c : tris[k].corner) {
            c.vertex = c.colour = static_cast<std::int32_t>(rng() % 60);
            c.s = static_cast<float>(rng() % 100) / 50.0f, c.t = static_cast<float>(rng() % 100) / 50.0f;
        }
        if (k % 2 == 1) { // one grey at every corner: a flat triangle
            tris[k].corner[1].colour = tris[k].corner[2].colour = tris[k].corner[0].colour;
        }
    }
    auto draw = [&](bool fog) {
        Fill(rtest::Rgb5(3, 9, 27));
        std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
        (fog ? flEnable : flDisable)(GL_FOG);
        flFogf(GL_FOG_START, 120.0f);
        flFogf(GL_FOG_DENSITY, 0.005f);
        flVertexPointerEx(xyz.data(), 60);
        flColorPointer(rgb.data(), 60);
        for (std::size_t k = 0; k < tris.size(); ++k) {
            flBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(1 + k % 3));
            flDrawSMDElements(GL_TRIANGLES, &tris[k]);
        }
        return Frame{std::vector<std::uint16_t>(Pixels(), Pixels() + 800 * 600),
                     std::vector<std::uint16_t>(Depth(), Depth() + 800 * 600)};
    };
    for (bool fog : {false, true}) {
        ASSERT_TRUE(SetSpanPath(SpanPath::Scalar));
        const Frame want = draw(fog);
        EXPECT_GT(std::count_if(want.colour.begin(), want.colour.end(),
                                [](std::uint16_t c) { return c != rtest::Rgb5(3, 9, 27); }),
                  50000);
        for (SpanPath path : {SpanPath::Best, SpanPath::Avx2}) {
            if (!SetSpanPath(path)) {
                continue;
            }
            const Frame got = draw(fog);
            EXPECT_TRUE(got.colour == want.colour) << SpanPathName() << ", fog " << fog;
            EXPECT_TRUE(got.depth == want.depth) << SpanPathName() << ", fog " << fog;
        }
    }
}

} // namespace

namespace {

// A perspective span's whole runs, eight at a time against one after the other: every
// pixel's coordinates and the last run's end, over ordinary spans and the edges of the
// arithmetic (a zero depth, depths and coordinates that wrap, true coordinates past the
// 32-bit range that saturate, partial last groups of runs).
TEST(PerspectiveRuns, EightAtATimeMatchOneAfterTheOther)
{
    struct Case {
        int runs;
        std::int32_t start[8];
    };
    const Case table[] = {
        {2, {1 << 20, -4096, 300000, 2000, -150000, 900, 5 << 16, 9 << 16}},
        {7, {1 << 22, 8192, -8000000, 32000, 4000000, -7000, -3 << 16, 1 << 16}},
        {9, {16, -2, 1 << 30, 1 << 27, -(1 << 30), -(1 << 27), 0, 0}},             // tiny depths: saturated coordinates
        {3, {8, -8, 2000, 5, -2000, 5, 1, -1}},                                    // the depth reaches zero
        {16, {INT32_MAX - 40, 16, INT32_MAX - 100, 77, INT32_MIN + 5, -77, 1, 2}}, // wrapping
        {127, {1 << 24, -70000, 12345678, -1000, 87654321, 999, 0, 0}},            // a whole row of runs
    };
    std::mt19937 rng(8);
    std::vector<Case> cases(std::begin(table), std::end(table));
    for (int n = 0; n < 300; ++n) {
        Case c{static_cast<int>(1 + rng() % 40), {}};
        for (std::int32_t& v : c.start) v = static_cast<std::int32_t>(rng()) >> (rng() % 24);
        cases.push_back(c);
    }
    // Given start coordinates, and start coordinates the vector loop divides out itself.
    for (bool fromQuotients : {false, true}) {
        for (const Case& c : cases) {
            tarvofl::testing::RunCoords one, eight;
            ASSERT_TRUE(tarvofl::testing::PerspectiveRuns(c.runs, c.start, false, one, fromQuotients));
            if (!tarvofl::testing::PerspectiveRuns(c.runs, c.start, true, eight, fromQuotients)) {
                GTEST_SKIP() << "no AVX-512 here";
            }
            std::string start = fromQuotients ? " (divided start)" : "";
            for (std::int32_t v : c.start) start += " " + std::to_string(v);
            ASSERT_EQ(eight.us, one.us) << c.runs << " runs from" << start;
            ASSERT_EQ(eight.vs, one.vs) << c.runs << " runs from" << start;
            EXPECT_EQ(eight.endU, one.endU) << start;
            EXPECT_EQ(eight.endV, one.endV) << start;
            EXPECT_EQ(eight.du, one.du) << start;
            EXPECT_EQ(eight.dv, one.dv) << start;
        }
    }
}

} // namespace
