// Switching the scene between worlds and rooms, putting objects down and taking them
// back through the server, placing the avatar after a change, and the ground
// questions of the avatars.
#include "platform/Trace.h"
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cmath>

#include "app/ErrorBox.h"
#include "app/SoundFrontEnd.h"
#include "objects/ItemObject.h"
#include "objects/TreeTable.h"
#include "radedoziraze/KWException.h"
#include "scene/Block.h"
#include "scene/World.h"
#include "tarvofox/FXObject.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"
#include "world/Terrain.h"

LONG g_fogStart = 0;
float g_fogDensity = 0;
float g_fogColour[3] = {};

namespace {

// Set once an object is placed and cleared when it is taken back. PlaceObject asks the server only
// while it is clear and the local-only bit is clear too.
constexpr DWORD kFlagPlaced = 0x4;
// Objects with this bit are part of the background, which is invalidated when they are put down or
// taken up.
constexpr DWORD kFlagStatic = 0x8;
constexpr DWORD kFlagLocalOnly = 0x8000000;
constexpr LONG kPlaceSound = 55;
constexpr LONG kScaledItem = 0xC010A;
constexpr unsigned kFogDensity = 2914, kFogStart = 2915;
constexpr DWORD kPrivilegeAnswered = 2;

// The unsigned comparison makes a negative number count as not outdoor. OutdoorOrLast differs only
// in including kRoomWorldStart itself.
bool Outdoor(LONG n) { return static_cast<DWORD>(n) < static_cast<DWORD>(kRoomWorldStart); }
bool OutdoorOrLast(LONG n) { return static_cast<DWORD>(n) <= static_cast<DWORD>(kRoomWorldStart); }

LONG PlaceTwinkleCount(LONG itemId, bool& invalidate)
{
    // Only the low 16 bits choose the count: 0xC0004 gives 4, so 300 particles and a new
    // background, while 0xC0005 gives 40.
    const LONG n = itemId & 0xFFFF;
    invalidate = n == 1 || n == 4 || n == 9;
    if (invalidate) return 300;
    if (n == 2 || n == 5 || n == 10 || n == 12) return 40;
    return 20;
}

// Prefers the node's position over the entity's origin and answers zero when the object has
// neither.
Vec3 NodePosition(const CYBaseObject& o)
{
    if (o.graphic && o.graphic->IsKindOf(kGraphicNode))
        return static_cast<const CYNode*>(o.graphic)->transform.position;
    return o.entity ? o.entity->origin : Vec3{};
}

} // namespace

void AttachLampEmitters(CYItemObject& lamp);

// ---- world change -------------------------------------------------------------------

void CYWorld::ChangeWorld(LONG n, LONG code)
{
    placeCode = code;
    // Tests the number of the world being left, so it must run before worldNumber is overwritten.
    if (OutdoorOrLast(worldNumber) && block) block->firstChild = nullptr; // forgotten, not deleted
    block = nullptr;
    worldNumber = n;

    IWorldHost& host = Host();
    if (host.HasMainWindow()) {
        // The selection is dropped before the objects are deleted below, so it cannot outlive the
        // object it names.
        host.DeselectObject();
        host.ShowNotice(4, "");
        host.CloseInteriorDialogs();
        host.OnWorldKind(OutdoorOrLast(n));
    }

    // Children go bottom-up, so no object is deleted under another one's walk.
    while (CYBaseObject* leaf = CYBaseObject::LastLeaf(this)) {
        if (leaf->IsKindOf(CLASS_ITEM)) static_cast<CYItemObject*>(leaf)->Detach();
        // Detach may already have unlinked the item, so the link is checked before it is cut. The
        // object must be out of the tree before its deletion.
        if (FindDescendant(leaf)) UnlinkDescendant(leaf);
        delete leaf;
    }
    delete firstChild;
    firstChild = nullptr;
    SetGraphic(nullptr);
    // Static scenery hangs in the quadtree and not under firstChild, so the loop above did not
    // reach it.
    ClearTree();

    const int index = FindWorldIndex(n);
    // Without an entry in the list, block stays null; the change still goes on, and GetCellValue
    // then answers -1 outdoors.
    if (index < 0) KWWarning("World %d is not in the world list: no terrain", static_cast<int>(n));
    else block = GetBlock(n, worldList.worldWidths[index], worldList.worldHeights[index]);
    LoadFiles();
    // Whole division gives the kind of room: 9999 becomes 0 and 20003 becomes 2.
    if (g_renderView) g_renderView->roomLighting = static_cast<LONG>(static_cast<DWORD>(n) / 10000u);

    if (Outdoor(n)) {
        softFocusBackground = 0;
        // The remembered light belongs to the world just left. It is cleared before Update runs
        // the lighting step, so the new world does not start from it.
        lastLightHour = lastLightStep = -1;
        currentLight = {};
        Update();
    } else {
        // Rooms get no lighting step from Update, so the fog of the last outdoor world has to be
        // cleared here.
        g_fogDensity = 0;
        std::fill(std::begin(g_fogColour), std::end(g_fogColour), 0.0f);
        flFogfv(0, g_fogColour);
        flFogf(kFogDensity, 0.0f / 255.0f);
        flFogf(kFogStart, static_cast<float>(g_fogStart / 512));
    }
    // Has to follow LoadFiles: it looks for the entry portal among the world's children, and the
    // old ones were all deleted above.
    ResetCamera();
    worldReady = 0;
    g_worldReady = 0;
    if (host.HasMainWindow()) host.ShowChatBar();
    host.ResetIdleTimer();
    host.HideDialogs();

    if (Outdoor(n)) {
        DWORD result = 0;
        bool anywhere = false;
        // The right to place outdoors needs a successful call, the answer code 2 and the flag
        // itself. Any other outcome withdraws it. Rooms skip the question and leave the last value
        // standing.
        if (host.GetPlayerPrivilege(host.UserName(), result, anywhere) && result == kPrivilegeAnswered) {
            g_canPlaceOutdoors = anywhere ? 1 : 0;
            platform::Trace("나는 월드바깥에 물건을 내려 놓을 수 있다..O,X? %d\n",
                            static_cast<int>(g_canPlaceOutdoors));
        } else {
            platform::Trace("GetPlayerPrivilege result = %d\n", static_cast<int>(result));
            g_canPlaceOutdoors = 0;
        }
    }
}

