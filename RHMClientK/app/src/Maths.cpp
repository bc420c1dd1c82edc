/*
 * Vector, angle, matrix and quaternion arithmetic in free functions that keep no state between
 * calls. Points and vectors are transformed as columns, with the translation in column 3, while
 * ProjectionMatrix and MatrixRotationAxis fill the transposed arrangement. Both quaternion layouts
 * go through the same two helpers, one from Euler angles to a quaternion and one from a quaternion
 * to a 3 x 3 rotation, so the two families agree on rotation order and sign. The matrix products,
 * the inverse and the transpose build their result in a local and assign it last, so there the
 * output may also be an input.
 */
#include "app/Maths.h"

#include <algorithm>
#include <cmath>

// Only the diagonal is written; the other twelve elements rest on default construction giving
// zeros.
Matrix4x4 Matrix4x4::Identity()
{
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

// ---- vectors ----------------------------------------------------------------------

bool Vec3Equal(const Vec3& a, const Vec3& b)
{
    // The tolerance holds for each axis and is not a distance: points 0.0009 apart on all three
    // axes are equal though about 0.0016 apart. A NaN coordinate makes the result false.
    return std::fabs(a.x - b.x) <= 0.001f && std::fabs(a.y - b.y) <= 0.001f && std::fabs(a.z - b.z) <= 0.001f;
}

// Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2. Adding 0.5 in double keeps a
// float just below one half from being rounded up to 1 by the addition.
double RoundToNearest(float x) { return std::floor(static_cast<double>(x) + 0.5); }

void VectorScaleAdd(const Vec3& a, double s, const Vec3& b, Vec3& out)
{
    // The sums are made in double and narrowed once at the end. The braces are evaluated before
    // the assignment, so out may be a or b.
    out = {static_cast<float>(a.x + s * b.x), static_cast<float>(a.y + s * b.y), static_cast<float>(a.z + s * b.z)};
}

void Vec3Subtract(const Vec3& a, const Vec3& b, Vec3& out) { out = {a.x - b.x, a.y - b.y, a.z - b.z}; }
void Vec3Add(const Vec3& a, const Vec3& b, Vec3& out) { out = {a.x + b.x, a.y + b.y, a.z + b.z}; }
void Vec3Copy(const Vec3& src, Vec3& dst) { dst = src; }
void Vec3Scale(const Vec3& v, float s, Vec3& out) { out = {v.x * s, v.y * s, v.z * s}; }

// Returns the length from before the division. A zero vector is left as it is and gives 0, which
// TriangleNormal uses as its test for a degenerate triangle.
float Vec3Normalize(Vec3& v)
{
    const float length = Vec3Length(v);
    if (length == 0.0f) return 0.0f;
    v.x /= length;
    v.y /= length;
    v.z /= length;
    return length;
}

Vec3& Vec3Negate(Vec3& v)
{
    v = {-v.x, -v.y, -v.z};
    return v;
}

// The normal is the cross product of the two edges leaving p0, so swapping p1 and p2 flips its
// direction.
void TriangleNormal(const Vec3& p0, const Vec3& p1, const Vec3& p2, Vec3& out)
{
    Vec3 a, b;
    Vec3Subtract(p1, p0, a);
    Vec3Subtract(p2, p0, b);
    Vec3Cross(a, b, out);
    // Points on one line, or coinciding points, span no area and give the zero vector instead of a
    // unit normal.
    if (Vec3Normalize(out) == 0.0f) out = {};
}

void TriangleNormalFromPoints(const Vec3& p0, const Vec3& p1, const Vec3& p2, Vec3& out)
{
    TriangleNormal(p0, p1, p2, out);
}

// Makes an inside-out box, so that the first point given to AddPointToBounds becomes both corners.
// This holds for coordinates within 99999 of the origin.
void ClearBounds(Vec3& mins, Vec3& maxs)
{
    mins = {99999.0f, 99999.0f, 99999.0f};
    maxs = {-99999.0f, -99999.0f, -99999.0f};
}

// Widens the box just enough to hold p. Start a new box with ClearBounds, or the old corners stay
// part of it.
void AddPointToBounds(const Vec3& p, Vec3& mins, Vec3& maxs)
{
    mins = {std::min(mins.x, p.x), std::min(mins.y, p.y), std::min(mins.z, p.z)};
    maxs = {std::max(maxs.x, p.x), std::max(maxs.y, p.y), std::max(maxs.z, p.z)};
}

// ---- angles -----------------------------------------------------------------------

float NormalizeRadians(float a)
{
    // The clamp bounds the loops below to about 159 turns. An angle beyond 1000 radians is handled
    // as 1000, so its real direction is lost. Both -kPi and kPi can be returned.
    a = std::clamp(a, -1000.0f, 1000.0f);
    while (a > kPi) a -= kTwoPi;
    while (a < -kPi) a += kTwoPi;
    return a;
}

// The difference is wrapped over whole turns, so the inputs may lie many turns apart: 3 and -3
// differ by 6, which comes out as about -0.283.
float AngleDifference(float a, float b)
{
    float d = NormalizeRadians(a - b);
    if (d > kPi) d -= kTwoPi;
    else if (d < -kPi) d += kTwoPi;
    return d;
}

// Corrects by one turn at most, so both angles should already be within -kPi to kPi;
// AngleDifference takes wider input.
float AngleDistanceRadians(float a, float b)
{
    const float d = a - b;
    if (d < -kPi) return d + kTwoPi;
    if (d > kPi) return d - kTwoPi;
    return d;
}

namespace {

// Steps current towards target the short way round, by at most speed. In degrees, target 170,
// current -170 and speed 5 give d = 340, which becomes -20, so the result is -175. A step across
// the half turn is not wrapped again: from -178 the same call returns -183.
template <typename Normalize>
float Approach(float target, float current, float speed, Normalize normalize, float half, float full)
{
    target = normalize(target);
    current = normalize(current);
    // The direction comes from d alone, so the sign of speed is ignored.
    speed = std::fabs(speed);
    float d = target - current;
    if (d > half) d -= full;
    else if (d < -half) d += full;
    if (d > speed) return current + speed;
    if (d < -speed) return current - speed;
    // Within one step the target itself is returned, so the angle neither overshoots nor swings
    // around it.
    return target;
}

} // namespace

float ApproachAngleRadians(float target, float current, float speed)
{
    return Approach(target, current, speed, NormalizeRadians, kPi, kTwoPi);
}

// The angle in the x-y plane measured from the x axis, in radians; z is ignored.
float VectorYaw(const Vec3& v) { return std::atan2(v.y, v.x); }

// Wraps without a loop into the range above -180 up to and including 180. For -450, k is 1, adding
// 720 gives 270, and the last step gives -90. Unlike NormalizeRadians, which keeps -kPi, this
// turns -180 into 180.
float NormalizeDegrees(float a)
{
    if (a < 0.0f) {
        const float k = std::trunc(-a / 360.0f);
        a += 360.0f * (k + 1.0f);
    }
    // Also needed after the negative branch: -360 becomes 360 there and has to come down to 0.
    if (a >= 360.0f) a -= 360.0f * std::trunc(a / 360.0f);
    if (a > 180.0f) a -= 360.0f;
    return a;
}

// Differs from AngleDistanceDegrees only at an exact half turn: a - b = 180 gives -180 here, and
// -180 gives 180. Both correct by a single turn, so the inputs should already be normalised.
float AngleDeltaDegrees(float a, float b)
{
    const float d = a - b;
    if (a > b) return d >= 180.0f ? d - 360.0f : d;
    return d > -180.0f ? d : d + 360.0f;
}

float AngleDistanceDegrees(float a, float b)
{
    const float d = a - b;
    if (d < -180.0f) return d + 360.0f;
    if (d > 180.0f) return d - 360.0f;
    return d;
}

float ApproachAngleDegrees(float target, float current, float speed)
{
    return Approach(target, current, speed, NormalizeDegrees, 180.0f, 360.0f);
}

// ---- 3 x 4 family -----------------------------------------------------------------

namespace {

// Sines and cosines by axis: the y pair comes from the z angle, the p pair from the y angle and
// the r pair from the x angle.
struct Trig {
    float sy, cy, sp, cp, sr, cr;
};

// perDegree is the factor to radians. Products and functions run in double and are narrowed only
// when stored.
Trig TrigOfDegrees(const Vec3& deg, double perDegree)
{
    const double z = deg.z * perDegree, y = deg.y * perDegree, x = deg.x * perDegree;
    return {static_cast<float>(std::sin(z)), static_cast<float>(std::cos(z)), static_cast<float>(std::sin(y)),
            static_cast<float>(std::cos(y)), static_cast<float>(std::sin(x)), static_cast<float>(std::cos(x))};
}

} // namespace

// The product Rz * Ry * Rx listed row by row: a column vector is turned about x first, then y,
// then z. The translation column is set to zero.
void EulerToMatrixXYZ(const Vec3& degrees, Matrix3x4& out)
{
    const Trig t = TrigOfDegrees(degrees, kDegToRad);
    const float r[12] = {
        t.cp * t.cy,
        t.sr * t.sp * t.cy - t.cr * t.sy,
        t.cr * t.sp * t.cy + t.sr * t.sy,
        0,
        t.cp * t.sy,
        t.sr * t.sp * t.sy + t.cr * t.cy,
        t.cr * t.sp * t.sy - t.sr * t.cy,
        0,
        -t.sp,
        t.sr * t.cp,
        t.cr * t.cp,
        0,
    };
    std::copy(r, r + 12, out.m);
}

// For a pure rotation the transpose is the inverse, so this matrix undoes the one EulerToMatrixXYZ
// makes from the same angles.
void EulerToMatrixTransposed(const Vec3& degrees, Matrix3x4& out)
{
    Matrix3x4 m;
    EulerToMatrixXYZ(degrees, m);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out.at(r, c) = m.at(c, r);
        out.at(r, 3) = 0.0f;
    }
}

