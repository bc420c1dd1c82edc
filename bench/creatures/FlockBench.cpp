// One scene pass (think, update, the drawing's movement integration; nothing is
// rasterised) over 64 flocks of 8 butterflies, beside the same pass over 64 empty
// markers and beside the steering and integration maths over plain arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "RecordingCreatureWorld.h"
#include "SampleStudioModels.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "objects/ItemTemplateIndex.h"
#include "objects/ObjectView.h"
#include "platform/PathResolver.h"

namespace {

constexpr int kFlocks = 64;
constexpr int kMembers = 8;
constexpr float kFrame = 1.0f / 60.0f;

// The player at the origin on flat ground; the ambient sounds are not the point and
// stay unrecorded over the long run.
class NearWorld : public RecordingCreatureWorld {
public:
    NearWorld()
    {
        // No outdoor terrain under the flocks: they never land.
        outdoor = false;
        cell = -1;
    }
    LONG PlaySoundLoop(LONG, float) override { return -1; }
    bool IsSoundPlaying(LONG) override { return false; }
    void SetSoundVolume(LONG, float) override {}
    void StopSound(LONG) override {}
};

// A sample installation holding the butterfly model, and its template filed.
struct Installation {
    Installation()
    {
        char pattern[] = "/tmp/rhm-bench-creatures-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "CModels");
        const sampledata::Bytes bytes = sampledata::WriteStudioModel(sampledata::SampleButterflyModel());
        std::ofstream(root / "CModels" / "butterfly.mdl", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        platform::SetInstallationRoot(root);
        butterfly = std::make_unique<CButterfly>("butterfly", "butterfly.mdl");
        butterfly->id = CLASS_BIRD << 16;
        table[0] = butterfly.get();
        g_itemTemplates.templates = table;
        g_itemTemplates.templateCount = 1;
        SetCreatureWorld(&world);
    }
    ~Installation()
    {
        SetCreatureWorld(nullptr);
        g_itemTemplates.templates = nullptr;
        g_itemTemplates.templateCount = 0;
        platform::SetInstallationRoot({});
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::unique_ptr<CButterfly> butterfly;
    CYItemObject* table[1] = {};
    NearWorld world;
};

void Advance()
{
    CYGameContext* c = GetGameContext();
    c->prevDrawTime = c->drawTime;
    c->drawTime += kFrame;
}

// The scene root with 64 markers under it: flocks, or plain point entities.
std::unique_ptr<CYBaseObject> Scene(bool flocks)
{
    auto root = std::make_unique<CYBaseObject>("scene");
    for (int i = 0; i < kFlocks; ++i) {
        CYItemObject* o =
            flocks ? static_cast<CYItemObject*>(new CButterflyFlock("flock", 0, -1)) : new CPointEntity("marker");
        if (auto* f = dynamic_cast<CButterflyFlock*>(o)) f->flockSize = kMembers;
        SetEntityOrigin(*o->entity, {static_cast<float>(i % 8) * 100, static_cast<float>(i / 8) * 100, 0});
        root->AttachChild(o);
    }
    return root;
}

void Pass(CYBaseObject& root, IObjectView& view)
{
    Advance();
    CYBaseObject::ThinkTree(root.firstChild, GetGameTime());
    CYBaseObject::UpdateTree(root.firstChild);
    for (CYBaseObject* o = root.firstChild; o; o = o->nextSibling) o->DrawSelf(view);
}

void RunScene(benchmark::State& state, bool flocks)
{
    Installation install;
    SeedRandom(1);
    SeedCreatureRand(1);
    NullObjectView view(true); // everything in view; drawing does nothing
    auto root = Scene(flocks);
    for (int i = 0; i < 60; ++i) Pass(*root, view); // members made and flying
    for (auto _ : state) Pass(*root, view);
    state.counters["creatures"] = flocks ? kFlocks * kMembers : 0;
    root.reset();
    DeleteGameContext();
}

void BM_SceneWithFlocks(benchmark::State& state) { RunScene(state, true); }
void BM_SceneWithoutFlocks(benchmark::State& state) { RunScene(state, false); }

// The same steering and integration over arrays: a turn towards home when outside
// the radius, the speed step, the velocity, the attitude rates and the movement.
struct Flyer {
    Vec3 origin, angles, velocity, avelocity;
    float speed = 0, smoothed = 0, timer = 0;
};

void BM_PlainSteeringLoop(benchmark::State& state)
{
    std::vector<Flyer> flyers(kFlocks * kMembers);
    for (size_t i = 0; i < flyers.size(); ++i)
        flyers[i].origin = {static_cast<float>(i % 97), static_cast<float>(i % 89), 5};
    int frame = 0;
    for (auto _ : state) {
        const bool step = (++frame % 6) == 0; // the 10 Hz step at 60 frames a second
        for (Flyer& f : flyers) {
            if (step) {
                Vec3 fw, rt, up;
                AnglesToAxes(f.angles, fw, rt, up);
                const float d = std::sqrt(f.origin.x * f.origin.x + f.origin.y * f.origin.y) - 50;
                if (d >= 0) {
                    const float diff =
                        AngleDifference(VectorYaw({-f.origin.x, -f.origin.y, 0}), f.angles.z * 0.017453f);
                    f.avelocity.z = (diff > 0 ? 1 : -1) * (d / 50 + 1) * 75;
                }
                if (f.speed <= 125) f.speed += 5;
                f.velocity = {fw.x * f.speed, fw.y * f.speed, 0};
                f.smoothed = f.smoothed * 0.8f + f.speed * 0.2f;
                f.avelocity.y = -f.angles.y;
                f.avelocity.x = -(f.avelocity.z * 0.25f + f.angles.x);
            }
            f.origin = {f.origin.x + f.velocity.x * kFrame, f.origin.y + f.velocity.y * kFrame, f.origin.z};
            f.angles = {f.angles.x + f.avelocity.x * kFrame, f.angles.y + f.avelocity.y * kFrame,
                        f.angles.z + f.avelocity.z * kFrame};
            float qx, qy, qz, qw;
            EulerToQuaternion(qx, qy, qz, qw, f.angles.z * 0.017444445f, f.angles.y * 0.017444445f,
                              f.angles.x * 0.017444445f);
            benchmark::DoNotOptimize(qw);
        }
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_SceneWithFlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneWithoutFlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSteeringLoop)->Unit(benchmark::kMicrosecond);
