/*
 * Offers a list of dishes and puts a copy of a dish into the user's inventory. AddDish makes an
 * item from a template, gives it its object id and hands it to InsertDish, which wraps it in a
 * list row. Cooking clones the listed item and leaves the row in place, so the same dish can be
 * cooked again. The host supplies the templates, the inventory and the banner's behaviour; the
 * dialog itself keeps only the rows and the two banner pictures.
 */
#include "hobby/CookBox.h"

#include "app/Strings.h"
#include "objects/ItemObject.h"
#include "objects/ObjectKinds.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXTarvoMessageBox.h"
#include "widgets/FXYItemList.h"

// The dish list sends two messages: a double click cooks just as the button does, while a single
// click goes to onCmdSelect and only changes the banner.
static const FXMapEntry FXCookBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXCookBox::ID_COOK, FXCookBox::onCmdCook),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXCookBox::ID_DISHES, FXCookBox::onCmdCook),
    TFX_MAPFUNC(SEL_COMMAND, FXCookBox::ID_CLOSE, FXCookBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXCookBox::ID_DISHES, FXCookBox::onCmdSelect),
    TFX_MAPFUNC(SEL_COMMAND, FXCookBox::ID_BANNER, FXCookBox::onCmdBanner),
};
TFX_IMPLEMENT(FXCookBox, FXSkinDialog, FXCookBoxMap, TFX_COUNT(FXCookBoxMap))

namespace {

constexpr FXuint kCookDialogOptions = 0x2fe0000;
constexpr FXuint kListOptions = 0x6078e00;
constexpr int kTitleText = 35, kFullText = 210;
constexpr FXColor kLeftWood[] = {0xffd8d6d6, 0xff050d27, 0xff0a1a53, 0xff7f8aa6};
constexpr FXColor kRightWood[] = {0xffa0a1a1, 0xff040510, 0xff040715, 0xff7f8aa6};

} // namespace

FXCookBox::FXCookBox(FXApp* app, ICookBoxHost& host, const std::string& title, const FXDialogSkin& skin)
    : FXSkinDialog(app, title, skin, kCookDialogOptions, 0, 0, kWidth, kHeight, 16, 7, 150, 0), m_host(&host)
{
    auto* body =
        new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, kHeight - kTitleHeight, 0, 0, 0, 0, 0, 0);
    body->setBackColor(0);
    auto* top = new FXHorizontalFrame(body, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, kWidth, 47, 0, 0, 0, 0, 0, 0);
    top->setBackColor(0xff6c6c6c);
    new FXWoodLike(top, 0, 0, 4, 47, kLeftWood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(top, 201, 0, 4, 47, kRightWood, FXWoodLike::RIGHT_EDGE);
    auto* well = new FXVerticalFrame(top, LAYOUT_EXPLICIT, 5, 1, 195, 44, 0, 0, 0, 0, 0, 0);
    well->setBackColor(0xffc0b1c3);
    m_dishes = new FXYItemList(well, this, ID_DISHES, kListOptions | LAYOUT_EXPLICIT, 1, 4, 194, 34);
    m_dishes->setRowMode(10);
    // The widths 90, 62, 5, 39 and 9 add up to 205, which is also where the right wood edge ends
    // (201 + 4).
    kWidgetSkin.ButtonBar(body, this, "cookboxunder", {90, 62, 5, 39, 9}, ID_COOK, ID_CLOSE, kWidth, 0);
    auto* foot = new FXVerticalFrame(body, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, kWidth, 35, 0, 0, 0, 0, 0, 0);
    foot->setBackColor(0);
    new FXWoodLike(foot, 0, 0, 4, 31, kLeftWood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(foot, 201, 0, 4, 31, kRightWood, FXWoodLike::RIGHT_EDGE);
    new FXWoodLike(foot, 0, 31, 205, 4, kLeftWood, FXWoodLike::BOTTOM_EDGE);
    // onCmdSelect picks from these two by row % 2, so the number of pictures and that divisor must
    // change together.
    m_bannerImages = {kWidgetSkin.Gif("itembox_ad1"), kWidgetSkin.Gif("itembox_ad2")};
    m_banner = new FXButton(foot, "", m_bannerImages[0], this, ID_BANNER, LAYOUT_EXPLICIT, 4, 0, 197, 31);
    m_banner->setBackColor(0);
}

// Adds a row for the item at the given position; a null item adds nothing.
void FXCookBox::InsertDish(CYItemObject* item, int position)
{
    if (!item) return;
    const std::string name = item->name.c_str();
    FXYItem* row = FXYItem::ForItem(name + "\t" + name, nullptr, nullptr, item);
    // With three rows, positions 0 to 3 insert and 3 lands at the end, while -1 or 4 appends.
    if (position < 0 || position > m_dishes->getNumItems()) m_dishes->appendItem(row);
    else m_dishes->insertItem(position, row);
}

void FXCookBox::AddDish(LONG templateId, DWORD objectId)
{
    CYItemObject* dish = m_host->CloneTemplate(templateId);
    if (!dish) return;
    dish->SetEOInstanceID(objectId);
    // Only stands need the host to ready them; for other kinds the test stops at the type code and
    // ReadyStand is not called.
    if (dish->GetTypeCode() == CLASS_STAND && !m_host->ReadyStand(objectId)) {
        m_host->ShowErrorBox("EOGetObject ::  CYStandFurnitureItemObject::SetEOInstanceID has problem");
        // The clone has no row yet, so nothing else would free it on this path.
        delete dish;
        return;
    }
    InsertDish(dish, -1);
}

void FXCookBox::SetMessage(const std::string& text, bool animate, bool left, bool bold)
{
    // The helper's flag has the opposite sense of this method's parameter, hence the negation.
    fxSetMessage(m_titleLabel, text, animate, !left, bold);
}

long FXCookBox::onCmdCook(FXObject*, FXSelector, void*)
{
    // The room check comes before the clone, so a full inventory ends in a message and no copy is
    // made that would have nowhere to go.
    if (m_host->InventoryCount() >= kInventoryCapacity) {
        ShowMessageBox(this, GetUiString(kTitleText), GetUiString(kFullText), nullptr, MBOX_OK, 0, 0, 1, 1, 1, nullptr,
                       0);
        return 1;
    }
    const CYItemObject* dish = FXYItem::ItemOf(m_dishes->getItem(0));
    if (!dish) return 1;
    // The inventory gets its own copy of the item in row 0; handing over the listed item itself
    // would leave the row and the inventory sharing one object.
    if (CYItemObject* copy = CloneItemObject(*dish)) m_host->AddToInventory(copy);
    return 1;
}

long FXCookBox::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXCookBox::onCmdSelect(FXObject*, FXSelector, void*)
{
    const FXint row = m_dishes->getCurrentItem();
    // Without a current row there is nothing to show, and a negative row would also give a
    // negative remainder and index outside the picture array.
    if (row < 0) return 1;
    // Rows 0, 2 and 4 show the first picture, rows 1 and 3 the second.
    m_banner->setIcon(m_bannerImages[static_cast<std::size_t>(row % 2)]);
    m_host->SetLabelColorFromMainWindow(m_banner);
    m_dishes->killSelection();
    return 1;
}

long FXCookBox::onCmdBanner(FXObject*, FXSelector, void*)
{
    // A double click: the banner's second click.
    if (!fxSecondClick(getApp())) return 1;
    m_host->OpenBanner(m_banner, m_bannerImages);
    return 1;
}
