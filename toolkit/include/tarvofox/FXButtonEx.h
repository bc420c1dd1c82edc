// The picture buttons of the skinned dialogs: the picture button and the animated
// button that shows frame pictures in turn.
#pragma once

#include <string>
#include <vector>

#include "tarvofox/FXLabel.h"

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

    // Shows the frames in turn, one every interval ms, until stopAnimation. The next
    // frame is timed only while the button is painted: a hidden one (a closed dialog's)
    // keeps no timer going and so never makes a frame due that would look the same.
    void setAnimation(FXIcon** frames, FXint count, FXuint intervalMs);
    void setAnimation(std::vector<FXIcon*> frames, FXuint intervalMs);
    void stopAnimation();
    bool isAnimating() const { return !m_frames.empty(); }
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
