// The tree list: rows in a tree, expanded and collapsed, with lines and boxes, a
// selection and drag and drop of rows.
#pragma once

#include <string>

#include "tarvofox/FXItemListBase.h"

class FXIcon;
class FXDCWindow;
class FXTreeList;

inline constexpr FXuint TREELIST_EXTENDEDSELECT = LIST_EXTENDEDSELECT;
inline constexpr FXuint TREELIST_SINGLESELECT = LIST_SINGLESELECT;
inline constexpr FXuint TREELIST_BROWSESELECT = LIST_BROWSESELECT;
inline constexpr FXuint TREELIST_MULTIPLESELECT = LIST_MULTIPLESELECT;
inline constexpr FXuint TREELIST_SELECTMASK = LIST_SELECTMASK;
inline constexpr FXuint TREELIST_AUTOSELECT = 0x400000;
inline constexpr FXuint TREELIST_SHOWS_LINES = 0x800000;
inline constexpr FXuint TREELIST_SHOWS_BOXES = 0x1000000;
inline constexpr FXuint TREELIST_ROOT_BOXES = 0x2000000;
inline constexpr FXuint TREELIST_HIDE_MARKED = 0x4000000; // rows with the hidden mark take no room

class FXTreeItem : public FXItemBase {
    TFX_DECLARE(FXTreeItem)
public:
    explicit FXTreeItem(const std::string& text, FXIcon* openIcon = nullptr, FXIcon* closedIcon = nullptr,
                        void* data = nullptr);
    ~FXTreeItem() override;

    FXIcon* getOpenIcon() const { return m_openIcon; }
    FXIcon* getClosedIcon() const { return m_closedIcon; }
    FXTreeItem* getParent() const { return m_parent; }
    FXTreeItem* getFirst() const { return m_first; }
    FXTreeItem* getLast() const { return m_last; }
    FXTreeItem* getNext() const { return m_next; }
    FXTreeItem* getPrev() const { return m_prev; }
    FXint getNumChildren() const;
    FXint depth() const;
    // The next row in display order (children first when expanded or when all).
    FXTreeItem* getBelow(bool all = false) const;

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool e) { m_expanded = e; }
    bool isDraggable() const { return m_draggable; }
    void setDraggable(bool d) { m_draggable = d; }
    bool isDropAllowed() const { return m_dropAllowed; }
    void setDropAllowed(bool d) { m_dropAllowed = d; }
    bool isHiddenMarked() const { return m_hidden; }
    void setHiddenMark(bool h) { m_hidden = h; }
    bool hasTextColor() const { return m_hasColor; }
    FXColor getTextColor() const { return m_color; }
    void setTextColor(FXColor c)
    {
        m_color = c;
        m_hasColor = true;
    }

    // The row's place as the last layout left it (content coordinates).
    FXint getX() const { return m_x; }
    FXint getY() const { return m_y; }
    void setPosition(FXint x, FXint y)
    {
        m_x = x;
        m_y = y;
    }

    virtual FXint getWidth(const FXTreeList* list) const;
    virtual FXint getHeight(const FXTreeList* list) const;
    virtual void draw(const FXTreeList* list, FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h) const;

protected:
    FXTreeItem() = default;
    friend class FXTreeList;
    FXIcon* m_openIcon = nullptr;
    FXIcon* m_closedIcon = nullptr;
    FXTreeItem* m_parent = nullptr;
    FXTreeItem* m_first = nullptr;
    FXTreeItem* m_last = nullptr;
    FXTreeItem* m_next = nullptr;
    FXTreeItem* m_prev = nullptr;
    bool m_expanded = false, m_draggable = false, m_dropAllowed = false;
    bool m_hidden = false, m_hasColor = false;
    FXColor m_color = 0;
    FXint m_x = 0, m_y = 0;
};

class FXTreeList : public FXItemListBase {
    TFX_DECLARE(FXTreeList)
public:
    FXTreeList(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = TREELIST_BROWSESELECT,
               FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    ~FXTreeList() override;

    bool canFocus() const override { return true; }
    void layout() override;
    FXint getContentWidth() override;
    FXint getContentHeight() override;

    FXTreeItem* appendItem(FXTreeItem* parent, FXTreeItem* item);
    FXTreeItem* appendItem(FXTreeItem* parent, const std::string& text, FXIcon* openIcon = nullptr,
                           FXIcon* closedIcon = nullptr, void* data = nullptr);
    void removeItem(FXTreeItem* item);
    void clearItems();
    FXTreeItem* getFirstItem() const { return m_first; }
    FXint getNumItems() const;
    FXTreeItem* findItemByData(const void* data) const;

    FXTreeItem* getCurrentItem() const { return m_current; }
    void setCurrentItem(FXTreeItem* item, bool notify = false);
    bool selectItem(FXTreeItem* item, bool notify = false);
    bool deselectItem(FXTreeItem* item, bool notify = false);
    bool killSelection(bool notify = false);
    bool expandTree(FXTreeItem* item, bool notify = false);
    bool collapseTree(FXTreeItem* item, bool notify = false);
    void makeItemVisible(FXTreeItem* item);
    // The row under a window position, or null.
    virtual FXTreeItem* getItemAt(FXint x, FXint y) const;
    bool isOnBox(FXTreeItem* item, FXint x, FXint y) const;

    FXint getIndent() const { return m_indent; }
    void setIndent(FXint i)
    {
        m_indent = i;
        recalc();
    }
    FXint getRowHeight() const;
    FXColor getLineColor() const { return m_lineColor; }
    bool isItemVisibleRow(const FXTreeItem* item) const;
    // The drag type the list offers for its rows.
    void setDragType(FXuint type) { m_dragTypeId = type; }
    FXuint getDragTypeId() const { return m_dragTypeId; }
    FXTreeItem* getDraggedItem() const { return m_dragItem; }

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onDragged(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);

protected:
    FXTreeList() = default;
    void deleteTree(FXTreeItem* item);
    // Places the shown rows rowH apart, each indented by its depth, and sizes the
    // content; textRowsOnly: only rows with text widen it.
    void layoutRows(FXint rowH, bool textRowsOnly);
    // Fills the back and draws the shown rows rowH apart: their lines and boxes, then
    // each row through drawRow, at its place in the window.
    void paintRows(FXDCWindow& dc, FXint rowH);
    virtual void drawRow(FXDCWindow& dc, const FXTreeItem* item, FXint x, FXint y, FXint rowH) const;
    FXTreeItem* m_first = nullptr;
    FXTreeItem* m_last = nullptr;
    FXTreeItem* m_current = nullptr;
    FXTreeItem* m_anchor = nullptr;
    FXTreeItem* m_pressed = nullptr;
    FXTreeItem* m_dragItem = nullptr;
    bool m_armed = false;
    FXint m_indent = 12;
    FXint m_contentW = 1, m_contentH = 1;
    FXColor m_lineColor = 0;
    FXuint m_dragTypeId = 0;
};
