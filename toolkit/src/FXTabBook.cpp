/*
 * Implements a tab book: a row or column of tabs with one page visible at a time. The book's
 * children alternate between tab and page, and the lookups and layout rest on that order, so
 * children must be added in pairs. A press on a tab sends the book an open message; the book finds
 * the tab's index, stores it as current and asks for a new layout, which then shows the chosen
 * page and hides the others.
 */
#include "tarvofox/FXTabBook.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXIcon.h"

static const FXMapEntry FXTabBookMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXTabBook::ID_OPEN_ITEM, FXTabBook::onCmdOpenItem),
};
TFX_IMPLEMENT(FXTabBook, FXPacker, FXTabBookMap, TFX_COUNT(FXTabBookMap))

FXTabBook::FXTabBook(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXPacker(p, opts, x, y, w, h, 0, 0, 0, 0, 0, 0)
{
    m_target = tgt;
    m_message = sel;
}

// A tab still waiting for its page isn't counted: 5 children make 2 tabs.
FXint FXTabBook::numTabs() const { return numChildren() / 2; }

// Pair number index starts at child index * 2. The cast gives null if that child isn't a tab, so
// callers check the result.
FXTabItem* FXTabBook::tabAt(FXint index) const { return dynamic_cast<FXTabItem*>(childAtIndex(index * 2)); }

FXWindow* FXTabBook::pageAt(FXint index) const { return childAtIndex(index * 2 + 1); }

void FXTabBook::setCurrent(FXint index, bool notifyTarget)
{
    // An index outside the tabs, or the one already current, is ignored without a layout or a
    // message.
    if (index < 0 || index >= numTabs() || index == m_current) return;
    m_current = index;
    recalc();
    if (notifyTarget) notify(SEL_COMMAND, reinterpret_cast<void*>(static_cast<std::intptr_t>(index)));
}

long FXTabBook::onCmdOpenItem(FXObject* sender, FXSelector, void*)
{
    // The tab is identified by the sender, so the message works only when a tab item sends it.
    if (auto* tab = dynamic_cast<FXTabItem*>(sender)) setCurrent(tab->indexInBook(), true);
    return 1;
}

// Runs in two passes, because each tab is stretched to the common extent and that is known only
// after looking at all of them. Top tabs 20 and 24 high and 50 and 60 wide give an extent of 24,
// tabs at x = 0 and 50, and pages from y = 24 down.
void FXTabBook::layout()
{
    const bool left = (m_options & TABBOOK_LEFTTABS) != 0;
    // A tab placed explicitly keeps its own place and size; the pages start past the
    // farthest edge of the tabs.
    const auto placed = [](const FXTabItem* t) { return (t->getLayoutHints() & LAYOUT_EXPLICIT) == LAYOUT_EXPLICIT; };
    // The depth of the tab strip: its width for tabs on the left, its height for tabs on top.
    FXint tabExtent = 0;
    for (FXint i = 0; i < numTabs(); ++i) {
        FXTabItem* t = tabAt(i);
        if (!t) continue;
        if (placed(t)) tabExtent = std::max(tabExtent, left ? t->getX() + t->getWidth() : t->getY() + t->getHeight());
        else tabExtent = std::max(tabExtent, left ? t->getDefaultWidth() : t->getDefaultHeight());
    }
    FXint pos = 0;
    for (FXint i = 0; i < numTabs(); ++i) {
        FXTabItem* t = tabAt(i);
        FXWindow* page = pageAt(i);
        // Explicitly placed tabs don't advance pos, so the remaining tabs close up as if those
        // weren't there.
        if (t && !placed(t)) {
            const FXint tw = t->getDefaultWidth(), th = t->getDefaultHeight();
            if (left) {
                t->position(0, pos, tabExtent, th);
                pos += th;
            } else {
                t->position(pos, 0, tw, tabExtent);
                pos += tw;
            }
        }
        if (page) {
            // This is where a change of the current tab becomes visible. Hidden pages are
            // positioned as well, so they already have the right size when their turn comes.
            if (i == m_current) page->show();
            else page->hide();
            if (left) page->position(tabExtent, 0, m_width - tabExtent, m_height);
            else page->position(0, tabExtent, m_width, m_height - tabExtent);
        }
    }
    m_flags &= ~FLAG_DIRTY;
}

FXint FXTabBook::getDefaultWidth()
{
    FXint tabs = 0, pages = 0;
    for (FXint i = 0; i < numTabs(); ++i) {
        if (FXTabItem* t = tabAt(i)) tabs += t->getDefaultWidth();
        if (FXWindow* p = pageAt(i)) pages = std::max(pages, p->getDefaultWidth());
    }
    return std::max(tabs, pages);
}

FXint FXTabBook::getDefaultHeight()
{
    FXint tab = 0, pages = 0;
    for (FXint i = 0; i < numTabs(); ++i) {
        if (FXTabItem* t = tabAt(i)) tab = std::max(tab, t->getDefaultHeight());
        if (FXWindow* p = pageAt(i)) pages = std::max(pages, p->getDefaultHeight());
    }
    return tab + pages;
}

static const FXMapEntry FXTabItemMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTabItem::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXTabItem::onLeftBtnPress),
};
TFX_IMPLEMENT(FXTabItem, FXLabel, FXTabItemMap, TFX_COUNT(FXTabItemMap))

FXTabItem::FXTabItem(FXTabBook* p, const std::string& text, FXIcon* icon, FXuint opts, FXint x, FXint y, FXint w,
                     FXint h)
    : FXLabel(p, text, icon, opts, x, y, w, h)
{
}

// Walks the parent's children and halves the position, matching the tab and page pairing: child 4
// is tab 2. Without a parent the result is -1.
FXint FXTabItem::indexInBook() const
{
    FXint i = 0;
    for (FXWindow* c = m_parent ? m_parent->getFirst() : nullptr; c; c = c->getNext(), ++i)
        if (c == this) return i / 2;
    return -1;
}

bool FXTabItem::isCurrent() const
{
    const auto* book = dynamic_cast<const FXTabBook*>(m_parent);
    // A tab whose parent isn't a tab book never counts as current.
    return book && book->getCurrent() == indexInBook();
}

long FXTabItem::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    const bool cur = isCurrent();
    // The active icon is used only for the current tab; if none is set, the normal icon serves
    // both states.
    FXIcon* icon = (cur && m_activeIcon) ? m_activeIcon : m_icon;
    // The background is filled only when the colour's top byte is nonzero; otherwise what lies
    // beneath stays. Tabs that aren't current take the shadow colour.
    if (m_backColor >> 24) {
        dc.setForeground(cur ? m_backColor : m_shadowColor);
        dc.fillRectangle(0, 0, m_width, m_height);
    }
    FXint tx = 0, ty = 0, ix = 0, iy = 0;
    placeLabel(m_label, icon, tx, ty, ix, iy);
    drawLabel(dc, m_label, icon, tx, ty, ix, iy, !isEnabled());
    // A tab with an active icon gets no frame, in either state.
    if (!m_activeIcon) drawFrame(dc, 0, 0, m_width, m_height);
    return 1;
}

long FXTabItem::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    // The tab's own target comes first and can prevent the switch by returning nonzero.
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    // Passing this as the sender is essential, because the book works out the index from it.
    if (m_parent) m_parent->handle(this, FXSEL(SEL_COMMAND, FXTabBook::ID_OPEN_ITEM), ptr);
    return 1;
}
