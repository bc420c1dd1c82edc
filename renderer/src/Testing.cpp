// Views of internal state for the renderer's tests and benchmarks.
#include <tarvofl/flTesting.h>

#include "Signature.h"
#include "SpanLoops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarvofl::testing {

using namespace tarvofl::detail;

// Gives tests direct access to the renderer's global state and a way to run its inner routines in
// isolation. The plain accessors read or hand out the live globals, so results reflect whatever
// drawing came before. The wrappers convert between the test-side types and the internal ones,
// call the real routine and pass its result back. Those that hand out the back buffer or a depth
// buffer first tell the renderer that the contents may change. Span runs borrow the global span,
// binding and 3D state and put them back, while the setters for span path and triangle walk stay
// in force until called again.
SlotView Slot(int id)
{
    SlotView v;
    if (id < 0 || id >= kTextureSlots) {
        return v;
    }
    std::lock_guard<std::recursive_mutex> lock(g_textureLock);
    const TextureSlot& s = g_slots[id];
    v.width = s.width;
    v.height = s.height;
    v.state = s.state;
    v.keyed = s.keyed != 0;
    v.lastUse = s.lastUse;
    v.pixels = s.pixels;
    v.name = s.name;
    return v;
}

// flBindTexture and flBindAlpha stamp this counter into a slot's lastUse, so a test can age
// textures without drawing thousands of frames.
void SetFrameCounter(std::uint32_t value) { g_display.frameCounter = value; }
const std::uint8_t* FogShadeTable() { return g_fogShadeTable; }
const std::uint8_t* DitherTable() { return &g_ditherTable[0][0]; }
const std::uint8_t* BlendTable() { return g_blendTable; }
const std::uint16_t* RemapTable() { return g_remap; }
const std::uint16_t* InverseRemapTable() { return g_inverseRemap; }
// Fetch the pointer anew before each round of writes: the notice is given once per call, and a
// write through a kept pointer goes unannounced.
const unsigned short* BackColour()
{
    BackBufferChanged(); // tests write through it
    return g_backColour;
}
const unsigned short* BackDepth()
{
    SettleAllDepth(); // tests write through it
    DepthMayFall();
    return g_backDepth;
}
// Makes the same two calls as BackDepth, so even a plain look at this buffer changes the
// renderer's depth bookkeeping.
const unsigned short* PrimaryDepth()
{
    SettleAllDepth();
    DepthMayFall();
    return g_primaryDepth;
}
const unsigned short* DisplayPixels() { return g_displayPixels; }

void ClearImmediateVertices()
{
    // All kMaxVertices entries are reset, not just the first g_count, because ImmediateVertex
    // reads by index without regard to the count and would show leftovers.
    std::fill_n(g_immediate, kMaxVertices, RasterVertex{});
    g_cursor = 0;
    g_count = 0;
}

// Copies one vertex out as twelve raw 32-bit words. An index out of range leaves out untouched, so
// the caller should fill it beforehand if it needs to tell.
void ImmediateVertex(int i, std::int32_t out[12])
{
    if (i < 0 || i >= kMaxVertices) {
        return;
    }
    static_assert(sizeof(RasterVertex) == 12 * sizeof(std::int32_t));
    std::memcpy(out, &g_immediate[i], sizeof(RasterVertex));
}

int ScaleX() { return g_s.scaleX; }
int ScaleY() { return g_s.scaleY; }
int NearBound() { return g_s.nearBound; }
int FarBound() { return g_s.farBound; }
int AlphaMode() { return g_s.alphaMode; }
float SourceRatio() { return g_s.srcRatio; }
float DestinationRatio() { return g_s.dstRatio; }

void RasterClip(int& left, int& top, int& right, int& bottom)
{
    left = g_raster.clipLeft;
    top = g_raster.clipTop;
    right = g_raster.clipRight;
    bottom = g_raster.clipBottom;
}

