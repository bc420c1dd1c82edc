// The inventory's widgets, painting, showing and hiding, and the operations that
// fill, count and search it. Using items is in ItemBoxUse.cpp.
#include "items/FXItemBox.h"

#include <algorithm>
#include <cstdio>

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "app/UiFormat.h"
#include "items/ItemBoxGame.h"
#include "objects/FishingItems.h"
#include "objects/ItemObject.h"
#include "objects/ObjectReplicas.h"
#include "objects/PlaceEntry.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXIconList.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXButtonExEnableDND.h"
#include "widgets/FXYItemList.h"
#include "world/InterfaceIcons.h"

// Ranges let one handler serve several widgets, which it tells apart by the ID. The wear places
// and the list report single and double clicks to separate handlers, and three timers arrive here
// as well.
static const FXMapEntry FXItemBoxMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXItemBox::onPaint),
    TFX_MAPFUNC(SEL_UPDATE, 0, FXItemBox::onUpdate),
    TFX_MAPFUNC(SEL_COMMAND, FXItemBox::ID_LIST, FXItemBox::onCmdSelectItem),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXItemBox::ID_LIST, FXItemBox::onDblClickItem),
    TFX_MAPFUNC(SEL_COMMAND, FXItemBox::ID_GIVE, FXItemBox::onCmdGive),
    TFX_MAPFUNC(SEL_COMMAND, FXItemBox::ID_SELL, FXItemBox::onCmdSell),
    TFX_MAPFUNC(SEL_COMMAND, FXItemBox::ID_TRADE, FXItemBox::onCmdRequestTrade),
    TFX_MAPFUNC(SEL_COMMAND, FXItemBox::ID_UNION, FXItemBox::onCmdUnion),
    TFX_MAPFUNC(SEL_COMMAND, FXItemBox::ID_REPAIR, FXItemBox::onCmdRepair),
    TFX_MAPFUNC(SEL_COMMAND, FXItemBox::ID_BANNER, FXItemBox::onDblClickBanner),
    TFX_MAPFUNC(SEL_TIMEOUT, FXItemBox::ID_TIMER_REQUEST, FXItemBox::onTimerRequestUnanswered),
    TFX_MAPFUNC(SEL_TIMEOUT, FXItemBox::ID_TIMER_TRADE_DONE, FXItemBox::onTimerTradeFinished),
    TFX_MAPFUNC(SEL_TIMEOUT, FXItemBox::ID_TIMER_TRADE_DEADLINE, FXItemBox::onTimerTradeDeadline),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXItemBox::ID_GOLD, FXItemBox::onDblClickGold),
    TFX_MAPFUNCS(SEL_COMMAND, FXItemBox::ID_WEAR_FIRST, FXItemBox::ID_WEAR_ROUTED_LAST, FXItemBox::onCmdWearPlace),
    TFX_MAPFUNCS(SEL_DOUBLECLICKED, FXItemBox::ID_WEAR_FIRST, FXItemBox::ID_WEAR_ROUTED_LAST,
                 FXItemBox::onDblClickWearPlace),
    TFX_MAPFUNCS(SEL_COMMAND, FXItemBox::ID_PAGE0, FXItemBox::ID_PAGE2, FXItemBox::onCmdPage),
    TFX_MAPFUNCS(SEL_COMMAND, FXItemBox::ID_ITEM_SHOP, FXItemBox::ID_CASH_SHOP, FXItemBox::onCmdWebShop),
};
TFX_IMPLEMENT(FXItemBox, FXSkinDialog, FXItemBoxMap, TFX_COUNT(FXItemBoxMap))

