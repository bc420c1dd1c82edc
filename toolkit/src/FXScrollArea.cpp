/*
 * Implements a scroll bar and a container that scrolls its content with two such bars. The bar
 * keeps a position from 0 to range minus page and maps it to thumb pixels and back; user moves
 * travel to the target as SEL_CHANGED, with SEL_COMMAND closing a drag. The container is the
 * target of its own bars and stores the content offset as zero or negative numbers, the bars'
 * values with the sign turned. Its layout must give the bars their range and page before the
 * offset is applied, since the bars clamp against them.
 */
#include "tarvofox/FXScrollArea.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"

namespace {
constexpr FXint kBarWidth = 15;
constexpr FXint kMinThumb = 8;
} // namespace

static const FXMapEntry FXScrollBarMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXScrollBar::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXScrollBar::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXScrollBar::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_MOTION, 0, FXScrollBar::onMotion),
    TFX_MAPFUNC(SEL_MOUSEWHEEL, 0, FXScrollBar::onMouseWheel),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SETINTVALUE, FXScrollBar::onCmdSetIntValue),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_GETINTVALUE, FXScrollBar::onCmdGetIntValue),
};
TFX_IMPLEMENT(FXScrollBar, FXWindow, FXScrollBarMap, TFX_COUNT(FXScrollBarMap))

FXScrollBar::FXScrollBar(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXWindow(p, opts, x, y, w, h)
{
    m_target = tgt;
    m_message = sel;
    m_trackColor = m_app ? m_app->getHiliteColor() : 0;
    m_thumbColor = m_app ? m_app->getBaseColor() : 0;
}

FXint FXScrollBar::getDefaultWidth() { return isHorizontal() ? kBarWidth * 2 : kBarWidth; }
FXint FXScrollBar::getDefaultHeight() { return isHorizontal() ? kBarWidth : kBarWidth * 2; }

// A negative range counts as 0. The position is set again because a smaller range can leave the
// old one past the new end.
void FXScrollBar::setRange(FXint r)
{
    m_range = std::max(r, 0);
    setPosition(m_pos);
}

// The page is kept at 1 or more, even for an empty viewport, so a click beside the thumb still has
// a step to move by.
void FXScrollBar::setPage(FXint p)
{
    m_page = std::max(p, 1);
    setPosition(m_pos);
}

// Clamps without telling the target, so owners can sync the bar freely. With range 1000 and page
// 200 the highest position is 800; when the page covers the range, only 0 is left.
void FXScrollBar::setPosition(FXint p) { m_pos = std::clamp(p, 0, std::max(0, m_range - m_page)); }

// Turns range, page and position into thumb pixels along the bar's axis. Track 200, range 1000,
// page 200 and position 400 give a length of 40, a travel of 160 and a start of 160 * 400 / 800 =
// 80.
void FXScrollBar::thumb(FXint& start, FXint& length) const
{
    const FXint track = isHorizontal() ? m_width : m_height;
    // Everything fits: the thumb fills the track. Returning here also keeps maxPos above zero for
    // the division below.
    if (m_range <= m_page || m_range <= 0) {
        start = 0;
        length = track;
        return;
    }
    // The product is taken in 64 bits because track times page can exceed an FXint. The minimum
    // keeps the thumb large enough to grab in long ranges, and the next line stops that minimum
    // from outgrowing a very short track.
    length = std::max<FXint>(kMinThumb, static_cast<FXint>(static_cast<std::int64_t>(track) * m_page / m_range));
    length = std::min(length, track);
    const FXint travel = track - length;
    const FXint maxPos = m_range - m_page;
    start = static_cast<FXint>(static_cast<std::int64_t>(travel) * m_pos / maxPos);
}

// Compares the position after clamping, so a move against either end sends nothing. The new
// position travels in the pointer argument itself, not as an address.
void FXScrollBar::moveTo(FXint pos, bool notifyTarget)
{
    const FXint old = m_pos;
    setPosition(pos);
    if (notifyTarget && m_pos != old) notify(SEL_CHANGED, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_pos)));
}

long FXScrollBar::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    dc.setForeground(m_trackColor);
    dc.fillRectangle(0, 0, m_width, m_height);
    FXint s = 0, l = 0;
    thumb(s, l);
    dc.setForeground(m_thumbColor);
    if (isHorizontal()) dc.fillRectangle(s, 0, l, m_height);
    else dc.fillRectangle(0, s, m_width, l);
    return 1;
}

