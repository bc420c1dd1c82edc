/*
 * Connects the place and character code with the client, the main window, the loaded world and the
 * renderer. One place scene and one character scene are made together by CreateProgramScene and
 * kept in two pointers local to these functions. The place scene turns requests into guarded
 * client calls, window boxes or world queries, while the character scene answers ground questions
 * and draws text. RunGameScenePass updates a frame and DrawGameScene presents it. Both look at
 * g_sceneReady and at whether the place's view has started, and drawing also needs an earlier
 * SetFrameCallback.
 */
#include "ProgramScene.h"

#include <tarvofl/tarvofl.h>

#include <cstdio>

#include "GameShell.h"
#include "InGameWindow.h"
#include "app/BridgeCommands.h"
#include "app/Collision.h"
#include "app/FrameChange.h"
#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "core/RHMClient.h"
#include "estate/FXEnvironmentInformationBox.h"
#include "objects/ChatBalloon.h"
#include "objects/LocalCharacter.h"
#include "objects/ObjectReplicas.h"
#include "objects/PlaceEntry.h"
#include "objects/PlaceScene.h"
#include "objects/RenderViewObjectView.h"
#include "platform/Notice.h"
#include "platform/Trace.h"
#include "scene/GamePass.h"
#include "scene/World.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDrawTable.h"
#include "ui/FXTarvoMainWindow.h"
#include "world/Frame.h"
#include "world/RenderView.h"
#include "world/Terrain.h"

