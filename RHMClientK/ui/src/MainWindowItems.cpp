// The main window's item boxes: the inventory in its place of the dialog table (the
// bag button and the item hot key show and hide it), the union and repair boxes the
// inventory opens beside itself, the trade window, the shop windows and the storage
// boxes.
#include "ui/FXTarvoMainWindow.h"

#include "items/FXBeautyBox.h"
#include "items/FXDealBox.h"
#include "items/FXDealDialog.h"
#include "items/FXItemBox.h"
#include "items/FXMenuBox.h"
#include "items/FXNPCShopMenuDialog.h"
#include "items/FXStorageBox.h"
#include "items/FXUnionBox.h"
#include "items/ItemBoxGame.h"

namespace {
constexpr int kPlaceTrade = 14;
constexpr int kPlaceBeautyShop = 18;
constexpr int kStorageListTypes[] = {1, 9};
} // namespace

void FXTarvoMainWindow::buildItemBoxes()
{
    if (m_dialogTable[kPlaceInventory]) return;
    IItemBoxGame& game = ItemBoxGame();
    m_itemBox = new FXItemBox(m_app, game);
    m_unionBox = new FXUnionBox(m_app, *m_itemBox, game);
    m_repairBox = new FXRepairBox(m_app, *m_itemBox, game);
    m_dialogTable[kPlaceInventory] = m_itemBox;
    m_dealBox = new FXDealBox(m_app, *m_itemBox, game);
    m_itemBox->dealBox = m_dealBox;
    if (!m_dialogTable[kPlaceTrade]) m_dialogTable[kPlaceTrade] = m_dealBox;
    m_menuBox = new FXMenuBox(m_app, game);
    m_menuBox->SetItemBox(m_itemBox);
    if (!m_dialogTable[kPlaceMenuBox]) m_dialogTable[kPlaceMenuBox] = m_menuBox;
    m_beautyBox = new FXBeautyBox(m_app, game);
    if (!m_dialogTable[kPlaceBeautyShop]) m_dialogTable[kPlaceBeautyShop] = m_beautyBox;
    // Built and kept; nothing in the game shows these.
    m_npcShop = new FXNPCShopMenuDialog(m_app, game);
    m_dealDialog = new FXDealDialog(m_app);
    for (std::size_t i = 0; i < m_storageBoxes.size(); ++i) {
        m_storageBoxes[i] = new FXStorageBox(m_app, *m_itemBox, game);
        m_storageBoxes[i]->SetListType(kStorageListTypes[i]);
    }
}

void FXTarvoMainWindow::destroyItemBoxes()
{
    // The work boxes own the items moved into them and point at the inventory: their
    // items go with them, and they go before it.
    for (FXItemWorkBox* b : {static_cast<FXItemWorkBox*>(m_unionBox), static_cast<FXItemWorkBox*>(m_repairBox)})
        if (b) b->ClearList();
    delete m_unionBox;
    delete m_repairBox;
    auto forget = [this](int place, FXWindow* box) {
        if (box && m_dialogTable[static_cast<std::size_t>(place)] == box)
            m_dialogTable[static_cast<std::size_t>(place)] = nullptr;
    };
    forget(kPlaceTrade, m_dealBox);
    forget(kPlaceMenuBox, m_menuBox);
    forget(kPlaceBeautyShop, m_beautyBox);
    if (m_itemBox) m_itemBox->dealBox = nullptr;
    delete m_dealBox;
    delete m_menuBox;
    delete m_beautyBox;
    delete m_npcShop;
    delete m_dealDialog;
    for (FXStorageBox*& b : m_storageBoxes) {
        delete b;
        b = nullptr;
    }
    if (m_itemBox && m_dialogTable[kPlaceInventory] == m_itemBox) m_dialogTable[kPlaceInventory] = nullptr;
    delete m_itemBox;
    m_unionBox = nullptr;
    m_repairBox = nullptr;
    m_itemBox = nullptr;
    m_dealBox = nullptr;
    m_menuBox = nullptr;
    m_beautyBox = nullptr;
    m_npcShop = nullptr;
    m_dealDialog = nullptr;
}

bool FXTarvoMainWindow::TradeOpen() { return m_dealBox && m_dealBox->shown(); }
