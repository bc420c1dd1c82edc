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
    CYBaseObject* InteriorEditedObject() override { return nullptr; }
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
    // The local character's own services answer these once it is built; until then
    // the avatar stands at the origin in no action, wearing nothing.
    Vec3 LocalPosition() override { return m_localPosition; }
    Vec3 GraphicPosition(CYBaseObject* object) override;
    LONG LocalSex() override { return m_localSex; }
    // The level lives with the player's private data; until it is known no level rule
    // refuses a dress.
    LONG LocalLevel() override { return 0x7fffffff; }
    CYBaseObject* LocalOccupiedFurniture() override { return nullptr; }
    CYBaseObject* UsedFurniture() override { return nullptr; }
    LONG LocalAction() override { return 0; }
    void LeaveUsedFurniture() override {}
    CYItemObject* WornDress(int) override { return nullptr; }
    std::string AvatarMateName() override { return {}; }
    LONG DressBodyValue(CYItemObject*) override { return 0; }
    bool SwitchOffChair(CYItemObject*) override { return false; }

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
    int KindOfItem(CYItemObject*) override { return -1; }
    void DropItem(CYItemObject*, int, int) override {}
    // An item dropped on another avatar asks it for a trade as the deal button does
    // (the drop has just selected it); the inventory's message line (MainWindowTradeDrops.cpp).
    void RequestTradeToTarget(CYBaseObject* player) override;
    void InventoryMessage(int text) override;
    CYItemObject* WornItem(int) override { return nullptr; }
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
    void CookCommand() override {}
    int MoveFlowerToVase(CYBaseObject*, int) override { return 0; }
    // A skill button dropped on the world: the skill box gives it (MainWindowSocial.cpp).
    int UseSkill(CYBaseObject* target, int skill) override;
    void ReplaceHandItem(CYItemObject* clone) override;

private:
    FXTarvoMainWindow* m_window = nullptr;
    ObjectRef<CYBaseObject> m_dragged;
    bool m_preview = false;
    Vec3 m_localPosition;
    LONG m_localSex = 0;
    // Objects taken out of the world while no inventory dialog lists them.
    std::vector<std::unique_ptr<CYItemObject>> m_taken;
};
