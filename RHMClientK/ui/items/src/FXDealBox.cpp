// The trade window: its widgets, offers and withdrawals, the gold offer, the partner's
// rows from the replicated deal session, confirming and cancelling.
#include "items/FXDealBox.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cmath>

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "items/FXCollectionItemDescription.h"
#include "items/FXItemBox.h"
#include "items/ItemBoxGame.h"
#include "items/ItemRules.h"
#include "objects/FishingItems.h"
#include "objects/ItemObject.h"
#include "objects/PlaceEntry.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXTextField.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

// Runs one trade with a partner: the user's offers in one list, the partner's in the other, each
// side with a detail panel and totals. An own offer goes to the deal session first and enters the
// list once accepted; the partner's rows are built by SetPartnerItem and checked by CheckItemAt.
// TrimList recounts the totals from the rows. The committed, partnerCommitted and cancelled flags,
// with the inventory's trading and tradeSucceeded, decide what is still allowed and whether hide()
// returns the user's rows or drops them. Rows hold the item objects, and RemoveItemAt leaves the
// object to its caller.
static const FXMapEntry FXDealBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXDealBox::ID_COMMIT, FXDealBox::onCmdCommit),
    TFX_MAPFUNC(SEL_COMMAND, FXDealBox::ID_CANCEL, FXDealBox::onCmdCancel),
    TFX_MAPFUNC(SEL_COMMAND, FXDealBox::ID_GOLD, FXDealBox::onCmdGold),
    TFX_MAPFUNC(SEL_COMMAND, FXDealBox::ID_MINE, FXDealBox::onCmdSelect),
    TFX_MAPFUNC(SEL_COMMAND, FXDealBox::ID_PARTNER, FXDealBox::onCmdSelect),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXDealBox::ID_MINE, FXDealBox::onCmdDoubleClicked),
    TFX_MAPFUNC(SEL_COMMAND, FXDealBox::ID_BANNER, FXDealBox::onCmdAdvert),
};
TFX_IMPLEMENT(FXDealBox, FXSkinDialog, FXDealBoxMap, TFX_COUNT(FXDealBoxMap))

namespace {

constexpr FXColor kDealBody = 0xff004395;
constexpr FXColor kSideBase = 0xff4da1df;
constexpr FXColor kSideHilite = 0xffa8dffb;
constexpr FXColor kHeaderBar = 0xff0564b4;
constexpr FXColor kDetailShadow = 0xff004d9d;
constexpr FXColor kDetailValue = 0xff3e86bc;
constexpr FXColor kDetailText = 0xff001320;
constexpr FXColor kHeaderText = 0xffcdf0ff;
constexpr FXint kDealTitleHeight = 24;
// Room for two sides of 130 pixels: their frames start at 1 and 131 and are 126 high, so the
// second ends at 257. The foot is placed at this height too.
constexpr FXint kContentHeight = 260;
constexpr int kShowSound = 38;
constexpr int kGoldInputKind = 3;

FXLabel* TextLabel(FXComposite* p, int text, FXint x, FXint y, FXint w, FXint h)
{
    auto* l = new FXLabel(p, GetUiString(text), nullptr, LAYOUT_EXPLICIT | JUSTIFY_LEFT, x, y, w, h);
    l->setBackColor(0);
    return l;
}

bool IsMoney(const CYItemObject* item) { return item && item->IsKindOf(CLASS_MONEY); }

LONG CountOf(const CYItemObject* item)
{
    return IsMoney(item) ? static_cast<const CYMoneyItemObject*>(item)->amount : 1;
}

// Passes the message box's answer on to the deal box. The cast is unchecked, so the target given
// to ShowMessageBox must be an FXDealBox. Without a box or a count field the typed text is empty.
int GoldAnswer(FXObject* target, int answer, FXTarvoMessageBox* box)
{
    const FXTextField* field = box ? box->GetCountField() : nullptr;
    static_cast<FXDealBox*>(target)->OnGoldAmountAnswer(answer, field ? field->getText() : std::string());
    return 1;
}

} // namespace

