/*
 * Draws a text with an optional icon, and builds push and toggle buttons on top of it. Painting
 * runs through placeLabel(), which measures the text and lets just() work out the positions, and
 * then drawLabel(), which draws with the same font. The buttons reuse those steps and add a sunken
 * frame while down. Their mouse handlers offer the event to the target first, grab on press, and
 * send SEL_COMMAND on a release inside the widget. The push button keeps FLAG_PRESSED apart from
 * its visible state, so a press survives the pointer leaving and coming back.
 */
#include "tarvofox/FXLabel.h"

#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"

namespace {
constexpr FXint kIconSpacing = 3;
// All position bits, cleared together by setIconPosition() so that two positions never mix. With
// none set, the icon goes before the text.
constexpr FXuint kIconPos = ICON_BEFORE_TEXT | ICON_AFTER_TEXT | ICON_ABOVE_TEXT | ICON_BELOW_TEXT | TEXT_OVER_ICON;
} // namespace

static const FXMapEntry FXLabelMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXLabel::onPaint),
    TFX_MAPFUNC(SEL_QUERY_TIP, 0, FXLabel::onQueryTip),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SETSTRINGVALUE, FXLabel::onCmdSetStringValue),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_GETSTRINGVALUE, FXLabel::onCmdGetStringValue),
};
TFX_IMPLEMENT(FXLabel, FXFrame, FXLabelMap, TFX_COUNT(FXLabelMap))

FXLabel::FXLabel(FXComposite* p, const std::string& text, FXIcon* icon, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                 FXint pl, FXint pr, FXint pt, FXint pb)
    : FXFrame(p, opts, x, y, w, h, pl, pr, pt, pb), m_icon(icon)
{
    // Assigned directly, because setFont() would set m_fontGiven and so switch off the small-font
    // fallback in getTextFont().
    m_font = m_app ? m_app->getNormalFont() : nullptr;
    m_textColor = m_app ? m_app->getForeColor() : 0;
    setText(text);
}

// Splits the text at tabs into label, tip and help: "Save\tSave file\tWrites it" fills all three.
// Parts that are absent leave the stored tip or help as it was, and further tabs stay in the help
// text.
void FXLabel::setText(const std::string& text)
{
    auto tab = text.find('\t');
    std::string label = text.substr(0, tab);
    if (tab != std::string::npos) {
        std::string rest = text.substr(tab + 1);
        auto tab2 = rest.find('\t');
        m_tip = rest.substr(0, tab2);
        if (tab2 != std::string::npos) m_help = rest.substr(tab2 + 1);
    }
    // Tip and help do not affect the size, so only a changed label asks for a new layout.
    if (label != m_label) {
        m_label = std::move(label);
        recalc();
    }
}

void FXLabel::setIcon(FXIcon* icon)
{
    m_icon = icon;
    recalc();
}

void FXLabel::setFont(FXFont* font)
{
    m_font = font;
    m_fontGiven = true;
    recalc();
}

// Switches to the small font when the label has a fixed width or height and its text would be cut
// off. A font set through setFont() is kept regardless, and the small font is not itself tested
// for fit.
FXFont* FXLabel::getTextFont() const
{
    FXFont* small = m_app ? m_app->getSmallFont() : nullptr;
    if (m_fontGiven || !m_smallFaceWhenCut || !m_font || !small || m_label.empty() ||
        !(getLayoutHints() & (LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT)))
        return m_font;
    return textWhole(m_font) ? m_font : small;
}

// Tells whether the text lies inside the border; it may run into the padding. At width 60 with
// border 2, padding 2 and centred text of 70, the text starts at 4 + (52 - 70) / 2 = -5, so it is
// cut.
bool FXLabel::textWhole(const FXFont* font) const
{
    if (!font || m_label.empty()) return true;
    const FXint tw = font->getTextWidth(m_label), th = font->getFontHeight();
    FXint tx = 0, ty = 0, ix = 0, iy = 0;
    // Calls just() with its own measurements. placeLabel() would ask getTextFont() for the font,
    // which calls this method again without end.
    just(tx, ty, tw, th, ix, iy, m_icon ? m_icon->getWidth() : 0, m_icon ? m_icon->getHeight() : 0);
    return tx >= m_border && ty >= m_border && tx + tw <= m_width - m_border && ty + th <= m_height - m_border;
}

