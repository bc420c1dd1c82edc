// The shop window's lists: filling from the shop's answer, the tabs, sorting and the
// selected good's description and set.
#include "items/FXMenuBox.h"

#include "platform/Trace.h"
#include <algorithm>

#include <vector>

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "items/ItemBoxGame.h"
#include "items/ShopGoods.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXPopup.h"
#include "tarvofox/FXText.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYCanvas.h"
#include "widgets/FXYItemList.h"
#include "world/InterfaceIcons.h"

// Keeps a shop's goods in one list per tab and shows what the selected good looks like. Opening
// the window asks the game for the records, turns each into its own item object and files it under
// a tab; an open window only changes which panels are visible. m_currentTab decides which list
// show() reveals and onCmdSort reorders, so it must be set before either runs. Selecting a row
// drives the description, the preview and the set panel. Rows hold pointers to the goods, so
// clearing rows and deleting goods are separate steps.
static const FXMapEntry FXMenuBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXMenuBox::ID_CLOSE, FXMenuBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXMenuBox::ID_LIST, FXMenuBox::onCmdSelect),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXMenuBox::ID_LIST, FXMenuBox::onCmdActivate),
    TFX_MAPFUNCS(SEL_COMMAND, FXMenuBox::ID_TAB0, FXMenuBox::ID_TAB3, FXMenuBox::onCmdTab),
    TFX_MAPFUNC(SEL_COMMAND, FXMenuBox::ID_SORT, FXMenuBox::onCmdSort),
    TFX_MAPFUNC(SEL_COMMAND, FXMenuBox::ID_CASH_BOOK, FXMenuBox::onCmdCashBook),
    TFX_MAPFUNC(SEL_COMMAND, FXMenuBox::ID_BUY, FXMenuBox::onCmdBuy),
    TFX_MAPFUNC(SEL_COMMAND, FXMenuBox::ID_BUY_SET, FXMenuBox::onCmdBuySet),
    TFX_MAPFUNC(SEL_UPDATE, 0, FXMenuBox::onUpdate),
    TFX_MAPFUNC(SEL_PAINT, 0, FXMenuBox::onPaint),
};
TFX_IMPLEMENT(FXMenuBox, FXSkinDialog, FXMenuBoxMap, TFX_COUNT(FXMenuBoxMap))

namespace {

// Number of the interface text shown when the shop gives no usable answer.
constexpr int kShopRefused = 19;
constexpr FXColor kTextBack = 0xffffffff;
// The position in this array is the sort key: onCmdSort casts the chosen index straight to
// ShopSortKey, so the order here must follow that enum.
constexpr int kSortTexts[] = {1011, 1007, 989, 990, 991, 992, 993, 994, 995, 996};

FXIcon* MenuGif(const char* name) { return LoadInterfaceIcon(name, true); }

// A label at a fixed place; text number 0 gives an empty label to be filled later, as for the
// set's name and price.
FXLabel* Text(FXComposite* p, int text, FXint x, FXint y, FXint w, FXint h)
{
    auto* l = new FXLabel(p, text ? GetUiString(text) : "", nullptr, LAYOUT_EXPLICIT | JUSTIFY_LEFT, x, y, w, h);
    l->setBackColor(0);
    return l;
}

// The good behind a row, or null when the row is no FXYItem. Callers pass a row they have already
// checked to be zero or more.
CYItemObject* RowItem(const FXYItemList* l, FXint row)
{
    auto* it = dynamic_cast<FXYItem*>(l->getItem(row));
    return it ? it->getItemObject() : nullptr;
}

} // namespace

