/*
 * Builds a dialog with its own title strip and an optional close button, and adds hooks around
 * showing and hiding. The strip is a label whose mouse messages are routed to the top window's
 * title handlers. onShown() runs after a change from hidden to shown, and onHidden() runs once the
 * dialog is hidden and can bring it back by returning false.
 */
#include "tarvofox/FXSkinDialog.h"

#include "tarvofox/FXAccelTable.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"

static const FXMapEntry FXSkinDialogMap[] = {
    TFX_MAPFUNC(SEL_MOTION, FXSkinDialog::ID_TITLE, FXTopWindow::onTitleMotion),
    TFX_MAPFUNC(SEL_LEFTBUTTONPRESS, FXSkinDialog::ID_TITLE, FXTopWindow::onTitleLeftBtnPress),
    TFX_MAPFUNC(SEL_LEFTBUTTONRELEASE, FXSkinDialog::ID_TITLE, FXTopWindow::onTitleLeftBtnRelease),
};
TFX_IMPLEMENT(FXSkinDialog, FXDialogBox, FXSkinDialogMap, TFX_COUNT(FXSkinDialogMap))

FXSkinDialog::FXSkinDialog(FXApp* app, const std::string& title, const FXDialogSkin& skin, FXuint opts, FXint x,
                           FXint y, FXint w, FXint h, FXint titleX, FXint titleY, FXint titleW, FXint titleH,
                           FXint number)
    : FXDialogBox(app, title, opts, x, y, w, h, 0, 0, 0, skin.header, skin.miniTitle, skin.close, 1, number,
                  skin.closePressed, skin.extra1, skin.extra2)
{
    // A titleW of zero or less stretches the strip from titleX to the right edge.
    m_titleLabel = new FXAnimationLabel(this, title, nullptr, JUSTIFY_LEFT | LAYOUT_EXPLICIT, titleX, titleY,
                                        titleW > 0 ? titleW : w - titleX, titleH);
    m_titleLabel->SetMaxScroll(2);
    m_titleLabel->setTarget(this);
    m_titleLabel->setSelector(ID_TITLE);
    if (skin.close) {
        // Made after the title strip, so it lies above a strip that spans the bar.
        const FXint cw = skin.close->getWidth(), ch = skin.close->getHeight();
        const FXint bar = titleY + titleH;
        // The button sits 4 pixels from the right edge and is centred in the bar: a bar of 30 and
        // an icon 20 high give y = 5. An icon taller than the bar starts at 0.
        m_closeButton = new FXButtonEx(this, "", skin.close, this, FXTopWindow::ID_CLOSE, LAYOUT_EXPLICIT, w - cw - 4,
                                       bar > ch ? (bar - ch) / 2 : 0, cw, ch);
        m_closeButton->setPressedIcon(skin.closePressed);
    }
}

FXSkinDialog::~FXSkinDialog() = default;

void FXSkinDialog::addAccelerator(FXHotKey key, FXuint id)
{
    if (m_accel) m_accel->addAccel(key, this, FXSEL(SEL_COMMAND, id));
}

void FXSkinDialog::show()
{
    // Read before the base call, which changes it; showing a visible dialog again must not repeat
    // onShown().
    const bool was = shown();
    FXDialogBox::show();
    if (!was) onShown();
}

void FXSkinDialog::hide()
{
    // A hide() made from within onHidden() ends here, so the hook isn't entered a second time.
    if (!shown() || m_inHide) {
        FXDialogBox::hide();
        return;
    }
    m_inHide = true;
    FXDialogBox::hide();
    std::string call;
    if (!onHidden(call)) {
        fxwarning("%s rpc error\n", call.c_str());
        // The base show() is called directly, so a refused hide restores the window without
        // running onShown().
        FXDialogBox::show();
    }
    m_inHide = false;
}
