// Billboards, standing sprites, textured quads, blob shadows, selection brackets, grid boxes,
// ground sprites and the sprite effect table.
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cmath>

#include "world/ModelDraw.h"
#include "world/RenderView.h"

namespace {

// A fixed table: an entry whose framesLeft is 0 is free.
SpriteEffect g_effects[kSpriteEffectCount];

Vec3 SpriteToView(const CRenderView& rv, const Vec3& p)
{
    Vec3 out;
    TransformPoint(out, p, rv.viewMatrix);
    return out;
}

// Goes from model space through the world matrix and on to view space, where the vertices are
// given to the renderer.
Vec3 WorldToView(const CRenderView& rv, const Vec3& p)
{
    Vec3 w;
    TransformPoint(w, p, rv.worldMatrix);
    return SpriteToView(rv, w);
}

void Vertex(const Vec3& v) { flVertex3f(v.x, v.y, v.z); }

// The renderer keeps a colour per vertex record, not a current colour: every vertex
// gets its own.
void WhiteVertex(float u, float v, const Vec3& p)
{
    flTexCoord2f(u, v);
    flColor3f(1, 1, 1);
    Vertex(p);
}

} // namespace

// Returns 0 when drawn and 1 when refused. The corners are offset from the centre in view space,
// after the transform, which keeps the picture facing the camera however the view is turned.
int CRenderView::DrawBillboard(const Vec3& centre, float halfWidth, float halfHeight, int texture, float maxHalfSize)
{
    // Both half sizes must lie between 1 and maxHalfSize.
    if (halfWidth < 1 || halfHeight < 1 || halfWidth > maxHalfSize || halfHeight > maxHalfSize) return 1;
    const Vec3 c = SpriteToView(*this, centre);
    BindTexture(texture);
    const Vec3 bl{c.x - halfWidth, c.y - halfHeight, c.z}, br{c.x + halfWidth, c.y - halfHeight, c.z};
    const Vec3 tr{c.x + halfWidth, c.y + halfHeight, c.z}, tl{c.x - halfWidth, c.y + halfHeight, c.z};
    // Two triangles share the diagonal from bottom left to top right and have the same winding.
    // The texture's v is 0 at the bottom here, but at the top in DrawSprite3D.
    flBegin(GL_TRIANGLES);
    WhiteVertex(0, 0, bl);
    WhiteVertex(1, 0, br);
    WhiteVertex(1, 1, tr);
    flEnd();
    flBegin(GL_TRIANGLES);
    WhiteVertex(0, 0, bl);
    WhiteVertex(1, 1, tr);
    WhiteVertex(0, 1, tl);
    flEnd();
    return 0;
}

// Draws an upright sprite that stands on the given position: the point is the middle of its lower
// edge, not its centre. Width and height follow the texture's size, the scale and the x scale of
// the world matrix.
void CRenderView::DrawSprite3D(const Vec3& position, float scale, int texture, int, float angle, int alphaMode,
                               bool inViewSpace, Vec3* outViewPos)
{
    const Vec3 p = inViewSpace ? position : WorldToView(*this, position);
    // Handed out before anything is drawn, in view space in both cases.
    if (outViewPos != nullptr) *outViewPos = p;
    // The length of the matrix's first column is its x scale. It counts even when the position is
    // already in view space.
    const float xScale = Vec3Length({worldMatrix.at(0, 0), worldMatrix.at(1, 0), worldMatrix.at(2, 0)});
    const float s = scale * xScale;
    // Here w is half the width and h the full height: a 64 by 128 texture with s = 1 gives w = 16
    // and h = 64, so the sprite is 32 wide and 64 tall.
    const float w = static_cast<float>(flTexWidth(texture)) * s / 4;
    const float h = static_cast<float>(flTexHeight(texture)) * s / 2;
    flAlphaProcess(static_cast<char>(alphaMode));
    if (alphaMode == 1) flAlphaRatio(0.2f, 0.4f);
    BindTexture(texture);
    const float ca = std::cos(angle), sa = std::sin(angle);
    // Turns each corner about the foot point, with the angle in radians. A quarter turn takes the
    // top right offset (w, h) to (-h, w).
    const Vec3 tr = angle != 0 ? Vec3{p.x + w * ca - h * sa, p.y + h * ca + w * sa, p.z} : Vec3{p.x + w, p.y + h, p.z};
    const Vec3 tl = angle != 0 ? Vec3{p.x - w * ca - h * sa, p.y + h * ca - w * sa, p.z} : Vec3{p.x - w, p.y + h, p.z};
    const Vec3 bl = angle != 0 ? Vec3{p.x - w * ca, p.y - w * sa, p.z} : Vec3{p.x - w, p.y, p.z};
    const Vec3 br = angle != 0 ? Vec3{p.x + w * ca, p.y + w * sa, p.z} : Vec3{p.x + w, p.y, p.z};
    // The foot is 0.2 darker than the top and stops at black: a light level of 0.9 gives 0.7
    // below, and 0.1 gives 0.
    const float top = lightLevel, bottom = std::max(lightLevel - 0.2f, 0.0f);
    flBegin(GL_QUADS);
    flTexCoord2f(1, 0), flColor3f(top, top, top), Vertex(tr);
    flTexCoord2f(0, 0), flColor3f(top, top, top), Vertex(tl);
    flTexCoord2f(0, 1), flColor3f(bottom, bottom, bottom), Vertex(bl);
    flTexCoord2f(1, 1), flColor3f(bottom, bottom, bottom), Vertex(br);
    flEnd();
    // The alpha mode is renderer state, so it goes back to 0 for whatever is drawn next.
    flAlphaProcess(0);
}

