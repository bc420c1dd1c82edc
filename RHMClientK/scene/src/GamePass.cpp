#include "scene/GamePass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/Collision.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/LogonProcedure.h"
#include "app/SoundFrontEnd.h"
#include "objects/ActionTable.h"
#include "objects/Camera.h"
#include "objects/CameraControl.h"
#include "objects/CharacterScene.h"
#include "objects/FurnitureObject.h"
#include "objects/GameObjects.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "objects/LocalCharacter.h"
#include "objects/LocalServices.h"
#include "objects/NPCharacter.h"
#include "objects/ObjectReplicas.h"
#include "objects/OtherPlayers.h"
#include "objects/PlaceScene.h"
#include "objects/TreeTable.h"
#include "platform/Clock.h"
#include "platform/Seam.h"
#include "platform/Trace.h"
#include "radedoziraze/EOClientBase.h"
#include "replica/ArrivalSpots.h"
#include "replica/EOClient.h"
#include "replica/Furniture.h"
#include "replica/Players.h"
#include "scene/ItemFiles.h"
#include "scene/World.h"
#include "world/AnimationPack.h"
#include "world/Animator.h"
#include "world/GraphicObject.h"
#include "world/InterfaceIcons.h"
#include "world/RenderView.h"
#include "world/ZMeshObject.h"

using in_stage_client::Merchant;
using in_stage_client::PlayerCast;
using in_stage_client::PlayerPrivData;

namespace {

constexpr LONG kFishTug = 56;
GamePassClock g_clock = nullptr;
RenderViewCameraScene g_cameraScene;
IWorldServerCalls* g_worldServerCalls = nullptr;
IWorldMainWindow* g_worldMainWindow = nullptr;

float Now() { return g_clock ? g_clock() : GameSeconds(); }

// Set when the local avatar was put at a place's entry, until a pass with the own cast
// has looked who stands there.
bool g_arrivalToCheck = false;
// For a while after that look: players arriving in the same moment were not seen by it,
// and may show up on the very spot. Of two such, the later connection steps aside.
constexpr float kArrivalWatchSeconds = 5.0f;
struct ArrivalWatch {
    float until = 0;
    Vec3 spot{};
    std::vector<DWORD> seen; // the players standing somewhere at the look
};
ArrivalWatch g_arrivalWatch;

void DeleteCharacter(CYCharacter* c);

// What the world asks of the avatar and the camera: the local character is put where
// a place is entered.
class GameWorldHost : public IWorldHost {
public:
    void SetAvatarPosition(const Vec3& p) override
    {
        if (CYLocalCharacter* c = g_localCharacter) {
            c->position = c->previousPosition = p;
            if (c->entity) c->entity->origin = p;
            ArrivedAtEntry();
        }
    }
    void SetAvatarWalkTarget(const Vec3& p) override
    {
        if (g_localCharacter) g_localCharacter->moveTarget = p;
    }
    void SetAvatarAzimuth(float a) override
    {
        if (g_localCharacter) g_localCharacter->azimuth = a;
    }
    void ResetCameraView() override { ::ResetCameraView(false, false); }
    // An entry portal's own view of the place.
    void SetCameraEyeAndTarget(const Vec3& eye, const Vec3& target) override
    {
        if (CYCamera* camera = g_camera) {
            camera->SetFrom(eye);
            camera->SetAt(target);
        }
    }
    // The merchants' characters go with the old place; the next pass makes the new ones.
    void ClearMerchantScenes() override
    {
        for (auto& [id, m] : g_merchantCharacters) DeleteCharacter(m);
        g_merchantCharacters.clear();
    }
    LONG AccountWord() override { return g_logonRecord.accountMode; }
    void ResetIdleTimer() override
    {
        if (g_localCharacter) g_localCharacter->ResetIdleTimer();
    }
    void LeaveFurnitureIfOn(CYBaseObject* o) override
    {
        if (g_localCharacter && o && g_localCharacter->seat == o) g_localCharacter->LeaveFurniture();
    }
    // What a storage holds and what a vase carries, as the server replicates them.
    bool FindReplicatedFurniture(DWORD id, ReplicatedFurnitureInfo& out) override
    {
        const in_stage_client::Furniture* f = ::FindReplicatedFurniture(id);
        if (!f) return false;
        out.containedCount = f->m_contained.value.GetCount();
        out.flowerCount = f->m_noofFlowersInVase.value;
        out.flowerType = f->m_flowerTypeInVase.value;
        return true;
    }
    void SetTreeSeason(LONG value) override { ::SetTreeSeason(value); }
    DWORD PlayEffect(LONG id, float volume) override { return PlaySoundScaled(id, volume, false, false); }
    DWORD PlayMusicTrack(LONG track) override { return PlayEffectScaled(track, true, false); }
    void StopSound(LONG id) override { StopSoundId(id); }
    void SetSoundVolume(LONG handle, float volume, bool music) override { ::SetSoundVolume(handle, volume, music); }

