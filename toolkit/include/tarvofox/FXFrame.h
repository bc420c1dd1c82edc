// Frames and the containers that lay out children: packer, horizontal and vertical
// frames, matrix, switcher, separators.
#pragma once

#include <vector>

#include "tarvofox/FXWindow.h"

// Sizing and painting for bordered widgets and for the containers that arrange children. A widget
// reports its wanted size through getDefaultWidth and getDefaultHeight, and a container places its
// children in layout. FXFrame is the branch without child layout and FXPacker the container
// branch. Each keeps its own padding and colour fields, so a change to one set does not reach the
// other. The row, column, matrix and switcher classes inherit the packer's fields and setters and
// replace its layout.
class FXDCWindow;

class FXFrame : public FXWindow {
    TFX_DECLARE(FXFrame)
public:
    FXFrame(FXComposite* p, FXuint opts = FRAME_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
            FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD, FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    void setFrameStyle(FXuint style);
    // Masks the option word, so layout and other bits drop out; 0 means that none of the three
    // style bits is set.
    FXuint getFrameStyle() const { return m_options & (FRAME_SUNKEN | FRAME_RAISED | FRAME_THICK); }
    FXint getBorderWidth() const { return m_border; }
    // The colour setters only store: a colour does not alter the size, so no recalc is needed, and
    // they request no repaint themselves.
    void setBorderColor(FXColor c) { m_borderColor = c; }
    FXColor getBorderColor() const { return m_borderColor; }
    void setShadowColor(FXColor c) { m_shadowColor = c; }
    void setHiliteColor(FXColor c) { m_hiliteColor = c; }
    // The padding setters store first and call recalc afterwards, so any measuring that follows
    // sees the new value. They call it even when the value is unchanged.
    void setPadLeft(FXint p)
    {
        m_padLeft = p;
        recalc();
    }
    void setPadRight(FXint p)
    {
        m_padRight = p;
        recalc();
    }
    void setPadTop(FXint p)
    {
        m_padTop = p;
        recalc();
    }
    void setPadBottom(FXint p)
    {
        m_padBottom = p;
        recalc();
    }
    FXint getPadLeft() const { return m_padLeft; }
    FXint getPadTop() const { return m_padTop; }

    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXFrame() = default;
    void drawFrame(FXDCWindow& dc, FXint x, FXint y, FXint w, FXint h);
    FXColor m_hiliteColor = 0, m_shadowColor = 0, m_borderColor = 0, m_baseColor = 0;
    FXint m_padLeft = 0, m_padRight = 0, m_padTop = 0, m_padBottom = 0;
    // Stored here, whereas FXPacker works its border width out from the options at each call.
    FXint m_border = 0;
};

// Shared frame drawing for composites and simple widgets.
void fxDrawFrame(FXDCWindow& dc, FXuint options, FXint x, FXint y, FXint w, FXint h, FXColor hilite, FXColor shadow,
                 FXColor border, FXColor base);
// Needs nothing but the option word, so a class can get its border width without keeping a field
// for it.
FXint fxFrameBorderWidth(FXuint options);

class FXPacker : public FXComposite {
    TFX_DECLARE(FXPacker)
public:
    // The paddings run left, right, top, bottom, then come the two spacings. All are FXint, so the
    // compiler does not notice a swap: a tail of 4, 4, 2, 2 means 4 at the left and right, 2 at
    // the top and bottom.
    FXPacker(FXComposite* p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
             FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING, FXint pt = DEFAULT_SPACING,
             FXint pb = DEFAULT_SPACING, FXint hs = DEFAULT_SPACING, FXint vs = DEFAULT_SPACING);
    void layout() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    void setFrameStyle(FXuint style);
    void setBorderColor(FXColor c) { m_borderColor = c; }
    FXColor getBorderColor() const { return m_borderColor; }
    void setHiliteColor(FXColor c) { m_hiliteColor = c; }
    void setShadowColor(FXColor c) { m_shadowColor = c; }
    void setPadLeft(FXint p)
    {
        m_padLeft = p;
        recalc();
    }
    void setPadRight(FXint p)
    {
        m_padRight = p;
        recalc();
    }
    void setPadTop(FXint p)
    {
        m_padTop = p;
        recalc();
    }
    void setPadBottom(FXint p)
    {
        m_padBottom = p;
        recalc();
    }
    void setHSpacing(FXint s)
    {
        m_hSpacing = s;
        recalc();
    }
    void setVSpacing(FXint s)
    {
        m_vSpacing = s;
        recalc();
    }
    // Derived from m_options at each call, so it cannot lag behind a change of the options.
    FXint getBorderWidth() const { return fxFrameBorderWidth(m_options); }

    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXPacker() = default;
    // One row (axis 0) or one column (axis 1) of children, for the line frames: the
    // layout, the length along the line and the thickness across an axis.
    void layoutLine(int axis);
    FXint lineLength(int axis);
    FXint lineThickness(int axis);
    FXint padding(int axis) const;
    FXColor m_hiliteColor = 0, m_shadowColor = 0, m_borderColor = 0;
    FXint m_padLeft = 0, m_padRight = 0, m_padTop = 0, m_padBottom = 0, m_hSpacing = 0, m_vSpacing = 0;
};

class FXHorizontalFrame : public FXPacker {
    TFX_DECLARE(FXHorizontalFrame)
public:
    FXHorizontalFrame(FXComposite* p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
                      FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING, FXint pt = DEFAULT_SPACING,
                      FXint pb = DEFAULT_SPACING, FXint hs = DEFAULT_SPACING, FXint vs = DEFAULT_SPACING);
    void layout() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;

protected:
    FXHorizontalFrame() = default;
};

class FXVerticalFrame : public FXPacker {
    TFX_DECLARE(FXVerticalFrame)
public:
    FXVerticalFrame(FXComposite* p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
                    FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING, FXint pt = DEFAULT_SPACING,
                    FXint pb = DEFAULT_SPACING, FXint hs = DEFAULT_SPACING, FXint vs = DEFAULT_SPACING);
    void layout() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;

protected:
    FXVerticalFrame() = default;
};

inline constexpr FXuint MATRIX_BY_ROWS = 0;
// MATRIX_BY_ROWS is 0 and cannot be tested with a mask; by rows simply means this bit is clear.
// SEPARATOR_GROOVE has the same value, so the bit has meaning only for the class that reads it.
inline constexpr FXuint MATRIX_BY_COLUMNS = 0x20000;

class FXMatrix : public FXPacker {
    TFX_DECLARE(FXMatrix)
public:
    // The count n stands before opts, unlike in the other containers. Options passed second still
    // compile, as an integer conversion, and would be taken as the count.
    FXMatrix(FXComposite* p, FXint n = 1, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
             FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING, FXint pt = DEFAULT_SPACING,
             FXint pb = DEFAULT_SPACING, FXint hs = DEFAULT_SPACING, FXint vs = DEFAULT_SPACING);
    void layout() override;
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    FXint getNumRows() const;
    FXint getNumColumns() const;
    // The cell (row, column) of a child index.
    void cellOf(FXint index, FXint& row, FXint& col) const;

protected:
    FXMatrix() = default;
    void measure(std::vector<FXint>& colW, std::vector<FXint>& rowH);
    // Only one dimension is stored; the other has to be worked out from the children.
    FXint m_num = 1;
};

// Shows one child at a time.
class FXSwitcher : public FXPacker {
    TFX_DECLARE(FXSwitcher)
public:
    // Reserves 101 ids, offsets 0 to 100, and ID_LAST is offset 101. FXAnimationButton's
    // ID_ANIMATE equals offset 20 here, so an id has meaning only together with the object that
    // receives it.
    enum { ID_SETCURRENT_0 = FXWindow::ID_LAST, ID_SETCURRENT_LAST = ID_SETCURRENT_0 + 100, ID_LAST };
    // Takes no paddings or spacings, unlike the other containers. The default size is not
    // overridden either, so FXPacker's measuring applies.
    FXSwitcher(FXComposite* p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    void layout() override;
    void setCurrent(FXint index);
    FXint getCurrent() const { return m_current; }
    long onCmdSetCurrent(FXObject*, FXSelector, void*);

protected:
    FXSwitcher() = default;
    // A position, not a pointer: if the order of the children changes, the same number means
    // another child.
    FXint m_current = 0;
};

inline constexpr FXuint SEPARATOR_NONE = 0;
inline constexpr FXuint SEPARATOR_GROOVE = 0x20000;
inline constexpr FXuint SEPARATOR_RIDGE = 0x40000;
// The three visible styles are separate bits, so one can be combined with layout options in a
// single word, as the separator's default options do.
inline constexpr FXuint SEPARATOR_LINE = 0x80000;

class FXSeparator : public FXFrame {
    TFX_DECLARE(FXSeparator)
public:
    // Horizontal when wider than high.
    FXSeparator(FXComposite* p, FXuint opts = SEPARATOR_GROOVE | LAYOUT_FILL_X, FXint x = 0, FXint y = 0, FXint w = 0,
                FXint h = 0);
    // Both defaults are 2 and ignore padding and border, so the direction comes from the layout:
    // stretched by LAYOUT_FILL_X to 100 by 2, the separator is wider than high and so horizontal.
    FXint getDefaultWidth() override { return 2; }
    FXint getDefaultHeight() override { return 2; }
    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXSeparator() = default;
};
