/*
 * Edits a single line of text, with selection, a length limit, digits-only input and a masked
 * display. m_cursor and m_anchor are byte offsets into m_text and the selection is the span
 * between them; m_shift is how many pixels the line is scrolled left. Typed and programmatic
 * insertion share insertText, which filters, replaces the selection and applies the limit, while
 * setText replaces the whole line. Drawing and hit testing go through xOf, which measures the text
 * as displayed, so they agree in masked mode too.
 */
#include "tarvofox/FXTextField.h"

#include <algorithm>
#include <cstdlib>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDrawTable.h"
#include "tarvofox/FXFont.h"

static const FXMapEntry FXTextFieldMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXTextField::onPaint),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXTextField::onKeyPress),
    TFX_MAPFUNC(SEL_KEYRELEASE, 0, FXTextField::onKeyRelease),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXTextField::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXTextField::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_FOCUSIN, 0, FXTextField::onFocusIn),
    TFX_MAPFUNC(SEL_FOCUSOUT, 0, FXTextField::onFocusOut),
    TFX_MAPFUNC(SEL_IME_COMPOSITION, 0, FXTextField::onComposition),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SETSTRINGVALUE, FXTextField::onCmdSetStringValue),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_GETSTRINGVALUE, FXTextField::onCmdGetStringValue),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SETINTVALUE, FXTextField::onCmdSetIntValue),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_GETINTVALUE, FXTextField::onCmdGetIntValue),
    TFX_MAPFUNC(SEL_COMMAND, FXTextField::ID_INSERT_STRING, FXTextField::onCmdInsertString),
    TFX_MAPFUNC(SEL_COMMAND, FXTextField::ID_SELECT_ALL, FXTextField::onCmdSelectAll),
};
TFX_IMPLEMENT(FXTextField, FXFrame, FXTextFieldMap, TFX_COUNT(FXTextFieldMap))

