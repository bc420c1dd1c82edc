// The inventory's services over the client core: its server calls. The avatar and the main window's other boxes are reached through the main
// window once it exists; until then the avatar counts as absent and they do nothing.
#pragma once

#include "items/ItemBoxGame.h"

// A forward declaration is enough, because the class below holds just a reference to the client.
class CRHMClient;

// Answers the item box's questions with fixed neutral values and sends its item and trade requests
// to the server through the client core. The one piece of state it keeps itself is the waiting
// flag.
class CClientItemBoxGame : public IItemBoxGame {
public:
    // The client is held by reference and not owned, so it must outlive this object.
    explicit CClientItemBoxGame(CRHMClient& client) : m_client(client) {}

    void PlayUiSound(int) override {}
    void PlaySoundScaled(int, float) override {}
    // Agrees with the neutral answers below: sex and level 0, no worn dress, empty names. Whoever
    // makes this true must supply those as well.
    bool HasAvatar() override { return false; }
    LONG AvatarSex() override { return 0; }
    DWORD AvatarLevel() override { return 0; }
    CYItemObject* WornDress(int) override { return nullptr; }
    void AttachDress(CYItemObject*) override {}
    CYItemObject* DetachDress(int) override { return nullptr; }
    void ShowDefaultDress(int) override {}
    void ShowDressOnAvatar(CYItemObject*) override {}
    void ClearSpecialDressFlag(int) override {}
    void SyncWornItems() override {}
    LONG CompletedDressSet() override { return 0; }
    std::string PartnerName() override { return {}; }
    std::string AvatarName() override { return {}; }
    bool OnRodlessTerrain() override { return false; }
    bool InMountedAction() override { return false; }
    bool HoldingFishRod() override { return false; }
    CYItemObject* HeldRod() override { return nullptr; }
    void StartFishing(CYItemObject*) override {}
    // Reports no lock, so this answer does not hold back a caller that asks before using an item.
    bool TradeLocked() override { return false; }
    void OfferToTrade(CYItemObject*) override {}
    int UnionItemCount() override { return 0; }
    void AddToUnion(CYItemObject*) override {}
    void AddToRepair(CYItemObject*) override {}
    // Returns what SetWaiting last stored and starts as false. Nothing in this class sets or
    // clears it around a server call, so the caller must do both.
    bool Waiting() override { return m_waiting; }
    void SetWaiting(bool on) override { m_waiting = on; }
    // False means no avatar was found and the AvatarRef is left untouched, so callers must not
    // read it. FindAvatar behaves the same.
    bool SelectedAvatar(AvatarRef&) override { return false; }
    bool FindAvatar(DWORD, AvatarRef&) override { return false; }
    bool IsNameMarked(const std::string&) override { return false; }
    void ShowUnionBox(bool, FXint, FXint) override {}
    int LanguageIndex() override { return 0; }
    void OpenBannerLink(int) override {}
    void HideFishingBox() override {}
    void ShowTarotDeck() override {}
    void HideItemWindows() override {}
    void LaunchWebPanel(const std::vector<std::string>& texts) override;
    std::string UserId() override;
    void ReleaseFurniture(CYItemObject*) override {}

    // In the calls returning bool, true means that the call came back with RPC_OK, not that the
    // server granted the request.
    bool MoveItemIntoInventory(DWORD objectId, DWORD& result) override;
    void SetWearingItem(DWORD objectId, LONG slot) override;
    void ClearWearingItem(LONG slot) override;
    bool GiveItem(DWORD machineId, DWORD objectId, LONG amount, int& result) override;
    bool SellItemToServer(DWORD objectId, int& result) override;
    bool GetPlayerLevel(const std::string& userId, DWORD& result, LONG& level) override;
    bool UseTonicForLevelUp(DWORD objectId, int& result) override;
    bool UseFoodItem(DWORD objectId, DWORD& result) override;
    bool RequestTradeToTarget(DWORD machineId) override;
    bool CancelTrade(DWORD machineId) override;
    bool UnionItems(const std::vector<DWORD>& objectIds, DWORD& newItem, int& result) override;
    bool RepairItems(const std::vector<DWORD>& objectIds, int& result) override;

protected:
    CRHMClient& m_client;
    bool m_waiting = false;
};
