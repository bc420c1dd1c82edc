// The storage furniture's box: opening and closing the container, the refresh from
// the replicated contents, selling and taking items out.
#include "items/FXStorageBox.h"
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
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/ObjectReplicas.h"
#include "objects/PlaceEntry.h"
#include "platform/CString.h"
#include "radedoziraze/EOClientBase.h"
#include "replica/Furniture.h"
#include "replica/Items.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

// Shows the contents of one container furniture as a list of items that can be sold or taken out.
// show() asks the game to open the container and registers the box in g_openBoxes, but adds no
// rows itself. RefreshOpenBoxes() later compares the replicated contents with the rows and lets
// OpenContainer() rebuild them where they differ. Selling goes through a question box whose answer
// comes back in OnSellAnswer(), while a double click moves a piece of clothing to the inventory
// box. The owner's filled flag follows the number of rows, so code that changes the rows calls
// UpdateFilledFlag() afterwards.
static const FXMapEntry FXStorageBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXStorageBox::ID_SELL, FXStorageBox::onCmdSell),
    TFX_MAPFUNC(SEL_COMMAND, FXStorageBox::ID_CLOSE, FXStorageBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXStorageBox::ID_BANNER, FXStorageBox::onCmdAdvert),
    TFX_MAPFUNC(SEL_COMMAND, FXStorageBox::ID_LIST, FXStorageBox::onCmdSelect),
    TFX_MAPFUNC(SEL_COMMAND, FXStorageBox::ID_INTERIOR, FXStorageBox::onCmdInterior),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXStorageBox::ID_LIST, FXStorageBox::onCmdTakeOut),
};
TFX_IMPLEMENT(FXStorageBox, FXSkinDialog, FXStorageBoxMap, TFX_COUNT(FXStorageBoxMap))

namespace {

constexpr FXColor kStorageBody = 0xffa1f7f9;
constexpr FXColor kInner = 0xff539d9e;
constexpr FXColor kInnerHilite = 0xff73dcde;
constexpr FXColor kInnerShadow = 0xff256366;
constexpr FXColor kListBase = 0xff254345;
constexpr FXColor kStorageDetailValue = 0xff3e8486;
constexpr FXColor kStorageDetailText = 0xff001320;
constexpr FXint kStorageTitleHeight = 24;
constexpr FXint kStorageContentHeight = 122;
constexpr int kSoldSound = 64;
constexpr FXuint kPictureLayout = 2;

// Plain pointers without ownership. A box enters after a successful open and must leave before it
// is destroyed, or the static walks below would call into a dead box.
std::vector<FXStorageBox*> g_openBoxes;

int SellAnswer(FXObject* target, int answer, FXTarvoMessageBox* box)
{
    // The cast relies on onCmdSell() passing its own box as the target. Without a message box the
    // item is null, which OnSellAnswer() turns away.
    static_cast<FXStorageBox*>(target)->OnSellAnswer(answer,
                                                     box ? reinterpret_cast<CYItemObject*>(box->userData[0]) : nullptr);
    return 1;
}

CYItemObject* StorageRowItem(const FXYItemList* l, FXint row)
{
    // The dynamic cast gives null for a missing row or one of another kind, so callers have to
    // test the result before using it.
    auto* it = dynamic_cast<FXYItem*>(l->getItem(row));
    return it ? it->getItemObject() : nullptr;
}

// The furniture's replicated contents; false when the object is missing or no furniture.
bool ContentsOf(DWORD objectId, EOOBJECTIDSET& contents)
{
    // On false the caller's set is left untouched, so an empty set with true means an empty
    // container and not a failed lookup.
    const in_stage_client::Furniture* f = FindReplicatedFurniture(objectId);
    if (!f) return false;
    contents = f->GetContained();
    return true;
}

} // namespace

