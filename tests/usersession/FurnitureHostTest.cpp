// The running client's furniture host on the dialog harness: furniture reaches the
// main window's dialogs by their place, portals open the travel and building boxes
// and set the knock-and-warp command, a closed portal's message goes through the
// message box and is answered once, and a present box asks the stand-in server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "ProgramFurnitureHost.h"
#include "ProgramWiring.h"
#include "RecordingWorldHost.h"
#include "TravelServices.h"
#include "app/BridgeCommands.h"
#include "app/GameContext.h"
#include "core/RHMClient.h"
#include "estate/FXEnterBox.h"
#include "estate/FXWorldMoveBox.h"
#include "estate/TravelServices.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "scene/World.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXTopWindow.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowChat.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTarvoMessageBox.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

// A main window dialog that shows one furniture.
class FurnitureDialog : public FXDialogBox, public IFurnitureDialog {
public:
    explicit FurnitureDialog(FXApp* app) : FXDialogBox(app, "furniture") {}
    void SetFurnitureObject(DWORD objectId) override { shownObject = objectId; }
    DWORD shownObject = 0;
};

dialogtest::HarnessOptions WithPresents()
{
    dialogtest::HarnessOptions o;
    o.server = [](gameserver::Options& s) {
        std::string error;
        EXPECT_TRUE(gameserver::ReadConfigLine("present 700 first=2", s, error)) << error;
    };
    return o;
}

class ProgramFurnitureHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        SetMainWindowGame(&game);
        MainWindowDialogs outside;
        inventory = new FurnitureDialog(&h.App());
        shopMenu = new FurnitureDialog(&h.App());
        outside.places[kPlaceInventory] = inventory;
        outside.places[kPlaceMenuBox] = shopMenu;
        window = new FXTarvoMainWindow(&h.App(), outside);
        h.App().create();
        world = std::make_unique<CYWorld>(worldHost);
        world->worldNumber = 0;
        world->placeCode = 1010100001;
        g_loadedWorld = world.get();
        host = std::make_unique<CProgramFurnitureHost>(h.Client(), &h.App());
        SetFurnitureHost(host.get());
        // The program hands the window's entrance box to the travel services.
        seams.window = window;
        InstallMainWindowSeams(seams);
        g_portalClosedBox = false;
        ClearBridgeCommand();
    }
    void TearDown() override
    {
        RemoveMainWindowSeams(seams);
        SetFurnitureHost(nullptr);
        host.reset();
        g_loadedWorld = nullptr;
        DeleteAllMessageBoxes();
        delete window;
        delete inventory;
        delete shopMenu;
        SetMainWindowGame(nullptr);
        ClearBridgeCommand();
    }
    static std::unique_ptr<CYPortalItemObject> Portal(LONG type, LONG destination)
    {
        auto p = std::make_unique<CYPortalItemObject>("gate", -1, nullptr);
        p->portalType = type;
        p->destinationCode = destination;
        return p;
    }
    static std::vector<FXTarvoMessageBox*> ShownBoxes()
    {
        std::vector<FXTarvoMessageBox*> shown;
        for (FXTarvoMessageBox* box : OpenMessageBoxes())
            if (box->shown()) shown.push_back(box);
        return shown;
    }

    dialogtest::DialogHarness h{WithPresents()};
    ClientMainWindowGame game{[] {}};
    FXTarvoMainWindow* window = nullptr;
    FurnitureDialog* inventory = nullptr;
    FurnitureDialog* shopMenu = nullptr;
    RecordingWorldHost worldHost;
    std::unique_ptr<CYWorld> world;
    std::unique_ptr<CProgramFurnitureHost> host;
    MainWindowSeams seams;
};

} // namespace

TEST_F(ProgramFurnitureHostTest, NamesTheLoggedOnUser) { EXPECT_EQ(host->UserName(), "player"); }

TEST_F(ProgramFurnitureHostTest, DialogsOfTheTableOpenOnceWithTheFurnituresId)
{
    OpenFurnitureDialog(kPlaceInventory, 0x4411);
    EXPECT_TRUE(inventory->shown());
    EXPECT_EQ(inventory->shownObject, 0x4411u);
    OpenFurnitureDialog(kPlaceInventory, 0x4412); // already shown: unchanged
    EXPECT_EQ(inventory->shownObject, 0x4411u);

    // Places the client fills with nothing (the storage and trade boxes) open nothing.
    for (int kind : {1, 14, 18}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(host->DialogExists(kind));
        OpenFurnitureDialog(kind, 0x4411);
    }

    // The waiting flag is the main window's; a portal hides the shop menu.
    window->SetWaiting(true);
    EXPECT_TRUE(host->Waiting());
    window->SetWaiting(false);
    shopMenu->show();
    host->HideShopMenu();
    EXPECT_FALSE(shopMenu->shown());
}