namespace {

constexpr FXuint kDialogOptions = 0xfe0000;
constexpr FXint kItemBoxTitleHeight = 26;
// The button and list style words; their low bits would be layout hints in this
// toolkit, where the widgets stand at explicit places.
constexpr FXuint kWearOptions = 0xc0000000;
constexpr FXuint kListOptions = 0x1b138000;
constexpr FXColor kPanel = 0xff529e6e;
constexpr FXColor kLight = 0xff73de99;
constexpr FXColor kDark = 0xff26653d;
constexpr FXColor kSeparatorLight = 0xff5ec686;
// Five application defaults the lists copy when they are built (and every widget
// made after them).
constexpr FXColor kListDefaults[] = {0xff529e6e, 0xff92f6b2, 0xff226b3b, 0xff020436, 0xff010101};
constexpr FXColor kWood[] = {0xff226b3b, 0xff529e6e, 0xff73de99, 0xff26653d};
constexpr FXColor kFrameColours[] = {0xff0e0a0e, 0xff244530, 0xff6ac68e};
// Indexed by wear place, the same numbers KindOfItem returns. Places run in pairs, left then
// right, so place 3 is the right one of the second row at (45, 39). The values are frame
// coordinates and must fit the frames drawn by paintPanel.
constexpr FXint kWearPlaceXY[FXItemBox::kWearPlaces][2] = {{12, 6},  {45, 6},   {12, 39},  {45, 39},  {12, 78},
                                                           {45, 78}, {12, 111}, {45, 111}, {12, 150}, {45, 150}};

FXIcon* ItemBoxGif(const char* name) { return LoadInterfaceIcon(name, true); }

FXLabel* Label(FXComposite* p, const std::string& text, FXint x, FXint y, FXint w, FXint h)
{
    auto* l = new FXLabel(p, text, nullptr, LAYOUT_EXPLICIT | JUSTIFY_LEFT, x, y, w, h, 0, 0, 0, 0);
    l->setBackColor(0);
    return l;
}

bool ItemBoxIsMoney(const CYItemObject* item) { return item && item->GetTypeCode() == CLASS_MONEY; }

} // namespace

