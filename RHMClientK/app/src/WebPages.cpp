#include "app/WebPages.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/ProgramStart.h"
#include "platform/ShellOpen.h"
#include "tarvofox/FXObject.h"

namespace {

WebPanelStarter g_starter;
WebPanelSleep g_webPagesSleep;

// Formats into a line of kWebPanelLineBytes; false when the result would not fit.
bool Append(std::string& line, const char* text)
{
    line += text;
    return line.size() < static_cast<size_t>(kWebPanelLineBytes);
}

bool StartLine(const std::string& line)
{
    const std::vector<std::string> argv = SplitWebPanelLine(line);
    if (g_starter) return g_starter(argv);
    return platform::StartCompanionProgram(argv);
}

} // namespace

// The opener never passes the address through a shell, but a browser or a helper
// behind it might: addresses that carry a shell's command characters open nothing.
// "&" stays allowed, as every query string with two parameters has one.
void OpenUrl(void*, const char* address)
{
    if (address == nullptr || std::strpbrk(address, "`$;|<>\\\"'") != nullptr) return;
    platform::OpenWebAddress(address);
}

bool BuildWebPanelLine(int page, const CStringList& texts, int mode, std::string& line)
{
    char number[16];
    line = kWebPanelFileName;
    switch (mode) {
    case 0: {
        std::snprintf(number, sizeof number, " +w %d", page);
        if (!Append(line, number)) return false;
        int i = 0;
        for (const CString& text : texts) {
            std::snprintf(number, sizeof number, " +a%d ", i++);
            if (!Append(line, number) || !Append(line, text.c_str())) return false;
        }
        return true;
    }
    case 1: return Append(line, " +e");
    case 2: return Append(line, " +same");
    case 3: return Append(line, " +mini");
    default: return true; // an unknown mode starts the bare panel
    }
}

std::vector<std::string> SplitWebPanelLine(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

void LaunchWebPanel(void*, int page, const CStringList& texts, int mode)
{
    std::string second;
    const bool secondFits = BuildWebPanelLine(page, texts, mode, second);
    char first[kWebPanelLineBytes];
    std::snprintf(first, sizeof first, "%s +w %d +e", kWebPanelFileName, page); // at most 27 bytes
    StartLine(first);
    if (g_webPagesSleep) g_webPagesSleep(500);
    else std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (!secondFits) {
        fxwarning("web panel: command line longer than %d bytes, not started\n", kWebPanelLineBytes - 1);
        return;
    }
    StartLine(second);
}

void SetWebPanelHooks(WebPanelStarter starter, WebPanelSleep sleep)
{
    g_starter = std::move(starter);
    g_webPagesSleep = std::move(sleep);
}