TEST_F(ProgramFurnitureHostTest, PortalsOpenTheTravelAndBuildingBoxes)
{
    // A taxi to a building finds the window's entrance box before any door was used.
    ASSERT_NE(window->GetEnterBox(), nullptr);
    EXPECT_EQ(h.Travel().EntranceBox(), window->GetEnterBox());
    // A bus stop: the world's town page, the zone from the place code's third digit.
    Portal(0, 0)->Use(0, 0, 0, 0);
    FXWorldMoveBox* travel = host->TravelBox();
    ASSERT_NE(travel, nullptr);
    EXPECT_TRUE(travel->shown());
    EXPECT_EQ(travel->currentPage(), "t0");
    EXPECT_EQ(travel->currentZone(), 0);
    EXPECT_FALSE(travel->frontWindowMode());

    EXPECT_EQ(travel, window->GetTravelBox());

    Portal(40000, 1234567)->Use(0, 0, 0, 0);
    FXEnterBox* enter = host->EnterBox();
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter, window->GetEnterBox());
    EXPECT_TRUE(enter->shown());
    EXPECT_EQ(enter->buildingCode(), "1214567");
    EXPECT_EQ(enter->mode(), FXEnterBox::kUpperFloor);
    EXPECT_EQ(h.Travel().EntranceBox(), enter); // its buttons reach the travel services
    EXPECT_TRUE(host->EnterBoxShown());

    // The same door again changes nothing; another building's rooms refresh hidden.
    Portal(40000, 1234567)->Notify(0);
    EXPECT_TRUE(enter->shown());
    Portal(30000, 7654321)->Notify(0);
    EXPECT_EQ(enter->buildingCode(), "7614321");
    EXPECT_FALSE(enter->shown());

    // A room's exit asks the server about the building and leads out in front of it.
    Portal(10000, 0)->Use(0, 0, 0, 0);
    EXPECT_EQ(PendingBridgeCommands(), (std::vector<std::string>{"WarpIntoBuildingFront", "1010100000", "1010100"}));
    EXPECT_FALSE(h.Received(10073).empty());
}

// The chat's taxi word reaches the same travel box the portals open, the main window's.
TEST_F(ProgramFurnitureHostTest, TheChatsTaxiWordOpensTheMainWindowsTravelBox)
{
    ASSERT_NE(window->GetChat(), nullptr);
    ResetTravelFlags();
    window->GetChat()->OpenTaxiMap("t0", 0);
    FXWorldMoveBox* travel = host->TravelBox();
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(static_cast<FXWindow*>(travel), window->DialogAt(CProgramFurnitureHost::kTravelBoxPlace));
    EXPECT_TRUE(travel->shown());
    EXPECT_EQ(travel->currentPage(), "t0");
    EXPECT_EQ(travel->currentZone(), 0);
    EXPECT_EQ(TaxiMode, 1);
    EXPECT_EQ(BusMode, 0);
    EXPECT_EQ(TravelOpenedInWorld, 1);
    ResetTravelFlags();
}

TEST_F(ProgramFurnitureHostTest, AClosedPortalsMessageIsOneBoxUntilAnswered)
{
    auto p = Portal(0, 0);
    p->enableEnter = 0;
    p->Use(0, 0, 0, 0);
    p->Use(0, 0, 0, 0);
    std::vector<FXTarvoMessageBox*> shown = ShownBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(g_portalClosedBox);
    FXButtonEx* ok = shown[0]->GetButtonOf(FXTarvoMessageBox::ANSWER_FIRST);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(h.Click(shown[0], FXTarvoMessageBox::ID_FIRST_BUTTON));
    EXPECT_FALSE(g_portalClosedBox);
    p->Use(0, 0, 0, 0);
    EXPECT_TRUE(g_portalClosedBox);
    EXPECT_EQ(ShownBoxes().size(), 1u);
}

TEST_F(ProgramFurnitureHostTest, APresentBoxAsksTheServerWhatItHolds)
{
    CYBaseObject ownWorld("world");
    auto* box = new CYPresentBoxItemObject("present", -1);
    box->SetGraphic(new CYNode("box"));
    box->eoInstanceId = 0x10077;
    ownWorld.AttachChild(box);
    box->Notify(0);
    EXPECT_EQ(box->presentAmount, 700);
    EXPECT_EQ(h.Received(10155).size(), 1u);
}

TEST_F(ProgramFurnitureHostTest, TheWorldTheStaffAndTheLanguageComeFromTheRunningClient)
{
    CYGameContext* ctx = GetGameContext();
    world->worldNumber = 10002;
    world->musicTrack = 7;
    const LONG language = ctx->languageIndex;
    ctx->languageIndex = 3;
    ctx->roomStaff = {{CString("Keeper"), 1}};
    EXPECT_EQ(host->WorldNumber(), 10002);
    EXPECT_EQ(host->CurrentMusicId(), 7);
    EXPECT_EQ(host->LanguageIndex(), 3);
    EXPECT_TRUE(host->IsRoomStaff("keeper"));
    EXPECT_FALSE(host->IsRoomStaff("visitor"));
    EXPECT_FALSE(host->IsRoomStaff(nullptr));
    worldHost.calls.clear();
    host->StopMusic(); // the world's track stops
    EXPECT_EQ(worldHost.calls, (std::vector<std::string>{"stop 7"}));
    // Without a render view there is no free light slot; without an avatar, no user.
    CRenderView* view = g_renderView;
    g_renderView = nullptr;
    EXPECT_EQ(host->AddLight(LightSlot{}), 200);
    g_renderView = view;
    CYLocalCharacter* local = g_localCharacter;
    g_localCharacter = nullptr;
    EXPECT_EQ(host->UserOf(1), nullptr);
    g_localCharacter = local;
    // No world loaded: world 0 and no music.
    g_loadedWorld = nullptr;
    EXPECT_EQ(host->WorldNumber(), 0);
    EXPECT_EQ(host->CurrentMusicId(), -1);
    EXPECT_FALSE(host->MusicIsPlacesOwn());
    g_loadedWorld = world.get();
    ctx->languageIndex = language;
    ctx->roomStaff.clear();
}