// Multiplies as if both matrices had a fourth row of 0 0 0 1, which is why a's own translation is
// added in column 3 only. On a column vector b acts first, then a.
void MatrixMultiply(const Matrix3x4& a, const Matrix3x4& b, Matrix3x4& out)
{
    Matrix3x4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r.at(i, j) = a.at(i, 0) * b.at(0, j) + a.at(i, 1) * b.at(1, j) + a.at(i, 2) * b.at(2, j);
        r.at(i, 3) = a.at(i, 0) * b.at(0, 3) + a.at(i, 1) * b.at(1, 3) + a.at(i, 2) * b.at(2, 3) + a.at(i, 3);
    }
    out = r;
}

// Multiplies by the columns of m and leaves out the translation. With a pure rotation this turns a
// vector back from the rotated frame.
void MatrixRotateVectorTransposed(const Vec3& v, const Matrix3x4& m, Vec3& out)
{
    out = {m.at(0, 0) * v.x + m.at(1, 0) * v.y + m.at(2, 0) * v.z,
           m.at(0, 1) * v.x + m.at(1, 1) * v.y + m.at(2, 1) * v.z,
           m.at(0, 2) * v.x + m.at(1, 2) * v.y + m.at(2, 2) * v.z};
}

namespace {

// q = qz qy qx from half angles, shared by both quaternion layouts.
void EulerHalfAngles(float ax, float ay, float az, float& x, float& y, float& z, float& w)
{
    const float sx = std::sin(ax * 0.5f), cx = std::cos(ax * 0.5f);
    const float sy = std::sin(ay * 0.5f), cy = std::cos(ay * 0.5f);
    const float sz = std::sin(az * 0.5f), cz = std::cos(az * 0.5f);
    // With a turn about x alone, sy and sz are 0 and cy and cz are 1, leaving x = sx and w = cx.
    x = cz * cy * sx - sz * sy * cx;
    y = cz * sy * cx + sz * cy * sx;
    z = sz * cy * cx - cz * sy * sx;
    w = cz * cy * cx + sz * sy * sx;
}

// Fills r row by row and expects a unit quaternion, as nothing is normalised here. With z and w
// both 0.7071, r[0] is 0, r[1] is -1 and r[3] is 1: a quarter turn about z.
void RotationFromQuaternion(float x, float y, float z, float w, float r[9])
{
    r[0] = 1 - 2 * y * y - 2 * z * z;
    r[1] = 2 * x * y - 2 * w * z;
    r[2] = 2 * x * z + 2 * w * y;
    r[3] = 2 * x * y + 2 * w * z;
    r[4] = 1 - 2 * x * x - 2 * z * z;
    r[5] = 2 * y * z - 2 * w * x;
    r[6] = 2 * x * z - 2 * w * y;
    r[7] = 2 * y * z + 2 * w * x;
    r[8] = 1 - 2 * x * x - 2 * y * y;
}

} // namespace

