/*
 * Passes scene objects' requests for drawing, picking and visibility to one render view, m_rv,
 * flattening vector structs into the plain float arrays it takes. The two blend setters bypass
 * m_rv and change graphics state directly, so that state outlives the call: whoever switches
 * blending on has to switch it off again, or later draws inherit it.
 */
#include "objects/RenderViewObjectView.h"

#include <tarvofl/tarvofl.h>

#include "world/GraphicObject.h"
#include "world/RenderView.h"

bool RenderViewObjectView::IsDrawingPrimary() const { return m_rv.IsDrawingPrimary(); }

bool RenderViewObjectView::IsBoxVisible(const OrientedBox& b) const
{
    const float box[12] = {b.origin.x, b.origin.y, b.origin.z, b.edgeA.x, b.edgeA.y, b.edgeA.z,
                           b.edgeB.x,  b.edgeB.y,  b.edgeB.z,  b.edgeC.x, b.edgeC.y, b.edgeC.z};
    return m_rv.IsBoxVisible(box);
}

bool RenderViewObjectView::IsSphereVisible(const BoxBounds& b) const
{
    const float box[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
    return m_rv.IsSphereVisible(box);
}

// The redraw flag has no storage of its own: it is the renderer's unlit state, so changing either
// one changes both.
bool RenderViewObjectView::GetRedrawFlag() const { return m_rv.IsUnlit(); }

void RenderViewObjectView::SetRedrawFlag(bool on)
{
    if (on) m_rv.SetUnlit();
    else m_rv.ClearUnlit();
}

float RenderViewObjectView::GetDarkness() const { return m_rv.shadeLevel; }
void RenderViewObjectView::SetDarkness(float level) { m_rv.shadeLevel = level; }

void RenderViewObjectView::SetAlphaBlend(bool on, float source, float dest)
{
    if (on) {
        flAlphaProcess(1);
        flAlphaRatio(source, dest);
    } else {
        flAlphaProcess(0);
    }
}

void RenderViewObjectView::SetAdditiveBlend(bool on)
{
    if (on) {
        // Depth writes stop while blending is on, so a blended surface does not hide what is drawn
        // behind it later. No blend function is chosen here; the one already current applies.
        flDepthMask(0);
        flEnable(GL_BLEND);
    } else {
        flDisable(GL_BLEND);
        flDepthMask(1);
    }
}

void RenderViewObjectView::RenderGraphic(CYGraphicObject& graphic) { graphic.Render(m_rv); }
void RenderViewObjectView::AdvanceGraphic(CYGraphicObject& graphic) { graphic.Animate(m_rv.worldMatrix); }
void RenderViewObjectView::PickGraphic(CYGraphicObject& graphic, TraceQuery& trace) { graphic.Pick(trace); }

Matrix4x4 RenderViewObjectView::GraphicRootMatrix(const CYGraphicObject& graphic) const
{
    // Identity is the result for a graphic that is not a node, so callers can use the matrix
    // without a check.
    Matrix4x4 m = Matrix4x4::Identity();
    if (const CYNode* root = AsNode(&graphic)) root->GetLocalMatrix(m);
    return m;
}

void RenderViewObjectView::DrawGroundShadow(const BoxBounds& b, const Matrix4x4& matrix, float z)
{
    const float box[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
    // The height travels through a field of m_rv, not as an argument, so it must be set before the
    // draw call. It stays set afterwards.
    m_rv.shadowPlaneZ = z;
    m_rv.DrawBlobShadow(box, matrix);
}

void RenderViewObjectView::DrawGridBox(const OrientedBox& b, float cellSize, DWORD colour)
{
    const float box[12] = {b.origin.x, b.origin.y, b.origin.z, b.edgeA.x, b.edgeA.y, b.edgeA.z,
                           b.edgeB.x,  b.edgeB.y,  b.edgeB.z,  b.edgeC.x, b.edgeC.y, b.edgeC.z};
    m_rv.DrawGridBox(box, cellSize, colour);
}

bool RenderViewObjectView::Project(const Vec3& p, int& x, int& y) const { return m_rv.Project(p, x, y); }

bool RenderViewObjectView::IsBoxOccludedFront(const OrientedBox& b) const
{
    const float box[12] = {b.origin.x, b.origin.y, b.origin.z, b.edgeA.x, b.edgeA.y, b.edgeA.z,
                           b.edgeB.x,  b.edgeB.y,  b.edgeB.z,  b.edgeC.x, b.edgeC.y, b.edgeC.z};
    return m_rv.IsBoxUnoccludedFront(box); // true: every corner lies behind what is drawn
}

// Here alpha only selects the sprite mode: 1.0 or more gives 0, while 0.5 gives 1.
void RenderViewObjectView::DrawSprite3D(const Vec3& position, float size, LONG texture, float alpha)
{
    // Leaves are drawn opaque (alpha 1.0) with the renderer's plain sprite mode.
    m_rv.DrawSprite3D(position, size, static_cast<int>(texture), 0, 0.0f, alpha >= 1.0f ? 0 : 1, false, nullptr);
}

void RenderViewObjectView::DrawBillboard(const Vec3& centre, float halfWidth, float halfHeight, LONG texture,
                                         float maxHalfSize)
{
    m_rv.DrawBillboard(centre, halfWidth, halfHeight, static_cast<int>(texture), maxHalfSize);
}

void RenderViewObjectView::DrawTexturedQuad(const Vec3* corners, LONG texture, float grey, int alphaMode)
{
    m_rv.DrawTexturedQuad(corners, static_cast<int>(texture), grey, alphaMode);
}

bool RenderViewObjectView::ViewDepth(const Vec3& p, float& z) const
{
    Matrix4x4 view;
    m_rv.GetMatrix(1, view);
    Vec3 v;
    // TransformPoint reports success with 0. On failure z keeps the caller's old value, so it may
    // be read only after a true result.
    if (TransformPoint(v, p, view) != 0) return false;
    z = v.z;
    return true;
}
