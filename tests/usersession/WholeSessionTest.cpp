// A whole session in one process, as the program runs it: the client logs on to the
// stand-in server, the scene is set up as the loader does it, the start warp's
// command enters Town Square, and then the user picks the Pier on the travel map and
// moves: each move runs through the program's bridge services into the place entry,
// which asks the server for the place and the user's appearance and stands the avatar
// where the map says, on the ground. The frame of the square is drawn by the program's
// frame hooks and compared with the reviewed one.
#include <gtest/gtest.h>
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ClientCore.h"
#include "DebugMonitorListener.h"
#include "DialogHarness.h"
#include "GameShell.h"
#include "HarnessSdlInput.h"
#include "ImageCompare.h"
#include "InstalledSeam.h"
#include "ProgramFurnitureHost.h"
#include "ProgramNeighbours.h"
#include "ProgramScene.h"
#include "ProgramWiring.h"
#include "RecordingMainWindowGame.h"
#include "RecordingWorldHost.h"
#include "SampleItemNames.h"
#include "ShellBridge.h"
#include "app/BridgeCommands.h"
#include "app/Collision.h"
#include "app/GameContext.h"
#include "app/StartWarp.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "core/RHMClient.h"
#include "estate/FXWorldMoveBox.h"
#include "objects/CameraControl.h"
#include "objects/ItemObject.h"
#include "objects/LocalCharacter.h"
#include "objects/PlaceScene.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "social/FXAvatarInfoBox.h"
#include "social/FXCharacterEditDialog.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXSlider.h"
#include "tarvofox/FXTextField.h"
#include "ui/FXCameraDialogBox.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowSocial.h"
#include "ui/MainWindowWorld.h"
#include "widgets/FXTarvoMessageBox.h"
#include "world/Frame.h"
#include "world/RenderView.h"
#include "world/WorldPreload.h"

namespace {

using Words = std::vector<std::string>;

// The portal button a shown key stands for on the box's page.
int ButtonOf(FXWorldMoveBox* box, const std::string& key)
{
    for (int i = 0; i < FXWorldMoveBox::kPortalButtons; ++i) {
        FXButtonEx* b = box->portalButton(i);
        if (b->shown() && box->portals()[std::stoul(b->getHelpText())]->key == key)
            return FXWorldMoveBox::ID_PORTAL_FIRST + i;
    }
    return -1;
}

std::string Golden(const char* name) { return (std::filesystem::path(RHM_SESSION_GOLDEN) / name).string(); }

// The names of the calls a move makes, in order: leaving (10031), the warp (10079),
// the place's environment (10135), its staff (10095) and the user's appearance (10025).
Words PlaceCalls(const dialogtest::DialogHarness& h)
{
    Words out;
    for (const auto& c : h.Received())
        if (c.id == 10031 || c.id == 10079 || c.id == 10135 || c.id == 10095 || c.id == 10025) out.push_back(c.name);
    return out;
}

const Words kMoveCalls{"LeaveCurrentPortal", "WarpIntoOutside", "GetPortalEnvironment", "GetRoomStaffInfo",
                       "GetLocalPlayerAppearance"};

class WholeSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogtest::HarnessOptions o;
        o.renderer = true;
        // The two places show world 0, as the sample's own server lines say.
        o.server = [](gameserver::Options& s) {
            std::string error;
            for (const char* line :
                 {"environment 1010100001 world=0 title=Town_Square", "environment 1010100002 world=0 title=Pier"})
                EXPECT_TRUE(gameserver::ReadConfigLine(line, s, error)) << error;
        };
        h = std::make_unique<dialogtest::DialogHarness>(o);
        ASSERT_TRUE(h->LoggedOn()) << h->Failure();
        ASSERT_NE(g_renderView, nullptr);
        // The game's projection, as the renderer set-up makes it, then what the loader
        // thread does before the first move.
        fluPerspective(45.0f, 1.3333334f, -20.0f, -3000.0f);
        PreloadWorldResources();
        InitGameScene(*g_renderView);
        for (FXIcon* icon : g_baseAvatarIcons) EXPECT_NE(icon, nullptr); // the bodies' pictures
        InstallSceneSeams();
        InstallPlaceSeams(h->Client());
        ClearBridgeCommand();
        ResetBridgeFirstWarp();
        // Seven in the morning, whenever the test runs: the game passes keep the game's
        // clock.
        SetGameStartTime(7, 0);
        GetGameContext()->now = GameDateTimeNow();
    }
    void TearDown() override
    {
        SetGameStartTime(-1, 0);
        ClearBridgeCommand();
        ResetBridgeFirstWarp();
        if (h && h->LoggedOn()) {
            // The characters leave the scene that knows them before it goes.
            DestroyGameObjects();
            RemovePlaceSeams();
            RemoveSceneSeams();
        }
        h.reset();
    }

    static Vec3 Standing() { return g_localCharacter ? g_localCharacter->position : Vec3{-1, -1, -1}; }

    // The game of the main windows the tests build by hand.
    RecordingMainWindowGame mainGame;
    std::unique_ptr<dialogtest::DialogHarness> h;
};

