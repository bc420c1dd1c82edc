// Read-only views of the renderer's internal state, and the frame counter's setter,
// for the renderer's own tests and benchmarks. Not for the client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvofl::testing {

struct SlotView {
    int width = 0;
    int height = 0;
    int state = 0; // 0 registered/released, 1 loaded, 2 failed, 3 from memory
    bool keyed = false;
    std::uint32_t lastUse = 0;
    const unsigned char* pixels = nullptr;
    const char* name = nullptr;
};
SlotView Slot(int id); // without loading it
void SetFrameCounter(std::uint32_t value);
const std::uint8_t* FogShadeTable(); // 1,048,576 bytes
const std::uint8_t* DitherTable();   // 16 x 256
const std::uint8_t* BlendTable();    // 32 x 32 x 32
const std::uint16_t* RemapTable();
const std::uint16_t* InverseRemapTable();
const unsigned short* BackColour();
const unsigned short* BackDepth();
const unsigned short* PrimaryDepth();
const unsigned short* DisplayPixels(); // what the swap presents
// Immediate-mode record i as the last flVertex3f calls left it: x, y, z, u, v, r, g, b,
// fog, alpha, secondU, secondV.
void ImmediateVertex(int i, std::int32_t out[12]);
// Every immediate-mode record back to its value at load: a vertex keeps the colour
// and texture coordinates its record last held, so one test's would reach the next.
void ClearImmediateVertices();
int ScaleX();
int ScaleY();
int NearBound();
int FarBound();
int AlphaMode();
float SourceRatio();
float DestinationRatio();
// The clipper on records of twelve values (see ImmediateVertex); `out` must hold
// 2 * count records. Returns the clipped count.
int ClipPolygon(const std::int32_t in[][12], int count, bool nearAndFar, std::int32_t out[][12]);
// Scissor / viewport clip as the rasteriser holds it.
void RasterClip(int& left, int& top, int& right, int& bottom);
// Decoders over unmasked bytes; the pixels are freed by FreeDecoded.
struct Decoded {
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    bool keyed = false;
};
bool DecodeJpeg(const unsigned char* data, std::size_t size, Decoded& out);
bool DecodeGif(const unsigned char* data, std::size_t size, Decoded& out);
void FreeDecoded(Decoded& d);

// One span through a span filler, set up directly rather than through a polygon (the
// differential tests of the span loops). `filler` is the rasteriser's selector 1..7, or
// 8 for the fast-triangle filler. Texture sizes must be at least 1 x 1 where used.
struct SpanValues {
    std::int32_t depth = 0, u = 0, v = 0, shade = 0, fog = 0, red = 0, green = 0, blue = 0, alpha = 0, su = 0, sv = 0;
};
struct SpanSetup {
    int filler = 3;
    SpanValues start;
    SpanValues step;
    int x = 0;
    int y = 0;
    const unsigned char* texels = nullptr; // RGB, texWidth * texHeight
    int texWidth = 0;
    int texHeight = 0;
    bool keyed = false;
    const unsigned char* alphaTexels = nullptr;
    int alphaWidth = 0;
    int alphaHeight = 0;
    const unsigned char* tile = nullptr; // 32 x 32 RGB, or none
    int alphaMode = 0;
    float srcRatio = 0.5f;
    float dstRatio = 0.5f;
    bool translucent = false;
    bool depthWrite = true;
};
// Runs the span and returns the span state the filler leaves behind (the perspective
// routine carries it into its next run). The renderer's own state is put back after.
SpanValues RunSpan(const SpanSetup& setup, unsigned short* colour, unsigned short* depth, int count);

// Which span loops run: the widest the processor has, the 8-wide AVX2 ones, or the
// portable scalar ones (tests and benchmarks compare them). Returns false, changing
// nothing, when the processor lacks it.
enum class SpanPath { Best, Avx2, Scalar };
bool SetSpanPath(SpanPath path);
// Name of the instruction set the span loops use now ("avx512", "avx2", "scalar").
const char* SpanPathName();
// Textured triangles straight from their edges (true, the default) or through the edge
// table that other polygons use (tests compare them).
void SetTriangleWalk(bool walk);
// Whether triangles behind what every cell they could reach already holds are left out
// before the raster (true, the default) or rasterised all the same (tests compare them).
void SetHiddenTrianglesLeft(bool left);

