/*
 * Turns a GIF whose stored bytes are all complemented into rows of RGB bytes. LoadSkinGif reads
 * the whole file into memory and passes it to DecodeSkinGif, which takes every field through a
 * Reader that undoes the complement and refuses to run past the end. Blocks are walked up to the
 * first image; its sub-blocks are joined, expanded by DecodeLzw into palette indexes and painted
 * through the palette in force. Anything after that image is not read, and a malformed block
 * before it ends the decode with false.
 */
#include "sorvikweb/GifDecoder.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/Notice.h"
#include "platform/PathResolver.h"

namespace sorvikweb {
namespace {

// Stands in when the file has no global colour table. BuiltInColour wraps the index, so the 16
// entries repeat over all 256 palette places: index 17 gives entry 1.
constexpr std::uint8_t kBuiltIn[16][3] = {{0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
                                          {128, 0, 0},     {128, 0, 128},   {128, 128, 0},   {200, 200, 200},
                                          {100, 100, 100}, {100, 100, 255}, {100, 255, 100}, {100, 255, 255},
                                          {255, 100, 100}, {255, 100, 255}, {255, 255, 100}, {255, 255, 255}};

constexpr int kMaxCodes = 4096;
constexpr std::size_t kMaxSkinFile = 16u << 20;

// Reads complemented bytes; every read is checked against what remains.
class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n) : m_p(p), m_n(n) {}
    bool Byte(std::uint8_t& b)
    {
        if (m_pos >= m_n) return false;
        b = static_cast<std::uint8_t>(~m_p[m_pos++]);
        return true;
    }
    bool Word(int& v)
    {
        std::uint8_t lo = 0, hi = 0;
        if (!Byte(lo) || !Byte(hi)) return false;
        // Low byte first: 0x2C then 0x01 gives 300. The result lies in 0..65535, so it is never
        // negative.
        v = lo | hi << 8;
        return true;
    }
    bool Bytes(std::uint8_t* out, std::size_t n)
    {
        // Compares with what is left instead of adding to m_pos, so a huge n cannot wrap round.
        // This relies on m_pos never exceeding m_n, which every method here keeps. On refusal
        // nothing is consumed.
        if (n > m_n - m_pos) return false;
        for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(~m_p[m_pos + i]);
        m_pos += n;
        return true;
    }
    bool Skip(std::size_t n)
    {
        if (n > m_n - m_pos) return false;
        m_pos += n;
        return true;
    }
    // Skips sub-blocks up to and including the empty one.
    bool SkipSubBlocks()
    {
        for (std::uint8_t len = 0;;) {
            if (!Byte(len)) return false;
            if (len == 0) return true;
            if (!Skip(len)) return false;
        }
    }

private:
    const std::uint8_t* m_p;
    std::size_t m_n;
    std::size_t m_pos = 0;
};

using Palette = std::array<std::uint8_t, 256 * 3>;

bool ReadPalette(Reader& r, int packed, Palette& palette)
{
    // The low three bits give 2 entries for 0 and 256 for 7. The largest table is 768 bytes,
    // exactly the size of Palette, so no value can overrun it.
    const std::size_t entries = std::size_t{2} << (packed & 7);
    return r.Bytes(palette.data(), entries * 3);
}

// GIF LZW over the gathered data; writes at most `count` indexes.
bool DecodeLzw(const std::vector<std::uint8_t>& data, int minSize, std::vector<std::uint8_t>& indexes,
               std::size_t count)
{
    // The upper bound keeps the tables in range: at 11 the clear code is 2048, the first free code
    // 2050 and the first width 12 bits.
    if (minSize < 2 || minSize > 11) return false;
    const int clear = 1 << minSize;
    const int end = clear + 1;
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes> first{};
    std::array<std::uint8_t, kMaxCodes + 1> stack{};
    for (int i = 0; i < clear; ++i) {
        // Indexes are single bytes, so whatever minSize is, a decoded index stays within the
        // 256-entry palette.
        suffix[i] = static_cast<std::uint8_t>(i);
        first[i] = static_cast<std::uint8_t>(i);
    }
    int width = minSize + 1;
    // The two codes after the roots are taken by clear and end, so new strings start at clear + 2.
    int next = clear + 2;
    int previous = -1;
    std::size_t bitPos = 0;
    const std::size_t totalBits = data.size() * 8;
    indexes.clear();
    indexes.reserve(count);
    while (indexes.size() < count) {
        if (bitPos + width > totalBits) return false; // data ended before the image did
        int code = 0;
        // Codes are packed from the lowest bit up and may straddle bytes. With width 3, a first
        // byte of 0x8C gives 4 from bits 0 to 2 and then 1 from bits 3 to 5.
        for (int i = 0; i < width; ++i, ++bitPos) code |= ((data[bitPos >> 3] >> (bitPos & 7)) & 1) << i;
        if (code == clear) {
            width = minSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        // An end code before the picture is full is not an error; the caller fills the missing
        // pixels with index 0.
        if (code == end) break;
        // The first code after a clear has no previous string to extend, so it must be a root and
        // adds no table entry.
        if (previous < 0) {
            if (code >= clear) return false;
            indexes.push_back(static_cast<std::uint8_t>(code));
            previous = code;
            continue;
        }
        if (code > next) return false;
        // Must come before the writes below, which would otherwise go past the end of the tables.
        if (next >= kMaxCodes) return false; // the table is full and no clear code came
        // A code not yet in the table is the previous string plus its own first character.
        const std::uint8_t head = code == next ? first[previous] : first[code];
        // The prefix is always a lower code than the new entry, so the walk below strictly
        // descends to a root and cannot loop or outgrow the stack.
        prefix[next] = static_cast<std::uint16_t>(previous);
        suffix[next] = head;
        first[next] = first[previous];
        ++next;
        // The chain yields the string from last to first, and the stack turns it round. With
        // minSize 2, code 1 followed by code 6 (the next free one) stores 6 as 1 plus 1 and writes
        // 1, 1.
        int depth = 0;
        for (int c = code;; c = prefix[c]) {
            stack[depth++] = suffix[c];
            if (c < clear) break;
        }
        while (depth > 0 && indexes.size() < count) indexes.push_back(stack[--depth]);
        previous = code;
        // The width grows as soon as the next free code no longer fits: with width 3, when next
        // reaches 8. It stops at 12 bits.
        if (next == (1 << width) && width < 12) ++width;
    }
    return true;
}

} // namespace

const std::uint8_t* BuiltInColour(int index) { return kBuiltIn[index & 15]; }

bool DecodeSkinGif(const std::uint8_t* stored, std::size_t size, SkinImage& image)
{
    // Cleared first and filled only once all checks have passed, so a failed decode leaves an
    // empty image.
    image = {};
    Reader r(stored, size);
    std::uint8_t header[6];
    if (!r.Bytes(header, 6) || std::memcmp(header, "GIF", 3) != 0 ||
        (std::memcmp(header + 3, "87a", 3) != 0 && std::memcmp(header + 3, "89a", 3) != 0))
        return false;
    int screenW = 0, screenH = 0;
    std::uint8_t packed = 0, background = 0, aspect = 0;
    if (!r.Word(screenW) || !r.Word(screenH) || !r.Byte(packed) || !r.Byte(background) || !r.Byte(aspect)) return false;
    Palette palette{};
    if (packed & 0x80) {
        if (!ReadPalette(r, packed, palette)) return false;
    } else {
        for (int i = 0; i < 256; ++i) std::memcpy(&palette[i * 3], BuiltInColour(i), 3);
    }

    for (;;) {
        std::uint8_t kind = 0;
        if (!r.Byte(kind)) return false;
        if (kind == 0x21) {
            std::uint8_t label = 0;
            if (!r.Byte(label)) return false;
            if (label == 0xF9) {
                // Graphic control: size, packed, delay, transparent index, terminator; unused.
                std::uint8_t block[6];
                if (!r.Bytes(block, 6) || block[0] != 4 || block[5] != 0) return false;
            } else if (!r.SkipSubBlocks()) {
                return false;
            }
            continue;
        }
        // Only extensions may come before the image. The GIF trailer 0x3B fails here too, so a
        // file without a picture is refused.
        if (kind != 0x2C) return false;
        int left = 0, top = 0, width = 0, height = 0;
        std::uint8_t imagePacked = 0;
        if (!r.Word(left) || !r.Word(top) || !r.Word(width) || !r.Word(height) || !r.Byte(imagePacked)) return false;
        // Checked before anything is sized from these numbers, which come straight from the file.
        if (width <= 0 || height <= 0 || width > kMaxSkinImageSide || height > kMaxSkinImageSide ||
            static_cast<std::size_t>(width) * height > kMaxSkinImagePixels)
            return false;
        // A local table overwrites the palette from entry 0; entries beyond its length keep the
        // colours they had.
        if ((imagePacked & 0x80) && !ReadPalette(r, imagePacked, palette)) return false;
        const bool interlaced = imagePacked & 0x40;
        std::uint8_t minSize = 0;
        if (!r.Byte(minSize)) return false;
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        // The compressed data may not outgrow the picture it makes (three bytes a pixel).
        std::vector<std::uint8_t> data;
        for (std::uint8_t len = 0;;) {
            if (!r.Byte(len)) return false;
            if (len == 0) break;
            if (data.size() + len > pixels * 3) return false;
            const std::size_t at = data.size();
            data.resize(at + len);
            if (!r.Bytes(data.data() + at, len)) return false;
        }
        std::vector<std::uint8_t> indexes;
        if (!DecodeLzw(data, minSize, indexes, pixels)) return false;
        indexes.resize(pixels, 0);

        image.width = width;
        image.height = height;
        image.rgb.assign(pixels * 3, 0);
        // Interlaced rows arrive in four passes. For a height of 10 they are 0, 8, then 4, then 2,
        // 6, then 1, 3, 5, 7, 9. The source index runs on across the passes while y picks the
        // target row.
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        std::size_t source = 0;
        for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
            const int start = interlaced ? kStart[pass] : 0;
            const int step = interlaced ? kStep[pass] : 1;
            for (int y = start; y < height; y += step) {
                for (int x = 0; x < width; ++x, ++source)
                    std::memcpy(&image.rgb[(static_cast<std::size_t>(y) * width + x) * 3],
                                &palette[indexes[source] * 3], 3);
            }
        }
        return true;
    }
}

bool LoadSkinGif(const std::string& name, SkinImage& image)
{
    image = {};
    // No name means no image: the call succeeds and leaves the image empty, without a notice.
    if (name.empty()) return true;
    const auto file = platform::ResolveInstallFile(name);
    std::FILE* f = file ? std::fopen(file->c_str(), "rbe") : nullptr;
    if (!f) {
        MessageBoxA(nullptr, "file error", "", MB_OK);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(f) : -1;
    // The length is checked before the buffer is sized, and the position returns to the start for
    // the read. An empty file gets through here and fails at the header check.
    ok = ok && length >= 0 && static_cast<unsigned long>(length) <= kMaxSkinFile && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(length));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok && DecodeSkinGif(bytes.data(), bytes.size(), image);
}

} // namespace sorvikweb
