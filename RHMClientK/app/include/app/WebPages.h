// Web content outside the game window: a page in the user's browser, and the web
// board panel started on one of its pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/Types.h"

// Opens an http or https address in the browser; anything else opens nothing. The
// owner window is not needed here.
void OpenUrl(void* ownerWindow, const char* address);

inline constexpr const char* kWebPanelFileName = "sorvikweb";
inline constexpr int kWebPanelLineBytes = 100; // a line holds at most 99 bytes

// The second command line by mode: 0 the page with the list's texts as +a0, +a1, ...;
// 1 "+e", 2 "+same", 3 "+mini". False when the line does not fit in 99 bytes.
bool BuildWebPanelLine(int page, const CStringList& texts, int mode, std::string& line);
// The words the panel reads from a line: separated by one or more blanks.
std::vector<std::string> SplitWebPanelLine(const std::string& line);

// Starts the panel on the page: first a start that closes a panel already showing
// the page, then after 500 ms the one that shows it. A line too long starts nothing
// and warns; a start that fails is not reported and the second is tried anyway.
void LaunchWebPanel(void* ignored, int page, const CStringList& texts, int mode);

// Tests see the argument vectors and the pause instead of started programs and a
// real sleep; empty functions restore them.
using WebPanelStarter = std::function<bool(const std::vector<std::string>& argv)>;
using WebPanelSleep = std::function<void(DWORD ms)>;
void SetWebPanelHooks(WebPanelStarter starter, WebPanelSleep sleep);