// Replaces only the justify bits and leaves the other options alone. No recalc() is needed, as the
// default size does not depend on them.
void FXLabel::setJustify(FXuint mode)
{
    const FXuint mask = JUSTIFY_LEFT | JUSTIFY_RIGHT | JUSTIFY_TOP | JUSTIFY_BOTTOM;
    m_options = (m_options & ~mask) | (mode & mask);
}

FXuint FXLabel::getJustify() const { return m_options & (JUSTIFY_LEFT | JUSTIFY_RIGHT | JUSTIFY_TOP | JUSTIFY_BOTTOM); }

void FXLabel::setIconPosition(FXuint mode)
{
    m_options = (m_options & ~kIconPos) | (mode & kIconPos);
    recalc();
}

// Measures with the font that drawLabel() will use, so sizes and drawing agree. Empty text or a
// missing font counts as 0, which also removes the gap next to the icon.
FXint FXLabel::labelWidth(const std::string& text) const
{
    FXFont* font = getTextFont();
    return (font && !text.empty()) ? font->getTextWidth(text) : 0;
}

FXint FXLabel::labelHeight(const std::string& text) const
{
    FXFont* font = getTextFont();
    return (font && !text.empty()) ? font->getFontHeight() : 0;
}

// Stacked or overlaid contents take the wider part; side by side they add up, with a gap only if
// both exist. Text of 40 and an icon of 16 give 40 + 16 + 3 = 59 before padding and border.
FXint FXLabel::getDefaultWidth()
{
    const FXint tw = labelWidth(m_label);
    const FXint iw = m_icon ? m_icon->getWidth() : 0;
    FXint w;
    if (m_options & (ICON_ABOVE_TEXT | ICON_BELOW_TEXT | TEXT_OVER_ICON)) w = std::max(tw, iw);
    else w = tw + iw + ((tw && iw) ? kIconSpacing : 0);
    return w + m_padLeft + m_padRight + 2 * m_border;
}

FXint FXLabel::getDefaultHeight()
{
    const FXint th = labelHeight(m_label);
    const FXint ih = m_icon ? m_icon->getHeight() : 0;
    FXint h;
    // TEXT_OVER_ICON wins over the stacking bits, just as it does in just().
    if ((m_options & (ICON_ABOVE_TEXT | ICON_BELOW_TEXT)) && !(m_options & TEXT_OVER_ICON))
        h = th + ih + ((th && ih) ? kIconSpacing : 0);
    else h = std::max(th, ih);
    return h + m_padTop + m_padBottom + 2 * m_border;
}

// Takes the text and icon as arguments rather than reading the members, so a toggle button can
// place its alternate face.
void FXLabel::placeLabel(const std::string& text, const FXIcon* icon, FXint& tx, FXint& ty, FXint& ix, FXint& iy) const
{
    just(tx, ty, labelWidth(text), labelHeight(text), ix, iy, icon ? icon->getWidth() : 0,
         icon ? icon->getHeight() : 0);
}

