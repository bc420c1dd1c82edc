// Starts a companion program of the client (the web board panel) by its file name:
// looked up in the running program's own folder first, then in the installation
// folder (an absolute one only), then on PATH, and started
// with an argument vector, never through a shell. The child gets a process group of
// its own in the caller's session and /dev/null as standard input; it is reaped when
// it ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The full path of a program file: the own folder first, then the installation
// folder, then each PATH entry. A name holding a slash is refused. Empty when nothing
// executable is found.
std::string FindCompanionProgram(const std::string& fileName);

// Starts the program found for argv[0] with argv; false when it is not found or
// cannot be started.
bool StartCompanionProgram(const std::vector<std::string>& argv);

// Tests point the own folder elsewhere (empty: the folder of /proc/self/exe).
void SetOwnProgramFolder(const std::string& folder);

} // namespace platform
