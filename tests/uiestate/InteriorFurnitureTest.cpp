// The interior dialog over the room's real furniture: the harness's owner enters his
// room, the room's replicated furniture becomes the sample's item objects (the
// sample's item files, cloned per object and bound to their replicas as the stage
// binds them), and the dialog previews textures and a wall set's variant on those
// objects. The purchase goes to the server, whose answer re-dresses the replicated
// furniture, and the replication brings the bought look back to the objects.
#include "CoreState.h"
#include "EstateFixture.h"
#include "FakeItemResources.h"
#include "FurnitureState.h"
#include "LoadedItemTables.h"
#include "SampleActingFurniture.h"
#include "SampleRoom.h"
#include "ShellStage.h"
#include "core/RHMClient.h"
#include "estate/FXInteriorDialogBox.h"
#include "gameserver/Stage.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "replica/Furniture.h"
#include "replica/Hooks.h"
#include "scene/ItemFiles.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXPopup.h"
#include "ui/FurnitureInterior.h"
#include "widgets/FXYItemList.h"

using namespace estatetest;

namespace {

constexpr const char* kRoom = "1010110001";

// The room as the stage fills it: each placed furniture a clone of its item template
// under one holder (so that a wall set's siblings find each other), bound to its
// replicated object.
class RoomScene : public CNoWorldScene {
public:
    bool WorldExists() override { return true; }
    DWORD WorldNumber() override { return sampledata::kSampleRoomWorld; }
    CYBaseObject* AddObject(DWORD itemId, float, float, float, float, DWORD id, const char*, CEOClientObject*) override
    {
        if (CYBaseObject* bound = FindBound(id)) return bound;
        CYItemObject* clone = CloneItemById(static_cast<LONG>(itemId));
        if (!clone) return nullptr;
        holder.AttachChild(clone);
        clone->SetEOInstanceID(id);
        return clone;
    }
    CYBaseObject* FindBound(DWORD id) override
    {
        for (CYBaseObject* c = holder.firstChild; c; c = c->nextSibling)
            if (c->eoInstanceId == id) return c;
        return nullptr;
    }
    void ShowWallSetVariant(CYBaseObject* o, DWORD v) override
    {
        if (auto* w = dynamic_cast<CYWallSetFurnitureItemObject*>(o)) w->SetCurrentType(static_cast<LONG>(v), 0);
    }

    CYBaseObject holder;
};

class InteriorOnFurniture : public EstateTest {
protected:
    void SetUp() override
    {
        ServeInterior(kRoom, {{sampledata::kSampleSofaTemplate, 100, "player", true},
                              {sampledata::kSampleWallSet3Template, 200, "player", false},
                              {sampledata::kSampleWallSet3Template, 300, "player", false}});
        Start("player", 100);
        // The sample's item files, read as the scene set-up reads them, with the item
        // ids of a program's first load.
        g_itemNumbering = {};
        ASSERT_GT(LoadItemTablesIntoIndex(resources), 0);
        FXInteriorDialogBox::Links links;
        links.worldNumber = [this] { return worldNumber; };
        links.invalidateBackground = [] {};
        box = new FXInteriorDialogBox(&h->App(), std::move(links));
        h->App().create();

        // In the room, with the replication's objects going to the scene.
        stageUi = std::make_unique<CShellStageInterface>(h->Client());
        events = std::make_unique<CStageEvents>(scene, *stageUi);
        notices = std::make_unique<CShellStageNotices>(*events);
        SetObjectReplicas(&h->Client().Stage());
        h->Client().Stage().SetNotices(notices.get());
        in_stage_client::SetReplicaHooks(events.get());
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, kRoom, CString("")), 0);
        ASSERT_TRUE(h->Server().WaitForCall(10059, 1));
        ASSERT_TRUE(h->PumpUntil([&] { return Objects<CYFurnitureItemObject>().size() == 3; }));
    }
    void TearDown() override
    {
        delete box;
        box = nullptr;
        // The objects go before the templates they were cloned from.
        while (CYBaseObject* c = scene.holder.firstChild) {
            scene.holder.firstChild = c->nextSibling;
            c->parent = nullptr;
            c->nextSibling = nullptr;
            delete c;
        }
        in_stage_client::SetReplicaHooks(nullptr);
        if (h) h->Client().Stage().SetNotices(&h->StageNotices());
        SetObjectReplicas(nullptr);
        FreeLoadedItemTables();
        EstateTest::TearDown();
    }
    template <class T>
    std::vector<T*> Objects()
    {
        std::vector<T*> out;
        for (CYBaseObject* c = scene.holder.firstChild; c; c = c->nextSibling)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    CYFurnitureItemObject* Sofa()
    {
        for (CYFurnitureItemObject* f : Objects<CYFurnitureItemObject>())
            if (f->id == static_cast<LONG>(sampledata::kSampleSofaTemplate)) return f;
        return nullptr;
    }
    in_stage_client::Furniture* Replica(const CYBaseObject* o) const
    {
        return FindReplicatedFurniture(o->eoInstanceId);
    }
    void Open(CYFurnitureItemObject& f)
    {
        box->SetRoom(std::make_unique<CFurnitureInterior>(f), 1);
        box->show();
        h->Pump();
    }
    // The user's click on the close corner.
    void Close()
    {
        ASSERT_TRUE(h->Click(box, FXInteriorDialogBox::ID_CLOSE_BOX)) << "the close corner is covered";
        h->Pump();
    }
    void PickTexture(int row)
    {
        ShowInteriorPage(*h, box, 1);
        ASSERT_TRUE(h->ClickRow(box->textureList(), row)) << "texture " << row;
        h->Pump();
    }
    void PickVariant(int row)
    {
        ShowInteriorPage(*h, box, 0);
        ASSERT_TRUE(h->ClickRow(box->variantList(), row)) << "variant " << row;
        h->Pump();
    }
    // Closes the dialog and answers its confirmation.
    void Answer(FXuint answer)
    {
        Close();
        ASSERT_TRUE(box->confirmation()->shown());
        ASSERT_TRUE(h->Click(box->confirmation(), answer));
        h->Pump();
    }

    FakeItemResources resources;
    RoomScene scene;
    std::unique_ptr<CShellStageInterface> stageUi;
    std::unique_ptr<CStageEvents> events;
    std::unique_ptr<CShellStageNotices> notices;
    FXInteriorDialogBox* box = nullptr;
    LONG worldNumber = sampledata::kSampleRoomWorld;
};

