/*
 * Moves the staged files of the last update into place and then starts the launcher. InitInstance
 * checks the texts, takes the instance lock, makes the program's folder current and hands that
 * folder first to ApplyStagingList and then to StartLauncher. ApplyStagingList reads the names
 * from silent.tmp and gives them one at a time to ApplyLine, whose outcome decides whether the
 * next line is read. A file that cannot be moved ends the list but does not keep the launcher from
 * being started.
 */
#include "kickoff/KickoffApp.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fstream>

#include "launcher/FileOps.h"
#include "launcher/LauncherApp.h"
#include "launcher/LauncherStrings.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/Notice.h"
#include "platform/PathResolver.h"
#include "platform/Spawn.h"
#include "radedoziraze/KWDebug.h"

namespace {
const char kSource[] = "Kickoff";

void DebugLine(int line) { dbgMon.Printf("Prelaunch", "Failure at %s:%d", kSource, line); }

void Tell(int text) { MessageBoxA(nullptr, KickoffString(text).c_str(), KickoffString(1).c_str(), MB_OK); }

int DefaultRename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return platform::RenameFile(from, to);
}

// The pre-launcher's own retry rule answers to access denied and sharing
// violations; everything else ends the list.
bool IsBusy(DWORD error) { return error == kErrAccessDenied || error == kErrSharingViolation; }
} // namespace

void KickoffErrorBox(const char* format, ...)
{
    // vsnprintf cuts longer text at 9999 characters and still ends it with a null.
    char buffer[10000];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    MessageBoxA(nullptr, buffer, KickoffString(1).c_str(), MB_OK | MB_ICONSTOP);
}

// Turns one list line into a target path and renames the staged copy over it. Next means the file
// is in place; the other two outcomes end the list, StopQuietly without a box because the staged
// copy is simply not there.
CKickoffApp::LineOutcome CKickoffApp::ApplyLine(const std::filesystem::path& root, const std::string& line)
{
    // A line of 259 characters is still resolved, one of 260 is not. Both a line that is too long
    // and a name that resolves to no path end in the error below.
    const auto target = line.size() <= kMaxLine ? ResolveUpdateName(root, line) : std::nullopt;
    const std::string stagedName = line + ".silent";
    if (!target) {
        KickoffErrorBox("ERROR_INVALID_NAME\n'%s'\n at %s(%d)", stagedName.c_str(), kSource, __LINE__);
        return LineOutcome::Abandon;
    }
    // += appends without a separator, so data/a.bin gives data/a.bin.silent, in the same folder as
    // its target.
    auto staged = *target;
    staged += ".silent";
    platform::FileFacts facts;
    if (const int failed = platform::ReadFileFacts(staged, false, facts); failed != 0) {
        const DWORD error = ErrnoToFileError(failed);
        if (error == kErrFileNotFound || error == kErrPathNotFound) return LineOutcome::StopQuietly;
        KickoffErrorBox("UnhiddenFile(%s) returned error %d", staged.c_str(), static_cast<int>(error));
        return LineOutcome::Abandon;
    }
    // The staged copy takes the old file's place in one step, so the old file
    // stays whole until the new one is there.
    const RenameFn rename = m_rename ? m_rename : RenameFn(&DefaultRename);
    // A series is three attempts with 2 seconds after each failure, then a question to the user.
    // If Retry is chosen every time, a busy file costs 10 x 3 x 2 = 60 seconds of waiting before
    // the list is given up.
    for (int series = 0; series < kMaxRetrySeries; ++series) {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const int err = rename(staged, *target);
            if (err == 0) return LineOutcome::Next;
            const DWORD error = ErrnoToFileError(err);
            if (error == kErrInvalidName) {
                KickoffErrorBox("ERROR_INVALID_NAME\n'%s'\n at %s(%d)", staged.c_str(), kSource, __LINE__);
                return LineOutcome::Abandon;
            }
            if (!IsBusy(error)) {
                char text[2400];
                std::snprintf(text, sizeof text, "MoveFile(%s,%s) returned error %d", staged.c_str(), target->c_str(),
                              static_cast<int>(error));
                MessageBoxA(nullptr, text, KickoffString(1).c_str(), MB_OK | MB_ICONSTOP);
                return LineOutcome::Abandon;
            }
            Sleep(2000);
        }
        if (MessageBoxA(nullptr, KickoffString(5).c_str(), KickoffString(1).c_str(), MB_RETRYCANCEL) != IDRETRY) break;
    }
    // Reached through Cancel or after the tenth series. The user has already answered a box about
    // this file, so only a debug line is written.
    DebugLine(__LINE__);
    return LineOutcome::Abandon;
}

