// The launchers' command line: word pairs "-i", "-psw", "-a", "-p", "-u", "-scr"
// (and "-r" for a restart), split at blanks, commas, tabs and line feeds. The line
// itself is passed on unchanged; the values only decide whether it is complete.
#pragma once

#include <string>
#include <vector>

struct LaunchOptions {
    std::string userId;
    std::string password;
    std::string address;
    int port = 0;
    int udpPort = 0;
    int screenMode = 0;
    bool restart = false;
};

// Only this many bytes of the line are parsed; value fields keep at most 99 bytes.
inline constexpr size_t kMaxParsedLine = 999;
inline constexpr size_t kMaxOptionValue = 99;

// The words of the line made of the arguments joined by blanks.
std::vector<std::string> SplitOptionWords(const std::vector<std::string>& args);
// Reads pairs until a key without a value; true when at least one pair was read.
// With restartOption, "-r" sets the restart mark as a key, and always as the last word.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions* out, bool restartOption);

// Copies argv[1..] and then overwrites the value after "-psw" in the process's own
// argument memory, so other users' process lists never show it; RHM_PASSWORD stays
// in the environment for the client but leaves the process's first environment block.
std::vector<std::string> TakeArguments(int argc, char** argv);
