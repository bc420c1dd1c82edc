// The one recording object view of the tests, benchmarks and fuzz targets: what the
// object tree asks of the render context. State changes go to `calls`, pictures to
// `draws` (one line each), picks to `picks`; answers come from public fields. A
// benchmark turns `record` off so that a long run keeps no lines, and reads the
// counters instead.
#pragma once

#include <cstdarg>
#include <cstdio>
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
        return allVisible || box.origin.x + box.edgeA.x + box.edgeB.x + box.edgeC.x >= visibleFromX;
    }
    bool IsSphereVisible(const BoxBounds& box) const override
    {
        return allVisible || (box.max.x >= visibleFromX && box.min.x <= box.max.x);
    }
    bool GetRedrawFlag() const override { return redraw; }
    void SetRedrawFlag(bool on) override
    {
        redraw = on;
        Call(on ? "redraw on" : "redraw off");
    }
    float GetDarkness() const override { return darkness; }
    void SetDarkness(float level) override
    {
        darkness = level;
        if (record) calls.push_back("dark " + std::to_string(static_cast<int>(level * 10)));
    }
    void SetAlphaBlend(bool on, float s, float d) override
    {
        if (record)
            calls.push_back(on ? "blend " + std::to_string(static_cast<int>(s * 10)) + "/" +
                                     std::to_string(static_cast<int>(d * 10))
                               : "blend off");
    }
    void SetAdditiveBlend(bool on) override { Call(on ? "additive" : "additive off"); }
    void RenderGraphic(CYGraphicObject& g) override
    {
        ++rendered;
        if (record) calls.push_back(std::string("render ") + g.name);
        if (onRender) onRender(g);
    }
    // Moves the graphic's animation on as the real view does, so that tests can follow
    // the frames of models out of view.
    void AdvanceGraphic(CYGraphicObject& g) override
    {
        if (record) calls.push_back(std::string("advance ") + g.name);
        g.Animate(Matrix4x4::Identity());
    }
    void PickGraphic(CYGraphicObject& g, TraceQuery& trace) override
    {
        ++picked;
        if (record) picks.push_back(g.name);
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
        if (record) calls.push_back("grid " + std::to_string(static_cast<int>(cell)) + " " + std::to_string(colour));
    }

    // ---- pictures: one line each in `draws`, positions and sizes as whole numbers ----
    void DrawGroundShadow(const BoxBounds& box, const Matrix4x4&, float z) override
    {
        Draw("shadow %d..%d at z %d", static_cast<int>(box.min.x), static_cast<int>(box.max.x), static_cast<int>(z));
    }
    void DrawSprite3D(const Vec3& p, float size, LONG texture, float alpha) override
    {
        Draw("sprite %d,%d,%d size %g tex %ld alpha %g", static_cast<int>(p.x), static_cast<int>(p.y),
             static_cast<int>(p.z), static_cast<double>(size), static_cast<long>(texture), static_cast<double>(alpha));
    }
    void DrawBillboard(const Vec3& c, float halfWidth, float halfHeight, LONG texture, float limit) override
    {
        Draw("billboard %d,%d,%d %gx%g tex %ld limit %g", static_cast<int>(c.x), static_cast<int>(c.y),
             static_cast<int>(c.z), static_cast<double>(halfWidth), static_cast<double>(halfHeight),
             static_cast<long>(texture), static_cast<double>(limit));
    }
    void DrawTexturedQuad(const Vec3* c, LONG texture, float grey, int alphaMode) override
    {
        Draw("quad %d,%d..%d,%d z %d tex %ld grey %g mode %d", static_cast<int>(c[0].x), static_cast<int>(c[0].y),
             static_cast<int>(c[2].x), static_cast<int>(c[2].y), static_cast<int>(c[0].z), static_cast<long>(texture),
             static_cast<double>(grey), alphaMode);
    }

    // ---- answers ----
    bool IsBoxOccludedFront(const OrientedBox&) const override { return occludedFront; }
    // A point lies on screen at `screen` (or nowhere: false and -1, -1) ...
    bool Project(const Vec3&, int& x, int& y) const override
    {
        x = onScreen ? screenX : -1;
        y = onScreen ? screenY : -1;
        return onScreen;
    }
    // ... and at `depth` in view space when `knowsDepth`.
    bool ViewDepth(const Vec3&, float& z) const override
    {
        z = knowsDepth ? depth : 0;
        return knowsDepth;
    }

    bool record = true;
    bool primary = true;
    bool redraw = false;
    float darkness = 0.5f;
    float visibleFromX = 0;
    bool allVisible = false; // every box and sphere in view, whatever visibleFromX says
    bool occludedFront = false;
    bool onScreen = false;
    int screenX = 0, screenY = 0;
    bool knowsDepth = false;
    float depth = 0;
    long long rendered = 0, picked = 0;
    std::vector<std::string> calls;
    std::vector<std::string> draws;
    std::vector<std::string> picks;
    void (*onRender)(CYGraphicObject&) = nullptr;

private:
    void Call(const char* line)
    {
        if (record) calls.push_back(line);
    }
    __attribute__((format(printf, 2, 3))) void Draw(const char* format, ...)
    {
        if (!record) return;
        char line[160];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        draws.push_back(line);
    }
};
