// The two-layer frame.
#include "world/Frame.h"

#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cstring>

#include "app/FrameChange.h"
#include "app/GameContext.h"
#include "world/RenderView.h"
#include "world/SceneHooks.h"
#include "world/TerrainDraw.h"
#include "world/ZModel.h"

BYTE backgroundInvalid = 1;
BYTE terrainCulling = 1;
LONG frameCount = 0;
LONG lastInvalidationFrame = 0;
BYTE softFocusBackground = 0;
BYTE overlayOff = 0;

namespace {

// The renderer capability that is on while the background is drawn.
constexpr unsigned kBackgroundPassCapability = 2881;
LONG framesDrawn = 0;

// The view the background was last drawn with: the render view's view matrix and the
// terrain's camera rows. A camera that publishes the same view again (the follow of
// a character standing still, every game pass) costs no redraw.
struct DrawnView {
    Matrix4x4 view;
    Matrix3x4 camera;
    bool known = false;
};
DrawnView drawnView;
BYTE viewPublished = 0;

DrawnView CurrentView()
{
    DrawnView v;
    if (g_renderView) g_renderView->GetMatrix(1, v.view);
    v.camera = cameraTransform;
    v.known = true;
    return v;
}

bool SameView(const DrawnView& a, const DrawnView& b)
{
    return a.known && b.known && std::memcmp(a.view.m, b.view.m, sizeof a.view.m) == 0 &&
           std::memcmp(a.camera.m, b.camera.m, sizeof a.camera.m) == 0;
}

void Viewport()
{
    const CRenderView* view = g_renderView;
    flViewport(0, 0, view ? view->viewportWidth : 800, view ? view->viewportHeight : 600);
}

} // namespace

void InvalidateBackground()
{
    backgroundInvalid = 1;
    lastInvalidationFrame = frameCount;
}

void InvalidateBackgroundView() { viewPublished = 1; }

void RedrawBackground()
{
    flRenderBack();
    Viewport();
    flClear(0x4100);
    ResetZModelTransform();
    DrawTerrain(0);
    SceneHooks().RefreshSceneTree();
    if (softFocusBackground) flKPT();
}

namespace {

// What the primary buffer holds: the signature of the frame last drawn into it, if it
// was drawn under one. A world at rest (nothing moving, no window changing) makes the
// same frame again and again: once a signed frame came out as the signed one before it
// over the same background, each next frame is first only hashed, and drawn only when
// its hash differs; and while no change is marked (app/FrameChange.h) and the buffers
// and textures stand as the signature left them, not even hashed. While the world moves
// only every eighth frame is signed, to notice when it comes to rest; the others pay
// nothing for the hashing.
struct KeptFrame {
    unsigned long long hash = 0;
    bool known = false;                // the last frame drawn was drawn under a complete signature
    bool matched = false;              // ... and came out as the signed frame before it
    unsigned long long signedHash = 0; // the last signed frame's
    bool backgroundSinceSigned = true; // the background was redrawn since then
    int drawnSinceSigned = 0;
    // A hash that came out incomplete (something drawn into the primary outside the
    // frame, every frame perhaps) is tried again only after twice as many drawn frames
    // as the time before, up to 64, so that such a caller pays the hashing rarely.
    int incompleteTries = 0;
    int drawnSinceTry = 0;
};
constexpr int kSignEvery = 8;
KeptFrame keptFrame;

// The per-frame layer over the background: the status line, the moving objects and the
// dialogs.
void DrawFramePass()
{
    flRenderPrimary();
    Viewport();
    if (!overlayOff) {
        SceneHooks().DrawStatusLine(0, 0);
        SceneHooks().RefreshSceneTree();
        SceneHooks().FlushToolkitAndOverlay();
    }
}

} // namespace

LONG PresentFrame()
{
    const bool changeMarked = TakeFrameChanged();
    if (viewPublished) {
        viewPublished = 0;
        if (backgroundInvalid != 1 && !SameView(CurrentView(), drawnView)) InvalidateBackground();
    }
    bool redrawn = false;
    if (backgroundInvalid == 1) {
        backgroundInvalid = 0;
        flEnable(kBackgroundPassCapability);
        if (g_renderView) g_renderView->ClearUnlit();
        RedrawBackground();
        flDisable(kBackgroundPassCapability);
        backgroundInvalid = 0; // an invalidation raised while drawing is dropped
        viewPublished = 0;
        drawnView = CurrentView();
        redrawn = true;
    }
    if (redrawn) keptFrame.backgroundSinceSigned = true;
    // At rest, with nothing marked since the frame the primary buffer holds, that frame
    // is this one: the pass is left out altogether, neither drawn nor hashed.
    if (!changeMarked && !redrawn && keptFrame.known && keptFrame.matched && flFrameSignatureHolds() &&
        SceneHooks().KeepFrame())
        return ++frameCount;
    bool hashedOnly = false;
    const int wait = keptFrame.incompleteTries == 0 ? 0 : 1 << std::min(keptFrame.incompleteTries, 6);
    if (keptFrame.known && keptFrame.matched && !redrawn && keptFrame.drawnSinceTry >= wait) {
        flBeginFrameSignature(false);
        DrawFramePass();
        unsigned long long hash = 0;
        const bool complete = flEndFrameSignature(&hash);
        keptFrame.drawnSinceTry = 0;
        keptFrame.incompleteTries = complete ? 0 : keptFrame.incompleteTries + 1;
        if (complete && hash == keptFrame.hash) return ++frameCount; // the primary holds this frame
        hashedOnly = true;
    }
    ++framesDrawn;
    if (hashedOnly) {
        // The objects took this frame's step of time while being hashed: drawn now, they
        // take none more.
        CYGameContext& ctx = *GetGameContext();
        ctx.prevDrawTime = ctx.drawTime;
    }
    ++keptFrame.drawnSinceTry;
    const bool sign = hashedOnly || keptFrame.matched || ++keptFrame.drawnSinceSigned >= kSignEvery;
    if (!sign) {
        flCopyBackToPrimary();
        DrawFramePass();
        keptFrame.known = false;
        return ++frameCount;
    }
    flBeginFrameSignature(true);
    flCopyBackToPrimary();
    DrawFramePass();
    unsigned long long hash = 0;
    const bool complete = flEndFrameSignature(&hash);
    keptFrame.matched = complete && !keptFrame.backgroundSinceSigned && hash == keptFrame.signedHash;
    if (!keptFrame.matched) keptFrame.incompleteTries = 0; // a new rest starts trying at once
    keptFrame.known = complete;
    keptFrame.hash = keptFrame.signedHash = hash;
    keptFrame.backgroundSinceSigned = !complete;
    // A world at rest that took one step (the light moving on a shade, a dialog's text)
    // is signed again at the next frame, so that it is seen at rest again after two
    // frames, not after eight.
    keptFrame.drawnSinceSigned = hashedOnly && !keptFrame.matched ? kSignEvery - 1 : 0;
    return ++frameCount;
}

void PresentFrameNoBackground()
{
    ++framesDrawn;
    flDisable(GL_FOG);
    flRenderPrimary();
    Viewport();
    SceneHooks().FlushToolkitAndOverlay();
}

LONG FramesDrawn() { return framesDrawn; }