void CKickoffApp::ApplyStagingList(const std::filesystem::path& root)
{
    const auto listPath = root / "silent.tmp";
    {
        // The block around the stream closes the list before the deletion below.
        std::ifstream list(listPath, std::ios::binary);
        // Without a readable list there is nothing to apply: one deletion is tried, its result is
        // ignored and the 2-second wait is skipped.
        if (!list) return EnsureDeleteFile(listPath), void();
        std::string line;
        while (std::getline(list, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            if (line.empty()) continue;
            const LineOutcome outcome = ApplyLine(root, line);
            // Files already moved stay moved, the remaining lines are not applied, and the list is
            // still to be deleted below.
            if (outcome != LineOutcome::Next) break;
        }
    }
    Sleep(2000);
    // A busy list is given 2 seconds after each attempt and reported only after the third. Other
    // errors end the loop at once, and file not found does so without a box.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (EnsureDeleteFile(listPath)) continue;
        const DWORD error = LastFileError();
        if (error == kErrFileNotFound) break;
        if (IsBusy(error)) {
            Sleep(2000);
            if (attempt == 3)
                KickoffErrorBox("EnsureDeleteFile(%s) returned error %d", "silent.tmp", static_cast<int>(error));
            continue;
        }
        if (error == kErrInvalidName)
            KickoffErrorBox("ERROR_INVALID_NAME\n'%s'\n at %s(%d)", "silent.tmp", kSource, __LINE__);
        else KickoffErrorBox("EnsureDeleteFile(%s) returned error %d", "silent.tmp", static_cast<int>(error));
        break;
    }
}

// Passes the arguments on unchanged; they are parsed here only to learn whether a restart was
// asked for.
bool CKickoffApp::StartLauncher(const std::filesystem::path& root, const std::vector<std::string>& args)
{
    if (!args.empty()) {
        m_options = LaunchOptions();
        ParseLaunchOptions(args, &m_options, true);
        if (m_options.restart) {
            // The launcher that asked for the restart is ending: wait for its lock.
            for (int attempt = 1;; ++attempt) {
                // The lock is looked at after about 0, 1 and 2 seconds. If the third look still
                // finds it held, one more second passes and the start is given up with text 7.
                if (!platform::InstanceLock::IsHeldByAnyone(kLauncherLock)) break;
                Sleep(1000);
                if (attempt == 3) {
                    Tell(7);
                    return false;
                }
            }
        }
    }
    const std::vector<std::string> line = args.empty() ? std::vector<std::string>{"-nu", "-nu"} : args;
    return platform::SpawnProgram(root / kLauncherProgram, line);
}

int CKickoffApp::InitInstance(const std::filesystem::path& programPath, const std::vector<std::string>& args)
{
    // Checked first because the boxes further down take their texts from here; a missing text ends
    // the run before a file is touched.
    for (int text : {1, 2, 5, 6, 7}) {
        if (KickoffString(text).empty()) {
            MessageBoxA(nullptr, "Loading resource failure", KickoffString(1).c_str(), MB_OK);
            DebugLine(__LINE__);
            return 1;
        }
    }
    bool elsewhere = false;
    if (!m_lock.Acquire(kKickoffLock, &elsewhere)) {
        Tell(2);
        DebugLine(__LINE__);
        return 1;
    }
    // main passes an empty path when it cannot find its own program file. The parent of an empty
    // path is empty too, so that run ends here.
    const auto folder = programPath.parent_path();
    if (folder.empty()) {
        DebugLine(__LINE__);
        return 1;
    }
    if (platform::ChangeWorkingFolder(folder) != 0) {
        MessageBoxA(nullptr, "Cannot set current directory to where this program file is located",
                    KickoffString(1).c_str(), MB_OK);
        DebugLine(__LINE__);
        return 1;
    }
    platform::SetInstallationRoot(folder);
    // Comes before the launcher is started, so that the launcher runs with the files just moved
    // into place. Nothing is returned: the launcher is started whatever became of the list.
    ApplyStagingList(folder);
    return StartLauncher(folder, args) ? 0 : 1;
}