// ---- placement ----------------------------------------------------------------------

Vec3 KeepInsideRoom(const BoxBounds& room, const BoxBounds& item, float azimuth, Vec3 p)
{
    // The box's reach from its origin along each floor axis once turned, whichever
    // way the turn goes: what the box may need on either side of p.
    const float hx = std::max(std::fabs(item.min.x), std::fabs(item.max.x));
    const float hy = std::max(std::fabs(item.min.y), std::fabs(item.max.y));
    // Absolute values make the reach the same for either direction of turn. A box reaching 50 by
    // 20, turned a quarter, needs 20 along x and 50 along y.
    const float c = std::fabs(std::cos(azimuth)), s = std::fabs(std::sin(azimuth));
    const float reachX = c * hx + s * hy, reachY = s * hx + c * hy;
    const auto keep = [](float v, float lo, float hi, float reach) {
        // An item wider than the room goes to the middle, which also keeps clamp from getting a
        // lower limit above the upper one. In 0 to 200, a reach of 50 moves 190 to 150, while a
        // reach of 120 gives 100.
        if (hi - lo < 2 * reach) return (lo + hi) / 2;
        return std::clamp(v, lo + reach, hi - reach);
    };
    p.x = keep(p.x, room.min.x, room.max.x, reachX);
    p.y = keep(p.y, room.min.y, room.max.y, reachY);
    return p;
}

