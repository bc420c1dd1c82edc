// The main window's item boxes: the inventory in its place of the dialog table (the
// bag button and the item hot key show and hide it), and the union and repair boxes
// the inventory opens beside itself.
#include "ui/FXTarvoMainWindow.h"

#include "items/FXItemBox.h"
#include "items/FXUnionBox.h"
#include "items/ItemBoxGame.h"

void FXTarvoMainWindow::buildItemBoxes()
{
    if (m_dialogTable[kPlaceInventory]) return;
    IItemBoxGame& game = ItemBoxGame();
    m_itemBox = new FXItemBox(m_app, game);
    m_unionBox = new FXUnionBox(m_app, *m_itemBox, game);
    m_repairBox = new FXRepairBox(m_app, *m_itemBox, game);
    m_dialogTable[kPlaceInventory] = m_itemBox;
}

void FXTarvoMainWindow::destroyItemBoxes()
{
    // The work boxes own the items moved into them and point at the inventory: their
    // items go with them, and they go before it.
    for (FXItemWorkBox* b : {static_cast<FXItemWorkBox*>(m_unionBox), static_cast<FXItemWorkBox*>(m_repairBox)})
        if (b) b->ClearList();
    delete m_unionBox;
    delete m_repairBox;
    if (m_itemBox && m_dialogTable[kPlaceInventory] == m_itemBox) m_dialogTable[kPlaceInventory] = nullptr;
    delete m_itemBox;
    m_unionBox = nullptr;
    m_repairBox = nullptr;
    m_itemBox = nullptr;
}
