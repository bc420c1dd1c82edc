/*
 * Shows rows of text that wrap to the width of the list and so differ in height. Rows work out
 * their own line breaks and remember them, while the list keeps one height for each row and
 * derives scrolling, hit testing and painting from those heights. Methods that use the heights
 * first call getContentHeight(), which measures again when the row count, width, font or line
 * height has changed. m_posY is the scroll offset with its sign reversed, so 0 is the top and
 * negative values lie further down. Arrow presses on the scroll bar and drags past an edge move by
 * whole rows.
 */
#include "chat/FXMemoList.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "chat/MemoBox.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"

namespace {

constexpr FXint kHeaderLines = 2;
constexpr FXint kSenderColumn = 13;
constexpr FXint kTopGap = 2;
constexpr FXint kOneLineExtra = 5;
// How far beyond the list's view a line may lie and still be drawn.
constexpr FXint kDrawMargin = 64;

// Checks the class at run time, so a row placed in another kind of list falls back to the base
// height and draws nothing.
const FXMemoList* memoOf(const FXList* list)
{
    return (list && list->isKindOf(&FXMemoList::metaClass)) ? static_cast<const FXMemoList*>(list) : nullptr;
}

// The paragraphs of a label, split at line breaks (an empty label is one empty
// paragraph).
std::vector<std::string_view> paragraphs(std::string_view label)
{
    // The pieces are views into the label and last only as long as it does. A break at the very
    // end yields a final empty paragraph: "a\n" gives "a" and "".
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = label.find('\n', start);
        if (nl == std::string_view::npos) {
            out.push_back(label.substr(start));
            return out;
        }
        out.push_back(label.substr(start, nl - start));
        start = nl + 1;
    }
}

FXint scrollBarWidth(const FXList* list)
{
    // Uses the default width whether or not the bar is showing, so its appearance does not change
    // the wrapping.
    return list->verticalScrollBar() ? list->verticalScrollBar()->getDefaultWidth() : 0;
}

} // namespace

// Memo rows.

TFX_IMPLEMENT(FXListMemoItem, FXListItem, nullptr, 0)

FXListMemoItem::FXListMemoItem(const std::string& sender, const std::string& receiver, int32_t time,
                               const std::string& text)
    : FXListItem(text), m_sender(sender), m_receiver(receiver), m_time(time)
{
    // A row with a sender but no receiver carries the name in its text: "Ann" and "hi" become "Ann
    // : hi". Rows with a receiver show the sender in a header instead.
    if (m_receiver.empty() && !m_sender.empty() && m_sender != chat::kSystemSender) m_label = m_sender + " : " + text;
}

FXint FXListMemoItem::getWidth(const FXList* list) const
{
    const FXFont* font = list ? list->getFont() : nullptr;
    if (m_label.empty() || !font) return 2;
    return font->getTextWidth(m_label) + 2;
}

FXint FXListMemoItem::getHeight(const FXList* list) const
{
    const FXMemoList* memo = memoOf(list);
    const FXFont* font = list ? list->getFont() : nullptr;
    if (!memo || !font) return FXListItem::getHeight(list);
    const FXint line = memo->lineHeight();
    // With a 12 pixel font a line is 13 high, so a row with a receiver and three wrapped lines
    // takes 26 + 39 = 65.
    FXint height = m_receiver.empty() ? 0 : kHeaderLines * line;
    const FXint width = memo->wrapWidth();
    // Too narrow for one average character: count a single line instead of wrapping.
    if (width < font->getTextAverageWidth()) return height + line;
    return height + line * static_cast<FXint>(wrappedLines(memo, width).size());
}

