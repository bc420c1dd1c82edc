#include <platform/video/FrameRows.h>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::video {

namespace {
// The shift of an 8-bit channel's mask, or -1 when it is not eight contiguous bits.
int ChannelShift(std::uint32_t mask)
{
    if (mask == 0) return -1;
    const int shift = std::countr_zero(mask);
    return (mask >> shift) == 0xFFu ? shift : -1;
}

// Rows are compared sixteen pixels at a time as two vector compares, the first or last
// differing pixel found from the compare's byte mask; eight at a time, then one by one,
// at a row's end. A frame is mostly the shown one again row for row, so the compare
// runs through whole unchanged rows and its speed is the presenter's.
#if defined(__SSE2__)
// Bit i of the mask: byte i of the 16 bytes at a and b are equal.
int EqualBytes(const std::uint16_t* a, const std::uint16_t* b)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(x, y));
}
bool Equal16(const std::uint16_t* a, const std::uint16_t* b)
{
    const __m128i e0 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    const __m128i e1 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 8)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 8)));
    return _mm_movemask_epi8(_mm_and_si128(e0, e1)) == 0xFFFF;
}
#else
int EqualBytes(const std::uint16_t* a, const std::uint16_t* b)
{
    int mask = 0;
    for (int i = 0; i < 8; ++i)
        if (a[i] == b[i]) mask |= 3 << (2 * i);
    return mask;
}
bool Equal16(const std::uint16_t* a, const std::uint16_t* b) { return std::memcmp(a, b, 32) == 0; }
#endif

// The first x in [0, n) where the rows differ, n when none does.
int FirstDifference(const std::uint16_t* a, const std::uint16_t* b, int n)
{
    int x = 0;
    while (x + 16 <= n && Equal16(a + x, b + x)) x += 16;
    for (; x + 8 <= n; x += 8)
        if (const int differ = ~EqualBytes(a + x, b + x) & 0xFFFF) return x + std::countr_zero(unsigned(differ)) / 2;
    for (; x < n; ++x)
        if (a[x] != b[x]) return x;
    return n;
}

// One past the last x in [from, n) where the rows differ; `from` differs.
int EndOfDifference(const std::uint16_t* a, const std::uint16_t* b, int from, int n)
{
    int end = n;
    while (end - 16 >= from && Equal16(a + end - 16, b + end - 16)) end -= 16;
    for (; end - 8 >= from; end -= 8)
        if (const int differ = ~EqualBytes(a + end - 8, b + end - 8) & 0xFFFF)
            return end - 8 + (31 - std::countl_zero(unsigned(differ))) / 2 + 1;
    for (; end > from; --end)
        if (a[end - 1] != b[end - 1]) return end;
    return from + 1;
}
} // namespace

Widen565To32::Widen565To32(const PixelMasks32& masks)
{
    red_ = ChannelShift(masks.red), green_ = ChannelShift(masks.green), blue_ = ChannelShift(masks.blue);
    valid_ = red_ >= 0 && green_ >= 0 && blue_ >= 0;
    if (!valid_) red_ = green_ = blue_ = 0;
    opaque_ = masks.alpha;
}