FXDealBox::FXDealBox(FXApp* app, FXItemBox& inventory, IItemBoxGame& game)
    : FXSkinDialog(app, "", FXDialogSkin{}, 0x2fe0000, 0, 0, kWidth, kHeight, 16, 7, 150, 17), m_inventory(&inventory),
      m_game(&game)
{
    m_titleLabel->SetMaxScroll(2);
    m_titleLabel->SetDefaultString(GetUiString(332));
    m_titleLabel->setJustify(JUSTIFY_LEFT);
    m_titleLabel->setTextEffect(kEmphasisedTextEffect);
    // The order matters: onCmdAdvert opens link 0 while the first picture shows and link 1
    // otherwise.
    m_bannerImages = {kInterfaceSkin.Gif("itembox_ad2"), kInterfaceSkin.Gif("itembox_ad1")};

    auto* outer = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kDealTitleHeight, kWidth, kHeight - kDealTitleHeight, 0,
                                      0, 0, 0, 0, 0);
    outer->setBackColor(0);
    auto* content = new FXHorizontalFrame(outer, LAYOUT_EXPLICIT, 0, 0, kWidth, kContentHeight, 0, 0, 0, 0, 0, 0);
    content->setBackColor(kDealBody);
    const FXColor wood[] = {kDealBody, kSideBase, kSideHilite, kDealBody};
    new FXWoodLike(content, 0, 0, 4, kContentHeight, wood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(content, 201, 0, 4, kContentHeight, wood, FXWoodLike::RIGHT_EDGE);
    for (int side = 0; side < 2; ++side) {
        const auto s = static_cast<size_t>(side);
        auto* frame = new FXVerticalFrame(content, LAYOUT_EXPLICIT, 6, 1 + 130 * side, 193, 126, 0, 0, 0, 0, 0, 0);
        frame->setBackColor(kSideBase);
        auto* bar = new FXHorizontalFrame(frame, LAYOUT_EXPLICIT, 2, 2, 189, 17, 0, 0, 0, 0, 0, 0);
        bar->setBackColor(kHeaderBar);
        m_header[s] = TextLabel(bar, 334, 1, 1, 187, 15);
        m_header[s]->setTextColor(kHeaderText);
        m_lists[s] = new FXYItemList(frame, this, side == kMine ? ID_MINE : ID_PARTNER, 0x11068c00 | LAYOUT_EXPLICIT, 5,
                                     22, 183, 48, 5, 1, 32, 32);
        m_lists[s]->setOwnerDialog(this);
        m_lists[s]->getHeader()->appendItem("", 10);
        m_lists[s]->GetHolder()->SetDragKind(side == kMine ? 14 : 0);
        m_detail[s] = new FXCollectionItemDescription(frame, 4, 73, 185, 34, kSideHilite, kDetailShadow, kSideBase,
                                                      kDetailValue, kDetailText);
        m_second[s] = TextLabel(frame, 743, 1, 109, 73, 14);
        m_gold[s] = TextLabel(frame, 741, 76, 109, 114, 14);
    }

    // The pieces join end to end: 116 + 26 = 142, + 5 = 147, + 49 = 196, + 9 = 205. The gold
    // button is the exception, lying from 38 to 112 inside the first piece.
    m_banner = kInterfaceSkin.DialogFoot(outer, this, kContentHeight, kWidth,
                                         {"dealboxunder1", "dealboxunder3", 7, kDealBody, wood, false},
                                         {{"dealboxunder21", 0, 116},
                                          {"new_deal_gold", 38, 74, ID_GOLD, -1},
                                          {"dealboxunder22", 116, 26, ID_COMMIT},
                                          {"dealboxunder23", 142, 5},
                                          {"dealboxunder24", 147, 49, ID_CANCEL},
                                          {"dealboxunder25", 196, 9}},
                                         m_bannerImages[0], ID_BANNER);
}

FXDealBox::~FXDealBox()
{
    for (FXYItemList* l : m_lists)
        if (l && l->GetHolder()) l->GetHolder()->DeleteAllItems();
}

// The row is not range-checked here, so callers test it or stay within getNumItems(). Whoever
// removes a row must fetch its item first, since afterwards the row no longer leads to it.
CYItemObject* FXDealBox::rowItem(int side, FXint row) const
{
    auto* it = dynamic_cast<FXYItem*>(list(side)->getItem(row));
    return it ? it->getItemObject() : nullptr;
}