namespace {

constexpr SSMACHINEID kSceneNone = SSMACHINEID::None;
// The game window's frame.
constexpr int kScreenWidth = 800, kScreenHeight = 600;

CYWorld* World() { return g_loadedWorld; }

// COLORREF keeps red in its lowest byte, so red and blue change ends and the top byte is dropped:
// 0xFF112233 becomes 0x00332211.
COLORREF ToColorRef(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// Owned here. Both pointers are null before CreateProgramScene and after DestroyProgramScene, and
// the accessors hand them out unchecked.
CProgramPlaceScene* g_place = nullptr;
CProgramCharacterScene* g_characters = nullptr;

} // namespace

// ---- the place ----

bool CProgramPlaceScene::GetPortalEnvironment(PortalEnvironment& env)
{
    // The call fills a fixed buffer, which is copied to placeName even when the call fails. The
    // other fields are written straight into env, so only a true return makes env meaningful.
    CFLString<300> title;
    const RPCRESULT r = CRHMClient::Guarded([&] {
        return m_client.GetPortalEnvironment(kSceneNone, kSceneNone, env.ok, env.world, title, env.kind, env.value,
                                             env.colour, env.further, env.music, env.weather);
    });
    env.placeName = title.c_str();
    return r == RPC_OK;
}

bool CProgramPlaceScene::GetPortalOwner(bool& ok, CString& owner)
{
    return CRHMClient::Guarded([&] { return m_client.GetPortalOwner(kSceneNone, kSceneNone, ok, owner); }) == RPC_OK;
}

bool CProgramPlaceScene::GetRoomStaffInfo(std::vector<std::pair<CString, LONG>>& staff, DWORD& result)
{
    // The answer is gathered in a local list, so a failed call leaves the caller's staff and the
    // client's m_roomStaffValue as they were. Only result is handed directly to the call.
    std::vector<CNameLongRec> list;
    short grade = 0;
    if (CRHMClient::Guarded([&] { return m_client.GetRoomStaffInfo(kSceneNone, kSceneNone, list, grade, result); }) !=
        RPC_OK)
        return false;
    m_client.m_roomStaffValue = grade;
    staff.clear();
    for (const CNameLongRec& r : list) staff.emplace_back(r.name, r.value);
    return true;
}

bool CProgramPlaceScene::GetLocalPlayerAppearance(DWORD& result, CString& text, LONG& sex, LONG& skin,
                                                  std::vector<LONG>& items)
{
    // The caller's items go in with the call and are copied back afterwards, whatever the call
    // returned.
    LongList values = items;
    const RPCRESULT r = CRHMClient::Guarded([&] {
        return m_client.GetLocalPlayerAppearance(kSceneNone, kSceneNone, UserId(), result, text, sex, skin, values);
    });
    items = values;
    return r == RPC_OK;
}

CString CProgramPlaceScene::UserId() const { return m_client.m_userName; }

bool CProgramPlaceScene::CanWarpInto(int type, const char* place) { return m_client.CanWarpInto(type, place); }

void CProgramPlaceScene::QueueWarpIntoOutside(const char* place, const char* x, const char* y, const char* z,
                                              const char* a)
{
    // The coordinates stay text here. The order place, x, y, z, a is the order in which the
    // command carries them.
    SetBridgeCommand(std::string_view("WarpIntoOutside"), {place, x, y, z, a});
}

bool CProgramPlaceScene::HasMainWindow() const { return OpenMainWindow() != nullptr; }

// The main window's own boxes: they wait for their answer inside the game loop, which
// goes on (the connection box's OK ends the game). Without the main window, a plain box.
void CProgramPlaceScene::ShowConnectionErrorBox(const char* text)
{
    if (FXTarvoMainWindow* main = g_mainWindow) main->ShowConnectionErrorBox(text ? text : "");
    else MessageBoxA(nullptr, text, "Message...", MB_OK);
}

void CProgramPlaceScene::ShowInfoNotice(const char* text)
{
    if (FXTarvoMainWindow* main = g_mainWindow) main->ShowInfoNotice(text ? text : "");
    else MessageBoxA(nullptr, text, "Message...", MB_OK);
}

void CProgramPlaceScene::SetFrameCallback(bool interfaceOnly)
{
    // DrawGameScene presents nothing unless this flag is set. interfaceOnly then picks the
    // presentation without the background.
    m_frameCallback = true;
    m_interfaceOnly = interfaceOnly;
}

void CProgramPlaceScene::DestroyGameWindow() { RequestGameQuit(); }
void CProgramPlaceScene::StopClient() { m_client.Stop(); }

void CProgramPlaceScene::Trace(const char* text) { platform::Trace("%s", text); }

void CProgramPlaceScene::TraceWorld(TraceQuery& query)
{
    CYWorld* world = World();
    // Without a world or a render view the query stays as the caller filled it, so it must already
    // hold a usable answer for that case.
    if (!world || !g_renderView) return;
    RenderViewObjectView view(*g_renderView);
    world->TraceTest(query, view);
}

Vec3 CProgramPlaceScene::TerrainNormal(float x, float y) const
{
    // Straight up is the answer while no world is loaded.
    Vec3 n{0, 0, 1};
    if (World()) GetTerrainNormal(x, y, n);
    return n;
}

void CProgramPlaceScene::PlaySoundEffect(LONG id) { PlayEffectScaled(id, false, false); }
float CProgramPlaceScene::FramesPerSecond() const { return m_client.m_framesPerSecond; }
void CProgramPlaceScene::SetFramesPerSecond(float fps) { m_client.m_framesPerSecond = fps; }
float CProgramPlaceScene::PositionAnnounceThreshold() const { return m_client.m_positionAnnounceThreshold; }

void CProgramPlaceScene::RefreshLocalBodySize(bool indoors)
{
    // The size is handed back unchanged; what this call passes on is the second argument, which is
    // the opposite of indoors.
    if (CYLocalCharacter* c = g_localCharacter) c->SetBodySize(c->bodySize, !indoors);
}

void CProgramPlaceScene::PlaceLocalCharacterAtEntry()
{
    // The base class places the character first, because the ground height below is looked up at
    // the x and y it has set. Worlds numbered 9999 and above skip that lookup and keep the z they
    // were given.
    WorldPlaceScene::PlaceLocalCharacterAtEntry();
    if (CYLocalCharacter* c = g_localCharacter) {
        // Standing on the ground where the place is entered.
        if (CYWorld* world = World(); world && world->worldNumber < 9999)
            c->position.z = world->GetGroundHeight(c->position.x, c->position.y);
        // Copied after z is final, so the previous and current positions agree and the entry does
        // not look like a movement. Clearing the walk and run flags drops a target chosen before
        // the entry.
        c->previousPosition = c->position;
        c->flags &= ~static_cast<DWORD>(kCharWalkToTarget | kCharRunToTarget);
        platform::Trace("qvld: the avatar stands at %.0f %.0f %.0f\n", c->position.x, c->position.y, c->position.z);
    }
}

// ---- the characters' ground and labels ----

bool CProgramCharacterScene::IsWater(float x, float y) const
{
    const CYWorld* world = World();
    // Worlds numbered 9999 and above count as having no water, and GroundHeight gives 0 for them,
    // as both do when no world is loaded.
    return world && world->worldNumber < 9999 && world->IsWaterTile(world->GetCellValue(x, y));
}

float CProgramCharacterScene::GroundHeight(float x, float y) const
{
    const CYWorld* world = World();
    return world && world->worldNumber < 9999 ? world->GetGroundHeight(x, y) : 0.0f;
}

CYBaseObject* CProgramCharacterScene::WorldObject() const { return World(); }

LONG CProgramCharacterScene::WorldNumber() const
{
    const CYWorld* world = World();
    return world ? world->worldNumber : 0;
}

// Name labels take the drawing bridge's colours and text effects (900 shadowed, 916
// on a background too); the renderer's own text styles know neither and draw nothing.
void CProgramCharacterScene::DrawLabel(const char* text, int x, int y, DWORD colour, DWORD outline, int style)
{
    const drawingfuncs_s& t = fxDrawTable();
    // These two table entries are indispensable. The other entries used below are optional, and
    // each is tested before its call.
    if (!text || !t.drawTextEffect || !t.setForeground) return;
    const int n = static_cast<int>(std::strlen(text));
    if (n <= 0) return;
    if (t.setTextFont) {
        FXApp* app = GetGameContext()->app;
        t.setTextFont(app ? app->getNormalFont() : nullptr);
    }
    // Labels are placed on the whole screen: the origin and the clip the toolkit's last
    // drawn window left behind (a dialog's, say) would move or cut them.
    FXPoint32 origin;
    // If the table cannot report its origin, the default point is what gets restored at the end.
    if (t.get2DOrigin) t.get2DOrigin(&origin);
    const FXPoint32 screen;
    if (t.set2DOrigin) t.set2DOrigin(&screen);
    // The corners are inclusive, hence 799 and 599 for an 800 by 600 screen.
    if (t.setClipRectangle) t.setClipRectangle(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    // The outline goes first so that the text covers it. For x = 100 it is drawn at 99 and 101
    // with style 0, then the text at 100 with its own style. An outline of 0 means none.
    if (outline) {
        t.setForeground(outline);
        for (int dx : {-1, 1}) t.drawTextEffect(x + dx, y, text, n, 0);
    }
    t.setForeground(colour);
    t.drawTextEffect(x, y, text, n, style);
    // Only the origin is put back; the clip stays at the whole screen.
    if (t.set2DOrigin) t.set2DOrigin(&origin);
}

void CProgramCharacterScene::DrawDebugText(int x, int y, const char* text, DWORD colour)
{
    if (!text) return;
    // This text goes through the renderer's own calls, which take a COLORREF, unlike the labels,
    // whose colours are passed on unconverted.
    flsetForeground(ToColorRef(colour));
    fldrawText(x, y, text, static_cast<int>(std::strlen(text)));
}

void CreateProgramScene(CRHMClient& client)
{
    // The scene works on the client it is given, so the client must outlive it. The pointers are
    // overwritten without a delete, so each creation needs its DestroyProgramScene before the
    // next.
    g_place = new CProgramPlaceScene(client);
    g_characters = new CProgramCharacterScene;
}

void DestroyProgramScene()
{
    // RemovePlaceSeams unhooks both scenes before calling this, so that nobody is left with a
    // pointer to a deleted one. Deleting null does nothing, so a repeated call is harmless.
    delete g_characters;
    delete g_place;
    g_characters = nullptr;
    g_place = nullptr;
}

CProgramPlaceScene* ProgramPlaceScene() { return g_place; }
CProgramCharacterScene* ProgramCharacterScene() { return g_characters; }

bool GameSceneRunning() { return g_sceneReady && g_place && g_place->ViewStarted(); }

void RunGameScenePass()
{
    // Only the world's update depends on a running scene. The in-game window is refreshed and the
    // frame marked as changed on every pass.
    if (g_sceneReady && g_place && g_place->ViewStarted()) UpdateGameFrame();
    RefreshInGameWindow();
    MarkFrameChanged();
}

bool DrawGameScene()
{
    // False tells the caller that nothing was presented. g_place is tested before its methods are
    // used.
    if (!g_sceneReady || !g_place || !g_place->ViewStarted() || !g_place->FrameCallbackSet()) return false;
    if (g_place->InterfaceOnly()) PresentFrameNoBackground();
    else PresentFrame();
    return true;
}

void CProgramPlaceScene::FillEnvironmentBox(const char* owner, LONG light, LONG saturation, LONG special, BYTE red,
                                            BYTE green, BYTE blue, DWORD music)
{
    FXTarvoMainWindow* window = FXTarvoMainWindow::Instance();
    // The values are dropped when the window or its box does not exist. The argument before music
    // is always 0 here.
    if (window && window->GetEnvironmentBox())
        window->GetEnvironmentBox()->SetEnvironment(owner, light, saturation, special, red, green, blue, 0, music);
}