FXTextField::FXTextField(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                         FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXFrame(p, opts, x, y, w, h, pl, pr, pt, pb), m_columns(ncols > 0 ? ncols : 1)
{
    m_target = tgt;
    m_message = sel;
    // Without an application there is no font; the measuring methods test for that and use fixed
    // sizes or 0.
    m_font = m_app ? m_app->getNormalFont() : nullptr;
    m_backColor = m_app ? m_app->getBackColor() : 0;
    m_textColor = m_app ? m_app->getForeColor() : 0;
    m_selBackColor = m_app ? m_app->getSelbackColor() : 0;
    m_selTextColor = m_app ? m_app->getSelforeColor() : 0;
}

FXTextField::~FXTextField()
{
    // Gives the view its keyboard back if the field goes away while it still has the focus.
    if (hasFocus()) fxSetViewKeyboard(true);
}

// The limit in bytes, or -1 for none. A value set explicitly wins, 0 included; otherwise a limited
// field holds as many bytes as it has columns.
FXint FXTextField::getMaxLength() const
{
    if (m_maxLength >= 0) return m_maxLength;
    return (m_options & TEXTFIELD_LIMITED) ? m_columns : -1;
}

FXint FXTextField::getDefaultWidth()
{
    // Room for the columns at the average character width: 20 columns of 7 pixels with padding 2
    // and border 2 on both sides give 140 + 4 + 4 = 148.
    const FXint cw = m_font ? m_font->getTextAverageWidth() : 6;
    return m_columns * cw + m_padLeft + m_padRight + 2 * m_border;
}

FXint FXTextField::getDefaultHeight()
{
    return (m_font ? m_font->getFontHeight() : 12) + m_padTop + m_padBottom + 2 * m_border;
}

void FXTextField::setFocus() { FXFrame::setFocus(); }

void FXTextField::killFocus() { FXFrame::killFocus(); }

// In password mode gives one star per character, not per byte. A two-byte character becomes a
// single star, so offsets into m_text must pass through DisplayPos before they are used on this
// string.
std::string FXTextField::displayText() const
{
    if (!isPasswordMode()) return m_text;
    std::string s;
    const char* t = m_text.data();
    const FXint n = static_cast<FXint>(m_text.size());
    for (FXint p = 0; p < n; p = fxCharNext(t, n, p)) s += '*';
    return s;
}

namespace {

// The length of the longest prefix of s made of whole characters that fits in room
// bytes.
FXint FitChars(const std::string& s, FXint room)
{
    const char* t = s.data();
    const FXint n = static_cast<FXint>(s.size());
    FXint p = 0;
    while (p < n) {
        const FXint q = fxCharNext(t, n, p);
        if (q - p < ((static_cast<unsigned char>(t[p]) >= 0x80) ? 2 : 1)) break; // a lone lead byte at the end
        // Stops before a character that would only fit in part. For a one-byte character followed
        // by two two-byte ones, a room of 4 gives 3.
        if (q > room) break;
        p = q;
    }
    return p;
}

// Display position (characters in password mode) of a byte position.
FXint DisplayPos(const std::string& text, FXint pos, bool masked)
{
    // Unmasked text is displayed byte for byte, so the offset holds as it is. Masked, offset 3
    // after a one-byte and a two-byte character becomes 2.
    if (!masked) return pos;
    FXint chars = 0;
    const FXint n = static_cast<FXint>(text.size());
    for (FXint p = 0; p < pos && p < n; p = fxCharNext(text.data(), n, p)) ++chars;
    return chars;
}

} // namespace

void FXTextField::setText(const std::string& text, bool notify)
{
    const FXint limit = getMaxLength();
    // With no limit the room is the full size; even then a lone lead byte at the end is cut off.
    const FXint keep = FitChars(text, limit < 0 ? static_cast<FXint>(text.size()) : limit);
    m_text.assign(text, 0, static_cast<std::size_t>(keep));
    m_cursor = m_anchor = static_cast<FXint>(m_text.size());
    // makeCursorVisible scrolls only as far as it must, so a shift left from a longer text is
    // cleared first.
    m_shift = 0;
    makeCursorVisible();
    if (notify) changed();
}

// A text set before the field had its size was scrolled for no room at all: the
// scroll is worked out again for the size it has now.
void FXTextField::layout()
{
    m_shift = 0;
    makeCursorVisible();
    FXFrame::layout();
}

void FXTextField::setCursorPos(FXint pos)
{
    const FXint n = static_cast<FXint>(m_text.size());
    pos = std::clamp(pos, 0, n);
    // Never between the two bytes of a character.
    if (!fxCharStart(m_text.data(), n, pos)) pos = fxCharPrev(m_text.data(), n, pos);
    // Moving the anchor along ends any selection; the arrow keys, Home, End and a click all rely
    // on that.
    m_cursor = m_anchor = pos;
    makeCursorVisible();
}

void FXTextField::selectAll()
{
    // Puts the cursor at the end but leaves the scroll alone, so the view does not jump.
    m_anchor = 0;
    m_cursor = static_cast<FXint>(m_text.size());
}

// Hands out the field's own buffer. The target must copy it if it needs it later, because the next
// edit may move or overwrite it.
void FXTextField::changed() { notify(SEL_CHANGED, const_cast<char*>(m_text.c_str())); }

void FXTextField::deleteRange(FXint from, FXint to)
{
    // The start is clamped first and the end against it, so a reversed range removes nothing.
    // Neither scrolling nor the change message happens here; callers see to those.
    from = std::clamp(from, 0, static_cast<FXint>(m_text.size()));
    to = std::clamp(to, from, static_cast<FXint>(m_text.size()));
    m_text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    m_cursor = m_anchor = from;
}

void FXTextField::deleteSelection()
{
    // The cursor may lie on either side of the anchor, hence the ordering.
    if (hasSelection()) deleteRange(std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor));
}

