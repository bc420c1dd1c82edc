// A view that records what the object tree asks of the render context.
#pragma once

#include <string>
#include <vector>

#include "objects/ObjectView.h"
#include "world/GraphicObject.h"

class RecordingObjectView : public IObjectView {
public:
    bool IsDrawingPrimary() const override { return primary; }
    bool IsBoxVisible(const OrientedBox& box) const override
    {
        // Visible when the box's corner lies on the positive x side.
        return box.origin.x + box.edgeA.x + box.edgeB.x + box.edgeC.x >= visibleFromX;
    }
    bool IsSphereVisible(const BoxBounds& box) const override { return box.max.x >= visibleFromX && box.min.x <= box.max.x; }
    bool GetRedrawFlag() const override { return redraw; }
    void SetRedrawFlag(bool on) override
    {
        redraw = on;
        calls.push_back(on ? "redraw on" : "redraw off");
    }
    float GetDarkness() const override { return darkness; }
    void SetDarkness(float level) override
    {
        darkness = level;
        calls.push_back("dark " + std::to_string(static_cast<int>(level * 10)));
    }
    void SetAlphaBlend(bool on, float s, float d) override
    {
        calls.push_back(on ? "blend " + std::to_string(static_cast<int>(s * 10)) + "/" + std::to_string(static_cast<int>(d * 10)) : "blend off");
    }
    void SetAdditiveBlend(bool on) override { calls.push_back(on ? "additive" : "additive off"); }
    void RenderGraphic(CYGraphicObject& g) override
    {
        calls.push_back(std::string("render ") + g.name);
        if (onRender) onRender(g);
    }
    // Moves the graphic's animation on as the real view does, so that tests can follow
    // the frames of models out of view.
    void AdvanceGraphic(CYGraphicObject& g) override
    {
        calls.push_back(std::string("advance ") + g.name);
        g.Animate(Matrix4x4::Identity());
    }
    void PickGraphic(CYGraphicObject& g, TraceQuery& trace) override
    {
        picks.push_back(g.name);
        if (g.boundsMax.x > 0) trace.nearest = g.boundsMax.x; // the test's hit fraction
    }
    Matrix4x4 GraphicRootMatrix(const CYGraphicObject& g) const override
    {
        Matrix4x4 m = Matrix4x4::Identity();
        m.at(0, 3) = g.boundsMin.x; // the test's translation
        return m;
    }

    void DrawGridBox(const OrientedBox&, float cell, DWORD colour) override
    {
        calls.push_back("grid " + std::to_string(static_cast<int>(cell)) + " " + std::to_string(colour));
    }

    bool primary = true;
    bool redraw = false;
    float darkness = 0.5f;
    float visibleFromX = 0;
    std::vector<std::string> calls;
    std::vector<std::string> picks;
    void (*onRender)(CYGraphicObject&) = nullptr;
};