// Places text and icon as one block inside the border and padding. At width 100, border 2 and
// padding 4, text of 40 and an icon of 16 form a block of 59 starting at 6 + (88 - 59) / 2 = 20,
// so the icon is at 20 and the text at 39.
void FXLabel::just(FXint& tx, FXint& ty, FXint tw, FXint th, FXint& ix, FXint& iy, FXint iw, FXint ih) const
{
    const FXint x0 = m_border + m_padLeft, y0 = m_border + m_padTop;
    const FXint w0 = m_width - 2 * m_border - m_padLeft - m_padRight;
    const FXint h0 = m_height - 2 * m_border - m_padTop - m_padBottom;
    auto alignX = [&](FXint w) {
        // Left wins if both left and right are set, and neither means centred. Contents wider than
        // the box give a negative remainder and stick out on both sides, which textWhole()
        // detects.
        if (m_options & JUSTIFY_LEFT) return x0;
        if (m_options & JUSTIFY_RIGHT) return x0 + w0 - w;
        return x0 + (w0 - w) / 2;
    };
    auto alignY = [&](FXint h) {
        if (m_options & JUSTIFY_TOP) return y0;
        if (m_options & JUSTIFY_BOTTOM) return y0 + h0 - h;
        return y0 + (h0 - h) / 2;
    };
    // The widths decide about the gap, also for stacked contents.
    const FXint gap = (tw && iw) ? kIconSpacing : 0;
    if (m_options & TEXT_OVER_ICON) {
        ix = alignX(iw);
        iy = alignY(ih);
        tx = alignX(tw);
        ty = alignY(th);
    } else if (m_options & (ICON_ABOVE_TEXT | ICON_BELOW_TEXT)) {
        const FXint top = alignY(th + ih + gap);
        ix = alignX(iw);
        tx = alignX(tw);
        if (m_options & ICON_ABOVE_TEXT) {
            iy = top;
            ty = top + ih + gap;
        } else {
            ty = top;
            iy = top + th + gap;
        }
    } else {
        const FXint left = alignX(tw + iw + gap);
        iy = alignY(ih);
        ty = alignY(th);
        if (m_options & ICON_AFTER_TEXT) {
            tx = left;
            ix = left + tw + gap;
        } else {
            ix = left;
            tx = left + iw + gap;
        }
    }
}

// Draws at positions already computed by placeLabel(). The shaded flag affects only the icon; the
// text colour follows isEnabled().
void FXLabel::drawLabel(FXDCWindow& dc, const std::string& text, FXIcon* icon, FXint tx, FXint ty, FXint ix, FXint iy,
                        bool shaded)
{
    if (icon) {
        if (shaded) dc.drawIconShaded(icon, ix, iy);
        else dc.drawIcon(icon, ix, iy);
    }
    if (!text.empty()) {
        dc.setFont(getTextFont());
        dc.setForeground(isEnabled() ? m_textColor : m_shadowColor);
        if (m_effect) dc.drawTextEffect(tx, ty, text, m_effect);
        else dc.drawText(tx, ty, text);
    }
}

long FXLabel::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    FXint tx = 0, ty = 0, ix = 0, iy = 0;
    placeLabel(m_label, m_icon, tx, ty, ix, iy);
    drawLabel(dc, m_label, m_icon, tx, ty, ix, iy, !isEnabled());
    // The frame comes last, so text that overruns the box does not cover the border.
    drawFrame(dc, 0, 0, m_width, m_height);
    return 1;
}

// The string goes through setText(), so tabs in it set the tip and help too. Reading the value
// back gives the label part alone.
long FXLabel::onCmdSetStringValue(FXObject*, FXSelector, void* ptr)
{
    if (ptr) setText(*static_cast<const std::string*>(ptr));
    return 1;
}

long FXLabel::onCmdGetStringValue(FXObject*, FXSelector, void* ptr)
{
    if (ptr) *static_cast<std::string*>(ptr) = m_label;
    return 1;
}

long FXLabel::onQueryTip(FXObject* sender, FXSelector sel, void* ptr) { return FXWindow::onQueryTip(sender, sel, ptr); }

// Button.

static const FXMapEntry FXButtonMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXButton::onPaint),
    TFX_MAPFUNC(SEL_ENTER, 0, FXButton::onEnter),
    TFX_MAPFUNC(SEL_LEAVE, 0, FXButton::onLeave),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXButton::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXButton::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXButton::onKeyPress),
    TFX_MAPFUNC(SEL_KEYRELEASE, 0, FXButton::onKeyRelease),
    TFX_MAPFUNC(SEL_UNGRABBED, 0, FXButton::onUngrabbed),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_CHECK, FXButton::onCmdCheck),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_UNCHECK, FXButton::onCmdUncheck),
};
TFX_IMPLEMENT(FXButton, FXLabel, FXButtonMap, TFX_COUNT(FXButtonMap))

