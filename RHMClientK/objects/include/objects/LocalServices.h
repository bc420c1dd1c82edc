// Once a game pass the user's own replicated private data is mirrored into the local
// character and the item dialogs (inventory and worn dress, worn-item announcements,
// the partner side of an open trade, flower and skill counters, open storage boxes),
// and every replicated merchant gets a non-player character that turns toward the
// user. The dialogs and the server's one-way calls are reached through one seam; the
// running client installs its own from start-up, which reaches the main window's
// (CMainWindowServicesUi) while that lives; tests install the recording one.
#pragma once

#include <array>

#include "objects/GameObjects.h"
#include "platform/Types.h"

class CYLocalCharacter;
class CYItemObject;

class IPlayerServicesUi {
public:
    virtual ~IPlayerServicesUi() = default;
    // ---- the item box ----
    virtual bool ItemBoxReady() const = 0;
    // The item the main window tracks for the pointer is one of the item box's.
    virtual bool PointerItemInItemBox() const = 0;
    virtual void CancelDrag() = 0;
    virtual void ClearItemBox() = 0;
    virtual void ItemChanged(LONG /*type*/, LONG /*count*/, DWORD /*objectId*/, LONG /*durability*/,
                             float /*extra*/) = 0;
    // The wear-slot icon the item box keeps for an item type; -1 for none.
    virtual int WearSlotOf(LONG /*type*/) const = 0;
    virtual void ShowWornIcon(int /*slot*/, LONG /*type*/, DWORD /*objectId*/, LONG /*durability*/) = 0;
    virtual void UpdateItemCount() = 0;
    // The item the box shows for a replicated object; null when it shows none.
    virtual CYItemObject* FindItemByObject(DWORD /*objectId*/) = 0;
    // The gold the box shows.
    virtual void SetGold(LONG /*amount*/) = 0;
    // ---- the trade box's partner side ----
    virtual bool DealItemShown(int /*index*/, DWORD /*objectId*/, LONG /*type*/, LONG /*count*/) = 0;
    virtual void SetPartnerItem(int /*index*/, LONG /*type*/, float /*extra*/, DWORD /*objectId*/, LONG /*price*/,
                                LONG /*durability*/) = 0;
    virtual void ClearPartnerSide() = 0;
    virtual void TrimPartnerList(int /*length*/) = 0;
    // ---- counters, storage, uniform ----
    virtual void SetFlower(int /*index*/, LONG /*count*/) = 0;
    virtual void SetSkill(int /*index*/, LONG /*count*/) = 0;
    virtual void RefreshOpenStorageBoxes() = 0;
    virtual void SetUniformFlag(int /*slot*/) = 0;
    // ---- the server's one-way calls ----
    virtual void SetWearingItem(DWORD /*objectId*/, LONG /*slot*/) = 0;
    virtual void ClearWearingItem(LONG /*slot*/) = 0;
};

// The installed seam; asked for before the program installed its own, it stops the
// program naming the seam (platform/Seam.h).
IPlayerServicesUi& PlayerServicesUi();
// null: none.
void SetPlayerServicesUi(IPlayerServicesUi* ui);

// The ids last announced for the 12 dress slots; filled on the first UpdateItemSlots.
extern std::array<DWORD, 12> g_wornItemTable;
extern bool g_wornItemTableFilled;
extern bool g_merchantTurning;

void ApplyInventory(in_stage_client::PlayerPrivData& priv, CYLocalCharacter& local);
void UpdateItemSlots(CYLocalCharacter& local);
// Only while the user trades: the partner's items and money in the trade box.
void UpdateDealBox(DWORD self);
// The partner's items into the trade box from index 0; how many were shown.
int UpdatePartnerItems(const std::vector<DWORD>& ids);
void UpdateFlowerCounts(const in_stage_client::PlayerPrivData& priv);
void UpdateSkillCounts(const in_stage_client::PlayerPrivData& priv);
void RefreshOpenStorageBoxes();
void UpdateMerchants(ReplicatedPlayers& players);
CYNPCharacter* CreateMerchantCharacter(const in_stage_client::Merchant& merchant, DWORD objectId);
void TurnMerchantTowardPlayer(CYNPCharacter& character, const in_stage_client::Merchant& merchant);
// A trade was completed: every merchant speaks.
void MerchantsSpeak();
