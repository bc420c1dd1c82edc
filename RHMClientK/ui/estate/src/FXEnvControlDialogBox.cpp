/*
 * Runs a small slider window that changes light, saturation and tint in the running world. The
 * light handler sets its factor directly, while the others store their value in
 * ProgramEnvironment, which the environment information box uses too; apply() then pushes the
 * result to the effects. Closing hides the window, and minimising moves it to a corner of the
 * screen.
 */
#include "estate/FXEnvControlDialogBox.h"

#include <algorithm>

#include "tarvofox/FXSlider.h"

static const FXMapEntry FXEnvControlDialogBoxMap[] = {
    TFX_MAPFUNC(SEL_COMMAND, FXEnvControlDialogBox::ID_LIGHT, FXEnvControlDialogBox::onCmdLight),
    TFX_MAPFUNC(SEL_COMMAND, FXEnvControlDialogBox::ID_SATURATION, FXEnvControlDialogBox::onCmdSaturation),
    TFX_MAPFUNC(SEL_COMMAND, FXEnvControlDialogBox::ID_RED, FXEnvControlDialogBox::onCmdTint),
    TFX_MAPFUNC(SEL_COMMAND, FXEnvControlDialogBox::ID_GREEN, FXEnvControlDialogBox::onCmdTint),
    TFX_MAPFUNC(SEL_COMMAND, FXEnvControlDialogBox::ID_BLUE, FXEnvControlDialogBox::onCmdTint),
    TFX_MAPFUNC(SEL_CLOSE, 0, FXEnvControlDialogBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXTopWindow::ID_CLOSE, FXEnvControlDialogBox::onCmdClose),
    TFX_MAPFUNC(SEL_COMMAND, FXTopWindow::ID_MINIMIZE, FXEnvControlDialogBox::onCmdMinimize),
};
TFX_IMPLEMENT(FXEnvControlDialogBox, FXDialogBox, FXEnvControlDialogBoxMap, TFX_COUNT(FXEnvControlDialogBoxMap))

namespace {

// The sending slider's value; 0 from anything else.
int SliderValue(FXObject* sender)
{
    const auto* slider = dynamic_cast<FXSlider*>(sender);
    return slider ? slider->getValue() : 0;
}

} // namespace

FXEnvControlDialogBox::FXEnvControlDialogBox(FXApp* app, FXObject* owner, IEnvironmentEffects* effects)
    : FXDialogBox(app, "", DECOR_TITLE | DECOR_BORDER, 320, 20, 350, 140), m_owner(owner),
      m_effects(effects ? effects : &WorldEnvironmentEffects())
{
}

void FXEnvControlDialogBox::apply()
{
    const EnvironmentValues& v = ProgramEnvironment();
    m_effects->RebuildTerrainLight();
    m_effects->SetSaturation(v.red, v.green, v.blue, v.saturationValue);
    m_effects->InvalidateBackground();
}

long FXEnvControlDialogBox::onCmdLight(FXObject* sender, FXSelector, void*)
{
    // The slider's 0 to 255 becomes 0 to 1, so 51 gives 0.2; the clamp holds other values inside
    // that range.
    m_effects->SetLightFactor(static_cast<float>(std::clamp(SliderValue(sender), 0, 255)) / 255.0f);
    apply();
    return 1;
}

long FXEnvControlDialogBox::onCmdSaturation(FXObject* sender, FXSelector, void*)
{
    ProgramEnvironment().saturationValue = SliderValue(sender);
    apply();
    return 1;
}

long FXEnvControlDialogBox::onCmdTint(FXObject* sender, FXSelector sel, void*)
{
    EnvironmentValues& v = ProgramEnvironment();
    // An id that is neither red nor green counts as blue, so the event map must send just the
    // three tint ids here.
    const int id = static_cast<int>(FXSELID(sel));
    (id == ID_RED ? v.red : id == ID_GREEN ? v.green : v.blue) = SliderValue(sender);
    apply();
    return 1;
}

long FXEnvControlDialogBox::onCmdClose(FXObject*, FXSelector, void*)
{
    // The owner may be absent; it is told before the window disappears.
    if (m_owner) m_owner->handle(this, FXSEL(SEL_COMMAND, kClosedNotice), nullptr);
    hide();
    return 1;
}

// Toggles between the screen's bottom right corner and the place saved on parking. The size stays
// the same, and a move made while parked is forgotten on the way back.
long FXEnvControlDialogBox::onCmdMinimize(FXObject*, FXSelector, void*)
{
    if (m_parked) {
        position(m_savedX, m_savedY, getWidth(), getHeight());
    } else {
        m_savedX = getX();
        m_savedY = getY();
        position(kScreenWidth - getWidth(), kScreenHeight - getHeight(), getWidth(), getHeight());
    }
    m_parked = !m_parked;
    return 1;
}
