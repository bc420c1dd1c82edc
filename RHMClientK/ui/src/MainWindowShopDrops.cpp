// The drag game's reach into the main window's item dialogs: a good dragged from the
// shop window asks the shop's questions, an item dropped on a storage box goes into
// its furniture, and a trade is open while the trade window shows.
#include "ui/MainWindowDrops.h"

#include "app/Strings.h"
#include "items/FXMenuBox.h"
#include "items/FXStorageBox.h"
#include "ui/FXTarvoMainWindow.h"

namespace {
// The box a drop place belongs to: the drag reaches its list, not the box.
FXStorageBox* Storage(FXWindow* place)
{
    for (FXWindow* w = place; w; w = w->getParent())
        if (auto* box = dynamic_cast<FXStorageBox*>(w)) return box;
    return nullptr;
}
} // namespace

bool MainWindowDropGame::TradeOpen() { return m_window && m_window->TradeOpen(); }

int MainWindowDropGame::StorageCapacity(FXWindow* box)
{
    // The wardrobes' size class is the main window's first storage box's; the drop
    // rules make ten items of each class.
    const FXStorageBox* first = m_window ? m_window->GetStorageBox(0) : nullptr;
    if (first) return first->SizeClass();
    const FXStorageBox* own = Storage(box);
    return own ? own->SizeClass() : 0;
}

CYBaseObject* MainWindowDropGame::StorageFurniture(FXWindow* box)
{
    const FXStorageBox* storage = Storage(box);
    return storage ? storage->Owner() : nullptr;
}

void MainWindowDropGame::StorageAdd(FXWindow* box, CYItemObject* item, int index)
{
    if (FXStorageBox* storage = Storage(box)) storage->AddItem(item, index);
}

void MainWindowDropGame::StorageRefreshOwner(FXWindow* box)
{
    if (FXStorageBox* storage = Storage(box)) storage->UpdateFilledFlag();
}

void MainWindowDropGame::StorageMoveToInventory(FXWindow* box, CYItemObject* item)
{
    if (FXStorageBox* storage = Storage(box)) storage->MoveItemToInventory(item);
}

void MainWindowDropGame::MenuMessage(int text)
{
    if (FXMenuBox* menu = m_window ? m_window->GetMenuBox() : nullptr) menu->ShowMessage(GetUiString(text), true);
}

void MainWindowDropGame::MenuConfirmBuy(CYItemObject* item)
{
    if (FXMenuBox* menu = m_window ? m_window->GetMenuBox() : nullptr) menu->ConfirmBuy(item);
}

void MainWindowDropGame::MenuAskBuy(CYItemObject* item)
{
    if (FXMenuBox* menu = m_window ? m_window->GetMenuBox() : nullptr) menu->AskBuy(item);
}

void MainWindowDropGame::MenuAdd(CYItemObject* item, int index)
{
    if (FXMenuBox* menu = m_window ? m_window->GetMenuBox() : nullptr) menu->AddItem(item, index);
}
