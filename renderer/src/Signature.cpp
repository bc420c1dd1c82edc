// The frame signature (see Signature.h and flBeginFrameSignature).
#include "Signature.h"

#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cstring>

#include "Draw2D.h"

namespace tarvofl::detail {

SignatureState g_sig;
std::atomic<std::uint32_t> g_pixelSourceGeneration{0};

namespace {
using platform::video::RowSpan;

// Both records are kept for bands of rows, each the columns drawn in any of its rows: a
// frame draws tens of thousands of small triangles, and each widens a band or two where
// it would widen every row it spans.
constexpr int kBandRows = 8;
constexpr int kBands = (kScreenHeight + kBandRows - 1) / kBandRows;
RowSpan g_changedBands[kBands] = {};
// Where the primary was drawn into since the back buffer was last copied over it, and
// whether the back buffer itself changed since (at first nothing says they are alike).
RowSpan g_drawnSinceCopy[kBands] = {};
bool g_backChangedSinceCopy = true;

void Widen(RowSpan& s, RowSpan by)
{
    if (s.Empty()) {
        s = by;
    } else {
        s.left = std::min(s.left, by.left);
        s.right = std::max(s.right, by.right);
    }
}

void Flag(Area a)
{
    a.top = std::max(a.top, 0);
    a.bottom = std::min(a.bottom, kScreenHeight - 1);
    a.left = std::max(a.left, 0);
    a.right = std::min(a.right, kScreenWidth - 1);
    if (a.top > a.bottom || a.left > a.right) return;
    const RowSpan span{static_cast<std::uint16_t>(a.left), static_cast<std::uint16_t>(a.right + 1)};
    for (int band = a.top / kBandRows; band <= a.bottom / kBandRows; ++band) {
        Widen(g_changedBands[band], span);
        Widen(g_drawnSinceCopy[band], span);
    }
}
} // namespace

std::span<const RowSpan> ChangedRows()
{
    static RowSpan rows[kScreenHeight];
    for (int y = 0; y < kScreenHeight; ++y) rows[y] = g_changedBands[y / kBandRows];
    return rows;
}

void ForgetChangedRows() { std::fill_n(g_changedBands, kBands, RowSpan{}); }

void AllPrimaryRowsChanged()
{
    g_sig.changedSinceSwap = true;
    Flag(Area{});
}

void PrimaryDrawnInto(Reach reach, const Area& area)
{
    g_sig.changedSinceSwap = true;
    // Every operation keeps to its clip, in rows of the target's own width: a target laid
    // over the primary with another width maps its rows elsewhere.
    if (reach == Reach::block) return;
    if (reach == Reach::clip2D && g_target.width == kScreenWidth) {
        const Clip c = EffectiveClip();
        Flag(Area{c.top, c.bottom, c.left, c.right});
    } else if (reach == Reach::raster && g_raster.colourPitch == kScreenWidth) {
        // A row and a column about the corners' box: the rasteriser's rounding of a
        // corner that lies between two.
        const auto widened = [](int v, int by) { return std::clamp(v, -1, kScreenWidth) + by; };
        Flag(Area{
            std::max(g_raster.clipTop, widened(area.top, -1)), std::min(g_raster.clipBottom, widened(area.bottom, 1)),
            std::max(g_raster.clipLeft, widened(area.left, -1)), std::min(g_raster.clipRight, widened(area.right, 1))});
    } else {
        Flag(Area{});
    }
}

void PrimaryRowsDrawn(const Area& area)
{
    if (g_target.colour != g_primaryColour) return;
    if (g_target.width == kScreenWidth) Flag(area);
    else Flag(Area{});
}

void BackBufferChanged() { g_backChangedSinceCopy = true; }

void RestorePrimaryFromBack()
{
    if (g_backChangedSinceCopy) {
        std::memcpy(g_primaryColour, g_backColour, kScreenPixels * 2);
        AllPrimaryRowsChanged();
    } else {
        for (int band = 0; band < kBands; ++band) {
            const RowSpan span = g_drawnSinceCopy[band];
            if (span.Empty()) continue;
            const auto count = static_cast<std::size_t>(span.right - span.left);
            for (int y = band * kBandRows; y < std::min((band + 1) * kBandRows, kScreenHeight); ++y) {
                const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * kScreenWidth + span.left;
                std::memcpy(g_primaryColour + at, g_backColour + at, count * sizeof(std::uint16_t));
            }
            Widen(g_changedBands[band], span);
            g_sig.changedSinceSwap = true;
        }
    }
    std::fill_n(g_drawnSinceCopy, kBands, RowSpan{});
    g_backChangedSinceCopy = false;
}

namespace {

inline void Mix(std::uint64_t& h, std::uint64_t w)
{
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
}

void FoldBytes(std::uint64_t& h, const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        Mix(h, w);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p + i, size - i);
    Mix(h, tail ^ (static_cast<std::uint64_t>(size) << 56));
}

// The fields of a struct, not its bytes: the padding between them holds whatever a
// copy left there.
template <typename... T>
void FoldFields(std::uint64_t& h, const T&... fields)
{
    (FoldBytes(h, &fields, sizeof fields), ...);
}

void FoldState3D(std::uint64_t& h)
{
    const State3D& s = g_s;
    FoldFields(h, s.polygonSmooth, s.cullFace, s.fog, s.depthTest, s.alphaTest, s.dither, s.blend, s.scissorTest,
               s.texture2D, s.clipPlane0, s.polygonFace, s.polygonMode, s.primitiveMode, s.depthWrite, s.cullFront,
               s.alphaMode, s.srcRatio, s.dstRatio, s.multiMapping, s.fogDensity, s.fogStart, s.fogColour,
               s.fogColourBytes, s.nearBound, s.farBound, s.frLeft, s.frRight, s.frBottom, s.frTop, s.frNear, s.frFar,
               s.scaleX, s.scaleY, s.centreX, s.centreY, s.ortho, s.vpLeft, s.vpTop, s.vpRight, s.vpBottom,
               s.nearFarOut, s.fogNeeded, s.translucent, s.testValue);
    const Binding& b = g_bind;
    FoldFields(h, b.boundId, b.ready, b.keyed, b.alphaId, b.alphaReady, b.tile, b.tex.pixels, b.tex.width, b.tex.height,
               b.alpha.pixels, b.alpha.width, b.alpha.height);
    const Raster& r = g_raster;
    FoldFields(h, r.colour, r.colourPitch, r.depth, r.depthPitch, r.clipLeft, r.clipTop, r.clipRight, r.clipBottom,
               r.targetWidth, r.targetHeight, g_fogShadeGeneration);
}

} // namespace