FXButton::FXButton(FXComposite* p, const std::string& text, FXIcon* icon, FXObject* tgt, FXSelector sel, FXuint opts,
                   FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXLabel(p, text, icon, opts, x, y, w, h, pl, pr, pt, pb)
{
    m_target = tgt;
    m_message = sel;
}

// Any state other than STATE_UP looks pressed, so a button engaged by ID_CHECK is drawn down as
// well.
long FXButton::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    FXint tx = 0, ty = 0, ix = 0, iy = 0;
    placeLabel(m_label, m_icon, tx, ty, ix, iy);
    const bool down = m_state != STATE_UP;
    if (down) { // pressed contents move one pixel
        ++tx, ++ty, ++ix, ++iy;
    }
    drawLabel(dc, m_label, m_icon, tx, ty, ix, iy, !isEnabled());
    FXuint frame = m_options;
    // Changes a local copy of the options; m_options keeps the raised style for when the button
    // comes up again.
    if (down) frame = (frame & ~FRAME_RAISED) | FRAME_SUNKEN;
    fxDrawFrame(dc, frame, 0, 0, m_width, m_height, m_hiliteColor, m_shadowColor, m_borderColor, m_baseColor);
    if (hasFocus()) dc.drawFocusRectangle(3, 3, m_width - 6, m_height - 6);
    return 1;
}

long FXButton::onEnter(FXObject* sender, FXSelector sel, void* ptr)
{
    FXWindow::onEnter(sender, sel, ptr);
    m_hover = true;
    // Only a press that is still in progress pushes the button down again; a plain hover leaves
    // the state alone.
    if (isEnabled() && (m_flags & FLAG_PRESSED)) m_state = STATE_DOWN;
    return 1;
}

long FXButton::onLeave(FXObject* sender, FXSelector sel, void* ptr)
{
    FXWindow::onLeave(sender, sel, ptr);
    m_hover = false;
    // FLAG_PRESSED stays set, so coming back with the button held resumes the press in onEnter().
    if (isEnabled() && (m_flags & FLAG_PRESSED)) m_state = STATE_UP;
    return 1;
}

// The target is asked before anything changes, so a non-zero answer leaves the button up and
// ungrabbed.
long FXButton::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    m_flags &= ~FLAG_TIP;
    if (!isEnabled()) return 0;
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    grab();
    m_state = STATE_DOWN;
    m_flags |= FLAG_PRESSED;
    pressed();
    return 1;
}

long FXButton::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    // Read before ungrab(), because onUngrabbed() clears the flag and the click would be lost if
    // it ran first.
    const bool wasPressed = (m_flags & FLAG_PRESSED) != 0;
    ungrab();
    if (!isEnabled()) return 0;
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    const auto* ev = static_cast<const FXEvent*>(ptr);
    // The pointer position decides when there is an event; without one, the visible state tells
    // whether the pointer was still over the button.
    const bool inside = ev ? isContain(ev->win_x, ev->win_y) : (m_state == STATE_DOWN);
    m_flags &= ~FLAG_PRESSED;
    m_state = STATE_UP;
    // State and flag are already reset when the command goes out, so the target sees a button that
    // is up. A release with no press before it sends nothing.
    if (wasPressed) released(inside);
    return 1;
}

void FXButton::released(bool inside)
{
    if (inside) notify(SEL_COMMAND, reinterpret_cast<void*>(1));
}

// Space and the Enter keys press the button without a grab, and the command waits for the key to
// come up. Other keys return 0 to show they were not used.
long FXButton::onKeyPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    if (notify(SEL_KEYPRESS, ptr)) return 1;
    if (ev->code == KEY::space || ev->code == KEY::Return || ev->code == KEY::KP_Enter) {
        m_state = STATE_DOWN;
        m_flags |= FLAG_PRESSED;
        pressed();
        return 1;
    }
    return 0;
}

long FXButton::onKeyRelease(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    if (notify(SEL_KEYRELEASE, ptr)) return 1;
    // The flag must be set, so a key that went down elsewhere and is let go here does not fire the
    // button.
    if ((ev->code == KEY::space || ev->code == KEY::Return || ev->code == KEY::KP_Enter) && (m_flags & FLAG_PRESSED)) {
        m_state = STATE_UP;
        m_flags &= ~FLAG_PRESSED;
        released(true);
        return 1;
    }
    return 0;
}

