// Sliders (with the skinned variant that draws a slot and a head picture) and the
// progress bar.
#pragma once

#include "tarvofox/FXFrame.h"

// Lets the user pick an integer from a range with a movable head, and shows progress as a filled
// bar. A slider takes input from the mouse, the keys, the wheel and integer commands, all of which
// concern one value held with its limits and step. Drawing needs that value as a pixel place, and
// the mouse needs a pixel turned back into a value, so both conversions must agree on the head's
// length. The progress bar is separate: it holds an unsigned count and a total.
class FXIcon;

inline constexpr FXuint SLIDER_HORIZONTAL = 0;
inline constexpr FXuint SLIDER_VERTICAL = 0x20000;

class FXSlider : public FXFrame {
    TFX_DECLARE(FXSlider)
public:
    FXSlider(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = SLIDER_HORIZONTAL, FXint x = 0,
             FXint y = 0, FXint w = 0, FXint h = 0);

    // Accepting the focus is what lets the slider be worked from the keyboard through onKeyPress.
    bool canFocus() const override { return true; }
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;

    void setRange(FXint lo, FXint hi);
    FXint getMinimum() const { return m_lo; }
    FXint getMaximum() const { return m_hi; }
    void setValue(FXint v, bool notify = false);
    FXint getValue() const { return m_value; }
    // A step of 0 or less becomes 1, so the stored step is positive: 5 stays 5, while -5 gives 1.
    void setIncrement(FXint inc) { m_increment = inc > 0 ? inc : 1; }
    FXint getIncrement() const { return m_increment; }
    // Only the vertical style has a bit to test; SLIDER_HORIZONTAL is 0, so a slider without the
    // bit is horizontal.
    bool isVertical() const { return (m_options & SLIDER_VERTICAL) != 0; }
    // The head's length along the slider and its place (pixels from the start).
    virtual FXint headSize() const { return 10; }
    FXint headPosition() const;

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);
    long onMouseWheel(FXObject*, FXSelector, void*);
    long onCmdSetIntValue(FXObject*, FXSelector, void*);
    long onCmdGetIntValue(FXObject*, FXSelector, void*);
    long onCmdSetIntRange(FXObject*, FXSelector, void*);

protected:
    FXSlider() = default;
    FXint valueAt(FXint pixel) const;
    FXint travel() const;
    // Takes the message type as a parameter, so callers can share one path for a new value and
    // still differ in what they report.
    void change(FXint v, FXuint type);
    FXint m_lo = 0, m_hi = 100, m_value = 0, m_increment = 1;
    // Press, motion and release arrive as separate handler calls, so the drag state has to live in
    // the object between them.
    bool m_dragging = false;
    FXint m_dragOffset = 0;
    FXColor m_slotColor = 0, m_headColor = 0;
};

// A slider that draws its slot and its head as pictures.
class FXSliderEx : public FXSlider {
    TFX_DECLARE(FXSliderEx)
public:
    FXSliderEx(FXComposite* p, FXIcon* head, FXIcon* slot, FXObject* tgt = nullptr, FXSelector sel = 0,
               FXuint opts = SLIDER_HORIZONTAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    // Keeps the pointer, not a copy of the picture, so the icon must stay alive while the slider
    // uses it. The recalc() follows the assignment because a new picture can alter the size
    // wanted.
    void setHeadIcon(FXIcon* i)
    {
        m_head = i;
        recalc();
    }
    FXIcon* getHeadIcon() const { return m_head; }
    void setSlotIcon(FXIcon* i)
    {
        m_slot = i;
        recalc();
    }
    FXIcon* getSlotIcon() const { return m_slot; }
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    // Being virtual, this also replaces the fixed length of 10 wherever FXSlider code calls
    // headSize() on a skinned slider.
    FXint headSize() const override;

    long onPaint(FXObject*, FXSelector, void*);

protected:
    FXSliderEx() = default;
    FXIcon* m_head = nullptr;
    FXIcon* m_slot = nullptr;
};

inline constexpr FXuint PROGRESSBAR_HORIZONTAL = 0;
inline constexpr FXuint PROGRESSBAR_VERTICAL = 0x20000;
// A separate bit from the orientation, so the two combine: vertical with percentage is 0x60000.
inline constexpr FXuint PROGRESSBAR_PERCENTAGE = 0x40000;

class FXProgressBar : public FXFrame {
    TFX_DECLARE(FXProgressBar)
public:
    FXProgressBar(FXComposite* p, FXObject* tgt = nullptr, FXSelector sel = 0, FXuint opts = PROGRESSBAR_HORIZONTAL,
                  FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
    FXint getDefaultWidth() override { return 100; }
    FXint getDefaultHeight() override { return 12; }
    void setTotal(FXuint t) { m_total = t; }
    FXuint getTotal() const { return m_total; }
    // Limits the count to the total in force at the time, so set the total first. With a total of
    // 100, a progress of 250 is stored as 100, and a later total of 500 does not bring the 250
    // back.
    void setProgress(FXuint p) { m_progress = p > m_total ? m_total : p; }
    FXuint getProgress() const { return m_progress; }
    // Goes through setProgress() to get the same limit: 95 plus 10 with a total of 100 stops at
    // 100.
    void increment(FXuint n) { setProgress(m_progress + n); }
    void setBarColor(FXColor c) { m_barColor = c; }
    // The filled length in pixels.
    FXint filled() const;

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdSetIntValue(FXObject*, FXSelector, void*);

protected:
    FXProgressBar() = default;
    FXuint m_total = 100, m_progress = 0;
    FXColor m_barColor = 0;
};
