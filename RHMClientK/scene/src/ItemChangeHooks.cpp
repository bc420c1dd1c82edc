/*
 * Carries changes in replicated item records over to the client's own item objects: durability,
 * owner names and the gold amount. An item handler first finds the CYItemObject for the changed
 * record and then copies the new value into it; when no object matches, the change is dropped and
 * not retried here. Furniture and clothing go through shared finders that also check kind and
 * type, while rods, cards and fish ask the inventory directly. The lookups depend on global state:
 * the player's services, the loaded world and the local character.
 */
#include "scene/ItemChangeHooks.h"

#include "app/GameContext.h"
#include "objects/FishingItems.h"
#include "objects/FurnitureObject.h"
#include "objects/GameObjects.h"
#include "objects/LocalCharacter.h"
#include "objects/LocalServices.h"
#include "objects/ObjectReplicas.h"
#include "objects/PlaceEntry.h"
#include "platform/Trace.h"
#include "radedoziraze/EOClientBase.h"
#include "replica/Furniture.h"
#include "replica/Items.h"
#include "scene/World.h"
#include "tarvofox/FXObject.h"

using namespace in_stage_client;

namespace {

DWORD IdOf(const CEOClientObject& object) { return static_cast<DWORD>(object.GetID()); }

CYItemObject* InventoryItem(const CEOClientObject& object) { return PlayerServicesUi().FindItemByObject(IdOf(object)); }

CYCharacter* LocalAvatar() { return g_localCharacter; }

// A furniture is in the inventory (existIn 0) or in the world (1); elsewhere it is
// not looked for.
CYItemObject* FurnitureItem(Furniture& f)
{
    // Stays null for other existIn values and while no world is loaded; the kind check below then
    // ends the search.
    CYBaseObject* found = nullptr;
    if (f.m_existIn.value == EXISTIN_OWNER) {
        found = InventoryItem(f);
    } else if (f.m_existIn.value == EXISTIN_WORLD) {
        if (CYWorld* world = g_loadedWorld) found = world->FindByInstanceId(IdOf(f));
    }
    if (!found || !found->IsKindOf(CLASS_FURNITURE)) return nullptr;
    auto* item = static_cast<CYItemObject*>(found);
    // Two different ids are in play: the search goes by instance id, while item->id is compared
    // with the record's type. An object under the right instance id but of another type is
    // rejected.
    return static_cast<DWORD>(item->id) == f.m_type.value ? item : nullptr;
}

// A dress in the inventory, or else worn by the user's avatar: in the first slot
// holding the type, or only in slot 0 (firstSlotOnly).
CYItemObject* DressItem(CItemRecord& c, bool firstSlotOnly)
{
    if (c.GetExistIn() != EXISTIN_OWNER) return nullptr;
    CYItemObject* item = InventoryItem(c);
    // The avatar is tried only when the inventory has nothing under this id. An inventory object
    // of the wrong type doesn't start this search; the last check turns it down.
    if (!item) {
        if (CYCharacter* avatar = LocalAvatar()) {
            const size_t slots = firstSlotOnly ? 1 : avatar->dress.size();
            // Worn dresses are matched by type, not by instance id. With slots holding null, 12,
            // 12 and a record of type 12, the loop stops at slot 1; with firstSlotOnly it looks at
            // slot 0 alone and finds nothing.
            for (size_t i = 0; i < slots && !item; ++i) {
                CYItemObject* worn = avatar->dress[i];
                if (worn && static_cast<DWORD>(worn->id) == c.GetType()) item = worn;
            }
        }
    }
    if (!item || !item->IsKindOf(CLASS_DRESS) || static_cast<DWORD>(item->id) != c.GetType()) return nullptr;
    return item;
}

} // namespace

void CItemChangeHooks::PlayerPrivData_ResetFlag(PlayerPrivData&) { g_inventoryApplied = false; }

void CItemChangeHooks::Furniture_OnChange_durability(Furniture& f)
{
    if (CYItemObject* item = FurnitureItem(f)) item->SetDurability(f.m_durability.value);
}

void CItemChangeHooks::Furniture_OnChange_ownerUser(Furniture& f)
{
    CYItemObject* item = FurnitureItem(f);
    if (!item) return;
    const CString owner = f.GetOwnerUser();
    item->SetDisplayName(owner.c_str());
    platform::Trace("Furniture::OnChange_ownerUser ...%s\n", owner.c_str());
}

void CItemChangeHooks::Clothing_OnChange_durability(Clothing& c)
{
    if (CYItemObject* item = DressItem(c, false)) item->SetDurability(c.GetDurability());
}

void CItemChangeHooks::Clothing_OnChange_ownerUser(Clothing& c)
{
    if (CYItemObject* item = DressItem(c, true)) item->SetDisplayName(c.GetOwnerUser().c_str());
}

void CItemChangeHooks::FishingRod_OnChange_durability(FishingRod& r)
{
    if (r.m_existIn.value != EXISTIN_OWNER) return;
    CYItemObject* item = InventoryItem(r);
    if (!item) {
        CYCharacter* avatar = LocalAvatar();
        CYItemObject* held = avatar ? avatar->heldItem : nullptr;
        // The held rod is matched by instance id, so another rod of the same type isn't touched.
        // Without an avatar held is null and the change is dropped.
        if (held && held->IsKindOf(CLASS_FISHROD) && held->eoInstanceId == IdOf(r)) item = held;
    }
    if (item) item->SetDurability(r.m_durability.value);
}

void CItemChangeHooks::TaroCard_OnChange_durability(TaroCard& t)
{
    if (t.GetExistIn() != EXISTIN_OWNER) return;
    if (CYItemObject* item = InventoryItem(t)) item->SetDurability(t.GetDurability());
}

void CItemChangeHooks::TaroCard_OnChange_ownerUser(TaroCard& t)
{
    if (t.GetExistIn() != EXISTIN_OWNER) return;
    CYItemObject* item = InventoryItem(t);
    if (!item || !item->IsKindOf(CLASS_TAROCARD) || static_cast<DWORD>(item->id) != t.GetType()) return;
    const CString owner = t.GetOwnerUser();
    item->SetDisplayName(owner.c_str());
    platform::Trace("TaroCard::OnChange_ownerUser ...%s\n", owner.c_str());
}

void CItemChangeHooks::Fish_OnChange_durability(Fish& f)
{
    if (f.m_existIn.value != EXISTIN_OWNER) return;
    if (CYItemObject* item = InventoryItem(f)) item->SetDurability(f.m_durability.value);
}

void CItemChangeHooks::Money_OnChange_amount(Money& m)
{
    // Only the user's own money shows as gold; other players' amounts are theirs.
    const SSMACHINEID owner = m.GetSubject();
    // A subject of None counts as own too. If the local machine is 5, changes with subject None or
    // 5 set the gold, and one with subject 6 is ignored.
    const bool own = owner == SSMACHINEID::None || owner == ObjectReplicas().GetLocalMachineID();
    if (own) PlayerServicesUi().SetGold(m.GetAmount());
}
