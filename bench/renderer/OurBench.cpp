// tarvofl's side of the benchmarks: textured full-screen quads, small indexed
// triangles, a game-like frame, and the buffer copies, clear and present.
#include "Scene.h"

#include <tarvofl/flTesting.h>
#include <tarvofl/flUtil.h>
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>
#include <platform/video/FrameRows.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace rbench {

namespace {

platform::video::HeadlessPresenter g_presenter;
std::vector<Mesh> g_smallBatches;
std::vector<Mesh> g_models;

void Setup()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    flInit(&g_presenter, nullptr);
    flRenderPrimary();
    flViewport(0, 0, kWidth, kHeight);
    fluPerspective(45, 800.0f / 600.0f, -kNear, -kFar);
    const auto checker = Checker(256);
    flTexImage2D(GL_TEXTURE_2D, 1, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, checker.data());
    const auto small = Checker(64, true);
    flTexImage2D(GL_TEXTURE_2D, 2, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, small.data());
    const auto sprite = Checker(32, true);
    flTexImage2D(GL_TEXTURE_2D, 3, 3, 32, 32, 0, GL_RGB, GL_UNSIGNED_BYTE, sprite.data());
    // 100k triangles: batches of a 25 x 20 grid (912 triangles) of 4-pixel cells at z = -100
    // (7.24 pixels per unit), spread over the screen.
    for (int k = 0; k < 110; ++k) {
        const float x0 = -50.0f + static_cast<float>(k % 8) * 13.0f, y0 = 38.0f - static_cast<float>(k / 8 % 7) * 11.0f;
        g_smallBatches.push_back(Grid(25, 20, x0, y0, -100.0f, 0.55f));
    }
    for (int k = 0; k < 30; ++k) {
        g_models.push_back(Model(-40.0f + static_cast<float>(k % 6) * 16.0f, 20.0f - static_cast<float>(k / 6) * 10.0f,
                                 -150.0f, 10.0f));
    }
}

// The meshes' arrays are converted once; only the drawing is timed.
struct PreparedMesh {
    std::vector<float> xyz, rgb;
    std::vector<FLTriangleVertex> tris;
};

PreparedMesh Prepare(const Mesh& m)
{
    PreparedMesh p;
    for (const Vertex& v : m.vertices) {
        p.xyz.insert(p.xyz.end(), {v.x, v.y, v.z});
        p.rgb.insert(p.rgb.end(), {v.r, v.g, v.b});
    }
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        FLTriangleVertex tri{};
        for (int k = 0; k < 3; ++k) {
            const std::uint16_t index = m.indices[i + k];
            tri.corner[2 - k] = {index, index, m.vertices[index].s, m.vertices[index].t};
        }
        p.tris.push_back(tri);
    }
    return p;
}

void Draw(PreparedMesh& p)
{
    flVertexPointerEx(p.xyz.data(), static_cast<int>(p.xyz.size() / 3));
    flColorPointer(p.rgb.data(), static_cast<int>(p.rgb.size() / 3));
    for (FLTriangleVertex& t : p.tris) {
        flDrawSMDElements(GL_TRIANGLES, &t);
    }
}

void FullScreenQuad()
{
    flBegin(GL_QUADS);
    const float x = 60, y = 45;
    const float c[4][4] = {{-x, y, 0, 0}, {-x, -y, 0, 4}, {x, -y, 4, 4}, {x, y, 4, 0}};
    for (const auto& v : c) {
        flColor3f(1, 1, 1);
        flTexCoord2f(v[2], v[3]);
        flVertex3f(v[0], v[1], -100);
    }
    flEnd();
}

} // namespace

// A ground of 8 x 8 unit cells below the eye, from just in front of it to 800 units
// away, two perspective-textured triangles per cell given corner by corner, fogged
// in the distance and lit per corner in its nearer half: the world's terrain as the
// rasteriser meets it, ten thousand mostly small and flat triangles.
struct GroundCorner {
    float x, y, z, s, t, grey;
};
std::vector<GroundCorner> GroundTriangles()
{
    std::vector<GroundCorner> out;
    auto corner = [](int i, int j) {
        const float grey = j < 50 ? 0.55f + 0.4f * static_cast<float>((i * 7 + j * 13) % 11) / 10.0f : 0.8f;
        return GroundCorner{-200.0f + 8.0f * static_cast<float>(i),
                            -15.0f,
                            -12.0f - 8.0f * static_cast<float>(j),
                            static_cast<float>(i % 2),
                            static_cast<float>(j % 2),
                            grey};
    };
    for (int j = 0; j < 100; ++j) {
        for (int i = 0; i < 50; ++i) {
            const GroundCorner a = corner(i, j), b = corner(i, j + 1), c = corner(i + 1, j + 1), d = corner(i + 1, j);
            out.insert(out.end(), {a, c, b, a, d, c});
        }
    }
    return out;
}

