// Once a game pass the user's own replicated private data is mirrored into the local
// character and the item dialogs (inventory and worn dress, worn-item announcements,
// the partner side of an open trade, flower and skill counters, open storage boxes),
// and every replicated merchant gets a non-player character that turns toward the
// user. The dialogs and the server's one-way calls are reached through one seam; the
// running client installs the main window's, tests a recording one.
#pragma once

#include <array>

#include "objects/GamePass.h"
#include "platform/Types.h"

class CYLocalCharacter;
class CYItemObject;

class IPlayerServicesUi {
public:
    virtual ~IPlayerServicesUi() = default;
    // ---- the item box ----
    virtual bool ItemBoxReady() const { return false; }
    // The item the main window tracks for the pointer is one of the item box's.
    virtual bool PointerItemInItemBox() const { return false; }
    virtual void CancelDrag() {}
    virtual void ClearItemBox() {}
    virtual void ItemChanged(LONG /*type*/, LONG /*count*/, DWORD /*objectId*/, LONG /*durability*/, float /*extra*/) {}
    // The wear-slot icon the item box keeps for an item type; -1 for none.
    virtual int WearSlotOf(LONG /*type*/) const { return -1; }
    virtual void ShowWornIcon(int /*slot*/, LONG /*type*/, DWORD /*objectId*/, LONG /*durability*/) {}
    virtual void UpdateItemCount() {}
    // The item the box shows for a replicated object; null when it shows none.
    virtual CYItemObject* FindItemByObject(DWORD /*objectId*/) { return nullptr; }
    // The gold the box shows.
    virtual void SetGold(LONG /*amount*/) {}
    // ---- the trade box's partner side ----
    virtual bool DealItemShown(int /*index*/, DWORD /*objectId*/, LONG /*type*/, LONG /*count*/) { return false; }
    virtual void SetPartnerItem(int /*index*/, LONG /*type*/, float /*extra*/, DWORD /*objectId*/, LONG /*price*/, LONG /*durability*/) {}
    virtual void ClearPartnerSide() {}
    virtual void TrimPartnerList(int /*length*/) {}
    // ---- counters, storage, uniform ----
    virtual void SetFlower(int /*index*/, LONG /*count*/) {}
    virtual void SetSkill(int /*index*/, LONG /*count*/) {}
    virtual void RefreshOpenStorageBoxes() {}
    virtual void SetUniformFlag(int /*slot*/) {}
    // ---- the server's one-way calls ----
    virtual void SetWearingItem(DWORD /*objectId*/, LONG /*slot*/) {}
    virtual void ClearWearingItem(LONG /*slot*/) {}
};

IPlayerServicesUi& PlayerServicesUi();
// null: back to the one that does nothing.
void SetPlayerServicesUi(IPlayerServicesUi* ui);

// The ids last announced for the 12 dress slots; filled on the first UpdateItemSlots.
extern std::array<DWORD, 12> g_wornItemTable;
extern bool g_wornItemTableFilled;
extern bool g_merchantTurning;

void ApplyInventory(InStage_Client::PlayerPrivData& priv, CYLocalCharacter& local);
void UpdateItemSlots(CYLocalCharacter& local);
// Only while the user trades: the partner's items and money in the trade box.
void UpdateDealBox(DWORD self);
// The partner's items into the trade box from index 0; how many were shown.
int UpdatePartnerItems(const std::vector<DWORD>& ids);
void UpdateFlowerCounts(const InStage_Client::PlayerPrivData& priv);
void UpdateSkillCounts(const InStage_Client::PlayerPrivData& priv);
void RefreshOpenStorageBoxes();
void UpdateMerchants(ReplicatedPlayers& players);
CYNPCharacter* CreateMerchantCharacter(const InStage_Client::Merchant& merchant, DWORD objectId);
void TurnMerchantTowardPlayer(CYNPCharacter& character, const InStage_Client::Merchant& merchant);
// A trade was completed: every merchant speaks.
void MerchantsSpeak();
