// Frame signatures: a frame that is only hashed leaves the primary buffer as it was and
// hashes as the same frame drawn; whatever would draw differently changes the hash; what
// the hash cannot stand for makes it incomplete.
#include <cstring>
#include <functional>
#include <string>

#include "RendererFixture.h"

namespace {

constexpr int kTexture = 7;

// One small frame of each kind of operation a frame pass makes: a textured triangle, a
// filled rectangle, a sprite and a line of text.
struct FrameInput {
    float left = 100;
    COLORREF fill = RGB(200, 40, 40);
    std::string text = "at rest";
};

void TextureOf(std::uint8_t value)
{
    const std::vector<std::uint8_t> texels(16 * 16 * 3, value);
    flTexImage2D(GL_TEXTURE_2D, kTexture, 3, 16, 16, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
}

void DrawFrame(const FrameInput& in)
{
    flRenderPrimary();
    flViewport(0, 0, 800, 600);
    flBindTexture(GL_TEXTURE_2D, kTexture);
    flBegin(GL_TRIANGLES);
    for (auto [x, y, s, t] :
         {std::array<float, 4>{in.left, 100, 0, 0}, {in.left, 200, 0, 1}, {in.left + 100, 100, 1, 0}}) {
        flColor3f(1, 1, 1);
        flTexCoord2f(s, t);
        flVertex3f(x - 400, 300 - y, -1500);
    }
    flEnd();
    flDraw2DFillRectangle(500, 400, 60, 30, in.fill);
    flDraw2DSprite(600, 100, 16, 16, 0, kTexture);
    fldrawText(20, 20, in.text.c_str(), static_cast<int>(in.text.size()));
}

struct Signed {
    unsigned long long hash = 0;
    bool complete = false;
};

// A frame drawn (from the back buffer, as the client's frame starts) or only hashed.
Signed Frame(bool draw, const FrameInput& in = {})
{
    flBeginFrameSignature(draw);
    if (draw) flCopyBackToPrimary();
    DrawFrame(in);
    Signed s;
    s.complete = flEndFrameSignature(&s.hash);
    return s;
}

class FrameSignature : public rtest::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        flOrtho(-400, 400, 300, -300, -1000, -2000);
        flDisable(GL_FOG);
        TextureOf(90);
    }
};

TEST_F(FrameSignature, HashingOnlyDrawsNothingAndHashesAsTheDrawnFrame)
{
    const Signed drawn = Frame(true);
    ASSERT_TRUE(drawn.complete);
    EXPECT_FALSE(Changed().empty());
    // Marked behind the renderer's back, so that any pixel drawn shows.
    std::fill_n(Pixels(), 800 * 600, std::uint16_t{0x1234});
    const Signed hashed = Frame(false);
    EXPECT_TRUE(hashed.complete);
    EXPECT_EQ(hashed.hash, drawn.hash);
    EXPECT_TRUE(Changed(0x1234).empty());
    // Outside a signature everything draws again.
    DrawFrame({});
    EXPECT_FALSE(Changed(0x1234).empty());
}

TEST_F(FrameSignature, WhateverWouldDrawDifferentlyChangesTheHash)
{
    // Texture pixels and the remap table are not compared, only counted as changed:
    // put back, they still make another hash (a frame drawn once more, never a stale one).
    const struct {
        const char* what;
        std::function<void(FrameInput&)> change;
        std::function<void()> undo;
        bool undoneHashesAlike;
    } cases[] = {
        {"a vertex moved", [](FrameInput& in) { in.left = 101; }, [] {}, true},
        {"another fill colour", [](FrameInput& in) { in.fill = RGB(200, 40, 48); }, [] {}, true},
        {"another text", [](FrameInput& in) { in.text = "at rust"; }, [] {}, true},
        {"blending on", [](FrameInput&) { flEnable(GL_BLEND); }, [] { flDisable(GL_BLEND); }, true},
        {"another 2D origin", [](FrameInput&) { flAdd2DOrigin(1, 0); }, [] { flAdd2DOrigin(-1, 0); }, true},
        {"new texture pixels", [](FrameInput&) { TextureOf(91); }, [] { TextureOf(90); }, false},
        {"texture pixels written in place", [](FrameInput&) { flTexBuffer(kTexture)[0] = 92; }, [] { TextureOf(90); },
         false},
        {"another colour remap", [](FrameInput&) { flSetSaturation(2, 0, 0, 0, 0); },
         [] { flSetSaturation(0, 0, 0, 0, 0); }, false},
    };
    for (const auto& c : cases) {
        const Signed before = Frame(true);
        FrameInput in;
        c.change(in);
        const Signed after = Frame(false, in);
        EXPECT_TRUE(after.complete) << c.what;
        EXPECT_NE(after.hash, before.hash) << c.what;
        c.undo();
        EXPECT_EQ(Frame(false).hash == before.hash, c.undoneHashesAlike) << c.what << ", undone";
    }
}

