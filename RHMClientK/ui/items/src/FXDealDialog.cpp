// The second trade window: its lists, fold-outs and idle buttons.
#include "items/FXDealDialog.h"

#include "items/FXCollectionItemDescription.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "widgets/DialogKit.h"
#include "widgets/FXYItemList.h"

// One handler serves both sides of the dialog. The constructor numbers each pair of widgets as the
// first ID plus the side, so the two IDs of a pair must stay adjacent, and the handlers turn the
// ID back into side 0 or 1.
static const FXMapEntry FXDealDialogMap[] = {
    TFX_MAPFUNCS(SEL_COMMAND, FXDealDialog::ID_TOGGLE_FIRST, FXDealDialog::ID_TOGGLE_SECOND,
                 FXDealDialog::onCmdToggleDetail),
    TFX_MAPFUNCS(SEL_COMMAND, FXDealDialog::ID_LIST_FIRST, FXDealDialog::ID_LIST_SECOND, FXDealDialog::onCmdSelect),
    TFX_MAPFUNC(SEL_COMMAND, FXDealDialog::ID_YES, FXDealDialog::onCmdYes),
    TFX_MAPFUNC(SEL_COMMAND, FXDealDialog::ID_NO, FXDealDialog::onCmdNo),
};
TFX_IMPLEMENT(FXDealDialog, FXSkinDialog, FXDealDialogMap, TFX_COUNT(FXDealDialogMap))

FXDealDialog::FXDealDialog(FXApp* app)
    : FXSkinDialog(app, "Deal", FXDialogSkin{kInterfaceSkin.Gif("deal_head")}, 0xfa0000, 0, 0, kWidth, kHeight)
{
    auto* body = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 24, 0, 0, 0);
    new FXLabel(body, "", kInterfaceSkin.Gif("deal_barv"), LAYOUT_FILL_Y);
    auto* content = new FXVerticalFrame(body, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2, 0, 4);
    content->setBackColor(0xff8592d0);
    new FXLabel(body, "", kInterfaceSkin.Gif("deal_barvr"), LAYOUT_FILL_Y);
    for (size_t side = 0; side < 2; ++side) {
        m_captions[side] =
            new FXLabel(content, "ddongo", nullptr, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 16, 10, 10);
        auto* frame = new FXVerticalFrame(content, LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 0, 0);
        m_lists[side] = new FXYItemList(frame, this, static_cast<FXSelector>(ID_LIST_FIRST + side),
                                        0x3078e00 | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 36);
        m_lists[side]->setOwnerDialog(this);
        // Two narrow empty columns for the detail rows; nothing is dropped onto the lists.
        m_lists[side]->getHeader()->appendItem("", 10);
        m_lists[side]->getHeader()->appendItem("", 10);
        m_lists[side]->dropDisable();
        auto* bar = new FXHorizontalFrame(content, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0);
        new FXButton(bar, "", kInterfaceSkin.Gif(side == 0 ? "deal_up" : "deal_down"), this,
                     static_cast<FXSelector>(ID_TOGGLE_FIRST + side), 0);
        // Not hidden here, so the fold-out starts open and its height is part of the dialog's
        // first size. The toggle adds and subtracts this same kDetailHeight.
        m_holders[side] =
            new FXVerticalFrame(content, LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0, kDetailHeight, 0, 0, 0, 0, 0, 0);
        m_details[side] = new FXDealCollectionItemDescription(m_holders[side], LAYOUT_FILL_X | LAYOUT_FILL_Y);
    }
    auto* bottom = new FXHorizontalFrame(content, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    new FXLabel(bottom, "", kInterfaceSkin.Gif("deal_btm_0"));
    fxPackedPictureButton(bottom, this, ID_YES, "Yes",
                          {kInterfaceSkin.Gif("deal_btn"), kInterfaceSkin.Gif("deal_btn_on")}, 0, kSilentButton);
    new FXLabel(bottom, "", kInterfaceSkin.Gif("deal_btm_1"));
    fxPackedPictureButton(bottom, this, ID_NO, "No",
                          {kInterfaceSkin.Gif("deal_btn"), kInterfaceSkin.Gif("deal_btn_on")}, 0, kSilentButton);
    new FXLabel(bottom, "", kInterfaceSkin.Gif("deal_btm_2"));
}

// Both lists delete the items in their rows, so an item handed to AppendItems belongs to this
// dialog from then on and must not be deleted by the caller as well.
FXDealDialog::~FXDealDialog()
{
    for (FXYItemList* l : m_lists)
        if (l && l->GetHolder()) l->GetHolder()->DeleteAllItems();
}

// Empties only list 0, the one AppendItems fills; the second list keeps its rows.
void FXDealDialog::ClearList() { m_lists[0]->GetHolder()->DeleteAllItems(); }

// Adds below the rows already there, so a caller that wants to replace the contents calls
// ClearList first. Null entries are skipped and leave no blank row.
void FXDealDialog::AppendItems(const std::vector<CYItemObject*>& items)
{
    for (CYItemObject* item : items)
        if (item) m_lists[0]->GetHolder()->AppendItem(item);
}

// Folds one side's details in or out and changes the dialog's height by the same amount, so the
// other widgets keep their space. Folding and unfolding once brings the height back to where it
// was.
long FXDealDialog::onCmdToggleDetail(FXObject*, FXSelector sel, void*)
{
    const size_t side = FXSELID(sel) == ID_TOGGLE_FIRST ? 0 : 1;
    FXPacker* holder = m_holders[side];
    if (holder->shown()) {
        holder->hide();
        resize(getWidth(), getHeight() - kDetailHeight);
    } else {
        holder->show();
        resize(getWidth(), getHeight() + kDetailHeight);
    }
    // The holder's visibility has changed, so its layout is asked for again along with the new
    // dialog size.
    holder->recalc();
    return 1;
}

// Reads the picked row from the list itself, not from the message data, and shows its item in the
// description of the same side.
long FXDealDialog::onCmdSelect(FXObject*, FXSelector sel, void*)
{
    const size_t side = FXSELID(sel) == ID_LIST_FIRST ? 0 : 1;
    FXYItemList* l = m_lists[side];
    const FXint row = l->getCurrentItem();
    auto* it = row >= 0 ? dynamic_cast<FXYItem*>(l->getItem(row)) : nullptr;
    // No current row (a negative index) or a row of another type leaves the description as it was.
    if (!it) return 1;
    // Filled even while the holder is folded away, so unfolding it later shows the latest pick.
    m_details[side]->SetItem(it->getItemObject());
    m_holders[side]->recalc();
    return 1;
}
