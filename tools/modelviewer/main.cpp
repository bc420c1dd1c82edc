// rhm-modelviewer FOLDER [--photo FILE.jpg] [--seconds N]
//   FOLDER is an installation written by rhm-sampledata. With --photo the models are
//   drawn once, headless, and the frame is written as a JPEG; otherwise they turn in a
//   window for N seconds (default 20) or until the window is closed.
#include <tarvofl/tarvofl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <platform/input/InputTranslator.h>
#include <platform/video/Display.h>

#include "app/GameContext.h"
#include "platform/PathResolver.h"
#include "world/Materials.h"
#include "world/RenderView.h"
#include "world/ZMeshObject.h"
#include "world/ZModel.h"

namespace {

// One model of the row: its file in the installation, the slot it is registered under and later
// drawn by, and the scale it is loaded with.
struct Shown {
    const char* path;
    int slot;
    float scale;
};
// The street lamp and the tree are real-sized (3.8 m and more): shown at a fifth, so
// that they fit the row.
constexpr Shown kModels[] = {
    {"World_Common\\artifi00.z", 0, 0.012f},     {"World_Common\\artifi01.z", 1, 0.012f},
    {"World_Common\\artifi02.z", 2, 0.012f},     {"World_Common\\artifi03.z", 3, 0.012f},
    {"World_Common\\lamp00.z", 200, 0.012f / 5}, {"world_tree\\tree_w01_a1.z", 230, 0.025f / 5},
    {"Furniture\\chair01.z", 362, 0.02f},        {"Furniture\\sofa01.z", 363, 0.02f},
};

void SetUpRenderer()
{
    flEnable(GL_CULL_FACE);
    flEnable(GL_CLIP_PLANE0);
    flEnable(GL_DEPTH_TEST);
    flDisable(GL_FOG);
    // Named black, but it is a dark blue-grey.
    float black[3] = {0.1f, 0.12f, 0.15f};
    flFogfv(GL_FOG_COLOR, black);
    flViewport(0, 0, 800, 600);
    // The ratio is 800 / 600, the same size as the viewport above and the window made in main;
    // change all three together.
    fluPerspective(45, 1.3333334f, -20, -3000);
    flRenderPrimary();
}

// The time only sets how far the models have turned, so the same seconds give the same picture.
void DrawFrame(CRenderView& rv, float seconds)
{
    flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Matrix4x4 view;
    MatrixLookAt(view, Vec3{0, -190, 90}, Vec3{0, 0, 20}, Vec3{0, 0, 1});
    rv.SetMatrix(1, view);
    const int count = static_cast<int>(sizeof kModels / sizeof kModels[0]);
    for (int i = 0; i < count; ++i) {
        // Eight models stand 30 apart from -105 to -105 + 7 * 30 = 105, centred on the point the
        // view looks at. Another entry in kModels would need a new start to stay centred.
        const float x = -105.0f + 30.0f * static_cast<float>(i);
        Matrix4x4 world;
        // Each model is turned by its index as well, so they do not all face the same way: at 0.6
        // seconds the first has 0.48 and the second 1.48.
        MatrixRotationZ(world, seconds * 0.8f + static_cast<float>(i));
        // The position is written into the last column after the rotation is built, so a model
        // turns about its own origin and does not circle the middle of the row.
        world.at(0, 3) = x;
        // Every second model stands 40 further from the eye, which leaves room between neighbours.
        world.at(1, 3) = i % 2 == 0 ? 0.0f : 40.0f;
        rv.SetMatrix(0, world);
        CYASEGraphicObject object("model", kModels[i].slot);
        object.Render(rv);
    }
}

} // namespace

// Returns 2 for wrong arguments, 1 when no window can be made and 0 otherwise, even if some models
// did not load.
int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: %s FOLDER [--photo FILE.jpg] [--seconds N]\n", argv[0]);
        return 2;
    }
    std::string photo;
    double seconds = 20;
    // Options are read as pairs of name and value, so a last word without a value is not looked
    // at.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--photo") == 0) {
            photo = argv[i + 1];
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            // Text that is not a number reads as 0, which ends the window loop almost at once.
            seconds = std::atof(argv[i + 1]);
        } else {
            std::fprintf(stderr, "rhm-modelviewer: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    // Both roots have to be set before the models are registered, as their paths are relative to
    // the installation.
    platform::SetInstallationRoot(argv[1]);
    flSetInstallRoot(argv[1]);

    std::unique_ptr<platform::video::Window> window;
    platform::video::HeadlessPresenter headless;
    // Only points at a presenter; window and headless are declared in main, so they outlive
    // flUninit.
    platform::video::Presenter* presenter = &headless;
    if (photo.empty()) {
        std::string error;
        window = platform::video::Window::Create("rhm-modelviewer", 800, 600, &error);
        if (!window) {
            std::fprintf(stderr, "rhm-modelviewer: no window (%s); use --photo\n", error.c_str());
            return 1;
        }
        presenter = window.get();
    }
    flInit(presenter, nullptr);
    SetUpRenderer();
    CRenderView* rv = CreateRenderView();
    LoadSelfIlluminationLists();
    for (const Shown& m : kModels) {
        RegisterZModel(m.path, m.slot, m.scale);
        // A model that fails is reported and the others are still shown.
        if (GetZModel(m.slot)->state != 1) std::fprintf(stderr, "rhm-modelviewer: %s did not load\n", m.path);
    }

    if (!photo.empty()) {
        DrawFrame(*rv, 0.6f);
        flCaptureScreen(photo.c_str());
        std::printf("photo written to %s\n", photo.c_str());
    } else {
        platform::input::InputTranslator input;
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            // The angle follows the time passed, not the number of frames, so a slow machine turns
            // the models at the same speed.
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (t > seconds) break;
            input.PollSdl();
            platform::input::InputEvent event;
            // Empties the whole queue each pass and remembers a quit seen anywhere in it.
            bool quit = false;
            while (input.Pop(event)) quit = quit || event.type == platform::input::EventType::Quit;
            if (quit) break;
            DrawFrame(*rv, static_cast<float>(t));
            flSwapBuffer(flGetDisplayDC());
            // Keeps the loop to about 33 frames a second at most.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
    // Taken down in reverse order of the set-up: models, then the view, then the library they were
    // made with.
    UnloadAllZModels();
    DestroyRenderView();
    flUninit();
    return 0;
}