// The texture coordinates of a perspective span's `runs` whole runs of eight pixels, from
// start = {depth, its step over eight pixels, divided u, its step over eight pixels,
// divided v, its step, the first pixel's u, its v}: one run after the other, or with
// `vector` eight runs at a time (false, nothing done, where the processor lacks the
// instructions). Also the last run's end coordinates and steps. `startFromQuotients`:
// the first pixel's u and v are not taken from start but made from the divided ones at
// the start depth (by the vector loop out of its own first division).
struct RunCoords {
    std::vector<std::int32_t> us, vs;
    std::int32_t endU = 0, endV = 0, du = 0, dv = 0;
};
bool PerspectiveRuns(int runs, const std::int32_t start[8], bool vector, RunCoords& out,
                     bool startFromQuotients = false);

// d / n rounded towards zero as the rasteriser's Gouraud set-up finds it: by an edge's
// height (|d| < 2^53, n not zero) and by a span's width (|d| < 2^33, n > 0). Each must
// always equal the integer division.
std::int64_t EdgeQuotient(std::int64_t d, int n);
std::int64_t SpanQuotient(std::int64_t d, int n);
// The textured set-up's conversions to 32 bits: a float to the nearest integer (ties to
// even) and a double towards zero; NaN gives 0 and values past the range the bound on
// their side.
std::int32_t SetUpRound(float f);
std::int32_t SetUpTruncate(double d);
// A Gouraud edge's step per row of a value going from `upper` to `lower` over an edge
// `height` / 256 rows high (height > 0): it must always equal
// (lower - upper) * 256 / height in the integer division, wrapped to 32 bits.
std::int32_t EdgeStep(std::int32_t lower, std::int32_t upper, std::int32_t height);

// The triangles the 3D calls hand the renderer, recorded as they were given (camera
// space, before clipping, culling and fog), so that a benchmark can replay one frame's
// work elsewhere. Off unless a sink is set; while off it costs one test of a flag per
// primitive (flEnd, flDrawSMDElements) and per vertex array. Drawing-thread only.
struct RecordedVertex {
    float x = 0, y = 0, z = 0; // camera space: the eye looks down -z
    float s = 0, t = 0;        // texture coordinates (0..1 is the whole picture)
    float r = 0, g = 0, b = 0, a = 1;
};
// How the renderer projects camera space: screen x = scaleX * x / -z + centreX,
// screen y = scaleY * y / z + centreY (rows downwards); depth from zNear to zFar.
struct RecordedProjection {
    int scaleX = 0, scaleY = 0, centreX = 0, centreY = 0;
    float zNear = 0, zFar = 0;
    bool operator==(const RecordedProjection&) const = default;
};
enum : std::uint16_t {
    kRecordDepthTest = 1,
    kRecordDepthWrite = 2,
    kRecordBlend = 4,
    kRecordFog = 8,
    kRecordCull = 16,
    kRecordCullFront = 32,
    kRecordKeyed = 64
};
struct RecordedTriangle {
    RecordedVertex v[3];
    int texture = -1;             // the bound texture slot; -1 untextured
    std::uint16_t flags = 0;      // kRecord...
    std::uint16_t projection = 0; // index into RecordedFrame::projections
};
struct RecordedFrame {
    std::vector<RecordedProjection> projections;
    std::vector<RecordedTriangle> triangles;
    // Linear fog in camera-space distance, as the renderer's fog ramp runs.
    float fogStart = 0, fogEnd = 0, fogColour[3] = {0, 0, 0};
};
// Starts recording into `frame` (appending), or stops with nullptr. Orthographic
// (interface) primitives and lines are not recorded.
void RecordTriangles(RecordedFrame* frame);

} // namespace tarvofl::testing