// Only a pointer to the game is kept, so the game object must outlive this box.
FXItemBox::FXItemBox(FXApp* app, IItemBoxGame& game)
    : FXSkinDialog(app, GetUiString(38), FXDialogSkin{ItemBoxGif("new_inv_header"), ItemBoxGif("new_inv_minititle")},
                   kDialogOptions, 0, 0, kWidth, kHeight, 0, 0, kWidth, kItemBoxTitleHeight),
      m_game(&game)
{
    m_titleLabel->setTextColor(0xffc6dbde);
    m_titleLabel->setTextEffect(kEmphasisedTextEffect);
    m_titleLabel->setPadBottom(2);

    auto* frame = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kItemBoxTitleHeight, kWidth,
                                      kHeight - kItemBoxTitleHeight, 0, 0, 0, 0, 0, 0);
    frame->setBackColor(0);
    new FXWoodLike(frame, 0, 0, 4, 349, kWood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(frame, 211, 0, 4, 349, kWood, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(frame, 0, 349, 215, 4, kWood, FXWoodLike::BOTTOM_EDGE);

    FXIcon* selected = ItemBoxGif("new_inv_sel");
    for (int p = 0; p < kWearPlaces; ++p) {
        // The place number goes into both the first argument and the command ID, so place 3 is
        // built with 17 and sends ID_WEAR_FIRST + 3.
        auto* b = new FXButtonExEnableDND(14 + p, frame, "", nullptr, selected, nullptr, this,
                                          static_cast<FXSelector>(ID_WEAR_FIRST + p), kWearOptions | LAYOUT_EXPLICIT,
                                          kWearPlaceXY[p][0], kWearPlaceXY[p][1], 32, 32);
        m_wearButtons[static_cast<size_t>(p)] = b;
    }

    // Has to stay ahead of the loop below: lists built before this call would keep the earlier
    // colours.
    for (FXuint i = 0; i < 5; ++i) app->setColorSetting(i, kListDefaults[i]);
    for (int i = 0; i < kLists; ++i) {
        // All the lists lie on the same rectangle and send the same ID. show() makes one visible
        // at a time, and the ID alone does not tell which list sent a message.
        auto* l = new FXYItemList(frame, this, ID_LIST, kListOptions | LAYOUT_EXPLICIT, 87, 40, 122, 144, 3, 4, 32, 32);
        l->setOwnerDialog(this);
        l->GetHolder()->SetDragKind(7);
        if (FXScrollBar* bar = l->verticalScrollBar()) bar->setColors(0xff226b3b, 0xff529e6e);
        if (FXHeader* header = l->getHeader()) {
            header->appendItem("", 10);
            header->appendItem("", 10);
        }
        m_lists[static_cast<size_t>(i)] = l;
    }

    // The tabs are 36 wide and start at 85, 121 and 157, matching the 85 + 36 * i that paintPanel
    // uses for their outlines. Their captions are drawn by the buttons, their borders by the
    // panel.
    auto page = [&](FXuint id, int text, FXint x) {
        auto* b = new FXButton(frame, GetUiString(text), nullptr, this, id, LAYOUT_EXPLICIT, x, 17, 36, 16);
        b->setBackColor(0);
        return b;
    };
    page(ID_PAGE0, 1050, 85);
    page(ID_PAGE1, 1051, 121);
    page(ID_PAGE2, 1052, 157);

    Label(frame, GetUiString(1011), 10, 197, 42, 13);
    // The rectangles of these value and caption labels are repeated in paintPanel's two tables,
    // which paint the boxes behind them. Moving a label means changing both places.
    m_nameLabel = Label(frame, "", 53, 196, 154, 15);
    Label(frame, GetUiString(715), 10, 215, 42, 13);
    m_durabilityLabel = Label(frame, "", 53, 214, 53, 15);
    Label(frame, GetUiString(991), 110, 215, 33, 13);
    m_levelLabel = Label(frame, "", 144, 214, 63, 15);
    Label(frame, GetUiString(717), 10, 240, 32, 19);
    m_countLabel = Label(frame, "", 43, 240, 46, 20);
    m_goldButton = new FXButtonExEnableDND(2, frame, "", ItemBoxGif("new_inv_gold"), ItemBoxGif("new_inv_gold_"),
                                           nullptr, this, ID_GOLD, LAYOUT_EXPLICIT, 91, 238, 35, 22);
    m_goldLabel = Label(frame, "", 126, 240, 81, 20);

    kInterfaceSkin.Button(frame, this, ID_REPAIR, "new_inv_repair", 5, 267, 40, 22, kSilentButton);
    kInterfaceSkin.Button(frame, this, ID_TRADE, "new_inv_deal", 46, 267, 40, 22, kSilentButton);
    // Kept as a member because show() enables it again each time the box is shown.
    giveButton = fxPictureButton(frame, this, ID_GIVE,
                                 kInterfaceSkin.ButtonFaces("new_inv_give", "new_inv_give_", "new_inv_give_d"), 87, 267,
                                 40, 22, kSilentButton);
    kInterfaceSkin.Button(frame, this, ID_UNION, "new_inv_union", 128, 267, 40, 22, kSilentButton);
    kInterfaceSkin.Button(frame, this, ID_SELL, "new_inv_disposal", 169, 267, 40, 22, kSilentButton);
    m_itemShopButton =
        fxPictureButton(frame, this, ID_ITEM_SHOP, kInterfaceSkin.ButtonFaces("itemshop", "itemshop_", "itemshop_d"), 5,
                        289, 102, 22, kSilentButton);
    m_cashButton =
        fxPictureButton(frame, this, ID_CASH_SHOP, kInterfaceSkin.ButtonFaces("cashadd", "cashadd_", "cashadd_d"), 108,
                        289, 102, 22, kSilentButton);
    m_itemShopButton->disable();
    m_cashButton->disable();

    auto* bar = new FXLabel(frame, "", ItemBoxGif("new_inv_under_bar"), LAYOUT_EXPLICIT, 4, 311, 207, 6, 0, 0, 0, 0);
    bar->setBackColor(0);
    m_banner[0] = ItemBoxGif("new_inv_ad0");
    m_banner[1] = ItemBoxGif("new_inv_ad0");
    m_bannerButton = new FXButton(frame, "", m_banner[0], this, ID_BANNER, LAYOUT_EXPLICIT, 4, 317, 207, 31);

    // These come last because they write to labels created above, and counting walks through every
    // list.
    SetGold(0, false);
    UpdateCount();
}

FXItemBox::~FXItemBox()
{
    // The rows' items are the box's; the worn ones belong to the avatar.
    for (FXYItemList* l : m_lists)
        if (l && l->GetHolder()) l->GetHolder()->DeleteAllItems();
}

// ---- showing and hiding ----

void FXItemBox::show()
{
    // SelectList only records the page here, since the box is not shown yet. When the box is
    // already shown, SelectList calls show() in turn, and this branch is then skipped, so the two
    // methods do not call each other endlessly.
    if (!shown()) {
        SelectList(0, true);
        g_inventoryApplied = false;
    }
    // Taken before the base show, after which shown() could no longer tell a first opening from a
    // change of tab.
    const bool opening = !shown();
    for (FXYItemList* l : m_lists) l->hide();
    currentList()->show();
    // A box already open (a tab chosen) stays where the user has it.
    if (opening && getX() == 0 && getY() == 0) {
        // A position of (0, 0) counts as never placed, so the box goes to its first position.
        move(kFirstX, kFirstY);
    } else if (FXWindow* root = getApp()->getRootWindow(); opening && root) {
        // Any other opening centres the box on the root window: with a root 1024 wide and a box
        // 215 wide, x becomes 809 / 2 = 404.
        move((root->getWidth() - getWidth()) / 2, (root->getHeight() - getHeight()) / 2);
    }
    FXSkinDialog::show();
    raise();
    giveButton->enable();
    m_game->SetLabelColorFromMainWindow(m_bannerButton);
    recalc();
}

void FXItemBox::hide()
{
    // The windows that belong to items are put away together with the box, before it disappears
    // itself.
    m_game->HideItemWindows();
    FXSkinDialog::hide();
}

// A page outside the range is ignored, so m_currentList stays a valid index for the lists. Without
// reshow, or while the box is hidden, only the number changes and the next show() displays it.
void FXItemBox::SelectList(int page, bool reshow)
{
    if (page < 0 || page >= kLists) return;
    m_currentList = page;
    if (shown() && reshow) show();
}

long FXItemBox::onCmdPage(FXObject*, FXSelector sel, void*)
{
    // The page is the distance from ID_PAGE0, so the page IDs must be consecutive and in the order
    // of the lists.
    SelectList(static_cast<int>(FXSELID(sel)) - ID_PAGE0, true);
    return 1;
}

long FXItemBox::onCmdWebShop(FXObject*, FXSelector sel, void*)
{
    // The user ID is only asked for when there is an avatar; without one the click does nothing.
    if (!m_game->HasAvatar()) return 1;
    m_game->LaunchWebPanel({FXSELID(sel) == ID_ITEM_SHOP ? "301" : "401", m_game->UserId()});
    return 1;
}

// ---- filling, counting, searching ----

int FXItemBox::ListOfItem(const CYItemObject* item)
{
    if (!item) return 0;
    // Food of kind 13 goes to list 1 with the fish and the fishing rods, other food to list 2 and
    // the remaining types to list 0. The type code is compared exactly, and it is what makes the
    // cast to the food class valid.
    switch (item->GetTypeCode()) {
    case CLASS_FOOD: return static_cast<const CYFoodItemObject*>(item)->foodKind == 13 ? 1 : 2;
    case CLASS_FISH:
    case CLASS_FISHROD: return 1;
    default: return 0;
    }
}

// Gives the wear place an item belongs to, or -1 if it cannot be worn.
int FXItemBox::KindOfItem(const CYItemObject* item)
{
    if (!item) return -1;
    if (item->IsKindOf(CLASS_DRESS)) {
        // Indexed by the dress slot: slot 5 gives place 0, and slots 3 and 11 share place 6. Slots
        // 0 and 1 have no place. Place 5 does not occur here because it is the fishing rod's.
        static constexpr int kPlaceOfPart[kDressSlots] = {-1, -1, 9, 6, 7, 0, 4, 1, 2, 3, 8, 6};
        const LONG part = static_cast<const CYDressItemObject*>(item)->slot;
        // The slot comes from the item's data, so it is checked before it is used as an index.
        return part >= 0 && part < kDressSlots ? kPlaceOfPart[part] : -1;
    }
    if (item->IsKindOf(CLASS_FISHROD)) return 5;
    return -1;
}

// Puts an item into the list its type belongs to; the list then deletes it when it is cleared or
// the box is destroyed. A null item is ignored.
void FXItemBox::AddItem(CYItemObject* item, int index)
{
    if (!item) return;
    if (ItemBoxIsMoney(item)) {
        // Money gets no row. Its amount replaces the current gold and is not added to it: an
        // amount of 500 on top of 200 leaves 500. The money object itself is not kept.
        SetGold(static_cast<CYMoneyItemObject*>(item)->amount, false);
        return;
    }
    // A storage or shop furniture's dialog, a playing song or a bed's occupants stay
    // with the world, not with the item in the bag.
    if (item->IsKindOf(CLASS_INTERFACE_FURNITURE) || item->IsKindOf(CLASS_AUDIO) || item->IsKindOf(CLASS_BED))
        m_game->ReleaseFurniture(item);
    CYItemInterfaceBaseObject* holder = m_lists[static_cast<size_t>(ListOfItem(item))]->GetHolder();
    // A negative index means at the end. Other values count rows within the chosen list, not
    // across the whole box.
    if (index < 0) holder->AppendItem(item);
    else holder->InsertItem(index, item);
    UpdateCount();
}

// Builds a new item from the template for itemId, fills in the values passed and appends it to its
// list. For money only the gold and its object ID are updated, and no item is made.
void FXItemBox::OnItemChanged(LONG itemId, LONG amount, DWORD objectId, float durability, float extra)
{
    CYItemObject* t = FindItemTemplate(itemId);
    if (!t) {
        ShowErrorBox("no item...result = %d", static_cast<int>(itemId));
        return;
    }
    if (t->GetTypeCode() == CLASS_MONEY) {
        SetGold(amount, false);
        moneyObjectId = objectId;
        return;
    }
    // The template is shared by all items of this ID, so the values below must go into a copy.
    CYItemObject* item = CloneItemObject(*t);
    if (!item) return;
    item->SetDurability(durability);
    // The extra value is used for fish only, as their size.
    if (item->IsKindOf(CLASS_FISH)) static_cast<CYFishItemObject*>(item)->fishSize = extra;
    // Furniture needs its replicated object to exist before the instance ID is set. If it does
    // not, the copy is deleted here, since no list owns it yet.
    if (item->IsKindOf(CLASS_FURNITURE) && !FindReplicatedFurniture(objectId)) {
        ShowErrorBox("EOGetObject ::  CYStandFurnitureItemObject::SetEOInstanceID has problem");
        delete item;
        return;
    }
    item->SetEOInstanceID(objectId);
    FXYItemList* l = m_lists[static_cast<size_t>(ListOfItem(item))];
    l->GetHolder()->AppendItem(item);
    UpdateCount();
    // The new row is measured and the layout asked for before the row may be selected and scrolled
    // to below.
    l->recalcItemSizes();
    l->recalc();
    // Compares the item's kind, not the single object, so of several equal items the one just
    // added gets selected.
    if (pendingSelectId == item->id) {
        // The item was appended, so its row is the last one: with 5 rows that is index 4.
        const FXint row = l->getNumItems() - 1;
        l->setCurrentItem(row);
        l->selectItem(row);
        // The handler is called directly, with the row passed in the data pointer as a list does
        // it, so that the rest of the box reacts as it would to a click.
        onCmdSelectItem(l, FXSEL(SEL_COMMAND, ID_LIST), reinterpret_cast<void*>(static_cast<intptr_t>(row)));
        update();
        l->makeItemVisible(row);
    }
}

// Looks only in the list of the current page, so the item's page has to be selected when this is
// called. Money has no row and is skipped.
void FXItemBox::RemoveFromList(CYItemObject* item)
{
    if (!item || ItemBoxIsMoney(item)) return;
    currentList()->GetHolder()->RemoveItem(item);
    UpdateCount();
}

// Goes through the rows of every list and returns the first item with this instance ID, or null.
// Worn items are not in the lists and are not found here. The item returned still belongs to the
// box.
CYItemObject* FXItemBox::FindItemByObject(DWORD objectId) const
{
    for (FXYItemList* l : m_lists)
        for (FXint i = 0; i < l->getNumItems(); ++i) {
            auto* row = dynamic_cast<FXYItem*>(l->getItem(i));
            if (row && row->getItemObject() && row->getItemObject()->eoInstanceId == objectId)
                return row->getItemObject();
        }
    return nullptr;
}

// Worn items count towards the capacity as well: 12 rows and 3 filled wear places give 15. Gold
// does not count.
int FXItemBox::GetItemCount() const
{
    int count = 0;
    for (FXYItemList* l : m_lists) count += l->getNumItems();
    for (CYItemObject* w : m_worn)
        if (w) ++count;
    return count;
}

// Must run after each change to the lists or wear places. SetWornItem does not call it, so a
// caller that changes only what is worn has to do so.
void FXItemBox::UpdateCount()
{
    char text[32];
    std::snprintf(text, sizeof text, "%2d/%2d", GetItemCount(), kCapacity);
    m_countLabel->setText(text);
}

// Negative amounts become 0. With displayOnly the label shows the amount while the gold member
// keeps its value, so a later AddGold still starts from the real sum.
void FXItemBox::SetGold(LONG amount, bool displayOnly)
{
    if (amount < 0) amount = 0;
    if (!displayOnly) gold = amount;
    m_goldLabel->setText(FormatUiTextOrValues(GetUiString(43), {static_cast<int>(amount)}));
}

void FXItemBox::AddGold(LONG delta)
{
    // Added in 64 bits so that the sum cannot wrap before it is compared with 0. With 100 gold and
    // a delta of -150 the result is 0.
    gold = static_cast<LONG>(std::max<int64_t>(0, static_cast<int64_t>(gold) + delta));
    SetGold(gold, false);
}

void FXItemBox::ClearAll()
{
    // Wear places are only emptied, because the worn items belong to the avatar; the items in the
    // lists are deleted. The gold is left alone.
    for (int p = 0; p < kWearPlaces; ++p) emptyWearPlace(p);
    for (FXYItemList* l : m_lists) l->GetHolder()->DeleteAllItems();
    // No row is picked any more: the details of an item sold, given or eaten meanwhile
    // must not stay behind.
    for (FXLabel* l : {m_nameLabel, m_durabilityLabel, m_levelLabel}) l->setText("");
    UpdateCount();
}

void FXItemBox::SelectNeighbour(bool forward)
{
    FXYItemList* l = currentList();
    // With no current row the index is -1, so going forward picks row 0 and going back gives -2,
    // which the next check rejects. At either end of the list the selection stays put and does not
    // wrap around.
    const FXint row = l->getCurrentItem() + (forward ? 1 : -1);
    if (row < 0 || row >= l->getNumItems()) return;
    l->setCurrentItem(row);
    l->selectItem(row);
    onCmdSelectItem(l, FXSEL(SEL_COMMAND, ID_LIST), reinterpret_cast<void*>(static_cast<intptr_t>(row)));
    l->makeItemVisible(row);
}

// Stores a borrowed pointer; the item previously in this place is overwritten, not deleted. Null
// empties the place and removes its icon.
void FXItemBox::SetWornItem(int place, CYItemObject* item)
{
    if (place < 0 || place >= kWearPlaces) return;
    m_worn[static_cast<size_t>(place)] = item;
    // The conditional yields a temporary vector, and binding it to a const reference keeps it
    // alive to the end of the function. An item without icons leaves the button blank, like an
    // empty place.
    const auto& icons = item ? item->AttachInfo().icons : std::vector<FXIcon*>{};
    m_wearButtons[static_cast<size_t>(place)]->setIcon(icons.empty() ? nullptr : icons.front());
}

void FXItemBox::emptyWearPlace(int place) { SetWornItem(place, nullptr); }

// ---- painting ----

long FXItemBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    // The base class paints the dialog first; the panel then goes on top of its background.
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    paintPanel(dc);
    return 1;
}

