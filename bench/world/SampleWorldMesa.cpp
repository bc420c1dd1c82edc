// The sample world's whole frame through Mesa's software OpenGL (OSMesa): the
// triangles the renderer was handed for one frame of the busy plaza (recorded from
// its calls, camera space, with their textures and switches) replayed into an RGB565
// colour buffer with a 16-bit depth buffer, as a client on OpenGL would draw them:
// one buffer object prepared once, state changed between runs of like triangles. Only
// the benchmarks use Mesa.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>

#include <benchmark/benchmark.h>
#include <tarvofl/flTesting.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

const tarvofl::testing::RecordedFrame& PlazaFrameTriangles();
bool PlazaAvatarsLoaded();

namespace {

using tarvofl::testing::RecordedFrame;
using tarvofl::testing::RecordedTriangle;

constexpr int kWidth = 800, kHeight = 600;

struct Vertex {
    float x, y, z, s, t, r, g, b, a;
};

// A run of triangles drawn with one texture, one set of switches and one projection.
struct Run {
    int texture = -1;
    std::uint16_t flags = 0;
    std::uint16_t projection = 0;
    GLint first = 0;
    GLsizei count = 0;
};

struct Replay {
    OSMesaContext ctx = nullptr;
    std::vector<std::uint16_t> buffer = std::vector<std::uint16_t>(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    std::vector<std::vector<float>> projections; // column-major 4 x 4
    std::map<int, GLuint> textures;
    float fogStart = 0, fogEnd = 0, fogColour[4] = {0, 0, 0, 1};
    std::string renderer;
    std::size_t triangles = 0;
    bool ok = false;
};

// The renderer's projection as a matrix: screen x = scaleX * x / -z + centreX, screen
// y = scaleY * y / z + centreY downwards (row 0 at the top, as OSMesa is told), depth
// from zNear to zFar.
std::vector<float> ProjectionOf(const tarvofl::testing::RecordedProjection& p)
{
    const float n = p.zNear, f = p.zFar;
    std::vector<float> m(16, 0.0f);
    m[0] = 2.0f * static_cast<float>(p.scaleX) / kWidth;
    m[8] = -(2.0f * static_cast<float>(p.centreX) / kWidth - 1.0f);
    m[5] = 2.0f * static_cast<float>(p.scaleY) / kHeight;
    m[9] = -(1.0f - 2.0f * static_cast<float>(p.centreY) / kHeight);
    m[10] = -(f + n) / (f - n);
    m[14] = -2.0f * f * n / (f - n);
    m[11] = -1.0f;
    return m;
}

// A slot's picture as RGBA; a keyed picture's marked texels are see-through.
GLuint Upload(int slot)
{
    const tarvofl::testing::SlotView view = tarvofl::testing::Slot(slot);
    if (view.pixels == nullptr || view.width <= 0 || view.height <= 0) return 0;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(view.width) * view.height * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(view.width) * view.height; ++i) {
        const std::uint8_t* t = view.pixels + 3 * i;
        rgba[4 * i] = t[0], rgba[4 * i + 1] = t[1], rgba[4 * i + 2] = t[2];
        rgba[4 * i + 3] = view.keyed && t[0] == 1 ? 0 : 255;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, view.width, view.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return id;
}

Replay& TheReplay()
{
    static Replay r;
    static bool made = false;
    if (made) return r;
    made = true;
    const RecordedFrame& frame = PlazaFrameTriangles();
    r.ctx = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
    if (r.ctx == nullptr || !OSMesaMakeCurrent(r.ctx, r.buffer.data(), GL_UNSIGNED_SHORT_5_6_5, kWidth, kHeight))
        return r;
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    r.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const auto& p : frame.projections) r.projections.push_back(ProjectionOf(p));
    // As a client on OpenGL orders its work: the opaque triangles by texture and switches
    // (the depth test sorts them out), the blended ones after them in the order drawn.
    std::vector<RecordedTriangle> ordered = frame.triangles;
    std::stable_sort(ordered.begin(), ordered.end(), [](const RecordedTriangle& a, const RecordedTriangle& b) {
        const bool aBlend = a.flags & tarvofl::testing::kRecordBlend, bBlend = b.flags & tarvofl::testing::kRecordBlend;
        if (aBlend || bBlend) return !aBlend && bBlend;
        return std::tie(a.projection, a.texture, a.flags) < std::tie(b.projection, b.texture, b.flags);
    });
    for (const RecordedTriangle& t : ordered) {
        if (r.runs.empty() || r.runs.back().texture != t.texture || r.runs.back().flags != t.flags ||
            r.runs.back().projection != t.projection) {
            Run run;
            run.texture = t.texture, run.flags = t.flags, run.projection = t.projection;
            run.first = static_cast<GLint>(r.vertices.size());
            r.runs.push_back(run);
        }
        for (const auto& v : t.v) r.vertices.push_back(Vertex{v.x, v.y, v.z, v.s, v.t, v.r, v.g, v.b, v.a});
        r.runs.back().count += 3;
        if (t.texture >= 0 && !r.textures.count(t.texture)) r.textures[t.texture] = Upload(t.texture);
    }
    r.triangles = frame.triangles.size();
    r.fogStart = frame.fogStart, r.fogEnd = frame.fogEnd;
    for (int k = 0; k < 3; ++k) r.fogColour[k] = frame.fogColour[k];
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthFunc(GL_LEQUAL);
    // The renderer keeps the triangles wound clockwise on the screen (rows downwards),
    // which is counter-clockwise in OpenGL's upward window rows.
    glFrontFace(GL_CCW);
    glShadeModel(GL_SMOOTH);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GREATER, 0.5f);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, r.fogStart);
    glFogf(GL_FOG_END, r.fogEnd);
    glFogfv(GL_FOG_COLOR, r.fogColour);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // The triangles in one buffer object, as a client keeps its geometry.
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.vertices.size() * sizeof(Vertex)), r.vertices.data(),
                 GL_STATIC_DRAW);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, s)));
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glFinish();
    r.ok = !r.vertices.empty();
    return r;
}

