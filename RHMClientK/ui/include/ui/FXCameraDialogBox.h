// The camera box: picture buttons that raise, lower and turn the camera, put it back
// behind the avatar, zoom it (levels 1 to 10, starting at 3), take a screen photo and
// switch the display mode. Every button is dead while a player-to-player trade is open.
#pragma once

#include "tarvofox/FXSkinDialog.h"

class FXButtonEx;
class IMainWindowHost;

class FXCameraDialogBox : public FXSkinDialog {
    TFX_DECLARE(FXCameraDialogBox)
public:
    enum {
        ID_HIGHER = 53,
        ID_LOWER_CAMERA = 54,
        ID_TURN_CW = 55,
        ID_TURN_CCW = 56,
        ID_DEFAULT_VIEW = 57,
        ID_PHOTO = 58,
        ID_DISPLAY_MODE = 59,
        ID_ZOOM_IN = 60,
        ID_ZOOM_OUT = 61,
        ID_RESET = 62,
        ID_ZOOM_PICTURE = 63,
    };
    static constexpr FXint kWidth = 168;
    static constexpr FXint kHeight = 146;
    static constexpr FXint kHeader = 26;
    static constexpr int kPhotoSound = 66;

    FXCameraDialogBox(FXApp* app, const std::string& title, const FXDialogSkin& skin, IMainWindowHost* host);
    ~FXCameraDialogBox() override;
    void show() override;

    // Changes the zoom level by one and applies it (clamped to 1..10, or wrapping).
    void StepZoom(bool up, bool wrap);
    int zoomLevel() const { return m_zoomLevel; }
    FXButtonEx* GetButton(FXuint id) const;
    FXButtonEx* GetZoomPicture() const { return m_zoomPicture; }

    long onCmdCamera(FXObject*, FXSelector, void*);
    long onEnterZoom(FXObject*, FXSelector, void*);
    long onLeaveZoom(FXObject*, FXSelector, void*);

protected:
    FXCameraDialogBox() = default;

private:
    bool tradeBlocks() const;

    IMainWindowHost* m_host = nullptr;
    FXButtonEx* m_zoomPicture = nullptr;
    signed char m_zoomLevel = 3;
};
