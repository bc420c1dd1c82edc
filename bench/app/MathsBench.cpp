// The client's maths and collision routines next to Eigen on the same inputs.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>

#include <vector>

#include "app/Collision.h"
#include "app/GameRandom.h"
#include "app/Maths.h"

namespace {

constexpr int kCount = 1024;

// One input set in both libraries' types: entry i of each pair of vectors is the same transform,
// point or rotation, and quats[i] is the rotation in ours[i]. The vectors must stay equally long,
// since the loops index them side by side up to kCount.
struct Inputs {
    std::vector<Matrix4x4> ours;
    std::vector<Eigen::Matrix4f> eigen;
    std::vector<Vec3> points;
    std::vector<Eigen::Vector4f> eigenPoints;
    std::vector<QuatWXYZ> quats;
    std::vector<Eigen::Quaternionf> eigenQuats;
};

const Inputs& Data()
{
    // Built once, on the first call. Each benchmark calls Data before its timed loop, so the
    // building is not measured, and the fixed seed makes the inputs repeatable.
    static const Inputs in = [] {
        Inputs d;
        SeedRandom(7);
        for (int i = 0; i < kCount; ++i) {
            QuatWXYZ q;
            RotationXYZToQuaternion(RandomFloat(-3, 3), RandomFloat(-3, 3), RandomFloat(-3, 3), q);
            Matrix4x4 m;
            QuaternionToMatrix4(m, q);
            // Column 3 holds the translation, beside the rotation in the upper left 3 x 3.
            m.at(0, 3) = RandomFloat(-100, 100);
            m.at(1, 3) = RandomFloat(-100, 100);
            m.at(2, 3) = RandomFloat(-100, 100);
            d.ours.push_back(m);
            Eigen::Matrix4f e;
            // Copied element by element by row and column, so a difference in the two libraries'
            // storage order does not matter.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) e(r, c) = m.at(r, c);
            d.eigen.push_back(e);
            const Vec3 p{RandomFloat(-50, 50), RandomFloat(-50, 50), RandomFloat(-50, 50)};
            d.points.push_back(p);
            d.eigenPoints.emplace_back(p.x, p.y, p.z, 1.0f);
            d.quats.push_back(q);
            // Eigen's constructor takes w first, although it stores w last.
            d.eigenQuats.emplace_back(q.w, q.x, q.y, q.z);
        }
        return d;
    }();
    return in;
}

void BM_OursMultiply4(benchmark::State& state)
{
    const Inputs& d = Data();
    Matrix4x4 out;
    for (auto _ : state) {
        // Neighbouring pairs: 1024 matrices give 1023 products, hence the kCount - 1 in the item
        // count.
        for (int i = 0; i + 1 < kCount; ++i) MatrixMultiply4(out, d.ours[i], d.ours[i + 1]);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_EigenMultiply4(benchmark::State& state)
{
    const Inputs& d = Data();
    Eigen::Matrix4f out;
    for (auto _ : state) {
        // The later matrix stands on the left, so for column vectors matrix i applies first.
        // noalias leaves out the temporary Eigen otherwise makes for a product; that needs out to
        // be neither operand.
        for (int i = 0; i + 1 < kCount; ++i) out.noalias() = d.eigen[i + 1] * d.eigen[i];
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_OursInvertAffine(benchmark::State& state)
{
    const Inputs& d = Data();
    Matrix4x4 out;
    for (auto _ : state) {
        for (const Matrix4x4& m : d.ours) MatrixInvertAffine(out, m);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_EigenInvertAffine(benchmark::State& state)
{
    const Inputs& d = Data();
    Eigen::Affine3f out;
    for (auto _ : state) {
        // The Affine mode takes the last row as 0 0 0 1 and inverts the 3 x 3 part in general,
        // without assuming that it is a pure rotation.
        for (const Eigen::Matrix4f& m : d.eigen) out = Eigen::Affine3f(m).inverse(Eigen::Affine);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_OursTransformPoints(benchmark::State& state)
{
    const Inputs& d = Data();
    Vec3 out;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) TransformPoint(out, d.points[i], d.ours[i]);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_EigenTransformPoints(benchmark::State& state)
{
    const Inputs& d = Data();
    Eigen::Vector4f out;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            out.noalias() = d.eigen[i] * d.eigenPoints[i];
            out /= out.w();
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_OursQuaternionInterpolate(benchmark::State& state)
{
    const Inputs& d = Data();
    QuatWXYZ out;
    for (auto _ : state) {
        for (int i = 0; i + 1 < kCount; ++i) QuaternionInterpolate(out, d.quats[i], d.quats[i + 1], 0.3f);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_EigenQuaternionSlerp(benchmark::State& state)
{
    const Inputs& d = Data();
    Eigen::Quaternionf out;
    for (auto _ : state) {
        // slerp is called on the start and takes the fraction first: 0.3 of the way from entry i
        // to entry i + 1.
        for (int i = 0; i + 1 < kCount; ++i) out = d.eigenQuats[i].slerp(0.3f, d.eigenQuats[i + 1]);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

// Oriented-box overlap (15 axes, stops at the first separating one) against Eigen's
// axis-aligned box intersection of the boxes' bounds, the cheaper test a scene could
// fall back to.
void BM_OursOrientedBoxOverlap(benchmark::State& state)
{
    const Inputs& d = Data();
    std::vector<OrientedBox> boxes;
    for (int i = 0; i < kCount; ++i) {
        OrientedBox b;
        // A cube of side 2 about the origin, turned and moved by transform i. Two such cubes can
        // only touch with centres within 2 * sqrt(3), about 3.46, while the centres are drawn from
        // -100 to 100 on each axis.
        BoxToOrientedBox(BoxBounds{{-1, -1, -1}, {1, 1, 1}}, d.ours[i], b);
        boxes.push_back(b);
    }
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i + 1 < kCount; ++i) hits += OrientedBoxOverlap(boxes[i], boxes[i + 1]);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_EigenAlignedBoxIntersects(benchmark::State& state)
{
    const Inputs& d = Data();
    std::vector<Eigen::AlignedBox3f> boxes;
    for (int i = 0; i < kCount; ++i) {
        // The cube in the benchmark above is centred on the origin before it is moved, so the
        // translation is the box's centre.
        const Eigen::Vector3f t(d.eigen[i](0, 3), d.eigen[i](1, 3), d.eigen[i](2, 3));
        // The half side is 1.7 whatever the rotation: a centre at x = 10 gives 8.3 to 11.7.
        boxes.emplace_back(t - Eigen::Vector3f::Constant(1.7f), t + Eigen::Vector3f::Constant(1.7f));
    }
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i + 1 < kCount; ++i) hits += boxes[i].intersects(boxes[i + 1]);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

} // namespace

// Each routine is registered just before its Eigen counterpart, so their rows stand together in
// the report.
BENCHMARK(BM_OursMultiply4);
BENCHMARK(BM_EigenMultiply4);
BENCHMARK(BM_OursInvertAffine);
BENCHMARK(BM_EigenInvertAffine);
BENCHMARK(BM_OursTransformPoints);
BENCHMARK(BM_EigenTransformPoints);
BENCHMARK(BM_OursQuaternionInterpolate);
BENCHMARK(BM_EigenQuaternionSlerp);
BENCHMARK(BM_OursOrientedBoxOverlap);
BENCHMARK(BM_EigenAlignedBoxIntersects);
