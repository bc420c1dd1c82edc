/*
 * Forwards the player's item, trade and wear updates to whichever services are currently lent to
 * this object. WindowServices() is asked on every call and nothing is cached, so a switch made
 * with SetWindowServices takes effect at the next call. The process wiring lends the no-window
 * services first, and the main window's replace them while it is installed.
 */
#include "ProgramServicesUi.h"

// The main window's services while it lives, else those of no window.
bool CProgramServicesUi::ItemBoxReady() const { return WindowServices().ItemBoxReady(); }
bool CProgramServicesUi::PointerItemInItemBox() const { return WindowServices().PointerItemInItemBox(); }
int CProgramServicesUi::WearSlotOf(LONG type) const { return WindowServices().WearSlotOf(type); }
CYItemObject* CProgramServicesUi::FindItemByObject(DWORD objectId)
{
    return WindowServices().FindItemByObject(objectId);
}
bool CProgramServicesUi::DealItemShown(int index, DWORD objectId, LONG type, LONG count)
{
    return WindowServices().DealItemShown(index, objectId, type, count);
}

void CProgramServicesUi::CancelDrag() { WindowServices().CancelDrag(); }
void CProgramServicesUi::ClearItemBox() { WindowServices().ClearItemBox(); }
void CProgramServicesUi::ItemChanged(LONG type, LONG count, DWORD objectId, LONG durability, float extra)
{
    // The order is type, count, object id, durability, extra. SetPartnerItem orders its values
    // differently, and since numbers convert silently, a swapped pair would still compile.
    WindowServices().ItemChanged(type, count, objectId, durability, extra);
}
void CProgramServicesUi::ShowWornIcon(int slot, LONG type, DWORD objectId, LONG durability)
{
    WindowServices().ShowWornIcon(slot, type, objectId, durability);
}
void CProgramServicesUi::UpdateItemCount() { WindowServices().UpdateItemCount(); }
void CProgramServicesUi::SetGold(LONG amount) { WindowServices().SetGold(amount); }
void CProgramServicesUi::SetPartnerItem(int index, LONG type, float extra, DWORD objectId, LONG price, LONG durability)
{
    // Here extra comes before the object id, and the price stands between the id and the
    // durability.
    WindowServices().SetPartnerItem(index, type, extra, objectId, price, durability);
}
void CProgramServicesUi::ClearPartnerSide() { WindowServices().ClearPartnerSide(); }
void CProgramServicesUi::TrimPartnerList(int length) { WindowServices().TrimPartnerList(length); }
void CProgramServicesUi::SetFlower(int index, LONG count) { WindowServices().SetFlower(index, count); }
void CProgramServicesUi::SetSkill(int index, LONG count) { WindowServices().SetSkill(index, count); }
void CProgramServicesUi::RefreshOpenStorageBoxes() { WindowServices().RefreshOpenStorageBoxes(); }
void CProgramServicesUi::SetUniformFlag(int slot) { WindowServices().SetUniformFlag(slot); }
// The object id comes first and the slot second, the reverse of ShowWornIcon, which starts with
// the slot.
void CProgramServicesUi::SetWearingItem(DWORD objectId, LONG slot) { WindowServices().SetWearingItem(objectId, slot); }
void CProgramServicesUi::ClearWearingItem(LONG slot) { WindowServices().ClearWearingItem(slot); }
