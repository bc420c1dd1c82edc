// Flowers from the main window's flower box end to end: the counts come from the
// replicated private data, a flower goes into a vase or to an avatar through the
// stand-in server, and the lower count comes back by replication.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogHarness.h"
#include "MainWindowFakes.h"
#include "NetCoreSupport.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "core/RHMClient.h"
#include "gameserver/Stage.h"
#include "hobby/FlowerBox.h"
#include "items/FXItemBox.h"
#include "objects/LocalServices.h"
#include "replica/Players.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowFlowers.h"
#include "ui/MainWindowServerCalls.h"
#include "widgets/FXTarvoMessageBox.h"

namespace {

// Gives flowers from the main window's flower box through a configured server and follows the
// count back to the box. The fixture logs on, registers the player services interface, warps into
// this place and waits until the replicated private data shows two flowers in slot 0. Each test
// then moves a flower, reads the message box that answers, and waits for the lower count.
// Replicated counts reach the box only when the test passes them on with UpdateFlowerCounts.
constexpr const char* kPlace = "1010100001";

dialogtest::HarnessOptions Garden()
{
    dialogtest::HarnessOptions o;
    o.server = [](gameserver::Options& s) {
        std::string error;
        // The player starts with two flowers in slot 0 and one in slot 1. The second account
        // exists but is not logged on, and the place holds one piece of furniture to serve as the
        // vase.
        for (const char* line : {"appearance player flowers=2,1,0,0", "account friend pw",
                                 "appearance friend name=Friend", "furniture 1010100001 1966080 at=100,100,0"})
            EXPECT_TRUE(gameserver::ReadConfigLine(line, s, error)) << error;
    };
    return o;
}

class FlowerGivingOnHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        mainWindow = std::make_unique<dialogtest::HarnessMainWindow>(h);
        window = mainWindow->get();
        ui = std::make_unique<CMainWindowServicesUi>(*window->GetItemBox(), *window);
        SetPlayerServicesUi(ui.get());
        box = window->GetFlowerBox();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(h.Client().WarpIntoAnotherPortal(0, kPlace, CString("")), 0);
        // Priv() is null until replication delivers the object, hence the check before the count
        // is read.
        ASSERT_TRUE(h.PumpUntil([&] { return Priv() && Priv()->m_noofAffordableFlower0s.value == 2; }));
        // The game pass hands the counts to the box.
        UpdateFlowerCounts(*Priv());
    }
    void TearDown() override
    {
        // The registered pointer is raw, and the object behind it was built from references to the
        // window and its item box. It is withdrawn before the window goes.
        SetPlayerServicesUi(nullptr);
        mainWindow.reset();
    }
    in_stage_client::PlayerPrivData* Priv()
    {
        for (DWORD id = 0x10000; id < 0x10040; ++id) {
            CEOClientObject* o = nullptr;
            if (h.Client().Stage().GetObjectA(MakeObjectId(id), &o) == EO_SUCCESS)
                if (auto* p = dynamic_cast<in_stage_client::PlayerPrivData*>(o)) return p;
        }
        return nullptr;
    }
    // The count of slot 0 once replication brought it.
    bool CountArrives(LONG count)
    {
        // Reads Priv() without a null check, which relies on the wait in SetUp. The result is true
        // only if both the replicated value and, after the hand-over, the box show the count.
        if (!h.PumpUntil([&] { return Priv()->m_noofAffordableFlower0s.value == count; })) return false;
        UpdateFlowerCounts(*Priv());
        return box->GetFlower(0) == count;
    }
    static std::string LastText()
    {
        // Takes the first open box, or an empty text if there is none, so an older box still open
        // can hide a newer one.
        const auto boxes = OpenMessageBoxes();
        return boxes.empty() ? std::string() : boxes.front()->GetText();
    }

    dialogtest::DialogHarness h{Garden()};
    RecordingGameServices services;
    std::unique_ptr<dialogtest::HarnessMainWindow> mainWindow;
    FXTarvoMainWindow* window = nullptr;
    std::unique_ptr<CMainWindowServicesUi> ui;
    FXFlowerBox* box = nullptr;
};

TEST_F(FlowerGivingOnHarness, AFlowerGoesIntoAVaseAndTheCountFollows)
{
    EXPECT_EQ(box->GetFlower(0), 2);
    EXPECT_EQ(box->GetFlower(1), 1);
    const std::vector<EOOBJECTID> furniture = h.Server().Places().FurnitureIn(kPlace);
    ASSERT_EQ(furniture.size(), 1u);
    FlowerTarget vase;
    vase.type = 30;
    // The id is taken from the server's own list, so the target names furniture that really stands
    // in the place.
    vase.objectId = ObjectIdValue(furniture[0]);
    box->show();
    box->MoveFlowerToVase(&vase, 0);
    ASSERT_EQ(h.Received(10181).size(), 1u);
    EXPECT_EQ(h.Received(10181)[0].args.at(0), "0");
    EXPECT_EQ(LastText(), GetUiString(449));
    EXPECT_TRUE(CountArrives(1));
}

TEST_F(FlowerGivingOnHarness, AFlowerGoesToAnAvatarOnLineOnly)
{
    FlowerTarget avatar;
    avatar.type = 1;
    avatar.userId = "friend";
    avatar.displayName = "Friend";
    box->show();
    box->MoveFlowerToVase(&avatar, 0);
    EXPECT_EQ(LastText(), GetUiString(452));
    // The refused gift must not cost a flower, so the count is still 2.
    EXPECT_EQ(Priv()->m_noofAffordableFlower0s.value, 2);

    nettest::RawClient peer;
    ASSERT_TRUE(peer.Connect(h.Server().Address(), h.Server().Port()));
    // With the second account logged on, the same gift to the same avatar can succeed.
    ASSERT_EQ(peer.Logon("friend", "pw"), 0);
    // Removes the refusal's box so that LastText() reads the answer to the second attempt.
    DeleteAllMessageBoxes();
    box->EnableGive();
    h.Clock().Advance(1000);
    h.Pump();
    box->MoveFlowerToVase(&avatar, 0);
    EXPECT_EQ(LastText(), FormatUiStringOrValues(454, {std::string("Friend")}));
    EXPECT_TRUE(CountArrives(1));
    const auto sent = h.Received(10179);
    // Both attempts reached the server, so the successful one is the second entry.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].args, (std::vector<std::string>{"friend", "0", ""}));
}

} // namespace
