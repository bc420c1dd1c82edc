/*
 * Shows and edits text of several rows held as one byte string. m_rows lists the byte offset at
 * which each row starts; reflow rebuilds it from the text, the line breaks and, with word wrap,
 * the viewport width. Painting, hit testing and cursor movement read positions through that table,
 * so an edit passes through textChanged before the target is told of it. Key presses are turned
 * into insert commands sent to the widget itself, or into direct removals and cursor moves. The
 * rich variant adds icon codes, which count as a single character when stepping through the text.
 */
#include "tarvofox/FXText.h"

#include <algorithm>
#include <cstring>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDrawTable.h"
#include "tarvofox/FXFont.h"

static const FXMapEntry FXTextMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXText::onPaint),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXText::onKeyPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXText::onLeftBtnPress),
    TFX_MAPFUNC(SEL_FOCUSIN, 0, FXText::onFocusIn),
    TFX_MAPFUNC(SEL_FOCUSOUT, 0, FXText::onFocusOut),
    TFX_MAPFUNC(SEL_IME_COMPOSITION, 0, FXText::onComposition),
    TFX_MAPFUNC(SEL_COMMAND, FXText::ID_INSERT_STRING, FXText::onCmdInsertString),
    TFX_MAPFUNC(SEL_COMMAND, FXText::ID_INSERT_NEWLINE, FXText::onCmdInsertNewline),
    TFX_MAPFUNC(SEL_COMMAND, FXText::ID_APPEND_TEXT, FXText::onCmdAppendText),
    TFX_MAPFUNC(SEL_COMMAND, FXText::ID_REMOVE_FIRST_LINE, FXText::onCmdRemoveFirstLine),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SETSTRINGVALUE, FXText::onCmdSetStringValue),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_GETSTRINGVALUE, FXText::onCmdGetStringValue),
};
TFX_IMPLEMENT(FXText, FXScrollArea, FXTextMap, TFX_COUNT(FXTextMap))

FXText::FXText(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXScrollArea(p, opts, x, y, w, h)
{
    m_target = tgt;
    m_message = sel;
    m_font = m_app ? m_app->getNormalFont() : nullptr;
    m_textColor = m_app ? m_app->getForeColor() : 0;
    // Even an empty text has one row, starting at 0. positionAt clamps to the last row and needs
    // at least one to exist.
    m_rows.push_back(0);
}

FXText::~FXText()
{
    // onFocusIn switched the view's keyboard off; going away with the focus must switch it on
    // again.
    if (hasFocus()) fxSetViewKeyboard(true);
}

FXint FXText::getLineHeight() const { return (m_font ? m_font->getFontHeight() : 12) + m_lineSpacing; }

FXint FXText::nextChar(FXint pos) const
{
    const FXint n = getLength();
    if (pos >= n) return n;
    // The font decides how far a character reaches, so a font with longer codes can step over them
    // whole. Without a font the plain character rule applies.
    return m_font ? m_font->nextChar(m_text.data(), n, pos) : fxCharNext(m_text.data(), n, pos);
}

// Finds the character before pos by walking forward from a known boundary, because the bytes
// cannot be read backwards reliably. When pos is itself a row start, the walk begins one row
// higher: in "ab\ncd" the rows start at 0 and 3, so prevChar(3) walks 0, 1, 2 and returns 2, the
// line break.
FXint FXText::prevChar(FXint pos) const
{
    if (pos <= 0) return 0;
    FXint p = rowStart(rowOf(pos));
    if (p >= pos) p = rowStart(std::max(0, rowOf(pos) - 1));
    FXint prev = p;
    while (p < pos) {
        prev = p;
        const FXint q = nextChar(p);
        // A step that gains nothing would loop for ever.
        if (q <= p) break;
        p = q;
    }
    return prev;
}

FXint FXText::textWidth(FXint from, FXint to) const
{
    if (!m_font || to <= from) return 0;
    return m_font->getTextWidth(m_text.data() + from, to - from);
}

// Rows outside the table are allowed: below 0 gives the text's start, past the last gives its
// length.
FXint FXText::rowStart(FXint row) const
{
    if (row < 0) return 0;
    if (row >= getNumRows()) return getLength();
    return m_rows[static_cast<std::size_t>(row)];
}

FXint FXText::rowEnd(FXint row) const
{
    // The end of the row's text, before its line break.
    FXint end = row + 1 < getNumRows() ? m_rows[static_cast<std::size_t>(row + 1)] : getLength();
    // Only a row ended by a line break loses a byte; a wrapped row runs right up to the next row's
    // start. In "ab\ncd" row 0 ends at 2, not 3. The test against the row's start keeps an empty
    // last row from stepping back over the break of the row above.
    if (end > rowStart(row) && end <= getLength() && m_text[static_cast<std::size_t>(end - 1)] == '\n') --end;
    return end;
}

// Searches for the first row start greater than pos and takes the row before it. The table must
// therefore stay in ascending order. With starts 0 and 3, position 2 is in row 0 and position 3 in
// row 1, so a position on a wrap boundary belongs to the lower row.
FXint FXText::rowOf(FXint pos) const
{
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), pos);
    return std::max<FXint>(0, static_cast<FXint>(it - m_rows.begin()) - 1);
}

