// The object tree's view over the real render context and graphic trees.
#pragma once

#include "objects/ObjectView.h"

// Adapter that lets object-tree code draw, cull, pick and project through IObjectView without
// knowing the renderer. Its one field is a reference to the render context, so two views over the
// same context share its state, such as the shade level: a value set through one is seen through
// the other.
class CRenderView;

class RenderViewObjectView : public IObjectView {
public:
    // Keeps only the reference: the render view must outlive this object.
    explicit RenderViewObjectView(CRenderView& rv) : m_rv(rv) {}
    bool IsDrawingPrimary() const override;
    bool IsBoxVisible(const OrientedBox& box) const override;
    bool IsSphereVisible(const BoxBounds& box) const override;
    bool GetRedrawFlag() const override;
    void SetRedrawFlag(bool on) override;
    // The night darkening is the render context's shade level.
    float GetDarkness() const override;
    void SetDarkness(float level) override;
    void SetAlphaBlend(bool on, float source, float dest) override;
    void SetAdditiveBlend(bool on) override;
    void RenderGraphic(CYGraphicObject& graphic) override;
    void AdvanceGraphic(CYGraphicObject& graphic) override;
    // The trace is passed by non-const reference, so a hit can be left in it for the caller.
    void PickGraphic(CYGraphicObject& graphic, TraceQuery& trace) override;
    // Returned by value: a later move of the graphic does not change a matrix already fetched.
    Matrix4x4 GraphicRootMatrix(const CYGraphicObject& graphic) const override;
    void DrawGridBox(const OrientedBox& box, float cellSize, DWORD colour) override;
    void DrawGroundShadow(const BoxBounds& box, const Matrix4x4& matrix, float z) override;
    bool Project(const Vec3& p, int& x, int& y) const override;
    bool ViewDepth(const Vec3& p, float& z) const override;
    bool IsBoxOccludedFront(const OrientedBox& box) const override;
    void DrawSprite3D(const Vec3& position, float size, LONG texture, float alpha) override;
    void DrawBillboard(const Vec3& centre, float halfWidth, float halfHeight, LONG texture, float maxHalfSize) override;
    // The pointer carries no count; the caller must supply every corner of the quad.
    void DrawTexturedQuad(const Vec3* corners, LONG texture, float grey, int alphaMode) override;

private:
    // Not owned, and being a reference it cannot be pointed at another render view later.
    CRenderView& m_rv;
};
