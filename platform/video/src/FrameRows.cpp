#include <platform/video/FrameRows.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::video {

namespace {
// The shift of an 8-bit channel's mask, or -1 when it is not eight contiguous bits.
int ChannelShift(std::uint32_t mask)
{
    if (mask == 0) return -1;
    const int shift = std::countr_zero(mask);
    return (mask >> shift) == 0xFFu ? shift : -1;
}

// Four pixels at a time: a row is compared as 64-bit words, the first or last pixel that
// differs found in the differing word by its zero bits (pixels are little-endian in it).
std::uint64_t Word(const std::uint16_t* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The first x in [0, n) where the rows differ, n when none does.
int FirstDifference(const std::uint16_t* a, const std::uint16_t* b, int n)
{
    int x = 0;
    for (; x + 4 <= n; x += 4)
        if (const std::uint64_t d = Word(a + x) ^ Word(b + x)) return x + std::countr_zero(d) / 16;
    for (; x < n; ++x)
        if (a[x] != b[x]) return x;
    return n;
}

// One past the last x in [from, n) where the rows differ; `from` differs.
int EndOfDifference(const std::uint16_t* a, const std::uint16_t* b, int from, int n)
{
    int end = n;
    for (; end - 4 >= from; end -= 4)
        if (const std::uint64_t d = Word(a + end - 4) ^ Word(b + end - 4)) return end - std::countl_zero(d) / 16;
    for (; end > from; --end)
        if (a[end - 1] != b[end - 1]) return end;
    return from + 1;
}
} // namespace

Widen565To32::Widen565To32(const PixelMasks32& masks)
{
    const int r = ChannelShift(masks.red), g = ChannelShift(masks.green), b = ChannelShift(masks.blue);
    valid_ = r >= 0 && g >= 0 && b >= 0;
    if (!valid_) return;
    for (std::uint32_t v = 0; v < 32; ++v) {
        red_[v] = ((v << 3) | (v >> 2)) << r;
        blue_[v] = ((v << 3) | (v >> 2)) << b;
    }
    for (std::uint32_t v = 0; v < 64; ++v) green_[v] = ((v << 2) | (v >> 4)) << g;
    opaque_ = masks.alpha;
}

void Widen565To32::Row(const std::uint16_t* source, std::uint32_t* target, int count) const
{
    for (int i = 0; i < count; ++i) {
        const std::uint16_t p = source[i];
        target[i] = red_[p >> 11] | green_[(p >> 5) & 63] | blue_[p & 31] | opaque_;
    }
}

const std::vector<FrameRect>& FrameRows::Update(const std::uint16_t* pixels, int width, int height, int pitch,
                                                bool everything, const SpanWriter& write)
{
    rects_.clear();
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return rects_;
    if (width != width_ || height != height_) {
        everything = true;
        width_ = width;
        height_ = height;
        shown_.assign(static_cast<std::size_t>(width) * height, 0);
    }
    FrameRect run;
    auto close = [&] {
        if (run.h > 0) rects_.push_back(run);
        run = FrameRect{};
    };
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint16_t* old = shown_.data() + static_cast<std::ptrdiff_t>(y) * width;
        int x0 = 0, x1 = width;
        if (!everything) {
            x0 = FirstDifference(row, old, width);
            if (x0 == width) {
                close();
                continue;
            }
            x1 = EndOfDifference(row, old, x0, width);
        }
        std::memcpy(old + x0, row + x0, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint16_t));
        write(y, x0, x1, row + x0);
        if (run.h == 0) {
            run = FrameRect{x0, y, x1 - x0, 1};
        } else {
            const int left = std::min(run.x, x0), right = std::max(run.x + run.w, x1);
            run.x = left;
            run.w = right - left;
            ++run.h;
        }
    }
    close();
    if (static_cast<int>(rects_.size()) > kMaxRects) {
        FrameRect box = rects_.front();
        int right = box.x + box.w;
        for (const FrameRect& r : rects_) {
            box.x = std::min(box.x, r.x);
            right = std::max(right, r.x + r.w);
        }
        box.w = right - box.x;
        box.h = rects_.back().y + rects_.back().h - box.y;
        rects_.assign(1, box);
    }
    return rects_;
}

} // namespace platform::video
