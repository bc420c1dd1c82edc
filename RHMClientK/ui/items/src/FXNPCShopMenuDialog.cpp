// The basket shop of a merchant that is no player: basket rows, the total, OK and
// Cancel with their short messages, the views and the description fold-out.
#include "items/FXNPCShopMenuDialog.h"

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "items/FXCollectionItemDescription.h"
#include "items/ItemBoxGame.h"
#include "objects/ItemObject.h"
#include "objects/ObjectReplicas.h"
#include "radedoziraze/EOClientBase.h"
#include "replica/Furniture.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXTabBook.h"
#include "tarvofox/FXText.h"
#include "widgets/DialogKit.h"
#include "widgets/FXYItemList.h"

// Collects goods from a merchant's two lists into a basket, keeps a running total and answers OK
// or Cancel with a short message. A good moves from the current tab's list into a basket row,
// which stores a count, the price for that count and a plain pointer to the good. Those goods
// belong to the lists, so the basket has to be emptied before the lists are. Basket and message
// share one switcher: OK and Cancel turn it to the message, and a timer turns it back.
TFX_IMPLEMENT(FXListShopItem, FXListItem, nullptr, 0)

namespace {

// Names up to this width are drawn whole; wider ones are cut.
constexpr FXint kCutFrom = 55;
// Width limit of a cut name together with its two dots. It lies a little above kCutFrom, so a name
// just too wide loses little.
constexpr FXint kCutTo = 60;
// Right edge of the count, measured from where the name starts. With names at most 60 wide, 25
// remain for the count.
constexpr FXint kCountEnd = 85;
// Added to the row's height; draw() centres its contents, so half of it falls above and half
// below.
constexpr FXint kRowPad = 4;

// A colour halved towards black: the shadow of a back colour.
FXColor Shadow(FXColor c) { return (c & 0xff000000u) | ((c >> 1) & 0x007f7f7fu); }

} // namespace

// Shortens a name to whole characters plus "..". With dots 6 wide there is room for 54, so a name
// of ten characters, each 8 wide, keeps six (48), as a seventh would need 56.
std::string CutBasketName(const std::string& name, const FXFont& font)
{
    if (font.getTextWidth(name) <= kCutFrom) return name;
    const FXint room = kCutTo - font.getTextWidth(std::string_view(".."));
    const auto length = static_cast<FXint>(name.size());
    FXint kept = 0;
    while (kept < length) {
        // Steps by the font's own character length, so a character of several bytes is not split.
        // The check next <= kept ends the loop if the step makes no progress.
        const FXint next = font.nextChar(name.data(), length, kept);
        if (next <= kept || font.getTextWidth(name.data(), next) > room) break;
        kept = next;
    }
    return name.substr(0, static_cast<size_t>(kept)) + "..";
}

// A fixed value that does not follow the contents; draw() places the price by the list's width
// instead.
FXint FXListShopItem::getWidth(const FXList*) const { return 80; }

// A font 12 high and an icon 16 high give 20. With neither, only the padding of 4 is left.
FXint FXListShopItem::getHeight(const FXList* list) const
{
    const FXint font = list && list->getFont() ? list->getFont()->getFontHeight() : 0;
    const FXint icon = m_icon ? m_icon->getHeight() : 0;
    return std::max(font, icon) + kRowPad;
}

