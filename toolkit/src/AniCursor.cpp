// Animated cursor files: a RIFF "ACON" container of icon/cursor images.
#include <cstring>

#include "tarvofox/FXIcon.h"

namespace {

// Little-endian view over bytes it does not own, so the buffer must outlive it. u8, u16, u32 and
// sub do no bounds check: callers prove the range with has() first. tag() checks for itself and is
// false when fewer than four bytes remain.
class Bytes {
public:
    Bytes(const unsigned char* p, std::size_t n) : m_p(p), m_n(n) {}
    std::size_t size() const { return m_n; }
    // Compares by subtraction because off + len could wrap. With size 10, off 8 and len 4 the
    // second test is 4 <= 2, so it fails.
    bool has(std::size_t off, std::size_t len) const { return off <= m_n && len <= m_n - off; }
    std::uint32_t u32(std::size_t off) const
    {
        return static_cast<std::uint32_t>(m_p[off]) | (static_cast<std::uint32_t>(m_p[off + 1]) << 8) |
               (static_cast<std::uint32_t>(m_p[off + 2]) << 16) | (static_cast<std::uint32_t>(m_p[off + 3]) << 24);
    }
    std::uint16_t u16(std::size_t off) const { return static_cast<std::uint16_t>(m_p[off] | (m_p[off + 1] << 8)); }
    std::uint8_t u8(std::size_t off) const { return m_p[off]; }
    bool tag(std::size_t off, const char* t) const { return has(off, 4) && std::memcmp(m_p + off, t, 4) == 0; }
    Bytes sub(std::size_t off, std::size_t len) const { return Bytes(m_p + off, len); }

private:
    const unsigned char* m_p;
    std::size_t m_n;
};

constexpr std::uint32_t kMaxFrames = 1024;
constexpr std::int32_t kMaxSide = 256;

// One icon or cursor image file (first image of its directory), uncompressed
// bitmap of 1, 4, 8, 24 or 32 bits with its AND mask.
bool ReadIconImage(const Bytes& b, FXCursor::Frame& out)
{
    if (!b.has(0, 6) || b.u16(0) != 0) return false;
    const std::uint16_t type = b.u16(2), count = b.u16(4);
    // The first 16-byte directory entry starts at byte 6, and its size and offset fields are read
    // next, so has(6, 16) must hold by then. Type 1 is an icon, type 2 a cursor.
    if ((type != 1 && type != 2) || count == 0 || !b.has(6, 16)) return false;
    const std::uint32_t bytes = b.u32(6 + 8), offset = b.u32(6 + 12);
    // The 40-byte minimum covers the bitmap header fields read below, which img then reads without
    // further checks.
    if (!b.has(offset, bytes) || bytes < 40) return false;
    Bytes img = b.sub(offset, bytes);
    if (img.u32(0) < 40) return false;
    const std::int32_t w = static_cast<std::int32_t>(img.u32(4));
    const std::int32_t h2 = static_cast<std::int32_t>(img.u32(8));
    const std::uint16_t bpp = img.u16(14);
    const std::uint32_t compression = img.u32(16);
    if (w <= 0 || w > kMaxSide || h2 <= 0 || h2 > 2 * kMaxSide || compression != 0) return false;
    // The stored height counts colour rows and mask rows together: 64 means a 32-row image. A
    // stored 1 halves to 0 and is refused by the next test.
    const std::int32_t h = h2 / 2;
    if (h <= 0) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // The header gives its own length, so a longer one is skipped whole. The value may point past
    // the image; the has() checks below catch that.
    std::size_t pos = img.u32(0);
    // Zero-filled, so a pixel index beyond a short colour table gives black.
    std::uint32_t palette[256] = {};
    if (bpp <= 8) {
        std::uint32_t colors = img.u32(32);
        const std::uint32_t maxColors = 1u << bpp;
        // A count of 0 means the full table, 256 entries at 8 bits. Larger counts are cut to that
        // size, which keeps the loop inside palette.
        if (colors == 0 || colors > maxColors) colors = maxColors;
        if (!img.has(pos, static_cast<std::size_t>(colors) * 4)) return false;
        for (std::uint32_t i = 0; i < colors; ++i) palette[i] = img.u32(pos + i * 4) & 0xFFFFFF;
        pos += static_cast<std::size_t>(colors) * 4;
    }
    // Rows are padded to four bytes: width 33 at 1 bit takes (33 + 31) / 32 * 4 = 8 bytes, and
    // width 10 at 24 bits takes 32.
    const std::size_t xorStride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    const std::size_t andStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    const std::size_t xorSize = xorStride * static_cast<std::size_t>(h);
    const std::size_t andSize = andStride * static_cast<std::size_t>(h);
    if (!img.has(pos, xorSize)) return false;
    const bool haveMask = img.has(pos + xorSize, andSize);
    out.width = w;
    out.height = h;
    // Only a cursor entry holds a hot spot in these two fields. The clamp below keeps it inside
    // the image: 40 in a 32-pixel width becomes 31.
    out.hotX = type == 2 ? b.u16(6 + 4) : 0;
    out.hotY = type == 2 ? b.u16(6 + 6) : 0;
    if (out.hotX >= w) out.hotX = w - 1;
    if (out.hotY >= h) out.hotY = h - 1;
    out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (std::int32_t y = 0; y < h; ++y) {
        // Rows are stored bottom up, so output row 0 reads stored row h - 1; the mask follows the
        // same order.
        const std::size_t row = pos + xorStride * static_cast<std::size_t>(h - 1 - y);
        const std::size_t mrow = pos + xorSize + andStride * static_cast<std::size_t>(h - 1 - y);
        for (std::int32_t x = 0; x < w; ++x) {
            std::uint32_t rgb = 0, alpha = 0xFF;
            const std::size_t ux = static_cast<std::size_t>(x);
            switch (bpp) {
            // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5.
            case 1: rgb = palette[(img.u8(row + ux / 8) >> (7 - ux % 8)) & 1]; break;
            case 4: rgb = palette[(img.u8(row + ux / 2) >> ((ux % 2) ? 0 : 4)) & 15]; break;
            case 8: rgb = palette[img.u8(row + ux)]; break;
            case 24:
                rgb = static_cast<std::uint32_t>(img.u8(row + ux * 3)) |
                      (static_cast<std::uint32_t>(img.u8(row + ux * 3 + 1)) << 8) |
                      (static_cast<std::uint32_t>(img.u8(row + ux * 3 + 2)) << 16);
                break;
            case 32: {
                std::uint32_t v = img.u32(row + ux * 4);
                rgb = v & 0xFFFFFF;
                alpha = v >> 24;
                break;
            }
            default: break;
            }
            // A set mask bit makes the pixel transparent. 32-bit images carry their own alpha, so
            // their mask is not consulted, and an image without a full mask stays opaque.
            if (bpp != 32 && haveMask && ((img.u8(mrow + ux / 8) >> (7 - ux % 8)) & 1)) alpha = 0;
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + ux] = (alpha << 24) | rgb;
        }
    }
    return true;
}

} // namespace

