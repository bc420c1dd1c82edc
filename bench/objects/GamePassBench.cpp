// One game pass with 200 other players in the place (each re-dressed every pass),
// beside the replication manager's tick over the same casts; and one frame of the
// dynamic objects with 200 avatars, beside drawing the same graphics directly.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CharacterFixture.h"
#include "RecordingObjectView.h"
#include "RecordingPlaceScene.h"
#include "RecordingPlayerServicesUi.h"
#include "app/GameContext.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/ObjectReplicas.h"
#include "objects/OtherPlayers.h"
#include "objects/PlaceScene.h"
#include "replica/EOClient.h"
#include "replica/Players.h"
#include "scene/GamePass.h"

#include "ServerFedStage.h"
#include "objects/ItemTemplateIndex.h"

namespace {

using namespace in_stage_client;

constexpr int kPlayers = 200;
constexpr DWORD kSelf = ServerFedStage::kOwnMachine;

class BenchStage : public ServerFedStage {
public:
    void Create(WORD classId, BYTE coll, DWORD id, DWORD subject)
    {
        std::unique_ptr<CEOClientObject> fresh(in_stage_client::CreateObject(classId));
        CSSPacket msg(CSSPacket::modeStore);
        msg << static_cast<BYTE>(2) << static_cast<SSMACHINEID>(subject) << classId << coll;
        msg.Write(&id, 4);
        fresh->SerializeState(msg, false);
        CSSPacket in(CSSPacket::modeLoad);
        in.Assign(msg.GetBuffer(), msg.GetSize());
        FromServer(in);
    }
};

// Everything is in view.
class OpenScene : public RecordingPlaceScene {
public:
    OpenScene()
    {
        project = [](const Vec3&, int& x, int& y) {
            x = 400;
            y = 300;
            return true;
        };
    }
    bool ViewStarted() const override { return true; }
};

// Everything in view, graphics where they stand; counts what would be rendered.
class CountingView : public RecordingObjectView {
public:
    CountingView()
    {
        record = false;
        allVisible = true;
        darkness = 0;
    }
    Matrix4x4 GraphicRootMatrix(const CYGraphicObject&) const override { return Matrix4x4::Identity(); }
};

float g_clock = 100;
float Clock() { return g_clock; }

// The scene: two base avatars, twelve dress templates (one a slot), the local
// character, and the stage with the own cast and private data and 200 other casts
// standing in a grid, each wearing a dress in every slot.
struct Scene {
    Scene()
    {
        SetGamePassClock(&Clock);
        SetPlaceScene(&open);
        for (LONG body : {0, 1}) {
            auto c = chartest::MakeCharacter(body);
            c->localBox = {{-250, -250, 0}, {250, 250, 1000}};
            g_baseAvatarModels[body] = c.release();
        }
        for (LONG slot = 0; slot < kDressSlotCount; ++slot) {
            auto* d = new CYDressItemObject(("dress" + std::to_string(slot)).c_str(), slot, 0, 0, nullptr);
            d->id = MakeItemId(CLASS_DRESS, slot + 1);
            templates.push_back(d);
        }
        g_itemTemplates.templates = templates.data();
        g_itemTemplates.templateCount = static_cast<LONG>(templates.size());
        g_sceneReady = true;
        MakeLocalCharacter(0, 0);
        g_localCharacter->position = {4000, -4000, 0};
        SetObjectReplicas(&stage);
        stage.Create(1000, CEOClient::collPlayers, 1, kSelf);
        stage.Create(1001, CEOClient::collPrivData, 2, kSelf);
        for (int i = 0; i < kPlayers; ++i) {
            const DWORD id = static_cast<DWORD>(100 + i);
            stage.Create(1000, CEOClient::collPlayers, id, 1000 + static_cast<DWORD>(i));
            CEOClientObject* o = nullptr;
            stage.GetObjectA(MakeObjectId(id), &o);
            auto* cast = static_cast<PlayerCast*>(o);
            const C3DVector p{3000.0f + 40.0f * static_cast<float>(i % 20),
                              -3000.0f - 40.0f * static_cast<float>(i / 20), 0};
            const C3DVector v{10, 0, 0};
            cast->Position().SetByRemote(&p, &v);
            LONG_VECTOR worn;
            for (LONG slot = 0; slot < kDressSlotCount; ++slot) worn.push_back(MakeItemId(CLASS_DRESS, slot + 1));
            cast->m_wearingItemTypes.value = worn;
            cast->m_nickName.value = CString(("player" + std::to_string(i)).c_str());
        }
        Pass();
    }
    ~Scene()
    {
        SetObjectReplicas(nullptr);
        DestroyGameObjects();
        g_itemTemplates.templates = nullptr;
        g_itemTemplates.templateCount = 0;
        for (CYItemObject* t : templates) delete t;
        SetPlaceScene(nullptr);
        SetGamePassClock(nullptr);
    }
    void Pass()
    {
        g_clock += 0.1f;
        CYGameContext* ctx = GetGameContext();
        ctx->prevDrawTime = ctx->drawTime;
        ctx->drawTime = g_clock;
        UpdateGameFrame();
    }
    RecordingCharacterScene characters; // installed while the scene lives
    // No inventory is shown: the private data's rebuild finds no item box ready.
    struct Services : RecordingPlayerServicesUi {
        Services() { SetPlayerServicesUi(this); }
        ~Services() override { SetPlayerServicesUi(nullptr); }
    } services;
    OpenScene open;
    BenchStage stage;
    std::vector<CYItemObject*> templates;
};

void BM_GamePass200Players(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) scene.Pass();
    state.counters["characters"] = static_cast<double>(g_playerCharacters.size());
}
BENCHMARK(BM_GamePass200Players)->Unit(benchmark::kMicrosecond);

// The reference: the replication manager's tick over the same 202 objects.
void BM_ReplicaTick200Players(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) scene.stage.UpdateFrame(100);
}
BENCHMARK(BM_ReplicaTick200Players)->Unit(benchmark::kMicrosecond);

void BM_DrawDynamicObjects200Avatars(benchmark::State& state)
{
    Scene scene;
    CountingView view;
    for (auto _ : state) {
        g_clock += 0.016f;
        DrawDynamicObjects(view);
    }
    state.counters["graphics_per_frame"] = static_cast<double>(view.rendered) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawDynamicObjects200Avatars)->Unit(benchmark::kMicrosecond);

// The reference: the same avatars' graphics drawn directly, without prediction,
// actions, dress or labels.
void BM_DrawSameGraphicsDirectly(benchmark::State& state)
{
    Scene scene;
    CountingView view;
    std::vector<CYGraphicObject*> graphics;
    for (auto& [owner, c] : g_playerCharacters) graphics.push_back(c->graphic);
    graphics.push_back(g_localCharacter->graphic);
    IObjectView* v = &view;
    benchmark::DoNotOptimize(v);
    for (auto _ : state) {
        for (CYGraphicObject* g : graphics) v->RenderGraphic(*g);
        benchmark::ClobberMemory();
    }
    state.counters["graphics_per_frame"] = static_cast<double>(view.rendered) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawSameGraphicsDirectly)->Unit(benchmark::kMicrosecond);

} // namespace