TEST_F(WholeSession, StartWarpThenTravelMapMoveEnterThePlaces)
{
    CShellBridgeServices bridge(h->Client());

    // The start warp, as "-auto -pt 0 -pc 1010100001" asks for it: Town Square where
    // the portal list puts it.
    StartupSettings.placeType = 0;
    StartupSettings.placeCode = "1010100001";
    StartupSettings.joinUser = "";
    CStartWarpServices warp(h->Client(), [](const std::string& name, const std::vector<std::string>& args) {
        SetBridgeCommand(std::string_view(name), args);
    });
    ASSERT_EQ(QueueAutoStartWarp(warp), StartWarp::queued);
    EXPECT_EQ(PendingBridgeCommands(),
              (Words{"WarpIntoOutside", "1010100001", "4096.000000", "-3750.000000", "80.000000", "270.000000"}));
    ASSERT_TRUE(ExecuteBridgeCommands(bridge));
    EXPECT_FALSE(HasBridgeCommand());
    EXPECT_EQ(PlaceCalls(*h), kMoveCalls);
    ASSERT_NE(g_loadedWorld, nullptr);
    EXPECT_EQ(g_loadedWorld->WorldNumber(), 0);
    EXPECT_TRUE(PlaceScene().ViewStarted());
    const CYWorld& world = *g_loadedWorld;
    EXPECT_FLOAT_EQ(Standing().x, 4096.0f);
    EXPECT_FLOAT_EQ(Standing().y, -3750.0f);
    // Standing on the plaza, not at the map's height.
    EXPECT_FLOAT_EQ(Standing().z, const_cast<CYWorld&>(world).GetGroundHeight(4096.0f, -3750.0f));
    EXPECT_NEAR(g_localCharacter->azimuth, 270.0f * 3.1415927f / 180.0f, 1e-4f);

    // A second of game passes puts the camera behind the avatar; the frame shows the
    // plaza ahead of it.
    for (int i = 0; i < 20; ++i) {
        h->Pump(1, 50);
        RunGameScenePass();
    }
    EXPECT_EQ(GetGameContext()->now.GetHour(), 7); // the passes keep the game's clock
    InvalidateBackground();
    ASSERT_TRUE(DrawGameScene());
    // The sample textures are JPEG (a level may differ between libjpeg builds) and the
    // renderer keeps five bits a channel.
    EXPECT_TRUE(rhmtest::MatchesReference(h->Frame(), Golden("town_square.png"), {12, 0.002}));

    // The travel map, as the front window opens it, then Harbour Town's Pier.
    auto* box = new FXWorldMoveBox(&h->App(), GetUiString(1064), FXDialogSkin{}, true, nullptr);
    h->App().create();
    box->ChangePage("t0", 0);
    box->show();
    h->Pump();
    const int pier = ButtonOf(box, "t0_pier");
    ASSERT_GE(pier, 0);
    ASSERT_TRUE(h->Click(box, static_cast<FXuint>(pier)));
    ASSERT_TRUE(h->Click(box, FXWorldMoveBox::ID_MOVE));
    h->Pump();
    const Words queued = PendingBridgeCommands();
    ASSERT_GE(queued.size(), 6u);
    EXPECT_EQ(Words(queued.end() - 6, queued.end()),
              (Words{"WarpIntoOutside", "1010100002", "2988.000000", "-5340.000000", "71.000000", "215.000000"}));

    const size_t before = PlaceCalls(*h).size();
    ASSERT_TRUE(ExecuteBridgeCommands(bridge));
    const Words calls = PlaceCalls(*h);
    EXPECT_EQ(Words(calls.begin() + static_cast<long>(before), calls.end()), kMoveCalls);
    EXPECT_FALSE(HasBridgeCommand());
    EXPECT_TRUE(PlaceScene().ViewStarted());
    EXPECT_FLOAT_EQ(Standing().x, 2988.0f);
    EXPECT_FLOAT_EQ(Standing().y, -5340.0f);
    for (const auto& n : h->Notices().notices) ADD_FAILURE() << "notice: " << n.text;
}