    // The server over the program's connection.
    CString UserName() override { return WorldServerCalls().UserName(); }
    bool GetPlayerPrivilege(const CString& user, DWORD& result, bool& anywhere) override
    {
        result = 0;
        return WorldServerCalls().GetPlayerPrivilege(user, result, anywhere);
    }
    bool PlaceObject(DWORD id, const Vec3& p, float angle, DWORD& result) override
    {
        result = 0;
        return WorldServerCalls().PlaceObject(id, p, angle, result);
    }
    bool MoveItemIntoInventory(DWORD id, const CString& user, DWORD& result) override
    {
        result = 0;
        return WorldServerCalls().MoveItemIntoInventory(id, user, result);
    }
    // What a world change does to the main window, when there is one.
    bool HasMainWindow() override { return WorldMainWindow().HasMainWindow(); }
    void DeselectObject() override { WorldMainWindow().DeselectObject(); }
    void ForgetObject(CYBaseObject* object) override { WorldMainWindow().ForgetObject(object); }
    void ShowNotice(int kind, const char* text) override { WorldMainWindow().ShowNotice(kind, text); }
    void CloseInteriorDialogs() override { WorldMainWindow().CloseInteriorDialogs(); }
    void OnWorldKind(bool outdoor) override { WorldMainWindow().OnWorldKind(outdoor); }
    void ShowChatBar() override { WorldMainWindow().ShowChatBar(); }
    void HideDialogs() override { WorldMainWindow().HideDialogs(); }
};
GameWorldHost g_worldHost;

struct BaseAvatar {
    LONG kind;
    const char* name;
};
constexpr BaseAvatar kBaseAvatars[2] = {{0, "M1_CHARACTER"}, {1, "F1_CHARACTER"}};

void Hide(CYCharacter& c)
{
    if (c.graphic) c.graphic->visible = 0;
}
bool Shown(const CYCharacter& c) { return c.graphic && c.graphic->visible; }

void SetLocal(CYLocalCharacter* c) { g_localCharacter = c; }

// A cast at the origin has not been placed yet: nobody stands there.
bool Placed(PlayerCast& cast)
{
    const C3DVector p = cast.Position().GetPosition();
    return p.x != 0 || p.y != 0 || p.z != 0;
}

// Whether, the local avatar still standing where its arrival settled, a player unseen
// then and of an earlier connection now stands within reach of it: arrived at the same
// moment, and first.
bool ArrivedOnTheSpotBefore(const CYLocalCharacter& local, ReplicatedPlayers& players)
{
    const Vec3& at = local.position;
    if (at.x != g_arrivalWatch.spot.x || at.y != g_arrivalWatch.spot.y) return false;
    for (auto& [owner, cast] : players.casts) {
        if (owner >= players.self || !Placed(*cast)) continue;
        if (std::find(g_arrivalWatch.seen.begin(), g_arrivalWatch.seen.end(), owner) != g_arrivalWatch.seen.end())
            continue;
        const C3DVector p = cast->Position().GetPosition();
        if (std::hypot(p.x - at.x, p.y - at.y) < in_stage_client::kPersonalSpace) return true;
    }
    return false;
}

// The local avatar, just arrived, steps to the nearest spot where nobody and nothing
// of the place (the other players and the merchants, as replicated, and the furniture)
// stands.
void StepAsideFromOthers(CYLocalCharacter& local, ReplicatedPlayers& players)
{
    std::vector<C3DVector> taken;
    const CYWorld* world = g_loadedWorld;
    if (world)
        for (const Vec3& p : world->FurniturePositions()) taken.push_back({p.x, p.y, p.z});
    for (auto& [owner, cast] : players.casts)
        if (owner != players.self && Placed(*cast)) taken.push_back(cast->Position().GetPosition());
    for (const auto& [id, merchant] : players.merchants) taken.push_back(merchant->m_position.value);
    const C3DVector at{local.position.x, local.position.y, local.position.z};
    // Another player arriving in the same moment may not be seen yet: starting the
    // search from this connection's own number sends the two to different spots.
    const C3DVector spot = in_stage_client::FreeSpotNear(at, taken, static_cast<unsigned>(players.self));
    if (spot.x == at.x && spot.y == at.y) return;
    float z = spot.z;
    // Outdoors the ground under the new spot, as at the entry.
    if (world && world->worldNumber < 9999) z = world->GetGroundHeight(spot.x, spot.y);
    local.position = local.previousPosition = local.moveTarget = {spot.x, spot.y, z};
    if (local.entity) local.entity->origin = local.position;
    platform::Trace("qvld: the avatar steps aside to %.0f %.0f %.0f\n", local.position.x, local.position.y,
                    local.position.z);
}

// The socket rates of the statistics line: each counter sampled at most once a second.
struct Rate {
    DWORD lastSample = 0;
    DWORD lastValue = 0;
    DWORD rate = 0;
};
Rate g_rates[4];

void DrawStatistics()
{
    IPlaceScene& scene = PlaceScene();
    DWORD totals[4];
    scene.SocketTotals(totals);
    const DWORD tick = GetTickCount();
    for (int i = 0; i < 4; ++i) {
        if (tick - g_rates[i].lastSample > 1000) {
            g_rates[i].rate = totals[i] - g_rates[i].lastValue;
            g_rates[i].lastValue = totals[i];
            g_rates[i].lastSample = tick;
        }
    }
    char line[200];
    std::snprintf(
        line, sizeof line, "recv bytes/s=%d,recvs/s=%d,send bytes/s=%d,sends/s=%d   People: %d  FPS : %.4f  Ping=%.3f",
        static_cast<int>(g_rates[0].rate), static_cast<int>(g_rates[2].rate), static_cast<int>(g_rates[1].rate),
        static_cast<int>(g_rates[3].rate), g_peopleCount, scene.FramesPerSecond(), scene.PingMilliseconds() * 0.001f);
    ICharacterScene& out = CharacterScene();
    out.DrawDebugText(0, 50, line, 0xFFFFFFFFu);
    if (const CYLocalCharacter* local = g_localCharacter) {
        const Vec3 p = local->DrawPosition();
        std::snprintf(line, sizeof line, "Pos:%.2f %.2f %.2f Az: %.2f", p.x, p.y, p.z,
                      NormalizeRadians(local->azimuth) * 180 / kPi);
        out.DrawDebugText(100, 539, line, 0xFFFFFFFFu);
    }
    if (const CYCamera* camera = g_camera) {
        std::snprintf(line, sizeof line, "Cam From:%.2f %.2f %.2f", camera->eye.x, camera->eye.y, camera->eye.z);
        out.DrawDebugText(350, 528, line, 0xFFFFFFFFu);
        std::snprintf(line, sizeof line, "Cam At:%.2f %.2f %.2f", camera->target.x, camera->target.y, camera->target.z);
        out.DrawDebugText(350, 539, line, 0xFFFFFFFFu);
    }
}

void DeleteCharacter(CYCharacter* c)
{
    if (g_localCharacter && g_localCharacter->facedCharacter == c) g_localCharacter->ReleaseHover();
    delete c;
}

} // namespace