// Returns the line breaks for a width, wrapping only when neither stored result matches. Two
// results are kept because getHeight() uses wrapWidth(), which has a lower limit, while
// drawLabel() uses the actual width. The reference is good only until another width or font makes
// this method wrap again.
const std::vector<FXListMemoItem::Line>& FXListMemoItem::wrappedLines(const FXMemoList* list, FXint width) const
{
    const FXFont* font = list->getFont();
    const FXFontService* service = fxFontService();
    const uint32_t revision = getTextRevision();
    for (Wrap& w : m_wraps)
        if (w.width == width && w.font == font && w.service == service && w.revision == revision) return w.lines;
    // Flips between slots 0 and 1, so the result written before this one survives.
    m_newerWrap ^= 1;
    Wrap& w = m_wraps[m_newerWrap];
    w = Wrap{width, font, service, revision, {}};
    // Offsets are stored rather than views. The subtraction holds because each piece points into
    // m_label, so wrapParagraph() must return parts of the text it was given and not copies.
    for (std::string_view p : paragraphs(m_label))
        for (std::string_view piece : list->wrapParagraph(p, width))
            w.lines.push_back(
                Line{static_cast<uint32_t>(piece.data() - m_label.data()), static_cast<uint32_t>(piece.size())});
    return w.lines;
}

std::string FXListMemoItem::headerText() const
{
    std::string header = m_sender;
    // Pads short names with blanks so that the times line up; a longer name is kept whole and
    // pushes its time to the right.
    if (header.size() < static_cast<size_t>(kSenderColumn)) header.resize(kSenderColumn, ' ');
    const std::time_t t = static_cast<std::time_t>(m_time);
    const std::tm* tm = std::localtime(&t);
    if (!tm) return header;
    // Twelve-hour clock: hour 0 shows as 12 with A, hour 12 as 12 with P, and 15:07 as 03:07P.
    const int hour = tm->tm_hour % 12 == 0 ? 12 : tm->tm_hour % 12;
    char when[32] = {};
    std::snprintf(when, sizeof when, "%02d/%02d/%02d %02d:%02d%c", tm->tm_year % 100, tm->tm_mon + 1, tm->tm_mday, hour,
                  tm->tm_min, tm->tm_hour < 12 ? 'A' : 'P');
    return header + when;
}

void FXListMemoItem::drawLabel(const FXMemoList* list, FXDCWindow& dc, FXint x, FXint y) const
{
    FXFont* font = list->getFont();
    const FXint line = list->lineHeight();
    if (list->wraps()) {
        const FXint width = list->getWidth() - scrollBarWidth(list);
        const std::vector<Line>& lines = wrappedLines(list, width);
        // A long row reaches far beyond the view: only its lines near the clip are
        // drawn (with room for an icon reaching over a line's top or bottom).
        const FXRectangle clip = dc.getClipInWindow();
        const FXint top = clip.y - kDrawMargin, bottom = clip.y + clip.h + kDrawMargin;
        // Skips whole lines above the margin. With lines of 13, y at -1000 and the clip at 0, top
        // is -64 and first is 934 / 13 = 71, so drawing starts at -75, just above the margin. The
        // lower limit of 1 prevents a division by zero.
        const FXint first = y + kTopGap >= top ? 0 : (top - y - kTopGap) / std::max(line, 1);
        FXint ty = y + kTopGap + first * line;
        const std::string_view label = m_label;
        for (size_t i = static_cast<size_t>(first); i < lines.size() && ty < bottom; ++i, ty += line)
            dc.drawText(x, ty, label.substr(lines[i].start, lines[i].length));
        return;
    }
    const FXint fh = font->getFontHeight();
    // The font height cancels out, which puts the text 4 pixels below y.
    dc.drawText(x, y + (fh + kOneLineExtra - fh) / 2 + kTopGap, m_label);
}

void FXListMemoItem::draw(const FXList* list, FXDCWindow& dc, FXint x, FXint y, FXint, FXint) const
{
    const FXMemoList* memo = memoOf(list);
    if (!memo || !memo->getFont()) return;
    dc.setFont(memo->getFont());
    // A colour of 0 means the row has none of its own and takes the list's.
    const FXColor colour = m_colour != 0 ? m_colour : memo->getTextColor();
    dc.setForeground(colour);
    FXint top = y;
    if (!m_receiver.empty()) {
        dc.drawText(x + 1, top + kTopGap, headerText());
        // The header takes the same two lines that getHeight() reserves for it.
        top += kHeaderLines * memo->lineHeight();
    }
    drawLabel(memo, dc, x + 1, top);
}