void FXListShopItem::draw(const FXList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const
{
    if (m_selected) {
        dc.setForeground(list->getSelBackColor());
        dc.fillRectangle(x, y, w, h);
    }
    FXint tx = x + 3;
    if (m_icon) {
        dc.drawIcon(m_icon, x + 3, y + (h - m_icon->getHeight()) / 2);
        // The icon's 3 pixels on the left plus a gap of 4 before the name.
        tx = x + m_icon->getWidth() + 7;
    }
    const FXFont* font = list->getFont();
    if (!font) return;
    dc.setFont(const_cast<FXFont*>(font));
    // Disabled comes first, so a row that is both disabled and selected still gets the shadow
    // colour.
    dc.setForeground(disabled     ? Shadow(list->getBackColor())
                     : m_selected ? list->getSelTextColor()
                                  : list->getTextColor());
    const FXint ty = y + (h - font->getFontHeight()) / 2;
    dc.drawText(tx, ty, CutBasketName(m_label, *font));
    const std::string countText = FormatUiStringOrValues(288, {static_cast<int64_t>(count)});
    // Right-aligned, so counts of different lengths line up: a text 20 wide starts 65 after the
    // name's start and ends at 85.
    dc.drawText(tx + kCountEnd - font->getTextWidth(countText), ty, countText);
    const std::string priceText = FormatUiStringOrValues(289, {static_cast<int64_t>(price)});
    const auto* bar = list->verticalScrollBar();
    // The price ends at the list's right edge, less the scroll bar when that is visible: 180 wide
    // with a bar of 15 gives 165.
    const FXint right = list->getWidth() - (bar && bar->shown() ? bar->getWidth() : 0);
    dc.drawText(right - font->getTextWidth(priceText), ty, priceText);
}

// A double click on a good and the basket-in button share a handler, and so do the two timers.
static const FXMapEntry FXNPCShopMenuDialogMap[] = {
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXNPCShopMenuDialog::ID_LIST, FXNPCShopMenuDialog::onCmdBasketIn),
    TFX_MAPFUNC(SEL_COMMAND, FXNPCShopMenuDialog::ID_BASKET_IN, FXNPCShopMenuDialog::onCmdBasketIn),
    TFX_MAPFUNC(SEL_COMMAND, FXNPCShopMenuDialog::ID_BASKET_OUT, FXNPCShopMenuDialog::onCmdBasketOut),
    TFX_MAPFUNCS(SEL_COMMAND, FXNPCShopMenuDialog::ID_DETAIL_VIEW, FXNPCShopMenuDialog::ID_BIG_VIEW,
                 FXNPCShopMenuDialog::onCmdView),
    TFX_MAPFUNC(SEL_COMMAND, FXNPCShopMenuDialog::ID_LIST, FXNPCShopMenuDialog::onCmdSelect),
    TFX_MAPFUNC(SEL_COMMAND, FXNPCShopMenuDialog::ID_TOGGLE_DESCRIPTION, FXNPCShopMenuDialog::onCmdToggleDescription),
    TFX_MAPFUNC(SEL_COMMAND, FXNPCShopMenuDialog::ID_BASKET, FXNPCShopMenuDialog::onCmdBasketSelect),
    TFX_MAPFUNC(SEL_COMMAND, FXNPCShopMenuDialog::ID_OK, FXNPCShopMenuDialog::onCmdOK),
    TFX_MAPFUNC(SEL_COMMAND, FXNPCShopMenuDialog::ID_CANCEL, FXNPCShopMenuDialog::onCmdCancel),
    TFX_MAPFUNC(SEL_CLOSE, 0, FXNPCShopMenuDialog::onClose),
    TFX_MAPFUNCS(SEL_TIMEOUT, FXNPCShopMenuDialog::ID_PANEL_TIMER, FXNPCShopMenuDialog::ID_MESSAGE_TIMER,
                 FXNPCShopMenuDialog::onTimeout),
};
TFX_IMPLEMENT(FXNPCShopMenuDialog, FXSkinDialog, FXNPCShopMenuDialogMap, TFX_COUNT(FXNPCShopMenuDialogMap))