// Fills rows greedily. If five characters of equal width fit, "ab cdef" overflows at 'e'; the last
// break is 3, after the space, so the second row starts at 3 and 'e' is measured again against
// "cd" alone.
void FXText::reflow()
{
    m_rows.assign(1, 0);
    const FXint n = getLength();
    const bool wrap = (m_options & TEXT_WORDWRAP) && m_font;
    const FXint limit = getViewportWidth() - m_marginLeft - 2;
    FXint lineStart = 0;
    // The last place after the row's start where the row may end: after a space, or
    // before or after a character of more than one byte (a double-byte character or an
    // icon stands alone, as a word does). 0 while there is none.
    FXint lastBreak = 0;
    for (FXint p = 0; p < n;) {
        const char c = m_text[static_cast<std::size_t>(p)];
        if (c == '\n') {
            ++p;
            m_rows.push_back(p);
            lineStart = p;
            lastBreak = 0;
            continue;
        }
        const FXint q = nextChar(p);
        const bool wide = q - p > 1;
        // A wide character may also start a row, so the place before it counts as a break even
        // when no space came earlier.
        if (wide && p > lineStart) lastBreak = p;
        // Spaces may hang past the edge: the row ends after them.
        if (wrap && limit > 0 && p > lineStart && c != ' ' && textWidth(lineStart, q) > limit) {
            // A word longer than the row is cut where it fills it.
            const FXint cut = lastBreak > lineStart ? lastBreak : p;
            m_rows.push_back(cut);
            lineStart = cut;
            lastBreak = 0;
            // What moved down is measured again on its new row.
            if (cut < p) continue;
        }
        if (c == ' ' || wide) lastBreak = q;
        p = q;
    }
}

void FXText::layout()
{
    // Wrapping depends on the viewport width, and the content size is computed from the rows, so
    // they are rebuilt before the base class lays out.
    reflow();
    FXScrollArea::layout();
    m_vbar->setLine(getLineHeight());
}

FXint FXText::getContentWidth()
{
    // Measures every row, so the cost grows with the whole text, not with the part in view.
    FXint w = 0;
    for (FXint r = 0; r < getNumRows(); ++r) w = std::max(w, textWidth(rowStart(r), rowEnd(r)));
    return w + m_marginLeft + 2;
}

FXint FXText::getContentHeight() { return getNumRows() * getLineHeight() + m_marginTop + m_marginBottom; }

FXint FXText::getDefaultWidth() { return 80; }
FXint FXText::getDefaultHeight() { return getLineHeight() + m_marginTop + m_marginBottom; }

void FXText::setTextStyle(FXuint style)
{
    // Only the bits in the mask are replaced; the window's other options keep their values
    // whatever style holds.
    const FXuint mask = TEXT_READONLY | TEXT_WORDWRAP | TEXT_AUTOSCROLL | 0x2000000u;
    m_options = (m_options & ~mask) | (style & mask);
    recalc();
}

// Must follow each change to m_text. The rows are rebuilt at once instead of at the next layout,
// since their old offsets may lie past the new end and the cursor methods can be called straight
// away.
void FXText::textChanged()
{
    reflow();
    recalc();
    // Windows that size themselves to a text look at it in the update pass.
    if (getApp()) getApp()->refresh();
}