std::string FXDealBox::Message() const { return m_titleLabel->getText(); }

// ---- showing and hiding ----

void FXDealBox::show()
{
    FXSkinDialog::show();
    if (!m_inventory->shown()) m_inventory->show();
    const std::string partner = m_inventory->tradePartner.displayName;
    m_header[kMine]->setText(FormatUiTextOrValues(GetUiString(336), {m_game->AvatarName()}));
    m_header[kPartner]->setText(FormatUiTextOrValues(GetUiString(336), {partner}));
    for (int side = 0; side < 2; ++side) {
        m_gold[static_cast<size_t>(side)]->setText(FormatUiTextOrValues(GetUiString(742), {0}));
        m_second[static_cast<size_t>(side)]->setText(FormatUiTextOrValues(GetUiString(744), {0}));
        ShowItemInPanel(nullptr, side);
    }
    SetMessage(GetUiString(339), false, true, true);
    m_game->PlayUiSound(kShowSound);
    m_game->SetLabelColorFromMainWindow(m_banner);
}

void FXDealBox::hide()
{
    // While a trade runs, closing means cancelling: onCmdCancel takes over and the base hide() is
    // not reached from here. If the user has already confirmed, or the cancel call fails, the
    // trade simply goes on.
    if (m_inventory->trading) {
        onCmdCancel(this, 0, nullptr);
        return;
    }
    // After a successful trade the user's rows have changed hands and are dropped; otherwise they
    // return to the inventory. tradeSucceeded is cleared further down, after this test has used
    // it. The partner's rows are local clones and go in both cases.
    if (m_inventory->tradeSucceeded) ClearSide(kMine);
    else GiveBackOwnRows();
    ClearSide(kPartner);
    g_inventoryApplied = false;
    FXSkinDialog::hide();
    m_inventory->tradeSucceeded = 0;
    partnerCommitted = 0;
}

void FXDealBox::GiveBackOwnRows()
{
    FXYItemList* l = list(kMine);
    // Runs from the last row to the first, so that a removal does not shift the rows still to be
    // visited. A second call finds the list empty and just recounts.
    for (FXint row = l->getNumItems() - 1; row >= 0; --row) {
        CYItemObject* item = rowItem(kMine, row);
        l->GetHolder()->RemoveItemAt(row);
        if (IsMoney(item)) {
            // The offer was only shown off the gold; the stored total comes back.
            m_inventory->SetGold(m_inventory->gold, false);
            delete item;
        } else {
            m_inventory->AddItem(item, -1);
        }
    }
    TrimList(kMine, 0);
}

// ---- the two sides ----

void FXDealBox::AddItem(CYItemObject* item, int index)
{
    // Gold is offered through the gold box, so money is turned away and stays with the caller. Any
    // other item ends in the own list or, when the session call fails or refuses it, back in the
    // inventory.
    if (!item || IsMoney(item)) return;
    int result = 0;
    if (!m_game->AddItemToDealSession(item->eoInstanceId, 1, result)) {
        ShowErrorBox(" error AddItemToDealSession");
        // The caller took the row out of the inventory: it goes back there.
        m_inventory->AddItem(item, -1);
        return;
    }
    if (result == kOfferAccepted) {
        if (index < 0) list(kMine)->GetHolder()->AppendItem(item);
        else list(kMine)->GetHolder()->InsertItem(index, item);
    } else {
        ShowErrorBox("error AddItemToDealSession");
        m_inventory->AddItem(item, -1);
    }
    TrimList(kMine, 0);
}

