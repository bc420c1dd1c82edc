/*
 * Turns the queue of files into the texts of the list view: a question, the column heads, a row
 * for each file and a line of totals. It only reads the queue.
 */
#include "launcher/UpdateListModel.h"

#include <cstdio>

#include "launcher/LauncherStrings.h"

UpdateListModel BuildUpdateListModel(const std::deque<CUpdateFileEntry>& queue)
{
    UpdateListModel m;
    // An empty queue takes the plural text too.
    if (queue.size() == 1) {
        m.question = LauncherString(3);
    } else {
        // Text 4 may carry the number of files; the English one does not.
        m.question = LauncherString(4);
        // A plain search and replace, not a format call, so a text without the mark stays whole.
        // With 12 files the first "%d" becomes "12".
        const size_t at = m.question.find("%d");
        if (at != std::string::npos) m.question.replace(at, 2, std::to_string(queue.size()));
    }
    m.columns = {LauncherString(5), LauncherString(6), LauncherString(7)};
    for (const auto& e : queue) {
        m.rows.push_back(
            {e.name, std::to_string(static_cast<int>(e.length)), std::to_string(static_cast<int>(e.compressedLength))});
        m.totalLength += e.length;
        m.totalCompressed += e.compressedLength;
    }
    char text[200];
    // Text 8 of the string table.
    std::snprintf(text, sizeof text, "Files to be updated (Total = %ld bytes, Compressed = %ld bytes)\n",
                  static_cast<long>(static_cast<int32_t>(m.totalLength)),
                  static_cast<long>(static_cast<int32_t>(m.totalCompressed)));
    m.totals = text;
    return m;
}

std::string UpdateListToggleText(bool listShown) { return LauncherString(listShown ? 9 : 10); }
