// The hair shop: its list of hair goods for the user's body kind, the try-on preview
// and the purchase.
#include "items/FXBeautyBox.h"

#include <cstdio>
#include <tuple>
#include <vector>

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "items/ItemBoxGame.h"
#include "items/ShopGoods.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXScrollArea.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/DialogKit.h"
#include "widgets/FXYCanvas.h"
#include "widgets/FXYItemList.h"

static const FXMapEntry FXBeautyBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXBeautyBox::ID_BUY, FXBeautyBox::onCmdBuy),
    TFX_MAPFUNC(SEL_COMMAND, FXBeautyBox::ID_CLOSE, FXBeautyBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXBeautyBox::ID_LIST, FXBeautyBox::onCmdSelect),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXBeautyBox::ID_LIST, FXBeautyBox::onCmdTryOn),
    TFX_MAPFUNC(SEL_COMMAND, FXBeautyBox::ID_TRY_ON, FXBeautyBox::onCmdTryOn),
    TFX_MAPFUNC(SEL_COMMAND, FXBeautyBox::ID_BANNER, FXBeautyBox::onCmdAdvert),
    TFX_MAPFUNC(SEL_PAINT, 0, FXBeautyBox::onPaint),
};
TFX_IMPLEMENT(FXBeautyBox, FXSkinDialog, FXBeautyBoxMap, TFX_COUNT(FXBeautyBoxMap))

namespace {

enum : int { kBought = 1, kRefused = 19, kRefusedOther = 35 };
constexpr DWORD kShopAnswered = 2;
constexpr LONG kHairSlot = 1;
constexpr LONG kHatSlot = 5;
constexpr FXint kTitleHeight = 24;
constexpr FXColor kBody = 0xffb6a4cb;
constexpr FXColor kWell = 0xff6d6e6c;
constexpr FXColor kPale = 0xffd0bee7;
constexpr FXColor kLit = 0xffede1f5;
constexpr FXColor kShade = 0xff211022;
constexpr FXColor kInk = 0xff141414;
constexpr FXColor kBarShadow = 0xff422c67;
// A sixteenth of a turn.
constexpr float kWomanTurn = 0.19635f;

} // namespace

FXBeautyBox::FXBeautyBox(FXApp* app, IItemBoxGame& game)
    : FXSkinDialog(app, GetUiString(440), FXDialogSkin{kInterfaceSkin.Gif("hairbox_head")}, 0x2fe0000, 0, 0, kWidth,
                   kHeight, 16, 7, 150, 17),
      m_game(&game)
{
    m_titleLabel->SetMaxScroll(2);
    m_titleLabel->setTextEffect(kEmphasisedTextEffect);
    m_titleLabel->SetDefaultString(GetUiString(440));
    m_bannerIcon = kInterfaceSkin.Gif("hairbox_ad");

    auto* outer =
        new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, kHeight - kTitleHeight, 0, 0, 0, 0, 0, 0);
    outer->setBackColor(0);
    // See-through: the box paints the wells, the captions and the price under it.
    auto* top = new FXHorizontalFrame(outer, LAYOUT_EXPLICIT, 0, 0, kWidth, 76, 0, 0, 0, 0, 0, 0);
    top->setBackColor(0);
    const FXColor wood[] = {kBody, 0xff402c67, 0xffede1f5, kBody};
    new FXWoodLike(top, 0, 0, 4, 76, wood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(top, 212, 0, 4, 76, wood, FXWoodLike::RIGHT_EDGE);
    m_canvas = new FXDressYCanvas(top, nullptr, nullptr, 0, LAYOUT_EXPLICIT, 9, 5, 52, 49);
    m_canvas->setBackColor(0xff402c67);
    // An invisible button over the well's caption, which the box paints.
    auto* tryOn = new FXButton(top, "", nullptr, this, ID_TRY_ON, 0x200003c0 | LAYOUT_EXPLICIT, 8, 56, 52, 14);
    tryOn->setBackColor(0);
    auto* holder = new FXVerticalFrame(top, LAYOUT_EXPLICIT, 65, 5, 143, 47, 0, 0, 0, 0, 0, 0);
    holder->setBackColor(0);
    m_list = new FXYItemList(holder, this, ID_LIST, 0x31068f00 | LAYOUT_EXPLICIT, 0, 0, 143, 47);
    m_list->setOwnerDialog(this);
    m_list->GetHolder()->SetDragKind(18);
    m_list->getHeader()->appendItem("", 10);
    // The shop's own frame marks the chosen style; rows lie tight in the small well.
    m_list->setSelectionIcon(kInterfaceSkin.Gif("hairbox_sel1"));
    m_list->setRowMode(3);
    // The bar is drawn flat: its track in the pale well colour, the thumb in the shade.
    if (FXScrollBar* bar = m_list->verticalScrollBar()) bar->setColors(kPale, kBarShadow);

    m_banner =
        kInterfaceSkin.DialogFoot(outer, this, 76, kWidth, {"hairboxunder1", "hairboxunder3", 6, kBody, wood, true},
                                  {{"hairboxunder21", 0, 101},
                                   {"hairboxunder22", 101, 62, ID_BUY},
                                   {"hairboxunder23", 163, 5},
                                   {"hairboxunder24", 168, 39, ID_CLOSE},
                                   {"hairboxunder25", 207, 9}},
                                  m_bannerIcon, ID_BANNER);
}

