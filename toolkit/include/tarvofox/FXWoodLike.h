// Two small drawing widgets the dialogs frame their bodies with.
//
// FXWoodLike is a bevelled edge strip: a left edge, a right edge or a bottom edge,
// drawn as parallel one-pixel lines, one colour per line from its colour table. The
// table runs from the outside in; a strip thicker than its table draws its inner lines
// in the table's last colour, and a strip without a table draws nothing.
//
// FXParameterFrame is a bar of cells 4 pixels apart of which the first `value` are
// filled.
#pragma once

#include <span>
#include <vector>

#include "tarvofox/FXFrame.h"

class FXWoodLike : public FXPacker {
    TFX_DECLARE(FXWoodLike)
public:
    enum Kind : FXuchar { LEFT_EDGE = 0, RIGHT_EDGE = 1, BOTTOM_EDGE = 2 };

    // The table is copied; it is meant to hold one colour per line of the strip's
    // thickness (its width for the side edges, its height for the bottom edge).
    FXWoodLike(FXComposite* p, FXint x, FXint y, FXint w, FXint h, std::span<const FXColor> colours, FXuchar kind);

    FXuchar getKind() const { return m_kind; }
    const std::vector<FXColor>& getColours() const { return m_colours; }

    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXWoodLike() = default;
    // The colour of line i counted from the outside.
    FXColor lineColour(FXint i) const;

    FXuchar m_kind = LEFT_EDGE;
    std::vector<FXColor> m_colours;
};

class FXParameterFrame : public FXPacker {
    TFX_DECLARE(FXParameterFrame)
public:
    static constexpr FXint kWidth = 19;
    static constexpr FXint kCellPitch = 4;

    FXParameterFrame(FXComposite* p, FXint x, FXint y, FXint h, FXColor outline, FXColor filled, FXColor empty,
                     FXint cells);

    void setValue(FXint value);
    FXint getValue() const { return m_value; }
    FXint getCellCount() const { return m_cells; }

    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXParameterFrame() = default;

    FXColor m_filled = 0, m_empty = 0, m_outline = 0;
    FXint m_value = 0;
    FXint m_cells = 0;
};
