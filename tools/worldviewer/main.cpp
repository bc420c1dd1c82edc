// rhm-worldviewer FOLDER [--seconds N] [--headless] [--near]: preloads the world resources of
// the installation in FOLDER, loads world 0 and flies the camera in a circle round
// the middle of the map, where the two base characters walk round each other under
// flying butterflies, a moth and a locust while a crab walks beside them,
// presenting frames in a window (or headless) for N seconds; --near flies the camera
// close round the characters.
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Collision.h"
#include "app/GameContext.h"
#include "objects/BaseObject.h"
#include "objects/ItemObject.h"
#include "platform/PathResolver.h"
#include "world/AnimationPack.h"
#include "world/Animator.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"
#include "world/SceneHooks.h"
#include "world/StudioModel.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"
#include "world/WorldPreload.h"

namespace {

// A base character loaded as the scene set-up loads it, walking in a circle.
struct Walker {
    CYObject object;
    CYAnimator animator;
    float phase = 0;
    explicit Walker(const char* name) : object(name) {}

    bool Load(const char* name, CRenderView& view)
    {
        const std::string prefix = std::string(name) + "\\";
        {
            TexturePrefixScope scope(prefix.c_str());
            if (!object.LoadBoneFile(name, view)) return false;
        }
        auto* model = static_cast<CYModelNode*>(object.graphic);
        animator.Init(&object, model, model->boneCount, kAnimationSlotCount);
        LoadCharacterAnimations(animator, name);
        animator.Play(ANI_WALK1_1, 0, 0.1f);
        animator.QueueNext(ANI_WALK1_1);
        animator.SetLoop();
        return true;
    }
};

// A creature drawn by its studio model, flying (or walking) a loop round the centre.
struct Flyer {
    CYAnimatingItemObject item;
    float radius, height, speed, phase;
    Flyer(const char* file, int sequence, float r, float h, float s, float p)
        : item(file, file), radius(r), height(h), speed(s), phase(p)
    {
        item.LoadModel(file);
        if (CCModel* model = item.GetModel()) model->SetSequence(sequence);
        static_cast<CYNode*>(item.graphic)->SetScale(0.6f, 0.6f, 0.6f);
    }
    void Step(float dt, const Vec3& centre)
    {
        phase += speed * dt;
        auto* node = static_cast<CYNode*>(item.graphic);
        const float x = centre.x + radius * std::cos(phase), y = centre.y + radius * std::sin(phase);
        const float ground = GetTerrainHeight(x, y);
        node->SetPosition(x, y, ground + height + (height > 0 ? 3 * std::sin(3 * phase) : 0));
        node->SetRotationZ(phase + (speed > 0 ? kPi / 2 : -kPi / 2)); // heading along the loop
        if (CCModel* model = item.GetModel()) model->Advance(dt);
    }
};

class WorldZero : public ISceneHooks {
public:
    LONG WorldNumber() const override { return 0; }
    LONG Weather() const override { return 0; } // always clear skies
    // The walkers carry no lamps: nothing lights the ground.
    void SwitchLamps(bool, const std::function<void(const Vec3&)>&) override {}
    void DrawStatusLine(int, int) override {} // the viewer shows no statistics
    void FlushToolkitAndOverlay() override {} // and no dialogs
    // The walkers move with every frame: no frame is kept.
    bool KeepFrame() override { return false; }
    // The walkers are the moving objects: drawn into the primary buffer only.
    void RefreshSceneTree() override
    {
        CRenderView* view = g_renderView;
        if (view == nullptr || !view->IsDrawingPrimary()) return;
        for (Walker* w : walkers) {
            if (w->object.graphic == nullptr) continue;
            Matrix4x4 place;
            MatrixRotationZ(place, w->phase + kPi); // facing along the circle (models face -y)
            place.at(0, 3) = centre.x + 40 * std::cos(w->phase);
            place.at(1, 3) = centre.y + 40 * std::sin(w->phase);
            place.at(2, 3) = GetTerrainHeight(place.at(0, 3), place.at(1, 3));
            view->SetMatrix(0, place);
            w->object.graphic->Render(*view);
        }
        view->SetMatrix(0, Matrix4x4::Identity());
        for (Flyer* f : flyers) {
            if (f->item.graphic != nullptr) f->item.graphic->Render(*view);
        }
    }

    std::vector<Walker*> walkers;
    std::vector<Flyer*> flyers;
    Vec3 centre;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: %s FOLDER [--seconds N] [--headless] [--near]\n", argv[0]);
        return 2;
    }
    double seconds = 10;
    bool headless = false;
    bool nearView = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        else if (std::strcmp(argv[i], "--near") == 0) nearView = true;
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
    platform::video::Presenter* presenter =
        window ? static_cast<platform::video::Presenter*>(window.get()) : &offscreen;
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

    const Vec3 centre{128 * 32, -128 * 32, 80};
    Walker man("M1_CHARACTER"), woman("F1_CHARACTER");
    scene.centre = centre;
    for (Walker* w : {&man, &woman}) {
        if (w->Load(w->object.name.c_str(), *view)) scene.walkers.push_back(w);
    }
    woman.phase = 3.1415927f;
    Flyer flyers[] = {{"butterfly.mdl", 0, 25, 22, 0.9f, 0},
                      {"butterfly.mdl", 0, 32, 28, -0.7f, 2},
                      {"moth.mdl", 0, 18, 26, 1.1f, 4},
                      {"locust.mdl", 0, 45, 12, 0.5f, 1},
                      {"crab.mdl", 1, 55, 0, 0.2f, 3}};
    for (Flyer& f : flyers) scene.flyers.push_back(&f);

    const auto start = std::chrono::steady_clock::now();
    LONG frames = 0;
    double last = 0;
    for (;;) {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (t >= seconds) break;
        // The action states' clamp of a frame's time.
        const float dt = static_cast<float>(std::min(t - last, 0.13));
        last = t;
        for (Walker* w : scene.walkers) {
            w->animator.Advance(dt);
            w->phase += 0.3f * dt;
        }
        for (Flyer* f : scene.flyers) f->Step(dt, centre);
        const float a = static_cast<float>(t * 0.4);
        const float radius = nearView ? 150.0f : 1200.0f;
        const float ground = GetTerrainHeight(centre.x, centre.y);
        const Vec3 target = nearView ? Vec3{centre.x, centre.y, ground + 9} : centre;
        const Vec3 eye{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a),
                       nearView ? ground + 60 : 650.0f};
        Matrix4x4 m;
        MatrixLookAt(m, eye, target, Vec3{0, 0, 1});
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
