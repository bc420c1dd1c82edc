// Cabinet files written from the format: a header, one folder, the file records
// and the data blocks, stored or MSZIP ("CK" and a raw deflate block per 32 KiB).
// Also the damaged forms the launcher's tests feed it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

struct CabFile {
    std::string name; // stored as given (backslashes)
    std::vector<uint8_t> bytes;
    uint16_t dosDate = (46 << 9) | (1 << 5) | 1; // 2026-01-01
    uint16_t dosTime = 0;
};

enum class CabCompression { Stored = 0, Mszip = 1 };

struct CabOptions {
    CabCompression compression = CabCompression::Stored;
    bool continued = false; // marks a following cabinet of a set
};

std::vector<uint8_t> WriteCabinet(const std::vector<CabFile>& files, const CabOptions& options = {});

} // namespace sampledata
