// rhm-worldviewer FOLDER [--seconds N] [--headless]: preloads the world resources of
// the installation in FOLDER, loads world 0 and flies the camera in a circle round
// the middle of the map, presenting frames in a window (or headless) for N seconds.
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "app/Collision.h"
#include "platform/PathResolver.h"
#include "world/Frame.h"
#include "world/RenderView.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"

namespace {

class WorldZero : public ISceneHooks {
public:
    LONG WorldNumber() const override { return 0; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: %s FOLDER [--seconds N] [--headless]\n", argv[0]);
        return 2;
    }
    double seconds = 10;
    bool headless = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        else {
            std::fprintf(stderr, "rhm-worldviewer: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    platform::SetInstallationRoot(argv[1]);
    flSetInstallRoot(argv[1]);

    platform::video::HeadlessPresenter offscreen;
    std::unique_ptr<platform::video::Window> window;
    if (!headless) {
        std::string error;
        window = platform::video::Window::Create("World 0", 800, 600, &error);
        if (!window) std::fprintf(stderr, "rhm-worldviewer: no window (%s), running headless\n", error.c_str());
    }
    platform::video::Presenter* presenter = window ? static_cast<platform::video::Presenter*>(window.get()) : &offscreen;
    flInit(presenter, nullptr);
    flEnable(GL_CULL_FACE);
    flEnable(GL_DEPTH_TEST);
    flViewport(0, 0, 800, 600);
    fluPerspective(45, 800.0f / 600.0f, -20, -3000);

    WorldZero scene;
    SetSceneHooks(&scene);
    CRenderView* view = CreateRenderView();
    PreloadWorldResources();
    LoadWorldMaps(0, 256);

    const auto start = std::chrono::steady_clock::now();
    const Vec3 centre{128 * 32, -128 * 32, 80};
    LONG frames = 0;
    for (;;) {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (t >= seconds) break;
        const float a = static_cast<float>(t * 0.4);
        const Vec3 eye{centre.x + 1200 * std::cos(a), centre.y + 1200 * std::sin(a), 650};
        Matrix4x4 m;
        MatrixLookAt(m, eye, centre, Vec3{0, 0, 1});
        view->SetMatrix(1, m);
        for (int i = 0; i < 12; ++i) cameraTransform.m[i] = m.m[i];
        InvalidateBackground(); // the camera moved
        frames = PresentFrame();
        flSwapBuffer(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("rhm-worldviewer: %d frames in %.1f s\n", static_cast<int>(frames), seconds);
    DestroyRenderView();
    SetSceneHooks(nullptr);
    return 0;
}
