// The item dialogs as the running client opens them, on the harness: the main window
// builds the trade window, the shop window, the hair shop, the basket shop and the
// second trade window (the last two never shown); furniture of the shop kinds opens
// its dialog and a storage furniture its own box through the program's furniture
// host. Each opened dialog's drawing and server calls are checked.
#include <algorithm>
#include <functional>

#include "FurnitureState.h"
#include "ItemBoxFixture.h"
#include "PlayerState.h"
#include "ProgramFurnitureHost.h"
#include "StorageState.h"
#include "app/GameContext.h"
#include "app/UiFormat.h"
#include "core/RHMClient.h"
#include "gameserver/Stage.h"
#include "hobby/AudioBox.h"
#include "hobby/FXFishBox.h"
#include "items/FXBeautyBox.h"
#include "items/FXDealBox.h"
#include "items/FXDealDialog.h"
#include "items/FXMenuBox.h"
#include "items/FXNPCShopMenuDialog.h"
#include "items/FXStorageBox.h"
#include "items/FXUnionBox.h"
#include "objects/FurnitureHost.h"
#include "objects/FurnitureObject.h"
#include "platform/ShellOpen.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowDrops.h"
#include "ui/MainWindowHost.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTableList.h"

namespace inventorytest {
namespace {

constexpr const char* kShop = "1010110001";
constexpr int kPlaceTrade = 14, kPlaceBeauty = 18;

class ProgramShopsTest : public ItemBoxTest {
protected:
    void SetUp() override
    {
        ItemBoxTest::SetUp();
        if (HasFatalFailure()) return;
        FXMenuBox::ForgetPresses(); // an earlier test's presses, on another clock, would hold the buttons back
        SetItemBoxGame(game.get());
        mainWindow = std::make_unique<dialogtest::HarnessMainWindow>(*h);
        window = mainWindow->get();
        host = std::make_unique<CProgramFurnitureHost>(h->Client(), &h->App());
        SetFurnitureHost(host.get());
        ASSERT_EQ(h->Client().WarpIntoAnotherPortal(1, kShop, CString("")), 0);
    }
    void TearDown() override
    {
        SetFurnitureHost(nullptr);
        host.reset();
        mainWindow.reset();
        SetItemBoxGame(nullptr);
        ItemBoxTest::TearDown();
    }
    std::vector<std::string> ServerLines() const override
    {
        return {"shop 1010110001 " + std::to_string(kPlain) + " price=300",
                "shop 1010110001 " + std::to_string(Dress(1)) + " price=50",
                "shop 1010110001 " + std::to_string(kForWoman) + " price=50",
                "furniture 1010110001 0xC0001 at=100,300,0 owner=player",
                "item player Clothing " + std::to_string(Dress(3))};
    }
    static bool Says(const Words& drawn, const std::string& text)
    {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const std::string& c) { return c.find(text) != std::string::npos; });
    }

    std::unique_ptr<dialogtest::HarnessMainWindow> mainWindow;
    FXTarvoMainWindow* window = nullptr;
    std::unique_ptr<CProgramFurnitureHost> host;
};

TEST_F(ProgramShopsTest, TheMainWindowBuildsTheItemDialogsInTheirPlaces)
{
    ASSERT_NE(window->GetMenuBox(), nullptr);
    EXPECT_EQ(window->DialogAt(kPlaceMenuBox), window->GetMenuBox());
    EXPECT_EQ(window->DialogAt(kPlaceBeauty), window->GetBeautyBox());
    EXPECT_EQ(window->DialogAt(kPlaceTrade), window->GetDealBox());
    EXPECT_EQ(window->GetItemBox()->dealBox, window->GetDealBox());
    // Built, and shown by nothing.
    for (FXWindow* w : std::initializer_list<FXWindow*>{window->GetNPCShop(), window->GetDealDialog(),
                                                        window->GetStorageBox(0), window->GetStorageBox(1)}) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->shown());
    }
    // A trade is open while the trade window is shown.
    EXPECT_FALSE(window->TradeOpen());
    window->GetDealBox()->show();
    EXPECT_TRUE(window->TradeOpen());
    window->GetDealBox()->hide();
    EXPECT_FALSE(window->TradeOpen());
}

