// A builder of item and scenery models from boxes, upright cylinders, frustums,
// balls, gable roofs and flat panels, measured in centimetres; each writer sets the
// file units per centimetre of the scale its models are loaded at.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "SampleFurnitureModels.h"
#include "SampleModels.h"

namespace sampledata {

// A model put together from boxes, upright cylinders and balls, measured in
// centimetres from the middle of its foot print on the floor; +y is its back.
struct Model {
    ZWriteMesh mesh;
    // File units per centimetre: the scale the game loads the model at, inverted.
    float K = kItemModelUnitsPerCm;

    int Paint(std::uint8_t r, std::uint8_t g, std::uint8_t b, const char* name)
    {
        ZWriteMaterial m;
        m.red = r, m.green = g, m.blue = b;
        m.name = name;
        mesh.materials.push_back(m);
        return static_cast<int>(mesh.materials.size()) - 1;
    }
    int Texture(const char* file)
    {
        ZWriteMaterial m;
        m.texture = file;
        m.name = std::string(file).substr(0, std::string(file).find('.'));
        mesh.materials.push_back(m);
        return static_cast<int>(mesh.materials.size()) - 1;
    }
    void Add(ZWriteObject o, float x, float y, float sx = 1, float sy = 1)
    {
        for (std::size_t v = 0; v + 2 < o.vertices.size(); v += 3) {
            o.vertices[v] = o.vertices[v] * sx + x * K;
            o.vertices[v + 1] = o.vertices[v + 1] * sy + y * K;
        }
        mesh.objects.push_back(std::move(o));
    }
    // width (x) by depth (y) by height, its bottom at z.
    void Box(float w, float d, float h, float x, float y, float z, int material)
    {
        Add(BoxObject(w * K, d * K, h * K, z * K, material, !mesh.materials[std::size_t(material)].texture.empty()), x,
            y);
    }
    void Column(float radius, float h, float x, float y, float z, int material, int sides = 12)
    {
        Add(CylinderObject(radius * K, h * K, z * K, sides, material, true), x, y);
    }
    // A ball, stretched along x and y by sx and sy.
    void Ball(float radius, float x, float y, float zCentre, int material, float sx = 1, float sy = 1)
    {
        Add(SphereObject(radius * K, zCentre * K, 8, 10, material), x, y, sx, sy);
    }
    // A rectangle standing on the floor line from (x0, y0) to (x1, y1), from z0 up to
    // z1, seen only from the right of that line (its back face is never drawn), moved
    // `inset` towards the side it is seen from. Its corners are where they are: the
    // room shells give world places.
    void Panel(float x0, float y0, float x1, float y1, float z0, float z1, int material, float inset = 0)
    {
        const float len = std::hypot(x1 - x0, y1 - y0);
        const float nx = (y1 - y0) / len * inset, ny = -(x1 - x0) / len * inset;
        ZWriteObject o;
        o.name = "panel";
        for (const auto& [x, y, z] :
             {std::array{x0, y0, z0}, std::array{x1, y1, z0}, std::array{x1, y1, z1}, std::array{x0, y0, z1}})
            for (float v : {(x + nx) * K, (y + ny) * K, z * K}) o.vertices.push_back(v);
        o.faces.push_back({0, 1, 2, 0, material});
        o.faces.push_back({0, 2, 3, 0, material});
        mesh.objects.push_back(std::move(o));
    }
    void Legs(float w, float d, float h, float thick, int material)
    {
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                Box(thick, thick, h, sx * (w - thick) / 2, sy * (d - thick) / 2, 0, material);
    }
    // An upright frustum of `sides` faces from radius r0 at z up to r1 at z + h (r1 0:
    // a cone, 4 sides: a pyramid), its top closed. A frustum's sides are smooth, each
    // corner lit by the normal of the round surface there; a cone's or a pyramid's sides
    // meet at a point and are lit flat, each by its own face, as roof slopes are.
    void Frustum(float r0, float r1, float h, float x, float y, float z, int material, int sides = 10)
    {
        ZWriteObject o;
        o.name = "frustum";
        constexpr float kTurn = 6.2831853f;
        const float start = sides == 4 ? kTurn / 8 : 0; // a pyramid square to the axes
        const bool smooth = r1 > 0;
        const float slope = std::hypot(h, r0 - r1);
        for (int i = 0; i < sides; ++i) {
            const float a = start + kTurn * static_cast<float>(i) / static_cast<float>(sides);
            for (const auto& [r, zz] : {std::array{r0, z}, std::array{r1, z + h}}) {
                for (float v : {(x + r * std::cos(a)) * K, (y + r * std::sin(a)) * K, zz * K}) o.vertices.push_back(v);
                if (smooth)
                    for (float v : {std::cos(a) * h / slope, std::sin(a) * h / slope, (r0 - r1) / slope})
                        o.normals.push_back(v);
            }
        }
        for (float v : {x * K, y * K, (z + h) * K}) o.vertices.push_back(v);
        const int top = sides * 2;
        if (smooth) o.normals.insert(o.normals.end(), {0, 0, 1});
        for (int i = 0; i < sides; ++i) {
            const int b0 = 2 * i, t0 = b0 + 1, b1 = 2 * ((i + 1) % sides), t1 = b1 + 1;
            if (!smooth) {
                o.faces.push_back({b0, b1, t1, 0, material});
                continue;
            }
            o.faces.push_back({b0, b1, t1, 1, material, 0, 0, 0, b0, b1, t1});
            o.faces.push_back({b0, t1, t0, 1, material, 0, 0, 0, b0, t1, t0});
            o.faces.push_back({t0, t1, top, 1, material, 0, 0, 0, top, top, top});
        }
        mesh.objects.push_back(std::move(o));
    }
    // A gable roof over a w (x) by d (y) plan from z up to the ridge at z + h, the
    // ridge along x; the gable ends are closed.
    void Gable(float w, float d, float h, float x, float y, float z, int material)
    {
        ZWriteObject o;
        o.name = "roof";
        const float hx = w / 2, hy = d / 2;
        const float corners[6][3] = {{-hx, -hy, z}, {hx, -hy, z},    {hx, hy, z},
                                     {-hx, hy, z},  {-hx, 0, z + h}, {hx, 0, z + h}};
        for (const auto& c : corners)
            for (float v : {(x + c[0]) * K, (y + c[1]) * K, c[2] * K}) o.vertices.push_back(v);
        // Counter-clockwise seen from outside: the front and back slopes, the two ends.
        for (const auto& f : {std::array{0, 1, 5}, std::array{0, 5, 4}, std::array{2, 3, 4}, std::array{2, 4, 5},
                              std::array{1, 2, 5}, std::array{3, 0, 4}})
            o.faces.push_back({f[0], f[1], f[2], 0, material});
        mesh.objects.push_back(std::move(o));
    }
    // A leaf point for the tree drawing: an object of its own in pure green whose first
    // vertex is the point; the triangle is a centimetre across.
    void Marker(float x, float y, float z)
    {
        if (marker < 0) {
            ZWriteMaterial m;
            m.red = 0, m.green = 255, m.blue = 0;
            m.name = "marker";
            mesh.materials.push_back(m);
            marker = static_cast<int>(mesh.materials.size()) - 1;
        }
        ZWriteObject o = MarkerObject(x * K, y * K, z * K, marker);
        for (std::size_t v = 3; v < o.vertices.size(); ++v)
            o.vertices[v] = o.vertices[v % 3] + (o.vertices[v] - o.vertices[v % 3]) * K / 20;
        mesh.objects.push_back(std::move(o));
    }
    int marker = -1;
};

} // namespace sampledata
