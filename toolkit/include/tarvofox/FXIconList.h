// The icon list: items with a big and a small picture, shown as big icons, small
// icons or detail rows under a header; four selection modes, a lasso in extended mode,
// and a tip per item. Subclasses change the geometry through the virtual operations.
#pragma once

#include <string>
#include <vector>

#include "tarvofox/FXItemListBase.h"

// Declares a list widget that shows its items as big icons, mini icons or detail rows, together
// with the item type and the column header it uses. Storage, current item and selection rules come
// from FXIndexedList; the classes here add geometry, drawing and mouse handling. Style bits in the
// inherited m_options choose both the selection mode and the view. Items keep no link to their
// list, so the list passes itself in whenever an item is measured, drawn or hit-tested.
class FXIcon;
class FXDCWindow;
class FXIconList;

// The selection styles must stay equal to the LIST_ values, because FXIndexedList tests m_options
// against LIST_SELECTMASK and knows nothing of these names.
inline constexpr FXuint ICONLIST_EXTENDEDSELECT = LIST_EXTENDEDSELECT;
inline constexpr FXuint ICONLIST_SINGLESELECT = LIST_SINGLESELECT;
inline constexpr FXuint ICONLIST_BROWSESELECT = LIST_BROWSESELECT;
inline constexpr FXuint ICONLIST_MULTIPLESELECT = LIST_MULTIPLESELECT;
inline constexpr FXuint ICONLIST_SELECTMASK = LIST_SELECTMASK;
inline constexpr FXuint ICONLIST_AUTOSIZE = 0x400000;
// Zero, so it cannot be tested with &; a list is in detail view when neither icon bit is set,
// which is what detailMode checks.
inline constexpr FXuint ICONLIST_DETAILED = 0;
inline constexpr FXuint ICONLIST_MINI_ICONS = 0x800000;
inline constexpr FXuint ICONLIST_BIG_ICONS = 0x1000000;
inline constexpr FXuint ICONLIST_ROWS = 0;
// Selects GridCellOf's byRows order. With 4 columns, item 5 lands in row 1, column 1; without the
// bit and with 3 rows, it lands in row 2, column 1.
inline constexpr FXuint ICONLIST_COLUMNS = 0x2000000;
// Covers bits 20 to 25 (0x3F00000). A new style bit has to be added here too, or code that masks
// with this value will drop it.
inline constexpr FXuint ICONLIST_MASK =
    ICONLIST_SELECTMASK | ICONLIST_AUTOSIZE | ICONLIST_MINI_ICONS | ICONLIST_BIG_ICONS | ICONLIST_COLUMNS;

// The column header of detail rows.
class FXHeader : public FXWindow {
    TFX_DECLARE(FXHeader)
public:
    FXHeader(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
             FXint w = 0, FXint h = 0);
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    FXint appendItem(const std::string& text, FXint width);
    void clearItems()
    {
        m_items.clear();
        recalc();
    }
    FXint getNumItems() const { return static_cast<FXint>(m_items.size()); }
    // Throws std::out_of_range for a bad index, -1 included, since the cast turns it into a huge
    // value. The reference points into m_items, so do not hold it across clearItems.
    const std::string& getItemText(FXint i) const { return m_items.at(static_cast<std::size_t>(i)).text; }
    FXint getItemSize(FXint i) const { return m_items.at(static_cast<std::size_t>(i)).width; }
    void setItemSize(FXint i, FXint w);
    FXint getItemOffset(FXint i) const;
    FXint getTotalSize() const;
    // Only stores the offset; no layout or repaint is requested here.
    void setScrollOffset(FXint x) { m_offset = x; }

    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXHeader() = default;
    struct Item {
        std::string text;
        FXint width = 0;
    };
    std::vector<Item> m_items;
    FXint m_offset = 0;
};

// The text's detail columns are separated by tabs.
class FXIconItem : public FXItemBase {
    TFX_DECLARE(FXIconItem)
public:
    explicit FXIconItem(const std::string& text, FXIcon* bigIcon = nullptr, FXIcon* miniIcon = nullptr,
                        void* data = nullptr);
    // Frees neither the icons nor the user data: they are plain pointers and must outlive the
    // item's use of them.
    ~FXIconItem() override = default;