FXBeautyBox::~FXBeautyBox()
{
    ReleasePreview();
    if (m_list && m_list->GetHolder()) m_list->GetHolder()->DeleteAllItems();
}

std::string FXBeautyBox::Message() const { return m_titleLabel->getText(); }

void FXBeautyBox::SetMessage(const std::string& text, bool animate, bool centred, bool emphasised)
{
    fxSetMessage(m_titleLabel, text, animate, centred, emphasised);
}

void FXBeautyBox::ReleasePreview() { m_preview.Release(*m_game, m_canvas); }

void FXBeautyBox::DressPreview(bool wholeDress, bool hatOff)
{
    // Everything the user wears but the hair (or only the body, for a user without
    // hair). On opening the hat's place shows its default dress so that the user's own
    // hair is seen whole; a style tried on is shown as it will be worn, under the hat.
    for (int slot = 0; slot < kDressSlots; ++slot)
        if (slot != kHairSlot)
            m_preview.Wear(slot, (hatOff && slot == kHatSlot) || (!wholeDress && slot != 0) ? nullptr
                                                                                            : m_game->WornDress(slot));
    // A full-size avatar: the canvas shows its head and the hair. A woman's is turned a
    // little so that the style is seen from the side too.
    const bool woman = m_game->AvatarSex() == 1;
    PreviewPose pose;
    pose.scale = 1.0f;
    pose.turn = woman ? kWomanTurn : 0;
    pose.seconds = 0.4f;
    pose.hairLast = true;
    m_preview.Remake(*m_game, nullptr, pose, m_canvas, woman ? 10.0f : -5.0f, 60.0f);
}

void FXBeautyBox::show()
{
    if (shown()) return;
    ReleasePreview();
    m_preview.Wear(kHairSlot, m_game->WornDress(kHairSlot));
    DressPreview(m_preview.dress(kHairSlot) != nullptr, true);
    m_list->GetHolder()->DeleteAllItems();
    DWORD result = 0;
    std::vector<ShopRecord> goods;
    if (!m_game->GetShopInfo(result, goods) || result != kShopAnswered) {
        ShowErrorBox("GetShopInfo error result = %d", static_cast<int>(result));
        SetMessage(GetUiString(19), true, false, false);
        return;
    }
    for (const ShopRecord& g : goods) AddItemFromNetwork(g.itemId, g.count, g.price, g.durability, g.code);
    FXSkinDialog::show();
    m_game->SetLabelColorFromMainWindow(m_banner);
}

bool FXBeautyBox::keepGood(CYItemObject* good)
{
    // Hair of the other body kind is never listed.
    const LONG body = good->AttachInfo().gender;
    if (body != 2 && body != m_game->AvatarSex()) {
        delete good;
        return false;
    }
    return true;
}

void FXBeautyBox::AddItemFromNetwork(LONG itemId, LONG, LONG price, float durability, const std::string& code)
{
    CYItemObject* t = FindItemTemplate(itemId);
    if (!t) {
        fxwarning("a hair shop good of template %d that no template has: not shown\n", static_cast<int>(itemId));
        return;
    }
    CYItemObject* good = CloneItemObject(*t);
    if (!good) return;
    if (durability > 0) good->SetDurability(durability);
    if (price > 0) good->price = price;
    if (!keepGood(good)) return;
    good->eoInstanceId = 0;
    const FXuint mark = ShopMarkOf(code);
    m_list->GetHolder()->AppendItem(good, mark == ITEM_MARK_NEW, mark == ITEM_MARK_LIMIT, mark == ITEM_MARK_SALE);
}

void FXBeautyBox::AddItem(LONG itemId, DWORD objectId)
{
    CYItemObject* t = FindItemTemplate(itemId);
    CYItemObject* good = t ? CloneItemObject(*t) : nullptr;
    if (!good || !keepGood(good)) return;
    good->eoInstanceId = objectId;
    m_list->GetHolder()->AppendItem(good);
}

void FXBeautyBox::SelectNext(bool forward)
{
    const FXint row = m_list->getCurrentItem() + (forward ? 1 : -1);
    if (row < 0 || row >= m_list->getNumItems()) return;
    m_list->setCurrentItem(row);
    m_list->selectItem(row);
    onCmdSelect(m_list, 0, nullptr);
    m_list->makeItemVisible(row);
}

CYItemObject* FXBeautyBox::currentGood() const
{
    const FXint row = m_list->getCurrentItem();
    auto* it = row >= 0 ? dynamic_cast<FXYItem*>(m_list->getItem(row)) : nullptr;
    return it ? it->getItemObject() : nullptr;
}