TFX_IMPLEMENT(SorvikListMemoItem, FXListMemoItem, nullptr, 0)

SorvikListMemoItem::SorvikListMemoItem(const chat::UMemo& record, FXColor colour)
    : FXListMemoItem(record.sender.value_or(""), record.receiver.value_or(""), record.time, record.text.value_or("")),
      m_rowColour(colour)
{
}

// Without sender and receiver the text gets neither a name in front nor room for a header.
SorvikListMemoItem::SorvikListMemoItem(const std::string& text, FXColor colour)
    : FXListMemoItem("", "", 0, text), m_rowColour(colour)
{
}

void SorvikListMemoItem::draw(const FXList* list, FXDCWindow& dc, FXint x, FXint y, FXint, FXint) const
{
    const FXMemoList* memo = memoOf(list);
    if (!memo || !memo->getFont()) return;
    dc.setFont(memo->getFont());
    const FXApp* app = memo->getApp();
    // A disabled row is drawn in the application's shadow colour.
    dc.setForeground(m_enabled ? m_rowColour : (app ? app->getShadowColor() : m_rowColour));
    drawLabel(memo, dc, x + 1, y);
}

// The list.

static const FXMapEntry FXMemoListMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXMemoList::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXMemoList::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXMemoList::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_MOTION, 0, FXMemoList::onMotion),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, FXScrollArea::ID_VSCROLLED_BAR, FXMemoList::onBarPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, FXScrollArea::ID_VSCROLLED_BAR, FXMemoList::onBarRelease),
    TFX_MAPFUNC(SEL_TIMEOUT, FXMemoList::ID_STEP_UP, FXMemoList::onStepTimer),
    TFX_MAPFUNC(SEL_TIMEOUT, FXMemoList::ID_STEP_DOWN, FXMemoList::onStepTimer),
};
TFX_IMPLEMENT(FXMemoList, FXList, FXMemoListMap, TFX_COUNT(FXMemoListMap))

FXMemoList::FXMemoList(FXComposite* p, FXint visibleRows, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                       FXint w, FXint h, bool passive, FXuint optionBits)
    // Wrapping rows never need the sideways scroll bar, whose option shares these bits.
    : FXList(p, tgt, sel, (opts & MEMOLIST_WRAP) == MEMOLIST_WRAP ? ((opts & ~MEMOLIST_WRAP) | HSCROLLER_NEVER) : opts,
             x, y, w, h),
      m_passive(passive), m_wrap((opts & MEMOLIST_WRAP) == MEMOLIST_WRAP), m_memoOptions(optionBits),
      m_visibleRows(visibleRows)
{
    // The scroll area's bars already send to the list; a passive list keeps it so.
    m_vbar->setTarget(this);
}

// A repeat timer still waiting would otherwise fire for a list that no longer exists.
FXMemoList::~FXMemoList() { stopRepeat(); }

FXint FXMemoList::lineHeight() const { return (m_font ? m_font->getFontHeight() : 0) + 1; }

FXint FXMemoList::wrapWidth() const { return std::max(m_width, kMinWrapWidth) - scrollBarWidth(this); }