// The client core's trace lines go to the debug monitor as "Client Logon" messages
// (the source, a NUL, the text, a NUL); without a monitor they cost nothing.
TEST_F(WholeSession, TheCoresTraceLinesReachTheDebugMonitor)
{
    rhmtest::DebugMonitorListener monitor;
    CProgramNeighbours neighbours;
    rhmnet::CClientNeighbours& before = h->Client().Neighbours();
    h->Client().SetNeighbours(&neighbours);
    // A place no server holds: the core traces the failed preparation of the warp.
    EXPECT_NE(h->Client().WarpIntoAnotherPortal(1, "9999999999", CString("")), 0);
    ASSERT_TRUE(monitor.Listen());
    EXPECT_NE(h->Client().WarpIntoAnotherPortal(1, "9999999999", CString("")), 0);
    h->Client().SetNeighbours(&before);

    const std::vector<std::string> lines = monitor.AllReceived();
    ASSERT_FALSE(lines.empty());
    const std::string source("Client Logon\0", 13);
    bool failure = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.substr(0, source.size()), source) << line;
        EXPECT_EQ(line.back(), '\0') << line;
        failure = failure || line.find("CRHMClient::PreProcessWarp failure..at ") == source.size();
    }
    EXPECT_TRUE(failure) << "no line of the failed warp";
}

TEST_F(WholeSession, NoticesGoToTheMainWindowsBoxesOnceTheViewHasStarted)
{
    CShellBridgeServices bridge(h->Client());
    CGameShell shell(true);
    CProgramNeighbours neighbours;
    // Every way the program shows a system notice, and the connection notice.
    const std::vector<std::function<void(const char*)>> systemNotices{
        [](const char* t) { ShowSystemNotice(t); },
        [&](const char* t) { shell.ShowSystemNotice(t); },
        [&](const char* t) { bridge.ShowSystemNotice(t); },
        [&](const char* t) { neighbours.ShowSystemNotice(t); },
    };
    // Before any place: plain boxes, even with a main window.
    auto* window = new FXTarvoMainWindow(&h->App());
    h->App().create();
    g_mainWindow = window;
    for (const auto& show : systemNotices) show("early");
    ShowConnectionNotice("early lost");
    EXPECT_EQ(h->Notices().notices.size(), systemNotices.size() + 1);
    EXPECT_FALSE(window->GetInfoNoticeBox()->shown());
    EXPECT_FALSE(window->GetFatalNoticeBox()->shown());
    h->Notices().notices.clear();

    SetBridgeCommand(std::string_view("WarpIntoOutside"), {"1010100001", "4096", "-3750", "80", "270"});
    ASSERT_TRUE(ExecuteBridgeCommands(bridge));
    ASSERT_TRUE(PlaceScene().FrameCallbackSet());
    h->Pump(); // the view's first frame (which opens the beginner's tip)
    for (const auto& show : systemNotices) {
        show("busy");
        FXTarvoMessageBox* info = window->GetInfoNoticeBox();
        EXPECT_TRUE(info->shown());
        EXPECT_EQ(info->GetText(), "busy");
        EXPECT_TRUE(h->App().isModal(info));
        ASSERT_TRUE(h->Click(info, FXTarvoMessageBox::ID_FIRST_BUTTON));
        EXPECT_FALSE(info->shown());
    }
    ShowConnectionNotice("lost");
    ShowConnectionNotice("again"); // one box: the first text stays
    EXPECT_TRUE(window->GetFatalNoticeBox()->shown());
    EXPECT_EQ(window->GetFatalNoticeBox()->GetText(), "lost");
    EXPECT_TRUE(h->App().isModal(window->GetFatalNoticeBox()));
    for (const auto& n : h->Notices().notices) ADD_FAILURE() << "plain box: " << n.text;

    g_mainWindow = nullptr;
    DeleteAllMessageBoxes();
    delete window;
    ResetMessageBoxPictures();
}

} // namespace

