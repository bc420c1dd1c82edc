/*
 * Turns pixels into JPEG or GIF bytes in memory and stores such bytes as masked texture files. The
 * encoders know nothing of names or folders; WriteTexture takes their result, picks the stored
 * extension, masks a copy, and goes through InstallPath and WriteBytes to reach the disk.
 */
#include "SampleImages.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <jpeglib.h>

#include <tarvofl/flFileLayer.h>

namespace sampledata {

// The pixels must hold at least w * h entries, as the rows are read without a check. The standard
// error handler ends the process on a fatal libjpeg error, so there is no failure to return.
Bytes EncodeJpeg(int w, int h, const std::vector<Rgb>& pixels)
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
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const size_t y = cinfo.next_scanline;
        for (int x = 0; x < w; ++x) {
            const Rgb& p = pixels[y * static_cast<size_t>(w) + static_cast<size_t>(x)];
            row[static_cast<size_t>(x) * 3] = p.r;
            row[static_cast<size_t>(x) * 3 + 1] = p.g;
            row[static_cast<size_t>(x) * 3 + 2] = p.b;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Finishing flushes the last bytes and sets out and size to their final values, so both are
    // read only after it.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The memory destination allocates this buffer with malloc and leaves it to the caller even
    // after the destroy, hence the copy and the free.
    Bytes result(out, out + size);
    std::free(out);
    return result;
}

namespace {

// Low byte first, as GIF stores its numbers: 300 becomes 2C 01. Bits above the sixteenth are
// dropped.
void Put16(Bytes& b, int v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

} // namespace

Bytes EncodeGif(int w, int h, const std::vector<std::uint8_t>& indices, const std::vector<Rgb>& palette)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, w);
    Put16(b, h);
    b.push_back(0xF7); // global table of 256 colours
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; i < 256; ++i) {
        // The header announces 256 entries, so a shorter palette is filled up with black and
        // entries past 256 are ignored.
        const Rgb c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : Rgb{};
        b.insert(b.end(), {c.r, c.g, c.b});
    }
    b.push_back(0x2C);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, w);
    Put16(b, h);
    b.push_back(0);
    b.push_back(8); // minimum code size
    // Nine-bit codes only: a clear code before the table would need ten bits.
    Bytes codes;
    std::uint32_t bits = 0;
    int count = 0;
    // Packs codes from the lowest bit up, carrying at most 7 bits between calls. The opening 256
    // gives the byte 00 and leaves one bit set; a following index 5 joins it as 00001011, byte 0B,
    // with two bits left.
    auto emit = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += 9;
        while (count >= 8) {
            codes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    int sinceClear = 0;
    emit(256);
    for (std::uint8_t v : indices) {
        // A decoder adds a table entry for each index after the first, so 250 of them fill 258 to
        // 506. Clearing here keeps it below 512 entries, where it would start reading ten-bit
        // codes.
        if (sinceClear == 250) {
            emit(256);
            sinceClear = 0;
        }
        emit(v);
        ++sinceClear;
    }
    emit(257);
    if (count > 0) codes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    // Image data goes out in blocks led by their length byte, so 600 bytes become 255, 255 and 90.
    // The zero length after the loop ends the chain.
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        b.push_back(static_cast<std::uint8_t>(n));
        b.insert(b.end(), codes.begin() + static_cast<std::ptrdiff_t>(at), codes.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

std::filesystem::path InstallPath(const std::filesystem::path& folder, const std::string& name)
{
    std::filesystem::path p = folder;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find('\\', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Leading, doubled or trailing backslashes give empty parts, which are skipped; an empty
        // name yields the folder itself.
        if (!part.empty()) p /= part;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return p;
}

bool WriteBytes(const std::filesystem::path& path, const void* data, size_t size, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool WriteTexture(const std::filesystem::path& folder, const std::string& name, const Bytes& image, std::string* error)
{
    std::string stored = name;
    const size_t dot = stored.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : stored.substr(dot + 1);
    const bool gif = ext == "gif" || ext == "GIF";
    // Anything but gif or GIF is stored as .css, a name without a dot too, since substr then keeps
    // it whole.
    stored = stored.substr(0, dot) + (gif ? ".dxr" : ".css");
    // Masking works in place, so it runs on a copy and the caller's image stays readable.
    Bytes masked = image;
    tarvofl::MaskTextureBytes(masked.data(), masked.size());
    return WriteBytes(InstallPath(folder, stored), masked.data(), masked.size(), error);
}

} // namespace sampledata