void CRenderView::DrawTexturedQuad(const Vec3 corners[4], int texture, float grey, int alphaMode)
{
    // The caller's corner order has to match this one, which goes round the picture from (0, 0) by
    // way of (0, 1). The corners are in model space.
    static const float kUv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    flAlphaProcess(static_cast<char>(alphaMode));
    BindTexture(texture);
    flBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        flTexCoord2f(kUv[i][0], kUv[i][1]);
        flColor3f(grey, grey, grey);
        Vertex(WorldToView(*this, corners[i]));
    }
    flEnd();
    flAlphaProcess(0);
}

void CRenderView::DrawBlobShadow(const float box[6], const Matrix4x4& matrix)
{
    // A minimum above the maximum marks an empty box.
    if (box[0] > box[3] || shadowTexture < 0) return;
    Matrix4x4 shrink = Matrix4x4::Identity();
    // The shrinking comes before the matrix and is about the model's origin, not the middle of the
    // box: x from 10 to 20 becomes 8 to 16.
    shrink.at(0, 0) = shrink.at(1, 1) = 0.8f;
    Matrix4x4 m;
    MatrixMultiply4(m, shrink, matrix); // matrix x shrink
    auto corner = [&](float x, float y) {
        Vec3 w;
        TransformPoint(w, Vec3{x, y, box[2]}, m);
        // Whatever height the matrix gives is replaced, so the shadow lies flat, one unit above
        // the plane and clear of its depth.
        w.z = shadowPlaneZ + 1;
        return SpriteToView(*this, w);
    };
    const Vec3 minMin = corner(box[0], box[1]), maxMin = corner(box[3], box[1]);
    const Vec3 maxMax = corner(box[3], box[4]), minMax = corner(box[0], box[4]);
    // The shadow texture is drawn in its own colours: this renderer has no current
    // colour to draw it in.
    BindTexture(shadowTexture);
    flBegin(GL_TRIANGLES);
    WhiteVertex(1, 0, maxMin);
    WhiteVertex(1, 1, maxMax);
    WhiteVertex(0, 0, minMin);
    flEnd();
    flBegin(GL_TRIANGLES);
    WhiteVertex(0, 0, minMin);
    WhiteVertex(1, 1, maxMax);
    WhiteVertex(0, 1, minMax);
    flEnd();
}

namespace {

// The colour channels of a packed colour go to the renderer as values 0 to 255: any
// channel that is not zero comes out at full strength.
struct LineColour {
    // The lowest byte is r: 0x00FF8000 gives r = 0, g = 128 and b = 255.
    float r, g, b;
    explicit LineColour(DWORD packed)
        : r(static_cast<float>(packed & 0xFF)), g(static_cast<float>((packed >> 8) & 0xFF)),
          b(static_cast<float>((packed >> 16) & 0xFF))
    {
    }
};

// One world-space line; the renderer draws each begin/end as one shape.
void WorldLine(const CRenderView& rv, const Vec3& from, const Vec3& to, const LineColour& c)
{
    flBegin(6913);
    flColor3f(c.r, c.g, c.b);
    Vertex(SpriteToView(rv, from));
    flColor3f(c.r, c.g, c.b);
    Vertex(SpriteToView(rv, to));
    flEnd();
}

// A box's edge is ruled at most this often: a huge box costs no more than one of a
// thousand units at the usual ten-unit cell.
constexpr int kMaxGridSteps = 100;

// Lines parallel to `along` on the face spanned from `corner` by `across` and `along`,
// every `cell` units across from the corner, the far border included.
void RuleFace(const CRenderView& rv, const Vec3& corner, const Vec3& across, const Vec3& along, float cell,
              const LineColour& c)
{
    const float length = Vec3Length(across);
    auto lineAt = [&](float fraction) {
        Vec3 from, to;
        VectorScaleAdd(corner, fraction, across, from);
        Vec3Add(from, along, to);
        WorldLine(rv, from, to, c);
    };
    lineAt(0);
    // A face without width gets its first line and nothing more; the fractions below would divide
    // by zero.
    if (!(length > 0)) return;
    if (cell > 0) {
        // A length of 2000 with cells of 10 would need 200 steps, so the cell grows to 20.
        if (length / cell > kMaxGridSteps) cell = length / kMaxGridSteps;
        // The strict comparison leaves the far border to lineAt(1), so it is not ruled twice. A
        // length of 25 with cells of 10 gives lines at 0, 10, 20 and 25.
        for (int n = 1; static_cast<float>(n) * cell < length; ++n) lineAt(static_cast<float>(n) * cell / length);
    }
    lineAt(1);
}

} // namespace

