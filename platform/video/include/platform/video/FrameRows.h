// What changed between two 16-bit frames, and the changed pixels widened into a
// window's own pixel layout.
//
// A window shown without a GPU gets its pixels from the processor: widening and
// sending the whole 800 x 600 frame sixty times a second costs more than drawing it.
// A frame is mostly the last one again (the background is redrawn only when the view
// moves), so the presenter compares each row with the row it showed, widens only the
// span that differs, and sends only the rectangles those spans make up.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform::video {

struct FrameRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const FrameRect&) const = default;
};

// The columns of one row that a drawer may have changed, left .. right - 1; none when
// right is not past left.
struct RowSpan {
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    bool Empty() const { return right <= left; }
    bool operator==(const RowSpan&) const = default;
};

// A 32-bit pixel with 8-bit channels in any order; a non-zero alpha mask is set opaque.
struct PixelMasks32 {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
};

// Widens RGB565 (red at bit 11) into a 32-bit layout by repeating each channel's top
// bits into the new low bits, so that full intensity stays 255: the same widening the
// frame tests and the saved frames use, so a window shows exactly what they compare.
class Widen565To32 {
public:
    // False from Valid() when a mask is not eight contiguous bits.
    explicit Widen565To32(const PixelMasks32& masks);
    bool Valid() const { return valid_; }
    void Row(const std::uint16_t* source, std::uint32_t* target, int count) const;

private:
    // Where each widened channel goes.
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    std::uint32_t opaque_ = 0;
    bool valid_ = false;
};

class FrameRows {
public:
    // More separate rectangles than this are sent as their bounding box: each one is
    // a request to the display of its own.
    static constexpr int kMaxRects = 16;

    // Pixels x0 .. x1 - 1 of row y changed; source points at pixel x0 of the new frame.
    using SpanWriter = std::function<void(int y, int x0, int x1, const std::uint16_t* source)>;

    // What to compare: the columns of each row (height of them), or none at all for
    // every pixel.
    using Rows = std::span<const RowSpan>;
    static constexpr Rows kEveryRow{};

    // Compares the frame (pitch pixels per row) with the last one given, within each
    // row's span in `compared` (the rest is the last frame's), calls write for every
    // row's changed span, remembers the frame, and gives the rectangles that hold the
    // spans, top to bottom (none when nothing changed). With everything set, or a frame
    // of another size than the last, every row counts as changed.
    const std::vector<FrameRect>& Update(const std::uint16_t* pixels, int width, int height, int pitch, Rows compared,
                                         bool everything, const SpanWriter& write);
    // The next Update counts every row as changed.
    void Forget() { width_ = height_ = 0; }

private:
    std::vector<std::uint16_t> shown_;
    std::vector<FrameRect> rects_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace platform::video