// Takes radians, while EulerToMatrixXYZ takes degrees; the rotation order is the same.
void EulerToQuaternionXYZ(const Vec3& radians, QuatXYZW& out)
{
    EulerHalfAngles(radians.x, radians.y, radians.z, out.x, out.y, out.z, out.w);
}

// Writes the 3 x 3 part only. Column 3 keeps what the caller had there.
void QuaternionToMatrix(const QuatXYZW& q, Matrix3x4& out)
{
    float r[9];
    RotationFromQuaternion(q.x, q.y, q.z, q.w, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.at(i, j) = r[3 * i + j];
}

// q is an in-out parameter: it may come back negated, so a caller that reuses it sees the changed
// sign.
void QuaternionSlerp(const QuatXYZW& p, QuatXYZW& q, float t, QuatXYZW& out)
{
    const float pv[4] = {p.x, p.y, p.z, p.w};
    float qv[4] = {q.x, q.y, q.z, q.w};
    float a = 0, b = 0;
    // a and b are the squared distances from p to q and from p to -q. Both signs of q mean the
    // same rotation, and the nearer one gives the shorter arc.
    for (int i = 0; i < 4; ++i) {
        a += (pv[i] - qv[i]) * (pv[i] - qv[i]);
        b += (pv[i] + qv[i]) * (pv[i] + qv[i]);
    }
    if (a > b) {
        for (float& v : qv) v = -v;
        q = {qv[0], qv[1], qv[2], qv[3]};
    }
    const float cosom = pv[0] * qv[0] + pv[1] * qv[1] + pv[2] * qv[2] + pv[3] * qv[3];
    float r[4];
    if (1.0f + cosom > 1e-8f) {
        float sclp, sclq;
        // When the two are practically equal, sin(omega) would be zero and rounding could put
        // cosom above 1, outside the domain of acos. Linear weights avoid both.
        if (1.0f - cosom > 1e-8f) {
            const float omega = std::acos(cosom);
            const float sinom = std::sin(omega);
            // The weights follow the arc evenly: at t = 0.5 and omega = 60 degrees each is 0.5 /
            // 0.866, about 0.577.
            sclp = std::sin((1.0f - t) * omega) / sinom;
            sclq = std::sin(t * omega) / sinom;
        } else {
            sclp = 1.0f - t;
            sclq = t;
        }
        for (int i = 0; i < 4; ++i) r[i] = sclp * pv[i] + sclq * qv[i];
    } else {
        // Opposite quaternions: turn through a perpendicular one.
        const float perp[4] = {-pv[1], pv[0], -pv[3], pv[2]};
        const float sclp = std::sin((1.0f - t) * 0.5f * kPi);
        const float sclq = std::sin(t * 0.5f * kPi);
        for (int i = 0; i < 3; ++i) r[i] = sclp * pv[i] + sclq * perp[i];
        r[3] = perp[3];
    }
    out = {r[0], r[1], r[2], r[3]};
}

// ---- 4 x 4 family -----------------------------------------------------------------

void MatrixMultiply4(Matrix4x4& out, const Matrix4x4& a, const Matrix4x4& b)
{
    // The product is b * a, so on a column vector a acts first: the reverse of the operand order
    // in MatrixMultiply.
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.at(i, j) =
                b.at(i, 0) * a.at(0, j) + b.at(i, 1) * a.at(1, j) + b.at(i, 2) * a.at(2, j) + b.at(i, 3) * a.at(3, j);
    out = r;
}

// Accepts only a fourth row of 0 0 0 1 within 0.001; otherwise it returns E_INVALIDARG and leaves
// out untouched. The 3 x 3 part needs a nonzero determinant, as its cofactors are divided by it.
HRESULT MatrixInvertAffine(Matrix4x4& out, const Matrix4x4& m)
{
    if (std::fabs(m.at(3, 0)) > 0.001f || std::fabs(m.at(3, 1)) > 0.001f || std::fabs(m.at(3, 2)) > 0.001f ||
        std::fabs(m.at(3, 3) - 1.0f) > 0.001f)
        return E_INVALIDARG;
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Matrix4x4 r;
    r.at(0, 0) = (e * i - f * h) / det;
    r.at(0, 1) = (c * h - b * i) / det;
    r.at(0, 2) = (b * f - c * e) / det;
    r.at(1, 0) = (f * g - d * i) / det;
    r.at(1, 1) = (a * i - c * g) / det;
    r.at(1, 2) = (c * d - a * f) / det;
    r.at(2, 0) = (d * h - e * g) / det;
    r.at(2, 1) = (b * g - a * h) / det;
    r.at(2, 2) = (a * e - b * d) / det;
    // The new translation is the old one taken through the inverted 3 x 3 part and negated: scale
    // 2 with translation 4 inverts to scale 0.5 with translation -2.
    for (int row = 0; row < 3; ++row)
        r.at(row, 3) = -(r.at(row, 0) * m.at(0, 3) + r.at(row, 1) * m.at(1, 3) + r.at(row, 2) * m.at(2, 3));
    r.at(3, 3) = 1.0f;
    out = r;
    return S_OK;
}

namespace {
float ColumnLength(const Matrix4x4& m, int c) { return Vec3Length({m.at(0, c), m.at(1, c), m.at(2, c)}); }
} // namespace

HRESULT MatrixNormalizeScale(Matrix4x4& out, const Matrix4x4& m)
{
    Matrix4x4 inverse;
    MatrixInvertAffine(inverse, m);
    const float l[3] = {ColumnLength(inverse, 0), ColumnLength(inverse, 1), ColumnLength(inverse, 2)};
    Matrix4x4 r;
    // For a rotation with scaled rows, column i of the inverse has the reciprocal length of row i.
    // A row scaled by 2 is thus multiplied by 0.5 and gets unit length; its translation element is
    // scaled along with it.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = m.at(row, c) * l[row];
    out = r;
    return S_OK;
}

// Lengths carry no sign, so a mirrored axis shows up as a positive scale.
HRESULT MatrixScaleFromColumns(Matrix4x4& out, const Matrix4x4& m)
{
    Matrix4x4 r;
    for (int c = 0; c < 3; ++c) r.at(c, c) = ColumnLength(m, c);
    out = r;
    return S_OK;
}

void MatrixTranspose4(Matrix4x4& out, const Matrix4x4& m)
{
    // The local makes a transpose in place possible; writing straight to out would overwrite
    // elements still to be read.
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = m.at(j, i);
    out = r;
}

HRESULT TransformPoint(Vec3& out, const Vec3& p, const Matrix4x4& m)
{
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    // A point with w near zero has no finite image. It is refused and out keeps its old value.
    if (std::fabs(w) < 0.00001f) return E_INVALIDARG;
    Vec3 r{m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
           m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
           m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
    // An affine matrix gives w = 1, and skipping the division then keeps the coordinates free of
    // extra rounding.
    if (std::fabs(w - 1.0f) > 0.00001f) r = {r.x / w, r.y / w, r.z / w};
    out = r;
    return S_OK;
}

// Moves the two given corners and does not sort them again, so after a rotation out[0] need not
// hold the smaller coordinates. If the second corner fails, out[0] has already been written.
HRESULT TransformBox(Vec3 out[2], const Vec3 box[2], const Matrix4x4& m)
{
    const HRESULT hr = TransformPoint(out[0], box[0], m);
    if (hr != S_OK) return hr;
    return TransformPoint(out[1], box[1], m);
}

// Directions have no position, so column 3 is left out.
HRESULT TransformVector(Vec3& out, const Vec3& v, const Matrix4x4& m)
{
    out = {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
           m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
           m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z};
    return S_OK;
}

// The plain matrix keeps a normal perpendicular to its surface under rotation and uniform scale.
// The length is not restored to 1.
HRESULT TransformNormal(Vec3& out, const Vec3& v, const Matrix4x4& m) { return TransformVector(out, v, m); }

// The axis must have unit length for the quaternion to have it too. A quarter turn about z gives w
// = z = 0.7071.
void QuaternionFromAxisAngle(QuatWXYZ& out, const Vec3& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    out = {std::cos(angle * 0.5f), s * axis.x, s * axis.y, s * axis.z};
}

void QuaternionToAxisAngle(Vec3& axis, float& angle, float x, float y, float z, float w)
{
    // Rounding can push w slightly past 1, where acos gives NaN, hence the clamp. The angle lies
    // between 0 and a full turn.
    angle = 2.0f * std::acos(std::clamp(w, -1.0f, 1.0f));
    const float s = std::sin(angle * 0.5f);
    // A zero rotation has no axis of its own; any unit axis describes it.
    if (s == 0.0f) axis = {1.0f, 0.0f, 0.0f};
    else axis = {x / s, y / s, z / s};
}

// The angles arrive in the order z, y, x and are passed on as x, y, z; the first four parameters
// are outputs.
void EulerToQuaternion(float& x, float& y, float& z, float& w, float aboutZ, float aboutY, float aboutX)
{
    EulerHalfAngles(aboutX, aboutY, aboutZ, x, y, z, w);
}

void RotationXYZToQuaternion(float x, float y, float z, QuatWXYZ& out)
{
    EulerHalfAngles(x, y, z, out.x, out.y, out.z, out.w);
}

void QuaternionToMatrix4(Matrix4x4& out, const QuatWXYZ& q)
{
    float r[9];
    RotationFromQuaternion(q.x, q.y, q.z, q.w, r);
    // Starting from the identity sets the fourth row and column too, which QuaternionToMatrix
    // leaves alone.
    out = Matrix4x4::Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.at(i, j) = r[3 * i + j];
}

// m is changed: its 3 x 3 part is divided by the scale. The scale is read from the first row alone
// and reported for all three axes, so it must be uniform.
void MatrixToQuaternion(QuatWXYZ& out, Vec3& scale, Matrix4x4& m)
{
    float s = Vec3Length({m.at(0, 0), m.at(0, 1), m.at(0, 2)});
    scale = {s, s, s};
    if (s == 0.0f) s = 1.0f; // a zero first row has no rotation to find
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.at(r, c) /= s;
    const float m00 = m.at(0, 0), m01 = m.at(0, 1), m02 = m.at(0, 2);
    const float m10 = m.at(1, 0), m11 = m.at(1, 1), m12 = m.at(1, 2);
    const float m20 = m.at(2, 0), m21 = m.at(2, 1), m22 = m.at(2, 2), m33 = m.at(3, 3);
    // For a rotation with m33 = 1, each of these is four times the square of one quaternion
    // component. Taking the largest keeps the divisor u away from zero. The identity gives W = 4,
    // u = 4 and v = 1, so w = 1.
    const float X = m33 + m00 - m11 - m22, Y = m33 - m00 + m11 - m22, Z = m33 - m00 - m11 + m22,
                W = m33 + m00 + m11 + m22;
    const float r = std::max(std::max(X, Y), std::max(Z, W));
    const float u = 2.0f * std::sqrt(r), v = r / u;
    float x, y, z, w;
    if (X == r) {
        x = v;
        y = (m10 + m01) / u;
        z = (m20 + m02) / u;
        w = (m21 - m12) / u;
    } else if (Y == r) {
        x = (m10 + m01) / u;
        y = v;
        z = (m21 + m12) / u;
        w = (m02 - m20) / u;
    } else if (Z == r) {
        x = (m20 + m02) / u;
        y = (m21 + m12) / u;
        z = v;
        w = (m10 - m01) / u;
    } else {
        x = (m21 - m12) / u;
        y = (m02 - m20) / u;
        z = (m10 - m01) / u;
        w = v;
    }
    // A quaternion and its negative are the same rotation; the one with w not below zero is
    // returned.
    if (w < 0) {
        x = -x;
        y = -y;
        z = -z;
        w = -w;
    }
    out = {w, x, y, z};
}

// The Hamilton product p * q: as rotations, q acts first and then p. Swapping the operands
// generally changes the result.
void QuaternionMultiply(QuatWXYZ& out, const QuatWXYZ& p, const QuatWXYZ& q)
{
    out = {p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z, p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
           p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x, p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w};
}

void QuaternionInterpolate(QuatWXYZ& out, const QuatWXYZ& p, const QuatWXYZ& qIn, float t)
{
    // The sign flip for the shorter arc is made on a copy, so the caller's quaternion stays as it
    // was, unlike in QuaternionSlerp.
    QuatWXYZ q = qIn;
    float k = p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z;
    if (k < 0) {
        q = {-q.w, -q.x, -q.y, -q.z};
        k = -k;
    }
    float s0 = 1.0f - t, s1 = t;
    // Above k = 0.95 the linear weights stay. The result is not normalised again, so it can be
    // slightly short: about 0.987 long at k = 0.95 and t = 0.5.
    if (1.0f - k > 0.05f) {
        const float angle = std::acos(k);
        s0 = std::sin((1.0f - t) * angle) / std::sin(angle);
        s1 = std::sin(t * angle) / std::sin(angle);
    }
    out = {s0 * p.w + s1 * q.w, s0 * p.x + s1 * q.x, s0 * p.y + s1 * q.y, s0 * p.z + s1 * q.z};
}

// Through TransformVector a positive quarter turn takes y to z. The angle is in radians, as in the
// other rotation builders here.
void MatrixRotationX(Matrix4x4& out, float angle)
{
    out = Matrix4x4::Identity();
    out.at(1, 1) = std::cos(angle);
    out.at(1, 2) = -std::sin(angle);
    out.at(2, 1) = std::sin(angle);
    out.at(2, 2) = std::cos(angle);
}

// A positive quarter turn takes z to x, which is why the minus sign sits below the diagonal here
// and above it in the x and z versions.
void MatrixRotationY(Matrix4x4& out, float angle)
{
    out = Matrix4x4::Identity();
    out.at(0, 0) = std::cos(angle);
    out.at(0, 2) = std::sin(angle);
    out.at(2, 0) = -std::sin(angle);
    out.at(2, 2) = std::cos(angle);
}

// A positive quarter turn takes x to y.
void MatrixRotationZ(Matrix4x4& out, float angle)
{
    out = Matrix4x4::Identity();
    out.at(0, 0) = std::cos(angle);
    out.at(0, 1) = -std::sin(angle);
    out.at(1, 0) = std::sin(angle);
    out.at(1, 1) = std::cos(angle);
}

void MatrixRotationAxis(Matrix4x4& out, const Vec3& axisIn, float angle)
{
    Vec3 a = axisIn;
    float length = Vec3Length(a);
    if (length == 0.0f) length = 1.0f;
    a = {a.x / length, a.y / length, a.z / length};
    const float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
    out = Matrix4x4::Identity();
    // The sine terms have the opposite signs to those in MatrixRotationZ: about the z axis this is
    // that matrix transposed, and through TransformVector a quarter turn takes x to -y.
    out.at(0, 0) = c + k * a.x * a.x;
    out.at(0, 1) = k * a.x * a.y + a.z * s;
    out.at(0, 2) = k * a.x * a.z - a.y * s;
    out.at(1, 0) = k * a.x * a.y - a.z * s;
    out.at(1, 1) = c + k * a.y * a.y;
    out.at(1, 2) = k * a.y * a.z + a.x * s;
    out.at(2, 0) = k * a.x * a.z + a.y * s;
    out.at(2, 1) = k * a.y * a.z - a.x * s;
    out.at(2, 2) = c + k * a.z * a.z;
}

// Refuses planes less than 0.01 apart and a field of view whose half-angle sine is near zero, as
// both are divisors. out is untouched then.
HRESULT ProjectionMatrix(Matrix4x4& out, float fov, float aspect, float nearZ, float farZ)
{
    if (std::fabs(farZ - nearZ) < 0.01f || std::fabs(std::sin(fov * 0.5f)) < 0.01f) return E_INVALIDARG;
    const float cot = std::cos(fov * 0.5f) / std::sin(fov * 0.5f);
    const float q = farZ / (farZ - nearZ);
    out = Matrix4x4{};
    // aspect is height over width: at 0.75 the x factor is three quarters of the y factor.
    out.at(0, 0) = aspect * cot;
    out.at(1, 1) = cot;
    out.at(2, 2) = q;
    out.at(2, 3) = 1.0f;
    // Together with q this maps depth to 0 at the near plane and 1 at the far one. With planes 1
    // and 101, q is 1.01: z = 101 gives 102.01 - 1.01 = 101, and division by w = 101 gives 1.
    out.at(3, 2) = -nearZ * q;
    return S_OK;
}

// Turns p about the z axis through the origin.
HRESULT RotatePoint(Vec3& out, const Vec3& p, float angle)
{
    Matrix4x4 r;
    MatrixRotationZ(r, angle);
    return TransformPoint(out, p, r);
}
