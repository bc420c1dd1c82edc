// Reading a whole file, shared by the readers of plain files and of a user's own ones.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// Reads a whole plain file of at most maxBytes into out, opened with the extra open
// flags; `accept` (when given) may refuse it by its status. False (out empty) when it
// is missing, unreadable, not a plain file, refused or larger.
bool ReadWholeFileIf(const std::filesystem::path& path, std::string& out, size_t maxBytes, int openFlags,
                     bool (*accept)(const struct stat&));

} // namespace platform
