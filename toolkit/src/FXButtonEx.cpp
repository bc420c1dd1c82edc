/*
 * Draws buttons and a label out of pictures: a picture button whose icon follows its state, a
 * variant that steps through a list of frames, and a label that scrolls its text sideways.
 * Messages reach the handlers through the maps; each paint opens its own FXDCWindow, places text
 * and icon with placeLabel and hands them to drawLabel. Both animated classes treat a timeout as
 * good for one firing: the handler first clears m_timer, and a new timeout has to be asked for.
 * The frame button asks for it in its paint, the scrolling label in the timeout handler itself.
 * Both stop the timer on destruction, so the app keeps no timeout for an object that is gone.
 */
#include <algorithm>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXDC.h"
#include "tarvofox/FXDrawTable.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"

static const FXMapEntry FXButtonExMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXButtonEx::onPaint),
    TFX_MAPFUNC(SEL_ENTER, 0, FXButtonEx::onEnter),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_CHECK, FXButtonEx::onCmdCheck),
    TFX_MAPFUNC(SEL_COMMAND, FXWindow::ID_UNCHECK, FXButtonEx::onCmdUncheck),
};
TFX_IMPLEMENT(FXButtonEx, FXButton, FXButtonExMap, TFX_COUNT(FXButtonExMap))

FXButtonEx::FXButtonEx(FXComposite* p, const std::string& text, FXIcon* icon, FXObject* tgt, FXSelector sel,
                       FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXButton(p, text, icon, tgt, sel, opts & ~(FRAME_RAISED | FRAME_SUNKEN | FRAME_THICK), x, y, w, h, pl, pr, pt, pb)
{
    // Goes with the frame flags stripped from the options above: no frame is drawn, so no width is
    // kept for one.
    m_border = 0;
    m_backColor = 0; // the pictures are the button
}

// The picture with its padding sets a floor under the label's own default: an icon 40 wide with
// padding 2 and 2 asks for at least 44.
FXint FXButtonEx::getDefaultWidth()
{
    const FXint iw = m_icon ? m_icon->getWidth() : 0;
    return std::max(iw + m_padLeft + m_padRight, FXLabel::getDefaultWidth());
}

FXint FXButtonEx::getDefaultHeight()
{
    const FXint ih = m_icon ? m_icon->getHeight() : 0;
    return std::max(ih + m_padTop + m_padBottom, FXLabel::getDefaultHeight());
}

bool FXButtonEx::isContain(FXint x, FXint y) const { return FXWindow::isContain(x, y); }

// The order of the tests is the precedence: disabled, down or checked, hovered, normal. A state
// without its own picture falls through, so a held button with no pressed picture can still show
// the hover one. A disabled button never gets that far.
FXIcon* FXButtonEx::currentIcon() const
{
    if (!isEnabled()) return m_disabledIcon ? m_disabledIcon : m_icon;
    if ((m_state == STATE_DOWN || m_checked) && m_pressedIcon) return m_pressedIcon;
    if (m_hover && m_hoverIcon) return m_hoverIcon;
    return m_icon;
}

long FXButtonEx::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    FXIcon* icon = currentIcon();
    FXint tx = 0, ty = 0, ix = 0, iy = 0;
    placeLabel(m_label, icon, tx, ty, ix, iy);
    // Without a picture of its own, a disabled button shows its normal one shaded.
    const bool shaded = !isEnabled() && !m_disabledIcon;
    // Without a pressed picture the press is shown by moving the text one pixel right and down;
    // the icon keeps its place.
    if (m_state == STATE_DOWN && !m_pressedIcon) {
        ++tx, ++ty;
    }
    drawLabel(dc, m_label, icon, tx, ty, ix, iy, shaded);
    return 1;
}

long FXButtonEx::onEnter(FXObject* sender, FXSelector sel, void* ptr)
{
    // Sounds go straight to the table: a drawing context here, outside the paint, would
    // leave its origin and clip to whatever the game draws next.
    if (isEnabled() && m_enterSound) fxDrawTable().playSound(m_enterSound);
    return FXButton::onEnter(sender, sel, ptr);
}

void FXButtonEx::pressed()
{
    if (m_pressSound) fxDrawTable().playSound(m_pressSound);
    notify(SEL_BUTTON_HELD, nullptr);
}

long FXButtonEx::onCmdCheck(FXObject*, FXSelector, void*)
{
    // Only the flag changes here. currentIcon reads it at the next paint, where a checked button
    // wears its pressed picture without being held.
    m_checked = true;
    return 1;
}

long FXButtonEx::onCmdUncheck(FXObject*, FXSelector, void*)
{
    m_checked = false;
    return 1;
}

// Animated button.

static const FXMapEntry FXAnimationButtonMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXAnimationButton::onPaint),
    TFX_MAPFUNC(SEL_TIMEOUT, FXAnimationButton::ID_ANIMATE, FXAnimationButton::onAnimate),
};
TFX_IMPLEMENT(FXAnimationButton, FXButtonEx, FXAnimationButtonMap, TFX_COUNT(FXAnimationButtonMap))

