/*
 * Holds the fixed message texts of the launcher and of the kickoff program in two separate tables,
 * looked up by number. Both public functions hand their own table to one shared template, which
 * copies the matching text into a new string. Nothing here is changed at run time, so calls share
 * no mutable state and need no order.
 */
#include "launcher/LauncherStrings.h"

#include <array>
#include <utility>

namespace {

// The numbers are the interface: callers pass them as plain integers, so a text may be reworded
// but not renumbered. Texts with placeholders such as %s or %ld are returned unformatted, so the
// kind and order of placeholders must keep matching the arguments they are formatted with.
constexpr std::pair<int, const char*> kLauncher[] = {
    {1, "This program cannot be run alone. Run from Start Menu or qv.exe"},
    {2, "You cannot launch more than one instances of this program at once. You may want to close this program "
        "which is still running. There may be an instance which is invisible due to abnormal termination, so press "
        "CTRL-ALT-DEL to browse running programs list and manually terminate 'qvl' executable."},
    {3, "There is some new updates. Would you update and continue? (Recommended)"},
    {4, "There is some new updates. Would you update and continue? (Recommended)"},
    {5, "File Name"},
    {6, "Length"},
    {7, "Compressed"},
    {8, "Files to be updated (Total = %ld bytes, Compressed = %ld bytes)\n"},
    {9, "&More<<"},
    {10, "&More>>"},
    {11, "%s(%d bytes/%d bytes)"},
    {12, "%s(%d bytes,total unknown)"},
    {13, "http://127.0.0.1/register"},
    {14, "Unable to connect to server"},
    {15, "Error while downloading from HTTP server"},
    {16, "Unable to unpack file"},
    {17, "Auto update is denied"},
    {18, "File to be downloaded not found"},
    {19, "Unpacking %s.."},
    {20, "Update aborted. You have to update all files next time you go online again."},
    {21, "Due to some of the updated files, QV Launcher will start again."},
    {22, "QV is not properly installed. Please re-install."},
    {23, "Remaining time = %s"},
    {24, "Error occurred at file %s while Auto Update"},
    {25, "Auto Update cancelled. Try it later."},
    {26, "Auto Update in progress.."},
    {27, "About to download %s.."},
    {28, "Estimating remaining time.."},
    {29, "SOFTWARE\\Brimvale\\VIDaziv_A"},
    {30, "QVl"},
};

// Numbered independently of the launcher's table: 3 is a fatal error here but an update question
// there. There is no entry 4, so asking for it gives an empty string.
constexpr std::pair<int, const char*> kKickoff[] = {
    {1, "QV Pre-loader"},
    {2, "You cannot launch more than one instances of this program at once. You may want to close this program "
        "which is still running. There may be an instance which is invisible due to abnormal termination, so press "
        "CTRL-ALT-DEL to browse running programs list and manually terminate 'tarvo' executable."},
    {3, "Fatal.. Silent file update error"},
    {5, "Preparing for QV launch failure. Make sure the installation is valid and there is no Tarvo program still "
        "running."},
    {6, "Invalid Silence File Update found. Try again."},
    {7, "qvld.exe is not terminated yet. The system is maybe in unstable state so close all applications and try "
        "again."},
};

// The table size is deduced from the argument, so rows can be added without keeping a count.
template <size_t N>
std::string Find(const std::pair<int, const char*> (&table)[N], int id)
{
    // The first match wins, so a second row with the same number would never be returned.
    for (const auto& [key, text] : table)
        if (key == id) return text;
    return {};
}

} // namespace

std::string LauncherString(int id) { return Find(kLauncher, id); }
std::string KickoffString(int id) { return Find(kKickoff, id); }
