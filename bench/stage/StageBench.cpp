// 500 furniture entering a room through the stage (each placement searches the
// world's children for one bound to its id before it clones the template), next to
// attaching the same clones directly. Both take down their room (500 objects) inside
// the measure.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "objects/FurnitureObject.h"
#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "scene/StageEvents.h"

#include "ServerFedStage.h"

namespace {

using namespace in_stage_client;
// The timed path runs from a replicated Furniture through CStageEvents::OnObjectCreated to
// RoomScene::AddObject, which looks for the id and then clones. Manager and Furnished prepare the
// replicated side once, outside the loop, and the same objects enter a new RoomScene in each
// iteration. The direct benchmark uses the same scene type but fills its root itself, so the gap
// between the two is the stage's event handling plus the search.
constexpr int kFurniture = 500;

// The room: a root whose children are the placed furniture, searched in order as the
// world searches its children.
class RoomScene : public CNoWorldScene {
public:
    RoomScene() : root(std::make_unique<CYItemObject>("room")), furniture("sofa", -1, 0) {}
    bool WorldExists() override { return true; }
    DWORD WorldNumber() override { return 10001; }
    CYBaseObject* AddObject(DWORD, float, float, float, float az, DWORD id, const char*, CEOClientObject*) override
    {
        // An id already in the room returns its existing object instead of a second clone. A new
        // id is compared with the whole list, so 500 different ids cost 0 + 1 + ... + 499 =
        // 124,750 visits.
        for (CYBaseObject* c = root->firstChild; c; c = c->nextSibling)
            if (c->IsKindOf(CLASS_ITEM) && c->eoInstanceId == id) return c;
        auto* clone = new CYFurnitureItemObject(furniture);
        clone->eoInstanceId = id;
        clone->azimuth = az;
        root->AttachChild(clone);
        return clone;
    }

    std::unique_ptr<CYItemObject> root;
    CYFurnitureItemObject furniture;
};

class NoInterface : public IStageInterface {
public:
    bool HasMainWindow() override { return false; }
    void ShowNotice(const std::string&, int) override {}
    bool GetPortalOwner(std::string&) override { return false; }
    bool CancelDragOf(DWORD) override { return false; }
    bool EndFishingWith(DWORD) override { return false; }
    bool TakeOffDress(DWORD) override { return false; }
};

// A manager that makes the replicated furniture with their ids and sends nothing.
class Manager : public ServerFedStage {
public:
    // Builds an object by the route a server message takes. A temporary object supplies a default
    // state, which is appended to a creation header and read back through FromServer. The result
    // is null if the id can't be found afterwards or belongs to another class.
    Furniture* Create(DWORD id)
    {
        CEOClientObject* fresh = in_stage_client::CreateObject(1003);
        CSSPacket state(CSSPacket::modeStore);
        fresh->SerializeState(state, false);
        delete fresh;
        CSSPacket message(CSSPacket::modeStore);
        // The casts fix how many bytes each field takes in the packet, so they must match what the
        // reader expects. The 1003 must be the class whose state was serialized above, since that
        // state follows the header.
        message << static_cast<BYTE>(2) << static_cast<DWORD>(9) << static_cast<WORD>(1003) << static_cast<BYTE>(0)
                << id;
        message.Write(state.GetBuffer(), static_cast<unsigned>(state.GetSize()));
        CSSPacket in(CSSPacket::modeLoad);
        in.Assign(message.GetBuffer(), message.GetSize());
        FromServer(in);
        CEOClientObject* o = nullptr;
        if (GetObjectA(MakeObjectId(id), &o) != EO_SUCCESS) return nullptr;
        return dynamic_cast<Furniture*>(o);
    }
};

struct Furnished {
    Manager manager;
    std::vector<Furniture*> furniture;
    Furnished()
    {
        for (DWORD id = 1; id <= kFurniture; ++id) {
            Furniture* f = manager.Create(id);
            // A failed creation leaves the list short, and the benchmark detects this by comparing
            // its size with kFurniture.
            if (!f) continue;
            f->m_existIn.value = EXISTIN_WORLD;
            f->m_ownerUser.value = "host";
            furniture.push_back(f);
        }
    }
};

void BM_EnterThroughTheStage(benchmark::State& state)
{
    Furnished room;
    if (room.furniture.size() != kFurniture) state.SkipWithError("the furniture could not be made");
    NoInterface ui;
    for (auto _ : state) {
        state.PauseTiming();
        // A new scene per iteration means that no id is found and all 500 are cloned. It's built
        // off the clock, but its destructor runs at the end of the loop body, after timing has
        // resumed.
        RoomScene scene;
        CStageEvents events(scene, ui);
        state.ResumeTiming();
        for (Furniture* f : room.furniture) events.OnObjectCreated(f);
        benchmark::DoNotOptimize(scene.root->firstChild);
    }
    state.SetItemsProcessed(state.iterations() * kFurniture);
}

void BM_AttachClonesDirectly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        RoomScene scene;
        state.ResumeTiming();
        for (DWORD id = 1; id <= kFurniture; ++id) {
            auto* clone = new CYFurnitureItemObject(scene.furniture);
            clone->eoInstanceId = id;
            scene.root->AttachChild(clone);
        }
        benchmark::DoNotOptimize(scene.root->firstChild);
    }
    state.SetItemsProcessed(state.iterations() * kFurniture);
}

} // namespace

BENCHMARK(BM_EnterThroughTheStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttachClonesDirectly)->Unit(benchmark::kMicrosecond);
