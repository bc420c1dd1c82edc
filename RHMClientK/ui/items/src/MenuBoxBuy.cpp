// The shop window's purchases: the buy button and its question, the flower count box,
// hair and skin cream worn as soon as they are bought, the set-buy button, and what the
// user reads for each of the server's answers.
#include <algorithm>

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "items/FXItemBox.h"
#include "items/FXMenuBox.h"
#include "items/ItemBoxGame.h"
#include "items/ItemRules.h"
#include "objects/FlowerItems.h"
#include "objects/ItemObject.h"
#include "objects/PlaceEntry.h"
#include "platform/Clock.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

// Static, so the gaps hold across all windows of this class; each button has its own time, so a
// press on one doesn't hold back the other.
DWORD FXMenuBox::s_lastBuy = 0;
DWORD FXMenuBox::s_lastSetBuy = 0;

namespace {

enum : int {
    kBuyBought = 1,
    kNoRoom = 2,
    kBuyRefused = 19,
    kLevelTooLow = 21,
    kBuyRefusedOther = 35,
};
// BuyFlower answers 0 for success while the item and set purchases answer 1, so the two sets of
// results must not be mixed.
enum : DWORD { kFlowersBought = 0, kFlowersRefused = 3, kFlowersRefusedOther = 5 };

constexpr int kTitle = 35;
constexpr int kBoughtText = 28;
constexpr int kFullText = 27;
constexpr int kFailedText = 23;
constexpr int kNoRowText = 21;
constexpr int kBusyText = 22;
constexpr int kLevelText = 734;
constexpr int kFlowerInputKind = 3;
constexpr int kFlowerKinds = 4;
constexpr LONG kBuyHairSlot = 1;
// Wedding dress that only one body kind may buy.
constexpr LONG kSecondBodyOnly[] = {393929, 393932};
constexpr LONG kFirstBodyOnly[] = {393961, 393964};

bool Within(LONG id, const LONG (&range)[2]) { return id >= range[0] && id <= range[1]; }

// The text of a refused purchase; hair and skin read 23 for a full inventory too.
int RefusalText(int result, bool wornAtOnce)
{
    switch (result) {
    case kNoRoom: return wornAtOnce ? kFailedText : kFullText;
    case kBuyRefused: return 25;
    case kLevelTooLow: return kLevelText;
    case kBuyRefusedOther: return 950;
    default: return kFailedText;
    }
}

// AskBuy and ConfirmBuy put the good's address in userData[0]; both must keep to that slot for the
// answers to find it.
CYItemObject* GoodOf(const FXTarvoMessageBox* box)
{
    return box ? reinterpret_cast<CYItemObject*>(box->userData[0]) : nullptr;
}

// The buy buttons take one press a second (the unsigned difference survives the
// millisecond counter's wrap).
bool Throttled(DWORD& last)
{
    const DWORD now = timeGetTime();
    // With last at 4294967196 and now at 100 after the wrap, the difference is 200. A refused
    // press leaves last as it was, so repeated presses don't push the next allowed one further
    // away.
    if (now - last < FXMenuBox::kPressGapMs) return true;
    last = now;
    return false;
}

} // namespace

void FXMenuBox::ForgetPresses()
{
    // So far back that the next press of either button counts.
    s_lastBuy = timeGetTime() - kPressGapMs;
    s_lastSetBuy = s_lastBuy;
}

void FXMenuBox::ShowText(int text) { ShowMessage(GetUiString(text), true); }

CYItemObject* FXMenuBox::CurrentGood() const
{
    const FXYItemList* l = list(m_currentTab);
    const FXint row = l->getCurrentItem();
    auto* it = row >= 0 ? dynamic_cast<FXYItem*>(l->getItem(row)) : nullptr;
    return it ? it->getItemObject() : nullptr;
}

// Starts the wait after which onUpdate has the inventory rebuilt. The id to select is set before
// show(), so it's in place when the window opens. A set purchase passes the chosen piece's id with
// the set's name.
void FXMenuBox::Bought(LONG itemId, const std::string& name)
{
    m_buyDone = true;
    m_buyDoneAt = timeGetTime();
    ShowMessage(FormatUiStringOrValues(kBoughtText, {name}), true);
    if (m_inventory) {
        m_inventory->pendingSelectId = static_cast<int>(itemId);
        if (!m_inventory->shown()) m_inventory->show();
    }
}

long FXMenuBox::onCmdBuy(FXObject*, FXSelector, void*)
{
    // The throttle comes first, so a press without a chosen row or during a wait uses up the gap
    // too.
    if (Throttled(s_lastBuy)) return 1;
    CYItemObject* good = CurrentGood();
    if (!good) {
        ShowText(kNoRowText);
        return 1;
    }
    if (m_game->Waiting()) {
        ShowText(kBusyText);
        return 1;
    }
    m_game->SetWaiting(true);
    if (good->IsKindOf(CLASS_FLOWER)) {
        ConfirmBuy(good);
    } else {
        AskBuy(good);
    }
    // The question runs on; its answer arrives in the callback.
    m_game->SetWaiting(false);
    return 1;
}