bool fxReadAniCursor(const unsigned char* data, std::size_t size, FXCursor& out)
{
    if (!data) return false;
    Bytes b(data, size);
    if (!b.tag(0, "RIFF") || !b.has(0, 12) || !b.tag(8, "ACON")) return false;
    // The stored length leaves out the 8 bytes of tag and length. It is then cut to the buffer, so
    // an overstated length cannot lead reads past the data.
    std::size_t end = 8 + static_cast<std::size_t>(b.u32(4));
    if (end > size) end = size;
    std::uint32_t nFrames = 0, nSteps = 0, jiffies = 0;
    bool haveHeader = false;
    std::vector<FXuint> rates;
    std::vector<FXint> seq;
    std::vector<FXCursor::Frame> frames;
    std::size_t pos = 12;
    while (pos + 8 <= end) {
        const std::uint32_t len = b.u32(pos + 4);
        const std::size_t body = pos + 8;
        // A chunk that claims more than is left ends the scan, and what was gathered so far is
        // still used.
        if (len > end - body) break;
        if (b.tag(pos, "anih") && len >= 36) {
            nFrames = b.u32(body + 4);
            nSteps = b.u32(body + 8);
            jiffies = b.u32(body + 28);
            haveHeader = nFrames > 0 && nFrames <= kMaxFrames;
            // A missing or excessive step count falls back to one step per frame.
            if (nSteps == 0 || nSteps > kMaxFrames) nSteps = nFrames;
        } else if (b.tag(pos, "rate") && haveHeader) {
            // Needs nSteps, so a table placed before the header chunk is skipped. A short chunk
            // yields fewer entries, and the steps without one use the header's rate.
            for (std::uint32_t i = 0; i < nSteps && (i + 1) * 4u <= len; ++i) rates.push_back(b.u32(body + i * 4));
        } else if (b.tag(pos, "seq ") && haveHeader) {
            for (std::uint32_t i = 0; i < nSteps && (i + 1) * 4u <= len; ++i)
                seq.push_back(static_cast<FXint>(b.u32(body + i * 4)));
        } else if (b.tag(pos, "LIST") && len >= 4 && b.tag(body, "fram")) {
            std::size_t p = body + 4;
            const std::size_t listEnd = body + len;
            while (p + 8 <= listEnd && frames.size() < kMaxFrames) {
                const std::uint32_t ilen = b.u32(p + 4);
                if (ilen > listEnd - (p + 8)) break;
                if (b.tag(p, "icon")) {
                    FXCursor::Frame f;
                    // One unreadable image fails the whole file, because dropping it would shift
                    // the frame numbers that the sequence table uses.
                    if (!ReadIconImage(b.sub(p + 8, ilen), f)) return false;
                    frames.push_back(std::move(f));
                }
                p += 8 + ilen + (ilen & 1);
            }
        }
        // Chunks are padded to even length: a body of 5 bytes moves pos on by 8 + 5 + 1 = 14.
        pos = body + len + (len & 1);
    }
    if (!haveHeader || frames.empty()) return false;
    // Steps: the sequence table when given (each entry must name a frame), else the
    // frames in order; rates in 1/60 s, the header's rate when no table is given.
    if (seq.empty())
        for (std::uint32_t i = 0; i < nSteps && i < frames.size(); ++i) seq.push_back(static_cast<FXint>(i));
    // An entry above the signed range turns negative in the cast, so s < 0 catches it.
    for (FXint& s : seq)
        if (s < 0 || static_cast<std::size_t>(s) >= frames.size()) return false;
    std::vector<FXuint> ms;
    for (std::size_t i = 0; i < seq.size(); ++i) {
        std::uint64_t j = i < rates.size() ? rates[i] : jiffies;
        // A rate of 10 gives 10 * 1000 / 60 = 166 ms. The 64-bit product cannot overflow for a
        // 32-bit rate, and a step is held to one minute at most.
        std::uint64_t v = j * 1000 / 60;
        ms.push_back(static_cast<FXuint>(v > 60000 ? 60000 : v));
    }
    // out is written only here, so a failed read leaves it as it was.
    out.setAnimation(std::move(frames), std::move(seq), std::move(ms));
    return true;
}
