// What the item lists have in common, kept in one place so that they cannot drift
// apart: the text, data and state of their rows, the font and colours they take from
// the application, and, for the lists whose rows are kept by index (plain list, icon
// list), the rows with their current, anchor and selection rules. These bases have no
// meta-class of their own: nothing is ever made or looked up by their names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tarvofox/FXScrollArea.h"

class FXFont;

// The selection modes; every item list's style uses these same bits for them.
inline constexpr FXuint LIST_EXTENDEDSELECT = 0;
inline constexpr FXuint LIST_SINGLESELECT = 0x100000;
inline constexpr FXuint LIST_BROWSESELECT = 0x200000;
inline constexpr FXuint LIST_MULTIPLESELECT = 0x300000;
inline constexpr FXuint LIST_SELECTMASK = 0x300000;

// The cells of an icon-mode list's grid: `byRows` fills each row across before the next
// (the lists' COLUMNS option), otherwise each column down before the next.
struct FXGridCell {
    FXint row = 0, col = 0;
};
inline FXGridCell GridCellOf(FXint index, bool byRows, FXint ncols, FXint nrows)
{
    if (byRows) return FXGridCell{index / std::max(1, ncols), index % std::max(1, ncols)};
    return FXGridCell{index % std::max(1, nrows), index / std::max(1, nrows)};
}
// The item in a cell, as GridCellOf places them.
inline FXint GridIndexOf(FXint row, FXint col, bool byRows, FXint ncols, FXint nrows)
{
    return byRows ? row * ncols + col : col * nrows + row;
}

// The text, data and state every row of an item list keeps.
class FXItemBase : public FXObject {
public:
    const std::string& getText() const { return m_label; }
    void setText(const std::string& t)
    {
        m_label = t;
        ++m_textRevision;
    }
    // Goes up with every setText: what a row works out from its text (its wrapped
    // lines) is kept until it changes.
    std::uint32_t getTextRevision() const { return m_textRevision; }
    void* getData() const { return m_data; }
    void setData(void* d) { m_data = d; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool s) { m_selected = s; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e) { m_enabled = e; }

protected:
    FXItemBase() = default;
    FXItemBase(const std::string& text, void* data) : m_label(text), m_data(data) {}
    std::string m_label;
    std::uint32_t m_textRevision = 0;
    void* m_data = nullptr;
    bool m_selected = false;
    bool m_enabled = true;
};

class FXItemListBase : public FXScrollArea {
public:
    FXFont* getFont() const { return m_font; }
    void setFont(FXFont* f)
    {
        m_font = f;
        recalc();
    }
    FXColor getTextColor() const { return m_textColor; }
    FXColor getSelBackColor() const { return m_selBackColor; }
    FXColor getSelTextColor() const { return m_selTextColor; }

protected:
    FXItemListBase() = default;
    FXItemListBase(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h);
    // The row index travels in the message data.
    static void* indexData(FXint index) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(index)); }
    // A button release on a row: the click count's message, then the command.
    void notifyClicks(void* row, FXint clickCount);

    FXFont* m_font = nullptr;
    FXColor m_textColor = 0, m_selBackColor = 0, m_selTextColor = 0;
};

// Rows kept by index; `Item` derives from FXItemBase.
template <class Item>
class FXIndexedList : public FXItemListBase {
public:
    FXint getNumItems() const { return static_cast<FXint>(m_items.size()); }
    Item* getItem(FXint index) const
    {
        if (index < 0 || index >= getNumItems()) return nullptr;
        return m_items[static_cast<std::size_t>(index)];
    }
    FXint findItemByData(const void* data) const
    {
        for (FXint i = 0; i < getNumItems(); ++i)
            if (m_items[static_cast<std::size_t>(i)]->getData() == data) return i;
        return -1;
    }

    FXint getCurrentItem() const { return m_current; }
    // In browse mode the current row is the selection.
    void setCurrentItem(FXint index, bool notifyTarget = false)
    {
        if (index < -1 || index >= getNumItems() || index == m_current) return;
        m_current = index;
        if ((m_options & LIST_SELECTMASK) == LIST_BROWSESELECT && index >= 0) {
            killSelection(notifyTarget);
            selectItem(index, notifyTarget);
        }
        if (notifyTarget) notify(SEL_CHANGED, indexData(index));
    }
    FXint getAnchorItem() const { return m_anchor; }
    bool isItemSelected(FXint index) const
    {
        const Item* it = getItem(index);
        return it && it->isSelected();
    }
    // Single and browse modes hold one row at most.
    bool selectItem(FXint index, bool notifyTarget = false)
    {
        Item* it = getItem(index);
        if (!it || it->isSelected()) return false;
        const FXuint mode = m_options & LIST_SELECTMASK;
        if (mode == LIST_SINGLESELECT || mode == LIST_BROWSESELECT) killSelection(notifyTarget);
        it->setSelected(true);
        if (notifyTarget) notify(SEL_SELECTED, indexData(index));
        return true;
    }
    bool deselectItem(FXint index, bool notifyTarget = false)
    {
        Item* it = getItem(index);
        if (!it || !it->isSelected()) return false;
        it->setSelected(false);
        if (notifyTarget) notify(SEL_DESELECTED, indexData(index));
        return true;
    }
    bool killSelection(bool notifyTarget = false)
    {
        bool changed = false;
        for (FXint i = 0; i < getNumItems(); ++i) changed |= deselectItem(i, notifyTarget);
        return changed;
    }

protected:
    FXIndexedList() = default;
    using FXItemListBase::FXItemListBase;
    std::vector<Item*> m_items;
    FXint m_current = -1;
    FXint m_anchor = -1;
};
