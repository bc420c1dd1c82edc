// A development panel for the picture's environment: sliders for the light factor
// (value / 255), the saturation's grey mix and the three tint components act on the
// picture as the environment box does. Closing it tells its owner window first; the
// minimise command parks it at the bottom-right corner of the 800 x 600 window and
// the next one puts it back. The panel builds no widgets of its own (sliders sending
// the ids below are its senders), and nothing in the program makes one.
#pragma once

#include "estate/FXEnvironmentInformationBox.h"
#include "tarvofox/FXTopWindow.h"

class FXEnvControlDialogBox : public FXDialogBox {
    TFX_DECLARE(FXEnvControlDialogBox)
public:
    enum { ID_LIGHT = FXDialogBox::ID_LAST, ID_SATURATION, ID_RED, ID_GREEN, ID_BLUE, ID_LAST };
    // What the owner window hears when the panel closes: (SEL_COMMAND, 59).
    static constexpr FXuint kClosedNotice = 59;
    static constexpr FXint kScreenWidth = 800, kScreenHeight = 600;

    // owner: told of the close; effects: none for the world's own.
    FXEnvControlDialogBox(FXApp* app, FXObject* owner, IEnvironmentEffects* effects = nullptr);

    bool parked() const { return m_parked; }

    long onCmdLight(FXObject*, FXSelector, void*);
    long onCmdSaturation(FXObject*, FXSelector, void*);
    long onCmdTint(FXObject*, FXSelector, void*);
    long onCmdClose(FXObject*, FXSelector, void*);
    long onCmdMinimize(FXObject*, FXSelector, void*);

protected:
    FXEnvControlDialogBox() = default;

private:
    void apply();

    FXObject* m_owner = nullptr;
    IEnvironmentEffects* m_effects = nullptr;
    bool m_parked = false;
    FXint m_savedX = 0, m_savedY = 0;
};
