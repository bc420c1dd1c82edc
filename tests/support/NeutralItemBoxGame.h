// The item services of a test whose item boxes reach nothing outside themselves:
// every request fails, the avatar is absent, the other boxes do nothing.
#pragma once

#include <vector>

#include "items/ItemBoxGame.h"

// Keeps no game state: what a setter or attach call passes in is dropped, and later queries give
// the same fixed answers. Apart from OpenContainerItem, the refused requests leave their output
// parameters untouched, so a caller sees whatever it put there before the call.
class NeutralItemBoxGame final : public IItemBoxGame {
public:
    // The one call that leaves a trace for a test to check; scaled sounds are not recorded.
    void PlayUiSound(int id) override { uiSounds.push_back(id); }
    void PlaySoundScaled(int, float) override {}
    // The avatar answers below agree with this one: level 0, no worn dress, no rod in hand.
    bool HasAvatar() override { return false; }
    LONG AvatarSex() override { return 0; }
    DWORD AvatarLevel() override { return 0; }
    CYItemObject* WornDress(int) override { return nullptr; }
    void AttachDress(CYItemObject*) override {}
    // Null even after AttachDress, which stores nothing, so a dress that was attached here never
    // comes back.
    CYItemObject* DetachDress(int) override { return nullptr; }
    void ShowDefaultDress(int) override {}
    void ShowDressOnAvatar(CYItemObject*) override {}
    void ClearSpecialDressFlag(int) override {}
    void SyncWornItems() override {}
    LONG CompletedDressSet() override { return 0; }
    std::string AvatarName() override { return {}; }
    std::string PartnerName() override { return {}; }
    bool OnRodlessTerrain() override { return false; }
    bool InMountedAction() override { return false; }
    bool HoldingFishRod() override { return false; }
    CYItemObject* HeldRod() override { return nullptr; }
    void StartFishing(CYItemObject*) override {}
    bool TradeLocked() override { return false; }
    void OfferToTrade(CYItemObject*) override {}
    int UnionItemCount() override { return 0; }
    void AddToUnion(CYItemObject*) override {}
    void AddToRepair(CYItemObject*) override {}
    // Stays false after SetWaiting(true), so a box that asks this before acting is not held back
    // by an earlier request.
    bool Waiting() override { return false; }
    void SetWaiting(bool) override {}
    bool SelectedAvatar(AvatarRef&) override { return false; }
    bool FindAvatar(DWORD, AvatarRef&) override { return false; }
    bool IsNameMarked(const std::string&) override { return false; }
    void ShowUnionBox(bool, FXint, FXint) override {}
    int LanguageIndex() override { return 0; }
    void OpenBannerLink(int) override {}
    void SetLabelColorFromMainWindow(FXLabel*) override {}
    void HideFishingBox() override {}
    void ShowTarotDeck() override {}
    void HideItemWindows() override {}
    void LaunchWebPanel(const std::vector<std::string>&) override {}
    std::string UserId() override { return {}; }
    // Does not touch the object, so whoever created it still has it to look after.
    void ReleaseFurniture(CYItemObject*) override {}
    bool UnionItems(const std::vector<DWORD>&, DWORD&, int&) override { return false; }
    bool RepairItems(const std::vector<DWORD>&, int&) override { return false; }
    bool MoveItemIntoInventory(DWORD, DWORD&) override { return false; }
    void SetWearingItem(DWORD, LONG) override {}
    void ClearWearingItem(LONG) override {}
    bool GiveItem(DWORD, DWORD, LONG, int&) override { return false; }
    bool SellItemToServer(DWORD, int&) override { return false; }
    bool GetPlayerLevel(const std::string&, DWORD&, LONG&) override { return false; }
    bool UseTonicForLevelUp(DWORD, int&) override { return false; }
    bool UseFoodItem(DWORD, DWORD&) override { return false; }
    bool RequestTradeToTarget(DWORD) override { return false; }
    bool CancelTrade(DWORD) override { return false; }
    bool SendResponseToServer(DWORD, int) override { return false; }
    bool CommitTrade() override { return false; }
    bool AddItemToDealSession(DWORD, LONG, int&) override { return false; }
    bool RemoveItemFromDealSession(DWORD) override { return false; }
    // The text is dropped; a test that needs to read notices cannot do it through this class.
    void ShowNotice(const std::string&) override {}
    void UpdateNameList() override {}
    bool OpenContainerItem(DWORD, DWORD& result) override
    {
        // Written on success and on refusal alike, so with `containersOpen` set the caller sees
        // true together with a result of 0.
        result = 0;
        return containersOpen;
    }
    // Shares the flag with opening. To let a container open and then refuse to close, a test has
    // to change `containersOpen` between the two calls.
    bool CloseContainerItem(DWORD) override { return containersOpen; }
    void OpenInterior(CYBaseObject*) override {}
    // The shop list is left as it was passed in, not cleared.
    bool GetShopInfo(DWORD&, std::vector<ShopRecord>&) override { return false; }
    bool BuyItemFromServer(LONG, int, DWORD&, int&) override { return false; }
    bool BuySetItemFromServer(LONG, int&) override { return false; }
    bool BuyFlower(LONG, int, DWORD&) override { return false; }
    void AttachSkin(CYItemObject*) override {}
    void RestartAvatarAction() override {}
    void ShowFlowerBox() override {}
    void ShowOwnProfile() override {}
    // Returns a value-initialised preview and builds no graphic object from the dresses or the
    // pose, which is why ReleasePreviewAvatar has nothing to free.
    PreviewAvatar MakePreviewAvatar(const std::array<CYItemObject*, 12>&, CYItemObject*, const PreviewPose&) override
    {
        return {};
    }
    void ReleasePreviewAvatar(CYGraphicObject*) override {}

    // The interface sounds asked for, in order.
    std::vector<int> uiSounds;
    // Whether the server opens and closes every container asked for (it reaches none
    // by default).
    bool containersOpen = false;
};
