/*
 * Wraps the shared drawing table for one window's paint. The constructor makes the window's top
 * left corner the drawing origin and works out what part of the window its ancestors leave
 * showing; the draw calls then take window coordinates and do nothing when visible() says no. The
 * clip is held in screen pixels and never reaches beyond m_visible. Origin and clip live in the
 * shared table, so building a second context takes them away from the first.
 */
#include "tarvofox/FXDC.h"

#include <algorithm>

#include "tarvofox/FXDrawTable.h"
#include "tarvofox/FXFont.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXWindow.h"

namespace {

// Rectangles that do not meet give a size of 0, never a negative one: spans 0 to 10 and 20 to 30
// give x 20 and width 0.
FXRectangle Intersect(const FXRectangle& a, const FXRectangle& b)
{
    FXint x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    FXint x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
    return FXRectangle{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
}

} // namespace

FXDCWindow::FXDCWindow(FXWindow* window)
{
    m_ox = window->getRootX();
    m_oy = window->getRootY();
    m_visible = FXRectangle{m_ox, m_oy, window->getWidth(), window->getHeight()};
    // Each ancestor cuts the rectangle further, so a child that sticks out of any of them is drawn
    // only where all of them reach.
    for (const FXWindow* p = window->getParent(); p; p = p->getParent())
        m_visible = Intersect(m_visible, FXRectangle{p->getRootX(), p->getRootY(), p->getWidth(), p->getHeight()});
    m_clip = m_visible;
    FXPoint32 origin{m_ox, m_oy};
    fxDrawTable().set2DOrigin(&origin);
    applyClip();
}

// A clip 10 wide at x 5 is sent as corners 5 and 14. An empty one has no inclusive corners and is
// not sent, so the table keeps the clip it had.
void FXDCWindow::applyClip()
{
    // The renderer's clip is in screen pixels with inclusive corners.
    if (m_clip.w > 0 && m_clip.h > 0)
        fxDrawTable().setClipRectangle(m_clip.x, m_clip.y, m_clip.x + m_clip.w - 1, m_clip.y + m_clip.h - 1);
}

void FXDCWindow::setClipRectangle(FXint x, FXint y, FXint w, FXint h)
{
    // Cut against m_visible, not against the current clip: a second call replaces the first and
    // does not narrow it.
    m_clip = Intersect(m_visible, FXRectangle{m_ox + x, m_oy + y, w, h});
    applyClip();
}

void FXDCWindow::clearClipRectangle()
{
    m_clip = m_visible;
    applyClip();
}

void FXDCWindow::setForeground(FXColor c)
{
    m_fore = c;
    fxDrawTable().setForeground(c);
}

void FXDCWindow::setBackground(FXColor c)
{
    m_back = c;
    fxDrawTable().setBackground(c);
}

void FXDCWindow::setFont(FXFont* font)
{
    m_font = font;
    fxDrawTable().setTextFont(font);
}

void FXDCWindow::setStipple(FXuint pattern) { fxDrawTable().setStipple(pattern); }
void FXDCWindow::setLineStyle(FXuint style) { fxDrawTable().setLineStyle(style); }

void FXDCWindow::drawLine(FXint x1, FXint y1, FXint x2, FXint y2)
{
    if (visible()) fxDrawTable().drawLine(x1, y1, x2, y2);
}

void FXDCWindow::fillRectangle(FXint x, FXint y, FXint w, FXint h)
{
    if (visible() && w > 0 && h > 0) fxDrawTable().fillRectangle(x, y, w, h);
}

void FXDCWindow::drawRectangle(FXint x, FXint y, FXint w, FXint h)
{
    if (visible() && w > 0 && h > 0) fxDrawTable().drawRectangle(x, y, w, h);
}

void FXDCWindow::drawRoundRectangle(FXint x, FXint y, FXint w, FXint h, FXint r)
{
    if (visible()) fxDrawTable().drawRoundRectangle(x, y, w, h, r);
}

void FXDCWindow::fillPolygon(const FXPoint* points, FXint count)
{
    if (visible() && points && count > 0) fxDrawTable().fillPolygon(points, count);
}

void FXDCWindow::drawText(FXint x, FXint y, const char* text, FXint length)
{
    if (visible() && text && length > 0) fxDrawTable().drawText(x, y, text, length);
}

// The length goes along with the pointer because a string_view need not end in a null.
void FXDCWindow::drawTextEffect(FXint x, FXint y, std::string_view text, FXint effect)
{
    if (visible() && !text.empty())
        fxDrawTable().drawTextEffect(x, y, text.data(), static_cast<FXint>(text.size()), effect);
}

void FXDCWindow::drawIcon(const FXIcon* icon, FXint x, FXint y)
{
    // A null icon, or one with a negative texture number, is skipped, so callers need not test for
    // either.
    if (visible() && icon && icon->getTexture() >= 0)
        fxDrawTable().draw2DSprite(x, y, icon->getWidth(), icon->getHeight(), icon->getMode(), icon->getTexture());
}

void FXDCWindow::drawIconShaded(const FXIcon* icon, FXint x, FXint y)
{
    if (visible() && icon && icon->getTexture() >= 0)
        fxDrawTable().draw2DSpriteShaded(x, y, icon->getWidth(), icon->getHeight(), icon->getMode(),
                                         icon->getTexture());
}

void FXDCWindow::drawFocusRectangle(FXint x, FXint y, FXint w, FXint h)
{
    if (!visible()) return;
    fxDrawTable().setLineStyle(1);
    fxDrawTable().drawRectangle(x, y, w, h);
    // The style goes back to 0, not to an earlier setting; a caller using another style has to set
    // it again.
    fxDrawTable().setLineStyle(0);
}

void FXDCWindow::playSound(FXint id) { fxDrawTable().playSound(id); }
