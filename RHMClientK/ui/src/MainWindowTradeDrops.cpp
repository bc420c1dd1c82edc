// The drag game's reach into the inventory and the trade window: rows dragged between
// them are offered and taken back through the trade window, which refuses drags once
// a side has confirmed or the user has cancelled; money dragged to or from the gold
// button asks for an amount.
#include "ui/MainWindowDrops.h"

#include "app/Strings.h"
#include "app/UiFormat.h"
#include "items/FXDealBox.h"
#include "items/FXItemBox.h"
#include "ui/FXTarvoMainWindow.h"

namespace {
FXItemBox* ItemBoxOf(const FXTarvoMainWindow* w) { return w ? w->GetItemBox() : nullptr; }
FXDealBox* DealBoxOf(const FXTarvoMainWindow* w) { return w ? w->GetDealBox() : nullptr; }
} // namespace

int MainWindowDropGame::InventoryCount()
{
    const FXItemBox* box = ItemBoxOf(m_window);
    return box ? box->GetItemCount() : 0;
}

void MainWindowDropGame::UpdateInventoryCount()
{
    if (FXItemBox* box = ItemBoxOf(m_window)) box->UpdateCount();
}

void MainWindowDropGame::RequestTradeToTarget(CYBaseObject*)
{
    if (FXItemBox* box = ItemBoxOf(m_window)) box->handle(box, FXSEL(SEL_COMMAND, FXItemBox::ID_TRADE), nullptr);
}

void MainWindowDropGame::InventoryMessage(int text)
{
    if (FXItemBox* box = ItemBoxOf(m_window)) box->ShowMessage(text);
}

LONG MainWindowDropGame::InventoryGold()
{
    const FXItemBox* box = ItemBoxOf(m_window);
    return box ? box->gold : 0;
}

bool MainWindowDropGame::TradeLock(int which)
{
    const FXDealBox* deal = DealBoxOf(m_window);
    if (!deal) return false;
    switch (which) {
    case 0: return deal->committed != 0;
    case 1: return deal->cancelled != 0;
    case 2: return deal->partnerCommitted != 0;
    default: return false;
    }
}

FXWindow* MainWindowDropGame::TradeWindow() { return DealBoxOf(m_window); }

void MainWindowDropGame::TradeAdd(CYItemObject* item, int index)
{
    if (FXDealBox* deal = DealBoxOf(m_window)) deal->AddItem(item, index);
    else InventoryAdd(item, index);
}

void MainWindowDropGame::TradeTrimList()
{
    if (FXDealBox* deal = DealBoxOf(m_window)) deal->TrimList(FXDealBox::kMine, 0);
}

LONG MainWindowDropGame::OfferedGold()
{
    const FXDealBox* deal = DealBoxOf(m_window);
    const LONG offered = deal ? deal->GetOfferedGold() : -1;
    return offered < 0 ? 0 : offered;
}

void MainWindowDropGame::AskGoldAmount(int text, LONG amount, bool formatted)
{
    FXDealBox* deal = DealBoxOf(m_window);
    if (!deal) return;
    deal->OpenGoldBox(formatted ? FormatUiTextOrValues(GetUiString(text), {static_cast<std::int64_t>(amount)})
                                : std::string(GetUiString(text)),
                      amount);
}
