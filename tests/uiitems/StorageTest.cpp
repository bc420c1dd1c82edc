// A storage furniture's box on the harness: the client stands in the sample room with
// a wardrobe of its own; the server's answers to opening, closing and selling are its
// own or scripted, and the wardrobe's replicated contents are set as the server's
// replication would leave them.
#include <algorithm>

#include "CoreState.h"
#include "FurnitureState.h"
#include "InventoryState.h"
#include "ItemBoxFixture.h"
#include "NetCoreSupport.h"
#include "PlayerState.h"
#include "StorageState.h"
#include "app/UiFormat.h"
#include "core/WorldCalls.h"
#include "gameserver/Stage.h"
#include "items/FXCollectionItemDescription.h"
#include "items/FXStorageBox.h"
#include "objects/ObjectReplicas.h"
#include "replica/Furniture.h"
#include "tarvofox/FXLabel.h"

namespace inventorytest {
namespace {

constexpr const char* kRoom = "1010110001";

class StorageTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        const auto rows = gameserver::FurnitureIn(h->Server().State(), kRoom);
        ASSERT_EQ(rows.size(), 1u);
        wardrobeId = gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(rows[0].id);
        for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(h->Server().State(), "player"))
            held.push_back(gameserver::kItemObjectIdBase + static_cast<DWORD>(i.id));
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, kRoom, CString("")), 0);
        SetObjectReplicas(&h->Client().Stage());
        ASSERT_TRUE(h->PumpUntil([&] {
            CEOClientObject* o = nullptr;
            return FindReplicatedFurniture(wardrobeId) != nullptr &&
                   h->Client().Stage().GetObjectA(MakeObjectId(held[0]), &o) == EO_SUCCESS &&
                   h->Client().Stage().GetObjectA(MakeObjectId(held[1]), &o) == EO_SUCCESS;
        }));
        owner = std::make_unique<CYItemObject>("Wardrobe");
        owner->SetDisplayName("player");
        owner->eoInstanceId = wardrobeId;
        storage = new FXStorageBox(&h->App(), *box, *game);
        storage->create();
        storage->SetListType(1);
        storage->SetOwnerObject(owner.get());
        storage->SetObjectId(wardrobeId);
    }
    void TearDown() override
    {
        DeleteAllMessageBoxes();
        delete storage;
        SetObjectReplicas(nullptr);
        ItemBoxTest::TearDown();
    }
    std::vector<std::string> ServerLines() const override
    {
        auto t = [](LONG id) { return std::to_string(id); };
        return {"furniture 1010110001 0xC0001 at=100,300,0 owner=player",
                "item player Clothing " + t(Dress(3)),
                "item player Clothing " + t(Dress(4)),
                "item player Item " + t(kPlain),
                "price " + t(Dress(3)) + " 100 30",
                "price " + t(Dress(4)) + " 100 30"};
    }
    // The wardrobe's replicated contents: these of the user's items, in this order.
    void Contain(const std::vector<size_t>& which)
    {
        EOOBJECTIDSET set;
        for (size_t i : which) set.Add(MakeObjectId(held.at(i)));
        FindReplicatedFurniture(wardrobeId)->m_contained.value = set;
    }
    std::string Message() const { return storage->Message(); }
    // A click on a button of the box.
    void Press(FXuint id) { ASSERT_TRUE(h->Click(storage, id)) << "button " << id; }
    // A click on a stored row (clicks 2: the second click of a double click).
    void ClickStored(FXint row, int clicks = 1)
    {
        ASSERT_TRUE(h->ClickRow(storage->list(), row, clicks)) << "row " << row;
    }
    Words StoredRows() const
    {
        Words out;
        for (FXint i = 0; i < storage->list()->getNumItems(); ++i)
            out.push_back(static_cast<FXYItem*>(storage->list()->getItem(i))->getItemObject()->name.c_str());
        return out;
    }
    void Script(DWORD id, gameserver::Answer answer, std::vector<BYTE> results = {})
    {
        gameserver::Rule r;
        r.id = id;
        r.times = 1;
        r.answer = answer;
        r.results = std::move(results);
        h->Server().AddRule(r);
    }
    bool Open() const
    {
        const auto& open = FXStorageBox::OpenBoxes();
        return std::find(open.begin(), open.end(), storage) != open.end();
    }
    bool Reported(const std::string& text) const
    {
        for (const auto& n : h->Notices().notices)
            if (n.text == text + "\r\n") return true;
        return false;
    }
    // Opens the box (the server's own answer) and fills it from the contents.
    void OpenWith(const std::vector<size_t>& which)
    {
        storage->show();
        ASSERT_TRUE(Open());
        Contain(which);
        FXStorageBox::RefreshOpenBoxes();
    }

    DWORD wardrobeId = 0;
    std::vector<DWORD> held; // the user's items: Dress3, Dress4, Lantern
    std::unique_ptr<CYItemObject> owner;
    FXStorageBox* storage = nullptr;
};

