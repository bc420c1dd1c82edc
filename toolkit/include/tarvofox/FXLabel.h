// Labels and buttons, and the scrolling title label of the skinned dialogs. The
// picture buttons built on FXButton are in FXButtonEx.h.
#pragma once

#include <string>
#include <vector>

#include "tarvofox/FXFrame.h"

class FXFont;
class FXIcon;
struct FXTimer;

inline constexpr FXuint LABEL_NORMAL = JUSTIFY_NORMAL | ICON_BEFORE_TEXT;

class FXLabel : public FXFrame {
    TFX_DECLARE(FXLabel)
public:
    // The text may carry a tip after a tab, and a help text after a second tab.
    FXLabel(FXComposite* p, const std::string& text, FXIcon* icon = nullptr, FXuint opts = LABEL_NORMAL, FXint x = 0,
            FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
            FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);

    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    bool canFocus() const override { return false; }

    void setText(const std::string& text);
    const std::string& getText() const { return m_label; }
    void setIcon(FXIcon* icon);
    FXIcon* getIcon() const { return m_icon; }
    void setFont(FXFont* font);
    FXFont* getFont() const { return m_font; }
    // The face the text is drawn in: the label's font, or, where the label keeps the
    // application's face and the text in it is bigger than a place its hints fix (a
    // place drawn for a small bitmap face), the application's small face.
    FXFont* getTextFont() const;
    // Whether the text, in that face, lies wholly inside the label's frame where the
    // label places it (a label that wraps its text answers for its lines).
    virtual bool textWhole(const FXFont* font) const;
    void setTextColor(FXColor c) { m_textColor = c; }
    FXColor getTextColor() const { return m_textColor; }
    void setJustify(FXuint mode);
    FXuint getJustify() const;
    void setIconPosition(FXuint mode);
    // Text drawn with an effect code of the drawing table (0 plain).
    void setTextEffect(FXint code) { m_effect = code; }
    FXint getTextEffect() const { return m_effect; }

    long onPaint(FXObject*, FXSelector, void*);
    long onCmdSetStringValue(FXObject*, FXSelector, void*);
    long onCmdGetStringValue(FXObject*, FXSelector, void*);
    long onQueryTip(FXObject*, FXSelector, void*);

protected:
    FXLabel() = default;
    FXint labelWidth(const std::string& text) const;
    FXint labelHeight(const std::string& text) const;
    // Places icon and text inside (x, y, w, h) by the justification options.
    void just(FXint& tx, FXint& ty, FXint tw, FXint th, FXint& ix, FXint& iy, FXint iw, FXint ih) const;
    // The same for this text and icon (either may be empty).
    void placeLabel(const std::string& text, const FXIcon* icon, FXint& tx, FXint& ty, FXint& ix, FXint& iy) const;
    void drawLabel(FXDCWindow& dc, const std::string& text, FXIcon* icon, FXint tx, FXint ty, FXint ix, FXint iy,
                   bool shaded);

    std::string m_label;
    FXIcon* m_icon = nullptr;
    FXFont* m_font = nullptr;
    FXColor m_textColor = 0;
    FXint m_effect = 0;
    // Set when a font is given: the label then keeps it whatever its place.
    bool m_fontGiven = false;
    // Whether a text too big for a fixed place turns to the small face (a title that
    // scrolls its text through its place keeps its face).
    bool m_smallFaceWhenCut = true;
};

inline constexpr FXuint STATE_UP = 0;
inline constexpr FXuint STATE_DOWN = 1;
inline constexpr FXuint STATE_ENGAGED = 2;
inline constexpr FXuint STATE_UNCHECKED = 0;
inline constexpr FXuint STATE_CHECKED = 2;

class FXButton : public FXLabel {
    TFX_DECLARE(FXButton)
public:
    FXButton(FXComposite* p, const std::string& text, FXIcon* icon = nullptr, FXObject* tgt = nullptr,
             FXSelector sel = 0, FXuint opts = BUTTON_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
             FXint pl = DEFAULT_PAD * 2, FXint pr = DEFAULT_PAD * 2, FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);

