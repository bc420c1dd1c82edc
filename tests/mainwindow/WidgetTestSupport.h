// A toolkit application on the recording drawing table and a fake clock, with skin
// pictures of known sizes, for the main window's widget and dialog tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NeutralItemBoxGame.h"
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
    // A key press (and release) through the application's input entry.
    void Key(FXuint keysym, FXuint state = 0);
    void Type(const std::string& text);
    void Click(FXint x, FXint y, int clicks = 1);

    platform::FakeClock clock{1000};
    NeutralItemBoxGame itemGame;
    // Installed while the fixture lives, for the main windows the tests build on it.
    RecordingMainWindowGame mainGame;
    FXApp app;
    // The name of the picture on a texture, for the recorded sprite calls.
    static std::string PictureName(int texture);
};
