// The objects placed in the world: added from replicated objects and from the
// world's object file, removed again; the scenery of the static files; the files of
// a world.
#include <cstdio>

#include "app/ErrorBox.h"
#include "app/GameContext.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "scene/World.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"
#include "world/Materials.h"
#include "world/ZMeshObject.h"

namespace {

constexpr DWORD kObjectsFlagPlaced = 0x4;
constexpr DWORD kObjectsFlagStatic = 0x8;
// Cleared on objects that come from the world's files; AddObject leaves it as the template had it.
constexpr DWORD kFlagNew = 0x10;
constexpr DWORD kFlagStorageHolds = 0x100;
constexpr LONG kObjectsScaledItem = 0xC010A;
constexpr LONG kLampItems[] = {0xC00E7, 0xC0109, 0xC0113};
constexpr LONG kLowLampItem = 0xC0113;
// Runs parallel to the counts below: emitter 0 gets 35 particles and emitter 1 gets 20.
constexpr LONG kLampEmitters[2] = {0x270007, 0x270008};
constexpr LONG kLampEmitterCounts[2] = {35, 20};

// Turns a failed clone into an error box and a null result, so one bad item id does not abort the
// loading of a whole world. Callers must test for null.
CYItemObject* CloneOrReport(LONG id)
{
    try {
        return CloneItemById(id);
    } catch (const CYException& e) {
        ShowErrorBox("%s", e.what());
        return nullptr;
    }
}

void SetNodeScale(CYBaseObject& o, float x, float y, float z)
{
    if (o.graphic && o.graphic->IsKindOf(kGraphicNode)) static_cast<CYNode*>(o.graphic)->SetScale(x, y, z);
}

Vec3 ObjectsNodePosition(const CYBaseObject& o)
{
    // Falls back to the entity's origin, and to zero when there is no entity either.
    if (o.graphic && o.graphic->IsKindOf(kGraphicNode))
        return static_cast<const CYNode*>(o.graphic)->transform.position;
    return o.entity ? o.entity->origin : Vec3{};
}

// Emitters by the low half of the item id: the stage's table.
LONG StageTwinkleCount(LONG itemId, bool& invalidate)
{
    // Only the low 16 bits choose the count: 4 gives 300 and asks for a background redraw, 5 gives
    // 40, 7 gives 20.
    const LONG n = itemId & 0xFFFF;
    invalidate = n == 1 || n == 4 || n == 9;
    if (invalidate) return 300;
    if (n == 2 || n == 5 || n == 10) return 40;
    return 20;
}

// The object file's table.
LONG FileTwinkleCount(LONG itemId)
{
    // Differs from the stage's table for numbers named in neither list: 3 gives 40 here but 20
    // there.
    const LONG n = itemId & 0xFFFF;
    if (n == 1 || n == 4 || n == 9) return 300;
    if (n == 7 || n == 8) return 20;
    return 40;
}

bool IsLampItem(LONG id)
{
    for (LONG l : kLampItems)
        if (l == id) return true;
    return false;
}

} // namespace

// The two emitters of a street lamp, once.
void AttachLampEmitters(CYItemObject& lamp)
{
    // Any child counts as proof that the emitters are already attached, so a repeated call adds
    // nothing.
    if (!IsLampItem(lamp.id) || lamp.firstChild) return;
    Vec3 at = ObjectsNodePosition(lamp);
    // The emitters of this lamp sit 10 units lower than those of the other two.
    if (lamp.id == kLowLampItem) at.z -= 10;
    for (int i = 0; i < 2; ++i) {
        CYItemObject* e = CloneOrReport(kLampEmitters[i]);
        if (!e) continue;
        e->AttachTo({&lamp, at});
        if (auto* ps = dynamic_cast<CYParticleSystem*>(e)) {
            ps->SetParticleCount(kLampEmitterCounts[i]);
            ps->Restart();
            ps->emitterScale = 0.7f;
        }
    }
}

