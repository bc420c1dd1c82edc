// Secrets handed to a program at its start: option values in the argument area
// (which other users read through the process list), an inherited file descriptor,
// an environment variable.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The environment variable that hands the log-on password from the launchers to the
// client.
inline constexpr const char* kPasswordVariable = "RHM_PASSWORD";

// What a hidden value shows in the process list, whatever its length.
inline constexpr const char* kHiddenValueMask = "*";

// Replaces the value after each of the given options in the process's argument area
// by the mask. The later arguments move down over the freed bytes and the end of the
// area is cleared, so the listing shows neither the value nor its length in place.
// argv's pointers follow their arguments.
void HideArgumentValues(int argc, char** argv, const std::vector<std::string>& options);

// Reads one secret from an inherited descriptor: up to the first newline or the end,
// at most 255 bytes, then closes it (stdin, stdout and stderr stay open). Nothing
// when the descriptor cannot be read.
std::optional<std::string> ReadSecretFromFd(int fd);

// The value of the environment variable, which is then removed so that no program
// started later inherits it, its bytes cleared in the environment block the process
// started with. Nothing when it is unset or empty.
std::optional<std::string> TakeEnvironmentSecret(const char* name);

// For a program that hands the variable on to the ones it starts: the environment
// keeps a copy of it, and the block the process started with (which the same user
// reads in /proc/PID/environ) no longer shows its value.
void KeepEnvironmentSecretPrivate(const char* name);

} // namespace platform