// Returns the number of bytes inserted, 0 when nothing was. The input is filtered first, then cut
// to the room left.
FXint FXTextField::insertText(const std::string& input)
{
    if (!isEditable()) return 0;
    std::string s;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        // A byte of 0x80 or above takes the next byte with it, unchecked, so a second byte in the
        // ASCII range is not filtered by itself. Such a byte at the very end has no partner and is
        // dropped.
        if (c >= 0x80 && i + 1 < input.size()) { // a two-byte character: both bytes
            s += input[i];
            s += input[++i];
        } else if (c >= 0x20 && c != 0x7F && c < 0x80) {
            s += input[i];
        }
    }
    // Keeps digits, and a minus sign only as the first character put in at the line's start.
    // Inserting "-1a2" gives "-12" with the cursor at 0 and "12" with it at 3.
    if (m_options & TEXTFIELD_INTEGER) {
        std::string d;
        for (char c : s)
            if ((c >= '0' && c <= '9') || (c == '-' && m_cursor == 0 && d.empty())) d += c;
        s = d;
    }
    // Returning before the selection is deleted means that input with nothing usable leaves the
    // line as it was.
    if (s.empty()) return 0;
    // The selection goes before the room is measured, so its bytes count as free: with a limit of
    // 5 and "ell" selected in "hello", there is room for 3.
    deleteSelection();
    const FXint limit = getMaxLength();
    const FXint room =
        limit < 0 ? static_cast<FXint>(s.size()) : std::max(0, limit - static_cast<FXint>(m_text.size()));
    const FXint n = FitChars(s, room);
    if (n <= 0) return 0;
    m_text.insert(static_cast<std::size_t>(m_cursor), s, 0, static_cast<std::size_t>(n));
    m_cursor = m_anchor = m_cursor + n;
    makeCursorVisible();
    changed();
    return n;
}

// Gives the pixel distance from the line's start to a byte offset, before scrolling; callers
// subtract m_shift themselves.
FXint FXTextField::xOf(FXint pos) const
{
    if (!m_font) return 0;
    const std::string shown = displayText();
    const FXint dp = DisplayPos(m_text, pos, isPasswordMode());
    return m_font->getTextWidth(shown.data(), std::min(dp, static_cast<FXint>(shown.size())));
}

// Takes x measured from the line's start, scroll included, and returns the nearest character
// boundary. With characters 10 wide, 14 gives 1 because the middle of the second is 15; an x
// beyond the text gives its end.
FXint FXTextField::positionAt(FXint x) const
{
    const FXint n = static_cast<FXint>(m_text.size());
    FXint best = 0;
    for (FXint p = 0; p <= n;) {
        const FXint px = xOf(p);
        // The value n + 1 only stands for having no next character; the loop always leaves at n
        // before using it.
        const FXint next = p < n ? fxCharNext(m_text.data(), n, p) : n + 1;
        const FXint nx = p < n ? xOf(next) : px;
        best = p;
        if (x < (px + nx) / 2 || p == n) break;
        p = next;
    }
    return best;
}

void FXTextField::makeCursorVisible()
{
    const FXint room = m_width - 2 * m_border - m_padLeft - m_padRight;
    const FXint cx = xOf(m_cursor);
    // Keeps one pixel for the cursor line at the right edge. With 100 pixels of room and the
    // cursor at 130, the shift becomes 31 and the cursor is drawn at 99.
    if (cx - m_shift > room - 1) m_shift = cx - room + 1;
    // Runs after the right-hand test so that the left edge wins when there is no room at all.
    if (cx - m_shift < 0) m_shift = cx;
    if (m_shift < 0) m_shift = 0;
}

