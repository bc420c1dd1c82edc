// Storage furniture as the running client uses it, on the harness: the sample user
// stands in the sample studio, whose wardrobe holds clothes from the start, with the
// sample's own item templates. Using the wardrobe opens its own box through the
// program's furniture host; a double-click takes a shirt out into the inventory, a
// drag from the main window's inventory puts a cap in, and a full wardrobe refuses
// the next drag. The server's store and the replicated inventory follow each step.
#include <algorithm>
#include <set>
#include <sstream>

#include "CoreState.h"
#include "FurnitureState.h"
#include "ItemBoxFixture.h"
#include "NetCoreSupport.h"
#include "ProgramFurnitureHost.h"
#include "SampleActingFurniture.h"
#include "SampleItemNames.h"
#include "SampleRoom.h"
#include "ShopSample.h"
#include "StorageState.h"
#include "core/RHMClient.h"
#include "core/WorldCalls.h"
#include "gameserver/Stage.h"
#include "items/FXStorageBox.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "replica/Furniture.h"
#include "replica/Players.h"
#include "scene/ItemFiles.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/UDNDManager.h"
#include "world/InterfaceIcons.h"

namespace inventorytest {
namespace {

// The item files' own builders with the installation's icons; textures and models
// stay unloaded (nothing here is drawn in 3D).
class InstalledIcons : public IItemResources {
public:
    LONG FindOrAddTexture(const char*) override { return -1; }
    LONG LoadZMaterial(const char*, int) override { return -1; }
    LONG LoadZModelByPath(const char*, const char*) override { return -1; }
    FXIcon* LoadInterfaceIcon(const char* name, bool gif) override { return ::LoadInterfaceIcon(name, gif); }
    LONG SoundIndexByName(const char*) override { return -1; }
    void LockTexturePrefix() override {}
    void UnlockTexturePrefix() override {}
};

using PlayerAvatar = KindOf<CYObject, CLASS_PLAYER>;

class ProgramStorageTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        // The sample's templates in place of the fixture's.
        table.reset();
        g_itemNumbering = {};
        InstalledIcons icons;
        std::vector<CYItemObject*> loaded(kMaxItemTemplates, nullptr);
        loaded.resize(static_cast<size_t>(LoadItemTables(icons, loaded.data())));
        table = std::make_unique<TemplateTable>(loaded);

