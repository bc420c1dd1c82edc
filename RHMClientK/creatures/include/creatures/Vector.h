// Three floats for the creature code's positions, directions, sizes and speeds. A
// plain value; the world's vertical axis is z.
#pragma once

#include <cmath>

struct Vector {
    // Every member starts at 0, also in arrays of vectors.
    Vector() = default;
    Vector(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    Vector operator+(const Vector& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vector operator-(const Vector& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vector operator*(float s) const { return {x * s, y * s, z * s}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    float x = 0, y = 0, z = 0;
};
static_assert(sizeof(Vector) == 12);