void FXDealBox::TrimList(int side, int keep)
{
    if (side != kMine && side != kPartner) return;
    FXYItemList* l = list(side);
    // A keep of 0 removes nothing and just recounts; emptying a side is ClearSide's work. With 5
    // rows and a keep of 3, rows 4 and 3 are deleted, last one first.
    if (keep > 0 && keep < l->getNumItems()) {
        while (l->getNumItems() > keep) {
            CYItemObject* item = rowItem(side, l->getNumItems() - 1);
            l->GetHolder()->RemoveItemAt(l->getNumItems() - 1);
            delete item;
        }
        l->recalcItemSizes();
        l->recalc();
    }
    // Summed in 64 bits, as several rows together could pass the range of one amount. Rows of 200
    // gold, a fish and a hat give totals of 200 and 2.
    std::int64_t money = 0;
    int items = 0;
    for (FXint row = 0; row < l->getNumItems(); ++row) {
        if (const CYItemObject* item = rowItem(side, row); IsMoney(item)) money += CountOf(item);
        else ++items;
    }
    m_gold[static_cast<size_t>(side)]->setText(FormatUiTextOrValues(GetUiString(742), {money}));
    // The side's second line counts the items it offers (its gold is the line above).
    m_second[static_cast<size_t>(side)]->setText(FormatUiTextOrValues(GetUiString(744), {items}));
}

void FXDealBox::SetPartnerItem(LONG typeCode, float value, DWORD objectId, LONG price, LONG durability)
{
    // The full code is tried first, then the kind in its upper 16 bits. The loop ends at the first
    // null from GetTemplateByIndex; if no money template turned up, t stays null and the warning
    // follows.
    CYItemObject* t = FindItemTemplate(typeCode);
    // The partner's money comes as the kind's bare code: the first money template.
    if (!t && (typeCode >> 16) == CLASS_MONEY)
        for (LONG i = 0; CYItemObject* m = GetTemplateByIndex(i); ++i)
            if (IsMoney(m)) {
                t = m;
                break;
            }
    if (!t) {
        fxwarning("a partner's item of template %d that no template has: not shown\n", static_cast<int>(typeCode));
        return;
    }
    // The partner's values go into a clone, so the template stays as it is. The value parameter is
    // a fish's size or an amount of gold; other kinds ignore it.
    CYItemObject* item = CloneItemObject(*t);
    if (!item) return;
    if (item->IsKindOf(CLASS_FISH)) static_cast<CYFishItemObject*>(item)->fishSize = value;
    item->SetEOInstanceID(objectId);
    if (IsMoney(item)) {
        // Whole gold only; a value past the range counts as the most there is.
        const float whole = std::trunc(value);
        // The range is tested before the cast because converting a float beyond LONG is undefined.
        // 12.9 gives 12, -3 and NaN give 0, and 3000000000 gives 0x7fffffff.
        static_cast<CYMoneyItemObject*>(item)->amount = !(whole > 0.0f)          ? 0
                                                        : whole >= 2147483647.0f ? 0x7fffffff
                                                                                 : static_cast<LONG>(whole);
    } else {
        platform::Trace("recv price = %d,dur = %d\n", static_cast<int>(price), static_cast<int>(durability));
        item->SetDurability(static_cast<float>(durability));
        platform::Trace("calc price = %d\n", static_cast<int>(item->GetTemplateValue()));
    }
    // The totals are not recounted here; that takes a TrimList call for the partner's side.
    FXYItemList* l = list(kPartner);
    l->GetHolder()->AppendItem(item);
    l->recalcItemSizes();
    l->recalc();
    l->update();
}

bool FXDealBox::CheckItemAt(DWORD objectId, int index, LONG amount)
{
    FXYItemList* l = list(kPartner);
    // Compares one row with what the caller expects there, an item by its object id and money by
    // its amount. A mismatch deletes the row and those after it: with rows A, B, C and another
    // item expected at 1, C and B go, and the next SetPartnerItem row lands at 1. An index outside
    // the list returns false and removes nothing.
    if (index >= 0 && index < l->getNumItems()) {
        const CYItemObject* item = rowItem(kPartner, index);
        if (item && !IsMoney(item) && item->eoInstanceId == objectId) return true;
        if (item && IsMoney(item) && CountOf(item) == amount) return true;
        while (l->getNumItems() > index) {
            CYItemObject* gone = rowItem(kPartner, l->getNumItems() - 1);
            l->GetHolder()->RemoveItemAt(l->getNumItems() - 1);
            delete gone;
        }
    }
    return false;
}