    bool canFocus() const override { return true; }
    void setState(FXuint s) { m_state = s; }
    FXuint getState() const { return m_state; }

    long onPaint(FXObject*, FXSelector, void*);
    long onEnter(FXObject*, FXSelector, void*);
    long onLeave(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onKeyPress(FXObject*, FXSelector, void*);
    long onKeyRelease(FXObject*, FXSelector, void*);
    long onUngrabbed(FXObject*, FXSelector, void*);
    long onCmdCheck(FXObject*, FXSelector, void*);
    long onCmdUncheck(FXObject*, FXSelector, void*);

protected:
    FXButton() = default;
    // Hooks for the picture buttons.
    virtual void pressed() {}
    virtual void released(bool inside);
    FXuint m_state = STATE_UP;
    bool m_hover = false;
};

class FXToggleButton : public FXLabel {
    TFX_DECLARE(FXToggleButton)
public:
    FXToggleButton(FXComposite* p, const std::string& text1, const std::string& text2, FXIcon* icon1 = nullptr,
                   FXIcon* icon2 = nullptr, FXObject* tgt = nullptr, FXSelector sel = 0,
                   FXuint opts = FRAME_RAISED | FRAME_THICK, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
                   FXint pl = DEFAULT_PAD * 2, FXint pr = DEFAULT_PAD * 2, FXint pt = DEFAULT_PAD,
                   FXint pb = DEFAULT_PAD);

    bool canFocus() const override { return true; }
    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    void setState(bool s) { m_state = s; }
    bool getState() const { return m_state; }
    void setAltText(const std::string& t) { m_altLabel = t; }
    void setAltIcon(FXIcon* i) { m_altIcon = i; }

    long onPaint(FXObject*, FXSelector, void*);
    long onLeftBtnPress(FXObject*, FXSelector, void*);
    long onLeftBtnRelease(FXObject*, FXSelector, void*);
    long onCmdCheck(FXObject*, FXSelector, void*);
    long onCmdUncheck(FXObject*, FXSelector, void*);

protected:
    FXToggleButton() = default;
    // The larger default width (or height) of the two faces.
    FXint largerFace(bool width);
    std::string m_altLabel;
    FXIcon* m_altIcon = nullptr;
    bool m_state = false;
    bool m_down = false;
};

// The title label of the dialogs: a text that scrolls sideways when it does not fit,
// a given number of times, and a default text shown when the text is empty.
class FXAnimationLabel : public FXLabel {
    TFX_DECLARE(FXAnimationLabel)
public:
    enum { ID_SCROLL = FXWindow::ID_LAST + 20, ID_LAST };
    FXAnimationLabel(FXComposite* p, const std::string& text, FXIcon* icon = nullptr, FXuint opts = LABEL_NORMAL,
                     FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD, FXint pr = DEFAULT_PAD,
                     FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
    ~FXAnimationLabel() override;

    void SetMaxScroll(FXint passes) { m_maxScroll = passes; }
    FXint GetMaxScroll() const { return m_maxScroll; }
    void SetDefaultString(const std::string& text) { m_default = text; }
    const std::string& GetDefaultString() const { return m_default; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer != nullptr; }
    FXint getScrollOffset() const { return m_offset; }
    FXint getScrollPasses() const { return m_passes; }
    // The text shown: the label's, or the default when the label's is empty.
    const std::string& shownText() const { return m_label.empty() ? m_default : m_label; }

    long onPaint(FXObject*, FXSelector, void*);
    long onScroll(FXObject*, FXSelector, void*);

protected:
    FXAnimationLabel() = default;
    std::string m_default;
    FXint m_maxScroll = 0;
    FXint m_passes = 0;
    FXint m_offset = 0;
    FXTimer* m_timer = nullptr;
};