FXStorageBox::FXStorageBox(FXApp* app, FXItemBox& inventory, IItemBoxGame& game)
    : FXSkinDialog(app, "", FXDialogSkin{}, 0x2fe0000, 0, 0, kWidth, kHeight, 16, 7, 150, 17), m_inventory(&inventory),
      m_game(&game)
{
    m_titleLabel->SetMaxScroll(2);
    m_titleLabel->SetDefaultString(GetUiString(331));
    m_titleLabel->setJustify(JUSTIFY_LEFT);
    m_bannerImages = {kInterfaceSkin.Gif("itembox_ad2"), kInterfaceSkin.Gif("itembox_ad1")};

    auto* outer = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kStorageTitleHeight, kWidth,
                                      kHeight - kStorageTitleHeight, 0, 0, 0, 0, 0, 0);
    outer->setBackColor(0);
    m_content = new FXHorizontalFrame(outer, LAYOUT_EXPLICIT, 0, 0, kWidth, kStorageContentHeight, 0, 0, 0, 0, 0, 0);
    m_content->setBackColor(kStorageBody);
    // The same four colours serve both wooden edges and the foot bar, which keeps the frame in one
    // piece visually.
    const FXColor wood[] = {kStorageBody, kInner, kInnerHilite, kStorageBody};
    m_edges[0] = new FXWoodLike(m_content, 0, 0, 4, kStorageContentHeight, wood, FXWoodLike::LEFT_EDGE);
    m_edges[1] = new FXWoodLike(m_content, 201, 0, 4, kStorageContentHeight, wood, FXWoodLike::RIGHT_EDGE);
    m_inner = new FXVerticalFrame(m_content, LAYOUT_EXPLICIT, 6, 1, 193, 118, 0, 0, 0, 0, 0, 0);
    m_inner->setBackColor(kInner);
    m_listFrame = new FXVerticalFrame(m_inner, LAYOUT_EXPLICIT, 5, 5, 183, 72, 0, 0, 0, 0, 0, 0);
    m_listFrame->setBackColor(kListBase);
    m_list = new FXYItemList(m_listFrame, this, ID_LIST, 0x1b078c00 | LAYOUT_EXPLICIT, 1, 1, 181, 70, 5, 2, 32, 32);
    m_list->setOwnerDialog(this);
    // Drag kind 1 is the default; SetListType() can replace it later.
    m_list->GetHolder()->SetDragKind(1);
    m_detail = new FXCollectionItemDescription(m_inner, 4, 80, 185, 34, kInnerHilite, kInnerShadow, kInner,
                                               kStorageDetailValue, kStorageDetailText);

    m_below = new FXVerticalFrame(outer, LAYOUT_EXPLICIT, 0, kStorageContentHeight, kWidth, 66, 0, 0, 0, 0, 0, 0);
    m_below->setBackColor(0);
    // The foot pieces must abut: 116 + 39 = 155, 155 + 3 = 158, 158 + 39 = 197 and 197 + 8 = 205,
    // which is also where the right edge ends (201 + 4). The interior button, at 8 and 68 wide,
    // lies on top of the first piece, so it takes no place in that sum.
    m_banner = kInterfaceSkin.DialogFoot(m_below, this, 0, kWidth,
                                         {"storageboxunder1", "storageboxunder3", 7, kStorageBody, wood, true},
                                         {{"storageboxunder21", 0, 116},
                                          {"interior_btn", 8, 68, ID_INTERIOR},
                                          {"storageboxunder22", 116, 39, ID_SELL},
                                          {"storageboxunder23", 155, 3},
                                          {"storageboxunder24", 158, 39, ID_CLOSE},
                                          {"storageboxunder25", 197, 8}},
                                         m_bannerImages[0], ID_BANNER);
}

FXStorageBox::~FXStorageBox()
{
    // hide() also closes the container at the game. It may fail and return early with the box
    // still registered and its rows still there, which is why both are dealt with again below.
    if (shown()) hide();
    // Whatever the close answered, a box that goes is no open box any more.
    unregister();
    clearRows();
}

std::string FXStorageBox::Message() const { return m_titleLabel->getText(); }

// This is the live list and not a copy: it changes as boxes open and close, so a caller that
// closes boxes while walking it needs its own copy.
const std::vector<FXStorageBox*>& FXStorageBox::OpenBoxes() { return g_openBoxes; }

void FXStorageBox::registerOpen()
{
    // A box shown twice in a row is entered once, so a refresh does not visit it twice.
    if (std::find(g_openBoxes.begin(), g_openBoxes.end(), this) == g_openBoxes.end()) g_openBoxes.push_back(this);
}

