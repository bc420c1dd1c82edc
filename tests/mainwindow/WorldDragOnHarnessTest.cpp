// Furniture carried across the user's own room as a user would: real SDL mouse events
// through the game window's queue into the main window, the client in its room on the
// stand-in server, the server's answers and its replication coming back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogHarness.h"
#include "FurnitureState.h"
#include "HarnessSdlInput.h"
#include "MainWindowFakes.h"
#include "RecordingWorldHost.h"
#include "RoomDragScene.h"
#include "app/GameContext.h"
#include "chat/FXTipDialogs.h"
#include "core/RHMClient.h"
#include "gameserver/Stage.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectReplicas.h"
#include "replica/Furniture.h"
#include "replica/Players.h"
#include "scene/World.h"
#include "tarvofox/FXLabel.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowServerCalls.h"
#include "ui/WorldServerCalls.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/UDNDManager.h"
#include "world/GraphicObject.h"

namespace {

constexpr const char* kRoom = "1010110001"; // the sample's room the player owns

dialogtest::HarnessOptions Furnished()
{
    dialogtest::HarnessOptions o;
    o.server = [](gameserver::Options& s) {
        std::string error;
        for (const char* line : {"furniture 1010110001 0xC0001 at=100,300,0 owner=player",
                                 "furniture 1010110001 0xC0002 at=600,300,0 owner=player"})
            EXPECT_TRUE(gameserver::ReadConfigLine(line, s, error)) << error;
    };
    return o;
}

class WorldDragOnHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.LoggedOn()) << h.Failure();
        ASSERT_TRUE(input.Ok());
        const auto rows = gameserver::FurnitureIn(h.Server().State(), kRoom);
        ASSERT_EQ(rows.size(), 2u);
        chairId = gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(rows[0].id);
        tableId = gameserver::kFurnitureObjectIdBase + static_cast<DWORD>(rows[1].id);
        // Into the room: the server starts replicating it.
        ASSERT_EQ(h.Client().WarpIntoAnotherPortal(1, kRoom, CString("")), 0);
        SetObjectReplicas(&h.Client().Stage());
        ASSERT_TRUE(h.PumpUntil([&] { return Replicated(chairId) && Replicated(tableId); }));

        worldHost.server = &calls;
        world = std::make_unique<CYWorld>(worldHost);
        world->worldNumber = 10000;
        g_loadedWorld = world.get();
        GetGameContext()->roomStaff.push_back({CString("player"), 1});
        mainWindow = std::make_unique<dialogtest::HarnessMainWindow>(h);
        window = mainWindow->get();
        window->show();
        h.Pump();
        // The stand-in's player is new: the beginner tip covers the middle of the room
        // until the user puts it away with its corner button, and then the level-up tip
        // when that one opens.
        FXBeginerTipDialog* tip = window->GetBeginnerTip();
        ASSERT_TRUE(tip && tip->shown());
        input.Click(tip->GetButton(FXDialogBox::ID_CANCEL));
        h.Pump();
        if (FXLevelUpTipDialog* up = window->GetLevelUpTip(); up && up->shown()) {
            input.Click(up->GetButton(FXLevelUpTipDialog::ID_CLOSE));
            h.Pump();
        }
        ASSERT_FALSE(tip->shown());
        // The scene objects the room's replicated furniture made.
        chair = new CYChairFurnitureItemObject("chair", -1, 0);
        chair->SetGraphic(new CYGraphicObject("chair"));
        chair->flags |= kItemFlagDefault | 0x4;
        chair->eoInstanceId = chairId;
        chair->localBox = {{-10, -10, 0}, {10, 10, 20}};
        world->PlaceObjectAt({100, 300, 0}, chair, 0);
        table = new CYFurnitureItemObject("table", -1, 0);
        table->flags |= 0x4;
        table->eoInstanceId = tableId;
        world->PlaceObjectAt({600, 300, 0}, table, 0);
        table->worldBox = {{580, 280, 0}, {620, 320, 40}};
        scene.chair = chair;
        scene.world = world.get();
        placedBefore = h.Received(10205).size();
    }
    void TearDown() override
    {
        mainWindow.reset();
        g_loadedWorld = nullptr;
        GetGameContext()->roomStaff.clear();
        world.reset();
        SetObjectReplicas(nullptr);
    }
    in_stage_client::Furniture* Replicated(DWORD id) { return FindReplicatedFurniture(id); }
    // Press on the chair, move a little and on, release: as a hand does it.
    void DragChairTo(int x, int y)
    {
        const int cx = static_cast<int>(chair->entity->origin.x), cy = static_cast<int>(chair->entity->origin.y);
        input.Move(cx, cy);
        input.Button(cx, cy, true);
        input.Move(cx + 3, cy + 3);
        input.Move(x, y);
        input.Button(x, y, false);
    }
    FXWindow* BagButton()
    {
        std::vector<FXWindow*> stack{window};
        while (!stack.empty()) {
            FXWindow* w = stack.back();
            stack.pop_back();
            if (auto* b = dynamic_cast<FXButtonExEnableDND*>(w); b && b->getTypeId() == 3) return b;
            for (FXWindow* c = w->getFirst(); c; c = c->getNext()) stack.push_back(c);
        }
        return nullptr;
    }

    dialogtest::DialogHarness h{Furnished()};
    SdlInput input{h};
    RecordingGameServices services;
    std::unique_ptr<dialogtest::HarnessMainWindow> mainWindow;
    CClientWorldCalls calls{h.Client()};
    RecordingWorldHost worldHost; // its server calls go on to `calls`
    RoomScene scene;
    std::unique_ptr<CYWorld> world;
    FXTarvoMainWindow* window = nullptr;
    CYChairFurnitureItemObject* chair = nullptr;
    CYFurnitureItemObject* table = nullptr;
    DWORD chairId = 0, tableId = 0;
    size_t placedBefore = 0;
};