long FXScrollBar::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    // The target sees the press first; a nonzero answer means it was consumed and neither paging
    // nor dragging starts.
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    FXint s = 0, l = 0;
    thumb(s, l);
    const FXint at = isHorizontal() ? ev->win_x : ev->win_y;
    if (at < s) {
        moveTo(m_pos - m_page, true);
    } else if (at >= s + l) {
        moveTo(m_pos + m_page, true);
    } else {
        m_dragging = true;
        // Remembers where inside the thumb the press landed, so the thumb doesn't jump to put its
        // edge under the pointer on the first motion.
        m_dragOffset = at - s;
        grab();
    }
    return 1;
}

long FXScrollBar::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    // The drag state is saved and cleared before any target code runs; the saved value decides
    // whether a final SEL_COMMAND follows.
    const bool was = m_dragging;
    m_dragging = false;
    ungrab();
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    if (was) notify(SEL_COMMAND, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_pos)));
    return 1;
}

long FXScrollBar::onMotion(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!m_dragging || !ev) return notify(SEL_MOTION, ptr);
    FXint s = 0, l = 0;
    thumb(s, l);
    const FXint track = isHorizontal() ? m_width : m_height;
    const FXint travel = track - l;
    const FXint at = (isHorizontal() ? ev->win_x : ev->win_y) - m_dragOffset;
    // No travel means the thumb fills the track, so there is nothing to drag and nothing to divide
    // by.
    if (travel <= 0) return 1;
    // The reverse of the mapping in thumb(): with travel 160 and a highest position of 800, pixel
    // 80 gives 80 * 800 / 160 = 400. Clamping the pixel first lets the pointer leave the track
    // without overshooting.
    moveTo(static_cast<FXint>(static_cast<std::int64_t>(std::clamp(at, 0, travel)) * (m_range - m_page) / travel),
           true);
    return 1;
}

long FXScrollBar::onMouseWheel(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    // Integer division drops anything short of a full 120. A code of 240 gives 2 steps, which
    // lowers the position by 6 lines; negative codes raise it.
    const FXint steps = static_cast<FXint>(ev->code) / 120;
    moveTo(m_pos - steps * 3 * m_line, true);
    return 1;
}

long FXScrollBar::onCmdSetIntValue(FXObject*, FXSelector, void* ptr)
{
    // Here ptr is the address of an FXint, unlike in the bar's own notifications. A null pointer
    // changes nothing but still counts as handled.
    if (ptr) setPosition(*static_cast<const FXint*>(ptr));
    return 1;
}

long FXScrollBar::onCmdGetIntValue(FXObject*, FXSelector, void* ptr)
{
    if (ptr) *static_cast<FXint*>(ptr) = m_pos;
    return 1;
}

// Scroll area.

static const FXMapEntry FXScrollAreaMap[] = {
    TFX_MAPFUNC(SEL_CHANGED, FXScrollArea::ID_VSCROLLED_BAR, FXScrollArea::onVScroll),
    TFX_MAPFUNC(SEL_COMMAND, FXScrollArea::ID_VSCROLLED_BAR, FXScrollArea::onVScroll),
    TFX_MAPFUNC(SEL_CHANGED, FXScrollArea::ID_HSCROLLED_BAR, FXScrollArea::onHScroll),
    TFX_MAPFUNC(SEL_COMMAND, FXScrollArea::ID_HSCROLLED_BAR, FXScrollArea::onHScroll),
    TFX_MAPFUNC(SEL_MOUSEWHEEL, 0, FXScrollArea::onMouseWheel),
};
TFX_IMPLEMENT(FXScrollArea, FXComposite, FXScrollAreaMap, TFX_COUNT(FXScrollAreaMap))