TEST_F(FrameSignature, WhatTheHashCannotStandForMakesItIncomplete)
{
    const struct {
        const char* what;
        std::function<void()> between; // after the drawn frame, before the hashed one
        std::function<void()> during;  // while only hashing
    } cases[] = {
        {"a read of the primary's depth", [] {}, [] { flZbufferCheck(0, 0, -1500); }},
        {"the primary's depth handed out", [] {}, [] { flGetCurrentZBuffer(); }},
        {"a read of what the sprites hit", [] {},
         [] {
             bool hit = false;
             flgetTranspClip(hit);
         }},
        {"the primary copied over", [] {}, [] { flCopyBackToPrimary(); }},
        {"the primary drawn into outside a signature", [] { flDraw2DFillRectangle(0, 0, 4, 4, RGB(9, 9, 9)); }, [] {}},
        {"the back buffer drawn into",
         [] {
             flRenderBack();
             flDraw2DFillRectangle(0, 0, 4, 4, RGB(9, 9, 9));
             flRenderPrimary();
         },
         [] {}},
        {"the primary copied into the back", [] { flCopyPrimaryToBack(); }, [] {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Frame(true).complete) << c.what;
        c.between();
        flBeginFrameSignature(false);
        DrawFrame({});
        c.during();
        unsigned long long hash = 0;
        EXPECT_FALSE(flEndFrameSignature(&hash)) << c.what;
    }
    // A drawn frame stands on its own copy of the back buffer: complete again.
    EXPECT_TRUE(Frame(true).complete);
    EXPECT_TRUE(Frame(false).complete);
}

} // namespace

// A frame kept without even hashing the next stands only while nothing it was made of
// moved outside a signature: the primary or the back buffer drawn into, texture pixels
// or the colour remap rewritten.
TEST_F(FrameSignature, AKeptFrameHoldsUntilWhatItStandsOnChanges)
{
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the primary drawn into", [] { flDraw2DFillRectangle(0, 0, 4, 4, RGB(9, 9, 9)); }},
        {"the back buffer drawn into",
         [] {
             flRenderBack();
             flDraw2DFillRectangle(0, 0, 4, 4, RGB(9, 9, 9));
             flRenderPrimary();
         }},
        {"the primary copied into the back", [] { flCopyPrimaryToBack(); }},
        {"new texture pixels", [] { TextureOf(91); }},
        {"texture pixels written in place", [] { flTexBuffer(kTexture)[0] = 92; }},
        {"another colour remap", [] { flSetSaturation(2, 0, 0, 0, 0); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Frame(true).complete) << c.what;
        EXPECT_TRUE(flFrameSignatureHolds()) << c.what << ": after the drawn frame";
        ASSERT_TRUE(Frame(false).complete) << c.what;
        EXPECT_TRUE(flFrameSignatureHolds()) << c.what << ": after a hashed one";
        c.change();
        EXPECT_FALSE(flFrameSignatureHolds()) << c.what;
    }
    flSetSaturation(0, 0, 0, 0, 0);
    ASSERT_TRUE(Frame(true).complete);
    flBeginFrameSignature(false);
    EXPECT_FALSE(flFrameSignatureHolds()) << "while a signature is open";
    flEndFrameSignature(nullptr);
}