void OursPerspectiveGround(benchmark::State& state)
{
    Setup();
    static const std::vector<GroundCorner> ground = GroundTriangles();
    flEnable(GL_FOG);
    flFogf(GL_FOG_START, 400.0f);
    flFogf(GL_FOG_DENSITY, 0.003f);
    flEnable(GL_TEXTURE_2D);
    flEnable(GL_POLYGON_SMOOTH);
    flBindTexture(GL_TEXTURE_2D, 1);
    for (auto _ : state) {
        flClear(GL_DEPTH_BUFFER_BIT);
        for (std::size_t k = 0; k < ground.size(); k += 3) {
            flBegin(GL_TRIANGLES);
            for (std::size_t c = k; c < k + 3; ++c) {
                flTexCoord2f(ground[c].s, ground[c].t);
                flColor3f(ground[c].grey, ground[c].grey, ground[c].grey);
                flVertex3f(ground[c].x, ground[c].y, ground[c].z);
            }
            flEnd();
        }
        benchmark::ClobberMemory();
    }
    flDisable(GL_POLYGON_SMOOTH);
    flDisable(GL_FOG);
    state.counters["triangles"] = static_cast<double>(ground.size() / 3);
    state.SetLabel(std::string("tarvofl, ") + tarvofl::testing::SpanPathName() + " spans");
}

// Runs a benchmark body with other span loops (AVX2 only, or scalar), then puts the
// best ones back: these variants show what each vector step gains.
template <void (*Body)(benchmark::State&), tarvofl::testing::SpanPath Path>
void WithSpans(benchmark::State& state)
{
    Setup();
    if (!tarvofl::testing::SetSpanPath(Path)) {
        state.SkipWithError("the processor lacks these instructions");
        return;
    }
    Body(state);
    tarvofl::testing::SetSpanPath(tarvofl::testing::SpanPath::Best);
}

void OursTexturedQuads(benchmark::State& state)
{
    Setup();
    flDisable(GL_FOG);
    flEnable(GL_TEXTURE_2D);
    flBindTexture(GL_TEXTURE_2D, 1);
    for (auto _ : state) {
        flClear(GL_DEPTH_BUFFER_BIT);
        FullScreenQuad();
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                                     benchmark::Counter::kIsRate);
    state.SetLabel(std::string("tarvofl, ") + tarvofl::testing::SpanPathName() + " spans");
}

