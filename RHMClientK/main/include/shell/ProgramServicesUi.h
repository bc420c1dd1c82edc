// The player's services for the whole run: the in-game main window's inventory, trade
// box and counters while that window lives (CMainWindowServicesUi). The replicated
// private data reaches the client from the log-on on, before the main window is
// built and after it has gone; without it there is no inventory to fill, so nothing
// is shown, dragged or announced and the data waits for the next rebuild.
#pragma once

#include "objects/LocalServices.h"
#include "platform/Seam.h"

// Before the main window is built and after it has gone: no item box is ready, no
// item is in it or dragged, no wear slot, deal row or item is found, and nothing is
// shown.
class NoWindowPlayerServicesUi final : public IPlayerServicesUi {
public:
    bool ItemBoxReady() const override { return false; }
    bool PointerItemInItemBox() const override { return false; }
    void CancelDrag() override {}
    void ClearItemBox() override {}
    void ItemChanged(LONG, LONG, DWORD, LONG, float) override {}
    int WearSlotOf(LONG) const override { return -1; }
    void ShowWornIcon(int, LONG, DWORD, LONG) override {}
    void UpdateItemCount() override {}
    CYItemObject* FindItemByObject(DWORD) override { return nullptr; }
    void SetGold(LONG) override {}
    bool DealItemShown(int, DWORD, LONG, LONG) override { return false; }
    void SetPartnerItem(int, LONG, float, DWORD, LONG, LONG) override {}
    void ClearPartnerSide() override {}
    void TrimPartnerList(int) override {}
    void SetFlower(int, LONG) override {}
    void SetSkill(int, LONG) override {}
    void RefreshOpenStorageBoxes() override {}
    void SetUniformFlag(int) override {}
    void SetWearingItem(DWORD, LONG) override {}
    void ClearWearingItem(LONG) override {}
};

class CProgramServicesUi final : public IPlayerServicesUi {
public:
    // The main window's services, or the services of no window (installed by the
    // wiring); used before either was installed, they stop the program naming them.
    void SetWindowServices(IPlayerServicesUi* window) { m_window = window; }
    IPlayerServicesUi& WindowServices() const
    {
        return platform::InstalledSeam(m_window, "the main window's player services (SetWindowServices)");
    }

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
