// What the object tree's drawing and picking need of the render context and of an
// object's graphic tree: one narrow seam, so the tree rules can be checked against a
// recording view and the world binds the real render context behind it.
#pragma once

#include "app/Collision.h"
#include "app/Maths.h"
#include "objects/TraceQuery.h"

class CYGraphicObject;

class IObjectView {
public:
    virtual ~IObjectView() = default;
    // True while the per-frame layer (not the static background) is drawn.
    virtual bool IsDrawingPrimary() const = 0;
    virtual bool IsBoxVisible(const OrientedBox& box) const = 0;
    virtual bool IsSphereVisible(const BoxBounds& box) const = 0;
    // The light-override flag: set while an unlit object draws.
    virtual bool GetRedrawFlag() const = 0;
    virtual void SetRedrawFlag(bool on) = 0;
    // The night-darkness level.
    virtual float GetDarkness() const = 0;
    virtual void SetDarkness(float level) = 0;
    // Blend mode 1 with the two factors, or blending off.
    virtual void SetAlphaBlend(bool on, float source, float dest) = 0;
    virtual void RenderGraphic(CYGraphicObject& graphic) = 0;
    // What drawing the graphic would leave in it (its animation moved on by the frame's
    // time), with nothing drawn: for objects out of view, whose creatures must keep
    // their wing beat's pace while the camera looks elsewhere.
    virtual void AdvanceGraphic(CYGraphicObject& graphic) = 0;
    virtual void PickGraphic(CYGraphicObject& graphic, TraceQuery& trace) = 0;
    // The local matrix of the graphic's root node.
    virtual Matrix4x4 GraphicRootMatrix(const CYGraphicObject& graphic) const = 0;
    // A wire-grid box (the highlight of a selected item).
    virtual void DrawGridBox(const OrientedBox& box, float cellSize, DWORD colour) = 0;
    // The ground shadow under box (in the frame of matrix), on the plane at height z.
    virtual void DrawGroundShadow(const BoxBounds& box, const Matrix4x4& matrix, float z) = 0;
    // True when the whole box lies behind what is drawn already.
    virtual bool IsBoxOccludedFront(const OrientedBox& box) const = 0;
    // Camera-facing pictures: a sprite standing on a world point (size 1.0 is the
    // picture's own size), a rectangle of half sizes around a point (nothing above the
    // half-size limit), and a flat textured square given by its corners.
    virtual void DrawSprite3D(const Vec3& position, float size, LONG texture, float alpha) = 0;
    virtual void DrawBillboard(const Vec3& centre, float halfWidth, float halfHeight, LONG texture,
                               float maxHalfSize) = 0;
    virtual void DrawTexturedQuad(const Vec3* corners, LONG texture, float grey, int alphaMode) = 0;
    // Pictures added onto what is drawn (glows, smoke), depth writes off; or back to
    // plain drawing with depth writes.
    virtual void SetAdditiveBlend(bool on) = 0;
    // The depth of a world point in view space (negative in front of the eye); false
    // when the view cannot tell.
    virtual bool ViewDepth(const Vec3& p, float& z) const = 0;
    // The screen position of a world point; false (and -1, -1) when off screen.
    virtual bool Project(const Vec3& p, int& x, int& y) const = 0;
};

// A view that draws nothing: without a render context (everything out of view,
// nothing hit), or for measuring the tree's own work (everything in view).
class NullObjectView : public IObjectView {
public:
    explicit NullObjectView(bool everythingInView = false) : m_inView(everythingInView) {}
    bool IsDrawingPrimary() const override { return m_inView; }
    bool IsBoxVisible(const OrientedBox&) const override { return m_inView; }
    bool IsSphereVisible(const BoxBounds&) const override { return m_inView; }
    bool GetRedrawFlag() const override { return false; }
    void SetRedrawFlag(bool) override {}
    float GetDarkness() const override { return 0; }
    void SetDarkness(float) override {}
    void SetAlphaBlend(bool, float, float) override {}
    void RenderGraphic(CYGraphicObject&) override {}
    // Nothing is drawn here, so nothing moves on either.
    void AdvanceGraphic(CYGraphicObject&) override {}
    void PickGraphic(CYGraphicObject&, TraceQuery&) override {}
    Matrix4x4 GraphicRootMatrix(const CYGraphicObject&) const override { return Matrix4x4::Identity(); }
    void DrawGridBox(const OrientedBox&, float, DWORD) override {}
    void DrawGroundShadow(const BoxBounds&, const Matrix4x4&, float) override {}
    // Nothing is drawn, so nothing hides a box.
    bool IsBoxOccludedFront(const OrientedBox&) const override { return false; }
    void DrawSprite3D(const Vec3&, float, LONG, float) override {}
    void DrawBillboard(const Vec3&, float, float, LONG, float) override {}
    void DrawTexturedQuad(const Vec3*, LONG, float, int) override {}
    void SetAdditiveBlend(bool) override {}
    // Without an eye there is no depth and no screen position.
    bool ViewDepth(const Vec3&, float& z) const override
    {
        z = 0;
        return false;
    }
    bool Project(const Vec3&, int& x, int& y) const override
    {
        x = y = -1;
        return false;
    }

private:
    bool m_inView = false;
};