void Widen565To32::Row(const std::uint16_t* source, std::uint32_t* target, int count) const
{
    int i = 0;
#if defined(__SSE2__)
    // Every channel on a byte of its own (the usual layouts): the channels are widened
    // in the pixels' own 16-bit lanes with constant shifts and laid into the low and the
    // high half of each output pixel, eight pixels in a few instructions; the same
    // values as the one-by-one loop below.
    if (red_ % 8 == 0 && green_ % 8 == 0 && blue_ % 8 == 0) {
        const auto half = [](int shift, int word) {
            return _mm_set1_epi16(static_cast<short>(shift / 16 == word ? -1 : 0));
        };
        const __m128i redLow = half(red_, 0), redHigh = half(red_, 1), greenLow = half(green_, 0),
                      greenHigh = half(green_, 1), blueLow = half(blue_, 0), blueHigh = half(blue_, 1);
        const __m128i redAt = _mm_cvtsi32_si128(red_ % 16), greenAt = _mm_cvtsi32_si128(green_ % 16),
                      blueAt = _mm_cvtsi32_si128(blue_ % 16);
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(opaque_));
        const __m128i f8 = _mm_set1_epi16(0xF8), fc = _mm_set1_epi16(0xFC), three = _mm_set1_epi16(3),
                      seven = _mm_set1_epi16(7);
        for (; i + 8 <= count; i += 8) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
            const __m128i r8 = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), f8), _mm_srli_epi16(p, 13));
            const __m128i g8 =
                _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), fc), _mm_and_si128(_mm_srli_epi16(p, 9), three));
            const __m128i b8 =
                _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), f8), _mm_and_si128(_mm_srli_epi16(p, 2), seven));
            const __m128i r = _mm_sll_epi16(r8, redAt), g = _mm_sll_epi16(g8, greenAt), b = _mm_sll_epi16(b8, blueAt);
            const __m128i low = _mm_or_si128(_mm_or_si128(_mm_and_si128(r, redLow), _mm_and_si128(g, greenLow)),
                                             _mm_and_si128(b, blueLow));
            const __m128i high = _mm_or_si128(_mm_or_si128(_mm_and_si128(r, redHigh), _mm_and_si128(g, greenHigh)),
                                              _mm_and_si128(b, blueHigh));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                             _mm_or_si128(_mm_unpacklo_epi16(low, high), opaque));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 4),
                             _mm_or_si128(_mm_unpackhi_epi16(low, high), opaque));
        }
    }
    // Eight pixels at a time, each channel widened in its own 32-bit lanes and moved to
    // its place: the same arithmetic as the one-by-one loop below.
    const __m128i zero = _mm_setzero_si128(), five = _mm_set1_epi32(31), six = _mm_set1_epi32(63);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(opaque_));
    const __m128i r = _mm_cvtsi32_si128(red_), g = _mm_cvtsi32_si128(green_), b = _mm_cvtsi32_si128(blue_);
    const auto widen = [&](__m128i p) {
        const __m128i r5 = _mm_srli_epi32(p, 11), g6 = _mm_and_si128(_mm_srli_epi32(p, 5), six),
                      b5 = _mm_and_si128(p, five);
        const __m128i r8 = _mm_or_si128(_mm_slli_epi32(r5, 3), _mm_srli_epi32(r5, 2));
        const __m128i g8 = _mm_or_si128(_mm_slli_epi32(g6, 2), _mm_srli_epi32(g6, 4));
        const __m128i b8 = _mm_or_si128(_mm_slli_epi32(b5, 3), _mm_srli_epi32(b5, 2));
        return _mm_or_si128(_mm_or_si128(_mm_sll_epi32(r8, r), _mm_sll_epi32(g8, g)),
                            _mm_or_si128(_mm_sll_epi32(b8, b), opaque));
    };
    for (; i + 8 <= count; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), widen(_mm_unpacklo_epi16(p, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 4), widen(_mm_unpackhi_epi16(p, zero)));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t p = source[i], r5 = p >> 11, g6 = (p >> 5) & 63, b5 = p & 31;
        target[i] = ((r5 << 3) | (r5 >> 2)) << red_ | ((g6 << 2) | (g6 >> 4)) << green_ |
                    ((b5 << 3) | (b5 >> 2)) << blue_ | opaque_;
    }
}

const std::vector<FrameRect>& FrameRows::Update(const std::uint16_t* pixels, int width, int height, int pitch,
                                                Rows compared, bool everything, const SpanWriter& write)
{
    rects_.clear();
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return rects_;
    if (!compared.empty() && compared.size() != static_cast<std::size_t>(height)) compared = kEveryRow;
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
            int from = 0, to = width;
            if (!compared.empty()) {
                const RowSpan span = compared[static_cast<std::size_t>(y)];
                from = span.left;
                to = std::min<int>(span.right, width);
            }
            x0 = from < to ? from + FirstDifference(row + from, old + from, to - from) : to;
            if (x0 >= to) {
                close();
                continue;
            }
            x1 = EndOfDifference(row, old, x0, to);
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