void FXItemBox::paintPanel(FXDCWindow& dc)
{
    // Dialog coordinates; the widgets' are the frame's, which starts under the title.
    const FXint top = kItemBoxTitleHeight;
    // The plain background has to come first, since everything drawn after it lies on top of it.
    dc.setForeground(kPanel);
    dc.fillRectangle(4, 24, 207, 265);
    // The page tabs over the list: the current one open, the others closed below.
    for (int i = 0; i < kLists; ++i) {
        const FXint x = 85 + 36 * i;
        const FXint y = top + 17;
        dc.setForeground(kLight);
        dc.drawLine(x, y, x + 35, y);
        dc.drawLine(x, y, x, y + 16);
        dc.setForeground(kDark);
        dc.drawLine(x + 35, y, x + 35, y + 16);
        // The current tab gets no bottom line, which makes it look joined to the list below.
        if (i != m_currentList) dc.drawLine(x, y + 16, x + 35, y + 16);
    }
    // The frames behind the wear places: two whole ones and a half one, each divided
    // into its places by a cross.
    const FXint rows[][2] = {{29, 71}, {101, 71}, {173, 38}};
    // Each row holds a frame's y and height. Inside the 3 pixel border the first frame starts at
    // 29 + 3 = 32, which is where the top wear buttons stand: 6 + 26 for the title.
    for (const auto& r : rows) {
        const FXint y = r[0];
        for (int k = 0; k < 3; ++k) {
            dc.setForeground(kFrameColours[k]);
            // Three outlines, one inside the other: each step moves in by 1 pixel and loses 2 in
            // width and height, so the last starts at x 10 and is 69 wide.
            dc.drawRectangle(8 + k, y + k, 73 - 2 * k, r[1] - 2 * k);
        }
        dc.setForeground(0xff010101);
        dc.fillRectangle(11, y + 3, 67, r[1] - 6);
        dc.setForeground(kFrameColours[1]);
        dc.drawLine(44, y + 3, 44, y + r[1] - 3);
        // The half frame, 38 high, holds a single row of places and needs no dividing line. In the
        // first frame the line is at 29 + 35 = 64, just above the second row of buttons at 39 + 26
        // = 65.
        if (r[1] > 38) dc.drawLine(11, y + r[1] / 2, 78, y + r[1] / 2);
    }
    dc.setForeground(kDark);
    // Starts one pixel above the lists, whose top is 40 + 26 = 66, and is 2 higher than their 144
    // so that it closes below them.
    dc.drawRectangle(85, 65, 112, 146);
    // Each separator is a dark line with a light one right below it, which gives the look of a
    // groove.
    for (FXint y : {217, 259}) {
        dc.setForeground(kDark);
        dc.drawLine(4, y, 210, y);
        dc.setForeground(kSeparatorLight);
        dc.drawLine(4, y + 1, 210, y + 1);
    }
    // The detail fields: light value fields, dark caption boxes.
    const FXint fields[][4] = {{53, 196, 154, 15}, {53, 214, 53, 15}, {144, 214, 63, 15}, {43, 240, 46, 20}};
    const FXint captions[][4] = {{10, 197, 42, 13}, {10, 215, 42, 13}, {110, 215, 33, 13}, {10, 240, 32, 19}};
    dc.setForeground(kLight);
    // The tables hold the labels' frame coordinates, so the title height is added: the name field
    // at 196 is painted at 222.
    for (const auto& f : fields) dc.fillRectangle(f[0], top + f[1], f[2], f[3]);
    dc.setForeground(kDark);
    for (const auto& c : captions) dc.fillRectangle(c[0], top + c[1], c[2], c[3]);
    // The banner's background.
    dc.setForeground(0xff3f7676);
    // From here on the y values are already dialog coordinates, so top is not added.
    dc.drawLine(4, 290, 210, 290);
    dc.setForeground(0xffabe5e6);
    dc.drawLine(4, 291, 210, 291);
    dc.setForeground(0xff6ec6b6);
    dc.fillRectangle(4, 292, 206, 45);
    dc.setForeground(0xff5ca297);
    dc.drawLine(210, 292, 210, 336);
}
