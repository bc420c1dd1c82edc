// The inventory's actions: give, sell, the trade request and its answer timer, union
// and repair, the banner, tonics and food, and the answers of the boxes they open.
// The server's own changes come back by replication; a declined or failed action
// asks for the rebuild because its row was taken out or may be stale.
#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "items/FXItemBox.h"
#include "items/ItemBoxGame.h"
#include "items/ItemRules.h"
#include "objects/ItemObject.h"
#include "objects/ObjectReplicas.h"
#include "objects/PlaceEntry.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXLabel.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

namespace {

constexpr int kActionsSoldSound = 64;
constexpr int kTonicSound = 49;
// The bound is inclusive: level 4 is still refused, level 5 may give and trade.
constexpr int kLowestGivingLevel = 4;
constexpr FXuint kActionsPictureLayout = 2;
constexpr FXuint kCancelLayout = 4;

FXIcon* PictureOf(const CYItemObject* item)
{
    // An item without icons gives null, because front() on an empty list is undefined.
    const auto& icons = item->AttachInfo().icons;
    return icons.empty() ? nullptr : icons.front();
}

FXItemBox* Box(FXObject* target) { return static_cast<FXItemBox*>(target); }

// A message box's answer handed to the box's own step.
template <void (FXItemBox::*Step)(int)>
int Answer(FXObject* t, int answer, FXTarvoMessageBox*)
{
    (Box(t)->*Step)(answer);
    return 1;
}

// This only clears the shared flag; no list is touched within this call, so the caller can go on
// using its item pointers.
void RequestRebuild() { g_inventoryApplied = false; }

} // namespace

void FXItemBox::notice(int text)
{
    ShowMessageBox(this, GetUiString(35), GetUiString(text), nullptr, MBOX_OK, 0, 0, 0, 0, 1, nullptr, 0);
}

void FXItemBox::ShowMessage(const std::string& text)
{
    ShowMessageBox(this, "%s", text, nullptr, MBOX_OK, 0, 0, 0, 1, 1, nullptr, 0);
}

CYItemObject* FXItemBox::currentItem() const
{
    // The cast gives null for a missing row or a row of another type, so each caller has to test
    // the result. The item stays in its list.
    FXYItemList* l = currentList();
    auto* row = dynamic_cast<FXYItem*>(l->getItem(l->getCurrentItem()));
    return row ? row->getItemObject() : nullptr;
}

long FXItemBox::onUpdate(FXObject*, FXSelector, void*)
{
    if (noAnswerPending) {
        // The flag is cleared before the message opens, so a further update while the box is up
        // does not show it a second time. onTimerRequestUnanswered sets it.
        noAnswerPending = 0;
        ShowMessage(62);
    }
    return 1;
}

// ---- give a present ----

void FXItemBox::closePresentBox()
{
    // Only the box is closed. m_presentItem is left alone, so onCmdGive must free an item still
    // held from an earlier question.
    if (!presentBox) return;
    getApp()->stopModal(presentBox, 0);
    presentBox->hide();
    presentBox = nullptr;
}

long FXItemBox::onCmdGive(FXObject*, FXSelector, void*)
{
    // All checks run before anything changes, so a refused gift leaves its row in the list. After
    // the last one the item moves to m_presentItem and waits for OnPresentAnswer.
    if (m_game->Waiting()) {
        ShowMessage(39);
        return 1;
    }
    AvatarRef target;
    // The target is read here but tested only after the level and item checks, so their messages
    // come first.
    const bool haveTarget = m_game->SelectedAvatar(target);
    if (m_game->AvatarLevel() <= kLowestGivingLevel) {
        ShowMessage(1045);
        return 1;
    }
    CYItemObject* item = currentItem();
    if (!item) {
        ShowMessage(45);
        return 1;
    }
    if (IsBoundItem(item)) {
        notice(46);
        return 1;
    }
    if (!haveTarget) {
        ShowMessage(49);
        return 1;
    }
    if (m_game->IsNameMarked(target.userId)) {
        ShowMessage(47);
        return 1;
    }
    // The row leaves the list before the question is asked. Each outcome except a gift the server
    // accepts with result 1 asks for the rebuild, which is what can bring it back.
    currentList()->GetHolder()->RemoveItem(item);
    UpdateCount();
    closePresentBox();
    // The row's item is the box's own until the answer decides what becomes of it.
    delete m_presentItem;
    m_presentItem = item;
    m_presentTarget = target;
    presentBox = ShowMessageBox(
        this, GetUiString(35), FormatUiTextOrValues(GetUiString(51), {target.displayName, item->name.str()}),
        &Answer<&FXItemBox::OnPresentAnswer>, MBOX_NEW_YES_NO, 0, 0, 0, 1, kActionsPictureLayout, PictureOf(item), 0);
    return 1;
}

