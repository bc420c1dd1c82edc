/*
 * Carries changes of replicated objects over to the scene: furniture that appears gets a scene
 * object, furniture that goes loses it, and changed fields are applied to the object on show. The
 * two sides are tied by the replicated object's id, which is handed over when the scene object is
 * added and used later to find or remove it. The handlers do nothing while no world exists. A
 * destroyed object is first offered to the interface, which may be dragging, fishing with or
 * wearing it, and is removed from the scene only if none of these claims it.
 */
#include "scene/StageEvents.h"

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "objects/BaseObject.h"
#include "objects/FurnitureObject.h"
#include "objects/ObjectKinds.h"
#include "platform/PathResolver.h"
#include "platform/Trace.h"
#include "replica/Furniture.h"
#include "replica/Players.h"
#include "tarvofox/FXObject.h"

using in_stage_client::Furniture;
using in_stage_client::PlayerCast;

namespace {

constexpr WORD kPlayerClass = 1000;
constexpr WORD kFurnitureClass = 1003;
constexpr DWORD kFirstRoomKind = 10000;   // rooms of a kind: furniture leaving scope goes
// One below kFirstRoomKind: in world 9999 a departing player is announced, while furniture leaving
// scope still keeps its scene object.
constexpr DWORD kFirstPrivateRoom = 9999; // a player leaving tells who left
constexpr int kOwnerLeftText = 329;
constexpr int kVisitorLeftText = 330;
constexpr DWORD kShrunkItem = 0xC010A;
constexpr float kShrunkScale = 0.34f;
constexpr DWORD kLowEmitterItem = 0xC0113;
constexpr float kLowEmitterDrop = 10.0f;
// 180 / 3.14, degrees per radian: an angle of 1.57 gives 90.
constexpr float kYawPerRadian = 57.32484f;

// Gives 0 for null or for an object without a class descriptor. 0 equals neither class constant,
// so callers can compare without a null check of their own.
WORD ClassOf(const CEOClientObject* object)
{
    const CEORuntimeClass* c = object ? object->GetClassDescriptor() : nullptr;
    return c ? c->GetClassId() : 0;
}

// Null means "not furniture standing in the world": a wrong class, a failed cast and furniture
// that exists somewhere else all end the same way. Null input is accepted.
Furniture* PlacedFurniture(CEOClientObject* object)
{
    if (ClassOf(object) != kFurnitureClass) return nullptr;
    auto* f = dynamic_cast<Furniture*>(object);
    return f && f->m_existIn.value == in_stage_client::EXISTIN_WORLD ? f : nullptr;
}

// Reads the object without a null check, so callers must have tested it first.
DWORD IdOf(const CEOClientObject* object) { return static_cast<DWORD>(object->GetID()); }

} // namespace

bool HasLampEmitters(DWORD itemId) { return itemId == 0xC00E7 || itemId == 0xC0109 || itemId == 0xC0113; }

// Serves both creation and moving into scope, so the filter for class and place is applied in one
// spot for the two events.
void CStageEvents::PlaceFurniture(CEOClientObject* object)
{
    Furniture* f = PlacedFurniture(object);
    if (!f || !m_scene.WorldExists()) return;
    try {
        const C3DVector& p = f->m_position.value;
        const std::string owner = f->GetOwnerUser().str();
        CYBaseObject* placed =
            m_scene.AddObject(f->m_type.value, p.x, p.y, p.z, f->m_az.value, IdOf(object), owner.c_str(), object);
        // The cast also covers a null result and objects that are not items: both simply get no
        // durability or owner name.
        if (auto* item = dynamic_cast<CYItemObject*>(placed)) {
            item->SetDurability(f->m_durability.value);
            item->SetDisplayName(owner.c_str());
        }
    } catch (const CException&) {
        // A furniture the world cannot show stays without a scene object.
    }
}

void CStageEvents::OnObjectCreated(CEOClientObject* object) { PlaceFurniture(object); }
void CStageEvents::OnObjectMovedIn(CEOClientObject* object) { PlaceFurniture(object); }

void CStageEvents::OnObjectMovedOut(CEOClientObject* object)
{
    // Outdoors a furniture leaving the scope keeps its scene object.
    if (!PlacedFurniture(object) || !m_scene.WorldExists() || m_scene.WorldNumber() < kFirstRoomKind) return;
    // Reached only in worlds from 10000 up, and only for furniture still marked as being in the
    // world.
    m_scene.RemoveObject(IdOf(object));
}