// Attaches the object first, then asks the server, and undoes the attachment if it refuses. query
// is changed on the way: hitPoint may be moved into the room and hitObject becomes this world.
bool CYWorld::PlaceObject(TraceQuery& query, CYItemObject* object, float angle)
{
    if (!object) return false;
    // A point the pointer found through a window or past a wall is outside the room:
    // the owner's item goes to the nearest place inside, where it can be reached again.
    if (!Outdoor(worldNumber) && graphic && object->graphic && object->entity &&
        !(object->flags & (kFlagPlaced | kFlagLocalOnly))) {
        // The room is measured from the world's own graphic, and the item's local box is refreshed
        // before use. If either box is empty, the point stays as it was given.
        BoxBounds room = BoxBounds::Empty();
        graphic->UpdateBounds(Matrix4x4::Identity(), room);
        object->UpdateBounds(nullptr);
        if (room.min.x < room.max.x && object->localBox.min.x <= object->localBox.max.x) {
            const Vec3 inside = KeepInsideRoom(room, object->localBox, angle, query.hitPoint);
            if (inside.x != query.hitPoint.x || inside.y != query.hitPoint.y)
                platform::Trace("the drop at %.0f %.0f is kept inside the room at %.0f %.0f\n",
                                static_cast<double>(query.hitPoint.x), static_cast<double>(query.hitPoint.y),
                                static_cast<double>(inside.x), static_cast<double>(inside.y));
            query.hitPoint = inside;
        }
    }
    // An object still hanging under another holder would end up in two trees.
    if (object->parent) object->Detach();
    query.hitObject = this;
    const bool attached = object->AttachTo({this, query.hitPoint});
    IWorldHost& host = Host();
    if (!(object->flags & (kFlagPlaced | kFlagLocalOnly))) {
        DWORD result = 0;
        // A failed call and a nonzero result both count as a refusal.
        if (!host.PlaceObject(object->eoInstanceId, query.hitPoint, object->azimuth, result) || result != 0) {
            ShowErrorBox("Some Problem in Place Object");
            // The client shows what the server keeps: a refused move leaves the
            // furniture where it stood, a refused placement leaves the item out of
            // the world for its caller to put back into the inventory.
            if (lifted == object) {
                // lifted and liftedFrom were stored by TakeBackFurniture when the move began. The
                // placed bit it cleared is set again, since the item stands in the world as
                // before.
                lifted = nullptr;
                object->AttachTo({this, liftedFrom});
                object->flags |= kFlagPlaced;
            } else {
                object->Detach();
                if (FindDescendant(object)) UnlinkDescendant(object);
            }
            if (object->flags & kFlagStatic) InvalidateBackground();
            return false;
        }
    }
    // The move is complete, so a later refusal must not send anything back to the old spot.
    lifted = nullptr;
    object->SetDisplayName(host.UserName());
    // Local-only objects get the bit as well, though the server was never asked about them.
    object->flags |= kFlagPlaced;
    if (!(object->flags & kFlagLocalOnly)) host.PlayEffect(kPlaceSound, 1.0f);
    if (object->flags & kFlagStatic) InvalidateBackground();
    object->azimuth = angle;
    if (object->GetTypeCode() == CLASS_SMOKE) {
        static_cast<CYParticleSystem*>(object)->Restart();
    } else if (object->GetTypeCode() == CLASS_TWINKLE) {
        bool invalidate = false;
        auto* ps = static_cast<CYParticleSystem*>(object);
        ps->SetParticleCount(PlaceTwinkleCount(object->id, invalidate));
        if (invalidate) InvalidateBackground();
        ps->Restart();
    }
    if (object->id == kScaledItem && object->graphic && object->graphic->IsKindOf(kGraphicNode))
        static_cast<CYNode*>(object->graphic)->SetScale(0.34f, 0.34f, 0.34f);
    AttachLampEmitters(*object);
    // A refusal has already returned false, so this reports only whether the attachment worked.
    return attached;
}

// The query is local, so a point moved into the room is not reported back to the caller.
bool CYWorld::PlaceObjectAt(const Vec3& p, CYItemObject* object, float angle)
{
    TraceQuery q;
    InitTraceResult(q);
    q.hitPoint = p;
    return PlaceObject(q, object, angle);
}

// With notify, the item goes into the inventory and the server must agree first. Without it, the
// item is only lifted for a move, and its place is remembered in case PlaceObject is refused.
bool CYWorld::TakeBackFurniture(TraceQuery& query, bool notify)
{
    CYBaseObject* o = query.hitObject;
    if (!o || !o->IsKindOf(CLASS_ITEM)) return false;
    auto* item = static_cast<CYItemObject*>(o);
    if (notify && !(item->flags & kFlagLocalOnly)) {
        DWORD result = 0;
        // What the server did not take into the inventory stays in the world.
        if (!Host().MoveItemIntoInventory(item->eoInstanceId, Host().UserName(), result) || result != 0) {
            ShowErrorBox("Furniture Delete Fail");
            return false;
        }
    }
    // Only an item directly under the world is remembered, because the way back attaches it to the
    // world.
    if (!notify && item->parent == this && item->entity) {
        lifted = item;
        liftedFrom = item->entity->origin;
    }
    // Clearing the bit makes the next PlaceObject ask the server again.
    item->flags &= ~kFlagPlaced;
    if (item->flags & kFlagStatic) InvalidateBackground();
    return item->Detach();
}

bool CYWorld::TakeBackObject(CYBaseObject* object)
{
    TraceQuery q;
    InitTraceResult(q);
    q.hitObject = object;
    return TakeBackFurniture(q, true);
}

