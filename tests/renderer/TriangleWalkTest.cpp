// Textured triangles walked straight from their edges against the same triangles through
// the edge table that every other polygon goes through: colour and depth must be the
// same, bit for bit, for every filler, with and without perspective, fog and clipping.
#include "RendererFixture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace tarvofl::testing;

// What a triangle is drawn with: the filler (plain, dithered, blended, the second map
// through an alpha mask, the tile), the span kind and the per-vertex values.
struct WalkLook {
    bool perspective = true, fog = false, dither = false, blend = false, secondMap = false, alphaTest = false;
    int alphaMode = 0;
    float alpha = 1.0f; // below one: a translucent triangle
    unsigned texture = 1;
};

struct WalkCorner {
    float x, y, z, s, t, grey;
};

struct WalkedTriangle {
    std::array<WalkCorner, 3> c;
    WalkLook look;
};

class TriangleWalk : public rtest::RendererTest {
protected:
    struct Frame {
        std::vector<std::uint16_t> colour, depth;
    };

    void SetUp() override
    {
        RendererTest::SetUp();
        std::mt19937 rng(11);
        auto texels = [&rng](int w, int h, bool keyed) {
            std::vector<std::uint8_t> t(static_cast<std::size_t>(w * h * 3));
            for (std::size_t i = 0; i < t.size(); ++i) {
                t[i] = static_cast<std::uint8_t>(rng() & 0xFC); // file textures hold multiples of 4
                if (keyed && i % 3 == 0 && rng() % 5 == 0) {
                    t[i] = 1; // the colour key
                }
            }
            return t;
        };
        const auto plain = texels(64, 64, false), keyed = texels(32, 32, true), mask = texels(32, 32, false);
        flTexImage2D(GL_TEXTURE_2D, 1, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, plain.data());
        flTexImage2D(GL_TEXTURE_2D, 2, 3, 32, 32, 0, GL_RGB, GL_UNSIGNED_BYTE, keyed.data());
        flTexImage2D(GL_TEXTURE_2D, 3, 3, 32, 32, 0, GL_RGB, GL_UNSIGNED_BYTE, mask.data());
        flCutTexture(1, 1, 1, 4); // the tile that a second map without the mask draws
        fluPerspective(45, 800.0f / 600.0f, -10, -1000);
        flFogf(GL_FOG_START, 100.0f);
        flFogf(GL_FOG_DENSITY, 0.002f);
    }

    void TearDown() override
    {
        SetTriangleWalk(true);
        flMultiMapping(false);
        flDisable(GL_ALPHA_TEST);
        flDisable(GL_SCISSOR_TEST);
        RendererTest::TearDown();
    }

    static void Apply(const WalkLook& k)
    {
        (k.perspective ? flEnable : flDisable)(GL_POLYGON_SMOOTH);
        (k.fog ? flEnable : flDisable)(GL_FOG);
        (k.dither ? flEnable : flDisable)(GL_DITHER);
        (k.blend ? flEnable : flDisable)(GL_BLEND);
        (k.alphaTest ? flEnable : flDisable)(GL_ALPHA_TEST);
        flMultiMapping(k.secondMap);
        flAlphaProcess(static_cast<char>(k.alphaMode));
        flBindTexture(GL_TEXTURE_2D, k.texture);
        flBindAlpha(3);
    }

    static Frame Draw(const std::vector<WalkedTriangle>& triangles, bool walk)
    {
        SetTriangleWalk(walk);
        Fill(rtest::Rgb5(3, 9, 27));
        std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
        for (const WalkedTriangle& tri : triangles) {
            Apply(tri.look);
            flBegin(GL_TRIANGLES);
            for (const WalkCorner& c : tri.c) {
                flTexCoord2f(c.s, c.t);
                flAlphaCoord2f(c.t, c.s);
                flColor4f(c.grey, c.grey, c.grey, tri.look.alpha);
                flVertex3f(c.x, c.y, c.z);
            }
            flEnd();
        }
        return Frame{std::vector<std::uint16_t>(Pixels(), Pixels() + 800 * 600),
                     std::vector<std::uint16_t>(Depth(), Depth() + 800 * 600)};
    }

    static void ExpectSameFrames(const std::vector<WalkedTriangle>& triangles, const char* what)
    {
        const Frame want = Draw(triangles, false), got = Draw(triangles, true);
        int drawn = 0;
        for (std::uint16_t c : want.colour) {
            drawn += c != rtest::Rgb5(3, 9, 27);
        }
        EXPECT_GT(drawn, 2000) << what; // the triangles cover a fair part of the screen
        ExpectSame(got.colour, want.colour, what, "colour");
        ExpectSame(got.depth, want.depth, what, "depth");
    }

    static void ExpectSame(const std::vector<std::uint16_t>& got, const std::vector<std::uint16_t>& want,
                           const char* what, const char* buffer)
    {
        const auto at = std::mismatch(got.begin(), got.end(), want.begin());
        if (at.first != got.end()) {
            const auto i = at.first - got.begin();
            ADD_FAILURE() << what << ": " << buffer << " at (" << i % 800 << ", " << i / 800 << ") is " << *at.first
                          << ", not " << *at.second;
        }
    }
};