// Losing the grab cancels the press: the button comes up without released(), so no command is
// sent. An engaged button with no press in progress keeps its state.
long FXButton::onUngrabbed(FXObject*, FXSelector, void*)
{
    if (m_flags & FLAG_PRESSED) {
        m_flags &= ~FLAG_PRESSED;
        m_state = STATE_UP;
    }
    return 1;
}

// Sets the state without notifying the target, so the target can update the button without
// triggering its own command.
long FXButton::onCmdCheck(FXObject*, FXSelector, void*)
{
    m_state = STATE_ENGAGED;
    return 1;
}

long FXButton::onCmdUncheck(FXObject*, FXSelector, void*)
{
    m_state = STATE_UP;
    return 1;
}

// Toggle button.

static const FXMapEntry FXToggleButtonMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXToggleButton::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXToggleButton::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXToggleButton::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_CHECK, FXToggleButton::onCmdCheck),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_UNCHECK, FXToggleButton::onCmdUncheck),
};
TFX_IMPLEMENT(FXToggleButton, FXLabel, FXToggleButtonMap, TFX_COUNT(FXToggleButtonMap))

FXToggleButton::FXToggleButton(FXComposite* p, const std::string& text1, const std::string& text2, FXIcon* icon1,
                               FXIcon* icon2, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXLabel(p, text1, icon1, opts, x, y, w, h, pl, pr, pt, pb), m_altLabel(text2), m_altIcon(icon2)
{
    m_target = tgt;
    m_message = sel;
}

// Measures both faces and returns the larger, so the requested size does not change when the
// button toggles. The alternate label and icon are swapped into the members for the second
// measurement and must be swapped back before returning.
FXint FXToggleButton::largerFace(bool width)
{
    // Qualified calls: a pointer to the virtual member would come back here.
    auto measure = [this, width] { return width ? FXLabel::getDefaultWidth() : FXLabel::getDefaultHeight(); };
    const FXint a = measure();
    std::swap(m_label, m_altLabel);
    std::swap(m_icon, m_altIcon);
    const FXint b = measure();
    std::swap(m_label, m_altLabel);
    std::swap(m_icon, m_altIcon);
    return std::max(a, b);
}

FXint FXToggleButton::getDefaultWidth() { return largerFace(true); }
FXint FXToggleButton::getDefaultHeight() { return largerFace(false); }

long FXToggleButton::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    // Text and icon fall back separately: a button with no second label keeps its first text while
    // switched on, and likewise for the icon.
    const std::string& text = m_state && !m_altLabel.empty() ? m_altLabel : m_label;
    FXIcon* icon = m_state && m_altIcon ? m_altIcon : m_icon;
    FXint tx = 0, ty = 0, ix = 0, iy = 0;
    placeLabel(text, icon, tx, ty, ix, iy);
    drawLabel(dc, text, icon, tx, ty, ix, iy, !isEnabled());
    FXuint frame = m_options;
    // Looks sunken both while switched on and while held down, so a press shows before the state
    // changes.
    if (m_state || m_down) frame = (frame & ~FRAME_RAISED) | FRAME_SUNKEN;
    fxDrawFrame(dc, frame, 0, 0, m_width, m_height, m_hiliteColor, m_shadowColor, m_borderColor, m_baseColor);
    return 1;
}

long FXToggleButton::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    if (!isEnabled()) return 0;
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    grab();
    m_down = true;
    return 1;
}

// Flips the state only if the press began here and ends inside; a missing event counts as inside.
long FXToggleButton::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    ungrab();
    if (!isEnabled()) return 0;
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    const auto* ev = static_cast<const FXEvent*>(ptr);
    const bool wasDown = m_down;
    m_down = false;
    if (wasDown && (!ev || isContain(ev->win_x, ev->win_y))) {
        m_state = !m_state;
        // Sent after the flip, so the target receives the new state: 1 for on, 0 for off.
        notify(SEL_COMMAND, reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_state)));
    }
    return 1;
}

// Like ID_UNCHECK below, sets the state directly and sends no command; only a user click notifies
// the target.
long FXToggleButton::onCmdCheck(FXObject*, FXSelector, void*)
{
    m_state = true;
    return 1;
}

long FXToggleButton::onCmdUncheck(FXObject*, FXSelector, void*)
{
    m_state = false;
    return 1;
}