// Clipping can add vertices, so the result may be longer than the input; out needs room for the
// returned number of rows, for which the local buffer allows 2 * kMaxVertices. Input beyond
// kMaxVertices is dropped.
int ClipPolygon(const std::int32_t in[][12], int count, bool nearAndFar, std::int32_t out[][12])
{
    RasterVertex src[kMaxVertices];
    RasterVertex dst[2 * kMaxVertices];
    count = std::min(count, kMaxVertices);
    std::memcpy(static_cast<void*>(src), in, sizeof(RasterVertex) * static_cast<std::size_t>(count));
    // The detail:: prefix is needed: the bare name would find this wrapper, which hides the
    // clipper of the same name.
    const int n = detail::ClipPolygon(src, count, nearAndFar, dst);
    std::memcpy(out, dst, sizeof(RasterVertex) * static_cast<std::size_t>(n));
    return n;
}

namespace {
// Hands the pixels over to the test-side struct even when decoding failed, so whatever the decoder
// left there can still be released with FreeDecoded.
bool Wrap(bool ok, const DecodedImage& img, Decoded& out)
{
    out.width = img.width;
    out.height = img.height;
    out.pixels = img.pixels;
    out.keyed = img.keyed;
    return ok;
}
} // namespace

bool DecodeJpeg(const unsigned char* data, std::size_t size, Decoded& out)
{
    DecodedImage img;
    const bool ok = DecodeJpegMemory(data, size, img);
    return Wrap(ok, img, out);
}

bool DecodeGif(const unsigned char* data, std::size_t size, Decoded& out)
{
    DecodedImage img;
    const bool ok = DecodeGifMemory(data, size, img);
    return Wrap(ok, img, out);
}

// Runs one filler on caller-supplied buffers and returns the interpolants as the filler left them,
// so tests can compare end values as well as pixels.
SpanValues RunSpan(const SpanSetup& setup, unsigned short* colour, unsigned short* depth, int count)
{
    // The fillers take their input from these globals, so all three are saved whole and restored
    // at the end; otherwise a test span would leak into later drawing.
    const Span savedSpan = g_span;
    const Binding savedBind = g_bind;
    const State3D savedState = g_s;
    auto sampler = [](const unsigned char* pixels, int w, int h) {
        Sampler s;
        s.pixels = pixels, s.width = w, s.height = h, s.wmask = w - 1, s.hmask = h - 1;
        return s;
    };
    g_bind.tex = sampler(setup.texels, setup.texWidth, setup.texHeight);
    g_bind.keyed = setup.keyed;
    g_bind.alpha = sampler(setup.alphaTexels, setup.alphaWidth, setup.alphaHeight);
    g_bind.tile = setup.tile;
    g_s.alphaMode = setup.alphaMode;
    g_s.srcRatio = setup.srcRatio, g_s.dstRatio = setup.dstRatio;
    g_s.translucent = setup.translucent, g_s.depthWrite = setup.depthWrite;
    Span& s = g_span;
    const SpanValues& a = setup.start;
    const SpanValues& d = setup.step;
    s.depth = a.depth, s.u = a.u, s.v = a.v, s.shade = a.shade, s.fog = a.fog, s.red = a.red, s.green = a.green,
    s.blue = a.blue, s.alpha = a.alpha, s.su = a.su, s.sv = a.sv;
    s.dDepth = d.depth, s.du = d.u, s.dv = d.v, s.dShade = d.shade, s.dFog = d.fog, s.dRed = d.red, s.dGreen = d.green,
    s.dBlue = d.blue, s.dAlpha = d.alpha, s.dsu = d.su, s.dsv = d.sv;
    s.x = setup.x, s.y = setup.y;
    // Number 8 goes to the fast textured filler by a direct call, which is made for a positive
    // count only; other numbers go through RunFiller with the count as given.
    if (setup.filler == 8) {
        if (count > 0) {
            FastTexturedFiller(colour, depth, count);
        }
    } else {
        RunFiller(setup.filler, colour, depth, count);
    }
    // Must be read before g_span is restored, or the caller would get the values from before the
    // run.
    const SpanValues out{s.depth, s.u, s.v, s.shade, s.fog, s.red, s.green, s.blue, s.alpha, s.su, s.sv};
    g_span = savedSpan;
    g_bind = savedBind;
    g_s = savedState;
    return out;
}

