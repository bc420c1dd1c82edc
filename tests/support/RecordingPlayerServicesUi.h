// The one recording player-services seam of the tests: the inventory's, the trade
// box's and the main window's answers from public fields (neutral by default: no
// inventory built, nothing dragged). The main window's and the server's commands are
// recorded as lines in `calls`, the inventory's own in `box`, and every item handed
// in as a line in `items`.
//
// RecordingWindowServices<Base> answers the main window's part (drag, flowers,
// skills, uniform flags); a test of the inventory's own part (CItemBoxServicesUi)
// takes it over that class.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "objects/LocalServices.h"

template <class Base>
class RecordingWindowServices : public Base {
public:
    using Base::Base;
    bool PointerItemInItemBox() const override { return pointerItemInBox; }
    void CancelDrag() override { calls.push_back("cancel drag"); }
    void SetFlower(int i, LONG n) override { calls.push_back("flower " + std::to_string(i) + "=" + std::to_string(n)); }
    void SetSkill(int i, LONG n) override { calls.push_back("skill " + std::to_string(i) + "=" + std::to_string(n)); }
    void SetUniformFlag(int slot) override { calls.push_back("uniform " + std::to_string(slot)); }

    bool pointerItemInBox = false;
    std::vector<std::string> calls;
};

class RecordingPlayerServicesUi : public RecordingWindowServices<IPlayerServicesUi> {
public:
    bool ItemBoxReady() const override { return ready; }
    void ClearItemBox() override { box.push_back("clear box"); }
    void ItemChanged(LONG type, LONG count, DWORD, LONG, float) override
    {
        items.push_back("item " + std::to_string(type) + " x" + std::to_string(count));
    }
    int WearSlotOf(LONG type) const override
    {
        const auto it = wearSlots.find(type);
        return it == wearSlots.end() ? -1 : it->second;
    }
    void ShowWornIcon(int slot, LONG type, DWORD, LONG) override
    {
        box.push_back("worn icon " + std::to_string(slot) + " " + std::to_string(type));
    }
    void UpdateItemCount() override { box.push_back("count"); }
    CYItemObject* FindItemByObject(DWORD id) override
    {
        const auto it = byObject.find(id);
        return it == byObject.end() ? nullptr : it->second;
    }
    void SetGold(LONG amount) override { gold.push_back(amount); }
    bool DealItemShown(int, DWORD, LONG, LONG) override { return false; }
    void SetPartnerItem(int index, LONG type, float, DWORD, LONG, LONG) override
    {
        box.push_back("partner " + std::to_string(index) + " " + std::to_string(type));
    }
    void ClearPartnerSide() override { box.push_back("partner cleared"); }
    void TrimPartnerList(int length) override { box.push_back("partner trimmed " + std::to_string(length)); }
    void RefreshOpenStorageBoxes() override { box.push_back("storage refreshed"); }
    void SetWearingItem(DWORD id, LONG slot) override
    {
        calls.push_back("wear " + std::to_string(id) + " in " + std::to_string(slot));
    }
    void ClearWearingItem(LONG slot) override { calls.push_back("clear " + std::to_string(slot)); }

    bool ready = false;
    std::map<LONG, int> wearSlots;
    std::map<DWORD, CYItemObject*> byObject;
    std::vector<LONG> gold;
    std::vector<std::string> items;
    std::vector<std::string> box;
};