    FXIcon* getBigIcon() const { return m_bigIcon; }
    FXIcon* getMiniIcon() const { return m_miniIcon; }
    // The item cannot tell its list about the change, so a picture of another size does not by
    // itself cause a new measurement.
    void setBigIcon(FXIcon* i) { m_bigIcon = i; }
    void setMiniIcon(FXIcon* i) { m_miniIcon = i; }
    bool isDraggable() const { return m_draggable; }
    void setDraggable(bool d) { m_draggable = d; }
    virtual std::string getTipText() const;

    virtual FXint getWidth(const FXIconList* list) const;
    virtual FXint getHeight(const FXIconList* list) const;
    virtual void draw(const FXIconList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const;
    // Whether the point (relative to the item's cell) hits the item.
    virtual bool hitItem(const FXIconList* list, FXint x, FXint y, FXint w = 1, FXint h = 1) const;

protected:
    FXIconItem() = default;
    FXIcon* m_bigIcon = nullptr;
    FXIcon* m_miniIcon = nullptr;
    bool m_draggable = false;
};

class FXIconList : public FXIndexedList<FXIconItem> {
    TFX_DECLARE(FXIconList)
public:
    // Continues the scroll area's message ids; a subclass should number its own from this ID_LAST
    // to avoid clashes.
    enum { ID_TIPTIMER_LIST = FXScrollArea::ID_LAST, ID_LAST };

    FXIconList(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0);
    ~FXIconList() override;

    bool canFocus() const override { return true; }
    void layout() override;
    void resize(FXint w, FXint h) override;
    void position(FXint x, FXint y, FXint w, FXint h) override;
    FXint getContentWidth() override;
    FXint getContentHeight() override;
    virtual FXuint getListStyle() const;
    virtual void setListStyle(FXuint style);

    FXint appendItem(FXIconItem* item, bool notify = false);
    FXint appendItem(const std::string& text, FXIcon* big = nullptr, FXIcon* mini = nullptr, void* data = nullptr);
    FXint insertItem(FXint index, FXIconItem* item, bool notify = false);
    // Takes the item out without deleting it.
    FXIconItem* extractItem(FXint index, bool notify = false);
    void removeItem(FXint index, bool notify = false);
    void clearItems(bool notify = false);

    // Stored without the range check setCurrentItem makes, and without notification; -1 means no
    // anchor.
    void setAnchorItem(FXint index) { m_anchor = index; }
    void selectInRectangle(FXint x, FXint y, FXint w, FXint h, bool notify = false);
    void makeItemVisible(FXint index);
    // The item under a window position, or -1.
    virtual FXint getItemAt(FXint x, FXint y) const;
    // The cell of an item in content coordinates.
    virtual FXRectangle itemRect(FXint index) const;

    FXHeader* getHeader() const { return m_header; }
    FXint getItemWidth() const { return m_itemWidth; }
    FXint getItemHeight() const { return m_itemHeight; }
    FXint getNumRows() const { return m_nrows; }
    FXint getNumCols() const { return m_ncols; }
    bool isLassoing() const { return m_lasso; }
    void setTextColor(FXColor c) { m_textColor = c; }
    void setItemSpacing(FXint s)
    {
        m_itemSpace = s;
        recalc();
    }
    FXint getItemSpacing() const { return m_itemSpace; }
    // Recomputes item sizes and the grid.
    virtual void recompute();

    // The handlers are not virtual. Dispatch searches the most derived class's message map first,
    // so a subclass replaces one through its own map entry.
    long onPaint(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onRightBtnPress(FXObject*, FXSelector, void*);
    long onRightBtnRelease(FXObject*, FXSelector, void*);
    long onActivate(FXObject*, FXSelector, void*);
    long onDeactivate(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);
    long onQueryTip(FXObject*, FXSelector, void*);

protected:
    FXIconList() = default;
    // Options 0x100000 give true; 0x900000 contains the mini icon bit and gives false.
    bool detailMode() const { return !(m_options & (ICONLIST_MINI_ICONS | ICONLIST_BIG_ICONS)); }
    FXint headerHeight() const;
    std::vector<bool> m_lassoSaved;
    FXHeader* m_header = nullptr;
    // Cell sizes start at 1, so they are valid divisors from the start. Row and column counts
    // start at 0, which GridCellOf tolerates by raising its divisor to 1.
    FXint m_itemWidth = 1, m_itemHeight = 1, m_nrows = 0, m_ncols = 0, m_itemSpace = 128;
    bool m_lasso = false;
    FXint m_lassoX0 = 0, m_lassoY0 = 0, m_lassoX1 = 0, m_lassoY1 = 0;
    FXint m_pressedItem = -1;
    FXint m_tipItem = -1;
};
