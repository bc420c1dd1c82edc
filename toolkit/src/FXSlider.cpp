/*
 * Implements a slider, a variant drawn with icons, and a progress bar. The slider keeps its value
 * within a low and high limit and converts between value and head pixel; painting uses one
 * direction and dragging the other. Press, motion, key and wheel input pass through one routine
 * that clamps, stores and notifies, while values set by code take a separate path that can stay
 * silent. The icon variant changes the head size and the drawing but reuses the input handling.
 * The progress bar takes no input and only paints its share of a total.
 */
#include "tarvofox/FXSlider.h"

#include <algorithm>
#include <cstdio>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"

static const FXMapEntry FXSliderMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXSlider::onPaint),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXSlider::onLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXSlider::onLeftBtnRelease),
    TFX_MAPFUNC(SEL_MOTION, 0, FXSlider::onMotion),
    TFX_MAPFUNC(SEL_KEYPRESS, 0, FXSlider::onKeyPress),
    TFX_MAPFUNC(SEL_MOUSEWHEEL, 0, FXSlider::onMouseWheel),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SETINTVALUE, FXSlider::onCmdSetIntValue),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_GETINTVALUE, FXSlider::onCmdGetIntValue),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SETINTRANGE, FXSlider::onCmdSetIntRange),
};
TFX_IMPLEMENT(FXSlider, FXFrame, FXSliderMap, TFX_COUNT(FXSliderMap))

FXSlider::FXSlider(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXFrame(p, opts, x, y, w, h, 0, 0, 0, 0)
{
    m_target = tgt;
    m_message = sel;
    m_slotColor = m_app ? m_app->getShadowColor() : 0;
    m_headColor = m_app ? m_app->getBaseColor() : 0;
    m_backColor = 0;
}

FXint FXSlider::getDefaultWidth() { return isVertical() ? 16 : 100; }
FXint FXSlider::getDefaultHeight() { return isVertical() ? 100 : 16; }

// Accepts the limits in either order. The value is pulled into the new range without a message to
// the target.
void FXSlider::setRange(FXint lo, FXint hi)
{
    if (hi < lo) std::swap(lo, hi);
    m_lo = lo;
    m_hi = hi;
    m_value = std::clamp(m_value, m_lo, m_hi);
}

// For changes made by code: an unchanged value returns early, so the target hears only of real
// changes, and only if asked.
void FXSlider::setValue(FXint v, bool notifyTarget)
{
    v = std::clamp(v, m_lo, m_hi);
    if (v == m_value) return;
    m_value = v;
    if (notifyTarget) notify(SEL_COMMAND, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_value)));
}

// Pixels the head's near edge can move. A widget shorter than its head gives 0, which valueAt()
// must check before dividing.
FXint FXSlider::travel() const { return std::max(0, (isVertical() ? m_height : m_width) - headSize()); }

// Maps the value to the head's near edge. With range 0 to 100, width 100 and a head of 10, travel
// is 90 and value 20 lies at pixel 18; on a vertical slider of the same length it lies at 90 - 18
// = 72.
FXint FXSlider::headPosition() const
{
    // An empty range would divide by zero below.
    if (m_hi == m_lo) return 0;
    const std::int64_t t = travel();
    // Widened before subtracting, because the distance between two FXint limits may not fit an
    // FXint.
    const std::int64_t off = static_cast<std::int64_t>(m_value) - m_lo;
    const FXint p = static_cast<FXint>(t * off / (static_cast<std::int64_t>(m_hi) - m_lo));
    // Vertical sliders grow upwards.
    return isVertical() ? travel() - p : p;
}

// The inverse of headPosition(). With travel 90 and range 0 to 100, horizontal pixel 18 and
// vertical pixel 72 both give 20.
FXint FXSlider::valueAt(FXint pixel) const
{
    const FXint t = travel();
    if (t <= 0) return m_lo;
    pixel = std::clamp(pixel, 0, t);
    if (isVertical()) pixel = t - pixel;
    const std::int64_t range = static_cast<std::int64_t>(m_hi) - m_lo;
    // Adding half the travel rounds to the nearest value instead of down: pixel 50 of 90 gives 56,
    // where plain division would give 55.
    return m_lo + static_cast<FXint>((range * pixel + t / 2) / t);
}

// The path for user input. SEL_CHANGED is dropped when the value stays the same, which keeps small
// drag motions quiet, but SEL_COMMAND is sent even then, for instance for a key press at the
// limit.
void FXSlider::change(FXint v, FXuint type)
{
    v = std::clamp(v, m_lo, m_hi);
    if (v == m_value && type == SEL_CHANGED) return;
    m_value = v;
    notify(type, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_value)));
}