TEST_F(WorldDragOnHarness, TheChairMovesOnTheFloorForEveryoneAndNotOntoTheTable)
{
    DragChairTo(400, 320);
    const auto placed = h.Received(10205);
    ASSERT_EQ(placed.size(), placedBefore + 1);
    EXPECT_FLOAT_EQ(chair->entity->origin.x, 400);
    EXPECT_EQ(chair->parent, world.get());
    // The server keeps the move and replicates it back.
    EXPECT_EQ(gameserver::FurnitureIn(h.Server().State(), kRoom).at(0).x, 400.0f);
    EXPECT_TRUE(h.PumpUntil([&] { return Replicated(chairId)->m_position.value.x == 400.0f; }));

    // Onto the table: refused before anything is sent; the chair stays where it was.
    DragChairTo(600, 300);
    EXPECT_EQ(h.Received(10205).size(), placedBefore + 1);
    EXPECT_FLOAT_EQ(chair->entity->origin.x, 400);
    EXPECT_EQ(chair->graphic->visible, 1);
    EXPECT_EQ(gameserver::FurnitureIn(h.Server().State(), kRoom).at(0).x, 400.0f);
}

TEST_F(WorldDragOnHarness, DroppedOnTheBagTheChairLeavesTheRoomForTheInventory)
{
    FXWindow* bag = BagButton();
    ASSERT_NE(bag, nullptr);
    DragChairTo(bag->getRootX() + bag->getWidth() / 2, bag->getRootY() + bag->getHeight() / 2);
    const auto taken = h.Received(10207);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].args.at(1), "player");
    EXPECT_EQ(chair->parent, nullptr);
    EXPECT_EQ(world->FindDescendant(chair), nullptr);
    // The room no longer holds it; the owner's private data carries it.
    EXPECT_EQ(gameserver::FurnitureIn(h.Server().State(), kRoom).size(), 1u);
    ASSERT_TRUE(h.PumpUntil([&] {
        const in_stage_client::Furniture* f = Replicated(chairId);
        return f && f->m_existIn.value == in_stage_client::EXISTIN_OWNER;
    }));
    bool carried = false;
    for (DWORD id = 0x10000; id < 0x10010 && !carried; ++id) {
        CEOClientObject* o = nullptr;
        if (h.Client().Stage().GetObjectA(MakeObjectId(id), &o) != EO_SUCCESS) continue;
        if (const auto* priv = dynamic_cast<in_stage_client::PlayerPrivData*>(o))
            for (const EOOBJECTID item : priv->m_inventory.value) carried = carried || ObjectIdValue(item) == chairId;
    }
    EXPECT_TRUE(carried);
}

} // namespace
