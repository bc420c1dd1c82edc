// Furniture carried across the room with the mouse over the main window: pointer
// input through the toolkit's entry, a world of its own with a recording server, the
// bag button as a drop target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainWindowFakes.h"
#include "RecordingWorldHost.h"
#include "RoomDragScene.h"
#include "WidgetTestSupport.h"
#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "objects/FlowerItems.h"
#include "objects/FurnitureObject.h"
#include "scene/World.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowDrops.h"
#include "ui/MainWindowPicking.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/UDNDManager.h"
#include "world/GraphicObject.h"

namespace {

// The server's side of a drag, as the lines the host recorded.
std::vector<std::string> ServerCalls(const RecordingWorldHost& host) { return host.With("server "); }

// Carries room objects with pointer events sent through the toolkit and checks what reached the
// recording host and where the object ended up. The fixture builds a world, makes it the loaded
// one, then opens a window over it with a chair to drag and a table in the way. Drops go through
// the shared drag manager, which holds the window's drop game from set-up to tear-down. Each test
// sets the host's answer where it matters, moves the mouse, then reads both the recorded server
// lines and the object's parent, position and visibility.
class MainWindowDrag : public ::testing::Test {
protected:
    MainWindowDrag()
    {
        world = std::make_unique<CYWorld>(host);
        world->worldNumber = 10000;
        g_loadedWorld = world.get();
        GetGameContext()->roomStaff.push_back({CString("player"), 1});
        // The room's master is past the beginner's tips, which would cover the floor.
        g_logonRecord.userLevel = 2;
        window = new FXTarvoMainWindow(&fx.app, MainWindowDialogs{});
        fx.app.create();
        // The window's drops are its own; the program installs them for it.
        DndManager().SetGame(window->GetDropGame());
        window->show();
        fx.Frame();
        chair = new CYChairFurnitureItemObject("chair", -1, 0);
        chair->SetGraphic(new CYGraphicObject("chair"));
        chair->flags |= kItemFlagDefault | 0x4; // movable, placed already
        chair->eoInstanceId = 77;
        // Given relative to the origin, so a chair standing at (100,300) covers 90 to 110 by 290
        // to 310.
        chair->localBox = {{-10, -10, 0}, {10, 10, 20}};
        world->PlaceObjectAt({100, 300, 0}, chair, 0);
        table = new CYFurnitureItemObject("table", -1, 0);
        table->flags |= 0x4;
        world->PlaceObjectAt({600, 300, 0}, table, 0);
        // Written by hand after the placing: 20 to each side of (600,300), so a drop at that point
        // lands in the middle of the table.
        table->worldBox = {{580, 280, 0}, {620, 320, 40}};
        scene.chair = chair;
        scene.world = world.get();
        // Drops whatever the set-up recorded, so that a test counts only the calls of its own
        // drags.
        host.calls.clear();
    }
    // The drop game came from the window, so the manager lets go of it before the window is
    // deleted. The world itself outlives this body as a member, and the global pointer to it is
    // cleared here so that it does not dangle afterwards.
    ~MainWindowDrag() override
    {
        DndManager().SetGame(nullptr);
        delete window;
        g_loadedWorld = nullptr;
        GetGameContext()->roomStaff.clear();
        g_logonRecord = LOGONRECORD{};
    }
    void Mouse(platform::input::EventType type, int x, int y, int button = 1) { fx.input.Pointer(type, x, y, button); }
    // Starts from the object's present origin, so a second call picks the chair up where the first
    // left it; room x and y serve directly as pointer coordinates. For a chair at (100,300) and a
    // target of (400,320), the pointer presses at (100,300), moves to (103,303), then moves to the
    // target and releases there.
    void DragChair(int toX, int toY)
    {
        using platform::input::EventType;
        const Vec3 at = chair->entity->origin;
        Mouse(EventType::Motion, static_cast<int>(at.x), static_cast<int>(at.y));
        Mouse(EventType::ButtonPress, static_cast<int>(at.x), static_cast<int>(at.y));
        Mouse(EventType::Motion, static_cast<int>(at.x) + 3, static_cast<int>(at.y) + 3);
        Mouse(EventType::Motion, toX, toY);
        Mouse(EventType::ButtonRelease, toX, toY);
        fx.Frame();
    }
    // Walks the window tree with an explicit stack and gives null when no button has the type id,
    // so callers that use the result at once rely on the button being there.
    FXButtonExEnableDND* DragButton(int typeId)
    {
        std::vector<FXWindow*> stack{window};
        while (!stack.empty()) {
            FXWindow* w = stack.back();
            stack.pop_back();
            if (auto* b = dynamic_cast<FXButtonExEnableDND*>(w); b && b->getTypeId() == typeId) return b;
            for (FXWindow* c = w->getFirst(); c; c = c->getNext()) stack.push_back(c);
        }
        return nullptr;
    }
    // Turns the middle of a window into root coordinates by adding the offset of each window up
    // to, but not including, the one without a parent. A 20 by 10 button at (5,3) in a panel at
    // (100,0) on the root gives (115,8).
    static void Centre(FXWindow* w, int& x, int& y)
    {
        x = w->getWidth() / 2;
        y = w->getHeight() / 2;
        for (FXWindow* p = w; p && p->getParent(); p = p->getParent()) {
            x += p->getX();
            y += p->getY();
        }
    }

