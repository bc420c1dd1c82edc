// A list of text rows with an optional icon, in one of four selection modes.
#pragma once

#include <string>

#include "tarvofox/FXItemListBase.h"

class FXIcon;
class FXDCWindow;

inline constexpr FXuint LIST_AUTOSELECT = 0x400000;

class FXList;

class FXListItem : public FXItemBase {
    TFX_DECLARE(FXListItem)
public:
    explicit FXListItem(const std::string& text, FXIcon* icon = nullptr, void* data = nullptr)
        : FXItemBase(text, data), m_icon(icon)
    {
    }
    ~FXListItem() override = default;

    FXIcon* getIcon() const { return m_icon; }
    void setIcon(FXIcon* i) { m_icon = i; }
    virtual FXint getWidth(const FXList* list) const;
    virtual FXint getHeight(const FXList* list) const;
    // Draws the row into (x, y, w, h) of the list.
    virtual void draw(const FXList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const;

protected:
    FXListItem() = default;
    FXIcon* m_icon = nullptr;
};

class FXList : public FXIndexedList<FXListItem> {
    TFX_DECLARE(FXList)
public:
    FXList(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = LIST_BROWSESELECT, FXint x = 0,
           FXint y = 0, FXint w = 0, FXint h = 0);
    ~FXList() override;

    bool canFocus() const override { return true; }
    FXint getContentWidth() override;
    FXint getContentHeight() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    void layout() override;

    FXint appendItem(FXListItem* item);
    FXint appendItem(const std::string& text, FXIcon* icon = nullptr, void* data = nullptr);
    // Virtual so that a list which keeps something per row (its measured heights) can
    // follow each change instead of measuring every row again.
    virtual FXint insertItem(FXint index, FXListItem* item);
    virtual void removeItem(FXint index);
    virtual void clearItems();
    FXint findItem(const std::string& text) const;
    const std::string& getItemText(FXint index) const;
    void* getItemData(FXint index) const;

    void makeItemVisible(FXint index);
    // The row under a window position, or -1.
    FXint getItemAt(FXint x, FXint y) const;
    // The height every row gets: the tallest row's, at least the font's. Kept from one
    // call to the next until rows come or go or the font or width changes, so that a layout
    // does not ask every row again.
    FXint getItemHeight() const;
    FXuint getListStyle() const { return m_options & (LIST_SELECTMASK | LIST_AUTOSELECT); }
    void setListStyle(FXuint style);
    // The rows the list asks room for; 0 (the default) asks for as many as it holds,
    // up to 5.
    FXint getNumVisible() const { return m_numVisible; }
    void setNumVisible(FXint rows);
    void setTextColor(FXColor c) { m_textColor = c; }
    void setSelBackColor(FXColor c) { m_selBackColor = c; }
    void setSelTextColor(FXColor c) { m_selTextColor = c; }

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);
    long onQueryTip(FXObject*, FXSelector, void*);

protected:
    FXList() = default;
    void clickSelect(FXint index, FXuint state);
    FXint m_pressed = -1;
    FXint m_numVisible = 0;
    // What getItemHeight found, and for which font; rows < 0: ask the rows again.
    struct RowHeight {
        FXint rows = -1;
        const FXFont* font = nullptr;
        FXint fontHeight = 0;
        FXint width = 0;
    };
    mutable RowHeight m_rowHeight;
    std::string m_empty;
};
