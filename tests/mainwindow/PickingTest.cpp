// Picking over the 3D view: the ray's end, turning steps, hover cursors, and what
// clicks and right clicks do with what they hit.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFakes.h"
#include "RecordingViewScene.h"
#include "WidgetTestSupport.h"
#include "app/GameContext.h"
#include "app/LogonProcedure.h"
#include "chat/FXTipDialogs.h"
#include "objects/Camera.h"
#include "objects/Character.h"
#include "objects/ChatBalloon.h"
#include "objects/FurnitureObject.h"
#include "objects/LocalCharacter.h"
#include "objects/ObjectKinds.h"
#include "scene/GamePass.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTopWindow.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/FurnitureInterior.h"
#include "ui/MainWindowDrops.h"
#include "ui/MainWindowPicking.h"
#include "widgets/UDNDManager.h"

namespace {

using Log = std::vector<std::string>;

TEST(Picking, RayEndsAtHeightZero)
{
    struct Case {
        float p[3], q[3], end[3];
    };
    const Case cases[] = {
        {{0, 0, 10}, {10, 0, -10}, {5, 0, 0}},
        {{2, 4, 6}, {2, 4, 3}, {2, 4, 0}}, // the far point above the ground: stretched down
        {{1, 1, 5}, {9, 9, 5}, {9, 9, 5}}, // parallel to the ground: kept
    };
    for (const Case& c : cases) {
        float q[3] = {c.q[0], c.q[1], c.q[2]};
        CutRayAtGround(c.p, q);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(q[i], c.end[i]) << i;
    }
}

TEST(Picking, TurnsInThirtyPixelSteps)
{
    struct Case {
        int press, x, steps;
    };
    for (const Case& c : {Case{100, 129, 0}, Case{100, 130, 1}, Case{100, 160, 2}, Case{100, 71, 0}, Case{100, 70, -1},
                          Case{100, 40, -2}})
        EXPECT_EQ(RotationSteps(c.press, c.x), c.steps) << c.press << " " << c.x;
    struct Plan {
        int done, steps, left, right;
    };
    for (const Plan& p : {Plan{0, 1, 1, 0}, Plan{1, 0, 0, 1}, Plan{0, 0, 0, 0}, Plan{2, -1, 0, 3}, Plan{-1, 2, 3, 0}}) {
        const TurnPlan t = PlanTurn(p.done, p.steps);
        EXPECT_EQ(t.left, p.left) << p.done << "->" << p.steps;
        EXPECT_EQ(t.right, p.right) << p.done << "->" << p.steps;
    }
}

TEST(Picking, HoverCursorFollowsTheUseFlags)
{
    struct Case {
        std::uint32_t flags;
        bool master, goods;
        float distance;
        int cursor;
    };
    const Case cases[] = {
        {0x0, false, false, 999, 7},        {0x1, false, false, 999, 7},  {0x2 | 0x10, false, false, 999, 7},
        {0x4, false, false, 0, -1},         {0x4, true, false, 0, 7},     {0x8, false, true, 0, 7},
        {0x8, false, false, 0, -1},         {0x10, false, false, 399, 7}, {0x10, false, false, 400, -1},
        {0x4 | 0x10, true, false, 500, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoverCursorIndex(7, c.flags, c.master, c.goods, c.distance), c.cursor) << std::hex << c.flags;
}

// The recording scene with two objects and the own avatar named, the local avatar a
// room master, the furniture placeable, one box corner on screen at (200, 100) and
// the pointer's ray meeting boxes between x 200 and 260.
class FakeScene : public RecordingViewScene {
public:
    FakeScene()
    {
        names = {{&objectA, "A"}, {&objectB, "B"}, {&local, "me"}};
        localPlayer = &local;
        master = placed = hasGraphic = true;
        distance = 0;
        OrientedBox box;
        box.origin = {1, 2, 3};
        worldBox = box;
        corners = {{200, 100}};
        rayMeetsBox = [](int x, int) { return x > 200 && x < 260; };
    }
    // The fishing state the debug display shows.
    void Fishing(bool on)
    {
        if (!on) {
            fish.reset();
            return;
        }
        FishLines f;
        f.a[0] = 1.5f;
        f.b[1] = 2.0f;
        f.fishName = "carp";
        f.d = 7;
        f.boxNumber = 3;
        fish = f;
    }
    int objectA = 0, objectB = 0, local = 0;
};

class FakeProfile : public FXDialogBox, public IAvatarProfileBox {
public:
    explicit FakeProfile(FXApp* a) : FXDialogBox(a, "profile") {}
    void SetAvatar(void* o) override { avatar = o; }
    void* avatar = nullptr;
};

class FakeInterior : public FXDialogBox, public IInteriorBox {
public:
    explicit FakeInterior(FXApp* a) : FXDialogBox(a, "interior", 0, 0, 0, 200, 150) {}
    void SetRoom(void* o) override { room = o; }
    bool ListsEmpty() override { return empty; }
    bool Shows(void* o) override { return o == room; }
    void* room = nullptr;
    bool empty = false;
};

// The main window, counting the plain commands (id 0) it sends itself.
class CountingMainWindow : public FXTarvoMainWindow {
public:
    using FXTarvoMainWindow::FXTarvoMainWindow;
    long handle(FXObject* sender, FXSelector sel, void* ptr) override
    {
        if (sel == FXSEL(SEL_COMMAND, 0)) ++commands;
        return FXTarvoMainWindow::handle(sender, sel, ptr);
    }
    int commands = 0;
};

class PointerOverTheView : public ::testing::Test {
protected:
    PointerOverTheView()
    {
        MainWindowDialogs outside;
        piano = new FXDialogBox(&fx.app, "piano");
        profile = new FakeProfile(&fx.app);
        interior = new FakeInterior(&fx.app);
        tips = new FXDialogBox(&fx.app, "tips", 0, 0, 0, 300, 200);
        outside.places[37] = piano;
        outside.places[31] = profile;
        outside.places[24] = interior;
        outside.places[43] = tips;
        g_logonRecord.userLevel = kUserLevel;
        window = new CountingMainWindow(&fx.app, outside);
        fx.app.create();
        window->show();
        fx.Frame();
        scene.kinds[&scene.objectA] = {CLASS_ITEM, CLASS_FURNITURE};
    }
    ~PointerOverTheView() override
    {
        delete window;
        delete piano;
        delete profile;
        delete interior;
        delete tips;
        g_logonRecord = LOGONRECORD{};
        GetGameContext()->debugLevel = 0;
    }
    // The player's pointer through the application's input, at screen points (the
    // window covers the screen from its corner): a move, with the left button held
    // when `held`; a press or release of the button; a click; a double click (its first
    // click, then the second).
    void Move(int x, int y, bool held = false) { fx.input.Move(x, y, held ? platform::input::LEFTBUTTONMASK : 0); }
    void Press(int x, int y, int button = platform::input::LEFTBUTTON) { fx.input.Press(x, y, button); }
    void Release(int x, int y, int button = platform::input::LEFTBUTTON) { fx.input.Release(x, y, button); }
    void Click(int x, int y, int clicks = 1, int button = platform::input::LEFTBUTTON)
    {
        fx.input.Press(x, y, button, clicks);
        fx.input.Release(x, y, button, clicks);
    }
    // What the double click's first click did is left out of the scene's log.
    void DoubleClick(int x, int y, int button = platform::input::LEFTBUTTON)
    {
        Click(x, y, 1, button);
        scene.log.clear();
        Click(x, y, 2, button);
    }
    void RightClick(int clicks)
    {
        if (clicks == 2) DoubleClick(400, 300, platform::input::RIGHTBUTTON);
        else Click(400, 300, clicks, platform::input::RIGHTBUTTON);
    }
    void Paint()
    {
        FXEvent ev;
        window->handle(&fx.app, FXSEL(SEL_PAINT, 0), &ev);
    }
    // Selects object A (an item under the pointer) by a click.
    void SelectA()
    {
        scene.hit = IViewScene::Hit{};
        scene.hit.object = &scene.objectA;
        scene.hit.kind = CLASS_FURNITURE;
        Click(400, 300);
        scene.log.clear();
    }
    static constexpr int kUserLevel = 5;
    WidgetFixture fx;
    RecordingGameServices services;
    FakeScene scene;
    FXDialogBox* piano = nullptr;
    FakeProfile* profile = nullptr;
    FakeInterior* interior = nullptr;
    FXDialogBox* tips = nullptr;
    CountingMainWindow* window = nullptr;
};

TEST_F(PointerOverTheView, ClicksSelectAndHighlight)
{
    struct Case {
        const char* what;
        void* object;
        int kind;
        bool otherPlayer, usable, master;
        Log log;
    };
    FakeScene& s = scene;
    s.kinds[&s.objectB] = {CLASS_ITEM, CLASS_WALL};
    // Each click lets go of what the last one selected, highlighted or not.
    const Case cases[] = {
        {"furniture, a room master", &s.objectA, CLASS_FURNITURE, false, false, true, {"pick 2", "select A"}},
        {"furniture, a visitor", &s.objectA, CLASS_FURNITURE, false, false, false, {"deselect A", "pick 2"}},
        {"a usable item", &s.objectA, CLASS_FURNITURE, false, true, false, {"deselect A", "pick 2", "use A"}},
        {"a wall", &s.objectB, CLASS_WALL, false, true, true, {"deselect A", "pick 2", "use B"}},
        {"a merchant", &s.objectB, CLASS_NPCHARACTER, false, false, true, {"deselect B", "pick 2", "use B"}},
        {"another player", &s.objectB, CLASS_PLAYER, true, false, true, {"deselect B", "pick 2", "select B"}},
        {"my own avatar", &s.local, CLASS_LOCALPLAYER, false, false, true, {"deselect B", "pick 2", "label me"}},
        {"nothing", nullptr, CLASS_NONE, false, false, true, {"deselect me", "pick 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.log.clear();
        scene.hit = IViewScene::Hit{};
        scene.hit.object = c.object;
        scene.hit.kind = c.kind;
        scene.hit.otherPlayer = c.otherPlayer;
        scene.hit.usable = c.usable;
        scene.master = c.master;
        Click(400, 300);
        EXPECT_EQ(scene.log, c.log);
        EXPECT_EQ(window->GetSelectedObject(), c.object);
    }
    // A real click through the application: the move picks for the cursor first.
    scene.log.clear();
    fx.input.ClickAt(400, 300);
    EXPECT_EQ(scene.log, (Log{"pick 0", "pick 2"}));
}

TEST_F(PointerOverTheView, FurnitureTurnsByItsHandles)
{
    scene.turns = true;
    SelectA();
    // Near the visible corner the pointer offers turning.
    Move(205, 95);
    EXPECT_EQ(window->GetPointerMode(), 3);
    EXPECT_EQ(window->getDefaultCursor(), window->GetCursor(8));
    EXPECT_EQ(window->GetHoveredObject(), nullptr);
    Press(200, 100);
    struct Step {
        int x;
        Log log;
    };
    const Step steps[] = {
        {229, {}},                            // 29 pixels turn nothing
        {230, {"rotate left", "background"}}, // 30 to the right turn left once
        {291, {"rotate left", "rotate left", "background"}},
        {200, {"rotate right", "rotate right", "rotate right", "background"}}, // back to the start
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.x);
        scene.log.clear();
        Move(st.x, 100, true);
        EXPECT_EQ(scene.log, st.log);
    }
    scene.log.clear();
    Release(200, 100);
    EXPECT_EQ(scene.log, Log{"place A"}); // once, at the release, and no click
    EXPECT_EQ(window->GetPointerMode(), 0);
    EXPECT_EQ(window->getDefaultCursor(), fx.app.getDefaultCursor(DEF_ARROW_CURSOR));

    // Over the box itself nothing is hovered; a visitor gets no handle; furniture that
    // may not turn offers none.
    scene.hit.object = &scene.objectB;
    Move(230, 300);
    EXPECT_EQ(window->GetHoveredObject(), nullptr);
    scene.master = false;
    Move(205, 95);
    EXPECT_EQ(window->GetPointerMode(), 0);
    EXPECT_EQ(window->GetHoveredObject(), nullptr);
    scene.master = true;
    scene.turns = false;
    Move(205, 95);
    EXPECT_EQ(window->GetHoveredObject(), &scene.objectB);
    EXPECT_EQ(window->GetPointerMode(), 0);
}

// The server refuses the turn: the furniture turns back to the heading it keeps.
TEST_F(PointerOverTheView, ARefusedTurnTurnsBack)
{
    scene.turns = true;
    scene.placed = false;
    SelectA();
    Move(205, 95);
    Press(200, 100);
    Move(262, 100, true); // two turns left
    scene.log.clear();
    Release(262, 100);
    EXPECT_EQ(scene.log, (Log{"place A", "rotate right", "rotate right", "background"}));
    EXPECT_EQ(window->GetPointerMode(), 0);
}

// A scene object can go at any time (a player leaves the place or quits, a furniture
// is taken away): nothing that kept it past a frame still points at it afterwards.
TEST_F(PointerOverTheView, NothingKeepsASceneObjectThatWent)
{
    MainWindowDropGame drops(window);
    auto data = std::make_unique<UDNDData>(nullptr, 0);
    DragTrace trace;
    RenderViewCameraScene camera;
    CYChatBalloonItemObject balloon("balloon");
    CYCharacter walker(0, "walker");
    std::unique_ptr<CFurnitureInterior> furnitureInterior;
    const struct {
        const char* what;
        std::function<void(CYBaseObject*)> hold;
        std::function<const void*()> held;
    } holders[] = {
        {"the selection, a whisper's target",
         [&](CYBaseObject* o) {
             scene.hit = IViewScene::Hit{};
             scene.hit.object = o;
             scene.hit.kind = CLASS_PLAYER;
             scene.hit.otherPlayer = true;
             Click(400, 300);
         },
         [&] { return window->GetSelectedObject(); }},
        {"the pick highlight",
         [&](CYBaseObject* o) {
             scene.hit = IViewScene::Hit{};
             scene.hit.object = o;
             Move(400, 300);
         },
         [&] { return window->GetHoveredObject(); }},
        {"the drag source", [&](CYBaseObject* o) { drops.SetDraggedObject(o); }, [&] { return drops.DraggedObject(); }},
        {"the carried payload", [&](CYBaseObject* o) { data->object = o; }, [&] { return data->object.get(); }},
        {"the drop's hit", [&](CYBaseObject* o) { trace.hitObject = o; }, [&] { return trace.hitObject.get(); }},
        {"the camera's scene root", [&](CYBaseObject* o) { camera.root = o; }, [&] { return camera.root.get(); }},
        {"a balloon's owner", [&](CYBaseObject* o) { balloon.owner = o; }, [&] { return balloon.owner.get(); }},
        {"the seat walked to", [&](CYBaseObject* o) { walker.interactTarget = o; },
         [&] { return walker.interactTarget.get(); }},
        {"the object bumped into", [&](CYBaseObject* o) { walker.bumpedObject = o; },
         [&] { return walker.bumpedObject.get(); }},
    };
    for (const auto& h : holders) {
        auto* object = new CYBaseObject("going");
        h.hold(object);
        ASSERT_EQ(h.held(), object) << h.what;
        delete object;
        EXPECT_EQ(h.held(), nullptr) << h.what;
    }

    // The furniture the interior box shows goes: the box's view of it is empty.
    auto* sofa = new CYFurnitureItemObject("sofa", 0, 0);
    furnitureInterior = std::make_unique<CFurnitureInterior>(*sofa);
    EXPECT_EQ(furnitureInterior->Identity(), sofa);
    delete sofa;
    EXPECT_EQ(furnitureInterior->Identity(), nullptr);
    EXPECT_EQ(furnitureInterior->PartCount(), 0);
    furnitureInterior->ApplyToSiblings(); // reaches nothing

    // The selected player who left is no longer looked at by the far-player check, and a
    // deselection has nothing to let go of.
    scene.log.clear();
    window->DeselectObject();
    EXPECT_EQ(scene.log, Log{});
}

TEST_F(PointerOverTheView, DoubleClicksShowProfilesAndOpenRooms)
{
    scene.hit.object = &scene.objectB;
    scene.hit.kind = CLASS_PLAYER;
    scene.hit.otherPlayer = true;
    scene.staff = true;
    DoubleClick(400, 300);
    EXPECT_FALSE(profile->shown()); // staff show no profile
    scene.staff = false;
    g_logonRecord.accountMode = 1;
    DoubleClick(400, 300);
    EXPECT_FALSE(profile->shown()); // nor in the guest's client
    g_logonRecord.accountMode = 0;
    DoubleClick(400, 300);
    EXPECT_TRUE(profile->shown());
    EXPECT_EQ(profile->avatar, &scene.objectB);
    scene.hit.object = &scene.local;
    scene.hit.otherPlayer = false;
    DoubleClick(400, 300);
    EXPECT_EQ(profile->avatar, &scene.local);

    // The owner's furniture opens in the interior box, kept inside the window; the
    // right release that follows does nothing.
    scene.hit = IViewScene::Hit{};
    scene.hit.object = &scene.objectA;
    scene.hit.kind = CLASS_FURNITURE;
    scene.hit.usable = true;
    scene.opensInterior = true;
    scene.log.clear();
    DoubleClick(700, 500);
    EXPECT_EQ(scene.log, (Log{"pick 4", "use A"}));
    EXPECT_TRUE(interior->shown());
    EXPECT_EQ(interior->room, &scene.objectA);
    EXPECT_EQ(interior->getX(), 800 - 200);
    EXPECT_EQ(interior->getY(), 600 - 150);
    scene.log.clear();
    RightClick(1);
    EXPECT_EQ(scene.log, Log{});
    RightClick(1);
    EXPECT_EQ(scene.log, (Log{"pick 8", "interact"}));
    // With both lists empty the box goes again.
    interior->hide();
    interior->empty = true;
    DoubleClick(10, 10);
    EXPECT_FALSE(interior->shown());
    scene.log.clear();
    RightClick(1);
    EXPECT_EQ(scene.log, (Log{"pick 8", "interact"}));
}

TEST_F(PointerOverTheView, PaintsSelectionHoverPreviewAndDebugLines)
{
    scene.kinds[&scene.objectB] = {CLASS_PLAYER};
    SelectA();
    scene.hit.object = &scene.objectB;
    Move(400, 300);
    scene.log.clear();
    Paint();
    EXPECT_EQ(scene.log, (Log{"grid 1 10 FFFFFFFF", "overlay A", "overlay B"}));
    struct Case {
        const char* what;
        bool master, pending;
        std::vector<int> kinds;
        Log log;
    };
    const Case cases[] = {
        {"a visitor", false, false, {CLASS_ITEM, CLASS_FURNITURE}, {"overlay B"}},
        {"a redraw pending", true, true, {CLASS_ITEM, CLASS_FURNITURE}, {"overlay B"}},
        {"a wall", true, false, {CLASS_ITEM, CLASS_WALL}, {"overlay B"}},
        {"a portal", true, false, {CLASS_ITEM, CLASS_PORTAL}, {"overlay B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.master = c.master;
        scene.pending = c.pending;
        scene.kinds[&scene.objectA] = c.kinds;
        scene.log.clear();
        Paint();
        EXPECT_EQ(scene.log, c.log);
    }
    // An item dragged over the view is drawn where the pointer points.
    scene.master = false;
    scene.kinds[&scene.objectA] = {CLASS_ITEM};
    scene.hit.point[0] = 42;
    fx.input.ClickAt(500, 400); // the pointer over the main window (and B unselected)
    window->SetDragPreview(&scene.objectA, true);
    scene.log.clear();
    Paint();
    EXPECT_EQ(scene.log, (Log{"pick 0", "preview A at 42", "overlay B"}));
    EXPECT_EQ(window->GetDragHitPoint()[0], 42.0f);
    window->SetDragPreview(nullptr, false);
    // The debug display names what is hovered and the fishing state.
    GetGameContext()->debugLevel = 1;
    scene.Fishing(true);
    scene.log.clear();
    Paint();
    ASSERT_EQ(scene.log.size(), 5u);
    EXPECT_EQ(scene.log[0], "text 10,100 Mouse Over:B");
    EXPECT_EQ(scene.log[1], "overlay B");
    EXPECT_EQ(scene.log[2].rfind("text 30,430 ", 0), 0u);
    EXPECT_EQ(scene.log[3].rfind("text 30,460 ", 0), 0u);
    EXPECT_EQ(scene.log[4].rfind("text 30,490 ", 0), 0u);
    EXPECT_NE(scene.log[4].find("carp"), std::string::npos);
    // There, an item dragged over the view also shows the box its drop is tested with.
    scene.Fishing(false);
    GetDragBox() = DragBox{{7, 0, 0}, {}};
    window->SetDragPreview(&scene.objectA, true);
    scene.log.clear();
    Paint();
    EXPECT_EQ(scene.log,
              (Log{"grid 7 10 FFFFFFFF", "pick 0", "preview A at 42", "text 10,100 Mouse Over:B", "overlay B"}));
    window->SetDragPreview(nullptr, false);
    GetDragBox() = DragBox{};
}

// A press over the view takes the keyboard from a dialog; a click that does not move
// also goes out as a plain command (id 0).
TEST_F(PointerOverTheView, APressTakesTheKeyboardAndAStillClickIsACommand)
{
    struct Case {
        const char* what;
        int button;
        int releaseX;
        int commands;
    };
    const Case cases[] = {
        {"a still left click", platform::input::LEFTBUTTON, 400, 1},
        {"a left click that moved", platform::input::LEFTBUTTON, 403, 0},
        {"a right click", platform::input::RIGHTBUTTON, 400, 0},
    };
    tips->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tips->setFocus();
        ASSERT_FALSE(window->hasFocus());
        window->commands = 0;
        Press(400, 300, c.button);
        EXPECT_TRUE(window->hasFocus());
        EXPECT_FALSE(tips->hasFocus());
        Release(c.releaseX, 300, c.button);
        EXPECT_EQ(window->commands, c.commands);
    }
}

TEST_F(PointerOverTheView, FarSelectedPlayerIsLetGo)
{
    scene.hit.object = &scene.objectB;
    scene.hit.kind = CLASS_PLAYER;
    scene.hit.otherPlayer = true;
    Click(400, 300);
    // Each distance comes with the game pass that moved the player, which asks the
    // windows to look again.
    scene.distance = 599;
    fx.app.refresh();
    fx.Frame(20);
    EXPECT_EQ(window->GetSelectedObject(), &scene.objectB);
    scene.distance = 600;
    fx.app.refresh();
    fx.Frame(20);
    EXPECT_EQ(window->GetSelectedObject(), nullptr);
}

TEST(BeginnerTips, ShowOnTheFirstPaintOfABeginner)
{
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        WidgetFixture fx;
        RecordingGameServices services;
        auto* tips = new FXDialogBox(&fx.app, "tips", 0, 0, 0, 300, 200);
        MainWindowDialogs outside;
        outside.places[43] = tips;
        g_logonRecord.userLevel = level;
        auto* window = new FXTarvoMainWindow(&fx.app, outside);
        fx.app.create();
        window->show();
        fx.Frame();
        EXPECT_EQ(tips->shown(), level < 2);
        if (level < 2) {
            EXPECT_EQ(tips->getX(), 250);
            EXPECT_EQ(tips->getY(), 200);
            tips->hide();
            fx.Frame(20);
            window->update();
            fx.Frame(20);
            EXPECT_FALSE(tips->shown()); // only the first paint
        }
        delete window;
        delete tips;
        g_logonRecord = LOGONRECORD{};
    }
}

// The window's own tips, closed by the pointer as a new user closes them: the corner
// button ends the beginner tip on its first page, which opens the level-up tip; that
// one's close button puts it away too, and nothing opens them again.
TEST(BeginnerTips, TheWindowsOwnTipsOpenInTurnAsTheUserClosesThem)
{
    WidgetFixture fx;
    RecordingGameServices services;
    g_logonRecord.userLevel = 1;
    // The level-up tip takes the level the game pass copied to the avatar.
    CYCharacter base(0, "player");
    CYLocalCharacter avatar(base, true);
    avatar.level = 3;
    g_localCharacter = &avatar;
    auto* window = new FXTarvoMainWindow(&fx.app, MainWindowDialogs{});
    g_mainWindow = window;
    fx.app.create();
    window->show();
    fx.Frame();
    FXBeginerTipDialog* beginner = window->GetBeginnerTip();
    FXLevelUpTipDialog* levelUp = window->GetLevelUpTip();
    ASSERT_NE(beginner, nullptr);
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(window->DialogAt(43), beginner);
    EXPECT_EQ(window->DialogAt(44), levelUp);
    EXPECT_TRUE(beginner->shown());
    EXPECT_FALSE(levelUp->shown());
    EXPECT_EQ(beginner->getX(), (800 - FXBeginerTipDialog::kWidth) / 2);
    EXPECT_EQ(beginner->getY(), (600 - FXBeginerTipDialog::kHeight) / 2);
    auto click = [&](FXWindow* w) {
        EXPECT_TRUE(fx.input.ClickOn(w));
        fx.Frame(20);
    };
    click(beginner->GetButton(FXDialogBox::ID_CANCEL));
    EXPECT_FALSE(beginner->shown());
    ASSERT_TRUE(levelUp->shown());
    EXPECT_EQ(levelUp->GetLevel(), 3);
    click(levelUp->GetButton(FXLevelUpTipDialog::ID_CLOSE));
    EXPECT_FALSE(levelUp->shown());
    window->update();
    fx.Frame(20);
    EXPECT_FALSE(beginner->shown());
    EXPECT_FALSE(levelUp->shown());
    g_mainWindow = nullptr;
    delete window;
    g_localCharacter = nullptr;
    g_logonRecord = LOGONRECORD{};
}

TEST_F(PointerOverTheView, RightClicksWalkRunOrAct)
{
    struct Case {
        const char* what;
        int kind;
        bool otherPlayer, usable;
        int clicks;
        bool pianoShown, rod;
        Log log;
    };
    const Case cases[] = {
        {"ground", CLASS_WORLD, false, false, 1, false, false, {"pick 8", "walk to 12"}},
        {"ground, double", CLASS_BLOCK, false, false, 2, false, false, {"pick 8", "run to 12"}},
        {"ground with the piano shown", CLASS_WORLD, false, false, 1, true, false, {"pick 8"}},
        {"ground holding a rod", CLASS_WORLD, false, false, 1, false, true, {"pick 8"}},
        {"another avatar", CLASS_PLAYER, true, false, 1, false, false, {"pick 8", "walk to avatar"}},
        {"a chair", CLASS_CHAIR, false, true, 1, false, false, {"pick 8", "go then act"}},
        {"a lamp", CLASS_FURNITURE, false, true, 1, false, false, {"pick 8", "interact"}},
        {"a lamp not usable", CLASS_FURNITURE, false, false, 1, false, false, {"pick 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.log.clear();
        scene.hit.object = &scene.objectA;
        scene.hit.kind = c.kind;
        scene.hit.otherPlayer = c.otherPlayer;
        scene.hit.usable = c.usable;
        scene.hit.point[0] = 12;
        scene.rod = c.rod;
        if (c.pianoShown) piano->show();
        else piano->hide();
        RightClick(c.clicks);
        EXPECT_EQ(scene.log, c.log);
    }
}

TEST_F(PointerOverTheView, HoverCursorByWhatIsUnderThePointer)
{
    FXCursor* arrow = fx.app.getDefaultCursor(DEF_ARROW_CURSOR);
    struct Case {
        const char* what;
        int kind;
        bool otherPlayer;
        IViewScene::ItemCursor item;
        int cursor; // index into the window's cursors, -1 the arrow
    };
    const Case cases[] = {
        {"nothing", CLASS_NONE, false, {}, -1},
        {"the ground", CLASS_WORLD, false, {}, -1},
        {"another avatar", CLASS_PLAYER, true, {}, 19},
        {"a chair", CLASS_CHAIR, false, {7, 0x1, false, false, 900}, 7},
        {"a lamp for room masters", CLASS_FURNITURE, false, {6, 0x4, false, false, 10}, -1},
        {"a lamp, and a room master", CLASS_FURNITURE, false, {6, 0x4, true, false, 10}, 6},
        {"a far door", CLASS_PORTAL, false, {3, 0x10, false, false, 500}, -1},
        {"a near door", CLASS_PORTAL, false, {3, 0x10, false, false, 100}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.hit = IViewScene::Hit{};
        if (c.kind != CLASS_NONE) scene.hit.object = &scene.objectA;
        scene.hit.kind = c.kind;
        scene.hit.otherPlayer = c.otherPlayer;
        scene.itemCursor = c.item;
        Move(400, 300);
        EXPECT_EQ(window->getDefaultCursor(), c.cursor < 0 ? arrow : window->GetCursor(c.cursor));
        EXPECT_EQ(window->GetHoveredObject(), scene.hit.object);
    }
}

} // namespace