void FXMenuBox::AskBuy(CYItemObject* good)
{
    if (!good) return;
    const std::string text =
        FormatUiStringOrValues(1049, {std::string(good->name.c_str()), static_cast<int64_t>(good->GetTemplateValue())});
    // The callback receives only the menu, the answer and the box, so the good travels in the box.
    if (FXTarvoMessageBox* box =
            ShowMessageBox(this, GetUiString(kTitle), text, &OnBuyAnswer, MBOX_YES_NO, 0, 0, 0, 1, 0, nullptr, 0))
        box->userData[0] = reinterpret_cast<std::uintptr_t>(good);
}

// Opens the count box and returns true only when it's up; m_subBox then points to it until
// FlowerCountAnswered clears it.
bool FXMenuBox::ConfirmBuy(CYItemObject* good)
{
    if (!good) return false;
    if (m_subBox) {
        m_subBox->hide();
        m_subBox = nullptr;
    }
    // A flower of the level flag is not for the first four levels.
    if (m_game->AvatarLevel() <= 4 && good->requiredLevel == 1) {
        ShowText(kLevelText);
        return false;
    }
    m_subBox = ShowMessageBox(this, GetUiString(kTitle), GetUiString(748), &OnFlowerCountAnswer, 0, 0, 0, 0, 1,
                              kFlowerInputKind, nullptr, 0);
    if (!m_subBox) return false;
    m_subBox->SetInputText("1");
    m_subBox->userData[0] = reinterpret_cast<std::uintptr_t>(good);
    if (FXLabel* caption = m_subBox->GetCountCaption()) caption->setText(GetUiString(749));
    return true;
}

int FXMenuBox::OnBuyAnswer(FXObject* menu, int answer, FXTarvoMessageBox* box)
{
    if (auto* m = dynamic_cast<FXMenuBox*>(menu)) m->BuyAnswered(answer, GoodOf(box));
    return 1;
}

int FXMenuBox::OnFlowerCountAnswer(FXObject* menu, int answer, FXTarvoMessageBox* box)
{
    const FXTextField* field = box ? box->GetCountField() : nullptr;
    if (auto* m = dynamic_cast<FXMenuBox*>(menu))
        m->FlowerCountAnswered(answer, GoodOf(box), field ? field->getText() : "");
    return 1;
}

void FXMenuBox::FlowerCountAnswered(int answer, CYItemObject* good, const std::string& typed)
{
    // Cleared for a cancelled box too, so the next ConfirmBuy doesn't hide a box that has already
    // been answered.
    m_subBox = nullptr;
    if (answer != FXTarvoMessageBox::ANSWER_FIRST || !good) return;
    // Nothing typed, text or 0 buys one; a long row of digits stops at the 32-bit end.
    const int count = static_cast<int>(std::max<std::int64_t>(ParseTypedCount(typed), 1));
    const auto* flower = dynamic_cast<const CYFlowerItemObject*>(good);
    // A good that is no CYFlowerItemObject is sent as kind -1; if the server accepts it, the own
    // profile is shown instead of the flower box.
    const LONG kind = flower ? flower->flowerKind : -1;
    DWORD result = 0;
    if (!m_game->BuyFlower(kind, count, result)) {
        ShowErrorBox("BuyFlower server RPC error..");
        ShowText(kFailedText);
        return;
    }
    switch (result) {
    case kFlowersBought:
        ShowText(24);
        if (kind >= 0 && kind < kFlowerKinds) m_game->ShowFlowerBox();
        else m_game->ShowOwnProfile();
        break;
    case kFlowersRefused: ShowText(25); break;
    case kFlowersRefusedOther: ShowText(26); break;
    default: ShowErrorBox("BuyFlower server result = %d", static_cast<int>(result)); ShowText(kFailedText);
    }
}

void FXMenuBox::BuyAnswered(int answer, CYItemObject* good)
{
    // The good must still be a row of this shop (a first show clears them).
    if (answer != FXTarvoMessageBox::ANSWER_FIRST || !good) return;
    // The address was stored when the question opened and the row may have gone since, so good is
    // only compared with the rows here and not read until one matches.
    bool listed = false;
    for (FXYItemList* l : m_lists)
        for (FXint row = 0; row < l->getNumItems() && !listed; ++row)
            if (auto* it = dynamic_cast<FXYItem*>(l->getItem(row)); it && it->getItemObject() == good) listed = true;
    if (!listed) return;
    const std::string name = good->name.c_str();
    // Hair and skin cream are worn at once: the shop closes and the avatar starts its
    // action again in its new looks.
    auto wornAtOnce = [&](bool bought) {
        if (!bought) return;
        hide();
        m_game->RestartAvatarAction();
        ShowMessage(FormatUiStringOrValues(kBoughtText, {name}), true);
    };
    if (good->IsKindOf(CLASS_DRESS)) {
        const LONG sex = m_game->AvatarSex();
        // These checks run before any server call: id 393930 with sex 0 shows text 997 and nothing
        // is bought.
        if (Within(good->id, kSecondBodyOnly) && sex != 1) {
            ShowText(997);
            return;
        }
        if (Within(good->id, kFirstBodyOnly) && sex != 0) {
            ShowText(998);
            return;
        }
        // Hair leaves here and skin cream just below, before the inventory check, because they are
        // put on the avatar and not into the inventory. On false nothing more is shown, as BuyOne
        // has already told the reason for a refusal.
        if (static_cast<const CYDressItemObject*>(good)->slot == kBuyHairSlot) return wornAtOnce(BuyHair(good));
    }
    if (good->IsKindOf(CLASS_SKINCREAM)) return wornAtOnce(BuySkin(good));
    if (m_inventory && m_inventory->GetItemCount() >= FXItemBox::kCapacity) {
        ShowText(kFullText);
        return;
    }
    DWORD objectId = 0;
    if (!BuyOne(*good, false, objectId)) return;
    Bought(good->id, name);
    if (m_inventory) m_inventory->OnItemBought(good);
}

