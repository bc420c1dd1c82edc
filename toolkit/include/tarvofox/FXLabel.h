// Labels and buttons, with the skinned additions: the picture button, the animated
// button and the scrolling title label.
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
};

inline constexpr FXuint STATE_UP = 0;
inline constexpr FXuint STATE_DOWN = 1;
inline constexpr FXuint STATE_ENGAGED = 2;
inline constexpr FXuint STATE_UNCHECKED = 0;
inline constexpr FXuint STATE_CHECKED = 2;

class FXButton : public FXLabel {
    TFX_DECLARE(FXButton)
public:
    FXButton(FXComposite* p, const std::string& text, FXIcon* icon = nullptr, FXObject* tgt = nullptr, FXSelector sel = 0,
             FXuint opts = BUTTON_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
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

// A picture button: normal, pressed and disabled pictures, a target and an id. It
// sends (SEL_BUTTON_HELD, id) when pressed and (SEL_COMMAND, id) when released over it.
class FXButtonEx : public FXButton {
    TFX_DECLARE(FXButtonEx)
public:
    FXButtonEx(FXComposite* p, const std::string& text, FXIcon* icon, FXObject* tgt = nullptr, FXSelector sel = 0,
               FXuint opts = TEXT_OVER_ICON, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0,
               FXint pr = 0, FXint pt = 0, FXint pb = 0);

    FXint getDefaultWidth() override;
    FXint getDefaultHeight() override;
    bool isContain(FXint x, FXint y) const override;

    void setPressedIcon(FXIcon* icon) { m_pressedIcon = icon; }
    FXIcon* getPressedIcon() const { return m_pressedIcon; }
    void setDisabledIcon(FXIcon* icon) { m_disabledIcon = icon; }
    FXIcon* getDisabledIcon() const { return m_disabledIcon; }
    void setHoverIcon(FXIcon* icon) { m_hoverIcon = icon; }
    // The two settings every dialog gives its picture buttons: the interface sound
    // played when the pointer enters and the one played when the button is pressed.
    void setSounds(FXushort enterSound, FXushort pressSound)
    {
        m_enterSound = enterSound;
        m_pressSound = pressSound;
    }
    FXushort getEnterSound() const { return m_enterSound; }
    FXushort getPressSound() const { return m_pressSound; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool c) { m_checked = c; }
    // The picture the button shows now.
    FXIcon* currentIcon() const;

    long onPaint(FXObject*, FXSelector, void*);
    long onEnter(FXObject*, FXSelector, void*);
    long onCmdCheck(FXObject*, FXSelector, void*);
    long onCmdUncheck(FXObject*, FXSelector, void*);

protected:
    FXButtonEx() = default;
    void pressed() override;
    FXIcon* m_pressedIcon = nullptr;
    FXIcon* m_disabledIcon = nullptr;
    FXIcon* m_hoverIcon = nullptr;
    FXushort m_enterSound = 0;
    FXushort m_pressSound = 0;
    bool m_checked = false;
};

// A picture button that can show a sequence of frame pictures in turn.
class FXAnimationButton : public FXButtonEx {
    TFX_DECLARE(FXAnimationButton)
public:
    enum { ID_ANIMATE = FXWindow::ID_LAST + 20, ID_LAST };
    FXAnimationButton(FXComposite* p, const std::string& text, FXIcon* icon, FXObject* tgt = nullptr,
                      FXSelector sel = 0, FXuint opts = TEXT_OVER_ICON, FXint x = 0, FXint y = 0, FXint w = 0,
                      FXint h = 0);
    ~FXAnimationButton() override;

    // Shows the frames in turn, one every interval ms, until stopAnimation.
    void setAnimation(FXIcon** frames, FXint count, FXuint intervalMs);
    void setAnimation(std::vector<FXIcon*> frames, FXuint intervalMs);
    void stopAnimation();
    bool isAnimating() const { return m_timer != nullptr; }
    FXint getFrame() const { return m_frame; }

    long onPaint(FXObject*, FXSelector, void*);
    long onAnimate(FXObject*, FXSelector, void*);

protected:
    FXAnimationButton() = default;
    std::vector<FXIcon*> m_frames;
    FXuint m_interval = 100;
    FXint m_frame = 0;
    FXTimer* m_timer = nullptr;
};

// The title label of the dialogs: a text that scrolls sideways when it does not fit,
// a given number of times, and a default text shown when the text is empty.
class FXAnimationLabel : public FXLabel {
    TFX_DECLARE(FXAnimationLabel)
public:
    enum { ID_SCROLL = FXWindow::ID_LAST + 20, ID_LAST };
    FXAnimationLabel(FXComposite* p, const std::string& text, FXIcon* icon = nullptr, FXuint opts = LABEL_NORMAL,
                     FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_PAD,
                     FXint pr = DEFAULT_PAD, FXint pt = DEFAULT_PAD, FXint pb = DEFAULT_PAD);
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
