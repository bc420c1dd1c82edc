// The game pass's refresh of an open trade's partner side (20 partner rows) and of
// three open storage boxes of 30 items each: a pass in which nothing changed asks the
// trade window row by row whether it shows the object and each storage box whether
// its replicated contents differ from its rows; a changed pass rebuilds the trade's
// side. Beside them the plain comparison of the same id sets with std::equal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ItemBenchScene.h"
#include "NeutralItemBoxGame.h"
#include "items/FXDealBox.h"
#include "items/FXItemBox.h"
#include "items/FXStorageBox.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "objects/ObjectReplicas.h"
#include "platform/Clock.h"
#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Items.h"
#include "tarvofox/FXIcon.h"
#include "widgets/FXYItemList.h"

namespace {

// Keeps a trade window and three storage boxes open over replicated objects, then times the
// questions a game pass asks of them. BenchStage turns local objects into creation messages and
// feeds them to the replica client, which the storage boxes read once it's set as the object
// source. TradeScene builds all this in its constructor and leaves the windows matching their
// data, so the unchanged passes find nothing to rebuild. The std::equal benchmarks need no scene
// and give the floor for comparing the same number of ids.
constexpr int kPartnerRows = 20;
constexpr int kStorageBoxes = 3;
constexpr int kStoredItems = 30;

// The replicated objects of the boxes' furniture and their dress, made by creation
// messages as the server sends them.
class BenchStage : public in_stage_client::CEOClient {
public:
    BenchStage()
    {
        const SSMACHINEID local = static_cast<SSMACHINEID>(7), server = static_cast<SSMACHINEID>(1);
        Init(&local, &server);
    }
    // Uninit runs here, while this class's overrides are still in place; in the base destructor
    // virtual calls would no longer reach them.
    ~BenchStage() override { Uninit(); }
    // The object passed in only lends its class id and state. Both go into a creation packet,
    // which is copied into a loading packet and received as if from the server, so the caller's
    // object can be a local that dies straight afterwards.
    void Create(in_stage_client::CReplicatedObject& object, DWORD id)
    {
        CSSPacket p(CSSPacket::modeStore);
        p << static_cast<BYTE>(CEOClientBase::opCreate) << static_cast<SSMACHINEID>(1) << object.Table().classId
          << static_cast<BYTE>(in_stage_client::CEOClient::collWorld) << MakeObjectId(id);
        object.SerializeState(p, false);
        CSSPacket in(CSSPacket::modeLoad);
        in.Assign(p.GetBuffer(), p.GetSize());
        // The sender must be the machine given to Init as the server, and the same number is
        // written inside the packet.
        const SSMACHINEID from = static_cast<SSMACHINEID>(1);
        RecvMessage(&from, in, 1);
    }

protected:
    // Reports success without sending, so the client works with no connection. The request
    // overrides below refuse, because objects enter this stage through Create alone.
    bool SendReplicationMessage(SSMACHINEID, SSMACHINEID, CSSPacket&, DWORD) override { return true; }
    bool OnInit(SSMACHINEID, SSMACHINEID, bool& ok) override { return ok = true; }
    bool RequestDestroyObjects(SSMACHINEID, SSMACHINEID, const EOOBJECTIDS&, EODESTROYRESULT&) override
    {
        return false;
    }
    bool RequestCreateObjects(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, int, EOOBJECTIDS&) override
    {
        return false;
    }
    bool RequestCreateObjectWithID(SSMACHINEID, SSMACHINEID, SSMACHINEID, WORD, BYTE, EOOBJECTID, bool&) override
    {
        return false;
    }
    bool OnObjectCreated(SSMACHINEID, CEOClientObject*) override { return true; }
    bool OnObjectDestroyed(SSMACHINEID, CEOClientObject*) override { return true; }
    bool OnObjectMovedIn(CEOClientObject*) override { return true; }
    bool OnObjectMovedOut(CEOClientObject*) override { return true; }
    bool OnObjectRefreshed(EOOBJECTID) override { return true; }
};

struct TradeScene : ItemBenchScene {
    NeutralItemBoxGame game; // the server opens every container
    BenchStage stage;
    std::vector<FXStorageBox*> storage;
    std::vector<std::unique_ptr<CYItemObject>> furniture;
    std::vector<std::vector<DWORD>> stored;
    FXItemBox* box = nullptr;
    FXDealBox* deal = nullptr;
    std::vector<DWORD> ids;