// Splits one paragraph into pieces that fit the width, breaking at blanks or beside wide
// characters where it can. If five letters fit, "aaa bbb" overflows at the second b, goes back to
// the break after the blank, and yields "aaa " and "bbb". The pieces join up to the whole
// paragraph again, since blanks at a break stay with the line before it.
std::vector<std::string_view> FXMemoList::wrapParagraph(std::string_view paragraph, FXint width) const
{
    std::vector<std::string_view> pieces;
    const char* text = paragraph.data();
    const FXint length = static_cast<FXint>(paragraph.size());
    if (!m_font || m_font->getTextWidth(text, length) <= width) {
        pieces.push_back(paragraph);
        return pieces;
    }
    FXint start = 0;
    while (start < length) {
        FXint end = start;
        FXint used = 0;
        // The last place inside the piece where a line may end, 0 for none yet.
        FXint lastBreak = 0;
        bool previousWide = false;
        while (end < length) {
            const FXint next = m_font->nextChar(text, length, end);
            // A character of more than one byte (a double-byte character, an icon)
            // stands alone: a line may end before or after it, as after a space.
            const bool wide = next - end > 1;
            if (end > start && (wide || previousWide || text[end - 1] == ' ' || text[end] == ' ')) lastBreak = end;
            const FXint w = m_font->getTextWidth(text + end, next - end);
            // The first character of a piece is accepted even when it is wider than the line;
            // otherwise the outer loop would never move on.
            if (end > start && used + w > width) break;
            used += w;
            previousWide = wide;
            end = next;
        }
        if (end < length) {
            // Cut where a word ends; a word longer than the line is cut where it fills it.
            if (lastBreak > start) end = lastBreak;
            while (end < length && text[end] == ' ') ++end;
        }
        pieces.push_back(paragraph.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
        start = end;
    }
    return pieces;
}

void FXMemoList::measureRows()
{
    m_heights.resize(m_items.size());
    m_contentHeight = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_heights[i] = m_items[i]->getHeight(this);
        m_contentHeight += m_heights[i];
    }
    // Remembered so that measured() can tell when these heights are out of date.
    m_measuredWidth = m_width;
    m_measuredFont = m_font;
    m_measuredLine = lineHeight();
}

bool FXMemoList::measured() const
{
    // Compares sizes and metrics, not the rows' texts. A row whose text changes in place is
    // measured again by layout().
    return m_heights.size() == m_items.size() && m_measuredWidth == m_width && m_measuredFont == m_font &&
           m_measuredLine == lineHeight();
}

FXint FXMemoList::insertItem(FXint index, FXListItem* item)
{
    // Measured before the row goes in, so that the heights still match the rows.
    const bool keep = item && measured();
    const FXint at = FXList::insertItem(index, item);
    // The size test ensures that a height is added only if it is really missing, for instance not
    // after the base class has caused a new measurement itself.
    if (keep && at >= 0 && m_heights.size() + 1 == m_items.size()) {
        const FXint h = item->getHeight(this);
        m_heights.insert(m_heights.begin() + at, h);
        m_contentHeight += h;
    }
    return at;
}

void FXMemoList::removeItem(FXint index)
{
    // The height is taken out while the index still refers to the same row in both lists.
    if (index >= 0 && index < getNumItems() && measured()) {
        m_contentHeight -= m_heights[static_cast<size_t>(index)];
        m_heights.erase(m_heights.begin() + index);
    }
    FXList::removeItem(index);
}

void FXMemoList::clearItems()
{
    FXList::clearItems();
    m_heights.clear();
    m_contentHeight = 0;
}

FXint FXMemoList::getContentHeight()
{
    if (!measured()) measureRows();
    return m_contentHeight;
}

// A wrapping list reports a width of 1, so its content never asks for sideways scrolling.
FXint FXMemoList::getContentWidth() { return m_wrap ? 1 : FXList::getContentWidth(); }

void FXMemoList::layout()
{
    // Every row afresh: the font's metrics may have changed with the font service
    // since the rows came in (each row wraps again only then, or when the width has
    // changed).
    measureRows();
    FXList::layout();
    // Comes after the base layout, because the scroll position depends on the final view and
    // content sizes.
    if (m_memoOptions & MEMOLIST_SHOW_LAST) scrollToEnd();
    update();
}

// Here n counts from 1 and is clamped to the existing rows, whereas rowTop() counts from 0. An
// empty list gives 0.
FXint FXMemoList::rowHeight(FXint n)
{
    getContentHeight();
    if (m_heights.empty()) return 0;
    n = std::clamp(n, 1, static_cast<FXint>(m_heights.size()));
    return m_heights[static_cast<size_t>(n - 1)];
}

FXint FXMemoList::rowTop(FXint index)
{
    getContentHeight();
    FXint top = 0;
    for (FXint i = 0; i < index && i < static_cast<FXint>(m_heights.size()); ++i)
        top += m_heights[static_cast<size_t>(i)];
    return top;
}