FXAnimationButton::FXAnimationButton(FXComposite* p, const std::string& text, FXIcon* icon, FXObject* tgt,
                                     FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXButtonEx(p, text, icon, tgt, sel, opts, x, y, w, h)
{
}

FXAnimationButton::~FXAnimationButton() { stopAnimation(); }

// Copies the pointers, so the caller's array may go after the call, but the icons must live as
// long as they are shown. A null array or a count of zero or less gives an empty list, which ends
// the animation.
void FXAnimationButton::setAnimation(FXIcon** frames, FXint count, FXuint intervalMs)
{
    std::vector<FXIcon*> v;
    for (FXint i = 0; frames && i < count; ++i) v.push_back(frames[i]);
    setAnimation(std::move(v), intervalMs);
}

void FXAnimationButton::setAnimation(std::vector<FXIcon*> frames, FXuint intervalMs)
{
    // Has to come before m_timer is overwritten, or the pending timeout could no longer be
    // removed.
    stopAnimation();
    m_frames = std::move(frames);
    m_interval = intervalMs > 0 ? intervalMs : 1;
    m_frame = 0;
    // A button that is hidden now gets its first timeout from onPaint instead.
    if (!m_frames.empty() && m_app && shown()) m_timer = m_app->addTimeout(m_interval, this, ID_ANIMATE);
}

// This is no pause: the frames are dropped too, and the button paints as a plain FXButtonEx until
// setAnimation is called again.
void FXAnimationButton::stopAnimation()
{
    if (m_timer && m_app) m_app->removeTimeout(m_timer);
    m_timer = nullptr;
    m_frames.clear();
    m_frame = 0;
}

long FXAnimationButton::onAnimate(FXObject*, FXSelector, void*)
{
    m_timer = nullptr;
    if (m_frames.empty()) return 1;
    // Three frames run 0, 1, 2, 0. No timeout is added here, so a button that is not painted again
    // advances by one frame and then rests.
    m_frame = (m_frame + 1) % static_cast<FXint>(m_frames.size());
    return 1;
}

long FXAnimationButton::onPaint(FXObject* sender, FXSelector sel, void* ptr)
{
    if (m_frames.empty()) return FXButtonEx::onPaint(sender, sel, ptr);
    // Painted, the button times its next frame; the paint after it times the one after.
    if (!m_timer && m_app) m_timer = m_app->addTimeout(m_interval, this, ID_ANIMATE);
    FXDCWindow dc(this);
    FXIcon* icon = m_frames[static_cast<std::size_t>(m_frame) % m_frames.size()];
    FXint tx = 0, ty = 0, ix = 0, iy = 0;
    placeLabel(m_label, icon, tx, ty, ix, iy);
    drawLabel(dc, m_label, icon, tx, ty, ix, iy, false);
    return 1;
}

// Scrolling title label.

static const FXMapEntry FXAnimationLabelMap[] = {
    TFX_MAPFUNC(SEL_PAINT, 0, FXAnimationLabel::onPaint),
    TFX_MAPFUNC(SEL_TIMEOUT, FXAnimationLabel::ID_SCROLL, FXAnimationLabel::onScroll),
};
TFX_IMPLEMENT(FXAnimationLabel, FXLabel, FXAnimationLabelMap, TFX_COUNT(FXAnimationLabelMap))

namespace {
// Two pixels every 50 ms are at most 40 pixels a second; a text 200 pixels wide takes 100 steps,
// about five seconds, to leave the label.
constexpr FXuint kScrollStepMs = 50;
constexpr FXint kScrollStepPx = 2;
} // namespace

FXAnimationLabel::FXAnimationLabel(FXComposite* p, const std::string& text, FXIcon* icon, FXuint opts, FXint x, FXint y,
                                   FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXLabel(p, text, icon, opts, x, y, w, h, pl, pr, pt, pb)
{
    m_backColor = 0;
    m_smallFaceWhenCut = false;
}

FXAnimationLabel::~FXAnimationLabel() { stopAnimation(); }

void FXAnimationLabel::startAnimation()
{
    stopAnimation();
    m_passes = 0;
    m_offset = 0;
    if (m_app) m_timer = m_app->addTimeout(kScrollStepMs, this, ID_SCROLL);
}

void FXAnimationLabel::stopAnimation()
{
    if (m_timer && m_app) m_app->removeTimeout(m_timer);
    m_timer = nullptr;
    m_offset = 0;
}

long FXAnimationLabel::onScroll(FXObject*, FXSelector, void*)
{
    m_timer = nullptr;
    // Measured anew at each step, so a text or a width changed during the scroll is taken into
    // account.
    const FXint tw = labelWidth(shownText());
    const FXint room = m_width - m_padLeft - m_padRight - 2 * m_border;
    if (tw <= room) { // fits: nothing to scroll
        m_offset = 0;
        // No new timeout is asked for, so the scroll ends here until startAnimation is called.
        return 1;
    }
    m_offset += kScrollStepPx;
    if (m_offset >= tw) { // one pass done: the text has left the label
        m_offset = 0;
        ++m_passes;
        // A limit of zero or less scrolls without end. A positive one stops after that many
        // passes, with the text back at offset 0.
        if (m_maxScroll > 0 && m_passes >= m_maxScroll) return 1;
    }
    m_timer = m_app->addTimeout(kScrollStepMs, this, ID_SCROLL);
    return 1;
}

long FXAnimationLabel::onPaint(FXObject*, FXSelector, void*)
{
    FXDCWindow dc(this);
    fillBackground(dc);
    const std::string& text = shownText();
    FXint tx = 0, ty = 0, ix = 0, iy = 0;
    placeLabel(text, m_icon, tx, ty, ix, iy);
    // While scrolling, the text starts from the left edge whatever the justification, and the clip
    // keeps it off the padding and border. The clip is set after the background fill, which still
    // covers the whole label.
    if (m_offset) {
        dc.setClipRectangle(m_border + m_padLeft, 0, m_width - 2 * m_border - m_padLeft - m_padRight, m_height);
        tx = m_border + m_padLeft - m_offset;
    }
    drawLabel(dc, text, m_icon, tx, ty, ix, iy, false);
    return 1;
}