TEST_F(StorageTest, OpeningResults)
{
    const struct {
        DWORD result;
        bool opened;
        std::string report;
    } results[] = {
        {0, true, ""},
        {2, true, ""},
        {4, true, ""},
        {1, false, "OpenContainerItem: no portal or not container"},
        {3, false, "OpenContainerItem: no portal or not container"},
        {5, false, "OpenContainerItem: open errorcode = 5"},
        {0xFFFFFFFFu, false, "OpenContainerItem: open errorcode = -1"},
    };
    for (const auto& r : results) {
        h->Notices().notices.clear();
        Script(10197, gameserver::Answer::Bytes, nettest::Results(r.result));
        storage->show();
        EXPECT_EQ(storage->shown(), r.opened) << r.result;
        EXPECT_EQ(Open(), r.opened) << r.result;
        if (!r.report.empty()) {
            EXPECT_TRUE(Reported(r.report)) << r.result;
        }
        EXPECT_EQ(Message(), "  Wardrobe");
        if (r.opened) storage->hide();
        EXPECT_FALSE(Open());
    }
    EXPECT_EQ(h->Received(10197).size(), 7u);
    EXPECT_EQ(h->Received(10199).size(), 3u);
}

TEST_F(StorageTest, SizeClasses)
{
    const struct {
        int asked, sizeClass;
        FXint height;
    } sizes[] = {{1, 1, 212}, {2, 2, 280}, {3, 3, 348}, {7, 3, 348}};
    for (const auto& s : sizes) {
        storage->SetSizeClass(s.asked);
        storage->show();
        EXPECT_EQ(storage->SizeClass(), s.sizeClass);
        EXPECT_EQ(storage->getHeight(), s.height) << s.asked;
        EXPECT_EQ(storage->Capacity(), 10 * s.sizeClass);
        EXPECT_EQ(storage->details()->getY(), 80 + s.height - 212);
        storage->hide();
    }
}

TEST_F(StorageTest, TheRefreshFollowsCountAndOrderAndShowsDressOnly)
{
    OpenWith({0, 1});
    EXPECT_EQ(StoredRows(), (Words{"Dress3", "Dress4"}));
    EXPECT_TRUE(owner->flags & FXStorageBox::kFilledFlag);
    EXPECT_FALSE(storage->IsListChanged());
    // The same items in another order rebuild the list.
    Contain({1, 0});
    EXPECT_TRUE(storage->IsListChanged());
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_EQ(StoredRows(), (Words{"Dress4", "Dress3"}));
    // A chosen row shows its facts in the detail panel; a rebuild empties it.
    ClickStored(1);
    EXPECT_EQ(storage->details()->nameLabel()->getText(), "Dress3");
    EXPECT_EQ(storage->details()->levelLabel()->getText(), "0");
    // An object that is no dress is not shown, so the count differs at every pass.
    Contain({0, 2});
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_EQ(StoredRows(), (Words{"Dress3"}));
    EXPECT_EQ(storage->details()->nameLabel()->getText(), "");
    EXPECT_TRUE(storage->IsListChanged());
    // Empty: the flag goes.
    Contain({});
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_TRUE(StoredRows().empty());
    EXPECT_FALSE(owner->flags & FXStorageBox::kFilledFlag);
    // A hidden box is not refreshed.
    storage->hide();
    Contain({0});
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_TRUE(StoredRows().empty());
}

