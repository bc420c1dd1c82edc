#include "DialogTestSupport.h"

#include <string>

#include "tarvofox/ToolkitTarvofl.h"

HeadlessWindows::HeadlessWindows()
{
    SetDialogSurfaceFactory([this](const std::string& title, int w, int h) {
        auto surface = std::make_unique<Surface>(w, h);
        opened.push_back(title);
        last = surface.get();
        if (auto it = scripts.find(title); it != scripts.end()) it->second(*surface);
        return surface;
    });
}

HeadlessWindows::~HeadlessWindows() { SetDialogSurfaceFactory(nullptr); }

void DialogFixture::SetUp()
{
    platform::SetClock(&clock);
    SetResourceLanguage(kLangEnglish);
    // The language file: a 16-bit count, then the strings, each ending with a NUL.
    std::string lst("\x05\x00", 2);
    for (const char* s : kToolTexts) lst += std::string(s) + '\0';
    install.Write("Interface/strings.lst", lst);
    LoadLanguageStrings();
    StartupSettings = StartupSettingsRecord{};
    StartupSettings.serverAddress = "127.0.0.1";
    StartupSettings.serverPort = 7001;
    g_logonRecord = LOGONRECORD{};
    // The program installs the toolkit's renderer before the log-on dialog opens.
    UseTarvoflForToolkit();
}

void DialogFixture::TearDown() { platform::SetClock(nullptr); }