IWorldServerCalls& WorldServerCalls()
{
    return platform::InstalledSeam(g_worldServerCalls, "the world's server calls (SetWorldServerCalls)");
}
void SetWorldServerCalls(IWorldServerCalls* calls) { g_worldServerCalls = calls; }
IWorldMainWindow& WorldMainWindow()
{
    return platform::InstalledSeam(g_worldMainWindow, "the world's main window (SetWorldMainWindow)");
}
void SetWorldMainWindow(IWorldMainWindow* window) { g_worldMainWindow = window; }

void SetGamePassClock(GamePassClock clock) { g_clock = clock; }
GamePassClock CurrentGamePassClock() { return g_clock; }

bool LoadBaseAvatars(CRenderView& rv)
{
    bool all = true;
    for (const BaseAvatar& b : kBaseAvatars) {
        auto* c = new CYCharacter(b.kind, b.name);
        g_baseAvatarModels[b.kind] = c;
        if (!c->LoadBaseModel(b.name, rv) || !c->animator) {
            all = false;
            continue;
        }
        c->animator->Play(0, 0, 0);
        c->animator->speed = 20;
        c->animator->Advance(0.1f);
        c->UpdateBounds(nullptr);
        if (CYNode* root = AsNode(c->graphic)) root->SetScale(g_avatarScale[0], g_avatarScale[1], g_avatarScale[2]);
        // The body's picture for the character editor, kept with the icons.
        g_baseAvatarIcons[b.kind] = LoadInterfaceIcon(b.name, true);
    }
    return all;
}