CYBaseObject* CYWorld::AddObject(LONG itemId, float x, float y, float z, float angle, DWORD objectId,
                                 const char* displayName)
{
    // An object id already present returns the existing object as it is; the new position, angle
    // and name are ignored. This keeps a repeated replication from placing a duplicate.
    for (CYBaseObject* c = firstChild; c; c = c->nextSibling)
        if (c->IsKindOf(CLASS_ITEM) && c->eoInstanceId == objectId) return c;
    CYItemObject* o = CloneOrReport(itemId);
    if (!o) return nullptr;
    o->flags |= kObjectsFlagPlaced;
    o->SetEOInstanceID(objectId);
    o->AttachTo({this, {x, y, z}});
    PlaceObjectNode(*o, {x, y, z}, angle);
    // Static objects belong to the drawn background, so a new one shows only after a redraw.
    // RemoveObject does the same in reverse.
    if (o->flags & kObjectsFlagStatic) InvalidateBackground();
    if (displayName) o->SetDisplayName(displayName);

    if (auto* f = dynamic_cast<CYInterfaceFurnitureItemObject*>(o);
        f && o->GetTypeCode() == CLASS_INTERFACE_FURNITURE && f->interfaceKind == 1) {
        ReplicatedFurnitureInfo info;
        // Without a replicated record the object stays in the world and is still returned, only
        // without the state that the record would supply.
        if (!Host().FindReplicatedFurniture(objectId, info)) return o;
        if (info.containedCount >= 1) o->flags |= kFlagStorageHolds;
        else o->flags &= ~kFlagStorageHolds;
    }
    if (o->GetTypeCode() == CLASS_VASE) {
        ReplicatedFurnitureInfo info;
        if (!Host().FindReplicatedFurniture(objectId, info)) return o;
        if (info.flowerCount > 0) {
            // The flower kind comes from the server: only a template of the flower
            // range is cloned.
            const LONG first = g_itemTemplates.kindStart[CLASS_FLOWER];
            // Templates are grouped by kind, so the flower range ends where the next kind starts,
            // or at the template count when flowers are the last kind. With first 500 and end 512,
            // flower type 11 gives index 511 and is accepted, while 12 gives 512 and is refused.
            const LONG end = CLASS_FLOWER + 1 < kObjectKindCount ? g_itemTemplates.kindStart[CLASS_FLOWER + 1]
                                                                 : g_itemTemplates.templateCount;
            const LONG index = first + info.flowerType;
            if (info.flowerType >= 0 && index < end && index < g_itemTemplates.templateCount &&
                g_itemTemplates.templates) {
                CYItemObject* t = g_itemTemplates.templates[index];
                // The template's kind is checked as well as its index before it is cloned;
                // anything else leaves the vase empty.
                auto* flower =
                    t && t->IsKindOf(CLASS_FLOWER) ? dynamic_cast<CYFlowerItemObject*>(CloneItemObject(*t)) : nullptr;
                if (flower) {
                    // The count is set before the flower is handed to the vase, so PutFlower
                    // already sees it.
                    flower->flowerCount = info.flowerCount;
                    static_cast<CYVaseItemObject*>(o)->PutFlower(flower);
                }
            }
            return o;
        }
    }
    if (o->GetTypeCode() == CLASS_TWINKLE) {
        bool invalidate = false;
        auto* ps = static_cast<CYParticleSystem*>(o);
        // The count goes in before the restart, so the system starts with the right number of
        // particles.
        ps->SetParticleCount(StageTwinkleCount(itemId, invalidate));
        if (invalidate) InvalidateBackground();
        ps->Restart();
    }
    if (itemId == kObjectsScaledItem) SetNodeScale(*o, 0.34f, 0.34f, 0.34f);
    // Comes after placement because the emitters take their position from the lamp's node. Items
    // that are not lamps pass through unchanged.
    AttachLampEmitters(*o);
    return o;
}

bool CYWorld::RemoveObject(DWORD objectId)
{
    CYBaseObject* found = nullptr;
    for (CYBaseObject* c = firstChild; c && !found; c = c->nextSibling)
        if (c->IsKindOf(CLASS_ITEM) && c->eoInstanceId == objectId) found = c;
    if (!found) return false;
    // The object leaves the tree first, then the host drops its references while the pointer is
    // still valid, and only then is it deleted. Deleting earlier would leave both with a dangling
    // pointer.
    static_cast<CYItemObject*>(found)->Detach();
    if (found->flags & kObjectsFlagStatic) InvalidateBackground();
    Host().ForgetObject(found);
    Host().LeaveFurnitureIfOn(found);
    delete found;
    return true;
}

