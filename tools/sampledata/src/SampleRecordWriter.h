// One item record's bytes as the item files store them after the kind byte
// (little-endian, texts NUL-ended), with the icons and textures it names.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "SampleActingFurniture.h"

namespace sampledata {

struct RecordWriter {
    SampleRecordBytes r;
    RecordWriter& str(const std::string& s)
    {
        r.bytes.insert(r.bytes.end(), s.begin(), s.end());
        r.bytes.push_back(0);
        return *this;
    }
    RecordWriter& u8(int v)
    {
        r.bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    RecordWriter& i16(int v)
    {
        Put16(r.bytes, static_cast<std::uint16_t>(v));
        return *this;
    }
    RecordWriter& i32(std::int32_t v)
    {
        Put32(r.bytes, static_cast<std::uint32_t>(v));
        return *this;
    }
    RecordWriter& f32(float f)
    {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        Put32(r.bytes, u);
        return *this;
    }
    RecordWriter& seats(const std::vector<std::pair<float, float>>& places)
    {
        u8(static_cast<int>(places.size()));
        for (const auto& [x, y] : places) f32(x).f32(y).f32(12);
        return *this;
    }
};

} // namespace sampledata