void InitGameScene(CRenderView& rv)
{
    CYGameContext& ctx = *GetGameContext();
    // Objects are placed in world space; the camera replaces this view on its first move.
    rv.SetMatrix(0, Matrix4x4::Identity());
    Matrix4x4 view = Matrix4x4::Identity();
    MatrixLookAt(view, Vec3{100, 0, 0}, Vec3{0, 0, 0}, Vec3{0, 0, 1});
    rv.SetMatrix(1, view);
    rv.viewportWidth = 800;
    rv.viewportHeight = 600;
    ctx.drawTime = Now();
    rv.SetMatrix(0, Matrix4x4::Identity()); // the objects are placed in world space
    LoadItemTablesIntoIndex(rv);
    LoadItemEffects(&rv);
    new CYWorld(g_worldHost); // files itself in the context
    ctx.drawTime = ctx.prevGameTime = 0;
    ctx.texturePrefix[0] = '\0';
    g_sceneReady = true;
    LoadAnimationList(&rv);
    LoadBaseAvatars(rv);
    ctx.texturePrefix[0] = '\0';
    if (g_baseAvatarModels[0]) {
        auto* local = new CYLocalCharacter(*g_baseAvatarModels[0], true);
        if (local->animator) local->animator->Advance(0.1f);
        if (CYNode* root = AsNode(local->graphic)) {
            root->SetScale(g_avatarScale[0], g_avatarScale[1], g_avatarScale[2]);
            root->SetPosition(0, 0, 0);
        }
        local->castsShadow = 1;
        local->position = local->previousPosition = {4340, -2980, 130};
        if (local->entity) local->entity->origin = local->position;
        SetLocal(local);
    }
    g_camera = new CYCamera({0, -500, 500}, {0, 0, 0}, {0, 0, 1}, &g_cameraScene);
    rv.AddTexture(-1, "cursor", "Interface\\cursor.gif", 0, 0);
    rv.lightLevel = 180.0f / 255.0f;
    FollowLocalCharacter();
    g_itemPointNode = new CYNode("ZItem");
    char name[32];
    std::snprintf(name, sizeof name, "%dZMesh", 360);
    g_itemPointNode->AddChild(new CYASEGraphicObject(name, 360));
}

