// The program's own item list: icon rows that show game items (FXYItem), each row's
// item held by the list's item holder (CYItemInterfaceBaseObject), rows of flexible
// width that flow into lines, a grid of empty slot boxes that shows free capacity,
// framed detail rows, and the program's drag and drop in place of the toolkit's.
#pragma once

#include <string>
#include <vector>

#include "tarvofox/FXIconList.h"
#include "widgets/ItemInterfaceBaseObject.h"

class CYItemObject;
class FXYItemList;

// Row state bits: the toolkit's and the program's marks.
inline constexpr FXuint ITEM_SELECTED = 0x1;
inline constexpr FXuint ITEM_DISABLED = 0x10;
inline constexpr FXuint ITEM_DRAGGABLE = 0x20;
inline constexpr FXuint ITEM_MARK_NEW = 0x40;
inline constexpr FXuint ITEM_MARK_DURABILITY = 0x80;
inline constexpr FXuint ITEM_MARK_LIMIT = 0x100;
inline constexpr FXuint ITEM_MARK_SALE = 0x200;

// The program's list style bits (getListStyle keeps these).
inline constexpr FXuint YLIST_MINI_ICONS = 0x800000;
inline constexpr FXuint YLIST_BIG_ICONS = 0x1000000;
inline constexpr FXuint YLIST_COLUMNS = 0x2000000;
inline constexpr FXuint YLIST_TALL_ROWS = 0x4000000;
inline constexpr FXuint YLIST_FLOW_ROWS = 0x8000000;
inline constexpr FXuint YLIST_EMPTY_SLOTS = 0x10000000;
inline constexpr FXuint YLIST_OWN_SELECTION_ICON = 0x20000000;
inline constexpr FXuint YLIST_NO_TIPS = 0x40000000;
inline constexpr FXuint YLIST_TEXT_BELOW = 0x80000000u;
inline constexpr FXuint YLIST_STYLE_MASK = 0xe7800000u;

// The marks rows draw over their icons; the main window loads them once ("new",
// "ic_limit", "ic_sale", "poor_dur", "item_select"). A missing mark is not drawn.
struct ItemListMarks {
    FXIcon* newMark = nullptr;
    FXIcon* limit = nullptr;
    FXIcon* sale = nullptr;
    FXIcon* poorDurability = nullptr;
    FXIcon* select = nullptr;
};
ItemListMarks& GetItemListMarks();

// A row. The holder's rows show a game item, which is their data; a row made by a
// dialog for anything else (an icon number, say) keeps its data as the dialog's own,
// and nothing of the list reads it as an item.
class FXYItem : public FXIconItem {
    TFX_DECLARE(FXYItem)
public:
    // A row whose data is the caller's own.
    FXYItem(const std::string& label, FXIcon* bigIcon, FXIcon* miniIcon, void* data);
    FXYItem(const FXYItem& other);
    FXYItem& operator=(const FXYItem&) = delete;
    // A row that shows a game item (the holder's).
    static FXYItem* ForItem(const std::string& label, FXIcon* bigIcon, FXIcon* miniIcon, CYItemObject* item);

    FXuint getState() const;
    void setState(FXuint state);
    // The game item the row shows; null for a row of other data.
    CYItemObject* getItemObject() const { return m_showsItem ? static_cast<CYItemObject*>(m_data) : nullptr; }
    // The game item a list row shows: null for rows of other data and for rows that
    // are not the program's own.
    static CYItemObject* ItemOf(const FXIconItem* row);

    FXint getWidth(const FXIconList* list) const override;
    FXint getHeight(const FXIconList* list) const override;
    void draw(const FXIconList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const override;
    bool hitItem(const FXIconList*, FXint, FXint, FXint = 1, FXint = 1) const override { return true; }
    // The part of the label after its first tab.
    std::string getTipText() const override;

    // Detail rows show at most this many bytes of the name.
    static constexpr std::size_t kDetailNameBytes = 34;

protected:
    FXYItem() = default;
    void drawBigIconCell(const FXYItemList* list, FXDCWindow& dc, FXint x, FXint y) const;
    void drawDetails(const FXYItemList* list, FXDCWindow& dc, FXint x, FXint y) const;
    FXuint m_marks = 0; // the program's bits 0x40..0x200
    FXint m_one = 1;
    bool m_showsItem = false;
};

class FXYItemList : public FXIconList {
    TFX_DECLARE(FXYItemList)
public:
    FXYItemList(FXComposite* parent, FXObject* target, FXSelector sel, FXuint options, FXint x, FXint y, FXint w,
                FXint h, FXint emptySlotsPerRow = 0, FXint emptySlotRows = 0, FXint emptySlotHeight = 0,
                FXint emptySlotWidth = 0);
    ~FXYItemList() override;

