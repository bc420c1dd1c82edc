/*
 * Carries out what dragging and dropping objects needs from the running game, by passing requests
 * on to the loaded world, the main window, the view scene and the server connection. Two pick
 * methods find what lies under the pointer, and others place, move or take back the object or hand
 * it to the inventory. The world is fetched again in each call that needs it, and a missing world,
 * window or object gives a failure value or no action. The dragged object, the preview flag and
 * the taken items are members that last between calls.
 */
#include "ui/MainWindowDrops.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/SoundFrontEnd.h"
#include "app/Strings.h"
#include "core/DealCalls.h"
#include "core/RHMClient.h"
#include "core/WorldCalls.h"
#include "items/FXItemBox.h"
#include "objects/FlowerItems.h"
#include "objects/ItemObject.h"
#include "scene/World.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowPicking.h"
#include "ui/ServerConnection.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/UDNDManager.h"
#include "world/Frame.h"
#include "world/GraphicObject.h"

namespace {
CYWorld* World() { return g_loadedWorld; }

// The object's place: its graphic node's position, else its creature record's.
Vec3 PositionOf(const CYBaseObject* o)
{
    if (!o) return {};
    // The kind test has to come before the cast, because only a CYNode has the transform read
    // here; a graphic of another kind falls through to the creature record.
    if (o->graphic && o->graphic->IsKindOf(kGraphicNode))
        return static_cast<const CYNode*>(o->graphic)->transform.position;
    // An object with neither source gives the zero vector, which a caller can't tell from a real
    // position at the origin.
    return o->entity ? o->entity->origin : Vec3{};
}

bool Overlap(const BoxBounds& a, const BoxBounds& b)
{
    // The comparisons are strict, so boxes that only touch don't overlap: x ranges 0 to 10 and 10
    // to 20 fail on 10 < 10. All three axes must pass.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y && a.min.z < b.max.z &&
           b.min.z < a.max.z;
}
} // namespace

CYBaseObject* MainWindowDropGame::PickAt(FXint x, FXint y, Vec3& hitPoint)
{
    IViewScene& scene = ViewScene();
    const IViewScene::Hit hit = scene.Pick(x, y, 0);
    // Filled before the object is judged, so a caller still gets the point on the ground when the
    // result is null.
    hitPoint = {hit.point[0], hit.point[1], hit.point[2]};
    auto* object = static_cast<CYBaseObject*>(hit.object);
    // The ground is no object to put something on or into.
    if (object && (object->IsKindOf(CLASS_WORLD) || object->IsKindOf(CLASS_BLOCK))) return nullptr;
    return object;
}

// The carried object's box, raised 10 units, at the point under the pointer, against
// every other object of the world and every character.
CYBaseObject* MainWindowDropGame::BoxTrace(CYItemObject* object, FXint x, FXint y, Vec3& hitPoint)
{
    CYWorld* world = World();
    IViewScene& scene = ViewScene();
    if (!world || !object) return nullptr;
    const IViewScene::Hit hit = scene.Pick(x, y, 0);
    hitPoint = {hit.point[0], hit.point[1], hit.point[2]};
    const BoxBounds& local = object->localBox;
    // A box whose min.x isn't below its max.x counts as unset and ends the trace, though hitPoint
    // is already filled by then.
    if (!(local.min.x < local.max.x)) return nullptr;
    BoxBounds moved = local;
    // With a local z range of 0 to 20 and a hit at z 5, the box spans 15 to 35, so a surface at 5
    // doesn't count as a collision.
    const Vec3 at{hitPoint.x, hitPoint.y, hitPoint.z + 10.0f};
    moved.min = {local.min.x + at.x, local.min.y + at.y, local.min.z + at.z};
    moved.max = {local.max.x + at.x, local.max.y + at.y, local.max.z + at.z};
    // Stored as one corner and three edge vectors along the axes, before the search, so the drag
    // box follows the pointer whether or not something is hit.
    GetDragBox() = DragBox{
        moved.min,
        {{moved.max.x - moved.min.x, 0, 0}, {0, moved.max.y - moved.min.y, 0}, {0, 0, moved.max.z - moved.min.z}}};
    // Walks only the world's direct children and returns the first overlap in sibling order, which
    // need not be the nearest one.
    for (CYBaseObject* o = world->firstChild; o; o = o->nextSibling) {
        // The carried object may itself be in this list and would collide with its own old box.
        // Hidden graphics are passed over, but an object with no graphic at all is still tested.
        if (o == object || o->IsKindOf(CLASS_BLOCK) || (o->graphic && !o->graphic->visible)) continue;
        if (o->worldBox.min.x < o->worldBox.max.x && Overlap(moved, o->worldBox)) return o;
    }
    return nullptr;
}

void MainWindowDropGame::SetDragPreview(bool over)
{
    m_preview = over;
    if (m_window) m_window->SetDragPreview(m_dragged, over);
}

void MainWindowDropGame::ClearHoveredObject()
{
    if (m_window) m_window->ClearHoveredObject();
}

void MainWindowDropGame::DeselectObject()
{
    if (m_window) m_window->DeselectObject();
}

void MainWindowDropGame::SelectObject(CYBaseObject* object)
{
    if (m_window) m_window->SelectObject(object);
}