// Erasing a box that is not in the list does nothing, so hide() and the destructor can both call
// this.
void FXStorageBox::unregister() { std::erase(g_openBoxes, this); }

void FXStorageBox::RefreshOpenBoxes()
{
    // A rebuild may not change the list of boxes, but a copy keeps the walk safe.
    const std::vector<FXStorageBox*> boxes = g_openBoxes;
    // Hidden boxes are skipped, and a shown one is rebuilt only on a difference, because a rebuild
    // deletes the rows and empties the detail panel.
    for (FXStorageBox* b : boxes)
        if (b->shown() && b->IsListChanged()) b->OpenContainer();
}

void FXStorageBox::CloseOpenBoxes()
{
    // CloseContainer() does not unregister its box, so the whole list is emptied after the walk.
    const std::vector<FXStorageBox*> boxes = g_openBoxes;
    for (FXStorageBox* b : boxes) b->CloseContainer();
    g_openBoxes.clear();
}

// ---- set-up ----

void FXStorageBox::SetListType(int kind) { m_list->GetHolder()->SetDragKind(kind); }

void FXStorageBox::SetOwnerObject(CYBaseObject* furniture)
{
    m_owner = furniture;
    // The object id is taken from the furniture only while none is set. An id that is already
    // there stays, even when another owner is given, and a null owner leaves it alone too.
    if (furniture && m_objectId == 0) m_objectId = furniture->eoInstanceId;
}

// Values outside the range are pulled in: 0 becomes 1 and 7 becomes 3. applySize() depends on
// this, since it multiplies the class to get the row mode. The new size shows at the next show().
void FXStorageBox::SetSizeClass(int sizeClass) { m_sizeClass = std::clamp(sizeClass, 1, 3); }

void FXStorageBox::applySize()
{
    // Each class above the first adds 68 pixels, and everything below the list moves down by the
    // same amount. For class 2 the list grows from 70 to 138 with row mode 4, the detail panel
    // moves from 80 to 148 and the foot from 122 to 190. A new widget under the list needs the
    // same extra, or it will overlap in the larger sizes.
    const FXint extra = m_sizeClass == 2 ? 68 : m_sizeClass == 3 ? 136 : 0;
    m_listFrame->resize(183, 70 + extra);
    m_list->resize(181, 70 + extra);
    m_list->setRowMode(m_sizeClass * 2);
    m_inner->resize(193, 118 + extra);
    for (FXWoodLike* e : m_edges) e->resize(4, kStorageContentHeight + extra);
    m_content->resize(kWidth, kStorageContentHeight + extra);
    m_detail->move(4, 80 + extra);
    m_below->move(0, kStorageContentHeight + extra);
    m_content->getParent()->resize(kWidth, kHeight - kStorageTitleHeight + extra);
    resize(kWidth, kHeight + extra);
}

// ---- opening and closing ----

void FXStorageBox::show()
{
    // The size has to be set before the centring below, which works from the dialog's current
    // width and height.
    applySize();
    if (FXWindow* root = getApp()->getRootWindow())
        move((root->getWidth() - getWidth()) / 2, (root->getHeight() - getHeight()) / 2);
    FXSkinDialog::show();
    raise();
    // The title is the owner's name when the owner is an item object, and empty for no owner or
    // another kind of object.
    const auto* item = dynamic_cast<const CYItemObject*>(m_owner.get());
    const std::string name = item ? item->name.str() : std::string();
    SetMessage(name, false, true, false);
    m_titleLabel->SetDefaultString(name);

    // The call can fail in two ways: the request itself returns false, or it succeeds with a
    // refusing result. Results 1, 3 and anything above 4 are refusals, so 0, 2 and 4 count as
    // open. Only then is the box registered and the function left early; the other paths fall
    // through to the hiding at the end.
    DWORD result = 0;
    if (!m_game->OpenContainerItem(m_objectId, result)) {
        ShowErrorBox("OpenContainerItem rpc error");
    } else {
        platform::Trace("############# OpenContainerItem result = %d\n", static_cast<int>(result));
        if (result > 4) {
            ShowErrorBox("OpenContainerItem: open errorcode = %d", static_cast<int>(result));
        } else if (result == 1 || result == 3) {
            ShowErrorBox("OpenContainerItem: no portal or not container");
        } else {
            platform::Trace("ok open 수납장....\n");
            registerOpen();
            UpdateFilledFlag();
            m_game->SetLabelColorFromMainWindow(m_banner);
            return;
        }
    }
    // The base class's hide is called on purpose: this class's own hide() would send a close for a
    // container that was never opened.
    FXSkinDialog::hide();
    UpdateFilledFlag();
    m_game->SetLabelColorFromMainWindow(m_banner);
}