void CRenderView::DrawSelectionBrackets(const float box[12], float tickLength, DWORD packedColour)
{
    const Vec3 origin{box[0], box[1], box[2]};
    const Vec3 edges[3] = {{box[3], box[4], box[5]}, {box[6], box[7], box[8]}, {box[9], box[10], box[11]}};
    const LineColour colour(packedColour);
    // Each bit of c adds one edge to the origin: corner 5 is the origin plus the first and third
    // edges.
    for (int c = 0; c < 8; ++c) {
        Vec3 corner = origin;
        for (int e = 0; e < 3; ++e) {
            if (c & (1 << e)) Vec3Add(corner, edges[e], corner);
        }
        for (int e = 0; e < 3; ++e) {
            const float length = Vec3Length(edges[e]);
            // An edge without length has no direction and would divide by zero below.
            if (length <= 0) continue;
            // The tick is a fraction of its edge, at most the whole of it. It points back along
            // the edge where the corner already includes it: a tick of 10 on an edge of 40 gives
            // 0.25 at the near end and -0.25 at the far end.
            const float along = std::min(tickLength, length) / length * ((c & (1 << e)) ? -1.0f : 1.0f);
            Vec3 end;
            VectorScaleAdd(corner, along, edges[e], end);
            WorldLine(*this, corner, end, colour);
        }
    }
}

void CRenderView::DrawGridBox(const float box[12], float cellSize, DWORD packedColour)
{
    const Vec3 origin{box[0], box[1], box[2]};
    const Vec3 edges[3] = {{box[3], box[4], box[5]}, {box[6], box[7], box[8]}, {box[9], box[10], box[11]}};
    const LineColour colour(packedColour);
    // The two faces across each edge, each ruled along both of its own edges.
    for (int k = 0; k < 3; ++k) {
        // The other two edges span the face: k = 1 takes the edges 2 and 0.
        const Vec3& a = edges[(k + 1) % 3];
        const Vec3& b = edges[(k + 2) % 3];
        for (int side = 0; side < 2; ++side) {
            Vec3 corner = origin;
            if (side) Vec3Add(corner, edges[k], corner);
            RuleFace(*this, corner, a, b, cellSize, colour);
            RuleFace(*this, corner, b, a, cellSize, colour);
        }
    }
}

void CRenderView::DrawTexturedMesh(int vertexCount, const Vec3* vertices, int triangleCount, const WORD* triangles,
                                   const float* uvs, int texture)
{
    if (vertexCount <= 0 || triangleCount <= 0 || !vertices || !triangles || !uvs) return;
    BindTexture(texture);
    for (int t = 0; t < triangleCount; ++t) {
        const WORD* tri = triangles + 3 * t;
        // A triangle with an index past the vertices is left out and the others are still drawn.
        // WORD has no sign, so the lower end needs no test.
        if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount) continue;
        flBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; ++k)
            WhiteVertex(uvs[2 * tri[k]], uvs[2 * tri[k] + 1], WorldToView(*this, vertices[tri[k]]));
        flEnd();
    }
}

void CRenderView::DrawShadedBox(const float box[6])
{
    static const int kTriangles[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 4, 5}, {0, 5, 1},
                                          {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};
    Vec3 corners[8];
    for (int c = 0; c < 8; ++c) {
        // Corners 0 to 3 go round the face at box[2] and 4 to 7 lie over them at box[5].
        // kTriangles relies on this numbering.
        const bool hx = c == 1 || c == 2 || c == 5 || c == 6, hy = c == 2 || c == 3 || c == 6 || c == 7;
        corners[c] = WorldToView(*this, Vec3{hx ? box[3] : box[0], hy ? box[4] : box[1], c >= 4 ? box[5] : box[2]});
    }
    flDisable(GL_TEXTURE_2D);
    for (int t = 0; t < 12; ++t) {
        // Each triangle gets its own grey, from 0.5 up to about 0.96, so that neighbouring faces
        // can be told apart without lighting.
        const float g = 0.5f + static_cast<float>(t) / 24.0f;
        flBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; ++k) {
            flColor(g, g, g);
            Vertex(corners[kTriangles[t][k]]);
        }
        flEnd();
    }
}