FXNPCShopMenuDialog::FXNPCShopMenuDialog(FXApp* app, IItemBoxGame& game)
    : FXSkinDialog(app, GetUiString(665), FXDialogSkin{kInterfaceSkin.Gif("npc_head")}, 0x2fa0000, 0, 0, kWidth,
                   kHeight, 31, 7, 120, 17),
      m_game(&game)
{
    m_titleLabel->setTextColor(0xff010101);
    m_titleLabel->setJustify(JUSTIFY_LEFT);
    auto* body = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 24, 0, 0, 0);
    new FXLabel(body, "", kInterfaceSkin.Gif("barv"), LAYOUT_FILL_Y);
    auto* content = new FXVerticalFrame(body, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0);
    content->setBackColor(0xff63c2e3);
    new FXLabel(body, "", kInterfaceSkin.Gif("barv"), LAYOUT_FILL_Y);
    auto* titleButtons = new FXHorizontalFrame(content, LAYOUT_RIGHT, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    new FXButton(titleButtons, "", kInterfaceSkin.Gif("detail"), this, ID_DETAIL_VIEW, 0);
    new FXButton(titleButtons, "", kInterfaceSkin.Gif("big"), this, ID_BIG_VIEW, 0);
    new FXButton(titleButtons, "", kInterfaceSkin.Gif("mini"), this, ID_MINI_VIEW, 0);
    m_tabs = new FXTabBook(content, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // One icon for each list; the loop runs over m_lists, so the two must keep the same length.
    const char* tabIcons[] = {"bag_common1", "ds_upper"};
    for (size_t t = 0; t < m_lists.size(); ++t) {
        new FXTabItem(m_tabs, "", kInterfaceSkin.Gif(tabIcons[t]), 0);
        auto* page = new FXVerticalFrame(m_tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 5, 5, 5, 5, 0, 0);
        // Both lists send ID_LIST to this dialog, and the handlers find the right one through
        // currentList().
        m_lists[t] = new FXYItemList(page, this, ID_LIST, 0x3118c00 | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0);
        m_lists[t]->setOwnerDialog(this);
        // Two narrow empty columns for the detail view; nothing is dropped onto the goods.
        m_lists[t]->getHeader()->appendItem("", 10);
        m_lists[t]->getHeader()->appendItem("", 10);
        m_lists[t]->dropDisable();
    }
    m_descriptionHolder =
        new FXVerticalFrame(content, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 66, 0, 0, 0, 0, 0, 0);
    m_detail = new FXCollectionItemDescription(m_descriptionHolder, 0, 0, 165, 66, 0xff8ad9f5, 0xff3a8fb1, 0xff0a1450,
                                               0xffffffff, 0xff0a1450);
    // Starts folded in; onCmdToggleDescription opens it.
    m_descriptionHolder->hide();
    m_switcher = new FXSwitcher(content, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 35);
    // The first child of the switcher is page 0 and the message below it page 1. tellUser() and
    // onTimeout() use these positions, so the order of creation matters.
    m_basket = new FXList(m_switcher, this, ID_BASKET, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    m_basket->setNumVisible(30);
    m_basket->setTextColor(0xff0a1450);
    m_basket->setSelTextColor(0xff0a1450);
    m_basket->setSelBackColor(0xff008dfe);
    m_message = new FXText(m_switcher, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    m_message->setTextColor(0xff010101);
    m_message->setEditable(false);
    auto* bar = new FXHorizontalFrame(content, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 27, 0, 0, 0, 0, 0, 0);
    bar->setBackColor(0xff87b7e1);
    fxPackedPictureButton(bar, this, ID_BASKET_IN, "",
                          {kInterfaceSkin.Gif("basket_in"), kInterfaceSkin.Gif("basket_in_pr")}, 0, kSilentButton);
    fxPackedPictureButton(bar, this, ID_BASKET_OUT, "",
                          {kInterfaceSkin.Gif("basket_out"), kInterfaceSkin.Gif("basket_out_pr")}, 0, kSilentButton);
    m_total = new FXLabel(bar, "", kInterfaceSkin.Gif("basket_total"), LAYOUT_FILL_X | JUSTIFY_LEFT);
    fxPackedPictureButton(bar, this, ID_OK, "", {kInterfaceSkin.Gif("basket_ok"), kInterfaceSkin.Gif("basket_ok_pr")},
                          0, kSilentButton);
    fxPackedPictureButton(bar, this, ID_CANCEL, "",
                          {kInterfaceSkin.Gif("basket_cancel"), kInterfaceSkin.Gif("basket_cancel_pr")}, 0,
                          kSilentButton);
    // As many icons as the divisor in onCmdSelect, which picks one by row number.
    m_bannerIcons = {kInterfaceSkin.Gif("ad1"), kInterfaceSkin.Gif("ad2"), kInterfaceSkin.Gif("ad3")};
    m_banner = new FXLabel(content, "", m_bannerIcons[0], LAYOUT_FILL_X);
}

FXNPCShopMenuDialog::~FXNPCShopMenuDialog()
{
    // Basket rows point to goods held by the lists, so they go before the goods do.
    if (m_basket) m_basket->clearItems();
    for (FXYItemList* l : m_lists)
        if (l && l->GetHolder()) l->GetHolder()->DeleteAllItems();
}

// Null for an index outside the basket, including -1 when nothing is current, and for a row of
// another type. Callers rely on this instead of checking the index themselves.
FXListShopItem* FXNPCShopMenuDialog::basketRow(FXint i) const
{
    return i >= 0 && i < m_basket->getNumItems() ? dynamic_cast<FXListShopItem*>(m_basket->getItem(i)) : nullptr;
}

FXYItemList* FXNPCShopMenuDialog::currentList() const
{
    const FXint tab = m_tabs->getCurrent();
    // Any tab number other than 1, a negative one too, gives the first list.
    return m_lists[static_cast<size_t>(tab == 1 ? 1 : 0)];
}

void FXNPCShopMenuDialog::show()
{
    for (FXYItemList* l : m_lists) l->GetHolder()->DeleteAllItems();
    CEOClientBase& replicas = ObjectReplicas();
    CEOClientObject* o = nullptr;
    // Null in three cases: the id is unknown, the lookup gave no object, or the object is no
    // merchant. All of them end in the error below.
    auto* merchant = replicas.GetObjectA(MakeObjectId(m_merchant), &o) == EO_SUCCESS
                         ? dynamic_cast<in_stage_client::Merchant*>(o)
                         : nullptr;
    if (!merchant) {
        ShowErrorBox("There is Soem Error in Npc ShopShow");
        hide();
        return;
    }
    // The merchant's goods are fetched; how they would be listed was never settled, so
    // none is.
    for (EOOBJECTID id : merchant->GetSales()) {
        CEOClientObject* good = nullptr;
        // A single good that cannot be found stops the opening, so the dialog is not shown for a
        // merchant with incomplete goods.
        if (replicas.GetObjectA(id, &good) != EO_SUCCESS || !good) {
            ShowErrorBox("There is Soem Error in getting item_in_menu");
            hide();
            return;
        }
    }
    FXSkinDialog::show();
}

void FXNPCShopMenuDialog::updateTotal()
{
    // Summed in 64 bits, since several large int prices could overflow an int. Each row's price
    // already includes its count: three goods at 100 and one at 50 give 300 + 50 = 350.
    std::int64_t sum = 0;
    for (FXint i = 0; i < m_basket->getNumItems(); ++i)
        if (const FXListShopItem* row = basketRow(i)) sum += row->price;
    m_total->setText("   p " + std::to_string(sum));
}

void FXNPCShopMenuDialog::emptyBasket()
{
    m_basket->clearItems();
    // Blank, unlike updateTotal(), which writes a 0 for a basket without rows.
    m_total->setText("");
}

long FXNPCShopMenuDialog::onCmdBasketIn(FXObject*, FXSelector, void*)
{
    FXYItemList* l = currentList();
    const FXint row = l->getCurrentItem();
    auto* it = row >= 0 ? dynamic_cast<FXYItem*>(l->getItem(row)) : nullptr;
    CYItemObject* good = it ? it->getItemObject() : nullptr;
    if (!good) {
        fxwarning("There is nos selected Item !! onCmdBasketIn\n");
        return 1;
    }
    // A good already in the basket raises its row's count instead of adding a row. The comparison
    // is by pointer, so two separate goods with equal names get a row each.
    for (FXint i = 0; i < m_basket->getNumItems(); ++i)
        if (FXListShopItem* in = basketRow(i); in && in->good() == good) {
            in->count += 1;
            // Worked out afresh from the unit value and the new count, so the price cannot drift:
            // a value of 120 with a count of 3 gives 360.
            in->price = static_cast<int>(good->GetTemplateValue()) * in->count;
            updateTotal();
            m_basket->update();
            return 1;
        }
    // The row's first column: the good's name.
    const std::string& text = it->getText();
    // Text without a tab is taken whole, because find() then returns npos and substr() runs to the
    // end.
    m_basket->insertItem(0, new FXListShopItem(text.substr(0, text.find('\t')), nullptr, good, 1,
                                               static_cast<int>(good->GetTemplateValue())));
    // The new row at the top becomes the current one, so basket-out acts on it next.
    m_basket->setCurrentItem(0);
    m_basket->selectItem(0);
    m_basket->makeItemVisible(0);
    updateTotal();
    return 1;
}

long FXNPCShopMenuDialog::onCmdBasketOut(FXObject*, FXSelector, void*)
{
    const FXint row = m_basket->getCurrentItem();
    FXListShopItem* in = basketRow(row);
    if (!in) {
        fxwarning("There is nos selected Item !! onCmdBasketOut\n");
        return 1;
    }
    in->count -= 1;
    // Takes one piece at a time and drops the row with the last one. After removeItem() the row is
    // not used again, and the total is summed from the rows that remain.
    if (in->count <= 0) m_basket->removeItem(row);
    else in->price = static_cast<int>(in->good()->GetTemplateValue()) * in->count;
    updateTotal();
    m_basket->update();
    return 1;
}

long FXNPCShopMenuDialog::onCmdView(FXObject*, FXSelector sel, void*)
{
    const FXuint id = FXSELID(sel);
    const bool mini = id == ID_MINI_VIEW;
    FXYItemList* l = currentList();
    // The small icons fill the page without bars; the other views always show both.
    l->setScrollStyle(mini ? HSCROLLER_NEVER | VSCROLLER_NEVER : HSCROLLER_ALWAYS | VSCROLLER_ALWAYS);
    l->setListStyle(id == ID_DETAIL_VIEW ? 0 : mini ? 0x1000000 : 0x3000000);
    // The description belongs to the mini view. Toggling only when its state differs from the
    // wanted one keeps a second click on the same view from folding it back.
    if (m_descriptionHolder->shown() != mini) onCmdToggleDescription(this, 0, nullptr);
    return 1;
}

long FXNPCShopMenuDialog::onCmdToggleDescription(FXObject*, FXSelector, void*)
{
    // Without a height of its own yet, the holder counts as 66, the height it was made with.
    const FXint h = m_descriptionHolder->getHeight() > 0 ? m_descriptionHolder->getHeight() : 66;
    if (m_descriptionHolder->shown()) {
        m_descriptionHolder->hide();
        m_tabs->setHeight(m_tabs->getHeight() - h);
    } else {
        m_descriptionHolder->show();
        m_tabs->setHeight(m_tabs->getHeight() + h);
    }
    m_descriptionHolder->recalc();
    return 1;
}

long FXNPCShopMenuDialog::onCmdSelect(FXObject*, FXSelector, void*)
{
    FXYItemList* l = currentList();
    const FXint row = l->getCurrentItem();
    auto* it = row >= 0 ? dynamic_cast<FXYItem*>(l->getItem(row)) : nullptr;
    // Nothing selected leaves the description and banner as they were; past this point row is zero
    // or more, which the remainder below needs.
    if (!it) return 1;
    m_detail->SetItem(it->getItemObject());
    m_descriptionHolder->recalc();
    // The banner goes round its three pictures with the row: rows 0, 3 and 6 show the first, row 4
    // the second.
    m_banner->setIcon(m_bannerIcons[static_cast<size_t>(row % 3)]);
    return 1;
}

long FXNPCShopMenuDialog::onCmdBasketSelect(FXObject*, FXSelector, void*)
{
    (void)basketRow(m_basket->getCurrentItem());
    return 1;
}

// Shows a text in place of the basket for ms milliseconds. The basket is emptied at once, so it is
// already blank when onTimeout() brings it back.
void FXNPCShopMenuDialog::tellUser(int text, FXuint ms)
{
    m_switcher->handle(this, FXSEL(SEL_COMMAND, FXSwitcher::ID_SETCURRENT_0 + 1), nullptr);
    m_message->setText(GetUiString(text));
    emptyBasket();
    getApp()->addTimeout(ms, this, ID_MESSAGE_TIMER);
}

long FXNPCShopMenuDialog::onCmdOK(FXObject*, FXSelector, void*)
{
    // With an empty basket there is nothing to confirm, so no message appears and no timer starts.
    if (m_basket->getNumItems() == 0) return 1;
    // The inventory always takes the basket; nothing is asked of the server.
    tellUser(653, kOkMessageMs);
    getApp()->addTimeout(kOkMessageMs, this, ID_PANEL_TIMER);
    return 1;
}

// Gives up the basket, not the dialog: the window stays open and the basket page returns after the
// message.
long FXNPCShopMenuDialog::onCmdCancel(FXObject*, FXSelector, void*)
{
    if (m_basket->getNumItems() == 0) return 1;
    tellUser(655, kCancelMessageMs);
    return 1;
}

// Serves both timers without looking at which one fired. After OK it runs twice, and the second
// run asks for the page that is already showing.
long FXNPCShopMenuDialog::onTimeout(FXObject*, FXSelector, void*)
{
    m_switcher->handle(this, FXSEL(SEL_COMMAND, FXSwitcher::ID_SETCURRENT_0), nullptr);
    return 1;
}

long FXNPCShopMenuDialog::onClose(FXObject*, FXSelector, void*)
{
    // The avatar wears its own dress again, whatever was looked at.
    for (int slot = 0; slot < 12; ++slot) {
        // A slot with nothing worn gets its default dress, so a dress tried on there does not stay
        // on the avatar.
        if (CYItemObject* worn = m_game->WornDress(slot)) m_game->ShowDressOnAvatar(worn);
        else m_game->ShowDefaultDress(slot);
    }
    // Must happen before the next show(), which deletes the lists' goods that basket rows still
    // point to.
    emptyBasket();
    hide();
    return 1;
}