// Takes a position in the content, not in the window. With heights 20 and 30, y 19 is row 0, y 20
// is row 1, and y 50 is past the end and gives -1.
FXint FXMemoList::rowAtContentY(FXint y)
{
    getContentHeight();
    if (y < 0) return -1;
    FXint top = 0;
    for (size_t i = 0; i < m_heights.size(); ++i) {
        if (y < top + m_heights[i]) return static_cast<FXint>(i);
        top += m_heights[i];
    }
    return -1;
}

void FXMemoList::makeRowVisible(FXint index)
{
    if (index < 0 || index >= getNumItems()) return;
    // Pending layout is done first, since both the row positions and the view height may change
    // with it.
    if (needsLayout()) layout();
    const FXint top = rowTop(index);
    const FXint bottom = top + m_heights[static_cast<size_t>(index)];
    const FXint view = getViewportHeight();
    FXint pos = -m_posY;
    // Scrolls no further than needed. A row from 100 to 130 in a view of 80 at position 0 moves
    // the view to 50; a row already in view moves nothing.
    if (top < pos) pos = top;
    else if (bottom > pos + view) pos = bottom - view;
    setPosition(m_posX, -pos);
}

// In an empty list the index is -1, which makeRowVisible() ignores.
void FXMemoList::scrollToEnd() { makeRowVisible(getNumItems() - 1); }

// Moves the view's top to the nearest row start above it and tells whether there is more above.
// With heights 20, 30 and 40, position 60 goes to 50, and 50 goes to 20.
bool FXMemoList::stepUp()
{
    getContentHeight();
    const FXint pos = -m_posY;
    FXint rest = pos;
    FXint top = 0;
    for (FXint h : m_heights) {
        if (rest - h <= 0) break;
        rest -= h;
        top += h;
    }
    setPosition(m_posX, -top);
    return -m_posY > 0;
}

// Lines the view's bottom up with a row's end and tells whether there is more below. With heights
// 20, 30 and 40 and a view of 40, position 0 goes to 10; the bottom is then exactly at 50, so the
// next step takes in the last row, reaches 50 and returns false.
bool FXMemoList::stepDown()
{
    const FXint total = getContentHeight();
    const FXint page = getViewportHeight();
    const FXint bottom = -m_posY + page;
    FXint end = 0;
    size_t i = 0;
    for (; i < m_heights.size(); ++i) {
        end += m_heights[i];
        if (bottom <= end) break;
    }
    // An edge exactly at a row's end takes the following row into view.
    if (i < m_heights.size() && bottom == end && i + 1 < m_heights.size()) end += m_heights[i + 1];
    const FXint target = std::min(end, total) - page;
    // Content shorter than the view would give a negative target, so the list stays at the top.
    setPosition(m_posX, -std::max(target, 0));
    return -m_posY < total - page;
}

void FXMemoList::stopRepeat()
{
    if (!m_app) return;
    m_app->removeTimeout(this, ID_STEP_UP);
    m_app->removeTimeout(this, ID_STEP_DOWN);
}

long FXMemoList::onBarPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev) return 0;
    // The bar's two ends, one bar width long, are its arrows.
    const FXint arrow = m_vbar->getWidth();
    FXuint id = 0;
    if (ev->win_y < arrow) id = ID_STEP_UP;
    else if (ev->win_y >= m_vbar->getHeight() - arrow) id = ID_STEP_DOWN;
    else return 0;
    // Clears an earlier repeat first, so that two timers never run side by side.
    stopRepeat();
    const bool more = id == ID_STEP_UP ? stepUp() : stepDown();
    // The first step happens at once, and the timer is started only if there is further to go.
    if (more && m_app) m_app->addTimeout(kRepeatDelay, this, id);
    return 1;
}

long FXMemoList::onBarRelease(FXObject*, FXSelector, void*)
{
    stopRepeat();
    return 0;
}

long FXMemoList::onStepTimer(FXObject*, FXSelector sel, void*)
{
    const FXuint id = FXSELID(sel);
    const bool more = id == ID_STEP_UP ? stepUp() : stepDown();
    // Starts the timer anew for each step, so the repeat ends by itself at either end of the list,
    // or when onBarRelease() removes it.
    if (more && m_app) m_app->addTimeout(kRepeatDelay, this, id);
    return 1;
}