long FXSlider::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    // The slot is painted before the head, so the head covers it where they overlap.
    const FXint hp = headPosition(), hs = headSize();
    dc.setForeground(m_slotColor);
    if (isVertical()) dc.fillRectangle(m_width / 2 - 2, 0, 4, m_height);
    else dc.fillRectangle(0, m_height / 2 - 2, m_width, 4);
    dc.setForeground(m_headColor);
    if (isVertical()) dc.fillRectangle(0, hp, m_width, hs);
    else dc.fillRectangle(hp, 0, hs, m_height);
    return 1;
}

long FXSlider::onLeftBtnPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    // Focus is taken before the target can consume the press.
    setFocus();
    if (notify(SEL_LEFTBUTTONPRESS, ptr)) return 1;
    const FXint at = isVertical() ? ev->win_y : ev->win_x;
    const FXint hp = headPosition();
    if (at >= hp && at < hp + headSize()) {
        m_dragging = true;
        // The grab point within the head; onMotion() subtracts it so the head keeps its place
        // under the pointer.
        m_dragOffset = at - hp;
        grab();
        return 1;
    }
    // In the slot: a page towards the pointer.
    const FXint page = std::max(m_increment, (m_hi - m_lo) / 10);
    // The head itself was ruled out above, so the pointer lies clearly before or after it. On a
    // vertical slider smaller pixels mean larger values. The page is a tenth of the range, but at
    // least one increment: 0 to 100 pages by 10, while 0 to 5 would yield 0 and uses the
    // increment.
    const bool towardsMax = isVertical() ? at < hp : at > hp;
    change(m_value + (towardsMax ? page : -page), SEL_COMMAND);
    return 1;
}

long FXSlider::onLeftBtnRelease(FXObject*, FXSelector, void* ptr)
{
    ungrab();
    if (!isEnabled()) return 0;
    // Kept in a local because the flag is cleared before the target is called. Only a finished
    // drag sends the closing SEL_COMMAND; a click in the slot already sent its own on the press.
    const bool was = m_dragging;
    m_dragging = false;
    if (notify(SEL_LEFTBUTTONRELEASE, ptr)) return 1;
    if (was) notify(SEL_COMMAND, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_value)));
    return 1;
}

long FXSlider::onMotion(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    // Without a drag the motion is simply offered to the target, and its answer is returned.
    if (!m_dragging || !ev) return notify(SEL_MOTION, ptr);
    const FXint at = (isVertical() ? ev->win_y : ev->win_x) - m_dragOffset;
    change(valueAt(at), SEL_CHANGED);
    return 1;
}

long FXSlider::onKeyPress(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    // The target may consume a key before the slider acts on it.
    if (notify(SEL_KEYPRESS, ptr)) return 1;
    switch (ev->code) {
    case KEY::Left:
    case KEY::Down:
    case KEY::KP_Left:
    case KEY::KP_Down: change(m_value - m_increment, SEL_COMMAND); return 1;
    case KEY::Right:
    case KEY::Up:
    case KEY::KP_Right:
    case KEY::KP_Up: change(m_value + m_increment, SEL_COMMAND); return 1;
    case KEY::Home: change(m_lo, SEL_COMMAND); return 1;
    case KEY::End: change(m_hi, SEL_COMMAND); return 1;
    // Returning 0 reports the key as not handled.
    default: return 0;
    }
}

long FXSlider::onMouseWheel(FXObject*, FXSelector, void* ptr)
{
    const auto* ev = static_cast<const FXEvent*>(ptr);
    if (!isEnabled() || !ev) return 0;
    // A full 120 in the code moves the value by one increment and smaller amounts are cut to zero,
    // yet SEL_COMMAND goes out either way.
    change(m_value + (static_cast<FXint>(ev->code) / 120) * m_increment, SEL_COMMAND);
    return 1;
}

long FXSlider::onCmdSetIntValue(FXObject*, FXSelector, void* ptr)
{
    if (ptr) setValue(*static_cast<const FXint*>(ptr));
    return 1;
}

long FXSlider::onCmdGetIntValue(FXObject*, FXSelector, void* ptr)
{
    if (ptr) *static_cast<FXint*>(ptr) = m_value;
    return 1;
}

long FXSlider::onCmdSetIntRange(FXObject*, FXSelector, void* ptr)
{
    if (ptr) {
        // ptr must point to two consecutive FXint values; setRange() sorts them if needed.
        const auto* r = static_cast<const FXint*>(ptr);
        setRange(r[0], r[1]);
    }
    return 1;
}

// Skinned slider.

static const FXMapEntry FXSliderExMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXSliderEx::onPaint),
};
TFX_IMPLEMENT(FXSliderEx, FXSlider, FXSliderExMap, TFX_COUNT(FXSliderExMap))

