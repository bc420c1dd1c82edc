// The dialog pattern every dialog of the program follows, once: a skinned dialog box
// with a scrolling title label that drags the dialog, accelerators that send commands
// to the dialog, and show/hide hooks that fetch from and commit to the server. A
// dialog adds only its own map entries, widgets and server calls.
#pragma once

#include <string>

#include "tarvofox/FXTopWindow.h"

class FXAnimationLabel;
class FXButtonEx;
class FXIcon;

struct FXDialogSkin {
    FXIcon* header = nullptr;
    FXIcon* miniTitle = nullptr;
    FXIcon* close = nullptr;
    FXIcon* closePressed = nullptr;
    FXIcon* extra1 = nullptr;
    FXIcon* extra2 = nullptr;
};

class FXSkinDialog : public FXDialogBox {
    TFX_DECLARE(FXSkinDialog)
public:
    // The title strip's id; ids of a dialog's own widgets start at ID_LAST.
    enum { ID_TITLE = FXDialogBox::ID_LAST, ID_LAST };

    FXSkinDialog(FXApp* app, const std::string& title, const FXDialogSkin& skin, FXuint opts, FXint x, FXint y, FXint w,
                 FXint h, FXint titleX = 0, FXint titleY = 0, FXint titleW = 0, FXint titleH = 20, FXint number = 0);
    ~FXSkinDialog() override;

    FXAnimationLabel* getTitleLabel() const { return m_titleLabel; }
    // The title bar's close button: made when the skin has a close picture, at the
    // right end of the title bar (the pressed picture while held); it closes the
    // dialog as the dialog box's close does. Null without a close picture.
    FXButtonEx* getCloseButton() const { return m_closeButton; }
    // (key) sends (SEL_COMMAND, id) to the dialog.
    void addAccelerator(FXHotKey key, FXuint id);

    // show() fetches (onShown) after showing; hide() commits (onHidden) after hiding,
    // and when the commit fails writes "<call> rpc error" and shows the dialog again.
    void show() override;
    void hide() override;

protected:
    FXSkinDialog() = default;
    virtual void onShown() {}
    // False when the server call failed; callName names it.
    virtual bool onHidden(std::string& callName)
    {
        (void)callName;
        return true;
    }

    FXAnimationLabel* m_titleLabel = nullptr;
    FXButtonEx* m_closeButton = nullptr;
    bool m_inHide = false;
};
