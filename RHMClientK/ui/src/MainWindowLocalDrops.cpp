// The drop rules' questions about the local character, its worn dress and the
// inventory's wear places, the interior dialog's furniture and the flower box, as the
// main window answers them.
#include "ui/MainWindowDrops.h"

#include "app/AvatarActions.h"
#include "estate/FXInteriorDialogBox.h"
#include "hobby/FlowerBox.h"
#include "items/FXItemBox.h"
#include "items/ItemRules.h"
#include "objects/FurnitureObject.h"
#include "objects/LocalCharacter.h"
#include "objects/ObjectReplicas.h"
#include "objects/OtherPlayers.h"
#include "replica/Furniture.h"
#include "replica/Players.h"
#include "scene/GamePass.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowFlowers.h"
#include "world/GraphicObject.h"

namespace {

CYLocalCharacter* DropLocal() { return g_localCharacter; }

// The inventory is looked up through the main window on each call and never cached here; with no
// window the answer is null, so callers test it first.
FXItemBox* DropItemBox()
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    return w ? w->GetItemBox() : nullptr;
}

} // namespace

CYBaseObject* MainWindowDropGame::InteriorEditedObject()
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    FXInteriorDialogBox* box = w ? w->GetInteriorBox() : nullptr;
    // A hidden box counts as not editing even if it still holds an object.
    if (!box || !box->shown() || !box->object()) return nullptr;
    // The main window's interior objects are the furniture itself.
    const auto* furniture = static_cast<const CYFurnitureItemObject*>(box->object()->Identity());
    // The identity comes back const, while the drop rules take a mutable object; the cast changes
    // only the constness of the pointer, and the furniture stays owned elsewhere.
    return const_cast<CYFurnitureItemObject*>(furniture);
}

Vec3 MainWindowDropGame::LocalPosition()
{
    CYLocalCharacter* local = DropLocal();
    return local ? GraphicPosition(local) : Vec3{};
}

LONG MainWindowDropGame::LocalSex()
{
    const CYLocalCharacter* local = DropLocal();
    // Zero also stands for no local character, so a caller can't tell that case from a body value
    // of 0.
    return local ? local->body : 0;
}

LONG MainWindowDropGame::LocalLevel()
{
    const CYLocalCharacter* local = DropLocal();
    return local ? local->level : 0;
}

CYBaseObject* MainWindowDropGame::LocalOccupiedFurniture()
{
    const CYLocalCharacter* local = DropLocal();
    return local ? local->seat : nullptr;
}

CYBaseObject* MainWindowDropGame::UsedFurniture()
{
    const CYLocalCharacter* local = DropLocal();
    if (!local) return nullptr;
    // The interaction target wins over the seat: a character seated on A while interacting with B
    // yields B, and A once interactTarget is null.
    return local->interactTarget ? local->interactTarget : local->seat;
}

LONG MainWindowDropGame::LocalAction()
{
    const CYLocalCharacter* local = DropLocal();
    return local ? local->currentAction : 0;
}

void MainWindowDropGame::LeaveUsedFurniture()
{
    CYLocalCharacter* local = DropLocal();
    if (!local) return;
    // LeaveFurniture runs while interactTarget is still set; the target is cleared last, after
    // which UsedFurniture falls back to the seat.
    local->LeaveFurniture();
    local->ChangeAction(kStandAction, false);
    local->interactTarget = nullptr;
}

CYItemObject* MainWindowDropGame::WornDress(int slot)
{
    const CYLocalCharacter* local = DropLocal();
    return local ? local->DressAt(slot) : nullptr;
}

std::string MainWindowDropGame::AvatarMateName()
{
    const in_stage_client::PlayerPrivData* own = CollectReplicatedPlayers().ownPrivData;
    // The name is copied into a string of its own, so the result doesn't depend on the replica's
    // lifetime; without own private data it is empty.
    return own ? std::string(own->GetAvatarMate().str()) : std::string();
}

LONG MainWindowDropGame::DressBodyValue(CYItemObject* dress) { return DressMark(dress); }

bool MainWindowDropGame::SwitchOffChair(CYItemObject* chair)
{
    in_stage_client::Furniture* f = chair ? FindReplicatedFurniture(chair->eoInstanceId) : nullptr;
    if (!f) return false;
    // The value and its changed mark are set together, and the mark is set even when the value was
    // already 0. False means only that no replica was found for the chair's instance id.
    f->m_type2.value = 0;
    f->m_type2.changed = true;
    return true;
}

int MainWindowDropGame::KindOfItem(CYItemObject* item) { return FXItemBox::KindOfItem(item); }

void MainWindowDropGame::DropItem(CYItemObject* item, int releaseSlot, int wear)
{
    // Any non-zero releaseSlot or wear counts as true; without an inventory the call does nothing.
    if (FXItemBox* box = DropItemBox()) box->DropItem(item, releaseSlot != 0, wear != 0);
}

CYItemObject* MainWindowDropGame::WornItem(int place)
{
    FXItemBox* box = DropItemBox();
    // Valid places run from 0 to kWearPlaces - 1; anything outside gives null before the box is
    // asked.
    if (!box || place < 0 || place >= FXItemBox::kWearPlaces) return nullptr;
    return box->wornItem(place);
}

void MainWindowDropGame::CookCommand() {}

int MainWindowDropGame::MoveFlowerToVase(CYBaseObject* target, int slot)
{
    FXTarvoMainWindow* w = FXTarvoMainWindow::Instance();
    FXFlowerBox* box = w ? w->GetFlowerBox() : nullptr;
    if (!box || !target) return 0;
    const FlowerTarget flowerTarget = CMainWindowFlowerHost::TargetOf(target);
    // The box gets the address of a local, valid only until this method returns. The 1 below says
    // the request was passed on, not that a flower moved.
    box->MoveFlowerToVase(&flowerTarget, slot);
    return 1;
}