// Returns false, with the current path unchanged, when AVX2 is asked for and the processor lacks
// it. Values other than Scalar and Avx2 select the best path available.
bool SetSpanPath(SpanPath path)
{
    switch (path) {
    case SpanPath::Scalar: g_spanIsa = SpanIsa::Scalar; return true;
    case SpanPath::Avx2:
        if (!ProcessorHasAvx2()) {
            return false;
        }
        g_spanIsa = SpanIsa::Avx2;
        return true;
    default: g_spanIsa = BestSpanIsa(); return true;
    }
}

// Runs the scalar or the AVX-512 coordinate loop on the same start values so that their outputs
// can be compared. False means it did not run, and out is then untouched.
bool PerspectiveRuns(int runs, const std::int32_t start[8], bool vector, RunCoords& out, bool startFromQuotients)
{
    if (runs < 1 || (vector && !ProcessorHasAvx512())) {
        return false;
    }
    RunStart from{start[0], start[1], start[2], start[3], start[4], start[5], start[6], start[7]};
    // The vector loop gets a filler pattern in u and v, so if it used them instead of deriving its
    // own start, its results would differ from the scalar ones.
    if (startFromQuotients) {
        // The one-after-the-other loop is given what the vector loop makes itself.
        from.u = vector ? 0x5A5A5A5A : TrueCoordinate(from.depth, from.uq);
        from.v = vector ? 0x5A5A5A5A : TrueCoordinate(from.depth, from.vq);
    }
    // One run's room past the end: the vector stores are masked, but a fault would show.
    out.us.assign(static_cast<std::size_t>(8 * runs + 8), 0x5A5A5A5A);
    // For runs = 3 each array has 32 entries: 24 for coordinates and 8 at the end that should
    // still hold the pattern.
    out.vs.assign(out.us.size(), 0x5A5A5A5A);
    const RunEnd end = vector ? WholeRunCoordsAvx512(runs, from, out.us.data(), out.vs.data(), startFromQuotients)
                              : WholeRunCoords(runs, from, out.us.data(), out.vs.data());
    out.endU = end.u, out.endV = end.v, out.du = end.du, out.dv = end.dv;
    return true;
}

void SetTriangleWalk(bool walk) { WalkTexturedTriangles(walk); }
void SetHiddenTrianglesLeft(bool left) { LeaveHiddenTriangles(left); }

std::int32_t SetUpRound(float f) { return RoundToInt(f); }
std::int32_t SetUpTruncate(double d) { return TruncToInt(d); }

std::int64_t EdgeQuotient(std::int64_t d, int n) { return ExactQuotient(d, n); }
std::int64_t SpanQuotient(std::int64_t d, int n) { return WidthQuotient(d, n); }
std::int32_t EdgeStep(std::int32_t lower, std::int32_t upper, std::int32_t height)
{
    return GouraudEdgeStep(lower, upper, height);
}

// Names the path in force, so after a refused SetSpanPath it still reports the earlier one.
const char* SpanPathName()
{
    switch (g_spanIsa) {
    case SpanIsa::Avx512: return "avx512";
    case SpanIsa::Avx2: return "avx2";
    default: return "scalar";
    }
}

void FreeDecoded(Decoded& d)
{
    std::free(d.pixels);
    // Clearing the pointer makes a second call harmless, since free accepts null.
    d.pixels = nullptr;
}

} // namespace tarvofl::testing