long FXTextField::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    drawFrame(dc, 0, 0, m_width, m_height);
    const FXint ix = m_border + m_padLeft, iy = m_border + m_padTop;
    dc.setClipRectangle(m_border, m_border, m_width - 2 * m_border, m_height - 2 * m_border);
    const std::string shown = displayText();
    const FXint fh = m_font ? m_font->getFontHeight() : 12;
    // Without focus the selection is kept but not shown.
    const bool selected = hasSelection() && hasFocus();
    FXint selLeft = 0, selRight = 0;
    if (selected) {
        const FXint a = xOf(std::min(m_anchor, m_cursor)), b = xOf(std::max(m_anchor, m_cursor));
        dc.setForeground(m_selBackColor);
        dc.fillRectangle(ix - m_shift + a, iy, b - a, fh);
        // The later clip rectangle replaces the field's own, so it must be held inside the border
        // here or selected text would be drawn over the frame.
        selLeft = std::max(ix - m_shift + a, m_border);
        selRight = std::min(ix - m_shift + b, m_width - m_border);
    }
    if (!shown.empty()) {
        dc.setFont(m_font);
        dc.setForeground(isEnabled() ? m_textColor : m_shadowColor);
        dc.drawText(ix - m_shift, iy, shown);
        if (selected && selRight > selLeft) {
            // The selected characters again in the selection's own colour, clipped to it.
            dc.setClipRectangle(selLeft, m_border, selRight - selLeft, m_height - 2 * m_border);
            dc.setForeground(m_selTextColor);
            dc.drawText(ix - m_shift, iy, shown);
            // Puts the field's clip back, or the composition and the cursor would be cut to the
            // selection.
            dc.setClipRectangle(m_border, m_border, m_width - 2 * m_border, m_height - 2 * m_border);
        }
    }
    const FXint cx = ix - m_shift + xOf(m_cursor);
    // The composition covers the text after the cursor on a patch of background and is underlined.
    // It is not part of m_text.
    if (!m_composition.empty()) {
        const FXint cw = m_font ? m_font->getTextWidth(m_composition) : 0;
        dc.setForeground(m_backColor);
        dc.fillRectangle(cx, iy, cw, fh);
        dc.setForeground(m_textColor);
        dc.drawText(cx, iy, m_composition);
        dc.drawLine(cx, iy + fh - 1, cx + cw - 1, iy + fh - 1);
    }
    if (hasFocus() && isEditable()) {
        dc.setForeground(m_textColor);
        dc.drawLine(cx, iy, cx, iy + fh - 1);
    }
    return 1;
}

long FXTextField::onKeyPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev || !isEnabled()) return 0;
    m_flags &= ~FLAG_TIP;
    if (notify(SEL_KEYPRESS, ptr)) return 1;
    // Length and pointer are taken after the target was asked, because it may have changed the
    // text and left an earlier pointer dangling.
    const FXint n = static_cast<FXint>(m_text.size());
    const char* t = m_text.data();
    const bool cmd = (ev->state & (CONTROLMASK | ALTMASK | METAMASK)) != 0;
    switch (ev->code) {
    case 0: // typed text
        if (ev->textLength <= 0 || cmd) return 0;
        if (insertText(std::string(ev->text, static_cast<std::size_t>(ev->textLength))) == 0) {
            // Refused (full or read-only): consumed all the same.
        }
        return 1;
    case KEY::Left:
    case KEY::KP_Left: setCursorPos(fxCharPrev(t, n, m_cursor)); return 1;
    case KEY::Right:
    case KEY::KP_Right: setCursorPos(fxCharNext(t, n, m_cursor)); return 1;
    case KEY::Home:
    case KEY::KP_Home: setCursorPos(0); return 1;
    case KEY::End:
    case KEY::KP_End: setCursorPos(n); return 1;
    case KEY::BackSpace:
        if (!isEditable()) return 1;
        if (hasSelection()) deleteSelection();
        else if (m_cursor > 0) deleteRange(fxCharPrev(t, n, m_cursor), m_cursor);
        else return 1;
        makeCursorVisible();
        changed();
        return 1;
    case KEY::Delete:
    case KEY::KP_Delete:
        if (!isEditable()) return 1;
        if (hasSelection()) deleteSelection();
        else if (m_cursor < n) deleteRange(m_cursor, fxCharNext(t, n, m_cursor));
        else return 1;
        changed();
        return 1;
    case KEY::Return:
    case KEY::KP_Enter:
        // With Alt held the key is the window's (a hot key), not the line's.
        if (ev->state & (ALTMASK | METAMASK)) return 0;
        // Return adds nothing to the line; it sends the text to the target as the field's command.
        notify(SEL_COMMAND, const_cast<char*>(m_text.c_str()));
        return 1;
    default:
        if (!cmd && ev->code >= 0x20 && ev->code < 0x7F) return 1; // its text follows as typed text
        // With Control held the printable test above fails, so Control+A arrives here and selects
        // all. Other combinations return 0 and stay open to whoever handles unclaimed keys.
        if ((ev->state & CONTROLMASK) && (ev->code == 'a' || ev->code == 'A')) {
            selectAll();
            return 1;
        }
        return 0;
    }
}

