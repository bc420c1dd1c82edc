// A model's triangles over vertices converted once for the whole model: each triangle is
// what the immediate calls would make of it, without converting and projecting its
// corners again.
#include "Internal.h"
#include "Signature.h"

#include <algorithm>

using namespace tarvofl::detail;

void flDrawModelTriangle(const FLModelCorner* corners, bool texCoords, bool opaque)
{
    if (corners == nullptr || corners[0].point == nullptr || corners[1].point == nullptr ||
        corners[2].point == nullptr) {
        return;
    }
    // The primitive is made as the calls make it: what they leave unset in a corner keeps
    // what the corner held, and the last primitive stays the one being made.
    g_s.primitiveMode = g_s.polygonMode == GL_LINE ? 1 : static_cast<int>(GL_TRIANGLES);
    bool nearFarOut = false, fogNeeded = false;
    // Whether the points' own projections serve: none needs the near or far clip.
    bool projected = !g_s.ortho && g_s.polygonMode != GL_LINE;
    std::int32_t red = 0, green = 0, blue = 0; // the last corner's, kept for a flat face's next corners
    for (int k = 0; k < 3; ++k) {
        const FLModelCorner& c = corners[k];
        const FLGridPointDone& p = *c.point;
        RasterVertex& r = g_immediate[k];
        if (texCoords) {
            r.u = RoundToInt(c.s * g_bind.tex.scaleU);
            r.v = RoundToInt(c.t * g_bind.tex.scaleV);
        }
        if (k == 0 || c.r != corners[k - 1].r || c.g != corners[k - 1].g || c.b != corners[k - 1].b) {
            red = ColourValue(c.r), green = ColourValue(c.g), blue = ColourValue(c.b);
        }
        r.r = red, r.g = green, r.b = blue;
        if (opaque) {
            r.alpha = 0xF8000;
        }
        r.x = p.x, r.y = p.y, r.z = p.z;
        nearFarOut = nearFarOut || p.outside;
        fogNeeded = fogNeeded || p.fogged;
        projected = projected && p.projected && !(p.outside && g_s.clipPlane0);
    }
    g_cursor = g_count = 3;
    g_s.nearFarOut = nearFarOut;
    g_s.fogNeeded = fogNeeded;
    if (!projected) {
        flEnd(); // clipped, or drawn as lines, on the way the calls take
        return;
    }
    if (g_recording) [[unlikely]] {
        RecordImmediate(g_immediate, 3, GL_TRIANGLES);
    }
    const FLGridPointDone* p[3] = {corners[0].point, corners[1].point, corners[2].point};
    const int minX = std::min({p[0]->screenX, p[1]->screenX, p[2]->screenX}),
              maxX = std::max({p[0]->screenX, p[1]->screenX, p[2]->screenX});
    const int minY = std::min({p[0]->screenY, p[1]->screenY, p[2]->screenY}),
              maxY = std::max({p[0]->screenY, p[1]->screenY, p[2]->screenY});
    if (BesideViewport(minX, maxX, minY, maxY) ||
        CulledCorners(p[0]->screenX, p[0]->screenY, p[1]->screenX, p[1]->screenY, p[2]->screenX, p[2]->screenY)) {
        return;
    }
    UnsetVertices<3> room;
    RasterVertex* v = room.at;
    if (g_sig.active) [[unlikely]] {
        // The hash takes the vertices as the hand-over has them, projected, not prepared.
        for (int k = 0; k < 3; ++k) {
            v[k] = g_immediate[k];
            v[k].x = p[k]->screenX, v[k].y = p[k]->screenY;
        }
    }
    if (SignatureTakes3D(0x3D1u, v, 3 * sizeof(RasterVertex), minY, maxY, minX, maxX)) {
        return;
    }
    const bool translucent =
        g_immediate[0].alpha != 0xF8000 || g_immediate[1].alpha != 0xF8000 || g_immediate[2].alpha != 0xF8000;
    // A face behind what every cell it could reach already holds draws nothing: it only
    // leaves the flag the rasteriser would.
    if (HiddenBehindDepth(minX, maxX, minY, maxY, std::max({p[0]->depth, p[1]->depth, p[2]->depth}))) {
        g_s.translucent = translucent;
        return;
    }
    // The rasteriser's preparation: the texture coordinates are divided only where a
    // texture reads them.
    const bool textured = g_bind.ready && g_s.texture2D;
    const bool divideSecond = PolygonDividesSecond();
    for (int k = 0; k < 3; ++k) {
        const RasterVertex& e = g_immediate[k];
        RasterVertex& r = v[k];
        r.x = Shl(p[k]->screenX, 16), r.y = Shl(p[k]->screenY, 16), r.z = PreparedDepth(p[k]->depth);
        if (textured) {
            const PreparedCoords c = CoordsAtDepth(e, true, divideSecond);
            r.u = c.u, r.v = c.v, r.secondU = c.secondU, r.secondV = c.secondV;
        } else {
            r.u = e.u, r.v = e.v, r.secondU = e.secondU, r.secondV = e.secondV;
        }
        r.r = e.r, r.g = e.g, r.b = e.b;
        r.alpha = e.alpha;
        r.fog = fogNeeded ? FogAtDepth(e.z) : 0;
    }
    RasterPreparedPolygon(v, 3, translucent);
}

bool flModelTriangleShows(const FLGridPointDone* a, const FLGridPointDone* b, const FLGridPointDone* c)
{
    if (g_recording || g_s.ortho || g_s.polygonMode == GL_LINE || a == nullptr || b == nullptr || c == nullptr) {
        return true;
    }
    const FLGridPointDone* p[3] = {a, b, c};
    for (const FLGridPointDone* q : p) {
        if (!q->projected || (q->outside && g_s.clipPlane0)) {
            return true; // clipped first: the clipped corners decide
        }
    }
    const int minX = std::min({a->screenX, b->screenX, c->screenX}),
              maxX = std::max({a->screenX, b->screenX, c->screenX});
    const int minY = std::min({a->screenY, b->screenY, c->screenY}),
              maxY = std::max({a->screenY, b->screenY, c->screenY});
    return !BesideViewport(minX, maxX, minY, maxY);
}