void FXStorageBox::hide()
{
    FXSkinDialog::hide();
    // Without an owner no close is sent and the box is simply emptied. If the close fails, the
    // dialog is shown again through the base class, so that no second open is sent, and rows and
    // registration stay as they were.
    if (m_owner && !m_game->CloseContainerItem(m_objectId)) {
        ShowErrorBox("CloseContainerItem rpc error");
        FXSkinDialog::show();
        return;
    }
    clearRows();
    unregister();
}

void FXStorageBox::CloseContainer()
{
    // Differs from hide() in that the rows and the registration are left alone. CloseOpenBoxes()
    // relies on this and clears the list itself.
    FXSkinDialog::hide();
    if (m_owner && !m_game->CloseContainerItem(m_objectId)) {
        ShowErrorBox("CloseContainerItem rpc error");
        FXSkinDialog::show();
    }
}

// ---- the refresh ----

bool FXStorageBox::IsListChanged() const
{
    // Compares the number of entries first and then the object ids position by position, so a
    // changed order counts as a change too. With rows 11, 12 and contents 11, 13 the counts agree
    // and index 1 gives true. When the furniture cannot be found the answer is false, which keeps
    // the present rows instead of starting a rebuild that would fail as well.
    EOOBJECTIDSET contents;
    if (!ContentsOf(m_objectId, contents)) {
        fxwarning("IsListChanged: GetObject error\n");
        return false;
    }
    if (contents.GetCount() != m_list->getNumItems()) {
        platform::Trace("갯수가 다르다....%d로 바뀜..\n", contents.GetCount());
        return true;
    }
    int index = 0;
    for (EOOBJECTID id : contents) {
        const CYItemObject* item = StorageRowItem(m_list, index);
        if (!item || item->eoInstanceId != ObjectIdValue(id)) {
            platform::Trace("내용이 다르다...%d index\n", index);
            return true;
        }
        ++index;
    }
    return false;
}

bool FXStorageBox::OpenContainer()
{
    // The contents are fetched before the old rows are cleared, so a failed lookup leaves the list
    // as it was.
    EOOBJECTIDSET contents;
    if (!ContentsOf(m_objectId, contents)) {
        fxwarning("OpenContainer: GetObject error\n");
        return false;
    }
    clearRows();
    CEOClientBase& replicas = ObjectReplicas();
    // An id gets no row when its object is not replicated, when it is not clothing or when its
    // type is 0. The remaining ones keep the order of the set, which IsListChanged() compares
    // against.
    for (EOOBJECTID id : contents) {
        CEOClientObject* o = nullptr;
        if (replicas.GetObjectA(id, &o) != EO_SUCCESS) continue;
        const auto* dress = dynamic_cast<const in_stage_client::Clothing*>(o);
        if (dress && dress->GetType() != 0)
            addContainedItem(ObjectIdValue(id), static_cast<LONG>(dress->GetType()), dress->GetDurability());
    }
    // addContainedItem() updates the flag only after adding a row. For an empty container it never
    // runs, so the flag has to be brought up to date here.
    UpdateFilledFlag();
    return true;
}