FXSliderEx::FXSliderEx(FXComposite* p, FXIcon* head, FXIcon* slot, FXObject* tgt, FXSelector sel, FXuint opts, FXint x,
                       FXint y, FXint w, FXint h)
    : FXSlider(p, tgt, sel, opts, x, y, w, h), m_head(head), m_slot(slot)
{
}

// The head icon's size along the slider's axis, so the pixel mapping fits the picture. Without a
// head icon the plain size applies.
FXint FXSliderEx::headSize() const
{
    if (!m_head) return FXSlider::headSize();
    return isVertical() ? m_head->getHeight() : m_head->getWidth();
}

// Along the axis the slot icon alone sets the length; across it the wider of slot and head counts,
// so neither is cut off. Without a slot icon the plain defaults are used.
FXint FXSliderEx::getDefaultWidth()
{
    if (m_slot)
        return isVertical() ? std::max(m_slot->getWidth(), m_head ? m_head->getWidth() : 0) : m_slot->getWidth();
    return FXSlider::getDefaultWidth();
}

FXint FXSliderEx::getDefaultHeight()
{
    if (m_slot)
        return isVertical() ? m_slot->getHeight() : std::max(m_slot->getHeight(), m_head ? m_head->getHeight() : 0);
    return FXSlider::getDefaultHeight();
}

long FXSliderEx::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    // Falls back to plain drawing only when both icons are absent; with one icon, just that one is
    // drawn.
    if (!m_head && !m_slot) return FXSlider::onPaint(sender, sel, ptr);
    FXDCWindow dc(this);
    if (m_slot) {
        // Icons are centred across the axis. The slot starts at 0, and the head follows at the
        // pixel given by headPosition().
        if (isVertical()) dc.drawIcon(m_slot, (m_width - m_slot->getWidth()) / 2, 0);
        else dc.drawIcon(m_slot, 0, (m_height - m_slot->getHeight()) / 2);
    }
    if (m_head) {
        const FXint hp = headPosition();
        if (isVertical()) dc.drawIcon(m_head, (m_width - m_head->getWidth()) / 2, hp);
        else dc.drawIcon(m_head, hp, (m_height - m_head->getHeight()) / 2);
    }
    return 1;
}

// Progress bar.

static const FXMapEntry FXProgressBarMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXProgressBar::onPaint),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_SETINTVALUE, FXProgressBar::onCmdSetIntValue),
};
TFX_IMPLEMENT(FXProgressBar, FXFrame, FXProgressBarMap, TFX_COUNT(FXProgressBarMap))

FXProgressBar::FXProgressBar(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                             FXint h)
    : FXFrame(p, opts, x, y, w, h, 0, 0, 0, 0)
{
    m_target = tgt;
    m_message = sel;
    m_barColor = m_app ? m_app->getSelbackColor() : 0;
}

// Length of the filled part inside the border. Width 104 with border 2 leaves 100 pixels, so
// progress 30 of 120 fills 25. A zero total or no inner room gives 0, and the 64-bit product
// avoids overflow.
FXint FXProgressBar::filled() const
{
    const FXint len = (m_options & PROGRESSBAR_VERTICAL) ? m_height - 2 * m_border : m_width - 2 * m_border;
    if (m_total == 0 || len <= 0) return 0;
    return static_cast<FXint>(static_cast<std::uint64_t>(len) * m_progress / m_total);
}

long FXProgressBar::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    const FXint f = filled();
    dc.setForeground(m_barColor);
    if (m_options & PROGRESSBAR_VERTICAL)
        dc.fillRectangle(m_border, m_height - m_border - f, m_width - 2 * m_border, f);
    else dc.fillRectangle(m_border, m_border, f, m_height - 2 * m_border);
    if ((m_options & PROGRESSBAR_PERCENTAGE) && m_app && m_app->getNormalFont()) {
        char text[8];
        // Whole percent, rounded down: 2 of 3 shows 66%. A zero total shows 0%.
        const unsigned pct =
            m_total ? static_cast<unsigned>(static_cast<std::uint64_t>(m_progress) * 100 / m_total) : 0;
        std::snprintf(text, sizeof text, "%u%%", pct);
        dc.setFont(m_app->getNormalFont());
        dc.setForeground(m_app->getForeColor());
        const FXint tw = m_app->getNormalFont()->getTextWidth(text);
        dc.drawText((m_width - tw) / 2, (m_height - m_app->getNormalFont()->getFontHeight()) / 2, text);
    }
    // Drawn last, so the frame lies over the background, bar and text.
    drawFrame(dc, 0, 0, m_width, m_height);
    return 1;
}

long FXProgressBar::onCmdSetIntValue(FXObject*, FXSelector, void* ptr)
{
    // Negative input becomes 0 before the cast, which would otherwise turn it into a huge unsigned
    // number.
    if (ptr) setProgress(static_cast<FXuint>(std::max(0, *static_cast<const FXint*>(ptr))));
    return 1;
}
