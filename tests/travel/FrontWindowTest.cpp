// The start-place map of the front window end to end: the sample installation's map,
// a client logged on to the stand-in server, and a user who clicks a zone, a town
// and a place, moving down the map each time, until the warp is queued.
#include <algorithm>

#include "TravelFixture.h"
#include "app/FXTarvoFrontWindow.h"
#include "app/GameContext.h"
#include "core/RHMClient.h"
#include "estate/FrontTravelBox.h"
#include "tarvofox/FXIcon.h"
#include "world/InterfaceIcons.h"

using namespace traveltest;

namespace {

// The stand-in server answers from the sample's matching state: the player owns a
// room, Market Town is crowded, the square of Harbour Town can be entered.
dialogtest::HarnessOptions FrontOptions(bool renderer)
{
    dialogtest::HarnessOptions o;
    o.renderer = renderer;
    return o;
}

// The key of the portal a shown button stands for.
int ButtonOf(FXWorldMoveBox* box, const std::string& key)
{
    for (int i = 0; i < FXWorldMoveBox::kPortalButtons; ++i) {
        FXButtonEx* b = box->portalButton(i);
        if (b->shown() && box->portals()[std::stoul(b->getHelpText())]->key == key)
            return FXWorldMoveBox::ID_PORTAL_FIRST + i;
    }
    return -1;
}

bool Has(const Words& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Builds the front window's box as the front window does for a user without a stored
// place: the world page, shown.
FXWorldMoveBox* OpenFrontMap(dialogtest::DialogHarness& h)
{
    auto* box = new FXWorldMoveBox(&h.App(), GetUiString(1064), FXDialogSkin{}, true, nullptr);
    h.App().create();
    g_logonRecord.accountMode = 0;
    box->ChangePage("w0", 0);
    box->show();
    return box;
}

// Selects the portal of `key` and presses the move button.
void Travel(dialogtest::DialogHarness& h, FXWorldMoveBox* box, const std::string& key)
{
    const int id = ButtonOf(box, key);
    ASSERT_GE(id, 0) << key;
    ASSERT_TRUE(h.Click(box, static_cast<FXuint>(id))) << key;
    ASSERT_TRUE(h.Click(box, FXWorldMoveBox::ID_MOVE)) << key;
    h.Pump();
}

} // namespace

TEST(FrontWindowMap, FromTheWorldPageToAPlaceOfATown)
{
    dialogtest::DialogHarness h(FrontOptions(false));
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    FXWorldMoveBox* box = OpenFrontMap(h);
    h.Pump();

    // The world page: its title and text, and one button per zone in file order.
    Words page = h.DrawnTree(box);
    EXPECT_TRUE(Has(page, "text(93,294,World map)") || std::any_of(page.begin(), page.end(), [](const std::string& c) {
                    return c.find("World map") != std::string::npos;
                }));
    EXPECT_EQ(box->textPanel()->getText(), GetUiString(732));
    EXPECT_GE(ButtonOf(box, "w0_z2"), 0);
    EXPECT_TRUE(box->homeButton()->shown()); // the player owns a room
    EXPECT_EQ(box->ownRoomCode(), "1010110001");

    Travel(h, box, "w0_z0");
    ASSERT_EQ(box->currentPage(), "z0");
    page = h.DrawnTree(box);
    EXPECT_TRUE(std::any_of(page.begin(), page.end(),
                            [](const std::string& c) { return c.find("Green Zone") != std::string::npos; }));
    // Market Town is crowded (97 of 100): without pictures loaded it shows none.
    const FXButtonEx* market = box->portalButton(ButtonOf(box, "z0_t1") - FXWorldMoveBox::ID_PORTAL_FIRST);
    EXPECT_EQ(market->getIcon(), box->portals()[4]->crowdedIcon);

    Travel(h, box, "z0_t0");
    ASSERT_EQ(box->currentPage(), "t0");
    EXPECT_EQ(box->titleLine()->getText(), "Green Zone / Harbour Town");
    page = h.DrawnTree(box);
    EXPECT_TRUE(Has(page, "text(281,36," + std::string(GetUiString(695)) + ")"));
    EXPECT_TRUE(Has(page, "line(12,23,271,23)"));

    Travel(h, box, "t0_square");
    EXPECT_FALSE(box->shown());
    EXPECT_EQ(PendingBridgeCommands(),
              (Words{"FirstConnect", "127.0.0.1", std::to_string(h.Server().Port()), "WarpIntoOutside", "1010100001",
                     "4096.000000", "-3750.000000", "80.000000", "270.000000"}));
    ASSERT_EQ(h.Posted().size(), 1u);
    EXPECT_EQ(h.Posted()[0].message, 1124u);
    EXPECT_EQ(WarpQueued, 1);

    // What the server was asked, in order.
    Words asked;
    for (const auto& c : h.Received())
        if (c.id == 10021 || c.id == 10039 || c.id == 10073) {
            std::string line = c.name;
            for (const std::string& a : c.args) line += " " + a;
            asked.push_back(line);
        }
    EXPECT_EQ(asked,
              (Words{"GetPrivRoomCodeOfPlayer player", "GetPortalDensity 1", "QueryWarpDestination 1010100001 0"}));
}

TEST(FrontWindowMap, ATownPageLooksAsReviewed)
{
    dialogtest::DialogHarness h(FrontOptions(true));
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    FXWorldMoveBox* box = OpenFrontMap(h);
    h.Pump();
    Travel(h, box, "w0_z0");
    Travel(h, box, "z0_t0");
    ASSERT_EQ(box->currentPage(), "t0");
    // Every picture the box loaded came from the installation.
    for (LONG i = 0; i < InterfaceIconCount(); ++i) {
        const FXIcon* icon = InterfaceIconAt(static_cast<int>(i));
        ASSERT_NE(icon, nullptr);
        EXPECT_GT(icon->getWidth(), 0) << i;
    }
    const rhmtest::RgbImage frame = h.Frame(box->getX(), box->getY(), box->getWidth(), box->getHeight());
    EXPECT_TRUE(rhmtest::MatchesReference(frame, std::filesystem::path(RHM_TRAVEL_GOLDEN) / "front_town_page.png"));
}

TEST(FrontWindowMap, AUserWithAStoredPlaceGoesStraightBack)
{
    // The log-on tells the place the player left (kind 2, outdoors); the front window
    // warps there without showing the map.
    dialogtest::HarnessOptions o;
    o.server = [](gameserver::Options& s) {
        std::string error;
        s.accounts[0].mode = 2;
        ASSERT_TRUE(gameserver::ReadConfigLine("appearance player at=40,-60,0 az=90", s, error)) << error;
        ASSERT_TRUE(gameserver::ReadConfigLine("stored-place player 1010100002", s, error)) << error;
    };
    dialogtest::DialogHarness h(o);
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    ASSERT_EQ(g_logonRecord.accountMode, 2);
    auto* box = new FXWorldMoveBox(&h.App(), GetUiString(1064), FXDialogSkin{}, true, nullptr);
    h.App().create();
    box->WarpToStoredPlace();
    EXPECT_FALSE(box->shown());
    EXPECT_EQ(PendingBridgeCommands(),
              (Words{"WarpIntoOutside", "1010100002", "40.000000", "-60.000000", "0.000000", "90.000000"}));
    ASSERT_EQ(h.Posted().size(), 1u);
    EXPECT_EQ(h.Posted()[0].message, 1124u);
    const auto asked = h.Received(10073);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args, (Words{"1010100002", "2"}));
}

