/*
 * Checks the angle, vector, matrix and quaternion functions, largely against results worked out by
 * hand. It also fixes conventions that callers depend on: a positive turn about z takes x to y,
 * and a transform keeps its translation in the fourth column. MatrixMultiply applies its second
 * operand first, whereas MatrixMultiply4 applies its first input first. Some functions take
 * degrees and others radians, so the unit has to be checked for each. Exact comparison is used
 * where the float rounding itself matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Maths.h"

namespace {

void ExpectVec(const Vec3& v, float x, float y, float z, float eps = 1e-5f)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

Matrix4x4 Translation(float x, float y, float z)
{
    Matrix4x4 m = Matrix4x4::Identity();
    m.at(0, 3) = x;
    m.at(1, 3) = y;
    m.at(2, 3) = z;
    return m;
}

} // namespace

TEST(Angles, WrapRules)
{
    // 1000 wrapped into [-pi, pi] by whole turns of the float 2 pi.
    float expected = 1000.0f;
    while (expected > kPi) expected -= kTwoPi;
    // 5000 gives the result for 1000, although the 4000 between them is not a whole number of
    // turns: a large input is limited to 1000 before it is wrapped.
    EXPECT_FLOAT_EQ(NormalizeRadians(5000.0f), expected);
    EXPECT_FLOAT_EQ(NormalizeRadians(-kPi), -kPi);

    struct Case {
        float in, out;
    };
    // Degrees end above -180 and at most at 180: 540 - 360 = 180, -180 moves to 180 and 359
    // becomes -1. The radian form above keeps -pi.
    for (const Case& c : {Case{-370, -10}, Case{180, 180}, Case{540, 180}, Case{-180, 180}, Case{359, -1}, Case{0, 0}})
        EXPECT_FLOAT_EQ(NormalizeDegrees(c.in), c.out) << c.in;

    // 190 counts as -170, and -170 - 10 = -180. The other way round, 10 + 170 = 180, so an exact
    // half turn keeps its sign.
    EXPECT_FLOAT_EQ(AngleDeltaDegrees(190, 10), -180);
    EXPECT_FLOAT_EQ(AngleDeltaDegrees(10, 190), 180);
    EXPECT_FLOAT_EQ(AngleDeltaDegrees(30, 10), 20);
    // The arguments are target, current angle and largest step: 90 is cut to a step of 10, while 5
    // is reached at once.
    EXPECT_FLOAT_EQ(ApproachAngleDegrees(90, 0, 10), 10);
    EXPECT_FLOAT_EQ(ApproachAngleDegrees(5, 0, 10), 5);
    EXPECT_FLOAT_EQ(ApproachAngleDegrees(-170, 170, 10), 180); // the short way round, across 180
    // From -3 to 3 the short way leads down across -pi and is only 2 pi - 6 = 0.28 long, so the
    // step of 0.1 is subtracted.
    EXPECT_FLOAT_EQ(ApproachAngleRadians(3.0f, -3.0f, 0.1f), -3.1f);
}

TEST(Vectors, NormalizeAndNormals)
{
    Vec3 zero;
    // The return value is the length before normalising. A zero vector returns 0 and stays zero
    // instead of being divided by it.
    EXPECT_EQ(Vec3Normalize(zero), 0.0f);
    ExpectVec(zero, 0, 0, 0);
    Vec3 v{3, 0, 4};
    EXPECT_FLOAT_EQ(Vec3Normalize(v), 5.0f);
    ExpectVec(v, 0.6f, 0, 0.8f);

    Vec3 n;
    TriangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, n);
    ExpectVec(n, 0, 0, 1);
    // Points on one line have no normal; the result is a zero vector, which a caller must expect.
    TriangleNormalFromPoints({1, 1, 1}, {2, 2, 2}, {3, 3, 3}, n); // collinear
    ExpectVec(n, 0, 0, 0);
    // The tolerance applies to each component and lies between 0.0009 and 0.002.
    EXPECT_TRUE(Vec3Equal({1, 2, 3}, {1.0009f, 2, 2.9995f}));
    EXPECT_FALSE(Vec3Equal({1, 2, 3}, {1.002f, 2, 3}));
}

TEST(Vectors, DistancesInSpaceAndOnTheGround)
{
    struct Case {
        Vec3 a, b;
        float inSpace, onGround;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 0, 0},
        {{1, 2, 3}, {4, 6, 3}, 5, 5},    // level: both alike
        {{0, 0, 0}, {0, 0, -7}, 7, 0},   // straight above: no ground distance
        {{-3, 0, 12}, {0, 4, 0}, 13, 5}, // the height counts only in space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inSpace << " / " << c.onGround);
        EXPECT_FLOAT_EQ(Vec3Distance(c.a, c.b), c.inSpace);
        EXPECT_EQ(Vec3Distance(c.a, c.b), Vec3Distance(c.b, c.a));
        EXPECT_EQ(Vec3Distance(c.a, c.b), Vec3Length({c.b.x - c.a.x, c.b.y - c.a.y, c.b.z - c.a.z}));
        EXPECT_FLOAT_EQ(Vec3DistanceXY(c.a, c.b), c.onGround);
        // The height of 123 must not count in the ground length.
        EXPECT_EQ(Vec3DistanceXY(c.a, c.b), Vec3LengthXY({c.a.x - c.b.x, c.a.y - c.b.y, 123}));
    }

    // Ranges and reviewed pictures depend on the float rounding of the plain sum of squares.
    const Vec3 a{0.1f, 0.7f, -2.3f}, b{5.9f, -1.3f, 0.01f};
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Compared exactly, so a rewrite that rounds differently, such as scaling before the root,
    // fails here even if it is more precise.
    EXPECT_EQ(Vec3Distance(a, b), std::sqrt(dx * dx + dy * dy + dz * dz));
    EXPECT_EQ(Vec3DistanceXY(a, b), std::sqrt(dx * dx + dy * dy));
}

TEST(Matrix3x4Family, EulerQuaternionAndMultiply)
{
    // A yaw of 90 degrees turns x into y.
    Matrix3x4 m;
    EulerToMatrixXYZ({0, 0, 90}, m);
    Vec3 out;
    MatrixRotateVector({1, 0, 0}, m, out);
    ExpectVec(out, 0, 1, 0);
    // Input and output are the same vector, so the function must read all components before it
    // writes one. The transpose undoes the rotation.
    MatrixRotateVectorTransposed(out, m, out);
    ExpectVec(out, 1, 0, 0);

    // The quaternion of the same angles gives the same rotation.
    QuatXYZW q;
    EulerToQuaternionXYZ({0.3f, -0.7f, 1.1f}, q);
    Matrix3x4 fromQ, fromE;
    QuaternionToMatrix(q, fromQ);
    // The quaternion function takes radians and the matrix function degrees, hence the division.
    EulerToMatrixXYZ({0.3f / static_cast<float>(kDegToRad), -0.7f / static_cast<float>(kDegToRad),
                      1.1f / static_cast<float>(kDegToRad)},
                     fromE);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(fromQ.at(r, c), fromE.at(r, c), 1e-5f) << r << "," << c;

    // b applied first, then a.
    Matrix3x4 a, b, ab;
    EulerToMatrixXYZ({0, 0, 90}, a);
    a.at(0, 3) = 10;
    EulerToMatrixXYZ({0, 0, 0}, b);
    b.at(1, 3) = 1;
    MatrixMultiply(a, b, ab);
    // b moves (1, 0, 0) to (1, 1, 0), a turns that into (-1, 1, 0) and then adds 10 to x.
    MatrixTransformPoint({1, 0, 0}, ab, out);
    ExpectVec(out, 10 - 1, 1, 0);
}

TEST(Matrix3x4Family, SlerpEnds)
{
    // q is a turn of 1 radian about z: a quaternion holds the sine and cosine of half the angle.
    QuatXYZW p{0, 0, 0, 1}, q{0, 0, std::sin(0.5f), std::cos(0.5f)}, out;
    QuaternionSlerp(p, q, 0.0f, out);
    EXPECT_NEAR(out.w, 1.0f, 1e-6f);
    QuaternionSlerp(p, q, 1.0f, out);
    EXPECT_NEAR(out.z, q.z, 1e-6f);
    // A q on the far side is negated in place and the result follows it.
    QuatXYZW far{0, 0, -std::sin(0.5f), -std::cos(0.5f)};
    QuaternionSlerp(p, far, 1.0f, out);
    // far holds -q, the same rotation with the opposite sign. The function writes to this
    // argument, so a caller's quaternion may come back negated.
    EXPECT_NEAR(far.w, std::cos(0.5f), 1e-6f);
    EXPECT_NEAR(out.w, std::cos(0.5f), 1e-6f);
}

TEST(Matrix4x4Family, MultiplyInvertTransform)
{
    Matrix4x4 t = Translation(1, 2, 3), r, tr, rt;
    MatrixRotationZ(r, kPi / 2);
    MatrixMultiply4(tr, t, r);
    MatrixMultiply4(rt, r, r); // aliasing-free reference below
    // (out, T, R) equals R T: translate first, then rotate.
    Vec3 p;
    TransformPoint(p, {0, 0, 0}, tr);
    // The origin moves to (1, 2, 3), and a quarter turn about z takes that to (-2, 1, 3).
    ExpectVec(p, -2, 1, 3);
    Matrix4x4 alias = t;
    // The output may be the same object as the first input.
    MatrixMultiply4(alias, alias, r);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(alias.m[i], tr.m[i]);

    Matrix4x4 inv;
    ASSERT_EQ(MatrixInvertAffine(inv, tr), S_OK);
    TransformPoint(p, {-2, 1, 3}, inv);
    ExpectVec(p, 0, 0, 0);

    Matrix4x4 projective = Matrix4x4::Identity();
    // A non-zero element in the bottom row makes the matrix projective, and the affine inverse
    // refuses it.
    projective.at(3, 2) = 0.01f;
    EXPECT_EQ(MatrixInvertAffine(inv, projective), E_INVALIDARG);

    // w = 0: refused, out unchanged.
    Matrix4x4 flat = Matrix4x4::Identity();
    flat.at(3, 3) = 0;
    Vec3 keep{7, 7, 7};
    EXPECT_EQ(TransformPoint(keep, {1, 1, 1}, flat), E_INVALIDARG);
    ExpectVec(keep, 7, 7, 7);
    // w = 2: divided.
    Matrix4x4 half = Matrix4x4::Identity();
    half.at(3, 3) = 2;
    TransformPoint(p, {2, 4, 6}, half);
    ExpectVec(p, 1, 2, 3);
}

TEST(Matrix4x4Family, ScaleNormalisation)
{
    // m = 2 R + t: MatrixNormalizeScale gives R and t / 2.
    Matrix4x4 r, m;
    MatrixRotationX(r, 0.4f);
    m = r;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) m.at(row, c) *= 2;
    m.at(0, 3) = 4;
    m.at(2, 3) = -2;
    Matrix4x4 n;
    ASSERT_EQ(MatrixNormalizeScale(n, m), S_OK);
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(n.at(row, c), r.at(row, c), 1e-5f);
    // The translation is divided by the scale too: 4 / 2 = 2 and -2 / 2 = -1.
    EXPECT_NEAR(n.at(0, 3), 2, 1e-5f);
    EXPECT_NEAR(n.at(2, 3), -1, 1e-5f);
    // The last element comes out as 0, so a caller cannot count on the usual 1 there.
    EXPECT_EQ(n.at(3, 3), 0.0f);

    Matrix4x4 s;
    MatrixScaleFromColumns(s, m);
    // The scale is the length of each column, and the translation is left out.
    EXPECT_NEAR(s.at(0, 0), 2, 1e-5f);
    EXPECT_NEAR(s.at(2, 2), 2, 1e-5f);
    EXPECT_EQ(s.at(0, 3), 0.0f);
}

TEST(Matrix4x4Family, QuaternionsRoundTrip)
{
    QuatWXYZ q;
    RotationXYZToQuaternion(0.2f, -0.5f, 1.3f, q);
    Matrix4x4 m;
    QuaternionToMatrix4(m, q);
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) m.at(row, c) *= 3; // a uniform scale of 3
    QuatWXYZ back;
    Vec3 scale;
    MatrixToQuaternion(back, scale, m);
    ExpectVec(scale, 3, 3, 3, 1e-5f);
    // q and -q are the same rotation, so the sign is matched before the components are compared.
    const float sign = back.w * q.w < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(back.w, sign * q.w, 1e-5f);
    EXPECT_NEAR(back.x, sign * q.x, 1e-5f);
    EXPECT_NEAR(back.y, sign * q.y, 1e-5f);
    EXPECT_NEAR(back.z, sign * q.z, 1e-5f);

    QuatWXYZ mid;
    // A default QuatWXYZ is the identity: it is the start of this interpolation and leaves q
    // unchanged in the product below.
    QuaternionInterpolate(mid, QuatWXYZ{}, q, 0.0f);
    EXPECT_NEAR(mid.w, 1, 1e-6f);
    QuatWXYZ product;
    QuaternionMultiply(product, q, QuatWXYZ{});
    EXPECT_NEAR(product.x, q.x, 1e-6f);
}

TEST(Matrix4x4Family, Projection)
{
    Matrix4x4 m;
    // The depth terms divide by far - near, and planes only 0.005 apart are refused.
    EXPECT_EQ(ProjectionMatrix(m, 1.0f, 1.0f, 1.0f, 1.005f), E_INVALIDARG);
    ASSERT_EQ(ProjectionMatrix(m, kPi / 2, 0.75f, 1.0f, 101.0f), S_OK);
    // The field of view is a right angle, so the vertical scale is 1 / tan(45 degrees) = 1, and
    // the horizontal one is that times 0.75.
    EXPECT_NEAR(m.at(1, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(m.at(0, 0), 0.75f, 1e-6f);
    // far / (far - near) = 101 / 100 = 1.01.
    EXPECT_NEAR(m.at(2, 2), 1.01f, 1e-6f);
    // The depth offset, -near * 1.01, sits in the bottom row and not in the fourth column, where
    // the other matrices here keep their translation.
    EXPECT_NEAR(m.at(3, 2), -1.01f, 1e-6f);
    Vec3 p;
    RotatePoint(p, {1, 0, 0}, kPi / 2);
    ExpectVec(p, 0, 1, 0);
}
