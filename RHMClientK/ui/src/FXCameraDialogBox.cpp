/*
 * Builds a small skinned panel of camera buttons and turns their presses into calls on the game
 * services. The constructor lays out the border pictures and then the buttons from one table,
 * giving each button the dialog as its target, so that onCmdCamera can choose the camera call by
 * id. Zoom presses take one more step through StepZoom, which holds the level in m_zoomLevel and
 * keeps it from 1 to 10. While the host reports an open trade, these commands are taken but change
 * nothing.
 */
#include "ui/FXCameraDialogBox.h"

#include <algorithm>
#include <string>

#include "tarvofox/FXApp.h"
#include "tarvofox/FXButtonEx.h"
#include "tarvofox/FXFrame.h"
#include "tarvofox/FXIcon.h"
#include "tarvofox/FXLabel.h"
#include "ui/MainWindowHost.h"
#include "widgets/DialogKit.h"

// The first two entries cover ranges of ids, so the order of the ids in the class matters: a new
// camera button reaches onCmdCamera only if its id lies between ID_HIGHER and ID_RESET.
static const FXMapEntry FXCameraDialogBoxMap[] = {
    TFX_MAPFUNCS(SEL_COMMAND, FXCameraDialogBox::ID_HIGHER, FXCameraDialogBox::ID_RESET,
                 FXCameraDialogBox::onCmdCamera),
    TFX_MAPFUNCS(SEL_ENTER, FXCameraDialogBox::ID_ZOOM_IN, FXCameraDialogBox::ID_ZOOM_OUT,
                 FXCameraDialogBox::onEnterZoom),
    TFX_MAPFUNC(SEL_LEAVE, FXCameraDialogBox::ID_ZOOM_PICTURE, FXCameraDialogBox::onLeaveZoom),
};
TFX_IMPLEMENT(FXCameraDialogBox, FXSkinDialog, FXCameraDialogBoxMap, TFX_COUNT(FXCameraDialogBoxMap))

namespace {

struct ButtonPlace {
    FXuint id;
    const char* picture;
    FXint x, y, w, h;
    bool pressedPicture; // the picture with "_" appended is the pressed face
};
// Inside the panel; the two small zoom buttons lie over the zoom picture and have
// only the one picture.
constexpr ButtonPlace kButtons[] = {
    {FXCameraDialogBox::ID_HIGHER, "camerabox_highbtn", 41, 2, 27, 30, true},
    {FXCameraDialogBox::ID_LOWER_CAMERA, "camerabox_lowbtn", 41, 79, 27, 27, true},
    {FXCameraDialogBox::ID_TURN_CW, "camerabox_cwbtn", 0, 39, 31, 27, true},
    {FXCameraDialogBox::ID_TURN_CCW, "camerabox_ccwbtn", 77, 38, 30, 27, true},
    {FXCameraDialogBox::ID_DEFAULT_VIEW, "camerabox_defaultbtn", 30, 32, 47, 47, true},
    {FXCameraDialogBox::ID_PHOTO, "camerabox_snapbtn", 111, 0, 34, 36, true},
    {FXCameraDialogBox::ID_DISPLAY_MODE, "camerabox_modebtn", 111, 36, 34, 37, true},
    {FXCameraDialogBox::ID_ZOOM_PICTURE, "camerabox_zoombtn", 111, 73, 34, 37, true},
    {FXCameraDialogBox::ID_ZOOM_OUT, "camerabox_zoomminusbtn_", 115, 81, 14, 14, false},
    {FXCameraDialogBox::ID_ZOOM_IN, "camerabox_zoomplusbtn_", 129, 81, 13, 14, false},
};

} // namespace

FXCameraDialogBox::FXCameraDialogBox(FXApp* app, const std::string& title, const FXDialogSkin& skin,
                                     IMainWindowHost* host)
    : FXSkinDialog(app, title, skin, DECOR_NONE, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeader), m_host(host)
{
    // The pieces must meet without gaps: 11 + 145 = 156 is where the right side starts, and the
    // panel's 110 plus the bottom's 10 give the sides' 120.
    kWidgetSkin.Picture(this, "camerabox_left", 0, kHeader, 11, 120);
    kWidgetSkin.Picture(this, "camerabox_bottom", 11, kHeader + 110, 145, 10);
    kWidgetSkin.Picture(this, "camerabox_right", 156, kHeader, 12, 120);
    auto* panel = new FXPacker(this, LAYOUT_EXPLICIT, 11, kHeader, 145, 110, 0, 0, 0, 0, 0, 0);
    panel->setBackColor(0xFF8EE6E5);
    for (const ButtonPlace& b : kButtons) {
        const std::string name = b.picture;
        auto* button =
            fxPictureButton(panel, this, b.id, kWidgetSkin.ButtonFaces(name, b.pressedPicture ? name + "_" : "", ""),
                            b.x, b.y, b.w, b.h, kSilentButton);
        // Kept for the enter and leave handlers, which change how this button looks; a press on it
        // falls to the default case of onCmdCamera.
        if (b.id == ID_ZOOM_PICTURE) m_zoomPicture = button;
    }
}