// Keeps the cursor at its byte offset where the new text allows: with the cursor at 5, setting
// "hi" moves it to 2. If the kept offset falls inside a character, the cursor goes to the end.
void FXText::setText(const std::string& text, bool notifyTarget)
{
    const FXint old = getLength();
    m_text = text;
    m_cursor = std::min(m_cursor, getLength());
    if (!fxCharStart(m_text.data(), getLength(), m_cursor)) m_cursor = getLength();
    textChanged();
    if (notifyTarget) {
        // The change record holds the position, the bytes removed and the bytes put in. It lives
        // on the stack, so a target may use it only during the call.
        FXTextChange c{0, old, getLength()};
        notify(SEL_REPLACED_TEXT, &c);
        // The cursor offset travels in the pointer value itself; it is not an address to read
        // from.
        notify(SEL_CHANGED, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_cursor)));
    }
}

// Inserts at a byte offset clamped to the text. It is not moved to a character boundary, so a
// caller must pass one, as the cursor and the text's end are.
void FXText::insertText(FXint pos, const std::string& text, bool notifyTarget)
{
    if (text.empty()) return;
    pos = std::clamp(pos, 0, getLength());
    m_text.insert(static_cast<std::size_t>(pos), text);
    // A cursor at pos moves too, so typed text ends up before it: inserting "xy" at 2 with the
    // cursor at 2 leaves the cursor at 4, while inserting at 3 leaves it at 2.
    if (m_cursor >= pos) m_cursor += static_cast<FXint>(text.size());
    textChanged();
    if (notifyTarget) {
        FXTextChange c{pos, 0, static_cast<FXint>(text.size())};
        notify(SEL_INSERTED, &c);
        notify(SEL_CHANGED, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_cursor)));
    }
}

void FXText::appendText(const std::string& text, bool notifyTarget) { insertText(getLength(), text, notifyTarget); }

void FXText::removeText(FXint pos, FXint n, bool notifyTarget)
{
    pos = std::clamp(pos, 0, getLength());
    // Limits the count to what follows pos, so asking for too much removes up to the end. A count
    // of zero ends without any message.
    n = std::clamp(n, 0, getLength() - pos);
    if (n == 0) return;
    m_text.erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(n));
    // A cursor inside the removed part falls to its start. With the cursor at 5, removing 2 bytes
    // from 2 gives 3, and removing 6 gives 2.
    if (m_cursor > pos) m_cursor = std::max(pos, m_cursor - n);
    textChanged();
    if (notifyTarget) {
        FXTextChange c{pos, n, 0};
        notify(SEL_DELETED, &c);
        notify(SEL_CHANGED, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_cursor)));
    }
}

void FXText::setCursorPos(FXint pos, bool notifyTarget)
{
    pos = std::clamp(pos, 0, getLength());
    // Never inside a character or an icon code: step from the row's start.
    FXint p = rowStart(rowOf(pos));
    while (p < pos) {
        const FXint q = nextChar(p);
        // The character spans pos, so the cursor stays before it: with a two-byte character at 4,
        // asking for 5 gives 4.
        if (q > pos) break;
        p = q;
    }
    m_cursor = p;
    if (notifyTarget) notify(SEL_CHANGED, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_cursor)));
}

void FXText::makePositionVisible(FXint pos)
{
    // A pending layout may still change the viewport width and so the rows; the position is worked
    // out after it.
    if (needsLayout()) layout();
    const FXint row = rowOf(pos);
    const FXint x = m_marginLeft + textWidth(rowStart(row), pos);
    makeVisible(x, m_marginTop + row * getLineHeight(), 2, getLineHeight());
}

// Maps a window point to the nearest gap between characters. Points above or below the text take
// the first or last row.
FXint FXText::positionAt(FXint x, FXint y) const
{
    const FXint row = std::clamp((y - m_posY - m_marginTop) / std::max(1, getLineHeight()), 0, getNumRows() - 1);
    const FXint target = x - m_posX - m_marginLeft;
    FXint p = rowStart(row);
    const FXint end = rowEnd(row);
    while (p < end) {
        const FXint q = nextChar(p);
        // Compares with the middle of each character. If each is 10 wide, a target of 14 gives
        // position 1 and a target of 15 gives position 2.
        if (textWidth(rowStart(row), q) - (textWidth(p, q) / 2) > target) break;
        p = q;
    }
    return p;
}