namespace {

bool Pressed(FXCharacterEditDialog* editor, FXuint id) { return editor->GetButton(id)->getState() == STATE_DOWN; }

// Which kind of world each change entered, in order.
Words WorldKinds(const RecordingWorldHost& steps)
{
    Words kinds;
    for (const std::string& c : steps.calls)
        if (c == "outdoor" || c == "indoor") kinds.push_back(c);
    return kinds;
}

} // namespace

// "SetPlayerAppearance" through the program's bridge: the server lets the user leave,
// the main window and its dialogs go, the editor opens on an empty stage with the man,
// white skin and size 3. A slot filled through the slot operations (nothing in the game
// fills one) shows its figure on the stage, which follows the sex, skin and size
// buttons and turns when the stage is clicked. The saved answer opens the program's
// travel box on "z0", and the move from there puts the editor away and the main
// window back. Every world change tells the main window the world's kind.
TEST_F(WholeSession, TheCharacterEditorOpensByBridgeCommandAndLeadsBackThroughTheTravelBox)
{
    CShellBridgeServices bridge(h->Client());
    auto* window = new FXTarvoMainWindow(&h->App());
    h->App().create();
    g_mainWindow = window;
    window->show();
    // The program's steps of a world change, recording which kind of world each entered.
    CMainWindowWorldSteps programSteps;
    RecordingWorldHost worldSteps;
    worldSteps.window = &programSteps;
    SetWorldMainWindow(&worldSteps);
    CProgramFurnitureHost furniture(h->Client(), &h->App());
    const rhmtest::InstalledSeam<IFurnitureHost> installed(&SetFurnitureHost, &furniture);
    SdlInput input(*h);
    ASSERT_TRUE(input.Ok());

    SetBridgeCommand(std::string_view("WarpIntoOutside"), {"1010100001", "4096", "-3750", "80", "270"});
    ASSERT_TRUE(ExecuteBridgeCommands(bridge));
    EXPECT_EQ(WorldKinds(worldSteps), (Words{"outdoor"}));
    EXPECT_TRUE(window->GetChatBar()->shown());
    // An open dialog of the main window goes with it.
    window->GetProfileBox()->show();

    SetBridgeCommand(kBridgeSetPlayerAppearance, {});
    ASSERT_TRUE(ExecuteBridgeCommands(bridge));
    EXPECT_EQ(h->Received().back().name, "LeaveCurrentPortal");
    FXCharacterEditDialog* editor = window->GetCharacterEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->shown());
    EXPECT_TRUE(PlaceScene().CharacterEditDialogShown());
    EXPECT_FALSE(window->shown());
    EXPECT_FALSE(window->GetProfileBox()->shown());
    EXPECT_TRUE(Pressed(editor, FXCharacterEditDialog::ID_MAN));
    EXPECT_TRUE(Pressed(editor, FXCharacterEditDialog::ID_WHITE));
    EXPECT_EQ(editor->BodySlider()->getValue(), 3);
    auto& stage = dynamic_cast<CProgramCharacterStage&>(editor->Stage());
    // Escape asks whether to quit (the main window's exit box); No stays in the editor.
    input.Key(SDLK_ESCAPE);
    FXTarvoMessageBox* exitBox = window->GetExitBox();
    ASSERT_TRUE(exitBox->shown());
    ASSERT_TRUE(h->Click(exitBox, FXTarvoMessageBox::ID_SECOND_BUTTON));
    h->Pump();
    EXPECT_FALSE(exitBox->shown());
    EXPECT_TRUE(editor->shown());

    // The empty stage: the world's frame is cleared away, nothing stands on it.
    ASSERT_TRUE(DrawGameScene());
    const rhmtest::RgbImage empty = h->Frame(60, 80, 680, 340);
    EXPECT_TRUE(std::all_of(empty.rgb.begin(), empty.rgb.end(), [](std::uint8_t v) { return v == 0; }));

    // A man in the sample's coat and hat, white, size 3, facing the camera.
    const auto coat = static_cast<DWORD>(FindItemIdByName(sampledata::SampleItemName("m_coat01").c_str())),
               hat = static_cast<DWORD>(FindItemIdByName(sampledata::SampleItemName("m_hat01").c_str()));
    editor->SetSlot(0, nullptr, "Tom", 0, {0, 0, coat, 0, 0, hat}, 0, 3);
    editor->SelectSlot(0);
    ASSERT_NE(stage.Preview(0), nullptr);
    EXPECT_EQ(editor->NameField()->getText(), "Tom");
    ASSERT_TRUE(DrawGameScene());
    EXPECT_TRUE(rhmtest::MatchesReference(h->Frame(), Golden("character_editor_man.png"), {12, 0.002}));

    // The woman's body, black skin, size 5: a new figure without the man's dress, and
    // each choice drawn at once.
    const auto stageFrame = [&] {
        EXPECT_TRUE(DrawGameScene());
        return h->Frame(40, 60, 720, 370).rgb;
    };
    std::vector<std::vector<std::uint8_t>> shown{stageFrame()};
    ASSERT_TRUE(h->Click(editor, FXCharacterEditDialog::ID_WOMAN));
    shown.push_back(stageFrame());
    ASSERT_TRUE(h->Click(editor, FXCharacterEditDialog::ID_BLACK));
    shown.push_back(stageFrame());
    ASSERT_TRUE(h->Slide(editor->BodySlider(), 5));
    shown.push_back(stageFrame());
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << "choice " << i;
    ASSERT_NE(stage.Preview(0), nullptr);
    EXPECT_EQ(stage.Preview(0)->body, 1);
    EXPECT_EQ(stage.Preview(0)->skinType, 2);
    EXPECT_EQ(stage.Preview(0)->bodySize, 5);
    EXPECT_TRUE(Pressed(editor, FXCharacterEditDialog::ID_WOMAN));
    EXPECT_TRUE(Pressed(editor, FXCharacterEditDialog::ID_BLACK));
    ASSERT_TRUE(DrawGameScene());
    EXPECT_TRUE(rhmtest::MatchesReference(h->Frame(), Golden("character_editor_woman.png"), {12, 0.002}));

    // A click on the figure starts the turntable: a twentieth of a radian each tenth
    // of a second; a click beside the stage does nothing.
    input.Button(100, 200, true);
    input.Button(100, 200, false);
    EXPECT_FALSE(editor->Turning());
    input.Button(320, 200, true);
    input.Button(320, 200, false);
    EXPECT_TRUE(editor->Turning());
    for (int i = 0; i < 4; ++i) {
        GetGameContext()->gameTime += 0.11f;
        h->Frame();
    }
    EXPECT_NEAR(stage.Preview(0)->azimuth, 0.2f, 1e-4f);

    // Saved: the box, then the travel box on the zone page.
    ASSERT_TRUE(h->Click(editor, FXCharacterEditDialog::ID_SAVE));
    h->Pump();
    ASSERT_TRUE(editor->SavedBox()->shown());
    EXPECT_TRUE(h->App().isModal(editor->SavedBox()));
    ASSERT_TRUE(h->Click(editor->SavedBox(), FXTarvoMessageBox::ID_FIRST_BUTTON));
    h->Pump();
    FXWorldMoveBox* travel = furniture.TravelBox();
    ASSERT_NE(travel, nullptr);
    EXPECT_TRUE(travel->shown());
    EXPECT_EQ(travel->currentPage(), "z0");

    // The move: the editor goes with its preview, the main window comes back.
    travel->ChangePage("t0", 0);
    h->Pump();
    const int pier = ButtonOf(travel, "t0_pier");
    ASSERT_GE(pier, 0);
    ASSERT_TRUE(h->Click(travel, static_cast<FXuint>(pier)));
    ASSERT_TRUE(h->Click(travel, FXWorldMoveBox::ID_MOVE));
    ASSERT_TRUE(ExecuteBridgeCommands(bridge));
    EXPECT_FALSE(editor->shown());
    EXPECT_EQ(stage.Preview(0), nullptr);
    EXPECT_EQ(editor->CurrentSlot(), -1);
    EXPECT_TRUE(window->shown());
    EXPECT_EQ(WorldKinds(worldSteps), (Words{"outdoor", "outdoor"}));

    // A room is indoors.
    g_loadedWorld->ChangeWorld(10001, 12345);
    EXPECT_EQ(WorldKinds(worldSteps), (Words{"outdoor", "outdoor", "indoor"}));
    for (const auto& n : h->Notices().notices) ADD_FAILURE() << "notice: " << n.text;

    SetWorldMainWindow(nullptr);
    g_mainWindow = nullptr;
    DeleteAllMessageBoxes();
    delete window;
    ResetMessageBoxPictures();
}

