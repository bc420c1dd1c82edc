// The hair shop: its list of hair goods for the user's body kind, the try-on preview
// and the purchase.
#include "items/FXBeautyBox.h"

#include "DialogFoot.h"

#include <cstdio>
#include <vector>

#include "app/ErrorBox.h"
#include "app/Strings.h"
#include "items/ItemBoxGame.h"
#include "items/ShopGoods.h"
#include "objects/ItemObject.h"
#include "tarvofox/FXDialogKit.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXLabel.h"
#include "tarvofox/FXWoodLike.h"
#include "widgets/FXYCanvas.h"
#include "widgets/FXYItemList.h"
#include "world/InterfaceIcons.h"

static const FXMapEntry FXBeautyBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXBeautyBox::ID_BUY, FXBeautyBox::onCmdBuy),
    TFX_MAPFUNC(SEL_COMMAND, FXBeautyBox::ID_CLOSE, FXBeautyBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXBeautyBox::ID_LIST, FXBeautyBox::onCmdSelect),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXBeautyBox::ID_LIST, FXBeautyBox::onCmdTryOn),
    TFX_MAPFUNC(SEL_COMMAND, FXBeautyBox::ID_TRY_ON, FXBeautyBox::onCmdTryOn),
    TFX_MAPFUNC(SEL_DOUBLECLICKED, FXBeautyBox::ID_BANNER, FXBeautyBox::onCmdAdvert),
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

CYItemObject* CopyOf(const CYItemObject* item) { return item ? CloneItemObject(*item) : nullptr; }

} // namespace

FXBeautyBox::FXBeautyBox(FXApp* app, IItemBoxGame& game)
    : FXSkinDialog(app, GetUiString(440), FXDialogSkin{}, 0x2fe0000, 0, 0, kWidth, kHeight, 16, 7, 150, 17), m_game(&game)
{
    m_titleLabel->SetMaxScroll(2);
    m_titleLabel->SetDefaultString(GetUiString(440));
    m_bannerIcon = itemdialogs::Gif("hairbox_ad");

    auto* outer = new FXVerticalFrame(this, LAYOUT_EXPLICIT, 0, kTitleHeight, kWidth, kHeight - kTitleHeight, 0, 0, 0, 0, 0, 0);
    outer->setBackColor(0);
    auto* top = new FXHorizontalFrame(outer, LAYOUT_EXPLICIT, 0, 0, kWidth, 76, 0, 0, 0, 0, 0, 0);
    top->setBackColor(kBody);
    const FXColor wood[] = {kBody, 0xff402c67, 0xffede1f5, kBody};
    new FXWoodLike(top, 0, 0, 4, 76, wood, FXWoodLike::LEFT_EDGE);
    new FXWoodLike(top, 212, 0, 4, 76, wood, FXWoodLike::RIGHT_EDGE);
    m_canvas = new FXDressYCanvas(top, nullptr, nullptr, 0, LAYOUT_EXPLICIT, 9, 5, 52, 49);
    m_canvas->setBackColor(0xff402c67);
    new FXButton(top, "", nullptr, this, ID_TRY_ON, 0x200003c0 | LAYOUT_EXPLICIT, 8, 56, 52, 14);
    auto* holder = new FXVerticalFrame(top, LAYOUT_EXPLICIT, 65, 5, 143, 47, 0, 0, 0, 0, 0, 0);
    holder->setBackColor(kWell);
    m_list = new FXYItemList(holder, this, ID_LIST, 0x31068f00 | LAYOUT_EXPLICIT, 0, 0, 143, 47);
    m_list->setOwnerDialog(this);
    m_list->GetHolder()->SetDragKind(18);
    new FXLabel(top, GetUiString(441), nullptr, LAYOUT_EXPLICIT | JUSTIFY_LEFT, 12, 58, 49, 14);
    m_priceLabel = new FXLabel(top, "", nullptr, LAYOUT_EXPLICIT | JUSTIFY_LEFT, 104, 58, 104, 14);
    m_priceLabel->setBackColor(0xffd0bee7);

    m_banner = itemdialogs::AddDialogFoot(outer, this, 76, kWidth, {"hairboxunder1", "hairboxunder3", 6, kBody, wood, true},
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

void FXBeautyBox::ReleasePreview()
{
    if (m_canvas) m_canvas->model = nullptr;
    if (m_previewAvatar) m_game->ReleasePreviewAvatar(m_previewAvatar);
    m_previewAvatar = nullptr;
    for (CYItemObject*& d : m_previewDress) {
        delete d;
        d = nullptr;
    }
}

void FXBeautyBox::DressPreview()
{
    if (m_previewAvatar) m_game->ReleasePreviewAvatar(m_previewAvatar);
    // Everything the user wears but the hair; the hat's place shows its default dress
    // so that the hair is seen whole.
    for (int slot = 0; slot < kDressSlots; ++slot) {
        if (slot == kHairSlot) continue;
        CYItemObject*& d = m_previewDress[static_cast<size_t>(slot)];
        delete d;
        d = slot == kHatSlot ? nullptr : CopyOf(m_game->WornDress(slot));
    }
    m_previewAvatar = m_game->MakePreviewAvatar(m_previewDress, nullptr);
    if (m_canvas) {
        m_canvas->model = m_previewAvatar;
        m_canvas->dirty = true;
    }
}

void FXBeautyBox::show()
{
    if (shown()) return;
    ReleasePreview();
    m_previewDress[kHairSlot] = CopyOf(m_game->WornDress(kHairSlot));
    DressPreview();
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
    m_priceLabel->setText(std::string(GetUiString(442)) + m_priceText + " \\");
    m_banner->setIcon(m_bannerIcon);
    SetMessage(GetUiString(104), true, false, false);
    return 1;
}

long FXBeautyBox::onCmdTryOn(FXObject*, FXSelector, void*)
{
    const CYItemObject* good = currentGood();
    if (!good) return 1;
    CYItemObject*& hair = m_previewDress[kHairSlot];
    delete hair;
    hair = CloneItemObject(*good);
    DressPreview();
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
    if (good->IsKindOf(CLASS_DRESS)) delete m_game->DetachDress(static_cast<int>(static_cast<CYDressItemObject*>(good)->slot));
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
    if (m_game->LanguageIndex() == 2) m_game->OpenBannerLink(0);
    return 1;
}