// Buys one piece and returns true only if the call went through and the server answered
// kBuyBought. It shows the text for both kinds of failure, so callers just stop on false; objectId
// is of use only on true.
bool FXMenuBox::BuyOne(const CYItemObject& good, bool wornAtOnce, DWORD& objectId)
{
    int result = 0;
    if (!m_game->BuyItemFromServer(good.id, 1, objectId, result)) {
        ShowErrorBox("BuyItemFromServer RPC error");
        ShowText(kFailedText);
        return false;
    }
    if (result == kBuyBought) return true;
    ShowText(RefusalText(result, wornAtOnce));
    return false;
}

bool FXMenuBox::BuyHair(CYItemObject* good)
{
    DWORD objectId = 0;
    // The order matters: the body check comes before BuyOne, so the server is never asked for a
    // piece that can't be worn.
    if (!good || !FitsBody(*good, m_game->AvatarSex()) || !BuyOne(*good, true, objectId)) return false;
    CYItemObject* hair = CloneItemObject(*good);
    if (!hair) return false;
    const int slot = static_cast<int>(static_cast<const CYDressItemObject*>(good)->slot);
    // The old hair goes only after the purchase and the copy have succeeded, so a refused purchase
    // leaves the avatar as it was.
    delete m_game->DetachDress(slot);
    // Set before AttachDress and SyncWornItems, so both see the copy under its server id.
    hair->eoInstanceId = objectId;
    m_game->AttachDress(hair);
    m_game->SyncWornItems();
    return true;
}

bool FXMenuBox::BuySkin(CYItemObject* good)
{
    DWORD objectId = 0;
    if (!good || !FitsBody(*good, m_game->AvatarSex()) || !BuyOne(*good, true, objectId)) return false;
    CYItemObject* cream = CloneItemObject(*good);
    if (!cream) return false;
    cream->eoInstanceId = objectId;
    m_game->AttachSkin(cream);
    return true;
}

long FXMenuBox::onCmdBuySet(FXObject*, FXSelector, void*)
{
    // Sets are sold only from tab 2, where ShopTabOf puts dresses with a set id. Throttled runs
    // first, so a press on another tab uses up the gap as well.
    if (Throttled(s_lastSetBuy) || m_currentTab != 2) return 1;
    const CYItemObject* good = CurrentGood();
    if (!good) {
        ShowText(kNoRowText);
        return 1;
    }
    if (!good->IsKindOf(CLASS_DRESS)) return 1;
    const LONG setId = static_cast<const CYDressItemObject*>(good)->setId;
    // A setId of 0 means no set, and the cast gives null when the id has no set template; both end
    // quietly.
    const auto* set = setId != 0 ? dynamic_cast<const CYSetDressItemObject*>(FindItemTemplate(setId)) : nullptr;
    if (!set) return 1;
    const int pieces = static_cast<int>(set->memberIds.size());
    if (m_inventory && m_inventory->GetItemCount() + pieces >= FXItemBox::kCapacity) {
        ShowText(kFullText);
        return 1;
    }
    if (m_game->Waiting()) {
        ShowText(kBusyText);
        return 1;
    }
    // Held during the server call, so every way out after this must clear it, or later purchases
    // would only show the busy text.
    m_game->SetWaiting(true);
    int result = 0;
    if (!m_game->BuySetItemFromServer(setId, result)) {
        ShowErrorBox("BuySetItemFromServer RPC error");
        ShowText(kFailedText);
        m_game->SetWaiting(false);
        return 1;
    }
    m_game->SetWaiting(false);
    if (result != kBuyBought) {
        // Set pieces go to the inventory, so kNoRoom reads 27 here, not 23.
        ShowText(RefusalText(result, false));
        return 1;
    }
    Bought(good->id, set->name.c_str());
    return 1;
}

long FXMenuBox::onUpdate(FXObject*, FXSelector, void*)
{
    // The bought items have arrived by then: the inventory and the avatar's dress are
    // made again from the private data.
    if (m_buyDone && timeGetTime() - m_buyDoneAt > kRebuildAfterMs) {
        // Cleared so that one purchase causes one rebuild; another purchase within the wait sets
        // m_buyDoneAt anew and puts the rebuild off.
        m_buyDone = false;
        g_inventoryApplied = false;
    }
    return 0;
}