namespace {

// The program's scene and neighbours answer from the main window, the world and the
// background depth, not with a fixed value: the bar's buttons follow the place kind,
// the camera box's zoom and the request lock reach the scene, a warp sends the place
// it leaves, and only a box behind the background counts as hidden.
TEST_F(WholeSession, TheProgramsSceneAnswersFromTheWindowTheWorldAndTheBackground)
{
    CShellBridgeServices bridge(h->Client());
    auto* window = new FXTarvoMainWindow(&h->App());
    h->App().create();
    g_mainWindow = window;
    SetBridgeCommand(std::string_view("WarpIntoOutside"), {"1010100001", "4096", "-3750", "80", "270"});
    ASSERT_TRUE(ExecuteBridgeCommands(bridge));

    IPlaceScene& scene = PlaceScene();
    struct ButtonCase {
        bool outdoors;
        bool map, light;
    };
    for (const ButtonCase c : {ButtonCase{true, true, false}, ButtonCase{false, false, true}}) {
        SCOPED_TRACE(c.outdoors ? "outdoors" : "room");
        scene.SetMapButton(c.outdoors);
        scene.SetRoomLightButton(!c.outdoors);
        EXPECT_EQ(window->GetMapButton()->shown(), c.map);
        EXPECT_EQ(window->GetMapButton()->isEnabled(), c.map);
        EXPECT_EQ(window->GetHomeLightButton()->shown(), c.light);
        EXPECT_EQ(window->GetHomeLightButton()->isEnabled(), c.light);
    }
    EXPECT_EQ(scene.CameraBoxZoomLevel(), window->GetCameraBox()->zoomLevel());
    window->SetWaiting(true);
    EXPECT_TRUE(scene.BridgeBlocked());
    window->SetWaiting(false);
    EXPECT_FALSE(scene.BridgeBlocked());

    // The warp's origin is the square's own code.
    const rhmnet::WorldPlace place = CProgramNeighbours().CurrentPlace();
    EXPECT_TRUE(place.inWorld);
    EXPECT_EQ(place.worldNumber, 0);
    EXPECT_EQ(place.placeCode, 1010100001);

    // After a drawn frame: the avatar stands in sight; the same box sunk deep under the
    // plaza lies behind the ground.
    for (int i = 0; i < 10; ++i) {
        h->Pump(1, 50);
        RunGameScenePass();
    }
    InvalidateBackground();
    ASSERT_TRUE(DrawGameScene());
    const Vec3 at = Standing();
    const OrientedBox standing{{at.x - 20, at.y - 20, at.z}, {40, 0, 0}, {0, 40, 0}, {0, 0, 150}};
    const OrientedBox buried{{at.x - 20, at.y - 20, at.z - 300}, {40, 0, 0}, {0, 40, 0}, {0, 0, 100}};
    EXPECT_FALSE(scene.PassesBackgroundDepthTest(standing));
    EXPECT_TRUE(scene.PassesBackgroundDepthTest(buried));
    EXPECT_FALSE(g_localCharacter->flags & kCharInView) << "the camera may turn while the avatar is in sight";

    g_mainWindow = nullptr;
    DeleteAllMessageBoxes();
    delete window;
    ResetMessageBoxPictures();
}

// The program's scene answers about the characters from the characters themselves: the
// local one where it stands and how it faces, its body, skin and dress slots, its place
// on the screen, and the sound front-end's names.
TEST_F(WholeSession, TheProgramsSceneAnswersAboutTheCharactersFromThemselves)
{
    CShellBridgeServices bridge(h->Client());
    SetBridgeCommand(std::string_view("WarpIntoOutside"), {"1010100001", "4096", "-3750", "80", "270"});
    ASSERT_TRUE(ExecuteBridgeCommands(bridge));
    IPlaceScene& scene = PlaceScene();
    CYLocalCharacter* me = g_localCharacter;
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(scene.HasLocalCharacter());

    me->azimuth = 1.25f;
    me->flags |= kCharOnGround;
    EXPECT_FLOAT_EQ(scene.LocalPosition().x, Standing().x);
    EXPECT_FLOAT_EQ(scene.LocalPosition().y, Standing().y);
    EXPECT_FLOAT_EQ(scene.LocalAzimuth(), 1.25f);
    EXPECT_EQ(scene.LocalFlags(), me->flags);
    EXPECT_EQ(scene.AvatarSex(*me), me->body);
    for (int slot = 0; slot < 12; ++slot) {
        SCOPED_TRACE(slot);
        const CYDressItemObject* worn = me->DressAt(slot);
        EXPECT_EQ(scene.HasWornItem(*me, slot), worn != nullptr);
        EXPECT_EQ(scene.WornItemFlags(*me, slot), worn ? static_cast<DWORD>(worn->dressFlags) : 0u);
    }

    // Only the three skins exist: another type leaves the skin as it was.
    struct SkinCase {
        LONG type, shown;
    };
    for (const SkinCase c : {SkinCase{2, 2}, SkinCase{3, 2}, SkinCase{-1, 2}, SkinCase{0, 0}}) {
        scene.SetAvatarSkin(*me, c.type);
        EXPECT_EQ(me->skinType, c.shown) << "type " << c.type;
    }

    // After drawn frames the avatar stands on the screen.
    for (int i = 0; i < 10; ++i) {
        h->Pump(1, 50);
        RunGameScenePass();
    }
    ASSERT_TRUE(DrawGameScene());
    int x = -1, y = -1;
    const Vec3 at = Standing();
    ASSERT_TRUE(scene.ProjectToScreen({at.x, at.y, at.z + 80}, x, y));
    EXPECT_TRUE(x >= 0 && x < 800 && y >= 0 && y < 600) << x << "," << y;

    EXPECT_EQ(scene.SoundIdByName("s_rain_0"), 9);
    EXPECT_EQ(scene.SoundIdByName("S_NOPE"), -1);
}

} // namespace