    void layout() override;
    void position(FXint x, FXint y, FXint w, FXint h) override;
    FXint getContentWidth() override;
    FXint getContentHeight() override;
    FXuint getListStyle() const override;
    void setListStyle(FXuint style) override;
    void recompute() override { recalcItemSizes(); }
    FXint getItemAt(FXint x, FXint y) const override;
    FXRectangle itemRect(FXint index) const override;

    // Item widths and heights, the cell width and the rows and columns for the
    // current size.
    void recalcItemSizes();
    // Scrolls the least amount that shows the row's whole cell.
    bool makeItemVisible(FXint index);
    // The removed row's index, or -1 (with a trace) when no row shows the item.
    FXint removeItemByData(const CYItemObject* item);

    CYItemInterfaceBaseObject* GetHolder() const { return m_holder; }
    FXint getCellWidth() const { return m_cellWidth; }
    FXint getExtraWidth() const { return m_extraWidth; }
    void setExtraWidth(FXint w)
    {
        m_extraWidth = w;
        recalc();
    }
    FXint getRowMode() const { return m_rowMode; }
    void setRowMode(FXint m)
    {
        m_rowMode = m;
        recalc();
    }
    FXIcon* getSelectionIcon() const { return m_selectionIcon; }
    void setSelectionIcon(FXIcon* i) { m_selectionIcon = i; }
    FXint getYItemSpacing() const { return m_ySpacing; }
    void setYItemSpacing(FXint s)
    {
        m_ySpacing = s;
        recalc();
    }
    FXObject* getOwnerDialog() const { return m_ownerDialog; }
    void setOwnerDialog(FXObject* d) { m_ownerDialog = d; }
    FXColor getFillColor() const { return m_fillColour; }
    void setFillColor(FXColor c) { m_fillColour = c; }
    FXColor getEmptySlotColor() const { return m_emptySlotColour; }
    void setEmptySlotColor(FXColor c) { m_emptySlotColour = c; }
    void setSelectedRowColors(FXColor band, FXColor fill, FXColor bottomRight, FXColor topLeft);
    // Flow rows: the first row of every line (the line count is its size).
    const std::vector<FXint>& getLineStarts() const { return m_lineStarts; }
    bool isDraggingRow() const { return m_dragging; }
    bool isDragArmed() const { return m_armed; }
    // The content width the detail rows span: the width less the vertical bar.
    FXint detailWidth() const;

    long onPaint(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onRightBtnRelease(FXObject*, FXSelector, void*);
    long onQueryTip(FXObject*, FXSelector, void*);
    long onAnswerOne(FXObject*, FXSelector, void*);
    long onAnswerZero(FXObject*, FXSelector, void*);

protected:
    FXYItemList() = default;
    bool flowMode() const;
    bool iconMode() const { return (m_options & (YLIST_TALL_ROWS | YLIST_BIG_ICONS | YLIST_MINI_ICONS)) != 0; }
    void computeGrid(FXint w, FXint h);
    FXint lineOf(FXint index) const;
    FXint flowRowX(FXint index) const;
    void paintEmptySlots(FXDCWindow& dc, FXint firstLine, FXint lastLine);
    void paintDetailFrame(FXDCWindow& dc, FXint index, FXint x, FXint y);

    FXint m_extraWidth = 0;
    FXint m_rowMode = 0;
    FXIcon* m_selectionIcon = nullptr;
    FXint m_ySpacing = -1;
    FXObject* m_ownerDialog = nullptr;
    // The first row of every flow line; any number of lines.
    std::vector<FXint> m_lineStarts;
    FXint m_ownerWord = 0;
    CYItemInterfaceBaseObject* m_holder = nullptr;
    FXColor m_fillColour = 0, m_emptySlotColour = 0;
    FXColor m_bottomRightColour = 0, m_topLeftColour = 0;
    FXint m_ownerWords[6] = {0, static_cast<FXint>(0xff808080), -1, 0, static_cast<FXint>(0xff808080), -1};
    FXColor m_selBand = 0, m_selFill = 0, m_selBottomRight = 0, m_selTopLeft = 0;
    FXint m_slotsPerRow = 0, m_slotRows = 0, m_slotHeight = 0, m_slotWidth = 0;
    FXint m_cellWidth = 1;
    bool m_measured = false;
    bool m_armed = false;
    bool m_dragging = false;
    FXint m_pressX = 0, m_pressY = 0;
};