void FXItemBox::OnPresentAnswer(int answer)
{
    presentBox = nullptr;
    // The item is taken over from the member, so a later question cannot free it as well. It is
    // deleted at the end on every path, since its row is already gone.
    CYItemObject* item = m_presentItem;
    m_presentItem = nullptr;
    AvatarRef avatar;
    // The avatar is looked up again because it may have left while the question stood open.
    if (!m_game->FindAvatar(m_presentTarget.machineId, avatar)) {
        notice(49);
        RequestRebuild();
    } else if (answer == FXTarvoMessageBox::ANSWER_FIRST && item) {
        // While the flag is up, giving, selling, trade requests, union, repair and taking a rod
        // are refused with message 39.
        m_game->SetWaiting(true);
        int result = 0;
        if (!m_game->GiveItem(avatar.machineId, item->eoInstanceId, 1, result)) {
            ShowErrorBox("error MSGCmdGivePresent GiveItem");
            // The server may still hold the item: it comes back through the rebuild.
            RequestRebuild();
        } else if (result == 1) {
            ShowMessage(FormatUiTextOrValues(GetUiString(68), {avatar.displayName}));
        } else if (result == 2) {
            ShowMessage(FormatUiTextOrValues(GetUiString(69), {avatar.displayName}));
            RequestRebuild();
        } else {
            RequestRebuild();
        }
        m_game->SetWaiting(false);
    } else {
        RequestRebuild();
    }
    delete item;
}

void FXItemBox::OnGiveMoneyAnswer(int answer, const std::string& input)
{
    if (answer != FXTarvoMessageBox::ANSWER_FIRST) {
        RequestRebuild();
        return;
    }
    LONG amount = 0;
    try {
        size_t used = 0;
        const long long v = std::stoll(input, &used, 10);
        // An amount too large for LONG is replaced by gold + 1 so that the check against gold
        // refuses it: with 500 gold, 3000000000 becomes 501 and gets message 66. Zero and negative
        // numbers become 0 and get message 65.
        amount = used == input.size() && v > 0 && v <= 0x7fffffff ? static_cast<LONG>(v) : (v > 0 ? gold + 1 : 0);
    } catch (const std::exception&) {
        // stoll throws on empty or non-numeric text and on numbers beyond long long; these count
        // as 0 and end in message 65.
        amount = 0;
    }
    if (amount <= 0) {
        ShowMessage(65);
        return;
    }
    if (amount > gold) {
        ShowMessage(66);
        return;
    }
    m_game->SetWaiting(true);
    int result = 0;
    // Money goes through the same call as a present: moneyObjectId is the object and the amount is
    // the count, where a present passes 1.
    if (!m_game->GiveItem(m_presentTarget.machineId, moneyObjectId, amount, result))
        ShowErrorBox("error MSGCmdGiveMoney GiveItem");
    else if (result == 1) ShowMessage(FormatUiTextOrValues(GetUiString(67), {m_presentTarget.displayName}));
    m_game->SetWaiting(false);
}

// A trade partner or a pending request refuses the actions, each with its notice.
bool FXItemBox::RefusedWhileBusy()
{
    // A nonzero machineId means a partner is held. It is set when a request is sent or accepted
    // and stays until a refusal, a cancel or onTimerTradeFinished clears it.
    if (tradePartner.machineId != 0) {
        ShowMessage(52);
        return true;
    }
    if (m_game->Waiting()) {
        ShowMessage(39);
        return true;
    }
    return false;
}

// ---- sell ----

long FXItemBox::onCmdSell(FXObject*, FXSelector, void*)
{
    if (RefusedWhileBusy()) return 1;
    CYItemObject* item = currentItem();
    if (!item) {
        ShowMessage(53);
        return 1;
    }
    // A durability of exactly -1 is a marker, not a worn state, and is refused in the same way as
    // a bound item.
    if (IsBoundItem(item) || item->durability == -1.0f) {
        notice(54);
        return 1;
    }
    const LONG price = item->GetTemplateValue();
    LONG ratio = 0;
    std::string text;
    // The ratio is shown only for a fish whose replicated ratio lies in 1 to 100. A missing one,
    // or a value such as 0 or 150, falls back to the text with the price alone.
    if (item->GetTypeCode() == CLASS_FISH && FindReplicatedFishRatio(item->eoInstanceId, ratio) && ratio >= 1 &&
        ratio <= 100)
        text = FormatUiTextOrValues(GetUiString(1053), {price, ratio});
    else text = FormatUiTextOrValues(GetUiString(55), {price});
    // The id is kept instead of the pointer, because the lists can change while the question is
    // open. Selling, tonic and food share this one member, so a newer question replaces the id of
    // an older one.
    m_askedObject = item->eoInstanceId;
    ShowMessageBox(this, GetUiString(35), text, &Answer<&FXItemBox::OnSellAnswer>, MBOX_NEW_YES_NO, 0, 0, 0, 1,
                   kActionsPictureLayout, PictureOf(item), 0);
    return 1;
}

