// The player's services for the whole run: the in-game main window's inventory, trade
// box and counters while that window lives (CMainWindowServicesUi). The replicated
// private data reaches the client from the log-on on, before the main window is
// built and after it has gone; without it there is no inventory to fill, so nothing
// is shown, dragged or announced and the data waits for the next rebuild.
#pragma once

#include "objects/LocalServices.h"

class CProgramServicesUi final : public IPlayerServicesUi {
public:
    // The main window's services (null: the window has gone).
    void SetWindowServices(IPlayerServicesUi* window) { m_window = window; }
    IPlayerServicesUi* WindowServices() const { return m_window; }

    bool ItemBoxReady() const override;
    bool PointerItemInItemBox() const override;
    void CancelDrag() override;
    void ClearItemBox() override;
    void ItemChanged(LONG type, LONG count, DWORD objectId, LONG durability, float extra) override;
    int WearSlotOf(LONG type) const override;
    void ShowWornIcon(int slot, LONG type, DWORD objectId, LONG durability) override;
    void UpdateItemCount() override;
    CYItemObject* FindItemByObject(DWORD objectId) override;
    void SetGold(LONG amount) override;
    bool DealItemShown(int index, DWORD objectId, LONG type, LONG count) override;
    void SetPartnerItem(int index, LONG type, float extra, DWORD objectId, LONG price, LONG durability) override;
    void ClearPartnerSide() override;
    void TrimPartnerList(int length) override;
    void SetFlower(int index, LONG count) override;
    void SetSkill(int index, LONG count) override;
    void RefreshOpenStorageBoxes() override;
    void SetUniformFlag(int slot) override;
    void SetWearingItem(DWORD objectId, LONG slot) override;
    void ClearWearingItem(LONG slot) override;

private:
    IPlayerServicesUi* m_window = nullptr;
};
