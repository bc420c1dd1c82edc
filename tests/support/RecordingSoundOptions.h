// The one recording fake of the sound options: the main window, the sound switch, the
// toolkit's readiness and the four channels are public fields the test sets; every
// channel asked for is recorded in `asked`. A fresh one says there is no main window,
// the switch is off and the toolkit is not ready, so a test that does not set it hears
// nothing.
#pragma once

#include <array>
#include <vector>

#include "app/SoundFrontEnd.h"

class RecordingSoundOptions : public ISoundOptions {
public:
    bool HasMainWindow() override { return mainWindow; }
    bool SoundSwitchOn() override { return soundOn; }
    float GetSoundValue(int channel) override
    {
        asked.push_back(channel);
        return channels[static_cast<std::size_t>(channel)];
    }
    bool ToolkitReadyForSound() override { return toolkitReady; }

    bool mainWindow = false;
    bool soundOn = false;
    bool toolkitReady = false;
    std::array<float, 4> channels{0.8f, 0.8f, 0.8f, 0.8f};
    std::vector<int> asked;
};