    // Members are destroyed in reverse order: the world goes before the host it was given, and the
    // toolkit fixture goes last.
    WidgetFixture fx;
    RecordingGameServices services;
    RecordingWorldHost host;
    RoomScene scene;
    std::unique_ptr<CYWorld> world;
    FXTarvoMainWindow* window = nullptr;
    CYChairFurnitureItemObject* chair = nullptr;
    CYFurnitureItemObject* table = nullptr;
};

TEST_F(MainWindowDrag, BagAndFlowerButtonsAreDropTargets)
{
    ASSERT_NE(DragButton(3), nullptr);
    ASSERT_NE(DragButton(1), nullptr);
    EXPECT_EQ(DragButton(3)->GetDragType(), kDndItemBtn);
    EXPECT_EQ(DragButton(1)->GetDragType(), kDndMainFlowerBtn);
    EXPECT_EQ(window->GetDragType(), kDndWorld);
    EXPECT_EQ(&DndManager().Game(), window->GetDropGame());
}

TEST_F(MainWindowDrag, TheChairMovesToFreeFloorAndNotOntoTheTable)
{
    DragChair(400, 320);
    const std::vector<std::string> placed = ServerCalls(host);
    ASSERT_EQ(placed.size(), 1u);
    // Compares only the start of the line, leaving the height and what follows it open.
    EXPECT_EQ(placed[0].rfind("server PlaceObject 77 (400,320,", 0), 0u) << placed[0];
    EXPECT_EQ(chair->parent, world.get());
    EXPECT_EQ(chair->graphic->visible, 1);
    EXPECT_EQ(window->GetSelectedObject(), chair);
    EXPECT_FALSE(DndManager().IsDragging());

    host.calls.clear();
    // This drag begins at (400,320). Over the table nothing may be sent, and the chair must be
    // back in view at its last place.
    DragChair(600, 300);
    EXPECT_TRUE(ServerCalls(host).empty());
    EXPECT_EQ(chair->parent, world.get());
    EXPECT_FLOAT_EQ(chair->entity->origin.x, 400);
    EXPECT_EQ(chair->graphic->visible, 1);
}

TEST_F(MainWindowDrag, TheChairGoesIntoTheBagOnlyWhenTheServerTakesIt)
{
    int x = 0, y = 0;
    Centre(DragButton(3), x, y);
    // The request is still sent; only the answer differs, so the chair must stay in the world and
    // be visible again.
    host.serverResult = 1; // refused
    DragChair(x, y);
    EXPECT_EQ(ServerCalls(host), (std::vector<std::string>{"server MoveItemIntoInventory 77 player"}));
    EXPECT_EQ(chair->parent, world.get());
    EXPECT_EQ(chair->graphic->visible, 1);

    host.serverResult = 0;
    host.calls.clear();
    DragChair(x, y);
    EXPECT_EQ(ServerCalls(host), (std::vector<std::string>{"server MoveItemIntoInventory 77 player"}));
    EXPECT_EQ(chair->parent, nullptr);
    EXPECT_EQ(world->FindDescendant(chair), nullptr);
}

TEST_F(MainWindowDrag, ARightReleaseCancelsAndTheLeftReleaseAfterItDoesNothing)
{
    using platform::input::EventType;
    Mouse(EventType::Motion, 100, 300);
    Mouse(EventType::ButtonPress, 100, 300);
    Mouse(EventType::Motion, 300, 300);
    EXPECT_TRUE(DndManager().IsDragging());
    EXPECT_EQ(chair->graphic->visible, 0);
    Mouse(EventType::ButtonRelease, 300, 300, 3);
    EXPECT_FALSE(DndManager().IsDragging());
    EXPECT_EQ(chair->graphic->visible, 1);
    Mouse(EventType::ButtonRelease, 300, 300, 1);
    EXPECT_TRUE(ServerCalls(host).empty());
    EXPECT_EQ(chair->parent, world.get());
}

TEST_F(MainWindowDrag, AVaseCarriesItsFlowerToWhereItIsPut)
{
    auto* vase = new CYVaseItemObject("vase", -1, 0);
    vase->SetGraphic(new CYGraphicObject("vase"));
    vase->flags |= kItemFlagDefault | 0x4;
    vase->eoInstanceId = 78;
    vase->localBox = {{-5, -5, 0}, {5, 5, 30}};
    world->PlaceObjectAt({200, 200, 0}, vase, 0);
    auto* flower = new CYFlowerItemObject("rose", 0, 0, nullptr);
    vase->PutFlower(flower);
    ASSERT_EQ(vase->firstChild, flower);
    // The vase takes the chair's place in the scene. With the fixture's chair pointer now null,
    // DragChair cannot be used, and its steps are written out below.
    scene.chair = vase;
    chair = nullptr;

    using platform::input::EventType;
    Mouse(EventType::Motion, 200, 200);
    Mouse(EventType::ButtonPress, 200, 200);
    Mouse(EventType::Motion, 203, 203);
    Mouse(EventType::Motion, 450, 250);
    Mouse(EventType::ButtonRelease, 450, 250);
    fx.Frame();
    EXPECT_FLOAT_EQ(vase->entity->origin.x, 450);
    ASSERT_EQ(vase->firstChild, flower);
    ASSERT_NE(flower->entity, nullptr);
    // Only the vase was dragged, so the flower's matching x and y show that a child moves with its
    // parent.
    EXPECT_FLOAT_EQ(flower->entity->origin.x, 450);
    EXPECT_FLOAT_EQ(flower->entity->origin.y, 250);
    EXPECT_FLOAT_EQ(flower->entity->origin.z, flower->stemHeight); // the stem above the vase's floor
}

} // namespace