void Switch(GLenum cap, bool on)
{
    if (on) glEnable(cap);
    else glDisable(cap);
}

void DrawFrame(const Replay& r)
{
    using namespace tarvofl::testing;
    glClearColor(r.fogColour[0], r.fogColour[1], r.fogColour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int projection = -1;
    for (const Run& run : r.runs) {
        if (run.projection != projection) {
            projection = run.projection;
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(r.projections[static_cast<std::size_t>(projection)].data());
            glMatrixMode(GL_MODELVIEW);
        }
        const auto texture = r.textures.find(run.texture);
        const bool textured = texture != r.textures.end() && texture->second != 0;
        Switch(GL_TEXTURE_2D, textured);
        if (textured) glBindTexture(GL_TEXTURE_2D, texture->second);
        Switch(GL_ALPHA_TEST, textured && (run.flags & kRecordKeyed));
        Switch(GL_DEPTH_TEST, run.flags & kRecordDepthTest);
        glDepthMask((run.flags & kRecordDepthWrite) ? GL_TRUE : GL_FALSE);
        Switch(GL_BLEND, run.flags & kRecordBlend);
        Switch(GL_FOG, run.flags & kRecordFog);
        // The renderer turns away the back faces whatever the switch says.
        glCullFace((run.flags & kRecordCullFront) ? GL_FRONT : GL_BACK);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glFinish();
}

// An 800 x 600 RGB565 frame as a PPM picture, for a person to compare the replay with
// the renderer's own.
void SavePicture(const std::uint16_t* pixels, const char* file)
{
    std::FILE* out = std::fopen(file, "wb");
    if (out == nullptr) return;
    std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const std::uint16_t p = pixels[i];
        const int red = (p >> 11) & 31, green = (p >> 5) & 63, blue = p & 31;
        const unsigned char rgb[3] = {static_cast<unsigned char>(red << 3), static_cast<unsigned char>(green << 2),
                                      static_cast<unsigned char>(blue << 3)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

void MesaWholeFrameWorld0(benchmark::State& state)
{
    Replay& r = TheReplay();
    if (!r.ok) {
        state.SkipWithError("no OSMesa context or no recorded triangles");
        return;
    }
    // Mesa builds its shader variants on first use: a client's frames after the first
    // reuse them.
    DrawFrame(r);
    DrawFrame(r);
    for (auto _ : state) DrawFrame(r);
    if (const char* file = std::getenv("RHM_MESA_FRAME_FILE"); file && *file) {
        SavePicture(r.buffer.data(), file);
        SavePicture(tarvofl::testing::DisplayPixels(),
                    (std::string(file) + ".ours.ppm").c_str()); // the renderer's last frame
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("mesa " + r.renderer + ", " + std::to_string(r.triangles) + " triangles in " +
                   std::to_string(r.runs.size()) + " runs" +
                   (PlazaAvatarsLoaded() ? "" : " (no avatars: the character did not load)"));
}

} // namespace

void RegisterSampleWorldMesa(const std::string& driver)
{
    benchmark::RegisterBenchmark(("BM_WholeFrameWorld0/Mesa-" + driver).c_str(), MesaWholeFrameWorld0)
        ->Unit(benchmark::kMicrosecond);
}