// Places the avatar after a world change: at the start position when outdoors without an entry
// portal, otherwise in front of the portal whose destination code equals entryPortalId. The first
// match in the child list wins.
void CYWorld::ResetCamera()
{
    InvalidateBackground();
    IWorldHost& host = Host();
    if (OutdoorOrLast(worldNumber) && entryPortalId == 0) {
        host.SetAvatarPosition(startPosition);
        host.SetAvatarWalkTarget(startPosition);
        host.SetAvatarAzimuth(startAzimuth);
        host.ResetCameraView();
    } else {
        const CYPortalItemObject* portal = nullptr;
        for (CYBaseObject* c = firstChild; c && !portal; c = c->nextSibling)
            if (c->GetTypeCode() == CLASS_PORTAL &&
                static_cast<CYPortalItemObject*>(c)->destinationCode == entryPortalId)
                portal = static_cast<CYPortalItemObject*>(c);
        if (portal) {
            const float a = portal->azimuth;
            const Vec3 p = NodePosition(*portal);
            // 100 units out along the portal's direction and 50 up: a portal at (200, 300, 0) with
            // angle 0 puts the avatar at (300, 300, 50).
            const Vec3 at{p.x + 100 * std::cos(a), p.y + 100 * std::sin(a), p.z + 50};
            host.SetAvatarAzimuth(a);
            host.SetAvatarPosition(at);
            // The walk target is moved as well, or the avatar would still have its old goal.
            host.SetAvatarWalkTarget(at);
            if (portal->cameraPosition.z > 0 && portal->cameraTarget.z != 0)
                host.SetCameraEyeAndTarget(portal->cameraPosition, portal->cameraTarget);
        } else {
            // No matching portal: the avatar goes to the zero point and keeps its direction.
            host.SetAvatarPosition({});
            host.SetAvatarWalkTarget({});
        }
    }
    // Runs last, so it overrides whichever position was chosen above.
    if (host.AccountWord() == 1) host.SetAvatarPosition({});
    host.ClearMerchantScenes();
}

std::vector<Vec3> CYWorld::FurniturePositions() const
{
    std::vector<Vec3> at;
    // Looks only at direct children of the world; furniture held by another object is not listed.
    for (const CYBaseObject* c = firstChild; c; c = c->nextSibling)
        if (c->IsKindOf(CLASS_FURNITURE)) at.push_back(NodePosition(*c));
    return at;
}

// ---- ground -------------------------------------------------------------------------

float CYWorld::GetGroundHeight(float x, float y) const
{
    // Rooms have one flat floor at 10. Outdoors the answer lies 3 above the terrain.
    if (!Outdoor(worldNumber)) return 10.0f;
    return GetTerrainHeight(x, y) + 3.0f;
}

LONG CYWorld::GetCellValue(float x, float y) const
{
    // Callers get 1 for any place that is not outdoor, and -1 outdoors when no block is loaded.
    if (!Outdoor(worldNumber)) return 1;
    return block ? block->GetTile(x, y) : -1;
}

bool CYWorld::IsWaterTile(LONG t) const
{
    // Needed because GetCellValue answers 1 for places that are not outdoor, and 1 is in the list
    // below.
    if (worldNumber >= 10000) return false;
    switch (t) {
    case 0:
    case 1:
    case 31:
    case 74:
    case 75:
    case 77:
    case 143:
    case 144:
    case 145:
    case 146: return true;
    default: return false;
    }
}

bool CYWorld::IsMarkedTile(LONG t) const
{
    if (worldNumber >= 10000) return false;
    // The ranges include both ends: 46 and 50 are marked, 51 is not.
    if ((t >= 46 && t <= 50) || (t >= 100 && t <= 117) || (t >= 238 && t <= 241)) return true;
    switch (t) {
    case 2:
    case 3:
    case 18:
    case 95:
    case 97:
    case 119:
    case 138:
    case 139:
    case 150:
    case 188:
    case 189: return true;
    default: return false;
    }
}

bool CYWorld::WorldToCell(float x, float y, float, LONG& column, LONG& row) const
{
    // Set before the checks, so a false return leaves -1 in both.
    column = row = -1;
    // The world number indexes the size tables directly.
    if (worldNumber < 0 || worldNumber >= kMaxWorlds) return false;
    const float w = static_cast<float>(worldList.worldWidths[worldNumber]) * 32.0f;
    const float h = static_cast<float>(worldList.worldHeights[worldNumber]) * 32.0f;
    // Written as a negated "inside" test, so a coordinate that is not a number is refused as well.
    if (!(x >= 0 && x <= w && y >= -h && y <= 0)) return false;
    column = static_cast<LONG>(x / 32.0f);
    // y runs from 0 downwards and is negated for the row. With 32 units to a cell, (70, -40) gives
    // column 2 and row 1.
    row = static_cast<LONG>(-y / 32.0f);
    return true;
}

float CYWorld::GetGroundLight(float x, float y, float z) const
{
    float light = 0;
    // From world 9999 up, the light comes from the render view and is 0 without one. Below that it
    // is terrain light scaled from 255.
    if (worldNumber > 9998) {
        const CRenderView* rv = g_renderView;
        light = rv ? rv->lightLevel + rv->LightAt({x, y, z}) : 0.0f;
    } else {
        light = GetTerrainLight(x, y) / 255.0f;
    }
    // The added 0.1 is the least a caller gets from a dark spot: terrain light 0 gives 0.1, 128
    // gives about 0.6, and 255 is cut to 1.
    return std::clamp(light + 0.1f, 0.0f, 1.0f);
}

void CYWorld::SetSeason(LONG value)
{
    season = value;
    // The host is told on each call, even when the value is unchanged, so its trees follow the
    // stored season.
    Host().SetTreeSeason(value);
}
