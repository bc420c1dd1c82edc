// Drawing in a window: window coordinates are turned into screen coordinates through
// the 2D origin, and everything is clipped to the window's visible part. All drawing
// goes through the drawing table.
#pragma once

#include <string_view>

#include "tarvofox/fxdefs.h"

class FXWindow;
class FXFont;
class FXIcon;

class FXDCWindow {
public:
    explicit FXDCWindow(FXWindow* window);
    ~FXDCWindow() = default;
    FXDCWindow(const FXDCWindow&) = delete;
    FXDCWindow& operator=(const FXDCWindow&) = delete;

    void setForeground(FXColor c);
    FXColor getForeground() const { return m_fore; }
    void setBackground(FXColor c);
    FXColor getBackground() const { return m_back; }
    void setFont(FXFont* font);
    FXFont* getFont() const { return m_font; }
    void setStipple(FXuint pattern);
    void setLineStyle(FXuint style);

    void drawLine(FXint x1, FXint y1, FXint x2, FXint y2);
    void fillRectangle(FXint x, FXint y, FXint w, FXint h);
    void drawRectangle(FXint x, FXint y, FXint w, FXint h);
    void drawRoundRectangle(FXint x, FXint y, FXint w, FXint h, FXint r);
    void fillPolygon(const FXPoint* points, FXint count);
    // Text with inline icon codes, its top-left corner at (x, y).
    void drawText(FXint x, FXint y, const char* text, FXint length);
    void drawText(FXint x, FXint y, std::string_view text)
    {
        drawText(x, y, text.data(), static_cast<FXint>(text.size()));
    }
    void drawTextEffect(FXint x, FXint y, std::string_view text, FXint effect);
    void drawIcon(const FXIcon* icon, FXint x, FXint y);
    void drawIconShaded(const FXIcon* icon, FXint x, FXint y);
    void drawFocusRectangle(FXint x, FXint y, FXint w, FXint h);
    void playSound(FXint id);

    // Narrows the clip to a rectangle in window coordinates (never beyond the window).
    void setClipRectangle(FXint x, FXint y, FXint w, FXint h);
    void clearClipRectangle();
    const FXRectangle& getClip() const { return m_clip; }
    // The clip in window coordinates: what a long drawing may leave out.
    FXRectangle getClipInWindow() const { return FXRectangle{m_clip.x - m_ox, m_clip.y - m_oy, m_clip.w, m_clip.h}; }

    // A visible area? Nothing is drawn when the window is wholly clipped.
    bool visible() const { return m_clip.w > 0 && m_clip.h > 0; }

private:
    void applyClip();

    FXint m_ox = 0, m_oy = 0;
    FXRectangle m_visible; // window's visible area, screen coordinates
    FXRectangle m_clip;    // in force, screen coordinates
    FXColor m_fore = 0;
    FXColor m_back = 0;
    FXFont* m_font = nullptr;
};