TEST(FrontWindowMap, TheFrontWindowBuildsItsBoxInFrontWindowMode)
{
    dialogtest::DialogHarness h;
    ASSERT_TRUE(h.LoggedOn()) << h.Failure();
    SetFrontTravelBoxMaker(&MakeFrontTravelBox);
    auto* front = new FXTarvoFrontWindow(&h.App());
    SetFrontTravelBoxMaker(nullptr);
    h.App().create();
    auto* adapter = dynamic_cast<CFrontTravelBox*>(front->travelBox());
    ASSERT_NE(adapter, nullptr);
    FXWorldMoveBox* box = adapter->box();
    EXPECT_TRUE(box->frontWindowMode());
    EXPECT_EQ(box->getTitleLabel()->getText(), GetUiString(1064));
    EXPECT_EQ(box->portalButton(0)->getDefaultCursor(), front->stockCursor());

    front->travelBox()->ChangePage("w0");
    front->travelBox()->Show();
    EXPECT_TRUE(box->shown());
    EXPECT_EQ(box->currentPage(), "w0");
    EXPECT_EQ(box->currentZone(), 0);
    ASSERT_TRUE(h.Click(box, FXWorldMoveBox::ID_CLOSE_BOX));
    ASSERT_EQ(h.Posted().size(), 1u);
    EXPECT_EQ(h.Posted()[0].message, 1125u);
}
