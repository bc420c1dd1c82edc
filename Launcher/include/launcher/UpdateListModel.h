// What the queued-updates dialog shows: its question, one row per queued file
// (name, length, compressed length) and the totals line. The window is GTK
// (dialogs/); this is its content, so tests see it without a display.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "launcher/UpdateList.h"

struct UpdateListModel {
    std::string question;
    std::array<std::string, 3> columns;
    std::vector<std::array<std::string, 3>> rows;
    DWORD totalLength = 0;
    DWORD totalCompressed = 0;
    std::string totals;
};

UpdateListModel BuildUpdateListModel(const std::deque<CUpdateFileEntry>& queue);
// The text of the toggle button for the list's state (texts 9 and 10).
std::string UpdateListToggleText(bool listShown);