TEST_F(InteriorOnFurniture, ATexturePreviewedOnTheSofaIsBoughtAndComesBackReplicated)
{
    CYFurnitureItemObject* sofa = Sofa();
    ASSERT_NE(sofa, nullptr);
    EXPECT_EQ(sofa->currentSets, (std::vector<LONG>{0, 0})) << "the look the server keeps";
    Open(*sofa);
    ASSERT_EQ(box->partSelector()->getNumItems(), 2);
    ASSERT_TRUE(h->Choose(box->partSelector(), 1));
    ASSERT_EQ(box->textureList()->getNumItems(), 3);
    // Each row shows its set's first texture.
    EXPECT_EQ(static_cast<FXIconItem*>(box->textureList()->getItem(2))->getBigIcon()->getTexture(),
              sofa->elements[1].textures[2 * static_cast<size_t>(sofa->elements[1].texturesPerSet)]);

    PickTexture(2);
    EXPECT_EQ(sofa->currentSets, (std::vector<LONG>{0, 2})) << "the preview is on the sofa itself";
    EXPECT_EQ(Replica(sofa)->GetTextureSet(), (in_stage_client::CAppearance{0, 0})) << "a preview is not replicated";

    Answer(FXInteriorConfirmDialogBox::ID_YES);
    const auto sent = h->Received(10201);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "player"), 98) << "texture 2 costs 2";
    EXPECT_EQ(gameserver::FurnitureIn(h->Server().State(), kRoom).at(0).appearance, (std::vector<WORD>{0, 2}));
    ASSERT_TRUE(h->PumpUntil([&] { return Replica(sofa)->GetTextureSet() == in_stage_client::CAppearance{0, 2}; }));
    EXPECT_EQ(sofa->currentSets, (std::vector<LONG>{0, 2}));
}

TEST_F(InteriorOnFurniture, RoomsOfTheFreeClassKeepTheLookThroughTheReplication)
{
    worldNumber = 40001;
    CYFurnitureItemObject* sofa = Sofa();
    ASSERT_NE(sofa, nullptr);
    Open(*sofa);
    ASSERT_TRUE(h->Choose(box->partSelector(), 0));
    PickTexture(1);
    Close();
    EXPECT_FALSE(box->confirmation()->shown());
    EXPECT_TRUE(h->Received(10201).empty()) << "nothing is bought";
    EXPECT_EQ(Replica(sofa)->GetTextureSet(), (in_stage_client::CAppearance{1, 0}));
    // The game loop's next tick sends the replication's changes; the server keeps them.
    h->Client().UpdateFrame();
    EXPECT_TRUE(h->PumpUntil([&] {
        return gameserver::FurnitureIn(h->Server().State(), kRoom).at(0).appearance == std::vector<WORD>{1, 0};
    }));
    EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "player"), 100);
}

TEST_F(InteriorOnFurniture, AWallSetVariantShowsOnEverySiblingAndANoPutsThemBack)
{
    const std::vector<CYWallSetFurnitureItemObject*> walls = Objects<CYWallSetFurnitureItemObject>();
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_GE(walls[0]->VariantCount(), 3);
    const LONG shown = walls[0]->currentVariant;

    // Not bought: both walls go back.
    Open(*walls[0]);
    ASSERT_EQ(box->variantList()->getNumItems(), walls[0]->VariantCount());
    // Each variant's row shows its item's icon (the sample's drawn walls).
    for (int v = 0; v < walls[0]->VariantCount(); ++v) {
        const std::vector<FXIcon*>& icons = walls[0]->Variant(v)->AttachInfo().icons;
        ASSERT_FALSE(icons.empty()) << v;
        EXPECT_EQ(static_cast<FXIconItem*>(box->variantList()->getItem(v))->getBigIcon(), icons.front()) << v;
    }
    PickVariant(2);
    EXPECT_EQ(walls[0]->currentVariant, 2);
    EXPECT_EQ(walls[1]->currentVariant, 2) << "the sibling shows the preview too";
    Answer(FXInteriorConfirmDialogBox::ID_NO);
    EXPECT_TRUE(h->Received(10201).empty());
    EXPECT_EQ(walls[0]->currentVariant, shown);
    EXPECT_EQ(walls[1]->currentVariant, shown);

    // Bought: variant 1 for 1 gold, kept by the server and replicated to the walls.
    Open(*walls[0]);
    PickVariant(1);
    Answer(FXInteriorConfirmDialogBox::ID_YES);
    EXPECT_EQ(gameserver::MoneyOf(h->Server().State(), "player"), 99);
    EXPECT_EQ(gameserver::FurnitureIn(h->Server().State(), kRoom).at(1).type2, 1u);
    ASSERT_TRUE(h->PumpUntil([&] { return Replica(walls[0])->m_type2.value == 1; }));
    EXPECT_EQ(walls[0]->currentVariant, 1);
    EXPECT_EQ(walls[1]->currentVariant, 1);
}

} // namespace