void FXStorageBox::addContainedItem(DWORD objectId, LONG type, float durability)
{
    // The row shows a clone of the template, because durability and object id belong to the single
    // stored item and must not be written into the shared template.
    CYItemObject* t = FindItemTemplate(type);
    if (!t) {
        // A template the installation does not have is the server's fault: no row.
        fxwarning("a stored item of template %d that no template has: not shown\n", static_cast<int>(type));
        return;
    }
    CYItemObject* item = CloneItemObject(*t);
    if (!item) return;
    // Any negative durability becomes exactly -1.0, the value onCmdSell() compares with to refuse
    // a sale. Others are rounded to whole numbers, so 12.6 becomes 13.
    item->SetDurability(durability < 0 ? -1.0f : std::round(durability));
    // The id ties the row to its replicated object: IsListChanged(), FindItemByObject() and the
    // sale all go by it.
    item->SetEOInstanceID(objectId);
    m_list->GetHolder()->AppendItem(item);
    m_list->recalcItemSizes();
    m_list->recalc();
    m_list->update();
    UpdateFilledFlag();
}

void FXStorageBox::clearRows()
{
    // The detail panel is emptied together with the rows, so it does not go on showing an item
    // that has left the list.
    if (m_list && m_list->GetHolder()) m_list->GetHolder()->DeleteAllItems();
    if (m_detail) m_detail->SetItem(nullptr);
}

// ---- entry points ----

void FXStorageBox::AddItem(CYItemObject* item, int index)
{
    // A null item is ignored. A negative index appends, any other inserts at that position.
    if (!item) return;
    if (index < 0) m_list->GetHolder()->AppendItem(item);
    else m_list->GetHolder()->InsertItem(index, item);
    UpdateFilledFlag();
}

void FXStorageBox::RemoveItem(CYItemObject* item)
{
    // The item is deleted only if the list really held it. After this call the caller must not use
    // the pointer any more.
    if (m_list->GetHolder()->RemoveItem(item)) delete item;
    UpdateFilledFlag();
}

void FXStorageBox::MoveItemToInventory(CYItemObject* item)
{
    // The caller must have taken the item off this list already, as onCmdTakeOut() does; otherwise
    // both boxes would hold the same pointer.
    m_inventory->ChangeWorn(item, true, true);
    if (m_list->getNumItems() > 0) {
        m_list->setCurrentItem(0);
        m_list->selectItem(0);
        // The command is sent by hand so that onCmdSelect() brings the detail panel and the banner
        // in line with the newly selected first row.
        handle(m_list, FXSEL(SEL_COMMAND, ID_LIST), nullptr);
    }
    m_list->recalcItemSizes();
    m_list->recalc();
    m_list->update();
}

CYBaseObject* FXStorageBox::UpdateFilledFlag()
{
    // The flag mirrors the rows in the list and not the replicated contents, so it is right only
    // after the rows have been changed. Without an owner nothing is set and null is returned.
    if (m_owner) {
        if (m_list->getNumItems() > 0) m_owner->flags |= kFilledFlag;
        else m_owner->flags &= ~kFilledFlag;
    }
    return m_owner;
}

void FXStorageBox::SetMessage(const std::string& text, bool animate, bool centred, bool emphasised)
{
    fxSetMessage(m_titleLabel, text, animate, centred, emphasised);
}

CYItemObject* FXStorageBox::FindItemByObject(DWORD objectId) const
{
    for (FXint row = 0; row < m_list->getNumItems(); ++row)
        if (CYItemObject* item = StorageRowItem(m_list, row); item && item->eoInstanceId == objectId) return item;
    return nullptr;
}

// ---- the user's actions ----

long FXStorageBox::onCmdSelect(FXObject*, FXSelector, void*)
{
    // A row below 0 means no current row; the panel and the banner then keep what they show.
    const FXint row = m_list->getCurrentItem();
    const CYItemObject* item = row >= 0 ? StorageRowItem(m_list, row) : nullptr;
    if (!item) return 1;
    m_detail->SetItem(item);
    fxShowBannerOfRow(m_banner, m_bannerImages[0], m_bannerImages[1], row);
    return 1;
}

