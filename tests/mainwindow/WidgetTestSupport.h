// A toolkit application on the recording drawing table and a fake clock, with skin
// pictures of known sizes, for the main window's widget and dialog tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NeutralItemBoxGame.h"
#include "PlayerInput.h"
#include "Recorder.h"
#include "RecordingMainWindowGame.h"
#include "platform/Clock.h"
#include "tarvofox/FXApp.h"
#include "tarvofox/FXIcon.h"

class WidgetFixture {
public:
    WidgetFixture();
    ~WidgetFixture();
    WidgetFixture(const WidgetFixture&) = delete;
    WidgetFixture& operator=(const WidgetFixture&) = delete;

    // Advances the clock and runs one frame of the toolkit.
    void Frame(DWORD ms = 0);

    platform::FakeClock clock{1000};
    NeutralItemBoxGame itemGame;
    // Installed while the fixture lives, for the main windows the tests build on it.
    RecordingMainWindowGame mainGame;
    FXApp app;
    // Clicks, keys and typed text through the application's input entry.
    dialogtest::PlayerInput input{app};
    // The name of the picture on a texture, for the recorded sprite calls.
    static std::string PictureName(int texture);
};