TEST_F(StorageTest, SellingAndTakingOut)
{
    OpenWith({0, 1});
    game->SetWaiting(true);
    Press(FXStorageBox::ID_SELL);
    EXPECT_EQ(Message(), "  " + std::string(GetUiString(39)));
    game->SetWaiting(false);
    storage->list()->setCurrentItem(-1);
    Press(FXStorageBox::ID_SELL);
    EXPECT_EQ(Message(), "  " + std::string(GetUiString(53)));

    // Refusals by the server (scripted), then a sale (the server's own).
    const struct {
        int result;
        std::string message, report;
    } sales[] = {
        {4, GetUiString(63), ""},
        {18, GetUiString(64), ""},
        {7, "", "7 storagebox MSGCmdDisposal error"},
    };
    for (const auto& s : sales) {
        h->Notices().notices.clear();
        Script(10171, gameserver::Answer::Bytes, nettest::Results(s.result));
        ClickStored(0);
        Press(FXStorageBox::ID_SELL);
        const CYItemObject* first = static_cast<FXYItem*>(storage->list()->getItem(0))->getItemObject();
        EXPECT_EQ(LastBox(), FormatUiTextOrValues(GetUiString(55), {first->GetTemplateValue()}));
        Answer(1);
        if (!s.message.empty()) {
            EXPECT_EQ(Message(), "  " + s.message) << s.result;
        }
        if (!s.report.empty()) {
            EXPECT_TRUE(Reported(s.report)) << s.result;
        }
        EXPECT_EQ(StoredRows().size(), 2u);
        EXPECT_FALSE(game->Waiting());
    }
    ClickStored(0);
    Press(FXStorageBox::ID_SELL);
    Answer(1);
    EXPECT_EQ(StoredRows(), (Words{"Dress4"}));
    EXPECT_EQ(Log("ui sound 64").size(), 1u);
    EXPECT_EQ(gameserver::CarriedItemsOf(h->Server().State(), "player").size(), 2u);
    // An item without durability is not sold.
    static_cast<FXYItem*>(storage->list()->getItem(0))->getItemObject()->durability = -1.0f;
    ClickStored(0);
    Press(FXStorageBox::ID_SELL);
    EXPECT_EQ(LastBox(), GetUiString(54));
    DeleteAllMessageBoxes();

    // Taking out into a full inventory is refused (210); otherwise the dress goes to
    // the inventory through the server.
    for (int i = box->GetItemCount(); i < FXItemBox::kCapacity; ++i) Hold(kPlain);
    ClickStored(0);
    ClickStored(0, 2);
    EXPECT_EQ(LastBox(), GetUiString(210));
    EXPECT_EQ(StoredRows().size(), 1u);
    DeleteAllMessageBoxes();
    box->ClearAll();
    ClickStored(0);
    ClickStored(0, 2);
    EXPECT_TRUE(StoredRows().empty());
    EXPECT_FALSE(owner->flags & FXStorageBox::kFilledFlag);
    EXPECT_TRUE(h->PumpUntil([&] { return h->Received(10207).size() == 1; }));
}