FXScrollArea::FXScrollArea(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXComposite(p, opts, x, y, w, h)
{
    // The container is parent and target at once; the selector IDs tell the message map which bar
    // is speaking.
    m_vbar = new FXScrollBar(this, this, ID_VSCROLLED_BAR, SCROLLBAR_VERTICAL);
    m_hbar = new FXScrollBar(this, this, ID_HSCROLLED_BAR, SCROLLBAR_HORIZONTAL);
    m_backColor = m_app ? m_app->getBackColor() : 0;
}

FXScrollArea::~FXScrollArea() = default;

FXint FXScrollArea::getContentWidth() { return 1; }
FXint FXScrollArea::getContentHeight() { return 1; }
// Until layout() has recorded a positive viewport size, the full widget size stands in.
FXint FXScrollArea::getViewportWidth() { return m_viewW > 0 ? m_viewW : m_width; }
FXint FXScrollArea::getViewportHeight() { return m_viewH > 0 ? m_viewH : m_height; }
FXint FXScrollArea::getDefaultWidth() { return kBarWidth * 2; }
FXint FXScrollArea::getDefaultHeight() { return kBarWidth * 2; }

// Decides which bars are needed, then sizes the viewport, the bars and the offset to match. Each
// bar takes room from the other axis, so one bar can make the other necessary.
void FXScrollArea::layout()
{
    const FXint cw = getContentWidth(), ch = getContentHeight();
    FXint vw = m_width, vh = m_height;
    bool needV = !(m_options & VSCROLLER_NEVER) && ((m_options & VSCROLLER_ALWAYS) || ch > vh);
    bool needH = !(m_options & HSCROLLER_NEVER) && ((m_options & HSCROLLER_ALWAYS) || cw > vw);
    if (needV) vw -= kBarWidth;
    // Checked again with the narrowed width. In a 100 by 100 widget, content 95 wide and 120 high
    // needs the vertical bar, which leaves 85 columns, so the horizontal bar is needed too.
    if (!needH && !(m_options & HSCROLLER_NEVER) && cw > vw) needH = true;
    if (needH) vh -= kBarWidth;
    // The same knock-on effect the other way: content 120 wide and 95 high gets the horizontal bar
    // first, and the remaining 85 rows then call for the vertical one.
    if (!needV && !(m_options & VSCROLLER_NEVER) && ch > vh) {
        needV = true;
        vw -= kBarWidth;
    }
    m_viewW = std::max(vw, 0);
    m_viewH = std::max(vh, 0);
    m_vbar->setRange(ch);
    m_vbar->setPage(m_viewH);
    m_hbar->setRange(cw);
    m_hbar->setPage(m_viewW);
    if (needV) {
        m_vbar->position(m_width - kBarWidth, 0, kBarWidth, m_viewH);
        m_vbar->show();
    } else {
        m_vbar->hide();
    }
    if (needH) {
        m_hbar->position(0, m_height - kBarWidth, m_viewW, kBarWidth);
        m_hbar->show();
    } else {
        m_hbar->hide();
    }
    // Clamps the old offset to the new limits, and rewrites the bar positions that setRange() and
    // setPage() may have shifted on the way.
    setPosition(m_posX, m_posY);
    m_flags &= ~FLAG_DIRTY;
}

void FXScrollArea::setScrollStyle(FXuint style)
{
    const FXuint old = m_options;
    // Only the scroller bits are taken from style; the other options stay as they are.
    m_options = (m_options & ~SCROLLERS_MASK) | (style & SCROLLERS_MASK);
    if (old != m_options) recalc();
}

void FXScrollArea::setPosition(FXint x, FXint y)
{
    // The lowest offset brings the content's far edge to the viewport's. Viewport 85 and content
    // 120 give -35, so a request for -50 becomes -35 and the bar shows 35. Content smaller than
    // the viewport stays at 0.
    const FXint minX = std::min(0, getViewportWidth() - getContentWidth());
    const FXint minY = std::min(0, getViewportHeight() - getContentHeight());
    x = std::clamp(x, minX, 0);
    y = std::clamp(y, minY, 0);
    // The bars are updated silently, so a scroll message coming from a bar doesn't loop back here.
    m_vbar->setPosition(-y);
    m_hbar->setPosition(-x);
    if (x != m_posX || y != m_posY) moveContents(x, y);
}

void FXScrollArea::moveContents(FXint x, FXint y)
{
    m_posX = x;
    m_posY = y;
}

void FXScrollArea::makeVisible(FXint x, FXint y, FXint w, FXint h)
{
    FXint px = m_posX, py = m_posY;
    const FXint vw = getViewportWidth(), vh = getViewportHeight();
    // The far edge is handled first and the near edge second, so a rectangle larger than the
    // viewport ends up with its start visible. With a viewport of 100, x 150 and w 30 move the
    // offset from 0 to -80.
    if (px + x + w > vw) px = vw - x - w;
    if (px + x < 0) px = -x;
    if (py + y + h > vh) py = vh - y - h;
    if (py + y < 0) py = -y;
    setPosition(px, py);
}

long FXScrollArea::onVScroll(FXObject*, FXSelector, void* ptr)
{
    // The pointer holds the bar's position as a number. The SEL_COMMAND after a drag normally
    // repeats the last value, and setPosition() then skips moveContents().
    setPosition(m_posX, -static_cast<FXint>(reinterpret_cast<std::intptr_t>(ptr)));
    return 1;
}

long FXScrollArea::onHScroll(FXObject*, FXSelector, void* ptr)
{
    setPosition(-static_cast<FXint>(reinterpret_cast<std::intptr_t>(ptr)), m_posY);
    return 1;
}

long FXScrollArea::onMouseWheel(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    const FXint steps = static_cast<FXint>(ev->code) / 120;
    // Added rather than subtracted, because the offset runs from zero downwards: a positive step
    // brings it nearer to 0, the top of the content.
    setPosition(m_posX, m_posY + steps * 3 * m_vbar->getLine());
    return 1;
}