void SignatureFold(std::uint32_t op, const void* data, std::size_t size)
{
    Mix(g_sig.hash, op);
    if (size > 0) FoldBytes(g_sig.hash, data, size);
    Mix(g_sig.hash, g_pixelSourceGeneration.load(std::memory_order_relaxed));
}

void SignatureFold3DState()
{
    // Most primitives of a frame draw with the state of the one before: its hash is made
    // again only when the state's bytes changed.
    static State3D lastState;
    static Binding lastBinding;
    static Raster lastRaster;
    static unsigned lastFogGeneration = ~0u;
    static std::uint64_t stateHash = 0;
    if (lastFogGeneration != g_fogShadeGeneration || std::memcmp(&lastState, &g_s, sizeof g_s) != 0 ||
        std::memcmp(&lastBinding, &g_bind, sizeof g_bind) != 0 ||
        std::memcmp(&lastRaster, &g_raster, sizeof g_raster) != 0) {
        std::memcpy(&lastState, &g_s, sizeof g_s);
        std::memcpy(&lastBinding, &g_bind, sizeof g_bind);
        std::memcpy(&lastRaster, &g_raster, sizeof g_raster);
        lastFogGeneration = g_fogShadeGeneration;
        stateHash = 0;
        FoldState3D(stateHash);
    }
    Mix(g_sig.hash, stateHash);
}

void SignatureFold2DState()
{
    const State2D& s = g_2d; // not transparencyHit: drawing sets it, it does not draw
    const Target& t = g_target;
    FoldFields(g_sig.hash, s.originX, s.originY, s.clipLeft, s.clipTop, s.clipRight, s.clipBottom, s.foreground,
               s.background, s.font, s.textOpaque, s.lineStyle, s.stipple, t.colour, t.depth, t.dc, t.width, t.height,
               t.transparent);
}

} // namespace tarvofl::detail

using namespace tarvofl::detail;

void flBeginFrameSignature(bool draw)
{
    g_sig.active = true;
    g_sig.draws = draw;
    // Only a frame drawn under a signature is what its hash says; anything drawn into the
    // primary since then is not in it, and it stands on the back buffer as it was copied.
    g_sig.complete = draw || (!g_sig.primaryTouched && !g_sig.backTouched);
    g_sig.hash = 0x6A09E667F3BCC908ull;
}

bool flEndFrameSignature(unsigned long long* hash)
{
    const bool complete = g_sig.active && g_sig.complete;
    if (hash != nullptr) *hash = g_sig.hash;
    if (g_sig.active && g_sig.draws) g_sig.primaryTouched = false;
    g_sig.pixelSourcesAtEnd = g_pixelSourceGeneration.load(std::memory_order_relaxed);
    g_sig.active = false;
    g_sig.draws = true;
    return complete;
}

bool flFrameSignatureHolds()
{
    return !g_sig.active && !g_sig.primaryTouched && !g_sig.backTouched &&
           g_sig.pixelSourcesAtEnd == g_pixelSourceGeneration.load(std::memory_order_relaxed);
}