void MakeLocalCharacter(LONG sex, LONG skin)
{
    CYCharacter* base = g_baseAvatarModels[sex == 2 ? 1 : 0];
    DeleteCharacter(g_localCharacter);
    SetLocal(nullptr);
    if (!base) return;
    auto* local = new CYLocalCharacter(*base, true);
    if (CYNode* root = AsNode(local->graphic)) root->SetScale(g_avatarScale[0], g_avatarScale[1], g_avatarScale[2]);
    local->castsShadow = 1;
    local->skinType = skin >= 0 && skin < 3 ? skin : 0;
    local->ResetNodeFlags();
    SetLocal(local);
}

void UpdateGameFrame()
{
    ReplicatedPlayers players = CollectReplicatedPlayers();
    UpdateGameFrame(players);
}

void UpdateGameFrame(ReplicatedPlayers& players)
{
    CYGameContext& ctx = *GetGameContext();
    ctx.prevGameTime = ctx.gameTime;
    ctx.gameTime = Now();
    if (ctx.prevGameTime == 0) ctx.prevGameTime = ctx.gameTime;
    // While the character editor shows nothing moves; the first pass after it sees a
    // near-zero tick.
    if (PlaceScene().CharacterEditDialogShown()) {
        ctx.prevGameTime = Now();
        return;
    }
    UpdateCharacters(players);
    if (!g_localCharacter || g_localCharacter->currentAction != kFishTug) {
        UpdateMerchants(players);
        // The world's objects (the flocks among them) think on the frame clock.
        if (CYWorld* world = LoadedWorld()) CYBaseObject::ThinkTree(world->firstChild, ctx.drawTime);
        if (CYWorld* world = LoadedWorld()) world->Update();
        FollowLocalCharacter();
    }
    // The game's clock: a start time set for comparing frames runs on from its start.
    ctx.now = GameDateTimeNow();
}

void ArrivedAtEntry()
{
    g_arrivalToCheck = true;
    g_arrivalWatch.until = 0;
}

void UpdateCharacters(ReplicatedPlayers& players)
{
    CYGameContext& ctx = *GetGameContext();
    CYLocalCharacter* local = g_localCharacter;
    if (local) {
        CYBaseObject::ThinkTree(local, ctx.drawTime);
        local->Update();
        local->HandleCollisionEvents();
    }
    if (local && local->currentAction == kFishTug) {
        // Only the replicated state moves during the tug.
        for (auto& [owner, cast] : players.casts) {
            if (owner == players.self) {
                cast->SetActionIndex(kFishTug);
            } else if (auto it = g_playerCharacters.find(owner); it != g_playerCharacters.end()) {
                ApplyPlayerState(*it->second, *cast);
            }
        }
        return;
    }
    for (auto& [owner, c] : g_playerCharacters) {
        CYBaseObject::ThinkTree(c, ctx.drawTime);
        c->Update();
        Hide(*c);
    }
    if (local) Hide(*local);
    g_peopleCount = 0;
    PlayerCast* own = nullptr;
    for (auto& [owner, cast] : players.casts) {
        if (owner == players.self) {
            cast->Position().SetAnnounceThreshold(PlaceScene().PositionAnnounceThreshold());
            if (local) {
                CopyWholeText(local->labelText + 50, 50, cast->GetNickName().c_str());
                local->statusFlags = cast->GetAvatarStatusFlags();
                if (local->graphic) local->graphic->visible = 1;
            }
            own = cast;
            continue;
        }
        ++g_peopleCount;
        CYRemoteCharacter* c = nullptr;
        if (auto it = g_playerCharacters.find(owner); it != g_playerCharacters.end()) c = it->second;
        else c = CreatePlayerCharacter(*cast, owner);
        if (!c) continue;
        ApplyPlayerState(*c, *cast);
        ApplyPlayerLooks(*c, *cast);
    }
    PlayerPrivData* priv = players.ownPrivData;
    if (!own || !priv) return;
    // Players seen in the last pass and gone now lose their characters.
    for (auto it = g_playerCharacters.begin(); it != g_playerCharacters.end();) {
        if (!Shown(*it->second)) {
            DeleteCharacter(it->second);
            it = g_playerCharacters.erase(it);
        } else {
            ++it;
        }
    }
    if (local && g_arrivalToCheck) {
        g_arrivalToCheck = false;
        StepAsideFromOthers(*local, players);
        platform::Trace("qvld: the arrival is settled at %.0f %.0f %.0f\n", local->position.x, local->position.y,
                        local->position.z);
        g_arrivalWatch.until = ctx.drawTime + kArrivalWatchSeconds;
        g_arrivalWatch.spot = local->position;
        g_arrivalWatch.seen.clear();
        for (auto& [owner, cast] : players.casts)
            if (Placed(*cast)) g_arrivalWatch.seen.push_back(owner);
    } else if (local && ctx.drawTime < g_arrivalWatch.until && ArrivedOnTheSpotBefore(*local, players)) {
        g_arrivalWatch.until = 0;
        StepAsideFromOthers(*local, players);
        platform::Trace("qvld: the arrival is settled at %.0f %.0f %.0f\n", local->position.x, local->position.y,
                        local->position.z);
    }
    if (local) {
        ApplyInventory(*priv, *local);
        UpdateFlowerCounts(*priv);
        UpdateSkillCounts(*priv);
        RefreshOpenStorageBoxes();
        UpdateItemSlots(*local);
        UpdateDealBox(players.self);
        local->level = priv->m_level.value;
        AnnounceOwnCast(*own, *local);
    }
}

