// The same work through Mesa's software OpenGL (OSMesa) into an RGB565 colour buffer
// with a 16-bit depth buffer: the reference the renderer is measured against. Only
// benchmarks use Mesa.
#include "Scene.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace rbench {

namespace {

// The context draws straight into buffer, one 16-bit word per pixel, so the vector must keep its
// size and address while the context is in use. ok turns true only after the whole set-up, and the
// benchmarks test it before they draw.
struct MesaContext {
    OSMesaContext ctx = nullptr;
    std::vector<std::uint16_t> buffer = std::vector<std::uint16_t>(static_cast<std::size_t>(kWidth) * kHeight);
    GLuint textures[3] = {};
    std::string renderer;
    bool ok = false;
};

// Sets the context up on the first call and hands the same one to every benchmark. init is set
// before the attempt, so a failure is not retried and later callers see ok as false. GL state
// carries over between benchmarks, so each has to set or put back what it depends on.
MesaContext& Mesa()
{
    static MesaContext m;
    static bool init = false;
    if (init) {
        return m;
    }
    init = true;
    m.ctx = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
    if (m.ctx == nullptr || !OSMesaMakeCurrent(m.ctx, m.buffer.data(), GL_UNSIGNED_SHORT_5_6_5, kWidth, kHeight)) {
        return m;
    }
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    m.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-kRight, kRight, -kTop, kTop, kNear, kFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Back faces are dropped, and counter-clockwise is the front by default, so the quads below
    // list their corners top left, bottom left, bottom right, top right.
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glGenTextures(3, m.textures);
    const int sizes[3] = {256, 64, 32};
    for (int i = 0; i < 3; ++i) {
        const auto texels = Checker(sizes[i], i > 0);
        glBindTexture(GL_TEXTURE_2D, m.textures[i]);
        // GL's default minifying filter wants mipmaps. Only level 0 is loaded, so without this
        // line the texture would be incomplete and drawn as if texturing were off.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Rows of 768, 192 and 96 bytes are all multiples of four, so the default unpack alignment
        // fits. GL takes its own copy, so texels may go at the end of the pass.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, sizes[i], sizes[i], 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glFinish();
    m.ok = true;
    return m;
}

std::string Label() { return "mesa " + Mesa().renderer; }

// Points GL at the mesh's own interleaved vertices, with sizeof(Vertex) as the stride. The mesh
// needs at least one vertex, as element 0 is addressed, and 16-bit indices reach no further than
// vertex 65,535.
void DrawMesh(const Mesh& m)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &m.vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &m.vertices[0].s);
    glColorPointer(3, GL_FLOAT, sizeof(Vertex), &m.vertices[0].r);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m.indices.size()), GL_UNSIGNED_SHORT, m.indices.data());
}

void MesaTexturedQuads(benchmark::State& state)
{
    MesaContext& m = Mesa();
    if (!m.ok) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    glDisable(GL_FOG);
    glBindTexture(GL_TEXTURE_2D, m.textures[0]);
    for (auto _ : state) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glBegin(GL_QUADS);
        const float x = 60, y = 45;
        // Each corner is x, y, s, t. Texture coordinates up to 4 repeat the picture four times
        // each way.
        const float c[4][4] = {{-x, y, 0, 0}, {-x, -y, 0, 4}, {x, -y, 4, 4}, {x, y, 4, 0}};
        for (const auto& v : c) {
            glColor3f(1, 1, 1);
            glTexCoord2f(v[2], v[3]);
            glVertex3f(v[0], v[1], -100);
        }
        glEnd();
        // Waits until the drawing is done; otherwise the timer could stop with work still queued.
        glFinish();
    }
    // Counts the viewport's pixels rather than the quad's, which supposes that the quad fills the
    // screen.
    state.counters["Mpixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                                     benchmark::Counter::kIsRate);
    state.SetLabel(Label());
}

void MesaGouraudQuads(benchmark::State& state)
{
    MesaContext& m = Mesa();
    if (!m.ok) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    const float x = 60, y = 45;
    const float c[4][5] = {
        {-x, y, 1, 0.2f, 0.1f}, {-x, -y, 0.1f, 1, 0.3f}, {x, -y, 0.2f, 0.3f, 1}, {x, y, 0.9f, 0.9f, 0.2f}};
    for (auto _ : state) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glBegin(GL_QUADS);
        for (const auto& v : c) {
            glColor3f(v[2], v[3], v[4]);
            glVertex3f(v[0], v[1], -100);
        }
        glEnd();
        glFinish();
    }
    // Texturing was switched on once at set-up and the other benchmarks count on it, so it has to
    // come back on here.
    glEnable(GL_TEXTURE_2D);
    state.counters["Mpixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                                     benchmark::Counter::kIsRate);
    state.SetLabel(Label());
}

