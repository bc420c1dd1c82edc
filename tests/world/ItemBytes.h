// Hand-written item file bytes for the loader tests: each call appends one value in
// the file's little-endian form.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

struct ItemBytes {
    std::string b;
    ItemBytes& str(const std::string& s)
    {
        b += s;
        b += '\0';
        return *this;
    }
    ItemBytes& i8(int v)
    {
        b += static_cast<char>(static_cast<int8_t>(v));
        return *this;
    }
    ItemBytes& u8(int v)
    {
        b += static_cast<char>(static_cast<uint8_t>(v));
        return *this;
    }
    ItemBytes& i16(int v) { return le(static_cast<uint16_t>(v), 2); }
    ItemBytes& i32(int32_t v) { return le(static_cast<uint32_t>(v), 4); }
    ItemBytes& f32(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return le(u, 4);
    }
    ItemBytes& le(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    // The record start: a tag token (0x05, no payload) and the kind code.
    ItemBytes& rec(int kind) { return u8(0x05).i8(kind); }
    // The common header: name, icon, durability, price (f32 as integer), level, description.
    ItemBytes& header(const std::string& name, const std::string& icon, int durability, float price, int level,
                      const std::string& desc)
    {
        return str(name).str(icon).i16(durability).f32(price).i16(level).str(desc);
    }
    static std::string File(const std::string& records, bool endTag = true)
    {
        return std::string("yitem 1215bin") + records + (endTag ? std::string(1, '\xFF') : std::string());
    }
};