long FXText::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    dc.setClipRectangle(0, 0, m_viewW, m_viewH);
    const FXint lh = getLineHeight();
    // m_posY falls below zero as the text scrolls up. With a row height of 10, no top margin,
    // m_posY at -35 and a view 50 high, rows 3 to 8 are drawn and the rest skipped.
    const FXint first = std::max(0, (-m_posY - m_marginTop) / std::max(1, lh));
    const FXint last = std::min(getNumRows() - 1, (m_viewH - m_posY) / std::max(1, lh));
    dc.setFont(m_font);
    dc.setForeground(m_textColor);
    for (FXint r = first; r <= last; ++r) {
        const FXint s = rowStart(r), e = rowEnd(r);
        if (e > s) dc.drawText(m_posX + m_marginLeft, m_posY + m_marginTop + r * lh, m_text.data() + s, e - s);
    }
    if (hasFocus() && isEditable()) {
        const FXint row = rowOf(m_cursor);
        const FXint cx = m_posX + m_marginLeft + textWidth(rowStart(row), m_cursor);
        const FXint cy = m_posY + m_marginTop + row * lh;
        // Text still being composed is drawn at the cursor without entering m_text, so rows and
        // offsets do not count it.
        if (!m_composition.empty()) {
            dc.drawText(cx, cy, m_composition);
        }
        dc.drawLine(cx, cy, cx, cy + lh - 1);
    }
    return 1;
}

long FXText::onKeyPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    // The target sees the key first; a nonzero answer means it dealt with the key and nothing is
    // edited.
    if (notify(SEL_KEYPRESS, ptr)) return 1;
    const bool cmd = (ev->state & (CONTROLMASK | ALTMASK | METAMASK)) != 0;
    switch (ev->code) {
    case 0: {
        if (ev->textLength <= 0 || cmd || !isEditable()) return 0;
        // One insert message per character, so an editor can judge every one.
        const char* t = ev->text;
        const FXint n = ev->textLength;
        for (FXint p = 0; p < n;) {
            const FXint q = fxCharNext(t, n, p);
            std::string one(t + p, static_cast<std::size_t>(q - p));
            // Control bytes are dropped. The cast matters: where char is signed, the lead byte of
            // a two-byte character would be negative and fail the test.
            if (static_cast<unsigned char>(one[0]) >= 0x20 && one[0] != 0x7F)
                handle(this, FXSEL(SEL_COMMAND, ID_INSERT_STRING), one.data());
            p = q;
        }
        return 1;
    }
    case KEY::Return:
    case KEY::KP_Enter:
        // With Alt held the key is the window's (a hot key), not the text's.
        if (!isEditable() || (ev->state & (ALTMASK | METAMASK))) return 0;
        handle(this, FXSEL(SEL_COMMAND, ID_INSERT_NEWLINE), nullptr);
        return 1;
    case KEY::BackSpace:
        // In a read-only text or at the start nothing is removed, yet the key still counts as
        // handled.
        if (isEditable() && m_cursor > 0) {
            const FXint p = prevChar(m_cursor);
            removeText(p, m_cursor - p, true);
        }
        return 1;
    case KEY::Delete:
    case KEY::KP_Delete:
        if (isEditable() && m_cursor < getLength()) removeText(m_cursor, nextChar(m_cursor) - m_cursor, true);
        return 1;
    case KEY::Left:
    case KEY::KP_Left:
        setCursorPos(prevChar(m_cursor), true);
        makePositionVisible(m_cursor);
        return 1;
    case KEY::Right:
    case KEY::KP_Right:
        setCursorPos(nextChar(m_cursor), true);
        makePositionVisible(m_cursor);
        return 1;
    case KEY::Home:
    case KEY::KP_Home: setCursorPos(rowStart(rowOf(m_cursor)), true); return 1;
    case KEY::End:
    case KEY::KP_End: setCursorPos(rowEnd(rowOf(m_cursor)), true); return 1;
    case KEY::Up:
    case KEY::Down: {
        // Up and Down keep the horizontal place: the cursor's x in its row is looked up again in
        // the neighbouring row.
        const FXint row = rowOf(m_cursor) + (ev->code == KEY::Up ? -1 : 1);
        if (row < 0 || row >= getNumRows()) return 1;
        const FXint x = textWidth(rowStart(rowOf(m_cursor)), m_cursor);
        // positionAt takes window coordinates and subtracts the scroll offset and margins, so they
        // are added here first.
        setCursorPos(positionAt(x + m_posX + m_marginLeft, m_posY + m_marginTop + row * getLineHeight()), true);
        makePositionVisible(m_cursor);
        return 1;
    }
    // Claims a printable key without inserting anything; the characters come in an event with code
    // 0.
    default: return (!cmd && ev->code >= 0x20 && ev->code < 0x7F) ? 1 : 0;
    }
}

