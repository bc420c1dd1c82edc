// Reading cabinet files. Names inside a cabinet are the sender's: the caller maps
// each one to a path of its own choosing (or refuses it); nothing here trusts them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/Types.h"

namespace platform {

struct CabinetFile {
    std::string name; // as stored: backslashes, the cabinet's code page
    uint32_t length = 0;
    WORD dosDate = 0;
    WORD dosTime = 0;
};

enum class CabinetFailure {
    None,
    Open,      // the file cannot be opened
    Damaged,   // not a cabinet, truncated or corrupt data
    Continued, // part of a set of cabinets
    Refused,   // the caller refused a file (its callback answered nothing)
    Write,     // an output file cannot be made or written
};

struct CabinetOutcome {
    CabinetFailure failure = CabinetFailure::None;
    int errorNumber = 0; // errno of a failed file operation, else 0
    std::string message; // a short reason
    int files = 0;       // files extracted
};

// For every file in order: target(file) gives the path to write it to, or nothing
// to stop the cabinet (Refused). The output is a new file (created 0600, never
// through a link, an existing file is an error) of at most the length the cabinet
// states for it (a longer one fails as Write), closed but not synced: the caller
// makes it durable before it replaces anything (platform/ReplaceBatch.h); then
// extracted(file, path) runs, and answering false stops the cabinet.
using CabinetTargetFn = std::function<std::optional<std::filesystem::path>(const CabinetFile&)>;
using CabinetDoneFn = std::function<bool(const CabinetFile&, const std::filesystem::path&)>;
CabinetOutcome ExtractCabinet(const std::filesystem::path& cabinet, const CabinetTargetFn& target,
                              const CabinetDoneFn& extracted);

// The files a cabinet holds; Damaged/Continued/Open as above.
CabinetOutcome ListCabinet(const std::filesystem::path& cabinet, std::vector<CabinetFile>* files);

// libmspack's own file layer, extracting every file under its stored name below
// folder: the plain path, for comparison in benchmarks only.
bool ExtractCabinetPlain(const std::filesystem::path& cabinet, const std::filesystem::path& folder);

} // namespace platform