TEST_F(ProgramShopsTest, ShopFurnitureOpensTheShopWindowAndTheHairShop)
{
    // A shop counter (interface kind 8) and a hair counter (18) as the furniture's use
    // opens them.
    OpenFurnitureDialog(kPlaceMenuBox, 77);
    FXMenuBox* menu = window->GetMenuBox();
    ASSERT_TRUE(menu->shown());
    EXPECT_EQ(h->Received(10185).size(), 1u);
    Words drawn = h->DrawnTree(menu);
    EXPECT_TRUE(Says(drawn, GetUiString(1067))) << "the title";
    EXPECT_TRUE(Says(drawn, GetUiString(979))) << "the first tab";
    EXPECT_EQ(menu->list(0)->getNumItems() + menu->list(1)->getNumItems(), 3);
    // A purchase from the opened window reaches the server.
    ASSERT_TRUE(h->ClickRow(menu->list(0), 0));
    ASSERT_TRUE(h->Click(menu, FXMenuBox::ID_BUY));
    Answer(1);
    EXPECT_EQ(h->Received(10173).size(), 1u);
    DeleteAllMessageBoxes();

    // Hidden by the main window's hide-all.
    window->HideDialogs(true);
    EXPECT_FALSE(menu->shown());

    OpenFurnitureDialog(kPlaceBeauty, 78);
    FXBeautyBox* beauty = window->GetBeautyBox();
    ASSERT_TRUE(beauty->shown());
    EXPECT_EQ(h->Received(10185).size(), 2u);
    drawn = h->DrawnTree(beauty);
    EXPECT_TRUE(Says(drawn, GetUiString(440)));
    EXPECT_TRUE(Says(drawn, GetUiString(441)));
    EXPECT_EQ(beauty->list()->getNumItems(), 2) << "not the second body kind's skirt";

    // The hide-all closes the hair shop as its close button does: the avatar's action
    // starts again.
    game->log.clear();
    window->HideDialogs(true);
    EXPECT_FALSE(beauty->shown());
    EXPECT_EQ(Log("restart"), (Words{"restart action"}));
}

TEST_F(ProgramShopsTest, AStorageFurnitureOpensItsOwnBox)
{
    std::unique_ptr<IFurnitureStorageBox> made = FurnitureHost().CreateStorageBox();
    ASSERT_NE(made, nullptr);
    auto* storage = dynamic_cast<FXStorageBox*>(made.get());
    ASSERT_NE(storage, nullptr);
    const auto rows = gameserver::FurnitureIn(h->Server().State(), kShop);
    ASSERT_EQ(rows.size(), 1u);
    CYItemObject wardrobe("Wardrobe");
    wardrobe.SetDisplayName("player");
    made->SetListType(1);
    made->SetOwnerObject(&wardrobe);
    made->SetObjectId(gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(rows[0].id));
    made->SetSizeClass(1);
    made->Show();
    ASSERT_TRUE(storage->shown());
    EXPECT_EQ(h->Received(10197).size(), 1u);
    const Words drawn = h->DrawnTree(storage);
    EXPECT_TRUE(Says(drawn, "Wardrobe"));
    made.reset();
    EXPECT_TRUE(h->PumpUntil([&] { return h->Received(10199).size() == 1; })) << "closed as it goes";
}

// A wardrobe taken into the bag while its box is open: the box hides and the
// container is closed on the server, not left open behind a hidden furniture.
TEST_F(ProgramShopsTest, AWardrobeGoingIntoTheBagHidesItsOpenBox)
{
    const auto rows = gameserver::FurnitureIn(h->Server().State(), kShop);
    ASSERT_EQ(rows.size(), 1u);
    CYInterfaceFurnitureItemObject wardrobe("Wardrobe", 0, 0);
    wardrobe.SetInterfaceKind(1);
    wardrobe.SetDisplayName("player");
    wardrobe.storageBox = FurnitureHost().CreateStorageBox();
    ASSERT_NE(wardrobe.storageBox, nullptr);
    wardrobe.storageBox->SetListType(1);
    wardrobe.storageBox->SetOwnerObject(&wardrobe);
    wardrobe.storageBox->SetObjectId(gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(rows[0].id));
    wardrobe.storageBox->SetSizeClass(1);
    wardrobe.storageBox->Show();
    ASSERT_TRUE(wardrobe.storageBox->Shown());

    ReleaseFurnitureForInventory(wardrobe);
    EXPECT_FALSE(wardrobe.storageBox->Shown());
    EXPECT_TRUE(h->PumpUntil([&] { return h->Received(10199).size() == 1; })) << "the container is closed";
    wardrobe.storageBox.reset();
}