// Tells the player who left a private room. The owner's name is needed to choose between the two
// texts, so without it nothing is announced.
void CStageEvents::PlayerLeft(CEOClientObject* object)
{
    std::string owner;
    if (!m_ui.GetPortalOwner(owner)) {
        ShowErrorBox("PlayerDismissed에서 GetPortalOwner실패..");
        return;
    }
    platform::Trace("방주인은 %s이다..\n", owner.c_str());
    if (!m_ui.HasMainWindow()) return;
    const auto* player = dynamic_cast<const PlayerCast*>(object);
    if (!player) return;
    const std::string name = player->GetName().str();
    // Names are compared without regard to case, so "ABC" and "abc" are the same owner. The
    // owner's text takes no argument; the visitor's text is filled with the nickname, not with the
    // compared name.
    if (platform::EqualsNoCase(name, owner)) m_ui.ShowNotice(GetUiString(kOwnerLeftText), 0);
    else m_ui.ShowNotice(FormatUiString(kVisitorLeftText, {player->GetNickName().str()}), 0);
}

void CStageEvents::OnObjectDestroyed(CEOClientObject* object)
{
    if (!object || !m_scene.WorldExists()) return;
    // The notice does not end the handling: a player's id goes on through the same steps as any
    // other.
    if (ClassOf(object) == kPlayerClass && m_scene.WorldNumber() >= kFirstPrivateRoom) PlayerLeft(object);
    const DWORD id = IdOf(object);
    // Each of these three calls returns true when the id was its own, and then the scene is left
    // alone. RemoveObject must therefore stay last.
    if (m_ui.CancelDragOf(id)) return;
    if (m_ui.EndFishingWith(id)) {
        platform::Trace("낚시대가 내구가 0여서 없어진다..\n");
        return;
    }
    if (m_ui.TakeOffDress(id)) return;
    m_scene.RemoveObject(id);
}

// Finds the scene object by the furniture's id. The change handlers below rely on null for "no
// world or nothing bound" and then ignore the change.
CYBaseObject* CStageEvents::Bound(Furniture& f)
{
    if (!m_scene.WorldExists()) return nullptr;
    return m_scene.FindBound(IdOf(&f));
}

void CStageEvents::Furniture_OnSwitchChanged(Furniture& f)
{
    CYBaseObject* object = Bound(f);
    if (!object) return;
    const DWORD value = f.m_type2.value;
    switch (object->GetTypeCode()) {
    case CLASS_STAND:
        // Any nonzero value switches the lamp on. A stand that is not of this class is left as it
        // is.
        if (auto* lamp = dynamic_cast<CYStandFurnitureItemObject*>(object)) value ? lamp->LightOn() : lamp->LightOff();
        break;
    case CLASS_WALL_SET:
        // Shown as received. Marking it for sending back (as value + 1) would make every
        // client send its own appearance again and overwrite the others'.
        m_scene.ShowWallSetVariant(object, value);
        m_scene.InvalidateBackground();
        break;
    default: break;
    }
}

void CStageEvents::Furniture_OnPositionChanged(Furniture& f)
{
    CYBaseObject* object = Bound(f);
    if (!object) return;
    const C3DVector& p = f.m_position.value;
    // A copy, because the height may be raised below for what stands on the object, while the
    // object itself stays at p.z.
    float z = p.z;
    m_scene.PlaceAt(object, p.x, p.y, z);
    // A pot's first child has to follow the pot. With the pot at z 10 and a flower height of 25,
    // the child is placed at 35.
    if ((object->IsKindOf(CLASS_FLOWERPOT) || object->IsKindOf(CLASS_VASE)) && object->firstChild) {
        z += m_scene.FlowerHeight(object->firstChild);
        m_scene.PlaceAt(object->firstChild, p.x, p.y, z);
    }
    const DWORD itemId = f.m_type.value;
    if (itemId == kShrunkItem) m_scene.SetScale(object, kShrunkScale);
    if (HasLampEmitters(itemId)) {
        // Existing emitters are restarted, the first child and its next sibling. New ones are made
        // only when there is no child, so repeated position changes do not pile them up.
        if (CYBaseObject* emitter = object->firstChild) {
            m_scene.RestartEmitter(emitter, p.x, p.y, z);
            if (emitter->nextSibling) m_scene.RestartEmitter(emitter->nextSibling, p.x, p.y, z);
        } else {
            m_scene.MakeEmitters(object, itemId, p.x, p.y, itemId == kLowEmitterItem ? z - kLowEmitterDrop : z);
        }
    }
    m_scene.InvalidateBackground();
}

void CStageEvents::Furniture_OnAngleChanged(Furniture& f)
{
    CYBaseObject* object = Bound(f);
    if (!object) return;
    const float az = f.m_az.value;
    // Turn takes the same angle twice, in radians and in degrees.
    m_scene.Turn(object, az, az * kYawPerRadian);
    m_scene.InvalidateBackground();
}

void CStageEvents::Furniture_OnPartsChanged(Furniture& f)
{
    CYBaseObject* object = Bound(f);
    if (!object) return;
    if (auto* furniture = dynamic_cast<CYFurnitureItemObject*>(object)) {
        const auto sets = f.GetTextureSet();
        // The position in the list is the number of the set, so the order of GetTextureSet
        // matters. An empty list changes no texture.
        for (size_t i = 0; i < sets.size(); ++i) furniture->ApplyTextureSet(static_cast<int>(i), sets[i]);
    }
    m_scene.InvalidateBackground();
}