void FXItemBox::OnSellAnswer(int answer)
{
    if (answer != FXTarvoMessageBox::ANSWER_FIRST) {
        RequestRebuild();
        return;
    }
    CYItemObject* item = FindItemByObject(m_askedObject);
    // The item may have gone from the box since the question; then nothing is sent.
    if (!item) return;
    m_game->SetWaiting(true);
    int result = 0;
    // A sold row is not removed here. Result 1 only plays the sound, and the list follows when the
    // server's change arrives.
    if (!m_game->SellItemToServer(item->eoInstanceId, result)) ShowErrorBox("error FXItemBox::SellItemToServer");
    else if (result == 1) m_game->PlayUiSound(kActionsSoldSound);
    else if (result == 4) ShowMessage(63);
    else if (result == 18) ShowMessage(64);
    else ShowErrorBox("%d MSGCmdDisposal error", result);
    m_game->SetWaiting(false);
}

// ---- tonic and food ----

void FXItemBox::AskUseTonic()
{
    // Reached by a double-click on food of kind 14. Nothing is used yet; OnTonicAnswer sends the
    // request after a yes.
    CYItemObject* item = currentItem();
    if (!item) return;
    m_askedObject = item->eoInstanceId;
    ShowMessageBox(this, GetUiString(35), FormatUiTextOrValues(GetUiString(1370), {item->name.str()}),
                   &Answer<&FXItemBox::OnTonicAnswer>, MBOX_NEW_YES_NO, 0, 0, 0, 1, kActionsPictureLayout,
                   PictureOf(item), 0);
}

void FXItemBox::AskUseFood()
{
    // The twin of AskUseTonic for food of kind 16: the same question text, but the answer goes to
    // OnFoodAnswer.
    CYItemObject* item = currentItem();
    if (!item) return;
    m_askedObject = item->eoInstanceId;
    ShowMessageBox(this, GetUiString(35), FormatUiTextOrValues(GetUiString(1370), {item->name.str()}),
                   &Answer<&FXItemBox::OnFoodAnswer>, MBOX_NEW_YES_NO, 0, 0, 0, 1, kActionsPictureLayout,
                   PictureOf(item), 0);
}

void FXItemBox::OnTonicAnswer(int answer)
{
    if (answer != FXTarvoMessageBox::ANSWER_FIRST) {
        RequestRebuild();
        return;
    }
    CYItemObject* item = FindItemByObject(m_askedObject);
    if (!item) return;
    int result = 0;
    // A tonic reports success with 1, whereas food in OnFoodAnswer reports it with 0.
    if (!m_game->UseTonicForLevelUp(item->eoInstanceId, result)) ShowErrorBox("error FXItemBox::UseTonicForLevelUp");
    else if (result == 1) m_game->PlayUiSound(kTonicSound);
    else ShowErrorBox("%d MSGCmdUseTonic error", result);
}

void FXItemBox::OnFoodAnswer(int answer)
{
    if (answer != FXTarvoMessageBox::ANSWER_FIRST) {
        RequestRebuild();
        return;
    }
    CYItemObject* item = FindItemByObject(m_askedObject);
    if (!item) return;
    DWORD result = 0;
    const bool sent = m_game->UseFoodItem(item->eoInstanceId, result);
    if (sent && result == 0) return;
    // This text covers a call that failed and any code not listed below: a sent call with result 9
    // shows 1380, one with result 5 shows 1376.
    int text = 1376;
    if (sent) {
        switch (result) {
        case 4: text = 1379; break;
        case 9: text = 1380; break;
        case 10: text = 1377; break;
        case 11: text = 1378; break;
        default: break;
        }
    }
    ShowMessage(text);
}

// ---- the trade request ----

