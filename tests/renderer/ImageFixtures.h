// Image fixtures written inside the tests: JPEG data made with libjpeg's compressor,
// GIF data written byte by byte, and the masked form the installation stores.
#pragma once

#include <tarvofl/flFileLayer.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace rtest {

using Bytes = std::vector<std::uint8_t>;

// Baseline JPEG of w x h pixels (3 components RGB, or 1 grey).
// With rgbSpace the colour transform is skipped, so flat colours come back exactly.
inline Bytes EncodeJpeg(int w, int h, const Bytes& pixels, int components, int quality = 100, bool rgbSpace = false)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (rgbSpace) {
        jpeg_set_colorspace(&cinfo, JCS_RGB);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * w * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes result(out, out + size);
    std::free(out);
    return result;
}

// What libjpeg itself decodes from the data (RGB), to compare texels with.
inline Bytes DecodeJpegReference(const Bytes& data, int& w, int& h)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    Bytes out(static_cast<std::size_t>(w) * h * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + static_cast<std::size_t>(cinfo.output_scanline) * w * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

inline Bytes Masked(Bytes data)
{
    tarvofl::MaskTextureBytes(data.data(), data.size());
    return data;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& data)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// LZW codes packed least significant bit first, as GIF stores them; each code is given
// with the width the decoder reads it at.
inline Bytes PackCodes(std::initializer_list<std::pair<int, int>> codes)
{
    Bytes out;
    std::uint32_t bits = 0;
    int count = 0;
    for (auto [code, width] : codes) {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += width;
        while (count >= 8) {
            out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) {
        out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    }
    return out;
}

inline void Append(Bytes& to, std::initializer_list<int> bytes)
{
    for (int b : bytes) {
        to.push_back(static_cast<std::uint8_t>(b));
    }
}
inline void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// Image data as one sub-block plus the terminator.
inline Bytes SubBlocks(const Bytes& data)
{
    Bytes out{static_cast<std::uint8_t>(data.size())};
    Append(out, data);
    out.push_back(0);
    return out;
}

} // namespace rtest