TEST_F(StorageTest, TheServerKeepsTheContents)
{
    storage->show();
    ASSERT_TRUE(Open());
    auto contained = [&] { return FindReplicatedFurniture(wardrobeId)->m_contained.value.GetCount(); };
    auto stored = [&] {
        return gameserver::StoredIn(h->Server().State(), wardrobeId - gameserver::kFurnitureObjectIdBase);
    };
    // Put in by the drop on the wardrobe: the place sees the contents, the box follows.
    for (size_t i : {1, 0}) {
        DWORD result = 1;
        ASSERT_TRUE(rhmnet::CallMoveItemIntoContainer(h->Client(), held[i], wardrobeId, result));
        EXPECT_EQ(result, 0u);
    }
    ASSERT_TRUE(h->PumpUntil([&] { return contained() == 2; }));
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_EQ(StoredRows(), (Words{"Dress4", "Dress3"}));
    EXPECT_TRUE(owner->flags & FXStorageBox::kFilledFlag);

    // Taken out by double-click: back in the inventory on the server.
    ClickStored(0);
    ClickStored(0, 2);
    ASSERT_TRUE(h->PumpUntil([&] { return contained() == 1; }));
    EXPECT_EQ(stored().size(), 1u);
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_EQ(StoredRows(), (Words{"Dress3"}));

    // Sold from the box: the wardrobe is empty.
    ClickStored(0);
    Press(FXStorageBox::ID_SELL);
    Answer(1);
    ASSERT_TRUE(h->PumpUntil([&] { return contained() == 0; }));
    EXPECT_TRUE(stored().empty());
    FXStorageBox::RefreshOpenBoxes();
    EXPECT_TRUE(StoredRows().empty());
    EXPECT_FALSE(owner->flags & FXStorageBox::kFilledFlag);
}

TEST_F(StorageTest, InteriorForTheOwnerAndAFailedClose)
{
    OpenWith({0});
    Press(FXStorageBox::ID_INTERIOR);
    EXPECT_EQ(Log("interior").size(), 1u);
    owner->SetDisplayName("someone");
    Press(FXStorageBox::ID_INTERIOR);
    EXPECT_EQ(Log("interior").size(), 1u);

    // A close whose connection goes keeps the box shown and open; the call's name is
    // no news to the user (the game loop tells that the connection ended).
    Script(10199, gameserver::Answer::Close);
    Press(FXStorageBox::ID_CLOSE);
    EXPECT_FALSE(Reported("CloseContainerItem rpc error"));
    EXPECT_TRUE(h->Notices().notices.empty());
    EXPECT_TRUE(storage->shown());
    EXPECT_TRUE(Open());
    EXPECT_EQ(StoredRows().size(), 1u);
    // Destroyed with its furniture while its close fails again: it is no open box.
    delete storage;
    storage = nullptr;
    EXPECT_TRUE(FXStorageBox::OpenBoxes().empty());
}

// The stand-in server's own answers to the storage calls through the client's
// connection: only the user's own furniture in the user's place opens and takes things,
// ten at most, only the user's loose things go in, only the user takes them out, and a
// stored thing sold leaves the furniture's contents.
class StorageServerRules : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        gameserver::GameState& state = h->Server().State();
        for (const gameserver::FurnitureRecord& f : gameserver::FurnitureIn(state, kRoom))
            (f.owner == "player" ? mine : theirs) = Id(gameserver::kFurnitureObjectIdBase, f.id);
        elsewhere = Id(gameserver::kFurnitureObjectIdBase, gameserver::FurnitureIn(state, "1010110002").at(0).id);
        for (const gameserver::CarriedItem& i : gameserver::CarriedItemsOf(state, "player"))
            (i.slot >= 0         ? worn
             : i.kind == "Money" ? money
                                 : coats.emplace_back()) = Id(gameserver::kItemObjectIdBase, i.id);
        ASSERT_EQ(coats.size(), 11u);
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, kRoom, CString("")), 0);
        SetObjectReplicas(&h->Client().Stage());
        ASSERT_TRUE(h->PumpUntil([&] { return FindReplicatedFurniture(mine) != nullptr; }));
    }
    void TearDown() override
    {
        SetObjectReplicas(nullptr);
        ItemBoxTest::TearDown();
    }
    std::vector<std::string> ServerLines() const override
    {
        std::vector<std::string> lines = {"account anna anna",
                                          "furniture 1010110001 0xC0016 at=100,300,0 owner=player",
                                          "furniture 1010110001 0xC0016 at=200,300,0 owner=anna",
                                          "furniture 1010110002 0xC0016 owner=player",
                                          "item player Clothing " + std::to_string(Dress(4)) + " slot=3",
                                          "item player Money 0 count=50",
                                          "price " + std::to_string(Dress(3)) + " 100 30"};
        for (int i = 0; i < 11; ++i) lines.push_back("item player Clothing " + std::to_string(Dress(3)));
        return lines;
    }
    static DWORD Id(DWORD base, std::int64_t row) { return base + static_cast<DWORD>(row); }
    DWORD Store(DWORD item, DWORD furniture)
    {
        DWORD result = 99;
        EXPECT_TRUE(rhmnet::CallMoveItemIntoContainer(h->Client(), item, furniture, result));
        return result;
    }
    std::vector<std::int64_t> StoredIn(DWORD furniture) const
    {
        return gameserver::StoredIn(h->Server().State(), furniture - gameserver::kFurnitureObjectIdBase);
    }
    std::int64_t Row(DWORD item) const { return item - gameserver::kItemObjectIdBase; }
    size_t Contained() const
    {
        return static_cast<size_t>(FindReplicatedFurniture(mine)->m_contained.value.GetCount());
    }

    DWORD mine = 0, theirs = 0, elsewhere = 0, worn = 0, money = 0;
    std::vector<DWORD> coats;
};

