// The small vector sums the brain's files share: conversions between the record's
// Vec3 and the creature code's Vector, distances, the dot product and unit vectors.
#pragma once

#include "app/Maths.h"
#include "creatures/Vector.h"

namespace brainmaths {

inline Vector ToVector(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec3(const Vector& v) { return {v.x, v.y, v.z}; }
inline float Distance(const Vector& a, const Vector& b) { return (a - b).Length(); }
inline float Distance2D(const Vector& a, const Vector& b) { return Vector(b.x - a.x, b.y - a.y, 0).Length(); }
inline float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The unit vector, or `otherwise` for the zero vector.
inline Vector Normalised(const Vector& v, const Vector& otherwise = {})
{
    const float l = v.Length();
    return l > 0 ? v * (1.0f / l) : otherwise;
}
// The 2D unit direction from a to b; zero when they coincide.
inline Vector Flat(const Vector& a, const Vector& b) { return Normalised({b.x - a.x, b.y - a.y, 0}); }

} // namespace brainmaths
