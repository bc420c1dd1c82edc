// What the inventory box asks of the world outside the toolkit: the local avatar and
// its dress slots, sounds, the main window's other boxes, the web panel and the
// server's calls. The program installs one over the client core and the local
// character; tests give a recording one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "tarvofox/fxdefs.h"

class CYBaseObject;
class CYGraphicObject;
class CYItemObject;
class FXLabel;

// An avatar of the world as the item dialogs remember it: by its ids, never by the
// object, which goes when the avatar leaves.
struct AvatarRef {
    DWORD machineId = 0;
    std::string userId;
    std::string displayName;
    // Its graphic exists and is shown; it holds a fishing rod.
    bool shown = true;
    bool holdsRod = false;
};

// One good of a shop's answer: its template, count, price and durability, and the
// shop code its record carries.
struct ShopRecord {
    LONG itemId = 0;
    std::string code;
    LONG count = 0;
    LONG price = 0;
    float durability = 0;
};

// How a shop poses its preview avatar: the scale of its body (the world's avatars
// stand at 0.18), its turn about the vertical axis in radians, how far its standing
// animation has run, and whether the hair goes on after the rest of the dress (as
// the hair shop tries a style over everything else).
struct PreviewPose {
    float scale = 0.18f;
    float turn = 0;
    float seconds = 0.1f;
    bool hairLast = false;
};

// A preview avatar made: its graphic (owned by the maker until released) and the top
// of its box, where the shop's canvas looks.
struct PreviewAvatar {
    CYGraphicObject* graphic = nullptr;
    float top = 0;
};

class IItemBoxGame {
public:
    virtual ~IItemBoxGame() = default;

    // ---- sounds ----
    virtual void PlayUiSound(int id) = 0;
    virtual void PlaySoundScaled(int id, float volume) = 0;

    // ---- the local avatar ----
    virtual bool HasAvatar() = 0;
    virtual LONG AvatarSex() = 0;
    virtual DWORD AvatarLevel() = 0;
    // The dress item worn in slot 0..11; null when none.
    virtual CYItemObject* WornDress(int slot) = 0;
    // Attaches the dress item to the avatar (it fills the slot of its part).
    virtual void AttachDress(CYItemObject* item) = 0;
    // Detaches and returns the dress item of the slot (null when none); the slot is empty after.
    virtual CYItemObject* DetachDress(int slot) = 0;
    virtual void ShowDefaultDress(int part) = 0;
    // Shows a dress item's parts on the avatar again without making it worn.
    virtual void ShowDressOnAvatar(CYItemObject* dress) = 0;
    // The client's special-dress flag of a dress part.
    virtual void ClearSpecialDressFlag(int part) = 0;
    // Announces every changed dress slot to the server.
    virtual void SyncWornItems() = 0;
    // The id of the dress set the worn items complete; 0 for none.
    virtual LONG CompletedDressSet() = 0;
    // The avatar's display name.
    virtual std::string AvatarName() = 0;
    // The partner's name from the user's private data, blanks trimmed; "" without one.
    virtual std::string PartnerName() = 0;
    // The terrain flag the avatar's movement sets, its mounted actions, its rod.
    virtual bool OnRodlessTerrain() = 0;
    virtual bool InMountedAction() = 0;
    virtual bool HoldingFishRod() = 0;
    // The rod in the avatar's hand; null when none.
    virtual CYItemObject* HeldRod() = 0;
    // Stops the avatar (action 0, speed 0) and starts fishing with the rod.
    virtual void StartFishing(CYItemObject* rod) = 0;

    // ---- the trade window, the union and repair boxes ----
    // The trade window is committed, or the partner has committed.
    virtual bool TradeLocked() = 0;
    virtual void OfferToTrade(CYItemObject* item) = 0;
    virtual int UnionItemCount() = 0;
    virtual void AddToUnion(CYItemObject* item) = 0;
    virtual void AddToRepair(CYItemObject* item) = 0;

