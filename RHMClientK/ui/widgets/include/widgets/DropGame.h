// What the drag-and-drop manager and its drop rules ask of the main window, the
// world, the local character, the server and the item dialogs. The main window
// provides the real one; tests give a recording fake.
#pragma once

#include <string>

#include "app/Maths.h"
#include "platform/Types.h"
#include "tarvofox/fxdefs.h"

class CYBaseObject;
class CYItemObject;
class FXCursor;
class FXWindow;
struct DragTrace;

class IDropGame {
public:
    virtual ~IDropGame() = default;

    // ---- main window ----
    // The world object under a main-window point and where the ray met it.
    virtual CYBaseObject* PickAt(FXint x, FXint y, Vec3& hitPoint) = 0;
    // The carried object's box at its place under the pointer tested against the
    // world and every character: what it touches (null: nothing).
    virtual CYBaseObject* BoxTrace(CYItemObject* object, FXint x, FXint y, Vec3& hitPoint) = 0;
    virtual void SetDraggedObject(CYBaseObject* object) = 0;
    virtual CYBaseObject* DraggedObject() = 0;
    virtual void ClearHoveredObject() = 0;
    virtual void DeselectObject() = 0;
    // Selects and highlights the object.
    virtual void SelectObject(CYBaseObject* object) = 0;
    virtual void SetDragPreview(bool over) = 0;
    // The main window's cursor n (0 no drop, 14 into a container, 18 onto a player).
    virtual FXCursor* MainCursor(int n) = 0;
    virtual bool IsNameMarkedA(const std::string& name) = 0;
    virtual bool IsWaiting() = 0;
    virtual void SetWaiting(bool on) = 0;
    virtual void InvalidateBackground() = 0;
    // The object the shown interior dialog edits (null when none).
    virtual CYBaseObject* InteriorEditedObject() = 0;
    virtual void PlaySoundScaled(int id, float volume) = 0;
    virtual void PlayUiSound(int id) = 0;
    // A message box: modal or not, title and text strings as given.
    virtual void MessageBox(FXWindow* owner, int title, const std::string& text, bool modal) = 0;

    // ---- world and local user ----
    virtual std::string LocalUserName() = 0;
    virtual LONG WorldNumber() = 0;
    virtual bool OutdoorPlacePrivilege() = 0;
    // Takes the object out of the world, with MoveItemIntoInventory when notify; false
    // when the server refused (the object stays).
    virtual bool TakeBackFurniture(CYItemObject* object, bool notify) = 0;
    // Places the object (PlaceObject to the server); false when refused.
    virtual bool PlaceObject(CYItemObject* object, const Vec3& point, float angle) = 0;
    // Lamp effects made again as placing makes them.
    virtual void RecreateLampEffects(CYItemObject* lamp) = 0;
    // The flower standing in a vase or flowerpot goes to the point raised by its stem.
    virtual void MovePlant(CYBaseObject* pot, const Vec3& point) = 0;
    // Graphic positions of the local character and of an object.
    virtual Vec3 LocalPosition() = 0;
    virtual Vec3 GraphicPosition(CYBaseObject* object) = 0;
    virtual LONG LocalSex() = 0;
    virtual LONG LocalLevel() = 0;
    virtual CYBaseObject* LocalOccupiedFurniture() = 0;
    // The furniture the local character was walking to or using, its action, and
    // leaving it (action 0).
    virtual CYBaseObject* UsedFurniture() = 0;
    virtual LONG LocalAction() = 0;
    virtual void LeaveUsedFurniture() = 0;
    // The local character's worn dress item in slot 0..11 (null when none).
    virtual CYItemObject* WornDress(int slot) = 0;
    virtual std::string AvatarMateName() = 0;
    // The dress record's body value: -1 whole body, -2 couple dress.
    virtual LONG DressBodyValue(CYItemObject* dress) = 0;
    virtual bool SwitchOffChair(CYItemObject* chair) = 0;

    // ---- server ----
    // False on a transport failure; result is the server's word.
    virtual bool MoveItemIntoContainer(CYItemObject* item, CYBaseObject* container, DWORD& result) = 0;
    virtual bool MoveItemIntoInventory(CYItemObject* item, DWORD& result) = 0;
    virtual bool RemoveItemFromDealSession(CYItemObject* item) = 0;

    // ---- inventory (FXItemBox) ----
    virtual FXWindow* Inventory() = 0;
    virtual int InventoryCount() = 0;
    virtual void UpdateInventoryCount() = 0;
    virtual void InventoryAdd(CYItemObject* item, int index) = 0;
    // Which inventory list takes the item (-1 none).
    virtual int KindOfItem(CYItemObject* item) = 0;
    virtual void DropItem(CYItemObject* item, int wear, int notify) = 0;
    virtual void RequestTradeToTarget(CYBaseObject* player) = 0;
    virtual void InventoryMessage(int text) = 0;
    virtual CYItemObject* WornItem(int slot) = 0;
    virtual LONG InventoryGold() = 0;

    // ---- trade window (FXDealBox) ----
    virtual bool TradeOpen() = 0;
    // Lock flags A, B, C.
    virtual bool TradeLock(int which) = 0;
    virtual FXWindow* TradeWindow() = 0;
    virtual void TradeAdd(CYItemObject* item, int index) = 0;
    virtual void TradeTrimList() = 0;
    virtual LONG OfferedGold() = 0;
    virtual void AskGoldAmount(int text, LONG amount, bool formatted) = 0;

    // ---- storage box (the wardrobe list's owner) ----
    // The size class (ten items each) the drop into a wardrobe is held to.
    virtual int StorageCapacity(FXWindow* list) = 0;
    virtual CYBaseObject* StorageFurniture(FXWindow* list) = 0;
    virtual void StorageAdd(FXWindow* list, CYItemObject* item, int index) = 0;
    virtual void StorageRefreshOwner(FXWindow* list) = 0;
    virtual void StorageMoveToInventory(FXWindow* list, CYItemObject* item) = 0;

    // ---- shop menu, cook box, flower box, skill box ----
    virtual void MenuMessage(int text) = 0;
    virtual void MenuConfirmBuy(CYItemObject* item) = 0;
    virtual void MenuAskBuy(CYItemObject* item) = 0;
    virtual void MenuAdd(CYItemObject* item, int index) = 0;
    virtual void CookCommand() = 0;
    virtual int MoveFlowerToVase(CYBaseObject* vase, int slot) = 0;
    virtual int UseSkill(CYBaseObject* target, int skill) = 0;
    virtual void ReplaceHandItem(CYItemObject* clone) = 0;
};
