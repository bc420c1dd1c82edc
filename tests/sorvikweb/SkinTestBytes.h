// Helpers for the skin tests: files are written plain here and stored complemented,
// as the installation keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline std::string Complemented(const std::string& plain)
{
    std::string out = plain;
    for (char& c : out) c = static_cast<char>(~static_cast<unsigned char>(c));
    return out;
}

inline std::vector<std::uint8_t> StoredBytes(const std::vector<std::uint8_t>& plain)
{
    std::vector<std::uint8_t> out = plain;
    for (auto& b : out) b = static_cast<std::uint8_t>(~b);
    return out;
}