    // ---- the main window ----
    // A request or trade is pending.
    virtual bool Waiting() = 0;
    virtual void SetWaiting(bool on) = 0;
    // The selected object when it is an avatar.
    virtual bool SelectedAvatar(AvatarRef& avatar) = 0;
    // The avatar of that machine among the world's avatars.
    virtual bool FindAvatar(DWORD machineId, AvatarRef& avatar) = 0;
    virtual bool IsNameMarked(const std::string& userId) = 0;
    // Shows the union (or repair) box at the point.
    virtual void ShowUnionBox(bool repair, FXint x, FXint y) = 0;
    // The installation's language index and the two advertiser links of the banner.
    virtual int LanguageIndex() = 0;
    virtual void OpenBannerLink(int which) = 0;
    // The banner's label colour from the main window's setting.
    virtual void SetLabelColorFromMainWindow(FXLabel* banner) = 0;
    virtual void HideFishingBox() = 0;
    virtual void ShowTarotDeck() = 0;
    // Hides the trade window and the union and repair boxes.
    virtual void HideItemWindows() = 0;
    // The web panel on page 1 with the texts (code, user id).
    virtual void LaunchWebPanel(const std::vector<std::string>& texts) = 0;
    virtual std::string UserId() = 0;
    // What a furniture put into the bag holds in the world: an interface furniture
    // (kinds 1, 37, 38) hides its dialog, an audio furniture stops its song, a bed
    // lets its occupants go.
    virtual void ReleaseFurniture(CYItemObject* item) = 0;

    // ---- the server ----
    virtual bool UnionItems(const std::vector<DWORD>& objectIds, DWORD& newItem, int& result) = 0;
    virtual bool RepairItems(const std::vector<DWORD>& objectIds, int& result) = 0;
    // False on a transport failure; result is the call's own code.
    virtual bool MoveItemIntoInventory(DWORD objectId, DWORD& result) = 0;
    // The worn-item announcements (one-way).
    virtual void SetWearingItem(DWORD objectId, LONG slot) = 0;
    virtual void ClearWearingItem(LONG slot) = 0;
    virtual bool GiveItem(DWORD machineId, DWORD objectId, LONG amount, int& result) = 0;
    virtual bool SellItemToServer(DWORD objectId, int& result) = 0;
    virtual bool GetPlayerLevel(const std::string& userId, DWORD& result, LONG& level) = 0;
    virtual bool UseTonicForLevelUp(DWORD objectId, int& result) = 0;
    virtual bool UseFoodItem(DWORD objectId, DWORD& result) = 0;
    virtual bool RequestTradeToTarget(DWORD machineId) = 0;
    virtual bool CancelTrade(DWORD machineId) = 0;
    // ---- the trade (one-way calls but the offer; false on a transport failure) ----
    virtual bool SendResponseToServer(DWORD requester, int answer) = 0;
    virtual bool CommitTrade() = 0;
    virtual bool AddItemToDealSession(DWORD objectId, LONG amount, int& result) = 0;
    virtual bool RemoveItemFromDealSession(DWORD objectId) = 0;
    // The main window's notice bar, and the name list read again after a trade.
    virtual void ShowNotice(const std::string& text) = 0;
    virtual void UpdateNameList() = 0;
    // ---- storage furniture ----
    virtual bool OpenContainerItem(DWORD container, DWORD& result) = 0;
    virtual bool CloseContainerItem(DWORD container) = 0;
    // The main window's interior dialog for the furniture, unless it is shown already.
    virtual void OpenInterior(CYBaseObject* furniture) = 0;
    // ---- shops ----
    virtual bool GetShopInfo(DWORD& result, std::vector<ShopRecord>& goods) = 0;
    // ---- the shop's purchases (false on a transport failure) ----
    virtual bool BuyItemFromServer(LONG itemId, int count, DWORD& objectId, int& result) = 0;
    virtual bool BuySetItemFromServer(LONG setId, int& result) = 0;
    virtual bool BuyFlower(LONG flowerType, int count, DWORD& result) = 0;
    // The skin cream goes onto the avatar at once (its skin changes).
    virtual void AttachSkin(CYItemObject* cream) = 0;
    // The avatar's current action starts again (after new hair or skin).
    virtual void RestartAvatarAction() = 0;
    // The main window's flower box, shown when hidden; its avatar profile box given the
    // user's own avatar and shown when hidden.
    virtual void ShowFlowerBox() = 0;
    virtual void ShowOwnProfile() = 0;
    // The preview avatar of a shop: a character of the user's body kind and
    // appearance wearing copies of the twelve items (null: the slot's default dress)
    // and of the skin cream (null: its own skin), posed as asked; no graphic when
    // none can be made.
    virtual PreviewAvatar MakePreviewAvatar(const std::array<CYItemObject*, 12>& dress, CYItemObject* skin,
                                            const PreviewPose& pose) = 0;
    virtual void ReleasePreviewAvatar(CYGraphicObject* avatar) = 0;
};

// The item services the main window builds its item boxes over: the program installs
// its own before the main window is made; asked for while none is installed, the
// program stops with a message naming them.
IItemBoxGame& ItemBoxGame();
void SetItemBoxGame(IItemBoxGame* game);
