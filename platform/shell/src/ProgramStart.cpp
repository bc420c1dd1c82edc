#include "platform/ProgramStart.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/KnownFolders.h"
#include "platform/PathResolver.h"

extern char** environ;

namespace platform {

namespace {

std::mutex g_folderLock;
std::string g_ownFolder;

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string OwnFolder()
{
    {
        std::lock_guard<std::mutex> guard(g_folderLock);
        if (!g_ownFolder.empty()) return g_ownFolder;
    }
    const std::string self = GetExecutablePath();
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

} // namespace

void SetOwnProgramFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(g_folderLock);
    g_ownFolder = folder;
}

std::string FindCompanionProgram(const std::string& fileName)
{
    if (fileName.empty() || fileName.find('/') != std::string::npos) return {};
    const std::string own = OwnFolder();
    if (!own.empty() && IsExecutableFile(own + "/" + fileName)) return own + "/" + fileName;
    // A client run from the build tree finds the companion in the installation it plays.
    const std::string installation = InstallationRoot().string();
    if (!installation.empty() && installation[0] == '/' && IsExecutableFile(installation + "/" + fileName))
        return installation + "/" + fileName;
    const char* path = std::getenv("PATH");
    if (!path) return {};
    const std::string dirs(path);
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        // An empty or relative entry would name the current folder: never searched.
        if (!dir.empty() && dir[0] == '/' && IsExecutableFile(dir + "/" + fileName)) return dir + "/" + fileName;
        start = end + 1;
    }
    return {};
}

bool StartCompanionProgram(const std::vector<std::string>& argv)
{
    if (argv.empty()) return false;
    const std::string program = FindCompanionProgram(argv[0]);
    if (program.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A process group of its own, so that a terminal's Ctrl+C or stop meant for the
    // client leaves the panel alone; but the client's session, not a new one. A new
    // session is a scheduling group of its own on kernels that group by session, and
    // on a machine whose cores other programs keep busy such a group was seen waiting
    // minutes for a core while the client's own group ran.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    // Reap the child when it ends, without holding up the caller.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

} // namespace platform
