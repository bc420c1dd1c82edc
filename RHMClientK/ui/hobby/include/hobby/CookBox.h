// A cooking panel: a one-row list holding a cooked dish, a cook button that puts a copy
// of the dish into the inventory, a close button and a banner. Nothing in the client
// builds it; the class is complete for whoever does.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "tarvofox/FXSkinDialog.h"

class CYItemObject;
class FXButton;
class FXIcon;
class FXLabel;
class FXYItemList;

class ICookBoxHost {
public:
    virtual ~ICookBoxHost() = default;
    // The items the inventory holds (at most 100).
    virtual int InventoryCount() = 0;
    // The item joins the inventory at its end; the inventory is shown when hidden.
    virtual void AddToInventory(CYItemObject* item) = 0;
    // A new item of the template, or null.
    virtual CYItemObject* CloneTemplate(LONG templateId) = 0;
    // The replicated stand furniture of that id is readied (lit, no count); false when
    // the object is no stand furniture.
    virtual bool ReadyStand(DWORD objectId) = 0;
    virtual void ShowErrorBox(const std::string& text) = 0;
    virtual void OpenBanner(FXButton* banner, const std::vector<FXIcon*>& pictures) = 0;
    // The banner's label colour from the main window's setting.
    virtual void SetLabelColorFromMainWindow(FXLabel* banner) = 0;
};

class FXCookBox : public FXSkinDialog {
    TFX_DECLARE(FXCookBox)
public:
    enum { ID_DISHES = 53, ID_COOK = 54, ID_CLOSE = 55, ID_BANNER = 56 };
    static constexpr FXint kWidth = 205, kHeight = 136, kTitleHeight = 24;
    static constexpr int kInventoryCapacity = 100;

    FXCookBox(FXApp* app, ICookBoxHost& host, const std::string& title, const FXDialogSkin& skin);

    // A dish of the template bound to its replicated object, appended.
    void AddDish(LONG templateId, DWORD objectId);
    // Appended when the position is negative, else inserted there.
    void InsertDish(CYItemObject* item, int position);
    void SetMessage(const std::string& text, bool animate, bool left, bool bold);
    FXYItemList* Dishes() const { return m_dishes; }
    FXButton* Banner() const { return m_banner; }

    long onCmdCook(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdSelect(FXObject*, FXSelector, void*);
    long onCmdBanner(FXObject*, FXSelector, void*);

protected:
    FXCookBox() = default;

private:
    ICookBoxHost* m_host = nullptr;
    FXYItemList* m_dishes = nullptr;
    std::vector<FXIcon*> m_bannerImages;
    FXButton* m_banner = nullptr;
};
