/*
 * Passes item, gold, wear and trade updates on to the inventory box, its game interface and its
 * trade window. Inventory updates go straight through, while updates of the partner's side reach
 * the trade window only during a trade and are dropped otherwise. Storage boxes are refreshed
 * through their own class, without the inventory.
 */
#include "items/ItemBoxServicesUi.h"

#include "items/FXDealBox.h"
#include "items/FXItemBox.h"
#include "items/FXStorageBox.h"
#include "items/ItemBoxGame.h"
#include "objects/ItemObject.h"

void CItemBoxServicesUi::ClearItemBox() { m_box.ClearAll(); }

void CItemBoxServicesUi::ItemChanged(LONG type, LONG count, DWORD objectId, LONG durability, float extra)
{
    m_box.OnItemChanged(type, count, objectId, static_cast<float>(durability), extra);
}

int CItemBoxServicesUi::WearSlotOf(LONG type) const { return FXItemBox::KindOfItem(FindItemTemplate(type)); }

void CItemBoxServicesUi::ShowWornIcon(int place, LONG type, DWORD, LONG)
{
    // The template only tells which kind and slot to look in. The item put in the wear place is
    // the live one the game reports as worn, and if there is none the place is left as it is.
    const CYItemObject* t = FindItemTemplate(type);
    CYItemObject* worn = nullptr;
    if (t && t->IsKindOf(CLASS_DRESS))
        worn = m_box.game().WornDress(static_cast<int>(static_cast<const CYDressItemObject*>(t)->slot));
    else if (t && t->IsKindOf(CLASS_FISHROD)) worn = m_box.game().HeldRod();
    if (worn) m_box.SetWornItem(place, worn);
}

void CItemBoxServicesUi::UpdateItemCount() { m_box.UpdateCount(); }

CYItemObject* CItemBoxServicesUi::FindItemByObject(DWORD objectId) { return m_box.FindItemByObject(objectId); }

void CItemBoxServicesUi::SetGold(LONG amount) { m_box.SetGold(amount, false); }

void CItemBoxServicesUi::SetWearingItem(DWORD objectId, LONG slot) { m_box.game().SetWearingItem(objectId, slot); }

void CItemBoxServicesUi::ClearWearingItem(LONG slot) { m_box.game().ClearWearingItem(slot); }

namespace {
// One null test covers both a missing window and no trade. The trading flag stays set while a
// finished trade's result is still on show, so late updates reach the window too.
FXDealBox* TradeWindow(const FXItemBox& box) { return box.trading ? box.dealBox : nullptr; }
} // namespace

bool CItemBoxServicesUi::DealItemShown(int index, DWORD objectId, LONG, LONG count)
{
    FXDealBox* deal = TradeWindow(m_box);
    // Without a window there is nothing to rebuild.
    return !deal || deal->CheckItemAt(objectId, index, count);
}

void CItemBoxServicesUi::SetPartnerItem(int, LONG type, float extra, DWORD objectId, LONG price, LONG durability)
{
    if (FXDealBox* deal = TradeWindow(m_box)) deal->SetPartnerItem(type, extra, objectId, price, durability);
}

void CItemBoxServicesUi::ClearPartnerSide()
{
    if (FXDealBox* deal = TradeWindow(m_box)) deal->ClearSide(FXDealBox::kPartner);
}

void CItemBoxServicesUi::TrimPartnerList(int length)
{
    if (FXDealBox* deal = TradeWindow(m_box)) deal->TrimList(FXDealBox::kPartner, length);
}

void CItemBoxServicesUi::RefreshOpenStorageBoxes() { FXStorageBox::RefreshOpenBoxes(); }