void MesaSmallTriangles(benchmark::State& state)
{
    MesaContext& m = Mesa();
    if (!m.ok) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    std::vector<Mesh> batches;
    std::size_t triangles = 0;
    for (int k = 0; k < 110; ++k) {
        // Eight columns by seven rows make 56 places, so from k = 56 on the grids fall on earlier
        // ones: k = 9 and k = 65 both start at (-37, 27). GL_LEQUAL lets the later ones draw at
        // equal depth.
        const float x0 = -50.0f + static_cast<float>(k % 8) * 13.0f, y0 = 38.0f - static_cast<float>(k / 8 % 7) * 11.0f;
        batches.push_back(Grid(25, 20, x0, y0, -100.0f, 0.55f));
        triangles += batches.back().indices.size() / 3;
    }
    glDisable(GL_FOG);
    glBindTexture(GL_TEXTURE_2D, m.textures[1]);
    for (auto _ : state) {
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const Mesh& b : batches) {
            DrawMesh(b);
        }
        glFinish();
    }
    state.counters["Mtriangles/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(triangles) / 1e6, benchmark::Counter::kIsRate);
    state.SetLabel(Label());
}

void MesaGameFrame(benchmark::State& state)
{
    MesaContext& m = Mesa();
    if (!m.ok) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    std::vector<Mesh> models;
    for (int k = 0; k < 30; ++k) {
        models.push_back(Model(-40.0f + static_cast<float>(k % 6) * 16.0f, 20.0f - static_cast<float>(k / 6) * 10.0f,
                               -150.0f, 10.0f));
    }
    const float fog[4] = {0.3f, 0.4f, 0.5f, 1.0f};
    for (auto _ : state) {
        glClearColor(0.3f, 0.4f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogfv(GL_FOG_COLOR, fog);
        // Linear fog leaves colours untouched up to 100 and replaces them wholly from 700; at 400
        // it is half. The fog colour equals the clear colour, so distant ground fades into the
        // background.
        glFogf(GL_FOG_START, 100);
        glFogf(GL_FOG_END, 700);
        glBindTexture(GL_TEXTURE_2D, m.textures[0]);
        for (int j = 0; j < 12; ++j) {
            for (int i = 0; i < 16; ++i) {
                const float x0 = -400.0f + i * 50.0f, z0 = -20.0f - j * 50.0f;
                glBegin(GL_QUADS);
                const float c[4][4] = {
                    {x0, z0 - 50, 0, 0}, {x0, z0, 0, 1}, {x0 + 50, z0, 1, 1}, {x0 + 50, z0 - 50, 1, 0}};
                for (const auto& v : c) {
                    glColor3f(0.9f, 0.9f, 0.9f);
                    glTexCoord2f(v[2], v[3]);
                    glVertex3f(v[0], -15.0f, v[1]);
                }
                glEnd();
            }
        }
        glDisable(GL_FOG);
        glBindTexture(GL_TEXTURE_2D, m.textures[1]);
        for (const Mesh& model : models) {
            DrawMesh(model);
        }
        // 2D: 40 keyed sprites and ten lines of 48 glyph quads, in pixel coordinates.
        glMatrixMode(GL_PROJECTION);
        // Keeps the perspective projection for the next frame while pixel coordinates, with y
        // downwards, take its place. The modelview matrix is the identity and can stay.
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, kWidth, kHeight, 0, -1, 1);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_ALPHA_TEST);
        glBindTexture(GL_TEXTURE_2D, m.textures[2]);
        glBegin(GL_QUADS);
        for (int k = 0; k < 40; ++k) {
            const float x = 20.0f + static_cast<float>(k % 10) * 70.0f, y = 400.0f + static_cast<float>(k / 10) * 40.0f;
            glColor3f(1, 1, 1);
            glTexCoord2f(0, 0), glVertex2f(x, y);
            glTexCoord2f(0, 1), glVertex2f(x, y + 32);
            glTexCoord2f(1, 1), glVertex2f(x + 32, y + 32);
            glTexCoord2f(1, 0), glVertex2f(x + 32, y);
        }
        // The glyphs set no colour and keep the white left by the last sprite. Each takes a fifth
        // of the texture each way, about 6 texels for 7 by 12 pixels.
        for (int line = 0; line < 10; ++line) {
            for (int ch = 0; ch < 48; ++ch) {
                const float x = 20.0f + static_cast<float>(ch) * 7.0f, y = 20.0f + static_cast<float>(line) * 16.0f;
                glTexCoord2f(0, 0), glVertex2f(x, y);
                glTexCoord2f(0, 0.2f), glVertex2f(x, y + 12);
                glTexCoord2f(0.2f, 0.2f), glVertex2f(x + 7, y + 12);
                glTexCoord2f(0.2f, 0), glVertex2f(x + 7, y);
            }
        }
        glEnd();
        glDisable(GL_ALPHA_TEST);
        glEnable(GL_DEPTH_TEST);
        // The pop must come before the switch back to GL_MODELVIEW, as each matrix mode has its
        // own stack.
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glFinish();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(Label());
}

} // namespace

// The driver string only goes into the names; it selects nothing here. The part before the slash
// matches the names in RegisterOurs, so the results pair up.
void RegisterMesa(const std::string& driver)
{
    benchmark::RegisterBenchmark(("Textured/Mesa-" + driver).c_str(), MesaTexturedQuads)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Gouraud/Mesa-" + driver).c_str(), MesaGouraudQuads)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SmallTriangles/Mesa-" + driver).c_str(), MesaSmallTriangles)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("GameFrame/Mesa-" + driver).c_str(), MesaGameFrame)->Unit(benchmark::kMillisecond);
}

} // namespace rbench