bool StepFrameClock()
{
    if (!g_sceneReady) return false;
    IPlaceScene& scene = PlaceScene();
    scene.SetFramesPerSecond(static_cast<float>(ComputeFramesPerSecond()));
    if (!scene.ViewStarted()) return false;
    CYGameContext& ctx = *GetGameContext();
    const float now = Now();
    ctx.prevDrawTime = ctx.drawTime;
    ctx.drawTime = now;
    // A long stall never becomes one huge tick.
    if (ctx.prevGameTime == 0 || now - ctx.prevDrawTime > 2.0f) ctx.prevGameTime = ctx.prevDrawTime = now;
    return true;
}

void DrawDynamicObjects(IObjectView& view)
{
    if (!StepFrameClock()) return;
    CYGameContext& ctx = *GetGameContext();
    if (g_localCharacter) g_localCharacter->Draw(view);
    for (auto& [id, merchant] : g_merchantCharacters) merchant->Draw(view);
    CYCharacter* selected = nullptr;
    for (auto& [owner, c] : g_playerCharacters) {
        if (CharacterScene().IsSelected(*c)) {
            selected = c;
            continue;
        }
        c->Draw(view);
    }
    if (selected) selected->Draw(view);
    if (ctx.debugLevel == 0) return;
    if (selected) selected->DrawOverlay(view);
    DrawStatistics();
}

void DestroyGameObjects()
{
    CYGameContext& ctx = *GetGameContext();
    ctx.app = nullptr;
    FreeAnimationList();
    for (auto& [owner, c] : g_playerCharacters) DeleteCharacter(c);
    g_playerCharacters.clear();
    for (auto& [id, m] : g_merchantCharacters) DeleteCharacter(m);
    g_merchantCharacters.clear();
    delete g_localCharacter;
    g_localCharacter = nullptr;
    for (CYCharacter*& base : g_baseAvatarModels) {
        if (base && base->animator) base->animator->FreeAnimations();
        delete base;
        base = nullptr;
    }
    if (CYWorld* world = LoadedWorld()) {
        world->ReleaseGraphics();
        delete world; // the world clears g_loadedWorld
    }
    if (g_itemTemplates.templates) FreeItemTemplates(g_itemTemplates.templates, g_itemTemplates.templateCount);
    // The default dress ids were looked up in the templates just freed.
    ResetDefaultDressIds();
    if (g_camera) {
        delete g_camera;
        g_camera = nullptr;
    }
    delete g_itemPointNode;
    g_itemPointNode = nullptr;
    // The pictures go with the interface icons.
    g_baseAvatarIcons[0] = g_baseAvatarIcons[1] = nullptr;
    g_sceneReady = false;
}