TEST_F(ProgramShopsTest, TheDragGameReachesTheShopTheTradeAndTheStorage)
{
    MainWindowDropGame* drops = window->GetDropGame();
    ASSERT_NE(drops, nullptr);
    EXPECT_FALSE(drops->TradeOpen());
    window->GetDealBox()->show();
    EXPECT_TRUE(drops->TradeOpen());
    window->GetDealBox()->hide();

    // A good dragged from the shop onto the inventory asks the shop's question.
    OpenFurnitureDialog(kPlaceMenuBox, 77);
    CYItemObject* good = static_cast<FXYItem*>(window->GetMenuBox()->list(0)->getItem(0))->getItemObject();
    drops->MenuAskBuy(good);
    EXPECT_EQ(LastBox(), FormatUiStringOrValues(
                             1049, {std::string(good->name.c_str()), static_cast<int64_t>(good->GetTemplateValue())}));
    DeleteAllMessageBoxes();

    // An item dropped on a wardrobe goes into it on the server.
    std::unique_ptr<IFurnitureStorageBox> made = FurnitureHost().CreateStorageBox();
    auto* storage = dynamic_cast<FXStorageBox*>(made.get());
    ASSERT_NE(storage, nullptr);
    const auto rows = gameserver::FurnitureIn(h->Server().State(), kShop);
    ASSERT_EQ(rows.size(), 1u);
    CYItemObject wardrobe("Wardrobe");
    wardrobe.eoInstanceId = gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(rows[0].id);
    made->SetOwnerObject(&wardrobe);
    EXPECT_EQ(drops->StorageCapacity(storage), 1) << "the size class";
    EXPECT_EQ(drops->StorageFurniture(storage), &wardrobe);
    const auto held = gameserver::CarriedItemsOf(h->Server().State(), "player");
    ASSERT_FALSE(held.empty());
    CYItemObject coat("Coat");
    coat.eoInstanceId = gameserver::kItemObjectIdBase + static_cast<DWORD>(held[0].id);
    DWORD result = 1;
    ASSERT_TRUE(drops->MoveItemIntoContainer(&coat, &wardrobe, result));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(gameserver::StoredIn(h->Server().State(), rows[0].id).size(), 1u);
}

