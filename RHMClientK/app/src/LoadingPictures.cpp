// The loading pictures: one thread draws the picture of a move (or the intro) into
// the frame and copies it to the game window while the main thread is blocked.
//
// The stop protocol: the main thread clears animationRunning, then waits while
// animationDrawing is set; the picture thread sets animationDrawing before it looks
// at animationRunning. Both flags are sequentially consistent, so either the main
// thread sees the drawing and waits, or the thread sees the stop and draws nothing.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/ErrorBox.h"
#include "app/LoadingScene.h"
#include "platform/Clock.h"
#include "platform/Seam.h"
#include "radedoziraze/KWThread.h"

namespace {

LoadingFlags g_flags;
std::atomic<ILoadingRenderer*> g_renderer{nullptr};
std::atomic<int> g_pictureCount{0};

constexpr DWORD kPollMs = 10;

ILoadingRenderer& LoadingRenderer()
{
    return platform::InstalledSeam(g_renderer.load(), "the loading pictures' renderer (SetLoadingRenderer)");
}
constexpr DWORD kFillColour = 0x010101;
constexpr int kSpriteMode = 10;
constexpr int kFrameW = 800, kFrameH = 600;
constexpr int kBarHeight = 16;
constexpr float kBarWidth = 282.0f;
constexpr float kLastBarWidth = 227.0f;

// Sleeps up to ms in polls; ends early when the picture is stopped.
void SleepWhileRunning(DWORD ms)
{
    DWORD slept = 0;
    while (slept < ms && g_flags.animationRunning.load()) {
        const DWORD step = std::min(kPollMs, ms - slept);
        Sleep(step);
        slept += step;
    }
}

class CAnimationThread : public CSimpleThread {
public:
    LoadingAnimationParams params;
    void Run() override;
};

CAnimationThread& AnimationThread()
{
    static CAnimationThread thread;
    return thread;
}

void DrawBar(ILoadingRenderer& r, int x, int y, float progress, float fullWidth)
{
    // The progress runs from 0 to 1; the icons the game makes past the size table while
    // the intro still shows leave the bar full, inside its picture.
    const int width = static_cast<int>(std::clamp(progress, 0.0f, 1.0f) * fullWidth);
    r.Sprite(x, y, width, kBarHeight, kSpriteMode, kFirstPictureSlot + 1);
}

void CAnimationThread::Run()
{
    const LoadingAnimationParams p = params;
    // The front window owns the screen until its loop ends; a stop meanwhile ends the
    // picture before it drew anything.
    while (g_flags.frontPhase.load() && g_flags.animationRunning.load()) Sleep(kPollMs);

    g_flags.animationDrawing.store(true);
    if (!g_flags.animationRunning.load()) {
        g_flags.animationDrawing.store(false);
        return;
    }
    ILoadingRenderer* r = &LoadingRenderer();
    r->FillRectangle(0, 0, kFrameW, kFrameH, kFillColour);

    auto centred = [&](int slot, int& x, int& y, int& w, int& h) {
        w = r->TextureWidth(slot);
        h = r->TextureHeight(slot);
        x = p.x == -1 ? (kFrameW - w) >> 1 : p.x;
        y = p.y == -1 ? (kFrameH - h) >> 1 : p.y;
    };

    if (g_flags.introPhase.load() || p.animMode == 2 || p.animMode == 3) {
        int x = 0, y = 0, w = 0, h = 0;
        centred(kFirstPictureSlot, x, y, w, h);
        r->Sprite(x, y, w, h, kSpriteMode, kFirstPictureSlot);
        const int barX = p.animMode == 2 ? 258 : 260;
        const int barY = p.animMode == 2 ? 455 : 417;
        while (g_flags.animationRunning.load()) {
            const float progress = g_flags.introPhase.load() ? r->IconLoadProgress() : r->WarpProgress();
            DrawBar(*r, barX, barY, progress, kBarWidth);
            if (r->WindowVisible()) r->Swap();
            SleepWhileRunning(static_cast<DWORD>(std::max(0, p.delayMs)));
        }
        DrawBar(*r, barX, barY, r->IconLoadProgress(), kLastBarWidth);
        if (r->WindowVisible()) r->Swap();
    } else if (p.animMode == 1) {
        const int count = std::max(1, std::min(3, p.pictureCount));
        int c = 0;
        while (g_flags.animationRunning.load()) {
            const int k = c % count;
            int x = 0, y = 0, w = 0, h = 0;
            centred(kFirstPictureSlot + k, x, y, w, h);
            r->Sprite(x, y, w, h, kSpriteMode, kFirstPictureSlot + k);
            c = k + 1;
            r->Swap();
            SleepWhileRunning(static_cast<DWORD>(std::max(0, p.delayMs)));
        }
    }
    g_flags.animationDrawing.store(false);
}

} // namespace

LoadingFlags& GetLoadingFlags() { return g_flags; }

void ResetLoadingFlags()
{
    g_flags.animationRunning = false;
    g_flags.animationDrawing = false;
    g_flags.introPhase = true;
    g_flags.frontPhase = true;
    g_flags.loaderDone = false;
    g_flags.loaderFailed = false;
    g_flags.loaderStopped = false;
    g_pictureCount = 0;
}

void SetLoadingRenderer(ILoadingRenderer* renderer) { g_renderer = renderer; }

void StartLoadingAnimation(const std::vector<std::string>& pictures, const LoadingAnimationParams& params, bool enabled)
{
    if (!enabled) return;
    if (g_flags.animationRunning.load()) {
        ShowErrorBox("현재 다른 ani가 running중입니다..");
        return;
    }
    // The thread of the previous picture ends as soon as it sees its stop.
    AnimationThread().WaitUntilThreadEnd(INFINITE_WAIT);
    g_flags.animationRunning = true;
    const int count = std::clamp(params.pictureCount, 0, std::min(kMaxPictures, static_cast<int>(pictures.size())));
    g_pictureCount = count;
    ILoadingRenderer& r = LoadingRenderer();
    if (!g_flags.introPhase.load()) r.ShowMainWindow(false);
    for (int k = 0; k < count; ++k) {
        const std::string name = pictures[static_cast<size_t>(k)].substr(0, kMaxPictureName);
        r.LoadTexture(name.c_str(), kFirstPictureSlot + k);
        r.TextureWidth(kFirstPictureSlot + k);
    }
    AnimationThread().params = params;
    AnimationThread().params.pictureCount = count;
    AnimationThread().StartThread("loading picture");
}

void StopLoadingAnimation()
{
    g_flags.animationRunning = false;
    while (g_flags.animationDrawing.load()) Sleep(kPollMs);
    ILoadingRenderer& r = LoadingRenderer();
    const int count = g_pictureCount.exchange(0);
    for (int k = 0; k < count; ++k) r.ReleaseTexture(kFirstPictureSlot + k);
    if (g_flags.introPhase.exchange(false)) return;
    r.ShowMainWindow(true);
}

void JoinLoadingAnimation() { AnimationThread().WaitUntilThreadEnd(INFINITE_WAIT); }

void InitRenderer()
{
    ILoadingRenderer& r = LoadingRenderer();
    r.Init();
    r.RenderPrimary();
    r.SetTextFont();
    r.SetForeground(150);
    r.SetClipRectangle(0, 0, 800, 600);
    r.Perspective(45.0f, 1.3333334f, -20.0f, -3000.0f);
}