long FXText::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    // Focus is taken before the target is asked, so a click the target consumes still focuses the
    // text.
    setFocus();
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    setCursorPos(positionAt(ev->win_x, ev->win_y), true);
    return 1;
}

long FXText::onFocusIn(FXObject*, FXSelector, void* ptr)
{
    fxSetViewKeyboard(false);
    notify(SEL_FOCUSIN, ptr);
    return 1;
}

long FXText::onFocusOut(FXObject*, FXSelector, void* ptr)
{
    // An unfinished composition is dropped with the focus, so it does not reappear when the focus
    // returns.
    m_composition.clear();
    fxSetViewKeyboard(true);
    notify(SEL_FOCUSOUT, ptr);
    return 1;
}

long FXText::onComposition(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev || !isEditable()) return 0;
    // Each message carries the whole composition and replaces the last one; a length of zero or
    // less clears it.
    m_composition.assign(ev->text, static_cast<std::size_t>(std::max(0, ev->textLength)));
    return 1;
}

long FXText::onCmdInsertString(FXObject*, FXSelector, void* ptr)
{
    // A read-only text swallows the command: 1 is returned so that it is not passed on as
    // unhandled.
    if (!ptr || !isEditable()) return 1;
    insertText(m_cursor, static_cast<const char*>(ptr), true);
    makePositionVisible(m_cursor);
    return 1;
}

long FXText::onCmdInsertNewline(FXObject*, FXSelector, void*)
{
    if (!isEditable()) return 1;
    insertText(m_cursor, "\n", true);
    makePositionVisible(m_cursor);
    return 1;
}

long FXText::onCmdAppendText(FXObject*, FXSelector, void* ptr)
{
    // Read-only does not matter here, so a program can add lines to a text the user cannot edit.
    if (ptr) appendText(static_cast<const char*>(ptr), true);
    return 1;
}

long FXText::onCmdRemoveFirstLine(FXObject*, FXSelector, void*)
{
    const auto nl = m_text.find('\n');
    // Removes up to and including the first line break, counting real lines and not wrapped rows:
    // "ab\ncd" becomes "cd". Without a break the whole text goes.
    removeText(0, nl == std::string::npos ? getLength() : static_cast<FXint>(nl) + 1, true);
    return 1;
}

long FXText::onCmdSetStringValue(FXObject*, FXSelector, void* ptr)
{
    // This command carries a std::string, while the insert and append commands carry a
    // zero-terminated char pointer.
    if (ptr) setText(*static_cast<const std::string*>(ptr));
    return 1;
}

long FXText::onCmdGetStringValue(FXObject*, FXSelector, void* ptr)
{
    if (ptr) *static_cast<std::string*>(ptr) = m_text;
    return 1;
}

// Rich text.

TFX_IMPLEMENT(FXRichText, FXText, nullptr, 0)

FXRichText::FXRichText(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXText(p, tgt, sel, opts, x, y, w, h)
{
}

FXRichFont* FXRichText::getRichFont() const
{
    // The kind is checked before the cast, so callers get null for a plain font and must test for
    // it.
    return (m_font && m_font->isKindOf(&FXRichFont::metaClass)) ? static_cast<FXRichFont*>(m_font) : nullptr;
}

FXint FXRichText::nextChar(FXint pos) const
{
    const FXint n = getLength();
    if (pos >= n) return n;
    FXTextPiece piece;
    // An icon code is stepped over whole, which keeps the cursor and deletions from splitting it.
    if (fxNextTextPiece(m_text.data(), n, pos, piece) && piece.icon) return pos + piece.length;
    return fxCharNext(m_text.data(), n, pos);
}

bool FXRichText::insertIcon(FXint index, bool notifyTarget)
{
    FXRichFont* rf = getRichFont();
    // The index must name an icon in the font and fit in 16 bits with neither byte equal to 0xFF:
    // 0x0203 can pass, while 0x02FF and 0x10000 are refused.
    if (!rf || !rf->getIcon(index) || (index >> 16) != 0 || (index & 0xFF) == 0xFF || ((index >> 8) & 0xFF) == 0xFF)
        return false;
    insertText(m_cursor, fxIconCode(index), notifyTarget);
    return true;
}