FXCursor* MainWindowDropGame::MainCursor(int n)
{
    return m_window && n >= 0 && n < FXTarvoMainWindow::kCursorCount ? m_window->GetCursor(n) : nullptr;
}

bool MainWindowDropGame::IsNameMarkedA(const std::string& name) { return m_window && m_window->IsNameMarkedA(name); }
bool MainWindowDropGame::IsWaiting() { return m_window && m_window->IsWaiting(); }

void MainWindowDropGame::SetWaiting(bool on)
{
    if (m_window) m_window->SetWaiting(on);
}

// The leading :: picks the free function; without it the method would call itself without end.
void MainWindowDropGame::InvalidateBackground() { ::InvalidateBackground(); }
void MainWindowDropGame::PlaySoundScaled(int id, float volume) { ::PlaySoundScaled(id, volume, false, false); }
void MainWindowDropGame::PlayUiSound(int id) { ::PlayUiSound(id, false, false); }

void MainWindowDropGame::MessageBox(FXWindow* owner, int title, const std::string& text, bool modal)
{
    // Without an owner the main window takes that role. The modal choice is passed twice, once as
    // the option bits that replace MBOX_OK and once as a 1 or 0 further on.
    ShowMessageBox(owner ? static_cast<FXObject*>(owner) : m_window, GetUiString(title), text, nullptr,
                   modal ? 0x10000000u : MBOX_OK, 0, 0, 1, modal ? 1 : 0, 0, nullptr, 0);
}

std::string MainWindowDropGame::LocalUserName()
{
    CYWorld* world = World();
    return world ? world->Host().UserName().c_str() : std::string();
}

LONG MainWindowDropGame::WorldNumber()
{
    CYWorld* world = World();
    return world ? world->worldNumber : -1;
}

bool MainWindowDropGame::OutdoorPlacePrivilege() { return g_canPlaceOutdoors != 0; }

bool MainWindowDropGame::TakeBackFurniture(CYItemObject* object, bool notify)
{
    CYWorld* world = World();
    if (!world || !object) return false;
    // The world's method expects a trace result, so one is set up with the object as its hit, as
    // though it had just been picked.
    TraceQuery q;
    InitTraceResult(q);
    q.hitObject = object;
    return world->TakeBackFurniture(q, notify);
}

bool MainWindowDropGame::PlaceObject(CYItemObject* object, const Vec3& point, float angle)
{
    CYWorld* world = World();
    return world && object && world->PlaceObjectAt(point, object, angle);
}

void MainWindowDropGame::RecreateLampEffects(CYItemObject* lamp)
{
    if (lamp) AttachLampEmitters(*lamp);
}

void MainWindowDropGame::MovePlant(CYBaseObject* pot, const Vec3& point)
{
    // Only the pot's first child is looked at; an empty pot or a child of another class gives null
    // and nothing moves.
    auto* flower = pot ? dynamic_cast<CYFlowerItemObject*>(pot->firstChild) : nullptr;
    if (!flower) return;
    // The plant's own position lies a stem's height above the pot's point: z 20 with a stem of 15
    // gives 35.
    const Vec3 at{point.x, point.y, point.z + flower->stemHeight};
    if (flower->graphic && flower->graphic->IsKindOf(kGraphicNode))
        static_cast<CYNode*>(flower->graphic)->SetPosition(at.x, at.y, at.z);
    // The record gets the same point as the graphic, since PositionOf reads either of them.
    if (flower->entity) flower->entity->origin = at;
}

Vec3 MainWindowDropGame::GraphicPosition(CYBaseObject* object) { return PositionOf(object); }

bool MainWindowDropGame::RemoveItemFromDealSession(CYItemObject* item)
{
    return item && rhmnet::SendRemoveItemFromDealSession(ServerClient(), item->eoInstanceId);
}

bool MainWindowDropGame::MoveItemIntoContainer(CYItemObject* item, CYBaseObject* container, DWORD& result)
{
    // Set first, so the caller finds a defined value even when a null argument stops the call from
    // being made.
    result = 1;
    return item && container &&
           rhmnet::CallMoveItemIntoContainer(ServerClient(), item->eoInstanceId, container->eoInstanceId, result);
}

bool MainWindowDropGame::MoveItemIntoInventory(CYItemObject* item, DWORD& result)
{
    CYWorld* world = World();
    result = 1;
    return world && item && world->Host().MoveItemIntoInventory(item->eoInstanceId, world->Host().UserName(), result);
}

FXWindow* MainWindowDropGame::Inventory() { return m_window ? m_window->DialogAt(kPlaceInventory) : nullptr; }

void MainWindowDropGame::InventoryAdd(CYItemObject* item, int index)
{
    // An item that still has a parent is left where it is.
    if (!item || item->parent) return;
    // A row dragged out of a dialog goes back into the inventory; what the world gave
    // up comes back by replication.
    FXItemBox* box = m_window ? m_window->GetItemBox() : nullptr;
    // Without an item box, a row from a dialog is kept in m_taken as well.
    if (box && DndManager().SourceKind() != kDndWorld) box->AddItem(item, index);
    else m_taken.emplace_back(item);
}

// Takes over the clone and destroys it, so the caller must not use the pointer afterwards; null is
// harmless.
void MainWindowDropGame::ReplaceHandItem(CYItemObject* clone) { delete clone; }