FXMenuBox::FXMenuBox(FXApp* app, IItemBoxGame& game)
    : FXSkinDialog(app, GetUiString(1067), FXDialogSkin{MenuGif("nnmenu_head")}, 0xfa0000, 0, 0, kWidth, kHeight, 2, 2,
                   139, 18),
      m_game(&game)
{
    // The inventory, made before the shop, leaves a near-black red as the application's
    // text back, under which the goods' names, the sort choice and the description,
    // all written in black, could not be read: the shop's own widgets are made on white,
    // and the application's default comes back for windows made later.
    struct WhiteTextBack {
        // Restores the colour when the constructor's scope ends, on an exception too. The base
        // dialog is built before this guard exists, so its parts still get the old colour.
        FXApp* app;
        FXColor saved;
        explicit WhiteTextBack(FXApp* a) : app(a), saved(a ? a->getColor(COLOR_BACK) : 0)
        {
            if (app) app->setColor(COLOR_BACK, kTextBack);
        }
        ~WhiteTextBack()
        {
            if (app) app->setColor(COLOR_BACK, saved);
        }
    } textBack{app};
    m_titleLabel->setTextColor(0xffc6dbde);
    m_titleLabel->setTextEffect(kEmphasisedTextEffect);
    m_titleLabel->setPadBottom(2);
    auto* frame = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, 25, kWidth, 376, 4, 4, 4, 4, 0, 0);
    // See-through: the box paints its body and lines under the widgets.
    frame->setBackColor(0);
    const FXColor wood[] = {0xff0088cf, 0xff0059ad, 0xff18cbf7, 0xff0088cf};
    // The three edges meet exactly: the sides are 372 high, and the bottom strip starts at 372 and
    // is 4 thick, filling the frame's height of 376.
    new FXWoodLike(frame, 0, 0, 4, 372, wood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(frame, 546, 0, 4, 372, wood, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(frame, 0, 372, 550, 4, wood, FXWoodLike::BOTTOM_EDGE);
    Text(frame, 988, 32, 8, 71, 14);
    auto* previewFrame = new FXLabel(frame, "", nullptr, LAYOUT_EXPLICIT, 14, 27, 110, 237);
    previewFrame->setBackColor(0xff72dafa);
    previewFrame->setTextColor(0xff0058af);
    // One pixel smaller than previewFrame on every side (108 by 235 at 15, 28 inside 110 by 237 at
    // 14, 27), so the frame shows as a thin border.
    m_canvas = new FXDressYCanvas(frame, nullptr, nullptr, 0, LAYOUT_EXPLICIT, 15, 28, 108, 235);
    m_canvas->setBackColor(0xff010101);
    // Both arrays have four entries and are indexed by tab, so kTabs must not grow beyond them.
    // The message map's range ID_TAB0 to ID_TAB3 has the same limit.
    const FXint tabX[] = {144, 206, 263, 336}, tabW[] = {60, 55, 71, 59};
    for (int t = 0; t < kTabs; ++t) {
        new FXButton(frame, GetUiString(979 + t), nullptr, this, static_cast<FXSelector>(ID_TAB0 + t), LAYOUT_EXPLICIT,
                     tabX[t], 5, tabW[t], t == 3 ? 17 : 16);
        // The lists share one rectangle and one ID: show() leaves a single one visible, and
        // onCmdSelect tells them apart by the sender.
        m_lists[static_cast<size_t>(t)] =
            new FXYItemList(frame, this, ID_LIST, 0x1a138fc0 | LAYOUT_EXPLICIT, 144, 28, 264, 216, 1, 6, 32, 32);
        m_lists[static_cast<size_t>(t)]->setOwnerDialog(this);
        // Each row holds two lines of text beside its 32-pixel icon: the small face.
        m_lists[static_cast<size_t>(t)]->setFont(app->getSmallFont());
        m_lists[static_cast<size_t>(t)]->GetHolder()->SetDragKind(8);
    }
    Text(frame, 983, 422, 28, 120, 13);
    m_sort = new FXComboBox(frame, 10, this, ID_SORT, COMBOBOX_STATIC | LAYOUT_EXPLICIT, 417, 45, 123, 18);
    for (int text : kSortTexts) m_sort->appendItem(GetUiString(text));
    m_sort->setNumVisible(10);
    m_sort->setCurrentItem(0);
    Text(frame, 984, 422, 71, 120, 13);
    m_description = new FXText(frame, nullptr, 0, 0x19503c0 | LAYOUT_EXPLICIT, 417, 88, 128, 155);
    m_description->setEditable(false);
    m_description->disable();
    m_setName = Text(frame, 0, 142, 268, 105, 14);
    // Made without a target, so choosing a piece sends no command to this window; onCmdSelect
    // fills it from the set's template.
    m_setPieces = new FXYItemList(frame, nullptr, 0, 0x11178fc0 | LAYOUT_EXPLICIT, 254, 256, 223, 38);
    m_setPieces->GetHolder()->SetDragKind(8);
    m_setPieces->disable();
    m_setCaptions[0] = Text(frame, 986, 19, 309, 86, 15);
    m_setPrice = Text(frame, 0, 111, 305, 70, 22);
    m_setCaptions[1] = Text(frame, 987, 195, 309, 56, 15);
    m_setText = Text(frame, 0, 261, 305, 278, 22);
    // A second pointer to the m_setName label, not another widget.
    m_setCaptions[2] = m_setName;
    // The bar's pieces lie end to end: 103 + 30 = 133, 133 + 87 = 220, 220 + 10 = 230 and so on up
    // to 445. Changing one width means moving every piece to its right.
    auto* bar = new FXHorizontalFrame(frame, LAYOUT_EXPLICIT, 0, 344, 546, 26, 0, 0, 0, 0, 0, 0);
    bar->setBackColor(0);
    new FXLabel(bar, "", MenuGif("nn_menu_bar1"), LAYOUT_EXPLICIT, 103, 0, 30, 26);
    m_setBuy = kInterfaceSkin.Button(bar, this, ID_BUY_SET, "nnmenu_set_buy", 133, 0, 87, 26, kSilentButton);
    m_setBuy->setDisabledIcon(MenuGif("nnmenu_set_buy_d"));
    new FXLabel(bar, "", MenuGif("nn_menu_bar2"), LAYOUT_EXPLICIT, 220, 0, 10, 26);
    kInterfaceSkin.Button(bar, this, ID_BUY, "nnmenu_buy", 230, 0, 50, 26, kSilentButton);
    new FXLabel(bar, "", MenuGif("nn_menu_bar2"), LAYOUT_EXPLICIT, 280, 0, 10, 26);
    kInterfaceSkin.Button(bar, this, ID_CLOSE, "nnmenu_cancel", 290, 0, 50, 26, kSilentButton);
    new FXLabel(bar, "", MenuGif("nn_menu_bar3"), LAYOUT_EXPLICIT, 340, 0, 15, 26);
    kInterfaceSkin.Button(bar, this, ID_CASH_BOOK, "nnmenu_cashbook", 355, 0, 60, 26, kSilentButton)->disable();
    new FXLabel(bar, "", MenuGif("nn_menu_bar4"), LAYOUT_EXPLICIT, 415, 0, 30, 26);
}

FXMenuBox::~FXMenuBox()
{
    // The preview is released while the goods still exist; only then are the lists emptied.
    ReleasePreview();
    for (FXYItemList* l : m_lists)
        if (l && l->GetHolder()) l->GetHolder()->DeleteAllItems();
    if (m_setPieces && m_setPieces->GetHolder()) m_setPieces->GetHolder()->DeleteAllItems();
}

// ---- opening ----

void FXMenuBox::show()
{
    // Only a hidden window asks the shop again. SelectTab calls show() on an open one, which keeps
    // the goods and goes on to the panels.
    if (!shown()) {
        for (FXYItemList* l : m_lists) l->GetHolder()->DeleteAllItems();
        DWORD result = 0;
        std::vector<ShopRecord> goods;
        // On failure the window stays hidden with its lists already emptied. The result starts at
        // 0 so that the error box has a defined number even if the call sets none.
        if (!m_game->GetShopInfo(result, goods) || result != kShopAnswered) {
            ShowErrorBox("GetShopInfo error result = %d", static_cast<int>(result));
            ShowMessage(GetUiString(kShopRefused), true);
            return;
        }
        for (const ShopRecord& g : goods) AddItemListFromNetwork(g.itemId, g.count, g.price, g.durability, g.code);
        // Each opening starts on the first tab, whatever SelectTab stored while the window was
        // hidden.
        m_currentTab = 0;
        RebuildPreview();
    }
    // Everything that depends on the tab is hidden first, so the lines below need only show what
    // the current tab wants, whichever tab was open before.
    for (FXYItemList* l : m_lists) l->hide();
    for (FXLabel* l : {m_setName, m_setPrice, m_setText, m_setCaptions[0], m_setCaptions[1]}) l->hide();
    m_setPieces->hide();
    m_setBuy->disable();
    list(m_currentTab)->show();
    // Tab 2 is the one with the set panel and a working button for buying the whole set.
    if (m_currentTab == 2) {
        for (FXLabel* l : {m_setName, m_setPrice, m_setText, m_setCaptions[0], m_setCaptions[1]}) l->show();
        m_setPieces->show();
        m_setBuy->enable();
    }
    if (!m_placed) {
        // The first place is at the right edge, kept whole inside the game window (a
        // window narrower than the place's right side would cut the goods and the buttons).
        const FXWindow* root = getApp()->getRootWindow();
        // The largest x that keeps the whole width visible. A root 700 wide and a window 560 wide
        // would give 140; a root narrower than the window gives 0. Without a root, kFirstX is used
        // unchanged.
        const FXint inside = root ? std::max(0, root->getWidth() - getWidth()) : kFirstX;
        move(std::min(kFirstX, inside), kFirstY);
        m_placed = true;
    } else if (FXWindow* root = getApp()->getRootWindow()) {
        move((root->getWidth() - getWidth()) / 2, (root->getHeight() - getHeight()) / 2);
    }
    FXSkinDialog::show();
    raise();
    m_description->setText("");
    clearSet();
    // The choice box goes back to the first key and the handler is called directly, so the rows
    // match what the box shows. It reads none of its three arguments.
    m_sort->setCurrentItem(0);
    onCmdSort(m_sort, 0, nullptr);
}

void FXMenuBox::hide()
{
    FXSkinDialog::hide();
    // The pointer is dropped after hiding, so a second hide() does not touch the box again.
    if (m_subBox) {
        m_subBox->hide();
        m_subBox = nullptr;
    }
}

void FXMenuBox::AddItemListFromNetwork(LONG itemId, LONG count, LONG price, float durability, const std::string& code)
{
    CYItemObject* t = FindItemTemplate(itemId);
    if (!t) {
        // A good the installation has no template for is the server's fault: no row.
        fxwarning("a shop good of template %d that no template has: not shown\n", static_cast<int>(itemId));
        return;
    }
    // A copy is changed, not the template, because FindItemTemplate serves other lookups too and
    // this shop's price and durability must not leak into them.
    CYItemObject* good = CloneItemObject(*t);
    if (!good) return;
    platform::Trace("FXMenuBox::AddItemListFromNetwork ... %s, %d 개 \n", good->name.c_str(), static_cast<int>(count));
    // Zero or less means the shop sent no value of its own: a price of 500 replaces the
    // template's, a price of 0 leaves it.
    if (durability > 0) good->SetDurability(durability);
    if (price > 0) good->price = price;
    const int tab = ShopTabOf(*good, code);
    const FXuint mark = ShopMarkOf(code);
    // The mark is compared for equality, so at most one of the three flags is set for a good.
    list(tab)->GetHolder()->AppendItem(good, mark == ITEM_MARK_NEW, mark == ITEM_MARK_LIMIT, mark == ITEM_MARK_SALE);
}

// Files an item under the tab its own data gives, with no shop code and so no marks. A negative
// index appends. From here on the item is deleted with the list's other goods, so the caller must
// not delete it.
void FXMenuBox::AddItem(CYItemObject* item, int index)
{
    if (!item) return;
    CYItemInterfaceBaseObject* holder = list(ShopTabOf(*item, ""))->GetHolder();
    if (index < 0) holder->AppendItem(item);
    else holder->InsertItem(index, item);
}

// A number outside the tabs is ignored. On a hidden window, or without reshow, only the choice is
// stored.
void FXMenuBox::SelectTab(int tab, bool reshow)
{
    if (tab < 0 || tab >= kTabs) return;
    m_currentTab = tab;
    if (shown() && reshow) show();
}

void FXMenuBox::ShowMessage(const std::string& text, bool show)
{
    // The text goes in as an argument of "%s" and not as the format, so a percent sign in it is
    // printed as it is.
    if (show) ShowMessageBox(this, "%s", text, nullptr, MBOX_OK, 0, 0, 0, 1, 0, nullptr, 0);
}

// Looks through all tabs, not just the visible one, and returns the first match in tab order. The
// pointer is good only until the lists are next emptied, which show() does on reopening.
CYItemObject* FXMenuBox::FindItemById(DWORD objectId) const
{
    for (FXYItemList* l : m_lists)
        for (FXint row = 0; row < l->getNumItems(); ++row)
            if (CYItemObject* item = RowItem(l, row); item && item->eoInstanceId == objectId) return item;
    return nullptr;
}

// Called before a set is filled in, so that the pieces of the previous one do not pile up in the
// list.
void FXMenuBox::clearSet()
{
    m_setName->setText("");
    m_setPrice->setText("");
    m_setText->setText("");
    m_setPieces->GetHolder()->DeleteAllItems();
}

// ---- the user's actions ----

long FXMenuBox::onCmdTab(FXObject*, FXSelector sel, void*)
{
    // The offset from ID_TAB0 is the tab number: ID_TAB0 + 2 selects tab 2.
    SelectTab(static_cast<int>(FXSELID(sel)) - ID_TAB0, true);
    return 1;
}

long FXMenuBox::onCmdSort(FXObject*, FXSelector, void*)
{
    const FXint key = m_sort->getCurrentItem();
    if (key < 0 || key >= kShopSortKeys) return 1;
    FXYItemList* l = list(m_currentTab);
    std::vector<CYItemObject*> goods;
    // The marks live in the rows' state and not in the goods, so they are read out here before the
    // rows are cleared.
    std::vector<std::pair<CYItemObject*, FXuint>> marks;
    for (FXint row = 0; row < l->getNumItems(); ++row)
        if (CYItemObject* item = RowItem(l, row)) {
            goods.push_back(item);
            // RowItem gave a good, which proves the row is an FXYItem, so the unchecked cast is
            // right.
            marks.emplace_back(item, static_cast<FXYItem*>(l->getItem(row))->getState());
        }
    SortGoods(goods, static_cast<ShopSortKey>(key));
    // The rows go (the goods are kept) and come back in the new order; each good keeps
    // the mark its shop code gave it.
    l->GetHolder()->ClearItems();
    for (CYItemObject* good : goods) {
        FXuint state = 0;
        // Matched by pointer, since SortGoods has changed the positions.
        for (const auto& [item, s] : marks)
            if (item == good) state = s;
        l->GetHolder()->AppendItem(good, (state & ITEM_MARK_NEW) != 0, (state & ITEM_MARK_LIMIT) != 0,
                                   (state & ITEM_MARK_SALE) != 0);
    }
    l->recalcItemSizes();
    l->recalc();
    return 1;
}

long FXMenuBox::onCmdSelect(FXObject* sender, FXSelector, void*)
{
    // The sender is the list that was clicked; anything else falls back to the current tab's list.
    auto* l = dynamic_cast<FXYItemList*>(sender);
    if (!l) l = list(m_currentTab);
    const FXint row = l->getCurrentItem();
    const CYItemObject* good = row >= 0 ? RowItem(l, row) : nullptr;
    if (!good) return 1;
    m_description->setText(good->UserText());
    // Done before the early returns below, so a good without a set leaves no details of the
    // previous one.
    clearSet();
    // Chooses the preview: a skin cream is tried on the skin, a dress is put on further down, a
    // tarot card or food changes nothing, and any other good is shown by itself.
    if (good->IsKindOf(CLASS_SKINCREAM)) TrySkin(*good);
    else if (!good->IsKindOf(CLASS_DRESS) && !good->IsKindOf(CLASS_TAROCARD) && !good->IsKindOf(CLASS_FOOD))
        ShowGoodAlone(*good);
    if (!good->IsKindOf(CLASS_DRESS)) return 1;
    TryOn(*good);
    // The cast relies on the CLASS_DRESS check above. A setId of 0 means the dress belongs to no
    // set.
    const LONG setId = static_cast<const CYDressItemObject*>(good)->setId;
    const CYItemObject* set = setId != 0 ? FindItemTemplate(setId) : nullptr;
    if (!set) return 1;
    m_setName->setText(set->name.str());
    m_setPrice->setText(std::to_string(set->GetTemplateValue()) + " G");
    m_setText->setText(set->UserText());
    // Pieces are added as copies because clearSet() deletes what the list holds, and the templates
    // must survive that. A piece without a template is skipped: three ids with one unknown give
    // two rows.
    if (const auto* pieces = dynamic_cast<const CYSetDressItemObject*>(set))
        for (LONG piece : pieces->memberIds)
            if (CYItemObject* t = FindItemTemplate(piece)) m_setPieces->GetHolder()->AppendItem(CloneItemObject(*t));
    return 1;
}

// A double click buys nothing; buying goes through the two buy buttons.
long FXMenuBox::onCmdActivate(FXObject*, FXSelector, void*) { return 1; }

long FXMenuBox::onCmdClose(FXObject*, FXSelector, void*)
{
    // The goods stay in the lists after closing; the next show() or the destructor removes them.
    hide();
    return 1;
}

long FXMenuBox::onCmdCashBook(FXObject*, FXSelector, void*)
{
    if (m_game->HasAvatar()) m_game->LaunchWebPanel({"402", m_game->UserId()});
    return 1;
}
