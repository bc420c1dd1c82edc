#include "widgets/FXYCanvas.h"

#include <tarvofl/tarvofl.h>

#include <array>
#include <cmath>

#include "app/Maths.h"
#include "tarvofox/FXDC.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {
CRenderView* g_canvasView = nullptr;
bool g_canvasViewSet = false;
std::function<void(int, int, int, int)> g_probe;

constexpr unsigned kFogCapability = 2912;

CRenderView* View() { return g_canvasViewSet ? g_canvasView : g_renderView; }

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
bool Normalise(Vec3& v)
{
    const float len = Vec3Length(v);
    if (len < 1e-6f) return false;
    v = {v.x / len, v.y / len, v.z / len};
    return true;
}

// Plain product a x b (row r of a with column c of b).
Matrix4x4 Product(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(r, k) * b.at(k, c);
            out.at(r, c) = s;
        }
    return out;
}
using Projection = std::array<float, 6>; // left, right, bottom, top, near, far

// The screen's projection narrowed or widened to a viewport of w x h: the vertical
// extent (the field of view) stays, the horizontal one follows the aspect.
Projection ProjectionFor(const float screen[6], int w, int h)
{
    Projection p = std::to_array<float, 6>({screen[0], screen[1], screen[2], screen[3], screen[4], screen[5]});
    if (w <= 0 || h <= 0) return p;
    const float centre = (screen[0] + screen[1]) / 2;
    const float half = std::fabs(screen[2] - screen[3]) / 2 * static_cast<float>(w) / static_cast<float>(h);
    const bool leftToRight = screen[1] >= screen[0];
    p[0] = leftToRight ? centre - half : centre + half;
    p[1] = leftToRight ? centre + half : centre - half;
    return p;
}

void SetProjection(const Projection& p, bool ortho)
{
    if (ortho) flOrtho(p[0], p[1], p[2], p[3], p[4], p[5]);
    else flFrustum(p[0], p[1], p[2], p[3], p[4], p[5]);
}
} // namespace

void FXYCanvas::SetRenderView(CRenderView* rv)
{
    g_canvasView = rv;
    g_canvasViewSet = rv != nullptr;
}

void FXYCanvas::SetViewportProbe(std::function<void(int, int, int, int)> probe) { g_probe = std::move(probe); }

static const FXMapEntry FXYCanvasMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXYCanvas::onPaint),
    TFX_MAPFUNCS(SEL_COMMAND, 48, 52, FXYCanvas::onCmdAnswer),
};
TFX_IMPLEMENT(FXYCanvas, FXFrame, FXYCanvasMap, TFX_COUNT(FXYCanvasMap))

FXYCanvas::FXYCanvas(FXComposite* p, CYGraphicObject* m, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl,
                     FXint pr, FXint pt, FXint pb)
    : FXFrame(p, opts, x, y, w, h, pl, pr, pt, pb), model(m)
{
    rebuildView();
}

void FXYCanvas::setEye(float x, float y, float z)
{
    m_eye = {x, y, z};
    rebuildView();
}

void FXYCanvas::setTarget(float x, float y, float z)
{
    m_lookAt = {x, y, z};
    rebuildView();
}

void FXYCanvas::setUp(float x, float y, float z)
{
    m_up = {x, y, z};
    rebuildView();
}

// A look-at matrix for column vectors (p' = M p, as the render view takes them), in the
// axes the game's own camera gives the renderer: right, up, and the view along -z.
// Drawing with another hand would leave everything behind the eye, or mirrored.
void FXYCanvas::rebuildView()
{
    dirty = true;
    Vec3 d = Sub(m_lookAt, m_eye);
    if (!Normalise(d)) return; // eye on the target: the view stays as it was
    auto orthogonal = [&d](Vec3 u) {
        const float k = Vec3Dot(u, d);
        u = {u.x - k * d.x, u.y - k * d.y, u.z - k * d.z};
        return u;
    };
    Vec3 u = orthogonal(m_up);
    if (!Normalise(u)) {
        u = orthogonal({0, 0, 1});
        if (!Normalise(u)) {
            u = orthogonal({0, 1, 0});
            Normalise(u);
        }
    }
    const Vec3 r = Vec3Cross(d, u);
    const Vec3 back{-d.x, -d.y, -d.z};
    Matrix4x4 look = Matrix4x4::Identity();
    const Vec3 axes[3] = {r, u, back};
    for (int row = 0; row < 3; ++row) {
        look.at(row, 0) = axes[row].x;
        look.at(row, 1) = axes[row].y;
        look.at(row, 2) = axes[row].z;
        look.at(row, 3) = -Vec3Dot(m_eye, axes[row]);
    }
    m_view = look;
}

