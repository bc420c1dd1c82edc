// Scroll bars and the scroll area: a window whose content is larger than its view.
#pragma once

#include "tarvofox/FXWindow.h"

inline constexpr FXuint SCROLLBAR_VERTICAL = 0;
inline constexpr FXuint SCROLLBAR_HORIZONTAL = 0x20000;

class FXScrollBar : public FXWindow {
    TFX_DECLARE(FXScrollBar)
public:
    FXScrollBar(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = SCROLLBAR_VERTICAL,
                FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;

    // range: the content size; page: the visible part; position in 0 .. range - page.
    void setRange(FXint r);
    FXint getRange() const { return m_range; }
    void setPage(FXint p);
    FXint getPage() const { return m_page; }
    void setLine(FXint l) { m_line = l > 0 ? l : 1; }
    FXint getLine() const { return m_line; }
    void setPosition(FXint p);
    FXint getPosition() const { return m_pos; }
    bool isHorizontal() const { return (m_options & SCROLLBAR_HORIZONTAL) != 0; }
    // The thumb's place along the bar (pixels from the start) and length.
    void thumb(FXint& start, FXint& length) const;
    void setColors(FXColor track, FXColor thumbColor)
    {
        m_trackColor = track;
        m_thumbColor = thumbColor;
    }

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onMouseWheel(FXObject*, FXSelector, void*);
    long onCmdSetIntValue(FXObject*, FXSelector, void*);
    long onCmdGetIntValue(FXObject*, FXSelector, void*);

protected:
    FXScrollBar() = default;
    void moveTo(FXint pos, bool notifyTarget);
    FXint m_range = 100, m_page = 10, m_line = 1, m_pos = 0;
    bool m_dragging = false;
    FXint m_dragOffset = 0;
    FXColor m_trackColor = 0, m_thumbColor = 0;
};

inline constexpr FXuint SCROLLERS_NORMAL = 0;
inline constexpr FXuint HSCROLLER_ALWAYS = 0x8000;
inline constexpr FXuint VSCROLLER_ALWAYS = 0x10000;
inline constexpr FXuint HSCROLLER_NEVER = 0x20000;
inline constexpr FXuint VSCROLLER_NEVER = 0x40000;
inline constexpr FXuint HSCROLLING_OFF = HSCROLLER_NEVER;
inline constexpr FXuint VSCROLLING_OFF = VSCROLLER_NEVER;
inline constexpr FXuint SCROLLERS_MASK = HSCROLLER_ALWAYS | VSCROLLER_ALWAYS | HSCROLLER_NEVER | VSCROLLER_NEVER;

class FXScrollArea : public FXComposite {
    TFX_DECLARE(FXScrollArea)
public:
    enum { ID_HSCROLLED_BAR = FXWindow::ID_LAST + 30, ID_VSCROLLED_BAR, ID_LAST };

    FXScrollArea(FXComposite* p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    ~FXScrollArea() override;

    void layout() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    virtual FXint getContentWidth();
    virtual FXint getContentHeight();
    virtual FXint getViewportWidth();
    virtual FXint getViewportHeight();
    // Content position: both are 0 or negative (the content moves up and left).
    void setPosition(FXint x, FXint y);
    FXint getXPosition() const { return m_posX; }
    FXint getYPosition() const { return m_posY; }
    FXScrollBar* verticalScrollBar() const { return m_vbar; }
    FXScrollBar* horizontalScrollBar() const { return m_hbar; }
    // When the bars show: the HSCROLLER_ and VSCROLLER_ bits (always, never, or
    // neither: only when the content is larger than the view).
    FXuint getScrollStyle() const { return m_options & SCROLLERS_MASK; }
    void setScrollStyle(FXuint style);
    // Scrolls so that the rectangle (content coordinates) is in view.
    void makeVisible(FXint x, FXint y, FXint w, FXint h);

    long onVScroll(FXObject*, FXSelector, void*);
    long onHScroll(FXObject*, FXSelector, void*);
    long onMouseWheel(FXObject*, FXSelector, void*);

protected:
    FXScrollArea() = default;
    virtual void moveContents(FXint x, FXint y);
    FXScrollBar* m_vbar = nullptr;
    FXScrollBar* m_hbar = nullptr;
    FXint m_posX = 0, m_posY = 0;
    FXint m_viewW = 0, m_viewH = 0;
};