        SetItemBoxGame(game.get());
        mainWindow = std::make_unique<dialogtest::HarnessMainWindow>(*h);
        window = mainWindow->get();
        host = std::make_unique<CProgramFurnitureHost>(h->Client(), &h->App());
        SetFurnitureHost(host.get());
        for (const gameserver::FurnitureRecord& f :
             gameserver::FurnitureIn(h->Server().State(), sampledata::kSampleStudioCode))
            if (f.type == sampledata::kSampleWardrobeTemplate) wardrobeRow = f.id;
        ASSERT_NE(wardrobeRow, 0);
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, sampledata::kSampleStudioCode, CString("")), 0);
        SetObjectReplicas(&h->Client().Stage());
        ASSERT_TRUE(h->PumpUntil([&] { return Contained().size() == 3 && AllReplicated(Contained()); }));
        // The wardrobe as the world makes it from its template and replicated object.
        CYItemObject* made = CloneItemById(static_cast<LONG>(sampledata::kSampleWardrobeTemplate));
        wardrobe.reset(dynamic_cast<CYInterfaceFurnitureItemObject*>(made));
        ASSERT_NE(wardrobe, nullptr);
        wardrobe->SetDisplayName("player");
        wardrobe->SetEOInstanceID(WardrobeId());
    }
    void TearDown() override
    {
        wardrobe.reset();
        SetFurnitureHost(nullptr);
        host.reset();
        mainWindow.reset();
        SetObjectReplicas(nullptr);
        SetItemBoxGame(nullptr);
        ItemBoxTest::TearDown();
    }
    std::vector<std::string> ServerLines() const override
    {
        // The sample's rooms, the wardrobe's clothes among them, and caps in the bag.
        std::vector<std::string> lines;
        std::istringstream sample(sampledata::SampleRoomServerConfig());
        for (std::string line; std::getline(sample, line);)
            if (!line.empty() && line[0] != '#') lines.push_back(line);
        for (int i = 0; i < 9; ++i) lines.push_back("item player Clothing " + std::to_string(Template("m_cap")));
        return lines;
    }
    static LONG Template(const char* name) { return static_cast<LONG>(sampledata::SampleTemplateId(name)); }
    DWORD WardrobeId() const { return gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(wardrobeRow); }
    std::vector<std::int64_t> Stored() const { return gameserver::StoredIn(h->Server().State(), wardrobeRow); }
    std::vector<DWORD> Contained() const
    {
        std::vector<DWORD> out;
        if (const auto* f = FindReplicatedFurniture(WardrobeId()))
            for (const EOOBJECTID id : f->m_contained.value) out.push_back(ObjectIdValue(id));
        return out;
    }
    // Whether the client holds the replicated objects of all these ids.
    bool AllReplicated(const std::vector<DWORD>& ids) const
    {
        return std::all_of(ids.begin(), ids.end(), [&](DWORD id) {
            CEOClientObject* o = nullptr;
            return h->Client().Stage().GetObjectA(MakeObjectId(id), &o) == EO_SUCCESS;
        });
    }
    std::int64_t TemplateOfRow(std::int64_t row) const
    {
        for (const gameserver::ItemRow& i : gameserver::ItemsOf(h->Server().State(), "player"))
            if (i.id == row) return i.templateId;
        return 0;
    }
    // The box's rows by the sample's keys of their templates' names.
    Words StoredRows() const
    {
        Words out;
        for (FXint i = 0; i < storage->list()->getNumItems(); ++i) {
            const std::string name = static_cast<FXYItem*>(storage->list()->getItem(i))->getItemObject()->name.c_str();
            std::string key = name;
            for (const char* k : {"m_shirt", "m_trousers", "f_blouse", "m_cap"})
                if (sampledata::SampleItemName(k) == name) key = k;
            out.push_back(key);
        }
        return out;
    }
    // The user's loose caps the server holds, as the inventory's rebuild shows them in
    // the main window's inventory.
    std::vector<DWORD> LooseCaps() const
    {
        std::vector<DWORD> out;
        const std::set<std::int64_t> stored = gameserver::StoredItemsOf(h->Server().State(), "player");
        for (const gameserver::ItemRow& i : gameserver::ItemsOf(h->Server().State(), "player"))
            if (i.templateId == Template("m_cap") && !stored.count(i.id))
                out.push_back(gameserver::kItemObjectIdBase + static_cast<DWORD>(i.id));
        return out;
    }
    // Drags the inventory's row of that object onto the open storage box's list, as the
    // pointer would; false when the drag could not start.
    bool DragOntoTheBox(DWORD objectId)
    {
        FXItemBox* inventory = window->GetItemBox();
        inventory->OnItemChanged(Template("m_cap"), 1, objectId, 144.0f * 30, 0);
        for (int l = 0; l < FXItemBox::kLists; ++l) {
            FXYItemList* list = inventory->list(l);
            for (FXint i = 0; i < list->getNumItems(); ++i) {
                if (static_cast<FXYItem*>(list->getItem(i))->getItemObject()->eoInstanceId != objectId) continue;
                list->setCurrentItem(i);
                FXEvent ev;
                if (DndManager().BeginDrag(list, &ev) != 1) return false;
                DndManager().UpdateTarget(storage->list());
                DndManager().EndDrag(&ev);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<dialogtest::HarnessMainWindow> mainWindow;
    FXTarvoMainWindow* window = nullptr;
    std::unique_ptr<CProgramFurnitureHost> host;
    std::unique_ptr<CYInterfaceFurnitureItemObject> wardrobe;
    FXStorageBox* storage = nullptr;
    std::int64_t wardrobeRow = 0;
};

TEST_F(ProgramStorageTest, TheWardrobeOpensTakesOutAndTakesInUpToItsCapacity)
{
    // Used by the avatar: its own box, opened on the server, listing the clothes.
    PlayerAvatar avatar;
    wardrobe->InterfaceUse(&avatar);
    storage = dynamic_cast<FXStorageBox*>(wardrobe->storageBox.get());
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(storage->shown());
    EXPECT_EQ(storage->SizeClass(), 1);
    EXPECT_EQ(h->Received(10197).size(), 1u);
    ASSERT_EQ(FXStorageBox::OpenBoxes(), (std::vector<FXStorageBox*>{storage}));
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_EQ(StoredRows(), (Words{"m_shirt", "m_trousers", "f_blouse"}));
    EXPECT_TRUE(wardrobe->flags & FXStorageBox::kFilledFlag);
    const std::vector<std::int64_t> before = Stored();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(TemplateOfRow(before[0]), Template("m_shirt"));

    // The shirt taken out by a double-click: out of the wardrobe on the server, and in
    // the user's replicated inventory.
    const DWORD shirt = gameserver::kItemObjectIdBase + static_cast<DWORD>(before[0]);
    EXPECT_FALSE(InReplicatedInventory(shirt));
    ASSERT_TRUE(h->DoubleClickRow(storage->list(), 0));
    ASSERT_TRUE(h->PumpUntil([&] { return Contained().size() == 2 && InReplicatedInventory(shirt); }));
    EXPECT_EQ(h->Received(10207).size(), 1u);
    EXPECT_EQ(Stored(), (std::vector<std::int64_t>{before[1], before[2]}));
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_EQ(StoredRows(), (Words{"m_trousers", "f_blouse"}));

    // A cap dragged from the inventory onto the box goes in last, and leaves the
    // replicated inventory.
    std::vector<DWORD> caps = LooseCaps();
    ASSERT_EQ(caps.size(), 9u);
    ASSERT_TRUE(h->PumpUntil([&] { return InReplicatedInventory(caps[0]); }));
    ASSERT_TRUE(DragOntoTheBox(caps[0]));
    EXPECT_EQ(h->Received(10203).size(), 1u);
    ASSERT_TRUE(h->PumpUntil(
        [&] { return Contained().size() == 3 && AllReplicated(Contained()) && !InReplicatedInventory(caps[0]); }));
    EXPECT_EQ(Stored().back(), static_cast<std::int64_t>(caps[0] - gameserver::kItemObjectIdBase));
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_EQ(StoredRows(), (Words{"m_trousers", "f_blouse", "m_cap"}));

    // Filled to its ten, the wardrobe refuses the next drag (210) without asking the
    // server, and the cap stays in the inventory.
    for (size_t i = 1; i < 8; ++i) {
        DWORD result = 1;
        ASSERT_TRUE(rhmnet::CallMoveItemIntoContainer(h->Client(), caps[i], WardrobeId(), result));
        EXPECT_EQ(result, 0u);
    }
    ASSERT_TRUE(h->PumpUntil([&] { return Contained().size() == 10 && AllReplicated(Contained()); }));
    FXStorageBox::RefreshOpenBoxes();
    ASSERT_EQ(storage->list()->getNumItems(), 10);
    const size_t asked = h->Received(10203).size();
    ASSERT_TRUE(DragOntoTheBox(caps[8]));
    EXPECT_EQ(LastBox(), GetUiString(210));
    EXPECT_EQ(h->Received(10203).size(), asked);
    EXPECT_EQ(Stored().size(), 10u);
    EXPECT_EQ(LooseCaps(), (std::vector<DWORD>{caps[8]}));
    DeleteAllMessageBoxes();

    // Closed: the server is told, and the box leaves the open ones.
    storage->hide();
    EXPECT_TRUE(h->PumpUntil([&] { return h->Received(10199).size() == 1; }));
    EXPECT_TRUE(FXStorageBox::OpenBoxes().empty());
}

// The main window's hide-all (a world change, say) closes the open wardrobe's
// container and forgets the open boxes; the rows stay for the next opening.
TEST_F(ProgramStorageTest, HideAllClosesTheOpenWardrobeAndKeepsItsRows)
{
    PlayerAvatar avatar;
    wardrobe->InterfaceUse(&avatar);
    storage = dynamic_cast<FXStorageBox*>(wardrobe->storageBox.get());
    ASSERT_NE(storage, nullptr);
    FXStorageBox::RefreshOpenBoxes();
    ASSERT_EQ(storage->list()->getNumItems(), 3);
    window->HideDialogs(false);
    EXPECT_FALSE(storage->shown());
    EXPECT_TRUE(FXStorageBox::OpenBoxes().empty());
    EXPECT_EQ(storage->list()->getNumItems(), 3);
    EXPECT_TRUE(h->PumpUntil([&] { return h->Received(10199).size() == 1; }));
}

// A storage list of type 9 is no drag place: nothing is dragged onto it or out of it,
// so only a double click takes its clothes out. The sample's chest (storage its owner
// opens, as the wardrobe) is made a kind 9 container here, with its three clothes.
TEST_F(ProgramStorageTest, AKindNineContainerTakesNoPartInDrags)
{
    std::int64_t chestRow = 0;
    for (const gameserver::FurnitureRecord& f :
         gameserver::FurnitureIn(h->Server().State(), sampledata::kSampleStudioCode))
        if (f.type == sampledata::kSampleChestTemplate) chestRow = f.id;
    ASSERT_NE(chestRow, 0);
    std::unique_ptr<CYInterfaceFurnitureItemObject> chest(dynamic_cast<CYInterfaceFurnitureItemObject*>(
        CloneItemById(static_cast<LONG>(sampledata::kSampleChestTemplate))));
    ASSERT_NE(chest, nullptr);
    chest->SetInterfaceKind(9);
    chest->SetDisplayName("player");
    chest->SetEOInstanceID(gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(chestRow));
    PlayerAvatar avatar;
    chest->InterfaceUse(&avatar);
    storage = dynamic_cast<FXStorageBox*>(chest->storageBox.get());
    ASSERT_NE(storage, nullptr);
    ASSERT_TRUE(h->PumpUntil([&] {
        FXStorageBox::RefreshOpenBoxes();
        return storage->list()->getNumItems() == 3;
    }));
    EXPECT_EQ(storage->list()->GetDragType(), -1);
    storage->list()->setCurrentItem(0);
    FXEvent ev;
    EXPECT_EQ(DndManager().BeginDrag(storage->list(), &ev), 0);
    const std::vector<DWORD> caps = LooseCaps();
    ASSERT_TRUE(h->PumpUntil([&] { return InReplicatedInventory(caps[0]); }));
    EXPECT_TRUE(DragOntoTheBox(caps[0]));
    EXPECT_TRUE(h->Received(10203).empty());
    EXPECT_EQ(gameserver::StoredIn(h->Server().State(), chestRow).size(), 3u);
    EXPECT_EQ(LooseCaps().size(), caps.size());
    storage->hide();
    chest.reset();
}

// The program lets every storage box of the world's furniture go before its toolkit
// application goes (the furniture itself lives until the world goes): an open box
// closes its container on the way, and the furniture keeps no box.
TEST_F(ProgramStorageTest, ReleasedBoxesCloseTheirContainersAndLeaveTheFurniture)
{
    PlayerAvatar avatar;
    wardrobe->InterfaceUse(&avatar);
    ASSERT_NE(wardrobe->storageBox, nullptr);
    ASSERT_EQ(FXStorageBox::OpenBoxes().size(), 1u);
    // A tree as the world holds it: the wardrobe below another object.
    CYObject root("world");
    auto* shelf = new CYObject("shelf");
    root.AttachChild(shelf);
    CYInterfaceFurnitureItemObject* held = wardrobe.release();
    shelf->AttachChild(held);
    ReleaseStorageBoxes(&root);
    EXPECT_EQ(held->storageBox, nullptr);
    EXPECT_TRUE(FXStorageBox::OpenBoxes().empty());
    EXPECT_TRUE(h->PumpUntil([&] { return h->Received(10199).size() == 1; }));
}

} // namespace
} // namespace inventorytest