// Untextured Gouraud quads over the whole screen, a colour per corner (the sample
// furniture's faces): the untextured filler alone.
void OursGouraudQuads(benchmark::State& state)
{
    Setup();
    flDisable(GL_FOG);
    flDisable(GL_TEXTURE_2D);
    const float x = 60, y = 45;
    const float c[4][5] = {
        {-x, y, 1, 0.2f, 0.1f}, {-x, -y, 0.1f, 1, 0.3f}, {x, -y, 0.2f, 0.3f, 1}, {x, y, 0.9f, 0.9f, 0.2f}};
    for (auto _ : state) {
        flClear(GL_DEPTH_BUFFER_BIT);
        flBegin(GL_QUADS);
        for (const auto& v : c) {
            flColor3f(v[2], v[3], v[4]);
            flVertex3f(v[0], v[1], -100);
        }
        flEnd();
        benchmark::ClobberMemory();
    }
    flEnable(GL_TEXTURE_2D);
    state.counters["Mpixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                                     benchmark::Counter::kIsRate);
    state.SetLabel(std::string("tarvofl, ") + tarvofl::testing::SpanPathName() + " spans");
}

// The same quads with perspective-correct texturing: runs of eight pixels.
void OursTexturedPerspective(benchmark::State& state)
{
    Setup();
    flDisable(GL_FOG);
    flEnable(GL_TEXTURE_2D);
    flEnable(GL_POLYGON_SMOOTH);
    flBindTexture(GL_TEXTURE_2D, 1);
    for (auto _ : state) {
        flClear(GL_DEPTH_BUFFER_BIT);
        FullScreenQuad();
        benchmark::ClobberMemory();
    }
    flDisable(GL_POLYGON_SMOOTH);
    state.counters["Mpixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                                     benchmark::Counter::kIsRate);
    state.SetLabel(std::string("tarvofl, ") + tarvofl::testing::SpanPathName() + " spans");
}

void OursSmallTriangles(benchmark::State& state)
{
    Setup();
    flDisable(GL_FOG);
    flBindTexture(GL_TEXTURE_2D, 2);
    std::vector<PreparedMesh> batches;
    std::size_t triangles = 0;
    for (const Mesh& m : g_smallBatches) {
        batches.push_back(Prepare(m));
        triangles += batches.back().tris.size();
    }
    for (auto _ : state) {
        flClear(GL_DEPTH_BUFFER_BIT);
        for (PreparedMesh& b : batches) {
            Draw(b);
        }
        benchmark::ClobberMemory();
    }
    state.counters["Mtriangles/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(triangles) / 1e6, benchmark::Counter::kIsRate);
    state.SetLabel(std::string("tarvofl, ") + tarvofl::testing::SpanPathName() + " spans");
}

// Untextured Gouraud triangles one at a time through the immediate calls, a colour per
// corner, as the furniture draws its faces: the thirty small domes (cells of two or
// three pixels) and six large ones in front (cells of a dozen), so that most spans are
// a few pixels and some are long.
void OursGouraudTriangles(benchmark::State& state)
{
    Setup();
    flDisable(GL_FOG);
    flDisable(GL_TEXTURE_2D);
    std::vector<Mesh> meshes = g_models;
    for (int k = 0; k < 6; ++k) {
        meshes.push_back(Model(-36.0f + static_cast<float>(k % 3) * 36.0f, 14.0f - static_cast<float>(k / 3) * 28.0f,
                               -110.0f, 30.0f));
    }
    std::vector<Vertex> corners;
    for (const Mesh& m : meshes) {
        for (std::size_t i = 0; i < m.indices.size(); ++i) {
            Vertex v = m.vertices[m.indices[i]];
            v.r = 0.3f + 0.7f * v.s, v.g = 0.9f - 0.6f * v.t, v.b = 0.5f;
            corners.push_back(v);
        }
    }
    for (auto _ : state) {
        flClear(GL_DEPTH_BUFFER_BIT);
        for (std::size_t i = 0; i < corners.size(); i += 3) {
            flBegin(GL_TRIANGLES);
            for (std::size_t k = i; k < i + 3; ++k) {
                flColor(corners[k].r, corners[k].g, corners[k].b);
                flVertex3f(corners[k].x, corners[k].y, corners[k].z);
            }
            flEnd();
        }
        benchmark::ClobberMemory();
    }
    flEnable(GL_TEXTURE_2D);
    state.counters["Mtriangles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(corners.size() / 3) / 1e6,
                           benchmark::Counter::kIsRate);
    state.SetLabel(std::string("tarvofl, ") + tarvofl::testing::SpanPathName() + " spans");
}

void OursGameFrame(benchmark::State& state)
{
    Setup();
    std::vector<PreparedMesh> models;
    for (const Mesh& m : g_models) {
        models.push_back(Prepare(m));
    }
    const std::string line = "The quick brown fox jumps over the lazy dog 0123";
    float fog[3] = {0.3f, 0.4f, 0.5f};
    for (auto _ : state) {
        flEnable(GL_FOG);
        flFogfv(0, fog);
        flFogf(GL_FOG_START, 100);
        flFogf(GL_FOG_DENSITY, 0.002f);
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Terrain: 16 x 12 fogged cells on the ground from z = -20 to z = -620.
        flBindTexture(GL_TEXTURE_2D, 1);
        for (int j = 0; j < 12; ++j) {
            for (int i = 0; i < 16; ++i) {
                const float x0 = -400.0f + i * 50.0f, z0 = -20.0f - j * 50.0f;
                flBegin(GL_QUADS);
                const float c[4][4] = {
                    {x0, z0 - 50, 0, 0}, {x0, z0, 0, 1}, {x0 + 50, z0, 1, 1}, {x0 + 50, z0 - 50, 1, 0}};
                for (const auto& v : c) {
                    flColor3f(0.9f, 0.9f, 0.9f);
                    flTexCoord2f(v[2], v[3]);
                    flVertex3f(v[0], -15.0f, v[1]);
                }
                flEnd();
            }
        }
        flDisable(GL_FOG);
        flBindTexture(GL_TEXTURE_2D, 2);
        for (PreparedMesh& m : models) {
            Draw(m);
        }
        flsetClipRectangle(0, 0, 799, 599);
        for (int k = 0; k < 40; ++k) {
            flDraw2DSprite(20 + (k % 10) * 70, 400 + (k / 10) * 40, 32, 32, 0, 3);
        }
        flsetForeground(RGB(255, 255, 255));
        for (int k = 0; k < 10; ++k) {
            fldrawText(20, 20 + k * 16, line.c_str(), static_cast<int>(line.size()));
        }
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string("tarvofl, ") + tarvofl::testing::SpanPathName() + " spans");
}

// ---- buffer copies, clear and present against the machine's ceilings ----------------

constexpr std::size_t kFrameBytes = static_cast<std::size_t>(kWidth) * kHeight * 2;

void CeilingMemcpy(benchmark::State& state)
{
    std::vector<std::uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kFrameBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}

void CeilingFill(benchmark::State& state)
{
    std::vector<std::uint8_t> a(kFrameBytes);
    std::uint8_t v = 0;
    for (auto _ : state) {
        std::memset(a.data(), ++v, kFrameBytes);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}

// A plain store loop of 64-bit words: on some machines faster than the C library's fill.
void CeilingFillLoop(benchmark::State& state)
{
    std::vector<std::uint64_t> a(kFrameBytes / 8);
    std::uint64_t v = 0;
    for (auto _ : state) {
        ++v;
        for (std::uint64_t& w : a) {
            w = v;
        }
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}

// The same ceilings over two frame-sized buffers, the working set of the copies and the
// clear (colour and depth): together they no longer fit the core's own cache.
void CeilingMemcpyPair(benchmark::State& state)
{
    std::vector<std::uint8_t> a(kFrameBytes, 1), b(kFrameBytes), c(kFrameBytes, 2), d(kFrameBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kFrameBytes);
        std::memcpy(d.data(), c.data(), kFrameBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::DoNotOptimize(d.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes * 2));
}

void CeilingFillPair(benchmark::State& state)
{
    std::vector<std::uint8_t> a(kFrameBytes), b(kFrameBytes);
    std::uint8_t v = 0;
    for (auto _ : state) {
        std::memset(a.data(), ++v, kFrameBytes);
        std::memset(b.data(), 0, kFrameBytes);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes * 2));
}

void OursCopyPrimaryToBack(benchmark::State& state)
{
    Setup();
    setFPUcpy();
    for (auto _ : state) {
        flCopyPrimaryToBack();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes * 2)); // colour and depth
}

void OursCopyBackToPrimary(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        // As after the background was drawn anew: the copy is whole. (With the back
        // buffer as it was, a copy restores only the rows drawn on top since the last.)
        static_cast<void>(tarvofl::testing::BackColour());
        flCopyBackToPrimary();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes * 2));
}

void OursClear(benchmark::State& state)
{
    Setup();
    flViewport(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes * 2));
}

