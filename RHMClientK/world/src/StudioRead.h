// Little-endian reads from a studio model file in memory. Every read is checked
// against the file's size: a value outside it reads as 0, so that a record the loader
// did not cover can never make the pose or the drawing read outside the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace studio_read {

inline bool Has(const std::string& f, std::int64_t at, std::int64_t length)
{
    return at >= 0 && length >= 0 && static_cast<std::uint64_t>(at) <= f.size() &&
           static_cast<std::uint64_t>(length) <= f.size() - static_cast<std::uint64_t>(at);
}

inline std::int32_t I32(const std::string& f, std::int64_t at)
{
    if (!Has(f, at, 4)) return 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(f.data()) + at;
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                     std::uint32_t{p[3]} << 24);
}

inline std::int32_t I16(const std::string& f, std::int64_t at)
{
    if (!Has(f, at, 2)) return 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(f.data()) + at;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

inline std::int32_t U16(const std::string& f, std::int64_t at)
{
    if (!Has(f, at, 2)) return 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(f.data()) + at;
    return p[0] | p[1] << 8;
}

inline std::int32_t U8(const std::string& f, std::int64_t at)
{
    if (!Has(f, at, 1)) return 0;
    return static_cast<std::uint8_t>(f[static_cast<std::size_t>(at)]);
}

inline float F32(const std::string& f, std::int64_t at)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(I32(f, at));
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A fixed-size text field, cut at its first NUL.
inline void Text(const std::string& f, std::int64_t at, int size, char* out)
{
    out[0] = '\0';
    if (!Has(f, at, size)) return;
    const char* p = f.data() + at;
    const std::size_t n = strnlen(p, static_cast<std::size_t>(size));
    std::memcpy(out, p, n);
    out[n] = '\0';
}

} // namespace studio_read
