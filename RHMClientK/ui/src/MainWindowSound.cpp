// The main window answers the sound front-end from its options dialog: the switch that
// silences effects, interface sounds and requested music, and the four volume channels.
#include "tarvofox/FXApp.h"
#include "ui/FXOptionBox.h"
#include "ui/FXTarvoMainWindow.h"

bool FXTarvoMainWindow::SoundSwitchOn() { return m_optionBox && m_optionBox->IsSoundOn(); }

float FXTarvoMainWindow::GetSoundValue(int channel)
{
    if (!m_optionBox || channel < 0 || channel >= FXOptionBox::kChannels) return 0.0f;
    return m_optionBox->GetSoundValue(channel);
}

bool FXTarvoMainWindow::ToolkitReadyForSound() { return m_app && m_app->isInitialized(); }