void CRenderView::DrawRect(int x, int y, int w, int h, DWORD colour)
{
    // The far corners lie at x + w and y + h: x = 5 with w = 10 ends at 15.
    const Vec3 a{static_cast<float>(x), static_cast<float>(y), 0},
        b{static_cast<float>(x + w), static_cast<float>(y), 0};
    const Vec3 c{static_cast<float>(x + w), static_cast<float>(y + h), 0},
        d{static_cast<float>(x), static_cast<float>(y + h), 0};
    DrawLine(a, b, colour);
    DrawLine(b, c, colour);
    DrawLine(c, d, colour);
    DrawLine(d, a, colour);
}

void DrawGroundSprite(int slot, const Vec3& position, float brightness, float size)
{
    const CRenderView* rv = g_renderView;
    // A slot whose image was not opened has the rendererId -1 and is skipped.
    if (rv == nullptr || slot < 0 || slot >= kTextureSlotCount || rv->textures[slot].rendererId == -1) return;
    Vec3 p;
    // The position goes through g_zCombinedTransform, not through the matrices of the render view,
    // so that transform has to be current when this is called.
    MatrixTransformPoint(position, g_zCombinedTransform, p);
    // Here hw is half the width and h the full height. At size 128, a 256 by 256 texture gives hw
    // = 64 and h = 128, so it stands 128 wide and 128 tall on the position.
    const float hw = static_cast<float>(flTexWidth(slot)) * size / 512;
    const float h = static_cast<float>(flTexHeight(slot)) * size / 256;
    const float bottom = std::max(brightness - 0.2f, 0.0f);
    rv->BindTexture(slot);
    flBegin(GL_QUADS);
    flTexCoord2f(1, 0), flColor3f(brightness, brightness, brightness), Vertex(Vec3{p.x + hw, p.y + h, p.z});
    flTexCoord2f(0, 0), flColor3f(brightness, brightness, brightness), Vertex(Vec3{p.x - hw, p.y + h, p.z});
    flTexCoord2f(0, 1), flColor3f(bottom, bottom, bottom), Vertex(Vec3{p.x - hw, p.y, p.z});
    flTexCoord2f(1, 1), flColor3f(bottom, bottom, bottom), Vertex(Vec3{p.x + hw, p.y, p.z});
    flEnd();
}

// The brightness argument is ignored; the render view's light level takes its place.
void DrawGroundSpriteLit(int slot, const Vec3& position, float, float size)
{
    if (g_renderView != nullptr) DrawGroundSprite(slot, position, g_renderView->lightLevel, size);
}

SpriteEffect* SpriteEffects() { return g_effects; }

void AddSpriteEffect(BYTE kind, BYTE texture, const Vec3& position, WORD frames)
{
    // Takes the first free entry. When the table is full the new effect is dropped, and one added
    // with 0 frames leaves its entry free.
    for (SpriteEffect& e : g_effects) {
        if (e.framesLeft == 0) {
            e = SpriteEffect{kind, texture, position, frames};
            return;
        }
    }
}

void TickSpriteEffects()
{
    for (SpriteEffect& e : g_effects) {
        // Entries at 0 are left alone, as 0 means free and must not wrap round.
        if (e.framesLeft > 0) --e.framesLeft;
    }
}

// Draws without ageing the entries: a kind 4 effect shows on each call until TickSpriteEffects has
// counted it down. Kinds other than 0 and 4 draw nothing here but hold their entry until they run
// out.
void DrawSpriteEffects()
{
    CRenderView* rv = g_renderView;
    if (rv == nullptr) return;
    for (SpriteEffect& e : g_effects) {
        if (e.framesLeft == 0) continue;
        if (e.kind == 4) {
            DrawGroundSpriteLit(e.texture, e.position, 0, 128);
        } else if (e.kind == 0) {
            // A kind 0 effect is drawn in one call and then gives up its entry, whatever its frame
            // count. It goes once into the buffer selected at that moment and once into the back
            // buffer, and the primary buffer is left selected afterwards.
            e.framesLeft = 0;
            DrawGroundSpriteLit(e.texture, e.position, 0, 128);
            rv->SelectBack();
            DrawGroundSpriteLit(e.texture, e.position, 0, 128);
            rv->SelectPrimary();
        }
    }
}
