// GIF textures (".gif" names stored as masked ".dxr" files): the renderer's own LZW
// decoder. Every decode keeps its tables in its own state, so loads on different
// threads never share them.
#include "FileLayer.h"
#include "Internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/ByteText.h"

namespace tarvofl::detail {

namespace {

// Upper limit, 64 MiB, that ReadGifTexture hands to ReadStoredFile for one stored texture.
constexpr std::size_t kMaxStoredFile = 64u << 20;

// Bounds-checked cursor over a buffer it does not own, so the bytes must outlive it. pos_ never
// passes size_.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // Returns -1 at the end of the data, so callers need an int to tell that apart from a 0xFF
    // byte.
    int Byte() { return pos_ < size_ ? data_[pos_++] : -1; }
    bool Read(std::uint8_t* out, std::size_t n)
    {
        // Comparing against the bytes left cannot wrap, because pos_ <= size_ holds. A short read
        // copies nothing and leaves the position unchanged.
        if (size_ - pos_ < n) {
            return false;
        }
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Skips data sub-blocks up to and including the zero-length terminator.
bool SkipSubBlocks(Reader& in)
{
    for (;;) {
        const int n = in.Byte();
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        for (int i = 0; i < n; ++i) {
            if (in.Byte() < 0) {
                return false;
            }
        }
    }
}

// The LZW string table as linked chains: each entry above the root codes is one last byte plus the
// code of the string before it. Codes have at most 12 bits, hence 4096 entries. The stack has one
// more slot for the root byte that ends a chain.
struct Lzw {
    std::uint16_t prefix[4096] = {};
    std::uint8_t suffix[4096] = {};
    std::uint8_t stack[4097] = {};
};

// Places decoded rows, following the interlace passes when asked.
class RowWriter {
public:
    RowWriter(std::uint8_t* indices, int width, int height, bool interlaced)
        : indices_(indices), width_(width), height_(height), interlaced_(interlaced)
    {
    }
    // Takes pixels in stream order and works out where each one belongs. Pixels that never arrive
    // keep the value the buffer was filled with.
    void Put(std::uint8_t index)
    {
        if (done_) {
            return;
        }
        if (row_ < height_) {
            indices_[static_cast<std::size_t>(row_) * width_ + col_] = index;
        }
        if (++col_ < width_) {
            return;
        }
        col_ = 0;
        if (!interlaced_) {
            ++row_;
        } else {
            static constexpr int kStart[4] = {0, 4, 2, 1};
            static constexpr int kStep[4] = {8, 8, 4, 2};
            row_ += kStep[pass_];
            // A loop, since a low image can have no rows in some passes. With height 10 the order
            // is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. With height 1, passes 1 to 3 are run
            // through at once and row_ ends at 1, which sets done_.
            while (row_ >= height_ && pass_ < 3) {
                ++pass_;
                row_ = kStart[pass_];
            }
        }
        if (row_ >= height_) {
            done_ = true; // extra pixels past the image are ignored
        }
    }

private:
    std::uint8_t* indices_;
    int width_, height_;
    bool interlaced_;
    int row_ = 0, col_ = 0, pass_ = 0;
    bool done_ = false;
};

// Expands one image's code stream into out and succeeds only on reaching the end code. The reader
// then stays just after the byte holding that code, not after the block terminator.
bool DecodeLzw(Reader& in, int codeSize, RowWriter& out)
{
    if (codeSize < 2 || codeSize > 8) {
        return false;
    }
    auto lzw = std::make_unique<Lzw>();
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    // The two codes after the roots are clear and end, so new strings start at clear + 2. For
    // codeSize 2 that means clear 4, end 5, first string 6 and 3-bit codes.
    int next = clear + 2;
    int width = codeSize + 1;
    int old = -1;
    std::uint8_t first = 0;
    std::uint32_t bits = 0;
    int bitCount = 0;
    int blockLeft = 0;
    for (int i = 0; i < clear; ++i) {
        lzw->suffix[i] = static_cast<std::uint8_t>(i);
    }
    for (;;) {
        // Codes are packed lowest bit first and may straddle bytes and sub-blocks, so leftover
        // bits carry over when a new block length is read. At most 11 bits remain before a byte is
        // added, which fits easily in 32.
        while (bitCount < width) {
            if (blockLeft == 0) {
                blockLeft = in.Byte();
                if (blockLeft <= 0) {
                    return false; // the data ended (or a zero block came) before the end code
                }
            }
            const int b = in.Byte();
            if (b < 0) {
                return false;
            }
            --blockLeft;
            bits |= static_cast<std::uint32_t>(b) << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        if (code == clear) {
            next = clear + 2;
            width = codeSize + 1;
            old = -1;
            continue;
        }
        if (code == end) {
            return true;
        }
        // A code may be at most the entry about to be created. Right after a clear there is no
        // previous string, so only a root code passes.
        if (code > next || (old < 0 && code >= next)) {
            return false;
        }
        int sp = 0;
        int c = code;
        // The code names the entry this very step will add: the previous string followed by its
        // own first byte. That byte goes on the stack first because it comes out last.
        if (code == next) {
            lzw->stack[sp++] = first;
            c = old;
        }
        // Walking the chain yields the string backwards, and the stack turns it round. Each prefix
        // is older than its entry, so the walk ends at a root.
        while (c >= clear) {
            if (sp >= 4096) {
                return false;
            }
            lzw->stack[sp++] = lzw->suffix[c];
            c = lzw->prefix[c];
        }
        first = lzw->suffix[c];
        lzw->stack[sp++] = first;
        while (sp > 0) {
            out.Put(lzw->stack[--sp]);
        }
        // The first code after a clear adds nothing, having no predecessor. A full table stays
        // frozen until the next clear code, while decoding goes on.
        if (old >= 0 && next < 4096) {
            lzw->prefix[next] = static_cast<std::uint16_t>(old);
            lzw->suffix[next] = first;
            ++next;
            // Codes widen as soon as next no longer fits. With codeSize 2, adding entry 7 makes
            // next 8, so the following code is read with 4 bits; 12 bits is the ceiling.
            if (next == (1 << width) && width < 12) {
                ++width;
            }
        }
        old = code;
    }
}

} // namespace

// Decodes the first image in the data and ignores whatever follows it. The steps follow the stream
// order: header, global palette, extensions, image descriptor, local palette, LZW data. out is
// written only on success, and its pixels then come from malloc, so they must be released with
// free.
bool DecodeGifMemory(const std::uint8_t* data, std::size_t size, DecodedImage& out)
{
    Reader in(data, size);
    std::uint8_t header[13];
    if (!in.Read(header, sizeof header) || std::memcmp(header, "GIF", 3) != 0) {
        return false;
    }
    const int screenW = header[6] | (header[7] << 8);
    const int screenH = header[8] | (header[9] << 8);
    if (screenW == 0 || screenH == 0 || screenW > kMaxImageSide || screenH > kMaxImageSide) {
        return false;
    }
    std::uint8_t palette[256 * 3] = {};
    if (header[10] & 0x80) {
        // The low three flag bits give 2 to 256 colours, so the largest table, 768 bytes, exactly
        // fills palette. Entries not supplied stay black.
        if (!in.Read(palette, 3u << ((header[10] & 7) + 1))) {
            return false;
        }
    }
    for (;;) {
        const int b = in.Byte();
        if (b == 0) {
            continue;
        }
        // Extension blocks are skipped whole, so a transparent index declared in one has no
        // effect; transparency comes from colour alone.
        if (b == 0x21) {
            if (in.Byte() < 0 || !SkipSubBlocks(in)) {
                return false;
            }
            continue;
        }
        if (b != 0x2C) {
            return false; // no image in the file
        }
        break;
    }
    std::uint8_t desc[9];
    if (!in.Read(desc, sizeof desc)) {
        return false;
    }
    const int left = desc[0] | (desc[1] << 8), top = desc[2] | (desc[3] << 8);
    const int imageW = desc[4] | (desc[5] << 8), imageH = desc[6] | (desc[7] << 8);
    if (imageW == 0 || imageH == 0 || imageW > kMaxImageSide || imageH > kMaxImageSide) {
        return false;
    }
    if (desc[8] & 0x80) {
        // A local palette overwrites the global one from entry 0; a shorter one leaves the later
        // global entries in place.
        if (!in.Read(palette, 3u << ((desc[8] & 7) + 1))) {
            return false;
        }
    }
    const int codeSize = in.Byte();
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(imageW) * imageH + 5, 0);
    RowWriter rows(indices.data(), imageW, imageH, (desc[8] & 0x40) != 0);
    if (!DecodeLzw(in, codeSize, rows)) {
        return false;
    }
    auto* pixels = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(screenW) * screenH * 3));
    if (pixels == nullptr) {
        return false;
    }
    // The texture has the logical screen's size; the image sits at its position in it,
    // and screen pixels it does not cover are transparent.
    bool keyed = false;
    for (int y = 0; y < screenH; ++y) {
        for (int x = 0; x < screenW; ++x) {
            std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * screenW + x) * 3;
            const int ix = x - left, iy = y - top;
            // The image may overhang the screen or miss it, so each screen pixel is tested against
            // the image rectangle.
            if (ix < 0 || iy < 0 || ix >= imageW || iy >= imageH) {
                p[0] = 1, p[1] = 0, p[2] = 0;
                keyed = true;
                continue;
            }
            const std::uint8_t* c = palette + indices[static_cast<std::size_t>(iy) * imageW + ix] * 3;
            // Clearing the low two bits makes every opaque channel a multiple of 4, so a red value
            // of 1 can only mean a transparent pixel.
            p[0] = c[0] & 0xFC, p[1] = c[1] & 0xFC, p[2] = c[2] & 0xFC;
            // Near-magenta is the key colour: (255, 0, 255) is stored as (1, 0, 252).
            if (c[0] >= 252 && c[2] >= 252 && c[1] <= 7) {
                p[0] = 1;
                keyed = true;
            }
        }
    }
    out.width = screenW;
    out.height = screenH;
    out.pixels = pixels;
    out.keyed = keyed;
    return true;
}

bool ReadGifTexture(const char* name, DecodedImage& out)
{
    const std::string lower = platform::AsciiLowered(name);
    // Everything from the first ".gif" on is replaced, so "Wall.GIF" looks up "wall.dxr". A name
    // without it is refused before any file access.
    const std::size_t at = lower.find(".gif");
    if (at == std::string::npos) {
        return false;
    }
    const auto path = ResolveTextureFile(lower.substr(0, at) + ".dxr");
    std::vector<unsigned char> bytes;
    if (!path || !ReadStoredFile(*path, bytes, kMaxStoredFile)) {
        return false;
    }
    return DecodeGifMemory(bytes.data(), bytes.size(), out);
}

} // namespace tarvofl::detail
