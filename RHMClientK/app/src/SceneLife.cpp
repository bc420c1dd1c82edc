// The loader thread and the life of the scene objects: created before the front
// window, loaded beside it, released once after the front window quits or after the
// game loop.
#include <exception>
#include <mutex>
#include <string>

#include "app/ErrorBox.h"
#include "app/LoadingScene.h"
#include "app/YStream.h"
#include "platform/Clock.h"
#include "platform/QuitSignals.h"
#include "platform/Seam.h"
#include "radedoziraze/KWThread.h"

namespace {

std::atomic<ISceneSteps*> g_steps{nullptr};
std::mutex g_failureLock;
std::string g_failure;
bool g_sceneAlive = false; // main thread only

constexpr DWORD kSceneLifePollMs = 10;

ISceneSteps& SceneSteps() { return platform::InstalledSeam(g_steps.load(), "the scene steps (SetSceneSteps)"); }

class CLoaderThread : public CSimpleThread {
public:
    void Run() override;
};

CLoaderThread& LoaderThread()
{
    static CLoaderThread thread;
    return thread;
}

void CLoaderThread::Run()
{
    LoadingFlags& flags = GetLoadingFlags();
    // The front window runs on the main thread meanwhile: the stream the item, model
    // and world readers share is the loader's alone until it is done.
    CYStreamClaim claim(g_sharedStream);
    try {
        LoadingAnimationParams intro;
        intro.pictureCount = 2;
        intro.delayMs = 100;
        intro.animMode = 0;
        StartLoadingAnimation({"Interface\\intro.gif", "Interface\\intro_ba.gif"}, intro, true);
        ISceneSteps& s = SceneSteps();
        using Step = void (ISceneSteps::*)();
        for (Step step :
             {&ISceneSteps::LoadFurnitureBounds, &ISceneSteps::PreloadWorldResources, &ISceneSteps::InitGameScene,
              &ISceneSteps::ResetRainPhase, &ISceneSteps::LoadSelfIlluminationLists}) {
            // The way out waits for this thread: a quit asked for meanwhile ends
            // the loading between its steps, as no game will use the world.
            if (platform::QuitRequested()) {
                flags.loaderStopped = true;
                break;
            }
            (s.*step)();
        }
    } catch (const std::exception& e) {
        // The main thread waits for loaderDone; a failed step must still set it, and
        // the main thread shows the text and quits.
        std::lock_guard<std::mutex> guard(g_failureLock);
        g_failure = e.what();
        if (g_failure.empty()) g_failure = "Loading the world data failed.";
        flags.loaderFailed = true;
    } catch (...) {
        std::lock_guard<std::mutex> guard(g_failureLock);
        g_failure = "Loading the world data failed.";
        flags.loaderFailed = true;
    }
    flags.loaderDone = true;
}

// The releases both shut-downs share, from the game objects on.
void ReleaseScene(ISceneSteps& s)
{
    s.DestroyGameObjects();
    s.UnloadAllZModels();
    s.UninitRenderer();
    s.ReleaseSoundDevice();
    s.DeleteRenderView();
    s.DeleteGameContext();
}

} // namespace

void SetSceneSteps(ISceneSteps* steps) { g_steps = steps; }

void y_create_scene()
{
    g_sceneAlive = true;
    ISceneSteps& s = SceneSteps();
    s.LoadIconTable();
    s.CreateRenderView();
    s.InitSoundDevice();
}

void y_start_thread()
{
    {
        std::lock_guard<std::mutex> guard(g_failureLock);
        g_failure.clear();
    }
    GetLoadingFlags().loaderDone = false;
    GetLoadingFlags().loaderFailed = false;
    GetLoadingFlags().loaderStopped = false;
    LoaderThread().StartThread("loader");
}

void WaitForLoader()
{
    // A loader that never started has nothing to wait for.
    while (!GetLoadingFlags().loaderDone.load() && LoaderThread().IsWorking()) Sleep(kSceneLifePollMs);
    LoaderThread().WaitUntilThreadEnd(INFINITE_WAIT);
}

std::string LoaderFailureText()
{
    std::lock_guard<std::mutex> guard(g_failureLock);
    return g_failure;
}

bool y_finish_loading()
{
    WaitForLoader();
    if (GetLoadingFlags().loaderFailed.load()) {
        StopLoadingAnimation();
        ShowErrorBox("%s", LoaderFailureText().c_str());
        return false;
    }
    // A world left half made by a quit gets no interface over it.
    if (!GetLoadingFlags().loaderStopped.load()) SceneSteps().CreateToolkitApp();
    StopLoadingAnimation();
    return true;
}

void y_shutdown_scene()
{
    if (!g_sceneAlive) return;
    g_sceneAlive = false;
    LoaderThread().WaitUntilThreadEnd(INFINITE_WAIT);
    StopLoadingAnimation();
    JoinLoadingAnimation();
    ReleaseScene(SceneSteps());
}

void y_shutdown_game()
{
    if (!g_sceneAlive) return;
    g_sceneAlive = false;
    LoaderThread().WaitUntilThreadEnd(INFINITE_WAIT);
    // A picture left running (behind the character editor) ends with the game; its
    // slots go with the renderer.
    GetLoadingFlags().animationRunning = false;
    JoinLoadingAnimation();
    ISceneSteps& s = SceneSteps();
    s.ModelCacheShutdownHook();
    s.DeleteToolkitApp();
    ReleaseScene(s);
}