long FXItemBox::onCmdRequestTrade(FXObject*, FXSelector, void*)
{
    if (RefusedWhileBusy()) return 1;
    AvatarRef partner;
    // With no avatar selected tradePartner stays empty, as RefusedWhileBusy has just established,
    // and the next check answers with message 61.
    if (m_game->SelectedAvatar(partner)) {
        if (m_game->IsNameMarked(partner.userId)) {
            ShowMessage(59);
            return 1;
        }
        tradePartner = partner;
    }
    if (tradePartner.machineId == 0) {
        ShowMessage(61);
        return 1;
    }
    DWORD result = 0;
    LONG level = 0;
    // When the lookup succeeds both sides must be above level 4: an avatar of level 10 asking one
    // of level 4 gets message 1045.
    if (m_game->GetPlayerLevel(tradePartner.userId, result, level) &&
        (m_game->AvatarLevel() <= kLowestGivingLevel || level <= kLowestGivingLevel)) {
        ShowMessage(1045);
        // A partner left here would make RefusedWhileBusy block later actions with message 52.
        tradePartner = {};
        return 1;
    }
    if (waitingBox) waitingBox->hide();
    waitingBox = ShowMessageBox(this, GetUiString(60), GetUiString(60), &Answer<&FXItemBox::OnWaitingBoxAnswer>,
                                MBOX_OK, 0, 0, 0, 0, kCancelLayout, nullptr, 0);
    m_game->SetWaiting(true);
    if (!m_game->RequestTradeToTarget(tradePartner.machineId)) {
        ShowErrorBox("error RequestTradeToTarget");
        m_game->SetWaiting(false);
    }
    // An older timer has to go first, or it would close the new request early.
    if (requestTimer) getApp()->removeTimeout(requestTimer);
    // The timer is started after a failed send too, so the waiting box and tradePartner are still
    // cleared when it fires. A server answer or the user closing the box removes it sooner.
    requestTimer = getApp()->addTimeout(kRequestWaitMs, this, ID_TIMER_REQUEST);
    return 1;
}

void FXItemBox::cancelRequest()
{
    AvatarRef avatar;
    // The server is told only if the partner can still be found; tradePartner is emptied in either
    // case.
    if (tradePartner.machineId != 0 && m_game->FindAvatar(tradePartner.machineId, avatar) && avatar.machineId != 0 &&
        !m_game->CancelTrade(avatar.machineId))
        ShowErrorBox("error y_exit : CancelTrade");
    tradePartner = {};
}

void FXItemBox::OnWaitingBoxAnswer(int)
{
    // The answer value is ignored: however the box is answered, the request is withdrawn.
    waitingBox = nullptr;
    if (requestTimer) getApp()->removeTimeout(requestTimer);
    requestTimer = nullptr;
    m_game->SetWaiting(false);
    cancelRequest();
}

long FXItemBox::onTimerRequestUnanswered(FXObject*, FXSelector, void*)
{
    fxwarning("no answer to the trade request: closing it\n");
    // The timer has fired, so its handle is only forgotten; a later removeTimeout must not receive
    // it.
    requestTimer = nullptr;
    m_game->SetWaiting(false);
    // The message is left to onUpdate, so no new box opens in the middle of this handler while the
    // waiting box is being put away.
    noAnswerPending = 1;
    if (waitingBox) {
        waitingBox->hide();
        waitingBox = nullptr;
    }
    cancelRequest();
    return 1;
}

// ---- union and repair ----

FXint FXItemBox::BesideX(FXint width) const { return getX() < 400 ? getX() + getWidth() : getX() - width; }

void FXItemBox::OpenUnionBox()
{
    closePresentBox();
    // BesideX picks the side by the inventory's position: at x 300 the box starts at the
    // inventory's right edge, at x 450 it starts at 450 - kWidth.
    m_game->ShowUnionBox(false, BesideX(kWidth), getY());
    // The flag stays up as long as the box is open and is lowered by OnUnionBoxClosed, so the
    // other actions are refused meanwhile.
    m_game->SetWaiting(true);
    unionOpen = 1;
}

void FXItemBox::OpenRepairBox()
{
    closePresentBox();
    m_game->ShowUnionBox(true, BesideX(kWidth), getY());
    m_game->SetWaiting(true);
    repairOpen = 1;
}

void FXItemBox::OnUnionBoxClosed()
{
    m_game->SetWaiting(false);
    unionOpen = 0;
}

void FXItemBox::OnRepairBoxClosed()
{
    m_game->SetWaiting(false);
    repairOpen = 0;
}

long FXItemBox::onCmdUnion(FXObject*, FXSelector, void*)
{
    // An open box has raised the waiting flag itself, so this test comes first; otherwise a second
    // click would show message 39.
    if (unionOpen) return 1;
    if (m_game->Waiting()) ShowMessage(39);
    else OpenUnionBox();
    return 1;
}

long FXItemBox::onCmdRepair(FXObject*, FXSelector, void*)
{
    if (repairOpen) return 1;
    if (m_game->Waiting()) ShowMessage(39);
    else OpenRepairBox();
    return 1;
}

// ---- banner ----

long FXItemBox::onDblClickBanner(FXObject*, FXSelector, void*)
{
    // A double click: the banner's second click.
    if (!fxSecondClick(getApp())) return 1;
    if (m_game->LanguageIndex() != 2) return 1;
    // The icon on show decides the link: m_banner[0] opens link 0, the other one link 1.
    // onCmdSelectItem changes the icon with the selected row.
    m_game->OpenBannerLink(m_bannerButton->getIcon() == m_banner[0] ? 0 : 1);
    return 1;
}
