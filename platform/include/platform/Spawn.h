// Processes: starting another of our programs (posix_spawn of an exact file with an
// argument vector, never a search of PATH and never a shell, so no argument can
// become a command; the started program is not waited for), and the ids of running
// ones.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts program with argv[0] = its path and args after it; true when it started.
bool SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& args);

// Tests see the program and arguments instead of a started process; empty restores.
using ProgramSpawnHook =
    std::function<bool(const std::filesystem::path& program, const std::vector<std::string>& args)>;
void SetProgramSpawnHook(ProgramSpawnHook hook);

// True when file is the program this process runs (the same file, under any name).
bool IsThisProgram(const std::filesystem::path& file);
// This process's id.
long CurrentProcessId();
// True when no process of that id runs any more (one of another user still counts as
// running); never for this process.
bool ProcessHasEnded(long pid);

} // namespace platform