void CYWorld::InvalidateIfPresent(DWORD objectId)
{
    for (CYBaseObject* c = firstChild; c; c = c->nextSibling)
        if (c->IsKindOf(CLASS_ITEM) && c->eoInstanceId == objectId) {
            // Nothing on the object changes; an id that is not in the world costs no redraw.
            InvalidateBackground();
            return;
        }
}

// ---- world files --------------------------------------------------------------------

bool CYWorld::LoadFiles()
{
    const LONG n = worldNumber;
    char path[64];
    std::snprintf(path, sizeof path, "World_Common\\world%d.yb", static_cast<int>(n));
    ReadWorldObjects(path, n, GetGameContext()->debugLevel, *this);
    for (const char* fileName : {"world_static_m.yb", "world_static_b.yb"}) {
        std::snprintf(path, sizeof path, "World%d\\%s", static_cast<int>(n), fileName);
        ReadWorldScenery(path, *this);
    }
    // LightingStep compares each new blend with this value, so clearing it keeps the previous
    // light from passing as the current one.
    currentLight = {};
    // Starting from the built-in keys means that any key ReadLightKeys does not set keeps its
    // default, and that the map ends up holding all the keys.
    LightKeys keys = kBuiltinLightKeys;
    ReadLightKeys(n, keys);
    lightKeys.clear();
    for (int k = 0; k < kLightKeyCount; ++k) lightKeys[k] = keys[static_cast<size_t>(k)];
    return true;
}

LONG CYWorld::GetWorldSize(bool isWidth, int index) const
{
    // Index -1 stands for this world. An index outside the table gives 0, not a read past its end.
    if (index == -1) index = static_cast<int>(worldNumber);
    if (index < 0 || index >= kMaxWorlds) return 0;
    return isWidth ? worldList.worldWidths[index] : worldList.worldHeights[index];
}

LONG CYWorld::FindItemIdByName(const char* itemName) { return ::FindItemIdByName(itemName); }

void CYWorld::AddWorldObject(LONG itemId, const WorldFileEntry& e)
{
    CYItemObject* o = CloneOrReport(itemId);
    if (!o) return;
    // Twinkle objects are particle systems and keep their own scale.
    if (o->GetTypeCode() != CLASS_TWINKLE) SetNodeScale(*o, 1, 1, 1);
    o->flags |= kObjectsFlagPlaced;
    o->AttachTo({this, {e.x, e.y, e.z}});
    PlaceObjectNode(*o, {e.x, e.y, e.z}, e.angle);
    if (o->GetTypeCode() == CLASS_TWINKLE) {
        auto* ps = static_cast<CYParticleSystem*>(o);
        ps->SetParticleCount(FileTwinkleCount(itemId));
        ps->Restart();
    } else if (o->GetTypeCode() == CLASS_SMOKE) {
        static_cast<CYParticleSystem*>(o)->Restart();
    }
    o->flags &= ~kFlagNew;
    // Properties are applied last here, after placement; AddSceneryObject applies them before
    // scale and position.
    for (const auto& [key, value] : e.properties) o->SetKeyValue(key.c_str(), value.c_str());
}

void CYWorld::SetWorldModel(const char* modelName)
{
    const int slot = LoadZModelByPath(modelName, "Furniture\\");
    // When the model cannot be loaded the present graphic stays in place.
    if (slot < 0) return;
    char text[32];
    // The slot number makes the name distinct for each model: slot 12 gives "12ZMesh".
    std::snprintf(text, sizeof text, "%dZMesh", slot);
    auto* node = new CYNode("Z Mesh Object");
    node->AddChild(new CYASEGraphicObject(text, slot));
    SetGraphic(node);
}

void CYWorld::AddSceneryObject(LONG itemId, const WorldFileEntry& e)
{
    CYItemObject* o = CloneOrReport(itemId);
    if (!o) return;
    for (const auto& [key, value] : e.properties) o->SetKeyValue(key.c_str(), value.c_str());
    SetNodeScale(*o, e.scale[0], e.scale[1], e.scale[2]);
    Vec3 p{e.x, e.y, e.z};
    // Scenery enters through AddToTree with its angle, and unlike the other two ways in it does
    // not get the placed flag here.
    AddToTree(o, p, e.angle);
    o->flags &= ~kFlagNew;
}
