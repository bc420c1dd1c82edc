// Writing the sample installation's plain files under their installation names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

using Bytes = std::vector<std::uint8_t>;

// Writes the bytes (folders made); false with a reason when it cannot. Installation
// names are case-insensitive, so a folder that exists under another case ("World_Tree"
// beside "world_tree") is written into rather than made a second time.
bool WriteBytes(const std::filesystem::path& path, const void* data, size_t size, std::string* error);
inline bool WriteBytes(const std::filesystem::path& path, const std::string& bytes, std::string* error)
{
    return WriteBytes(path, bytes.data(), bytes.size(), error);
}
inline bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes, std::string* error)
{
    return WriteBytes(path, bytes.data(), bytes.size(), error);
}
// Little-endian values appended to a byte buffer, as every file format here stores them.
inline void Put16(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(Bytes& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// An installation name ("World_Tile\tile00.jpg") with forward slashes.
std::string Slashed(const std::string& name);

} // namespace sampledata
