/*
 * Forwards the player's inventory, trade and counter requests to the main window's services behind
 * m_window, and answers for them while that pointer is null. The pointer is tested anew on each
 * call, so the window may come and go between calls while callers keep using this one object.
 * Nothing passed through is stored here.
 */
#include "ProgramServicesUi.h"

// Without the main window: no item box is ready, no item is in it or dragged, and no
// wear slot, deal row or item is found.
bool CProgramServicesUi::ItemBoxReady() const { return m_window && m_window->ItemBoxReady(); }
bool CProgramServicesUi::PointerItemInItemBox() const { return m_window && m_window->PointerItemInItemBox(); }
// The answer without a window is -1, not 0, so a caller must test for it before using the result
// as an index.
int CProgramServicesUi::WearSlotOf(LONG type) const { return m_window ? m_window->WearSlotOf(type) : -1; }
CYItemObject* CProgramServicesUi::FindItemByObject(DWORD objectId)
{
    // Null is an ordinary answer here, so the result needs a check before use.
    return m_window ? m_window->FindItemByObject(objectId) : nullptr;
}
bool CProgramServicesUi::DealItemShown(int index, DWORD objectId, LONG type, LONG count)
{
    return m_window && m_window->DealItemShown(index, objectId, type, count);
}

// The rest shows something in the main window's boxes: without them, nothing to show.
void CProgramServicesUi::CancelDrag()
{
    if (m_window) m_window->CancelDrag();
}
void CProgramServicesUi::ClearItemBox()
{
    if (m_window) m_window->ClearItemBox();
}
void CProgramServicesUi::ItemChanged(LONG type, LONG count, DWORD objectId, LONG durability, float extra)
{
    // A change that arrives without a window is dropped, not queued: setting the window later
    // replays nothing, and the boxes must be filled again from the data itself.
    if (m_window) m_window->ItemChanged(type, count, objectId, durability, extra);
}
void CProgramServicesUi::ShowWornIcon(int slot, LONG type, DWORD objectId, LONG durability)
{
    if (m_window) m_window->ShowWornIcon(slot, type, objectId, durability);
}
void CProgramServicesUi::UpdateItemCount()
{
    if (m_window) m_window->UpdateItemCount();
}
void CProgramServicesUi::SetGold(LONG amount)
{
    // The caller gets no sign whether the amount was shown.
    if (m_window) m_window->SetGold(amount);
}
void CProgramServicesUi::SetPartnerItem(int index, LONG type, float extra, DWORD objectId, LONG price, LONG durability)
{
    if (m_window) m_window->SetPartnerItem(index, type, extra, objectId, price, durability);
}
void CProgramServicesUi::ClearPartnerSide()
{
    if (m_window) m_window->ClearPartnerSide();
}
void CProgramServicesUi::TrimPartnerList(int length)
{
    if (m_window) m_window->TrimPartnerList(length);
}
void CProgramServicesUi::SetFlower(int index, LONG count)
{
    if (m_window) m_window->SetFlower(index, count);
}
void CProgramServicesUi::SetSkill(int index, LONG count)
{
    if (m_window) m_window->SetSkill(index, count);
}
void CProgramServicesUi::RefreshOpenStorageBoxes()
{
    if (m_window) m_window->RefreshOpenStorageBoxes();
}
void CProgramServicesUi::SetUniformFlag(int slot)
{
    if (m_window) m_window->SetUniformFlag(slot);
}
void CProgramServicesUi::SetWearingItem(DWORD objectId, LONG slot)
{
    if (m_window) m_window->SetWearingItem(objectId, slot);
}
void CProgramServicesUi::ClearWearingItem(LONG slot)
{
    if (m_window) m_window->ClearWearingItem(slot);
}
