// The box of a storage furniture in the user's room (a wardrobe, a chest): it asks the
// server to open the container, lists the dress it holds from the replicated
// furniture's contents, sells an item, takes one back into the inventory by
// double-click and closes the container when it hides. Each furniture makes its own
// box on first use and keeps it; an open box is refreshed once a game pass.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "objects/FurnitureHost.h"
#include "objects/SceneObjectRef.h"
#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class CYItemObject;
class FXButton;
class FXButtonEx;
class FXItemBox;
class FXCollectionItemDescription;
class FXLabel;
class FXPacker;
class FXWoodLike;
class FXYItemList;
class IItemBoxGame;

class FXStorageBox : public FXSkinDialog, public IFurnitureStorageBox {
    TFX_DECLARE(FXStorageBox)
public:
    enum {
        ID_LIST = 53,
        ID_SELL = 54,
        ID_CLOSE = 55,
        ID_BANNER = 56,
        ID_INTERIOR = 57,
    };
    static constexpr FXint kWidth = 205;
    static constexpr FXint kHeight = 212;
    // Items per size class.
    static constexpr int kItemsPerSizeClass = 10;
    // The furniture's flag that it holds something.
    static constexpr DWORD kFilledFlag = 0x100;

    FXStorageBox(FXApp* app, FXItemBox& inventory, IItemBoxGame& game);
    // A box that goes while open is taken out of the open boxes whatever its close
    // call answers.
    ~FXStorageBox() override;

    // ---- set-up by the furniture ----
    bool Shown() const override { return shown(); }
    void SetListType(int kind) override;
    void SetOwnerObject(CYBaseObject* furniture) override;
    void SetObjectId(DWORD objectId) override { m_objectId = objectId; }
    void SetSizeClass(int sizeClass) override;
    void Show() override { show(); }
    // A furniture going into the inventory hides its open box (closing the container).
    void Hide() override { hide(); }

    // Opens the container and, when the server opened it, joins the open boxes.
    void show() override;
    // Closes the container; a failed close keeps the box shown.
    void hide() override;
    // The main window's hide-all: the rows stay.
    void CloseContainer();

    // ---- the game pass ----
    // The replicated contents differ from the rows (count or order).
    bool IsListChanged() const;
    // Rebuilds the rows from the replicated contents (dress only).
    bool OpenContainer();
    // Every open box that is shown and changed is rebuilt.
    static void RefreshOpenBoxes();
    static const std::vector<FXStorageBox*>& OpenBoxes();
    // The main window's hide-all: every open box closes its container and the list of
    // open boxes is emptied.
    static void CloseOpenBoxes();

    // ---- entry points ----
    void AddItem(CYItemObject* item, int index);
    void RemoveItem(CYItemObject* item);
    void MoveItemToInventory(CYItemObject* item);
    // Bit 0x100 of the furniture's flags follows whether the list has rows.
    CYBaseObject* UpdateFilledFlag();
    void SetMessage(const std::string& text, bool animate, bool centred, bool emphasised);
    CYItemObject* FindItemByObject(DWORD objectId) const;
    void OnSellAnswer(int answer, CYItemObject* item);

    long onCmdSell(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdAdvert(FXObject*, FXSelector, void*);
    long onCmdSelect(FXObject*, FXSelector, void*);
    long onCmdInterior(FXObject*, FXSelector, void*);
    long onCmdTakeOut(FXObject*, FXSelector, void*);

    // ---- for owners and tests ----
    FXYItemList* list() const { return m_list; }
    int SizeClass() const { return m_sizeClass; }
    int Capacity() const { return m_sizeClass * kItemsPerSizeClass; }
    DWORD ObjectId() const { return m_objectId; }
    CYBaseObject* Owner() const { return m_owner; }
    FXCollectionItemDescription* details() const { return m_detail; }
    std::string Message() const;

protected:
    FXStorageBox() = default;

private:
    void registerOpen();
    void unregister();
    void clearRows();
    void addContainedItem(DWORD objectId, LONG type, float durability);
    // Lays the box out for its size class.
    void applySize();

    FXItemBox* m_inventory = nullptr;
    IItemBoxGame* m_game = nullptr;
    ObjectRef<CYBaseObject> m_owner;
    DWORD m_objectId = 0;
    int m_sizeClass = 1;
    std::array<FXIcon*, 2> m_bannerImages{};
    FXButton* m_banner = nullptr;
    FXPacker* m_content = nullptr;
    FXPacker* m_inner = nullptr;
    FXPacker* m_listFrame = nullptr;
    std::array<FXWoodLike*, 2> m_edges{};
    FXYItemList* m_list = nullptr;
    FXCollectionItemDescription* m_detail = nullptr;
    FXPacker* m_below = nullptr;
};
