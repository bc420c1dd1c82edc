// Small reviewed reference images (raw RGB565, little-endian, row by row). Set
// RHM_UPDATE_GOLDEN=1 to rewrite them after a deliberate change, then review them.
#include "ImageFixtures.h"
#include "RendererFixture.h"

#include <array>
#include <cstdlib>

namespace {

using namespace rtest;

// Just the top-left 96 x 72 pixels are rendered and compared. The viewport, the 2D clip and the
// comparison share these sizes, so a change here makes every stored image (96 * 72 * 2 = 13824
// bytes) fail the size check until it is rewritten.
constexpr int kW = 96;
constexpr int kH = 72;

std::filesystem::path GoldenPath(const std::string& name)
{
    return std::filesystem::path(RHM_GOLDEN_DIR) / (name + ".rgb565");
}

// Rows are picked out of the 800-pixel-wide primary buffer and stored low byte first by shifts, so
// the files don't depend on the host's byte order. In update mode the image is written before it
// is read back, so that run compares the image with itself. The variable need only exist: even "0"
// turns it on.
void CheckGolden(const std::string& name)
{
    const auto* pixels = reinterpret_cast<const std::uint16_t*>(flGetPrimaryBuffer());
    Bytes image;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::uint16_t p = pixels[y * 800 + x];
            image.push_back(static_cast<std::uint8_t>(p & 0xFF));
            image.push_back(static_cast<std::uint8_t>(p >> 8));
        }
    }
    if (std::getenv("RHM_UPDATE_GOLDEN") != nullptr) {
        WriteFile(GoldenPath(name), image);
    }
    const Bytes golden = ReadFile(GoldenPath(name));
    // Must stop here on a mismatch, because the loop below indexes both arrays by the rendered
    // size.
    ASSERT_EQ(golden.size(), image.size()) << name;
    int differ = 0;
    for (std::size_t i = 0; i < image.size(); i += 2) {
        // Counts pixels, not bytes: a pixel with one or both bytes wrong adds 1.
        differ += golden[i] != image[i] || golden[i + 1] != image[i + 1];
    }
    EXPECT_EQ(differ, 0) << name << ": pixels differ from the reviewed image";
}

class Golden : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        flViewport(0, 0, kW, kH);
        fluPerspective(45, static_cast<float>(kW) / kH, -10, -1000);
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

TEST_F(Golden, GouraudTrianglesWithFogAndDepth)
{
    float fog[3] = {0.3f, 0.3f, 0.5f};
    flFogfv(GL_FOG_COLOR, fog);
    flFogf(GL_FOG_START, 60);
    flFogf(GL_FOG_DENSITY, 0.01f);
    flClear(GL_COLOR_BUFFER_BIT);
    flDisable(GL_TEXTURE_2D);
    struct V {
        float x, y, z, r, g, b;
    };
    // The second triangle runs from z = -80 to -140 through the first one's plane at -100, and the
    // third, drawn last, lies behind both at -400. Drawing order alone therefore can't give the
    // right picture. All depths are past the fog start of 60.
    const std::array<std::array<V, 3>, 3> tris{{
        {{{-40, 25, -100, 1, 0, 0}, {-40, -25, -100, 0, 1, 0}, {30, 25, -100, 0, 0, 1}}},
        {{{-10, 30, -80, 1, 1, 0}, {-20, -30, -140, 1, 1, 1}, {40, 0, -110, 0, 1, 1}}},
        {{{-200, 100, -400, 1, 1, 1}, {-200, -100, -400, 1, 1, 1}, {200, 100, -400, 1, 1, 1}}},
    }};
    for (const auto& t : tris) {
        flBegin(GL_TRIANGLES);
        for (const V& v : t) {
            flColor3f(v.r, v.g, v.b);
            flVertex3f(v.x, v.y, v.z);
        }
        flEnd();
    }
    CheckGolden("gouraud_fog");
}

TEST_F(Golden, TexturedKeyedDitheredAndAdditive)
{
    std::vector<std::uint8_t> checker(16 * 16 * 3);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* t = &checker[(y * 16 + x) * 3];
            // Squares of 4 x 4 texels: (0, 0) gives 0, the orange colour, and (4, 0) gives 1, the
            // blue one.
            const bool a = ((x / 4) + (y / 4)) % 2 == 0;
            t[0] = a ? 200 : 40, t[1] = a ? 120 : 40, t[2] = a ? 32 : 160;
        }
    }
    flTexImage2D(GL_TEXTURE_2D, 1, 3, 16, 16, 0, GL_RGB, GL_UNSIGNED_BYTE, checker.data());
    flBindTexture(GL_TEXTURE_2D, 1);
    flEnable(GL_DITHER);
    flBegin(GL_QUADS);
    for (auto [x, y, s, t] :
         std::array<std::array<float, 4>, 4>{{{-45, 30, 0, 0}, {-45, -30, 0, 2}, {20, -30, 2, 2}, {35, 30, 2, 0}}}) {
        flColor3f(0.8f, 0.8f, 0.8f);
        flTexCoord2f(s, t);
        flVertex3f(x, y, -110);
    }
    flEnd();
    // Dithering goes off first, so the additive triangle, nearer at z = -90 than the quad at -110,
    // is blended without the pattern.
    flDisable(GL_DITHER);
    flEnable(GL_BLEND);
    flBegin(GL_TRIANGLES);
    for (auto [x, y, s, t] : std::array<std::array<float, 4>, 3>{{{0, 35, 0, 0}, {-30, -35, 0, 1}, {40, -20, 1, 1}}}) {
        flColor3f(1, 1, 1);
        flTexCoord2f(s, t);
        flVertex3f(x, y, -90);
    }
    flEnd();
    CheckGolden("textured_dither_additive");
}

TEST_F(Golden, TwoDimensionalShapes)
{
    flsetClipRectangle(0, 0, kW - 1, kH - 1);
    flDraw2DFillRectangle(4, 4, 40, 20, RGB(40, 80, 160));
    flsetForeground(RGB(255, 255, 0));
    fldrawRoundRectangle(2, 2, 44, 24, 6);
    flsetForeground(RGB(0, 200, 80));
    flfillEllipse(70, 20, 18, 10);
    flsetForeground(RGB(255, 255, 255));
    flsetLineStyle(2);
    fldrawLine(2, 40, 92, 40);
    // The style stays set between calls; without this the lines after it would take style 2 as
    // well.
    flsetLineStyle(0);
    flDraw2DLine(2, 70, 60, 44, RGB(255, 0, 0));
    flsetForeground(RGB(255, 128, 0));
    POINT poly[5] = {{60, 50}, {70, 44}, {90, 52}, {84, 68}, {64, 66}};
    flfillPolygon(poly, 5);
    flsetForeground(RGB(200, 200, 255));
    fldrawCircle(30, 55, 12);
    fldrawArc(70, 20, 22, 14, 0.0f, 1.57f);
    CheckGolden("shapes_2d");
}

} // namespace
