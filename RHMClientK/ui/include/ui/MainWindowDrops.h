// The main window's side of item drag and drop: the world under the pointer, the
// selection, the cursors, the local character and the world's placing and taking
// back. The item dialogs that are not built yet answer as an empty, closed dialog.
#pragma once

#include <memory>
#include <vector>

#include "objects/ItemObject.h"
#include "widgets/DropGame.h"

class FXTarvoMainWindow;

class MainWindowDropGame : public IDropGame {
public:
    explicit MainWindowDropGame(FXTarvoMainWindow* window) : m_window(window) {}

    CYBaseObject* PickAt(FXint x, FXint y, Vec3& hitPoint) override;
    CYBaseObject* BoxTrace(CYItemObject* object, FXint x, FXint y, Vec3& hitPoint) override;
    void SetDraggedObject(CYBaseObject* object) override { m_dragged = object; }
    CYBaseObject* DraggedObject() override { return m_dragged; }
    void ClearHoveredObject() override;
    void DeselectObject() override;
    void SelectObject(CYBaseObject* object) override;
    // The main window draws the carried object where the pointer points while over.
    void SetDragPreview(bool over) override;
    bool DragPreview() const { return m_preview; }
    FXCursor* MainCursor(int n) override;
    bool IsNameMarkedA(const std::string& name) override;
    bool IsWaiting() override;
    void SetWaiting(bool on) override;
    void InvalidateBackground() override;
    // The furniture the shown interior dialog edits (MainWindowLocalDrops.cpp).
    CYBaseObject* InteriorEditedObject() override;
    void PlaySoundScaled(int id, float volume) override;
    void PlayUiSound(int id) override;
    void MessageBox(FXWindow* owner, int title, const std::string& text, bool modal) override;

    std::string LocalUserName() override;
    LONG WorldNumber() override;
    bool OutdoorPlacePrivilege() override;
    bool TakeBackFurniture(CYItemObject* object, bool notify) override;
    bool PlaceObject(CYItemObject* object, const Vec3& point, float angle) override;
    void RecreateLampEffects(CYItemObject* lamp) override;
    void MovePlant(CYBaseObject* pot, const Vec3& point) override;
    // The local character (MainWindowLocalDrops.cpp); without one it stands at the
    // origin in no action, wearing nothing.
    Vec3 LocalPosition() override;
    Vec3 GraphicPosition(CYBaseObject* object) override;
    LONG LocalSex() override;
    LONG LocalLevel() override;
    // The seat it sits or lies on.
    CYBaseObject* LocalOccupiedFurniture() override;
    // What it walks to in order to use, else its seat; leaving it ends the action.
    CYBaseObject* UsedFurniture() override;
    LONG LocalAction() override;
    void LeaveUsedFurniture() override;
    CYItemObject* WornDress(int slot) override;
    // The partner's name from the user's replicated private data.
    std::string AvatarMateName() override;
    LONG DressBodyValue(CYItemObject* dress) override;
    // A chair put down is switched off for everybody (its replicated switch).
    bool SwitchOffChair(CYItemObject* chair) override;

    bool MoveItemIntoContainer(CYItemObject*, CYBaseObject*, DWORD& result) override;
    bool MoveItemIntoInventory(CYItemObject* item, DWORD& result) override;
    // Takes the item out of the user's offer on the server; false when the call did not go.
    bool RemoveItemFromDealSession(CYItemObject* item) override;

    FXWindow* Inventory() override;
    // The inventory's rows and gold (MainWindowTradeDrops.cpp).
    int InventoryCount() override;
    void UpdateInventoryCount() override;
    // A row from a dialog goes back into the inventory. An object taken out of the
    // world (or any row without the inventory dialog) is kept until the main window
    // goes; the server lists the item again later.
    void InventoryAdd(CYItemObject* item, int index) override;
    // The inventory's wear places (MainWindowLocalDrops.cpp).
    int KindOfItem(CYItemObject* item) override;
    void DropItem(CYItemObject* item, int releaseSlot, int wear) override;
    // An item dropped on another avatar asks it for a trade as the deal button does
    // (the drop has just selected it); the inventory's message line (MainWindowTradeDrops.cpp).
    void RequestTradeToTarget(CYBaseObject* player) override;
    void InventoryMessage(int text) override;
    CYItemObject* WornItem(int place) override;
    LONG InventoryGold() override;

    // The trade window (MainWindowTradeDrops.cpp): lock A is the user's confirmation,
    // B the user's cancellation, C the partner's confirmation.
    bool TradeOpen() override;
    bool TradeLock(int which) override;
    FXWindow* TradeWindow() override;
    void TradeAdd(CYItemObject* item, int index) override;
    void TradeTrimList() override;
    // The gold offered, 0 when none.
    LONG OfferedGold() override;
    void AskGoldAmount(int text, LONG amount, bool formatted) override;

    // The storage boxes (MainWindowShopDrops.cpp).
    int StorageCapacity(FXWindow* box) override;
    CYBaseObject* StorageFurniture(FXWindow* box) override;
    void StorageAdd(FXWindow* box, CYItemObject* item, int index) override;
    void StorageRefreshOwner(FXWindow* box) override;
    void StorageMoveToInventory(FXWindow* box, CYItemObject* item) override;

    // The shop window (MainWindowShopDrops.cpp).
    void MenuMessage(int text) override;
    void MenuConfirmBuy(CYItemObject* item) override;
    void MenuAskBuy(CYItemObject* item) override;
    void MenuAdd(CYItemObject* item, int index) override;
    // No cook box is built in this client: nothing can be dropped from it.
    void CookCommand() override;
    // A flower button dropped on a vase or an avatar: the flower box gives the flower.
    int MoveFlowerToVase(CYBaseObject* target, int slot) override;
    // A skill button dropped on the world: the skill box gives it (MainWindowSocial.cpp).
    int UseSkill(CYBaseObject* target, int skill) override;
    void ReplaceHandItem(CYItemObject* clone) override;

private:
    FXTarvoMainWindow* m_window = nullptr;
    ObjectRef<CYBaseObject> m_dragged;
    bool m_preview = false;
    // Objects taken out of the world while no inventory dialog lists them.
    std::vector<std::unique_ptr<CYItemObject>> m_taken;
};