void OursPresentHeadless(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        flSwapBuffer(nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}

// What a window without a GPU pays a frame for what changed in it: the rows compared
// with the ones shown and the changed spans widened into the window's 32-bit pixels.
// Arg 0: every row compared, a small change (most rows compared to their end); 1: every
// row changed (a walk: each row's difference found at once, each row widened whole);
// 2: only the 40 rows the drawer flags compared, the same small change; 3: only the
// columns about the change in those rows, as the renderer gives them for what it drew.
void PresentRows(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    std::vector<std::uint16_t> frames[2];
    for (int f = 0; f < 2; ++f) {
        frames[f].resize(static_cast<std::size_t>(kWidth) * kHeight);
        for (int i = 0; i < kWidth * kHeight; ++i)
            frames[f][static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(kind == 1 ? i * 7 + f : i * 7);
        if (kind != 1)
            for (int y = 300; y < 340; ++y)
                frames[f][static_cast<std::size_t>(y) * kWidth + 400] = static_cast<std::uint16_t>(f);
    }
    using platform::video::RowSpan;
    const RowSpan whole{0, static_cast<std::uint16_t>(kWidth)};
    std::vector<RowSpan> flags(kHeight, kind >= 2 ? RowSpan{} : whole);
    if (kind >= 2) std::fill(flags.begin() + 300, flags.begin() + 340, kind == 2 ? whole : RowSpan{380, 420});
    const platform::video::Widen565To32 widen({0x00FF0000, 0x0000FF00, 0x000000FF, 0});
    std::vector<std::uint32_t> window(static_cast<std::size_t>(kWidth) * kHeight);
    platform::video::FrameRows rows;
    int f = 0;
    for (auto _ : state) {
        const auto& rects = rows.Update(frames[f].data(), kWidth, kHeight, kWidth, flags, false,
                                        [&](int y, int x0, int x1, const std::uint16_t* source) {
                                            widen.Row(source, window.data() + y * kWidth + x0, x1 - x0);
                                        });
        benchmark::DoNotOptimize(rects.data());
        f ^= 1;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}

// The interface's pictures: 32 x 32 keyed sprites over the frame, as the bars and
// buttons draw theirs every frame.
void OursSprites(benchmark::State& state)
{
    Setup();
    flRenderPrimary();
    flsetClipRectangle(0, 0, kWidth - 1, kHeight - 1);
    for (auto _ : state) {
        for (int k = 0; k < 200; ++k) flDraw2DSprite((k % 20) * 40, (k / 20) * 40, 32, 32, 0, 3);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 200 * 32 * 32);
}

void RegisterOurs()
{
    benchmark::RegisterBenchmark("Textured/Ours", OursTexturedQuads)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Textured/OursAvx2", WithSpans<OursTexturedQuads, tarvofl::testing::SpanPath::Avx2>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Textured/OursScalar",
                                 WithSpans<OursTexturedQuads, tarvofl::testing::SpanPath::Scalar>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Gouraud/Ours", OursGouraudQuads)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Gouraud/OursAvx2", WithSpans<OursGouraudQuads, tarvofl::testing::SpanPath::Avx2>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Gouraud/OursScalar", WithSpans<OursGouraudQuads, tarvofl::testing::SpanPath::Scalar>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GouraudTriangles/Ours", OursGouraudTriangles)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TexturedPerspective/Ours", OursTexturedPerspective)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TexturedPerspective/OursScalar",
                                 WithSpans<OursTexturedPerspective, tarvofl::testing::SpanPath::Scalar>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PerspectiveGround/Ours", OursPerspectiveGround)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SmallTriangles/Ours", OursSmallTriangles)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SmallTriangles/OursAvx2",
                                 WithSpans<OursSmallTriangles, tarvofl::testing::SpanPath::Avx2>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SmallTriangles/OursScalar",
                                 WithSpans<OursSmallTriangles, tarvofl::testing::SpanPath::Scalar>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GameFrame/Ours", OursGameFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GameFrame/OursAvx2", WithSpans<OursGameFrame, tarvofl::testing::SpanPath::Avx2>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GameFrame/OursScalar", WithSpans<OursGameFrame, tarvofl::testing::SpanPath::Scalar>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Buffers/CeilingMemcpy", CeilingMemcpy);
    benchmark::RegisterBenchmark("Buffers/CeilingFill", CeilingFill);
    benchmark::RegisterBenchmark("Buffers/CeilingFillLoop", CeilingFillLoop);
    benchmark::RegisterBenchmark("Buffers/CeilingMemcpyPair", CeilingMemcpyPair);
    benchmark::RegisterBenchmark("Buffers/CeilingFillPair", CeilingFillPair);
    benchmark::RegisterBenchmark("Buffers/CopyPrimaryToBack", OursCopyPrimaryToBack);
    benchmark::RegisterBenchmark("Buffers/CopyBackToPrimary", OursCopyBackToPrimary);
    benchmark::RegisterBenchmark("Buffers/Clear", OursClear);
    benchmark::RegisterBenchmark("Buffers/PresentHeadless", OursPresentHeadless);
    benchmark::RegisterBenchmark("Buffers/PresentRows", PresentRows)
        ->Arg(0)
        ->Arg(1)
        ->Arg(2)
        ->Arg(3)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Sprites/Ours", OursSprites);
}

} // namespace rbench