TEST_F(StorageServerRules, OpeningAndClosing)
{
    const struct {
        const char* what;
        DWORD container, result;
    } cases[] = {
        {"the user's own wardrobe", mine, gameserver::kContainerOpened},
        {"another user's wardrobe", theirs, gameserver::kNotYourContainer},
        {"the user's wardrobe in another place", elsewhere, gameserver::kNoContainer},
        {"a thing the user holds", coats[0], gameserver::kNoContainer},
        {"no object", 0, gameserver::kNoContainer},
    };
    for (const auto& c : cases) {
        DWORD result = 99;
        ASSERT_TRUE(game->OpenContainerItem(c.container, result)) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
    EXPECT_TRUE(game->CloseContainerItem(mine));
    EXPECT_EQ(h->Received(10199).size(), 1u);
}

TEST_F(StorageServerRules, PuttingInTakingOutAndSelling)
{
    const struct {
        const char* what;
        DWORD item, furniture;
    } refused[] = {
        {"into another user's wardrobe", coats[0], theirs},
        {"into the user's wardrobe in another place", coats[0], elsewhere},
        {"a worn dress", worn, mine},
        {"money", money, mine},
        {"into furniture that does not exist", coats[0], Id(gameserver::kFurnitureObjectIdBase, 9999)},
    };
    for (const auto& r : refused) EXPECT_EQ(Store(r.item, r.furniture), 1u) << r.what;
    EXPECT_TRUE(StoredIn(mine).empty());
    EXPECT_TRUE(StoredIn(theirs).empty());

    // Ten go in, in order, and the replicated contents follow; the eleventh is refused.
    for (size_t i = 0; i < 10; ++i) ASSERT_EQ(Store(coats[i], mine), 0u) << i;
    EXPECT_EQ(Store(coats[0], mine), 1u) << "in once";
    EXPECT_EQ(Store(coats[10], mine), 1u) << "full";
    ASSERT_EQ(StoredIn(mine).size(), 10u);
    EXPECT_EQ(StoredIn(mine).front(), Row(coats[0]));
    ASSERT_TRUE(h->PumpUntil([&] { return Contained() == 10; }));

    // Only the user takes a stored thing out; then there is room again.
    DWORD result = 99;
    ASSERT_TRUE(rhmnet::CallMoveItemIntoInventory(h->Client(), coats[0], CString("anna"), result));
    EXPECT_NE(result, 0u);
    ASSERT_TRUE(rhmnet::CallMoveItemIntoInventory(h->Client(), coats[0], CString("player"), result));
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(gameserver::StorageOf(h->Server().State(), Row(coats[0])).has_value());
    EXPECT_EQ(Store(coats[10], mine), 0u);

    // A stored coat sold leaves the wardrobe and its replicated contents.
    int sold = 0;
    ASSERT_TRUE(game->SellItemToServer(coats[1], sold));
    EXPECT_EQ(sold, gameserver::kSold);
    EXPECT_EQ(StoredIn(mine).size(), 9u);
    EXPECT_FALSE(gameserver::StorageOf(h->Server().State(), Row(coats[1])).has_value());
    EXPECT_TRUE(h->PumpUntil([&] { return Contained() == 9; }));
}

} // namespace
} // namespace inventorytest
