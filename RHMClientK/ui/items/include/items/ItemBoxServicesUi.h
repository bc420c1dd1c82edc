// The game-object layer's seam into the inventory: the rebuild from the replicated
// private data clears the box, hands in every held item, puts the worn dress and the
// held rod in their wear places and updates the count; the worn-item sync's
// announcements go to the server.
#pragma once

#include "objects/LocalServices.h"

class FXItemBox;

class CItemBoxServicesUi : public IPlayerServicesUi {
public:
    explicit CItemBoxServicesUi(FXItemBox& box) : m_box(box) {}

    bool ItemBoxReady() const override { return true; }
    void ClearItemBox() override;
    void ItemChanged(LONG type, LONG count, DWORD objectId, LONG durability, float extra) override;
    // The wear place of the item type (-1 none).
    int WearSlotOf(LONG type) const override;
    // The avatar's own object (the worn dress of the type's part, the rod in hand) goes
    // to the wear place.
    void ShowWornIcon(int place, LONG type, DWORD objectId, LONG durability) override;
    void UpdateItemCount() override;
    CYItemObject* FindItemByObject(DWORD objectId) override;
    void SetGold(LONG amount) override;
    void SetWearingItem(DWORD objectId, LONG slot) override;
    void ClearWearingItem(LONG slot) override;

private:
    FXItemBox& m_box;
};
