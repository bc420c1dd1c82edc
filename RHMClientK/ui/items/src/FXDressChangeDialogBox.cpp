/*
 * Builds two small dialogs: one shows what an avatar wears, one tab and list per dress part, and
 * the other asks for a bid. The first keeps no items of its own: each time it is shown it empties
 * its lists, asks a callback for the worn item of each tab, and then uses a second callback to
 * stand above the avatar. Tabs, lists and the part table share one index, so they have to stay in
 * the same order. The bid dialog holds a text field, and its cancel button goes through the base
 * dialog's cancel command.
 */
#include "items/FXDressChangeDialogBox.h"

#include <string>

#include "app/Strings.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXMapPacker.h"
#include "tarvofox/FXTabBook.h"
#include "tarvofox/FXTextField.h"
#include "widgets/FXYItemList.h"
#include "world/InterfaceIcons.h"

static const FXMapEntry FXDressChangeDialogBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXDressChangeDialogBox::ID_LIST, FXDressChangeDialogBox::onCmdList),
};
TFX_IMPLEMENT(FXDressChangeDialogBox, FXDialogBox, FXDressChangeDialogBoxMap, TFX_COUNT(FXDressChangeDialogBoxMap))

static const FXMapEntry FXAuctionBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXAuctionBox::ID_OK_BID, FXAuctionBox::onCmdOk),
    TFX_MAPFUNC(SEL_COMMAND, FXAuctionBox::ID_CANCEL_BID, FXAuctionBox::onCmdCancelBid),
};
TFX_IMPLEMENT(FXAuctionBox, FXDialogBox, FXAuctionBoxMap, TFX_COUNT(FXAuctionBoxMap))

const FXDressChangeDialogBox::PartName FXDressChangeDialogBox::kPartNames[kTabs + 1] = {
    {"FACE", 1},        {"HAIR", 2},      {"SHOES", 3},      {"UPPER", 4},      {"LOWER", 5},
    {"HAT", 6},         {"BODY", 7},      {"HAIR_ACCES", 8}, {"FACE_ACCES", 9}, {"NECK_ACCES", 10},
    {"HAND_ACCES", 11}, {"ONE_PIECE", 0}, {nullptr, -1},
};

namespace {
constexpr FXColor kListBack = 0xff122117;
// Above the avatar's projected point.
constexpr FXint kAboveAvatar = 40;
FXIcon* Gif(const std::string& name) { return LoadInterfaceIcon(name.c_str(), true); }
} // namespace

// Either callback may be empty: without the first the lists stay blank, without the second the
// dialog stays where the base class puts it.
FXDressChangeDialogBox::FXDressChangeDialogBox(FXApp* app, std::function<CYItemObject*(int)> wornDress,
                                               std::function<bool(FXint&, FXint&)> projectAvatar)
    : FXDialogBox(app, "", 0x1020000, 0, 0, 200, 86, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr,
                  nullptr),
      m_wornDress(std::move(wornDress)), m_projectAvatar(std::move(projectAvatar))
{
    auto* frame = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, 16, 200, 70, 0, 0, 0, 0, 0, 0);
    auto* packer = new FXMapPacker(frame, Gif("ds_change"), LAYOUT_EXPLICIT, 0, 0, 200, 70);
    auto* close = new FXButtonEx(packer, "", Gif("ds_x"), this, ID_CLOSE_BOX, LAYOUT_EXPLICIT, 177, 3, 16, 16);
    close->setPressedIcon(Gif("ds_x_on"));
    auto* inner = new FXVerticalFrame(packer, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 3, 5, 5, 5);
    m_tabs = new FXTabBook(inner, nullptr, 0, 0x80c00);
    // A tab book pairs its children as tab, page, tab, page, so each tab item must be followed
    // directly by its page. The hidden tab gets a page and a list too, which keeps m_lists[i] in
    // step with kPartNames[i].
    for (int i = 0; i < kTabs; ++i) {
        // The picture name is built from the part name: HAIR loads "ds_HAIR". Renaming a part
        // therefore changes the picture it asks for.
        FXIcon* picture = i == kHiddenTab ? nullptr : Gif(std::string("ds_") + kPartNames[i].name);
        auto* tab = new FXTabItem(m_tabs, "", picture, 0);
        if (i == kHiddenTab) tab->hide();
        auto* page = new FXVerticalFrame(m_tabs, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
        auto* list = new FXYItemList(page, this, ID_LIST, 0x1068c00 | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0);
        list->setBackColor(kListBack);
        m_lists[static_cast<size_t>(i)] = list;
    }
    // The index counts from 0, so the dialog opens on HAIR.
    m_tabs->setCurrent(1);
}

FXDressChangeDialogBox::~FXDressChangeDialogBox()
{
    // The rows show the avatar's own items: they are let go, not deleted.
    for (FXYItemList* l : m_lists)
        if (l && l->GetHolder()) l->GetHolder()->ClearItems();
}

void FXDressChangeDialogBox::show()
{
    // The callback gets the tab index, not the number stored beside the name: for HAIR it is
    // called with 1, although the table pairs HAIR with 2.
    for (int i = 0; i < kTabs; ++i) {
        FXYItemList* l = m_lists[static_cast<size_t>(i)];
        // Emptied first so that showing the dialog again does not add a second row; the old items
        // are released, not deleted, because they are borrowed.
        l->GetHolder()->ClearItems();
        if (CYItemObject* worn = m_wornDress ? m_wornDress(i) : nullptr) l->GetHolder()->AppendItem(worn);
    }
    FXint x = 0, y = 0;
    const bool placed = m_projectAvatar && m_projectAvatar(x, y);
    FXDialogBox::show();
    // Comes after the base show, so this is the last position set. A projected point of (300, 200)
    // puts the dialog's top left corner at (300, 160).
    if (placed) move(x, y - kAboveAvatar);
}

FXAuctionBox::FXAuctionBox(FXApp* app)
    : FXDialogBox(app, "", 0x20000, 0, 0, 200, 100, 4, 4, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr)
{
    // Leaves the top 18 pixels free; 18 + 82 fills the dialog's height of 100.
    auto* frame = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, 18, 200, 82, 1, 1, 1, 1, 2, 4);
    new FXLabel(frame, GetUiString(637));
    auto* row = new FXHorizontalFrame(frame, LAYOUT_FILL_X);
    new FXLabel(row, GetUiString(638));
    m_bid = new FXTextField(row, 20, nullptr, 0, TEXTFIELD_NORMAL, 0, 0, 0, 0, 3, 2, 2, 2);
    auto* buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X);
    new FXButton(buttons, "OK", nullptr, this, ID_OK_BID);
    new FXButton(buttons, "Cancle", nullptr, this, ID_CANCEL_BID);
}

FXAuctionBox::~FXAuctionBox() = default;

long FXAuctionBox::onCmdOk(FXObject*, FXSelector, void*)
{
    hide();
    return 1;
}

long FXAuctionBox::onCmdCancelBid(FXObject*, FXSelector, void*)
{
    // Sent as the base dialog's own cancel command, so this button ends the dialog the same way as
    // any other cancel.
    handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
    return 1;
}