void FXDealBox::ClearSide(int side)
{
    if (side != kMine && side != kPartner) return;
    FXYItemList* l = list(side);
    l->GetHolder()->DeleteAllItems();
    if (side == kPartner) {
        l->recalcItemSizes();
        l->recalc();
        l->update();
    }
    TrimList(side, 0);
}

void FXDealBox::SetMessage(const std::string& text, bool animate, bool centred, bool emphasised)
{
    fxSetMessage(m_titleLabel, text, animate, centred, emphasised);
}

void FXDealBox::ShowItemInPanel(const CYItemObject* item, int side)
{
    if (side != kMine && side != kPartner) return;
    m_detail[static_cast<size_t>(side)]->SetItem(item);
}

// ---- gold ----

LONG FXDealBox::GetOfferedGold() const
{
    // The own side has at most one money row, since AddItem turns money away and SetGoldOffer
    // reuses the row it finds. -1 means no offer, as distinct from an amount of 0.
    for (FXint row = 0; row < list(kMine)->getNumItems(); ++row)
        if (const CYItemObject* item = rowItem(kMine, row); IsMoney(item)) return CountOf(item);
    return -1;
}

void FXDealBox::SetGoldOffer(LONG amount)
{
    // The amount replaces an earlier offer and is not added to it: 200 followed by 350 leaves one
    // row of 350. The session is not told here; OnGoldAmountAnswer does that before calling.
    CYItemObject* money = nullptr;
    for (FXint row = 0; row < list(kMine)->getNumItems() && !money; ++row)
        if (CYItemObject* item = rowItem(kMine, row); IsMoney(item)) money = item;
    if (!money) {
        // The first money template gives the row its picture.
        money = nullptr;
        for (LONG i = 0; CYItemObject* t = GetTemplateByIndex(i); ++i)
            if (IsMoney(t)) {
                money = CloneItemObject(*t);
                break;
            }
        // Without a money template a plain money object still carries the amount, so the offer
        // gets its row.
        if (!money) money = new CYMoneyItemObject();
        static_cast<CYMoneyItemObject*>(money)->amount = amount;
        list(kMine)->GetHolder()->AppendItem(money);
    }
    static_cast<CYMoneyItemObject*>(money)->amount = amount;
    ShowItemInPanel(money, kMine);
    TrimList(kMine, 0);
}

void FXDealBox::OpenGoldBox()
{
    const LONG offered = GetOfferedGold();
    OpenGoldBox(GetUiString(738), offered < 0 ? 0 : offered);
}

void FXDealBox::OpenGoldBox(const std::string& text, LONG amount)
{
    if (!m_inventory->trading || committed || partnerCommitted) return;
    goldBox = ShowMessageBox(this, GetUiString(35), text, &GoldAnswer, 0, 0, 0, 0, 1, kGoldInputKind, nullptr, 0);
    if (goldBox) goldBox->SetInputText(std::to_string(amount));
}

void FXDealBox::OnGoldAmountAnswer(int answer, const std::string& typed)
{
    // Cleared on every answer, so that the pointer does not outlast the question. The flags are
    // tested again below because the partner may confirm while the box is open.
    goldBox = nullptr;
    if (answer != FXTarvoMessageBox::ANSWER_FIRST || committed || partnerCommitted) return;
    const std::int64_t asked = ParseTypedCount(typed);
    if (asked < 0) return;
    // Limited in 64 bits before narrowing: with 500 gold, a typed 900 offers 500. Zero is ignored
    // below, so typing 0 leaves an earlier offer standing.
    const LONG amount = static_cast<LONG>(std::min<std::int64_t>(asked, m_inventory->gold));
    if (amount <= 0) return;
    int result = 0;
    if (!m_game->AddItemToDealSession(m_inventory->moneyObjectId, amount, result)) {
        ShowErrorBox("error AddItemToDealSession Gold");
        return;
    }
    if (result != kOfferAccepted) {
        ShowErrorBox("money error AddItemToDealSession");
        return;
    }
    // Reached once the session has accepted, so a failed call leaves gold and rows alone. The
    // stored total has to stay whole, because GiveBackOwnRows shows it again from
    // m_inventory->gold.
    m_inventory->SetGold(m_inventory->gold - amount, true);
    SetGoldOffer(amount);
}

