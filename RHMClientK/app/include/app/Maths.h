// Vector, matrix and quaternion maths shared by the world, the game objects and the
// collision code. Two matrix families live here and must not be mixed:
//  - the 3 x 4 family (studio models, skeletal animation): Matrix3x4, quaternions
//    stored (x, y, z, w), Euler angles in degrees or radians as each function says;
//  - the 4 x 4 family (graphic-object transforms, render context, collision):
//    Matrix4x4, quaternions stored (w, x, y, z), radians, HRESULT results.
// Matrices are row-major with the translation in the fourth column; points map as
// M p (column vectors).
#pragma once

#include <cmath>

#include "platform/Types.h"

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Matrix3x4 {
    float m[12] = {}; // (row r, column c) at 4r + c
    float& at(int r, int c) { return m[4 * r + c]; }
    float at(int r, int c) const { return m[4 * r + c]; }
};

struct Matrix4x4 {
    float m[16] = {}; // (row r, column c) at 4r + c
    float& at(int r, int c) { return m[4 * r + c]; }
    float at(int r, int c) const { return m[4 * r + c]; }
    static Matrix4x4 Identity();
};

// (x, y, z, w): the 3 x 4 family's quaternion.
struct QuatXYZW {
    float x = 0, y = 0, z = 0, w = 1;
};
// (w, x, y, z): the 4 x 4 family's quaternion.
struct QuatWXYZ {
    float w = 1, x = 0, y = 0, z = 0;
};

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr float kInv360 = 0.0027777778f;

// ---- vectors ----
// In line, with the distances below: the lighting and flocking loops take them for every
// vertex and every mate. Written once here so that every caller rounds alike.
inline float Vec3Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// The distance between two points: the length of their difference.
inline float Vec3Distance(const Vec3& a, const Vec3& b) { return Vec3Length({a.x - b.x, a.y - b.y, a.z - b.z}); }
// The same on the ground plane (x, y), the height ignored: how far apart two things
// stand, seen from above.
inline float Vec3LengthXY(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float Vec3DistanceXY(const Vec3& a, const Vec3& b) { return Vec3LengthXY({a.x - b.x, a.y - b.y, 0}); }
// The square of the length, where a comparison needs no root.
inline float Vec3LengthSquared(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
bool Vec3Equal(const Vec3& a, const Vec3& b); // each component within 0.001
double RoundToNearest(float x);
void VectorScaleAdd(const Vec3& a, double s, const Vec3& b, Vec3& out);
// In line: the collision, picking and lighting loops take them for every face.
inline float Vec3Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Vec3Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline void Vec3Cross(const Vec3& a, const Vec3& b, Vec3& out) { out = Vec3Cross(a, b); }
void Vec3Subtract(const Vec3& a, const Vec3& b, Vec3& out);
void Vec3Add(const Vec3& a, const Vec3& b, Vec3& out);
void Vec3Copy(const Vec3& src, Vec3& dst);
void Vec3Scale(const Vec3& v, float s, Vec3& out);
float Vec3Normalize(Vec3& v); // returns the former length; a zero vector stays zero
Vec3& Vec3Negate(Vec3& v);
void TriangleNormal(const Vec3& p0, const Vec3& p1, const Vec3& p2, Vec3& out);
void TriangleNormalFromPoints(const Vec3& p0, const Vec3& p1, const Vec3& p2, Vec3& out);
void ClearBounds(Vec3& mins, Vec3& maxs);
void AddPointToBounds(const Vec3& p, Vec3& mins, Vec3& maxs);

// ---- angles ----
float NormalizeRadians(float a);
float AngleDifference(float a, float b);
float AngleDistanceRadians(float a, float b);
float ApproachAngleRadians(float target, float current, float speed);
float VectorYaw(const Vec3& v);
float NormalizeDegrees(float a);
float AngleDeltaDegrees(float a, float b);
float AngleDistanceDegrees(float a, float b);
float ApproachAngleDegrees(float target, float current, float speed);

// ---- 3 x 4 family ----
void EulerToMatrixXYZ(const Vec3& degrees, Matrix3x4& out);
void EulerToMatrixTransposed(const Vec3& degrees, Matrix3x4& out);
void MatrixMultiply(const Matrix3x4& a, const Matrix3x4& b, Matrix3x4& out); // b applied first
// In line: the model path rotates and moves every vertex and face normal with them.
inline void MatrixRotateVector(const Vec3& v, const Matrix3x4& m, Vec3& out)
{
    out = {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
           m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
           m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z};
}
void MatrixRotateVectorTransposed(const Vec3& v, const Matrix3x4& m, Vec3& out);
inline void MatrixTransformPoint(const Vec3& v, const Matrix3x4& m, Vec3& out)
{
    Vec3 r;
    MatrixRotateVector(v, m, r);
    out = {r.x + m.at(0, 3), r.y + m.at(1, 3), r.z + m.at(2, 3)};
}
void EulerToQuaternionXYZ(const Vec3& radians, QuatXYZW& out);
void QuaternionToMatrix(const QuatXYZW& q, Matrix3x4& out); // translation left as it was
void QuaternionSlerp(const QuatXYZW& p, QuatXYZW& q, float t, QuatXYZW& out);

// ---- 4 x 4 family ----
void MatrixMultiply4(Matrix4x4& out, const Matrix4x4& a, const Matrix4x4& b); // out = b a; may alias
HRESULT MatrixInvertAffine(Matrix4x4& out, const Matrix4x4& m);
HRESULT MatrixNormalizeScale(Matrix4x4& out, const Matrix4x4& m);
HRESULT MatrixScaleFromColumns(Matrix4x4& out, const Matrix4x4& m);
void MatrixTranspose4(Matrix4x4& out, const Matrix4x4& m);
HRESULT TransformPoint(Vec3& out, const Vec3& p, const Matrix4x4& m);
HRESULT TransformBox(Vec3 out[2], const Vec3 box[2], const Matrix4x4& m);
HRESULT TransformVector(Vec3& out, const Vec3& v, const Matrix4x4& m);
HRESULT TransformNormal(Vec3& out, const Vec3& v, const Matrix4x4& m);
void QuaternionFromAxisAngle(QuatWXYZ& out, const Vec3& axis, float angle);
void QuaternionToAxisAngle(Vec3& axis, float& angle, float x, float y, float z, float w);
void EulerToQuaternion(float& x, float& y, float& z, float& w, float aboutZ, float aboutY, float aboutX);
void RotationXYZToQuaternion(float x, float y, float z, QuatWXYZ& out);
void QuaternionToMatrix4(Matrix4x4& out, const QuatWXYZ& q);
void MatrixToQuaternion(QuatWXYZ& out, Vec3& scale, Matrix4x4& m); // changes m
void QuaternionMultiply(QuatWXYZ& out, const QuatWXYZ& p, const QuatWXYZ& q);
void QuaternionInterpolate(QuatWXYZ& out, const QuatWXYZ& p, const QuatWXYZ& q, float t);
void MatrixRotationX(Matrix4x4& out, float angle);
void MatrixRotationY(Matrix4x4& out, float angle);
void MatrixRotationZ(Matrix4x4& out, float angle);
void MatrixRotationAxis(Matrix4x4& out, const Vec3& axis, float angle);
HRESULT ProjectionMatrix(Matrix4x4& out, float fov, float aspect, float nearZ, float farZ);
HRESULT RotatePoint(Vec3& out, const Vec3& p, float angle);
