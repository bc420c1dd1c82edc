// Headless windows for the dialogs under test, a scripted log-on link and the
// folders a log-on dialog reads.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RecordingNotices.h"
#include "ScriptedLink.h"
#include "TempAppFolders.h"
#include "TempInstall.h"
#include "app/LogonProcedure.h"
#include "app/Startup.h"
#include "app/Strings.h"
#include "dialogs/DialogCanvas.h"
#include "platform/Clock.h"
#include "platform/video/DialogSurface.h"

using Surface = platform::video::HeadlessDialogSurface;

// Hands out headless surfaces; a script per window title fills each with input.
class HeadlessWindows {
public:
    HeadlessWindows();
    ~HeadlessWindows();
    std::map<std::string, std::function<void(Surface&)>> scripts;
    std::vector<std::string> opened;
    Surface* last = nullptr; // valid while its dialog holds it
};

// Private folders, an installation with the four tool strings, one server.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempAppFolders folders;
    TempInstall install;
    RecordingNotices notices;
    HeadlessWindows windows;
    ScriptedLink link;
    platform::FakeClock clock{1000};
};

inline constexpr const char* kToolTexts[5] = {"", "New account", "Log on now", "More", "Close"};