// Every advertising banner takes the main window's banner colour as its dialog shows
// (the storage box also when it fails to open and hides again) or as a row is chosen.
TEST_F(ProgramShopsTest, BannersTakeTheMainWindowsBannerColourOnShowAndSelect)
{
    // Until something changes it, the setting is the text colour the banners are built with.
    EXPECT_EQ(window->GetBannerColor(), h->App().getForeColor());
    EXPECT_EQ(static_cast<FXLabel*>(h->Find(window->GetDealBox(), FXDealBox::ID_BANNER))->getTextColor(),
              window->GetBannerColor());
    constexpr FXColor kBanner = 0xFF2468AC;
    window->SetBannerColor(kBanner);

    std::unique_ptr<IFurnitureStorageBox> made = FurnitureHost().CreateStorageBox();
    auto* storage = dynamic_cast<FXStorageBox*>(made.get());
    ASSERT_NE(storage, nullptr);
    const auto rows = gameserver::FurnitureIn(h->Server().State(), kShop);
    ASSERT_EQ(rows.size(), 1u);
    CYItemObject wardrobe("Wardrobe");
    wardrobe.SetDisplayName("player");
    made->SetListType(1);
    made->SetOwnerObject(&wardrobe);
    made->SetSizeClass(1);
    const DWORD wardrobeId = gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(rows[0].id);
    auto* jukebox = dynamic_cast<FXAudioBox*>(window->DialogAt(13));
    ASSERT_NE(jukebox, nullptr);

    struct Case {
        const char* what;
        FXWindow* dialog;
        FXuint bannerId;
        std::function<void()> act;
        bool shownAfter;
    };
    const Case cases[] = {
        {"inventory", window->GetItemBox(), FXItemBox::ID_BANNER, [&] { window->GetItemBox()->show(); }, true},
        {"union box", window->GetUnionBox(), FXUnionBox::ID_BANNER, [&] { window->GetUnionBox()->show(); }, true},
        {"repair box", window->GetRepairBox(), FXUnionBox::ID_BANNER, [&] { window->GetRepairBox()->show(); }, true},
        {"trade window", window->GetDealBox(), FXDealBox::ID_BANNER, [&] { window->GetDealBox()->show(); }, true},
        {"storage that is no container", storage, FXStorageBox::ID_BANNER,
         [&] {
             made->SetObjectId(wardrobeId + 999);
             made->Show();
             DeleteAllMessageBoxes();
         },
         false},
        {"storage opened", storage, FXStorageBox::ID_BANNER,
         [&] {
             made->SetObjectId(wardrobeId);
             made->Show();
         },
         true},
        {"hair shop", window->GetBeautyBox(), FXBeautyBox::ID_BANNER, [&] { OpenFurnitureDialog(kPlaceBeauty, 78); },
         true},
        {"fishing panel", window->FishBox(), FXFishBox::ID_BANNER, [&] { window->FishBox()->show(); }, true},
        {"jukebox row", jukebox, FXAudioBox::ID_BANNER,
         [&] {
             jukebox->SetFurnitureObject(0x3001);
             jukebox->SetTrackList({{40, "Rain"}});
             jukebox->show();
             EXPECT_TRUE(h->Input().ClickTableRow(jukebox->Tracks(), 0));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.dialog, nullptr);
        auto* banner = dynamic_cast<FXLabel*>(h->Find(c.dialog, c.bannerId));
        ASSERT_NE(banner, nullptr);
        banner->setTextColor(0);
        c.act();
        EXPECT_EQ(c.dialog->shown(), c.shownAfter);
        EXPECT_EQ(banner->getTextColor(), kBanner);
    }
    made.reset();
}

// In the edition with advertising, a double click on a banner opens its address: the
// hair shop's always the second, the others the first while their first picture shows.
TEST_F(ProgramShopsTest, BannersOpenTheirAdvertisingAddress)
{
    std::vector<std::string> opened;
    platform::SetSpawnHook([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    SetAdvertLinks(AdvertLinks{"https://example.org/first", "https://example.org/second"});
    GetGameContext()->languageIndex = 2;
    game->language = 2;
    OpenFurnitureDialog(kPlaceBeauty, 78);
    window->GetDealBox()->show();
    const struct {
        FXWindow* dialog;
        FXuint bannerId;
        const char* link;
    } cases[] = {
        {window->GetBeautyBox(), FXBeautyBox::ID_BANNER, "https://example.org/second"},
        {window->GetDealBox(), FXDealBox::ID_BANNER, "https://example.org/first"},
        {window->GetItemBox(), FXItemBox::ID_BANNER, "https://example.org/first"},
    };
    for (const auto& c : cases) {
        opened.clear();
        // The user brings the dialog to the front and double-clicks its banner.
        c.dialog->raise();
        ASSERT_TRUE(h->Click(c.dialog, c.bannerId)) << c.dialog->getClassName();
        EXPECT_TRUE(opened.empty()) << c.dialog->getClassName() << ": a single click opens nothing";
        ASSERT_TRUE(h->Click(c.dialog, c.bannerId, 2)) << c.dialog->getClassName();
        EXPECT_EQ(opened, (std::vector<std::string>{c.link})) << c.dialog->getClassName();
    }
    GetGameContext()->languageIndex = 0;
    SetAdvertLinks(std::nullopt);
    platform::SetSpawnHook(nullptr);
}

} // namespace
} // namespace inventorytest