// ---- the user's actions ----

long FXDealBox::onCmdSelect(FXObject* sender, FXSelector, void*)
{
    const int side = sender == list(kPartner) ? kPartner : kMine;
    const FXint row = list(side)->getCurrentItem();
    if (row < 0) return 1;
    ShowItemInPanel(rowItem(side, row), side);
    fxShowBannerOfRow(m_banner, m_bannerImages[0], m_bannerImages[1], row);
    return 1;
}

long FXDealBox::onCmdDoubleClicked(FXObject*, FXSelector, void*)
{
    FXYItemList* l = list(kMine);
    const FXint row = l->getCurrentItem();
    CYItemObject* item = row >= 0 ? rowItem(kMine, row) : nullptr;
    // Offers are frozen once either side has confirmed. Until then a double click withdraws an
    // item, asking the session first so that the row stays if the call fails; on money it opens
    // the gold box to change the amount.
    if (!item || partnerCommitted || committed) return 1;
    if (IsMoney(item)) {
        OpenGoldBox();
        return 1;
    }
    if (!m_game->RemoveItemFromDealSession(item->eoInstanceId)) {
        ShowErrorBox("onCmdDoubleClicked:: error RemoveItemFromDealSession");
        return 1;
    }
    l->GetHolder()->RemoveItemAt(row);
    m_inventory->AddItem(item, -1);
    TrimList(kMine, 0);
    return 1;
}

long FXDealBox::onCmdGold(FXObject*, FXSelector, void*)
{
    OpenGoldBox();
    return 1;
}

long FXDealBox::onCmdCommit(FXObject*, FXSelector, void*)
{
    auto message = [this](const std::string& text) { SetMessage(text, true, false, false); };
    if (cancelled || !m_inventory->trading) return message(GetUiString(340)), 1;
    if (committed) return message(GetUiString(341)), 1;
    if (list(kMine)->getNumItems() == 0) return message(GetUiString(947)), 1;
    if (list(kPartner)->getNumItems() == 0) return message(GetUiString(948)), 1;
    // On failure committed stays 0 and the deadline is not stopped, so the user can confirm again.
    // After success the flag set at the end blocks gold offers, withdrawals and cancelling.
    if (!m_game->CommitTrade()) {
        ShowErrorBox("error CommitTrade");
        return 1;
    }
    m_inventory->StopTradeDeadline();
    if (m_inventory->tradePartner.machineId == 0) message(GetUiString(344));
    else if (partnerCommitted) message(GetUiString(342));
    else message(FormatUiTextOrValues(GetUiString(343), {m_inventory->tradePartner.displayName}));
    committed = 1;
    return 1;
}

long FXDealBox::onCmdCancel(FXObject*, FXSelector, void*)
{
    auto message = [this](int text) { SetMessage(GetUiString(text), true, false, false); };
    if (cancelled || !m_inventory->trading) return message(345), 1;
    if (committed) return message(346), 1;
    AvatarRef partner;
    // A partner without a machine id, or whose avatar is not found, is passed to CancelTrade as 0.
    const bool present =
        m_inventory->tradePartner.machineId != 0 && m_game->FindAvatar(m_inventory->tradePartner.machineId, partner);
    if (!m_game->CancelTrade(present ? partner.machineId : 0)) {
        ShowErrorBox("error CancelTrade");
        return 1;
    }
    m_inventory->StopTradeDeadline();
    // The own rows go back before EndTrade, so a hide() that follows finds the list empty and
    // returns nothing twice. A failed cancel has left earlier, with the trade and its rows
    // unchanged.
    GiveBackOwnRows();
    message(70);
    m_inventory->EndTrade();
    cancelled = 1;
    return 1;
}

long FXDealBox::onCmdAdvert(FXObject*, FXSelector, void*)
{
    // A double click: the banner's second click.
    if (!fxSecondClick(getApp())) return 1;
    // The picture showing picks the link; onCmdSelect may have changed it with the chosen row.
    if (m_game->LanguageIndex() == 2) m_game->OpenBannerLink(m_banner->getIcon() == m_bannerImages[0] ? 0 : 1);
    return 1;
}