FXCameraDialogBox::~FXCameraDialogBox() = default;

// Looks exactly two levels down, in the children of the dialog's children, which is where the
// constructor puts the buttons. Returns null when no button there has the id.
FXButtonEx* FXCameraDialogBox::GetButton(FXuint id) const
{
    for (FXWindow* panel = getFirst(); panel; panel = panel->getNext())
        for (FXWindow* c = panel->getFirst(); c; c = c->getNext())
            if (auto* b = dynamic_cast<FXButtonEx*>(c); b && b->getSelector() == id) return b;
    return nullptr;
}

// With no host there is no trade to wait for, so the camera commands stay usable.
bool FXCameraDialogBox::tradeBlocks() const { return m_host && m_host->TradeOpen(); }

// Moves the zoom one level up or down. With wrap, 10 going up gives 11 and becomes 1, and 1 going
// down gives 0 and becomes 10; without it the level stops at the end it has reached.
void FXCameraDialogBox::StepZoom(bool up, bool wrap)
{
    if (tradeBlocks()) return;
    int level = m_zoomLevel + (up ? 1 : -1);
    if (wrap) {
        if (level > 10) level = 1;
        if (level <= 0) level = 10;
    } else {
        level = std::clamp(level, 1, 10);
    }
    // The narrow type is enough because both branches leave the level from 1 to 10.
    m_zoomLevel = static_cast<signed char>(level);
    GameServices().SetCameraZoom(level);
}

long FXCameraDialogBox::onCmdCamera(FXObject*, FXSelector sel, void*)
{
    // Returning 1 marks the press as handled even though the trade blocks it.
    if (tradeBlocks()) return 1;
    IGameServices& game = GameServices();
    switch (FXSELID(sel)) {
    case ID_HIGHER: game.StepCameraHeight(true, false); break;
    case ID_LOWER_CAMERA: game.StepCameraHeight(false, false); break;
    case ID_TURN_CW: game.RotateCameraStep(0); break;
    case ID_TURN_CCW: game.RotateCameraStep(1); break;
    case ID_DEFAULT_VIEW:
    case ID_RESET: game.ResetCameraView(0, 0); break;
    case ID_PHOTO:
        game.PlayEffect(kPhotoSound, 1.0f);
        game.CaptureScreenPhoto();
        break;
    case ID_DISPLAY_MODE: game.RequestDisplaySwitch(); break;
    // The buttons pass wrap as false, so zooming in at level 10 sets level 10 again instead of
    // jumping to 1.
    case ID_ZOOM_IN: StepZoom(true, false); break;
    case ID_ZOOM_OUT: StepZoom(false, false); break;
    default: break;
    }
    return 1;
}

// Entering either small zoom button shows the larger picture beneath as pressed, so the three look
// like one control.
long FXCameraDialogBox::onEnterZoom(FXObject*, FXSelector, void*)
{
    if (m_zoomPicture) m_zoomPicture->setState(STATE_DOWN);
    return 0;
}

// The pressed look ends when the pointer leaves the zoom picture itself; the small buttons have no
// leave entry in the map.
long FXCameraDialogBox::onLeaveZoom(FXObject*, FXSelector, void*)
{
    if (m_zoomPicture) m_zoomPicture->setState(STATE_UP);
    return 0;
}

// Centred over the game window every time. (Placing the first showing at (-170, 280),
// as a box that was shown once while the windows were created would be, puts the
// whole box off the screen when the user first opens it.)
void FXCameraDialogBox::show()
{
    int ww = 800, wh = 600;
    GameServices().WindowSize(ww, wh);
    position((ww - getWidth()) / 2, (wh - getHeight()) / 2, getWidth(), getHeight());
    FXSkinDialog::show();
    raise();
}
