// Recording of the triangles the 3D calls hand the renderer (see flTesting.h): the
// benchmarks replay one recorded frame through another renderer.
#include <tarvofl/flTesting.h>

#include "Internal.h"

#include <algorithm>

namespace tarvofl::detail {

bool g_recording = false;

namespace {

tarvofl::testing::RecordedFrame* g_frame = nullptr;
// The positions of the last vertex array, as given (the array itself keeps them
// projected).
float g_arrayPositions[kMaxVertices][3];

constexpr float kColourOne = 32640.0f;  // a colour channel of 1.0
constexpr float kAlphaOne = 1015808.0f; // an alpha of 1.0 (0xF8000)

std::uint16_t Flags()
{
    using namespace tarvofl::testing;
    std::uint16_t f = 0;
    if (g_s.depthTest) f |= kRecordDepthTest;
    if (g_s.depthWrite) f |= kRecordDepthWrite;
    if (g_s.blend) f |= kRecordBlend;
    if (g_s.fog) f |= kRecordFog;
    if (g_s.cullFace) f |= kRecordCull;
    if (g_s.cullFront) f |= kRecordCullFront;
    if (g_bind.keyed) f |= kRecordKeyed;
    return f;
}

// A triangle with the state in force now; false for what is not recorded.
bool Begin(tarvofl::testing::RecordedTriangle& t)
{
    if (g_frame == nullptr || g_s.ortho) return false;
    tarvofl::testing::RecordedProjection p;
    p.scaleX = g_s.scaleX, p.scaleY = g_s.scaleY, p.centreX = g_s.centreX, p.centreY = g_s.centreY;
    p.zNear = g_s.frNear, p.zFar = g_s.frFar;
    auto& list = g_frame->projections;
    if (list.empty() || !(list.back() == p)) list.push_back(p);
    t.projection = static_cast<std::uint16_t>(list.size() - 1);
    t.texture = g_bind.ready && g_s.texture2D ? static_cast<int>(g_bind.boundId) : -1;
    t.flags = Flags();
    g_frame->fogStart = static_cast<float>(g_s.fogStart) / 512.0f;
    g_frame->fogEnd = g_frame->fogStart + (g_s.fogDensity > 0 ? kAlphaOne / g_s.fogDensity / 512.0f : 0.0f);
    std::copy_n(g_s.fogColour, 3, g_frame->fogColour);
    return true;
}

tarvofl::testing::RecordedVertex FromImmediate(const RasterVertex& r)
{
    tarvofl::testing::RecordedVertex v;
    v.x = static_cast<float>(r.x) / 512.0f;
    v.y = -static_cast<float>(r.y) / 512.0f;
    v.z = -static_cast<float>(r.z) / 512.0f;
    v.s = g_bind.tex.scaleU != 0 ? static_cast<float>(r.u) / g_bind.tex.scaleU : 0.0f;
    v.t = g_bind.tex.scaleV != 0 ? static_cast<float>(r.v) / g_bind.tex.scaleV : 0.0f;
    v.r = static_cast<float>(r.r) / kColourOne, v.g = static_cast<float>(r.g) / kColourOne,
    v.b = static_cast<float>(r.b) / kColourOne;
    v.a = static_cast<float>(r.alpha) / kAlphaOne;
    return v;
}

} // namespace

void RecordImmediate(const RasterVertex* v, int count, int mode)
{
    // Triangles as the rasteriser takes the primitive: triangles and quads as one
    // polygon (a fan), strips and fans as they are; lines and points are left out.
    auto add = [&](int a, int b, int c) {
        tarvofl::testing::RecordedTriangle t;
        if (!Begin(t)) return;
        t.v[0] = FromImmediate(v[a]), t.v[1] = FromImmediate(v[b]), t.v[2] = FromImmediate(v[c]);
        g_frame->triangles.push_back(t);
    };
    if (mode == GL_TRIANGLE_STRIP) {
        for (int i = 0; i + 2 < count; ++i) (i % 2 == 0) ? add(i, i + 1, i + 2) : add(i + 1, i, i + 2);
    } else if (mode == GL_TRIANGLES || mode == GL_QUADS || mode == GL_TRIANGLE_FAN) {
        for (int i = 1; i + 1 < count; ++i) add(0, i, i + 1);
    }
}

void RecordArrayPositions(const float* xyz, int count)
{
    for (int i = 0; i < count; ++i) std::copy_n(xyz + 3 * i, 3, g_arrayPositions[i]);
}

void RecordArrayTriangle(const FLTriangleVertex& tri)
{
    tarvofl::testing::RecordedTriangle t;
    if (!Begin(t)) return;
    for (int k = 0; k < 3; ++k) {
        // The renderer draws the corners in reverse order.
        const FLTriangleVertex::Corner& c = tri.corner[2 - k];
        if (c.vertex < 0 || c.vertex >= g_vertexArrayCount || c.colour < 0 || c.colour >= g_colourArrayCount) return;
        tarvofl::testing::RecordedVertex& v = t.v[k];
        v.x = g_arrayPositions[c.vertex][0], v.y = g_arrayPositions[c.vertex][1], v.z = g_arrayPositions[c.vertex][2];
        v.s = c.s, v.t = c.t;
        v.r = static_cast<float>(g_colourArray[c.colour][0]) / kColourOne;
        v.g = static_cast<float>(g_colourArray[c.colour][1]) / kColourOne;
        v.b = static_cast<float>(g_colourArray[c.colour][2]) / kColourOne;
    }
    g_frame->triangles.push_back(t);
}

} // namespace tarvofl::detail

namespace tarvofl::testing {

void RecordTriangles(RecordedFrame* frame)
{
    detail::g_frame = frame;
    detail::g_recording = frame != nullptr;
}

} // namespace tarvofl::testing