    TradeScene() : ItemBenchScene(false)
    {
        game.containersOpen = true;
        box = new FXItemBox(app, game);
        deal = new FXDealBox(app, *box, game);
        app->create();
        box->trading = 1;
        deal->show();
        // The id ranges don't meet: partner items start at 0x40000000, stored items at 0x41000000
        // and furniture at 0x30000000.
        for (int i = 0; i < kPartnerRows; ++i) ids.push_back(0x40000000u + static_cast<DWORD>(i));
        Rebuild();
        // Three wardrobes of 30 dress each, open and filled by a first refresh.
        SetObjectReplicas(&stage);
        for (int b = 0; b < kStorageBoxes; ++b) {
            const DWORD furnitureId = 0x30000000u + static_cast<DWORD>(b);
            in_stage_client::Furniture f;
            std::vector<DWORD> inside;
            for (int i = 0; i < kStoredItems; ++i) {
                // Steps of 100 keep the boxes apart, since each holds 30 items: box 2 uses offsets
                // 200 to 229.
                const DWORD id = 0x41000000u + static_cast<DWORD>(b * 100 + i);
                in_stage_client::Clothing c;
                c.m_type.value = static_cast<DWORD>(MakeItemId(CLASS_ITEM, i % 10 + 1));
                stage.Create(c, id);
                // The contents must be complete before the furniture is serialized below. Creating
                // the clothing first also means that the furniture never names an id the stage
                // doesn't know.
                f.m_contained.value.Add(MakeObjectId(id));
                inside.push_back(id);
            }
            stage.Create(f, furnitureId);
            stored.push_back(inside);
            furniture.push_back(std::make_unique<CYItemObject>("wardrobe"));
            auto* storageBox = new FXStorageBox(app, *box, game);
            // The app's own create has already run, so a window made now has to be created by
            // itself.
            storageBox->create();
            storageBox->SetListType(1);
            // The box gets a plain pointer. It stays valid when the vector grows, because growth
            // moves the unique_ptr and not the object it owns.
            storageBox->SetOwnerObject(furniture.back().get());
            storageBox->SetObjectId(furnitureId);
            storageBox->SetSizeClass(3);
            storageBox->show();
            storage.push_back(storageBox);
        }
        // Without this first refresh the rows would be empty, and the first timed pass would pay
        // for filling them.
        FXStorageBox::RefreshOpenBoxes();
        app->flush();
    }
    ~TradeScene()
    {
        // The boxes close their containers through the game: they go before it.
        DeleteApp();
        // Clears the global source after the boxes are gone and before the stage member is
        // destroyed, so it's never left pointing at a dead stage.
        SetObjectReplicas(nullptr);
    }
    // Repeats the full sequence of a changed pass: clear the partner's side, set 20 rows, trim to
    // 20. The ids are the same each time, so the unchanged benchmarks can ask for them by row.
    void Rebuild()
    {
        deal->ClearSide(FXDealBox::kPartner);
        for (int i = 0; i < kPartnerRows; ++i)
            deal->SetPartnerItem(MakeItemId(CLASS_ITEM, i % 10 + 1), 1.0f, ids[static_cast<size_t>(i)], 100, 1440);
        deal->TrimList(FXDealBox::kPartner, kPartnerRows);
    }
};

void BM_TradePassUnchanged20Rows(benchmark::State& state)
{
    TradeScene scene;
    for (auto _ : state) {
        bool same = true;
        for (int i = 0; i < kPartnerRows; ++i)
            same = scene.deal->CheckItemAt(scene.ids[static_cast<size_t>(i)], i, 1) && same;
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_TradePassUnchanged20Rows)->Unit(benchmark::kNanosecond);

// The whole pass: the trade's 20 rows and the three boxes' 30 rows, nothing changed.
void BM_PassTrade20AndThreeStorageBoxes30(benchmark::State& state)
{
    TradeScene scene;
    // Empty or closed boxes would make the refresh look fast, so the run is rejected unless three
    // are open and the first shows 30 rows.
    if (FXStorageBox::OpenBoxes().size() != kStorageBoxes || scene.storage[0]->list()->getNumItems() != kStoredItems)
        state.SkipWithError("the storage boxes did not fill");
    for (auto _ : state) {
        bool same = true;
        for (int i = 0; i < kPartnerRows; ++i)
            same = scene.deal->CheckItemAt(scene.ids[static_cast<size_t>(i)], i, 1) && same;
        FXStorageBox::RefreshOpenBoxes();
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_PassTrade20AndThreeStorageBoxes30)->Unit(benchmark::kNanosecond);

// The same id sets (20 and three times 30) compared with std::equal.
void BM_IdSetsStdEqual20And3x30(benchmark::State& state)
{
    std::vector<std::vector<DWORD>> shown, replicated;
    for (int n : {kPartnerRows, kStoredItems, kStoredItems, kStoredItems}) {
        std::vector<DWORD> ids;
        for (int i = 0; i < n; ++i) ids.push_back(0x40000000u + static_cast<DWORD>(i));
        shown.push_back(ids);
        // Each side has its own copy, so the comparison reads two separate blocks of memory. Equal
        // sets are the longest case, as no early mismatch ends it: 20 + 3 * 30 = 110 pairs.
        replicated.push_back(ids);
    }
    for (auto _ : state) {
        bool same = true;
        for (size_t s = 0; s < shown.size(); ++s) {
            // Letting the pointer escape keeps the compiler from working out the answer ahead of
            // the loop.
            benchmark::DoNotOptimize(shown[s].data());
            same = std::equal(shown[s].begin(), shown[s].end(), replicated[s].begin(), replicated[s].end()) && same;
        }
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_IdSetsStdEqual20And3x30)->Unit(benchmark::kNanosecond);

void BM_TradePassRebuild20Rows(benchmark::State& state)
{
    TradeScene scene;
    for (auto _ : state) {
        scene.Rebuild();
        // Makes the compiler treat the rebuilt rows as read, so their writes aren't dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TradePassRebuild20Rows)->Unit(benchmark::kMicrosecond);

void BM_IdSetsStdEqual20(benchmark::State& state)
{
    std::vector<DWORD> shown, replicated;
    for (int i = 0; i < kPartnerRows; ++i) {
        shown.push_back(0x40000000u + static_cast<DWORD>(i));
        replicated.push_back(0x40000000u + static_cast<DWORD>(i));
    }
    for (auto _ : state) {
        // Both pointers escape in each iteration, so the comparison can't be folded into a
        // constant or moved out of the loop.
        benchmark::DoNotOptimize(shown.data());
        benchmark::DoNotOptimize(replicated.data());
        const bool same = std::equal(shown.begin(), shown.end(), replicated.begin(), replicated.end());
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_IdSetsStdEqual20)->Unit(benchmark::kNanosecond);

} // namespace