// Counter-clockwise on the screen (the side that is drawn) in view space at depth z.
WalkedTriangle WalkTri(float x0, float y0, float x1, float y1, float x2, float y2, float z, float tilt = 0)
{
    return WalkedTriangle{{WalkCorner{x0, y0, z, 0, 0, 0.9f}, WalkCorner{x1, y1, z - tilt, 2, 0.5f, 0.6f},
                           WalkCorner{x2, y2, z + tilt, 1, 2, 0.3f}},
                          WalkLook{}};
}

// Shapes where the walk could part from the table: level tops and bottoms, the long edge
// on either side, triangles past each edge of the screen and of a scissor, tiny and
// sliver triangles, a line of three points; each under every filler and span kind.
TEST_F(TriangleWalk, ShapesUnderEveryFillerDrawWhatTheEdgeTableDraws)
{
    const std::vector<WalkedTriangle> shapes = {
        WalkTri(-40, 30, -40, -10, 10, 30, -200, 40),    // level top, long edge on the left
        WalkTri(-30, 10, 20, -30, 30, 10, -150, 20),     // level bottom
        WalkTri(-20, 40, -50, -20, 40, -5, -300, 60),    // middle corner on the left
        WalkTri(30, 40, -30, 0, 50, -40, -250, -50),     // middle corner on the right
        WalkTri(-60, 90, -80, 20, 60, 80, -100, 30),     // past the top of the screen
        WalkTri(-20, -20, -70, -120, 70, -60, -120, 10), // past the bottom
        WalkTri(-150, 10, -160, -30, -40, 0, -140, 20),  // past the left
        WalkTri(40, 30, 60, -40, 150, 0, -130, -20),     // past the right
        WalkTri(-500, 400, -420, 300, 600, 5, -60, 5),   // past the top, the left and the right
        WalkTri(1, 1, 1.02f, 0.97f, 1.03f, 1.01f, -80),  // smaller than a pixel
        WalkTri(-90, 1, 90, 0.6f, 90, 1.2f, -400, 200),  // a long sliver, far and steep
        WalkTri(-10, -10, 0, 0, 10, 10, -90),            // three points on a line
    };
    std::vector<WalkLook> looks;
    for (bool perspective : {true, false}) {
        for (bool fog : {false, true}) {
            WalkLook plain{perspective, fog};
            looks.push_back(plain);
            WalkLook keyed = plain;
            keyed.texture = 2;
            looks.push_back(keyed);
            WalkLook dithered = plain;
            dithered.dither = true;
            looks.push_back(dithered);
            WalkLook blended = plain;
            blended.blend = true;
            looks.push_back(blended);
            WalkLook masked = plain;
            masked.secondMap = masked.alphaTest = true;
            looks.push_back(masked);
            WalkLook tiled = plain;
            tiled.secondMap = true;
            looks.push_back(tiled);
            for (int mode = 1; mode <= 4; ++mode) {
                WalkLook translucent = plain;
                translucent.alphaMode = mode;
                translucent.alpha = 0.5f;
                looks.push_back(translucent);
            }
        }
    }
    for (const WalkLook& look : looks) {
        std::vector<WalkedTriangle> triangles = shapes;
        for (WalkedTriangle& t : triangles) {
            t.look = look;
        }
        ExpectSameFrames(triangles, "shapes");
        if (HasFailure()) {
            return;
        }
    }
    // The same shapes inside a scissor: their first rows and columns lie outside it.
    flEnable(GL_SCISSOR_TEST);
    flScissor(250, 180, 300, 200);
    std::vector<WalkedTriangle> clipped = shapes;
    for (const WalkedTriangle& t : shapes) {
        WalkedTriangle moved = t;
        for (WalkCorner& c : moved.c) {
            c.y += 12, c.x -= 9;
        }
        moved.look.fog = true;
        clipped.push_back(moved);
    }
    ExpectSameFrames(clipped, "inside a scissor");
}

// Random triangles and states, some reaching past the screen, behind the eye (the near
// clip makes them four-cornered: the table draws those either way) or past the far
// bound.
TEST_F(TriangleWalk, RandomTrianglesDrawWhatTheEdgeTableDraws)
{
    std::mt19937 rng(49);
    auto unit = [&rng] { return static_cast<float>(rng() % 10001) / 10000.0f; };
    for (int round = 0; round < 3; ++round) {
        std::vector<WalkedTriangle> triangles(400);
        for (WalkedTriangle& t : triangles) {
            const float cx = -150 + 300 * unit(), cy = -110 + 220 * unit(), cz = -15 - 700 * unit(),
                        size = 1 + 120 * unit() * unit();
            for (WalkCorner& c : t.c) {
                c = WalkCorner{cx + size * (2 * unit() - 1),
                               cy + size * (2 * unit() - 1),
                               cz + size * (2 * unit() - 1),
                               4 * unit(),
                               4 * unit(),
                               unit()};
            }
            if (rng() % 2 == 0) {
                std::swap(t.c[1], t.c[2]); // half would be back-facing either way
            }
            t.look = WalkLook{rng() % 4 != 0,
                              rng() % 2 == 0,
                              rng() % 8 == 0,
                              rng() % 8 == 0,
                              rng() % 5 == 0,
                              false,
                              0,
                              1.0f,
                              1 + static_cast<unsigned>(rng() % 2)};
            t.look.alphaTest = t.look.secondMap && rng() % 3 != 0;
            if (rng() % 8 == 0) {
                t.look.alphaMode = static_cast<int>(1 + rng() % 4);
                t.look.alpha = 0.2f + 0.6f * unit();
            }
        }
        ExpectSameFrames(triangles, "random");
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
