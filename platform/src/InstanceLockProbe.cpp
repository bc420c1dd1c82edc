/*
 * Tells whether a named instance lock is held by looking its file up in the kernel's lock table,
 * so the lock is never taken, even for a moment.
 */
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>

#include "platform/AppFolders.h"
#include "platform/InstanceLock.h"

namespace platform {

bool InstanceLock::IsHeldWithoutTaking(const std::string& name)
{
    const auto folder = RuntimeFolder();
    if (folder.empty()) return false;
    std::string safe;
    // Must build the same file name as LockPath in InstanceLock.cpp, or the two would look at
    // different files.
    for (char c : name) safe += (c == '/' || c == '\\') ? '_' : c;
    struct stat st {};
    if (::lstat((folder / (safe + ".lock")).c_str(), &st) != 0) return false; // never made: nobody holds it

    std::FILE* table = std::fopen("/proc/locks", "re");
    // With no table to read, an existing lock file counts as held.
    if (!table) return true;
    bool held = false;
    char line[256];
    while (!held && std::fgets(line, sizeof line, table)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters carry "->" and hold nothing.
        if (std::strstr(line, "->")) continue;
        char kind[16] = {}, advisory[16] = {}, mode[16] = {};
        int pid = 0;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // The device numbers are hexadecimal and the inode decimal. The skipped "%*d" is not
        // counted, which leaves seven fields.
        if (std::sscanf(line, "%*d: %15s %15s %15s %d %x:%x:%llu", kind, advisory, mode, &pid, &major, &minor,
                        &inode) != 7)
            continue;
        held = std::strcmp(kind, "FLOCK") == 0 && inode == st.st_ino && major == ::major(st.st_dev) &&
               minor == ::minor(st.st_dev);
    }
    std::fclose(table);
    return held;
}

} // namespace platform