long FXBeautyBox::onCmdSelect(FXObject*, FXSelector, void*)
{
    const CYItemObject* good = currentGood();
    if (!good) return 1;
    char price[16];
    std::snprintf(price, sizeof price, "%4d", static_cast<int>(good->GetTemplateValue()));
    m_priceText = price;
    update();
    m_banner->setIcon(m_bannerIcon);
    SetMessage(GetUiString(104), true, false, false);
    return 1;
}

long FXBeautyBox::onCmdTryOn(FXObject*, FXSelector, void*)
{
    const CYItemObject* good = currentGood();
    if (!good) return 1;
    m_preview.Wear(kHairSlot, good);
    DressPreview(true, false);
    return 1;
}

long FXBeautyBox::onCmdBuy(FXObject*, FXSelector, void*)
{
    CYItemObject* good = currentGood();
    if (!good) {
        SetMessage(GetUiString(21), true, false, false);
        return 1;
    }
    if (m_game->Waiting()) {
        SetMessage(GetUiString(22), true, false, false);
        return 1;
    }
    m_game->SetWaiting(true);
    if (BuyItem(good)) {
        hide();
        m_game->RestartAvatarAction();
    }
    m_game->SetWaiting(false);
    return 1;
}

bool FXBeautyBox::BuyItem(CYItemObject* good)
{
    DWORD objectId = 0;
    int result = 0;
    // The hair shop asks for no count.
    if (!m_game->BuyItemFromServer(good->id, 0, objectId, result)) {
        ShowErrorBox("BuyItemFromServer RPC error");
        SetMessage(GetUiString(23), true, false, false);
        return false;
    }
    switch (result) {
    case kBought: break;
    case kRefused: SetMessage(GetUiString(25), true, false, false); return false;
    case kRefusedOther: SetMessage(GetUiString(950), true, false, false); return false;
    default: SetMessage(GetUiString(23), true, false, false); return false;
    }
    CYItemObject* hair = CloneItemObject(*good);
    if (!hair) return false;
    if (good->IsKindOf(CLASS_DRESS))
        delete m_game->DetachDress(static_cast<int>(static_cast<CYDressItemObject*>(good)->slot));
    // Bound to the bought item, so that the worn-item announcement names it.
    hair->eoInstanceId = objectId;
    m_game->AttachDress(hair);
    m_game->SyncWornItems();
    return true;
}

long FXBeautyBox::onCmdClose(FXObject*, FXSelector, void*)
{
    hide();
    m_game->RestartAvatarAction();
    return 1;
}

long FXBeautyBox::onCmdAdvert(FXObject*, FXSelector, void*)
{
    // A double click: the banner's second click.
    if (!fxSecondClick(getApp())) return 1;
    // The hair shop's one banner picture always opens the second address.
    if (m_game->LanguageIndex() == 2) m_game->OpenBannerLink(1);
    return 1;
}

// ---- painting ----

long FXBeautyBox::onPaint(FXObject* sender, FXSelector sel, void* data)
{
    FXSkinDialog::onPaint(sender, sel, data);
    FXDCWindow dc(this);
    auto fill = [&dc](FXColor c, FXint x, FXint y, FXint w, FXint h) {
        dc.setForeground(c);
        dc.fillRectangle(x, y, w, h);
    };
    // The raised body of the upper part, the sunken preview well and its caption strip.
    fill(kWell, 4, 24, 208, 76);
    fill(kBody, 5, 25, 206, 74);
    fill(0xff402c67, 9, 29, 52, 49);
    fill(kPale, 10, 80, 51, 14);
    struct Line {
        FXColor colour;
        FXint x1, y1, x2, y2;
    };
    static constexpr Line kEdges[] = {
        {kLit, 5, 25, 209, 25},  {kLit, 5, 25, 5, 97},   {kShade, 210, 25, 210, 98}, {kShade, 5, 98, 210, 98},
        {kShade, 8, 28, 61, 28}, {kShade, 8, 28, 8, 94}, {kShade, 8, 94, 61, 94},    {kShade, 61, 28, 61, 94},
        {kShade, 9, 78, 60, 78}, {kLit, 9, 79, 9, 93},   {kLit, 9, 79, 60, 79},      {kLit, 8, 95, 62, 95},
        {kLit, 62, 28, 62, 95},
    };
    for (const Line& l : kEdges) {
        dc.setForeground(l.colour);
        dc.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    // The caption strip and the price well are 14 pixels high: the small face.
    dc.setFont(getApp()->getSmallFont());
    dc.setForeground(kInk);
    dc.drawText(12, 82, GetUiString(441));
    // The wells of the list and of the price, framed in ink.
    for (const auto& [colour, top, bottom] : {std::tuple{kWell, 28, 65}, std::tuple{kPale, 79, 94}}) {
        fill(colour, 65, top, 143, bottom - top + 1);
        dc.setForeground(kInk);
        dc.drawRectangle(65, top, 143, bottom - top + 1);
    }
    dc.setForeground(kInk);
    dc.drawTextEffect(104, 82, std::string(GetUiString(442)) + m_priceText + " " + CurrencySign(), 700);
    // The window is marked for its next picture, the price line with it.
    update();
    return 1;
}