long FXMemoList::onPaint(FXObject*, FXSelector, void* ptr)
{
    FXDCWindow dc(this);
    dc.setForeground(m_backColor);
    dc.fillRectangle(0, 0, m_width, m_height);
    dc.setClipRectangle(0, 0, m_viewW, m_viewH);
    // Brings m_heights up to date; the loop below indexes it by row.
    getContentHeight();
    const auto* ev = static_cast<const FXEvent*>(ptr);
    const FXint areaTop = ev ? ev->rect.y : 0;
    const FXint areaBottom = ev ? ev->rect.y + ev->rect.h : m_viewH;
    const FXint line = lineHeight();
    FXint y = m_posY;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const FXint h = m_heights[i];
        if (y + h <= areaTop) {
            y += h;
            continue;
        }
        // The cast is unchecked, so each row added to this list must be an FXListMemoItem.
        const FXListMemoItem* item = static_cast<const FXListMemoItem*>(m_items[i]);
        if (item->isSelected()) {
            dc.setForeground(m_selBackColor);
            // The selection band is one line high, even behind a row of several lines.
            dc.fillRectangle(m_posX, y, m_viewW, line);
        }
        item->draw(this, dc, m_posX, y, m_viewW, h);
        y += h;
        if (y >= areaBottom) break;
    }
    return 1;
}

long FXMemoList::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    if (m_passive) return 1;
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    setFocus();
    // The target sees the press first and can claim it by returning nonzero, in which case nothing
    // is selected.
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    // A press on the scroll bar's side or below the last row counts as no row.
    const FXint index = ev->win_x < m_viewW ? rowAtContentY(ev->win_y - m_posY) : -1;
    m_pressed = index;
    if (index < 0) return 1;
    if (!m_items[static_cast<size_t>(index)]->isEnabled()) return 1;
    setCurrentItem(index, true);
    clickSelect(index, ev->state);
    // Without this option the anchor is not set here, and onMotion() extends a selection only from
    // a valid anchor.
    if (m_memoOptions & MEMOLIST_KEEP_ANCHOR) m_memoAnchor = m_memoExtent = index;
    makeRowVisible(index);
    m_dragging = true;
    grab();
    return 1;
}

long FXMemoList::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    if (m_passive) return 1;
    const auto* ev = static_cast<const FXEvent*>(ptr);
    // The grab and the drag end before the early returns, so a list disabled in the middle of a
    // drag does not stay stuck in it.
    ungrab();
    m_dragging = false;
    if (!isEnabled() || !ev) return 0;
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    // The click belongs to the row that was pressed, even if the pointer has since moved to
    // another one.
    const FXint index = m_pressed;
    m_pressed = -1;
    if (index < 0) return 1;
    makeRowVisible(m_current);
    notifyClicks(indexData(index), ev->click_count);
    return 1;
}

long FXMemoList::onMotion(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (m_passive || !m_dragging || !ev) return 0;
    // Dragging past an edge scrolls that way a row at a time.
    if (ev->win_y < 0) stepUp();
    else if (ev->win_y >= m_viewH) stepDown();
    // The pointer is held within the view, so beyond an edge the drag picks the row at that edge.
    const FXint index = rowAtContentY(std::clamp(ev->win_y, 0, std::max(m_viewH - 1, 0)) - m_posY);
    if (index < 0 || index == m_current) return 1;
    setCurrentItem(index, true);
    if ((m_options & LIST_SELECTMASK) == LIST_EXTENDEDSELECT && m_memoAnchor >= 0) {
        // The range is built anew on each move, so it shrinks when the pointer comes back: anchor
        // 5 and row 2 select 2 to 5, then row 4 selects only 4 and 5.
        killSelection(true);
        for (FXint i = std::min(m_memoAnchor, index); i <= std::max(m_memoAnchor, index); ++i) selectItem(i, true);
        m_memoExtent = index;
    }
    return 1;
}
