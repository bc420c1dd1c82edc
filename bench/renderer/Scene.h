// Geometry shared by the renderer's benchmarks and the Mesa reference, so both draw
// the same work.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace rbench {

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;
// The projection both renderers use: 45 degrees, 4:3, near 10, far 1000.
inline constexpr float kNear = 10.0f;
inline constexpr float kFar = 1000.0f;
inline const float kTop = static_cast<float>(std::tan(45.0 * 3.14159265358979 / 360.0) * 10.0);
inline const float kRight = kTop * 4.0f / 3.0f;

struct Vertex {
    float x, y, z, s, t, r, g, b;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices; // triangles
};

// A grid of cols x rows vertices with `step` view units between them, two triangles per
// cell, wound counter-clockwise on the screen.
inline Mesh Grid(int cols, int rows, float x0, float y0, float z, float step)
{
    Mesh m;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const float shade = 0.5f + 0.5f * static_cast<float>((i + j) % 2);
            m.vertices.push_back({x0 + i * step, y0 - j * step, z, static_cast<float>(i) / (cols - 1),
                                  static_cast<float>(j) / (rows - 1), shade, shade, shade});
        }
    }
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i + 1 < cols; ++i) {
            const auto a = static_cast<std::uint16_t>(j * cols + i), b = static_cast<std::uint16_t>(a + cols);
            const auto c = static_cast<std::uint16_t>(a + 1), d = static_cast<std::uint16_t>(b + 1);
            // (a, b, c): top-left, bottom-left, top-right.
            m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
        }
    }
    return m;
}

// A model of 800 triangles: a 21 x 21 grid (800 triangles) bent into a dome.
inline Mesh Model(float cx, float cy, float cz, float size)
{
    Mesh m = Grid(21, 21, cx - size / 2, cy + size / 2, cz, size / 20);
    for (Vertex& v : m.vertices) {
        const float dx = (v.x - cx) / size, dy = (v.y - cy) / size;
        v.z += size * 0.5f * (1.0f - 2.0f * (dx * dx + dy * dy));
    }
    return m;
}

// Texels in RGB, multiples of 4, a checker with a keyed corner.
inline std::vector<std::uint8_t> Checker(int size, bool keyedCorner = false)
{
    std::vector<std::uint8_t> t(static_cast<std::size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &t[(static_cast<std::size_t>(y) * size + x) * 3];
            const bool a = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = a ? 200 : 60, p[1] = a ? 160 : 60, p[2] = a ? 40 : 180;
            if (keyedCorner && x < size / 4 && y < size / 4) {
                p[0] = 1, p[1] = 0, p[2] = 0;
            }
        }
    }
    return t;
}

} // namespace rbench