long FXStorageBox::onCmdSell(FXObject*, FXSelector, void*)
{
    // The checks run from the general to the particular: a request still under way, no row chosen,
    // then an item that is bound or has durability -1. The first two only change the title text,
    // the last opens a notice.
    if (m_game->Waiting()) {
        SetMessage(GetUiString(39), true, false, false);
        return 1;
    }
    const FXint row = m_list->getCurrentItem();
    CYItemObject* item = row >= 0 ? StorageRowItem(m_list, row) : nullptr;
    if (!item) {
        SetMessage(GetUiString(53), true, false, false);
        return 1;
    }
    if (IsBoundItem(item) || item->durability == -1.0f) {
        ShowMessageBox(this, GetUiString(35), GetUiString(54), nullptr, MBOX_OK, 0, 0, 0, 0, 1, nullptr, 0);
        return 1;
    }
    const auto& icons = item->AttachInfo().icons;
    FXTarvoMessageBox* box = ShowMessageBox(
        this, GetUiString(35), FormatUiTextOrValues(GetUiString(55), {item->GetTemplateValue()}), &SellAnswer,
        MBOX_NEW_YES_NO, 0, 0, 0, 1, kPictureLayout, icons.empty() ? nullptr : icons.front(), 0);
    // The item travels with the question box until the answer comes. Its row may be deleted in the
    // meantime, so OnSellAnswer() looks the pointer up in the list before reading anything from
    // it.
    if (box) box->userData[0] = reinterpret_cast<std::uintptr_t>(item);
    return 1;
}

void FXStorageBox::OnSellAnswer(int answer, CYItemObject* item)
{
    // The row may have gone meanwhile (a refresh): only a row still shown is sold.
    if (answer != FXTarvoMessageBox::ANSWER_FIRST || !item || !m_list->GetHolder() || m_list->findItemByData(item) < 0)
        return;
    // The waiting state makes onCmdSell() refuse another sale during the request. It has to be
    // taken back on every path, so the branches below do not return early.
    m_game->SetWaiting(true);
    int result = 0;
    if (!m_game->SellItemToServer(item->eoInstanceId, result)) {
        ShowErrorBox("error FXStorageBox::SellItemToServer");
    } else if (result == 1) {
        m_game->PlayUiSound(kSoldSound);
        // This deletes the item, so nothing after it may read the pointer.
        RemoveItem(item);
    } else if (result == 4) {
        SetMessage(GetUiString(63), true, false, false);
    } else if (result == 18) {
        SetMessage(GetUiString(64), true, false, false);
    } else {
        ShowErrorBox("%d storagebox MSGCmdDisposal error", result);
    }
    m_game->SetWaiting(false);
}

long FXStorageBox::onCmdTakeOut(FXObject*, FXSelector, void*)
{
    const FXint row = m_list->getCurrentItem();
    CYItemObject* item = row >= 0 ? StorageRowItem(m_list, row) : nullptr;
    if (!item) return 1;
    if (item->IsKindOf(CLASS_DRESS)) {
        // Room is checked before the row is removed, so with a full inventory the item stays where
        // it is.
        if (m_inventory->GetItemCount() >= FXItemBox::kCapacity) {
            ShowMessageBox(m_inventory, GetUiString(35), GetUiString(210), nullptr, MBOX_OK, 0, 0, 0, 1, 0, nullptr, 0);
            return 1;
        }
        // An item without a kind stays in the list. For the others the row goes first and the
        // hand-over follows, so the item is never in both lists at once.
        if (FXItemBox::KindOfItem(item) != -1) {
            m_list->GetHolder()->RemoveItemAt(row);
            MoveItemToInventory(item);
        }
    }
    UpdateFilledFlag();
    return 1;
}

long FXStorageBox::onCmdInterior(FXObject*, FXSelector, void*)
{
    const auto* item = dynamic_cast<const CYItemObject*>(m_owner.get());
    // The interior opens only if the furniture's displayName equals the user's id, ignoring case.
    // If the owner is no item object the click does nothing.
    if (item && CString(item->displayName).CompareNoCase(m_game->UserId().c_str()) == 0) m_game->OpenInterior(m_owner);
    return 1;
}

long FXStorageBox::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXStorageBox::onCmdAdvert(FXObject*, FXSelector, void*)
{
    // A double click: the banner's second click.
    if (!fxSecondClick(getApp())) return 1;
    // The link is chosen by the picture now showing: index 0 for the first banner image, 1
    // otherwise. Under a language index other than 2 the clicks have no effect.
    if (m_game->LanguageIndex() == 2) m_game->OpenBannerLink(m_banner->getIcon() == m_bannerImages[0] ? 0 : 1);
    return 1;
}
