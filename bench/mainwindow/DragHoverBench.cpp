// The world hover test of a drag, run on every pointer motion over the 3D view: the
// carried object's box at its place under the pointer against every object of a room
// of 500 objects and 50 avatars, then the pick under the pointer. Next to it, the
// pick alone (a ray straight down through the same scene).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RecordingViewScene.h"
#include "RecordingWorldHost.h"
#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "scene/World.h"
#include "ui/MainWindowDrops.h"
#include "ui/MainWindowPicking.h"
#include "world/GraphicObject.h"

namespace {

// The view: screen points map onto the floor; the pick is a ray down through every
// object's box (the least a pick does), nearest top first.
class RoomView : public RecordingViewScene {
public:
    explicit RoomView(CYWorld& w) : world(w) {}
    Hit Pick(int x, int y, int) override
    {
        Hit h;
        h.point[0] = static_cast<float>(x) * 2.5f;
        h.point[1] = static_cast<float>(y) * 3.3f;
        h.object = &world;
        h.kind = CLASS_WORLD;
        float top = -1e9f;
        for (CYBaseObject* o = world.firstChild; o; o = o->nextSibling) {
            const BoxBounds& b = o->worldBox;
            if (h.point[0] >= b.min.x && h.point[0] <= b.max.x && h.point[1] >= b.min.y && h.point[1] <= b.max.y &&
                b.max.z > top) {
                top = b.max.z;
                h.object = o;
                h.kind = o->GetTypeCode();
                h.point[2] = top;
            }
        }
        return h;
    }
    CYWorld& world;
};

struct Room {
    RecordingWorldHost host;
    CYWorld world{host};
    RoomView view{world};
    MainWindowDropGame game{nullptr};
    std::unique_ptr<CYFurnitureItemObject> carried;

    Room()
    {
        g_loadedWorld = &world;
        // 500 pieces of furniture on a 25 x 20 grid, 50 avatars between them.
        for (int i = 0; i < 550; ++i) {
            auto* o = i < 500 ? static_cast<CYBaseObject*>(new CYFurnitureItemObject("f", -1, 0))
                              : static_cast<CYBaseObject*>(new KindOf<CYObject, CLASS_PLAYER>("avatar"));
            const float x = static_cast<float>((i % 25) * 80), y = static_cast<float>((i / 25) * 80);
            const float size = i < 500 ? 30.0f : 12.0f;
            o->worldBox = {{x, y, 0}, {x + size, y + size, i < 500 ? 40.0f : 70.0f}};
            world.AttachChild(o);
        }
        carried = std::make_unique<CYFurnitureItemObject>("chair", -1, 0);
        carried->SetGraphic(new CYGraphicObject("chair"));
        carried->localBox = {{-10, -10, 0}, {10, 10, 30}};
    }
    ~Room() { g_loadedWorld = nullptr; }
};

void BM_DragHoverTestOverTheWorld(benchmark::State& state)
{
    Room room;
    int x = 100;
    for (auto _ : state) {
        Vec3 box, pick;
        CYBaseObject* touched = room.game.BoxTrace(room.carried.get(), x, 300, box);
        CYBaseObject* under = room.game.PickAt(x, 300, pick);
        benchmark::DoNotOptimize(touched);
        benchmark::DoNotOptimize(under);
        x = x >= 700 ? 100 : x + 7;
    }
}
BENCHMARK(BM_DragHoverTestOverTheWorld)->Unit(benchmark::kMicrosecond);

void BM_PickAtOnce(benchmark::State& state)
{
    Room room;
    int x = 100;
    for (auto _ : state) {
        Vec3 pick;
        benchmark::DoNotOptimize(room.game.PickAt(x, 300, pick));
        x = x >= 700 ? 100 : x + 7;
    }
}
BENCHMARK(BM_PickAtOnce)->Unit(benchmark::kMicrosecond);

} // namespace
