// The hair shop: the hair goods of the merchant that fit the user's body kind, the
// selected good's price, a try-on on a copy of the user's avatar, and buying (the new
// hair is worn at once). The main window builds one and shows it when a hair merchant
// is used; a shown box is not asked for again.
#pragma once

#include <array>
#include <string>

#include "items/ShopPreview.h"
#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class CYGraphicObject;
class CYItemObject;
class FXButton;
class FXDressYCanvas;
class FXLabel;
class FXYItemList;
class IItemBoxGame;

class FXBeautyBox : public FXSkinDialog {
    TFX_DECLARE(FXBeautyBox)
public:
    enum {
        ID_LIST = 53,
        ID_BUY = 54,
        ID_CLOSE = 55,
        ID_TRY_ON = 56,
        ID_BANNER = 57,
    };
    static constexpr FXint kWidth = 216;
    static constexpr FXint kHeight = 165;
    static constexpr int kDressSlots = 12;

    FXBeautyBox(FXApp* app, IItemBoxGame& game);
    ~FXBeautyBox() override;

    // Nothing when shown; otherwise the preview over the user's dress, then the shop's
    // goods (a refused list keeps the box hidden with language string 19).
    void show() override;

    void AddItemFromNetwork(LONG itemId, LONG count, LONG price, float durability, const std::string& code);
    // A good bound to an object (for the user's body kind only).
    void AddItem(LONG itemId, DWORD objectId);
    void SelectNext(bool forward);
    void SetMessage(const std::string& text, bool animate, bool centred, bool emphasised);
    bool BuyItem(CYItemObject* good);

    long onCmdBuy(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdSelect(FXObject*, FXSelector, void*);
    long onCmdTryOn(FXObject*, FXSelector, void*);
    long onCmdAdvert(FXObject*, FXSelector, void*);
    long onPaint(FXObject*, FXSelector, void*);

    // ---- for owners and tests ----
    FXYItemList* list() const { return m_list; }
    const std::string& priceText() const { return m_priceText; }
    std::string Message() const;
    CYItemObject* previewDress(int slot) const { return m_preview.dress(slot); }
    FXDressYCanvas* canvas() const { return m_canvas; }

protected:
    FXBeautyBox() = default;

private:
    // The preview avatar in the user's dress (all but the hair, or only the body) with
    // the hair copy.
    // wholeDress: everything the user wears, else the body's dress alone; hatOff: the
    // hat's place in its default dress.
    void DressPreview(bool wholeDress, bool hatOff);
    void ReleasePreview();
    CYItemObject* currentGood() const;
    bool keepGood(CYItemObject* good);

    IItemBoxGame* m_game = nullptr;
    FXYItemList* m_list = nullptr;
    FXIcon* m_bannerIcon = nullptr;
    FXButton* m_banner = nullptr;
    std::string m_priceText;
    FXDressYCanvas* m_canvas = nullptr;
    ShopPreview m_preview;
};