Matrix4x4 FXYCanvas::modelViewMatrix() const
{
    Matrix4x4 s;
    s.at(0, 0) = scaleX;
    s.at(1, 1) = scaleY;
    s.at(2, 2) = scaleZ;
    s.at(3, 3) = 1;
    Matrix4x4 r = Matrix4x4::Identity();
    r.at(0, 0) = std::cos(spin);
    r.at(0, 1) = -std::sin(spin);
    r.at(1, 0) = std::sin(spin);
    r.at(1, 1) = std::cos(spin);
    return Product(Product(m_view, s), r);
}

long FXYCanvas::onPaint(FXObject*, FXSelector, void*)
{
    {
        FXDCWindow dc(this);
        drawFrame(dc, 0, 0, m_width, m_height);
    }
    CRenderView* rv = View();
    if (model && rv) {
        FXint sx = 0, sy = 0;
        for (FXWindow* w = this; w && w->getParent(); w = w->getParent()) {
            sx += w->getX();
            sy += w->getY();
        }
        const FXint b = m_border;
        const int vx = sx + m_padLeft + 2 * b, vy = sy + m_padTop + 2 * b;
        const int vw = m_width - m_padRight - m_padLeft - b, vh = m_height - m_padBottom - m_padTop - b;
        float screen[6] = {};
        const bool ortho = flGetProjection(screen);
        rv->SetViewportAndClearDepth(vx, vy, vw, vh);
        if (g_probe) g_probe(vx, vy, vw, vh);
        // The renderer takes its screen scale from the viewport when the projection is
        // set, so the screen's projection would draw the canvas as a 52-pixel cut out of
        // the full screen. Project into the canvas as the game's camera projects into the
        // screen: the same vertical field of view over the canvas's height, at its aspect.
        SetProjection(ProjectionFor(screen, vw, vh), ortho);
        Matrix4x4 saved;
        rv->GetMatrix(1, saved);
        rv->SetMatrix(1, modelViewMatrix()); // the culling planes follow the canvas's projection
        beforeRender();
        // The model is shown at full light, whatever light the scene around it has.
        const bool wasUnlit = rv->IsUnlit();
        rv->SetUnlit();
        model->Render(*rv);
        if (!wasUnlit) rv->ClearUnlit();
        const int fw = static_cast<int>(rv->viewportWidth), fh = static_cast<int>(rv->viewportHeight);
        rv->SetViewportAndClearDepth(0, 0, fw, fh);
        if (g_probe) g_probe(0, 0, fw, fh);
        SetProjection(std::to_array(screen), ortho);
        rv->SetMatrix(1, saved);
    }
    dirty = false;
    return 1;
}

long FXYCanvas::onCmdAnswer(FXObject*, FXSelector, void*) { return 1; }

static const FXMapEntry FXDressYCanvasMap[] = {
    TFX_MAPFUNC(SEL_DEACTIVATE, 0, FXDressYCanvas::onDeactivate),
};
TFX_IMPLEMENT(FXDressYCanvas, FXYCanvas, FXDressYCanvasMap, TFX_COUNT(FXDressYCanvasMap))

FXDressYCanvas::FXDressYCanvas(FXComposite* p, CYGraphicObject* m, FXObject* tgt, FXSelector sel, FXuint opts, FXint x,
                               FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXYCanvas(p, m, opts, x, y, w, h, pl, pr, pt, pb)
{
    m_target = tgt;
    m_message = sel;
    rebuildView();
}

void FXDressYCanvas::beforeRender() { flDisable(kFogCapability); }

long FXDressYCanvas::onDeactivate(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    const int clicks = ev ? ev->click_count : 1;
    if (clicks == 1) return notify(SEL_CLICKED, ptr) ? 1 : 0;
    if (clicks == 2) handle(this, FXSEL(SEL_DOUBLECLICKED, 0), ptr);
    else if (clicks == 3) handle(this, FXSEL(SEL_TRIPLECLICKED, 0), ptr);
    return 1;
}