long FXTextField::onKeyRelease(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev || !isEnabled()) return 0;
    if (notify(SEL_KEYRELEASE, ptr)) return 1;
    // Claims the releases of editing and printable keys, matching the presses onKeyPress consumes.
    switch (ev->code) {
    case KEY::Left:
    case KEY::Right:
    case KEY::Home:
    case KEY::End:
    case KEY::BackSpace:
    case KEY::Delete:
    case KEY::KP_Left:
    case KEY::KP_Right:
    case KEY::KP_Home:
    case KEY::KP_End:
    case KEY::KP_Delete: return 1;
    default: return (ev->code >= 0x20 && ev->code < 0x7F) ? 1 : 0;
    }
}

long FXTextField::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    m_flags &= ~FLAG_TIP;
    if (!isEnabled()) return 0;
    // Unlike the text of several rows, the target is asked before the focus is taken, so it can
    // keep a click from focusing the field.
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    setFocus();
    // Turns the window coordinate into a distance from the line's start: a click at 50 with border
    // 2, padding 2 and a shift of 31 gives 77.
    if (ev) setCursorPos(positionAt(ev->win_x - m_border - m_padLeft + m_shift));
    return 1;
}

long FXTextField::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    // The target's answer is ignored; the release counts as handled either way.
    notify(SEL_LEFTBUTTONRELEASE, ptr);
    return 1;
}

long FXTextField::onFocusIn(FXObject*, FXSelector, void* ptr)
{
    fxSetViewKeyboard(false);
    notify(SEL_FOCUSIN, ptr);
    return 1;
}

long FXTextField::onFocusOut(FXObject*, FXSelector, void* ptr)
{
    // Composed text that never arrived as typed text is lost with the focus.
    m_composition.clear();
    fxSetViewKeyboard(true);
    notify(SEL_FOCUSOUT, ptr);
    return 1;
}

long FXTextField::onComposition(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!ev || !isEditable()) return 0;
    // Replaces the whole composition each time; a negative length counts as empty.
    m_composition.assign(ev->text, static_cast<std::size_t>(std::max(0, ev->textLength)));
    return 1;
}

long FXTextField::onCmdSetStringValue(FXObject*, FXSelector, void* ptr)
{
    if (ptr) setText(*static_cast<const std::string*>(ptr));
    return 1;
}

long FXTextField::onCmdGetStringValue(FXObject*, FXSelector, void* ptr)
{
    if (ptr) *static_cast<std::string*>(ptr) = m_text;
    return 1;
}

long FXTextField::onCmdSetIntValue(FXObject*, FXSelector, void* ptr)
{
    // Goes through setText, so the length limit applies to the digits too: 12345 in a field
    // limited to 3 becomes "123".
    if (ptr) setText(std::to_string(*static_cast<const FXint*>(ptr)));
    return 1;
}

long FXTextField::onCmdGetIntValue(FXObject*, FXSelector, void* ptr)
{
    // Reads the leading number and ignores what follows: "12ab" gives 12, and text that starts
    // with no number gives 0.
    if (ptr) *static_cast<FXint*>(ptr) = static_cast<FXint>(std::strtol(m_text.c_str(), nullptr, 10));
    return 1;
}

long FXTextField::onCmdInsertString(FXObject*, FXSelector, void* ptr)
{
    // Goes through insertText, so the read-only test, the filters and the limit hold here as for
    // typing.
    if (ptr) insertText(static_cast<const char*>(ptr));
    return 1;
}

long FXTextField::onCmdSelectAll(FXObject*, FXSelector, void*)
{
    selectAll();
    return 1;
}
