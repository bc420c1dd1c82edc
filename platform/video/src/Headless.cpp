// A presenter that keeps frames in memory: tests and CI run without any display.
#include <platform/video/Display.h>

#include <algorithm>

namespace platform::video {

// Counts the call, then keeps a copy of the frame with its rows back to back, so row y of frame_
// starts at y * width whatever the pitch was.
void HeadlessPresenter::Present(const std::uint16_t* pixels, int width, int height, int pitch)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++presents_;
    // The call is already counted here, so a refused frame still raises presents_ but leaves the
    // kept frame, its size and its spans as they were.
    if (!keepFrames_ || pixels == nullptr || width <= 0 || height <= 0 || pitch < width) {
        return;
    }
    // Without spans from the caller every row counts as changed over its full width;
    // PresentChangedRows replaces these afterwards.
    changed_.assign(static_cast<std::size_t>(height), RowSpan{0, static_cast<std::uint16_t>(width)});
    frame_.resize(static_cast<std::size_t>(width) * height);
    if (pitch == width) {
        std::copy_n(pixels, frame_.size(), frame_.begin()); // rows back to back: one copy
    } else {
        // With width 800 and pitch 832, row 2 is read from pixel 1664 and stored at 1600.
        for (int y = 0; y < height; ++y) {
            std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * pitch, width,
                        frame_.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
    }
    width_ = width;
    height_ = height;
}

// Checks the caller's spans against the kept frame, then takes the new frame through Present.
void HeadlessPresenter::PresentChangedRows(const std::uint16_t* pixels, int width, int height, int pitch,
                                           std::span<const RowSpan> changed)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // This must come before Present, which overwrites the old pixels. A frame of another size
        // has nothing to be compared with.
        if (keepFrames_ && pixels != nullptr && width == width_ && height == height_ && pitch >= width &&
            changed.size() == static_cast<std::size_t>(height)) {
            for (int y = 0; y < height; ++y) {
                const std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
                const auto kept = frame_.begin() + static_cast<std::ptrdiff_t>(y) * width;
                const RowSpan span = changed[static_cast<std::size_t>(y)];
                // An empty span sets both ends to width, so the first compare covers the whole
                // row. A span of 100 to 200 in 800 pixels compares 0 to 99 and 200 to 799; a row
                // adds at most one to unflagged_.
                const int left = span.Empty() ? width : std::min<int>(span.left, width);
                const int right = span.Empty() ? width : std::min<int>(span.right, width);
                if (!std::equal(row, row + left, kept) || !std::equal(row + right, row + width, kept + right))
                    ++unflagged_;
            }
        }
    }
    // Present locks mutex_ itself and a std::mutex cannot be locked twice by one thread, hence the
    // block above.
    Present(pixels, width, height, pitch);
    std::lock_guard<std::mutex> lock(mutex_);
    if (keepFrames_ && changed.size() == changed_.size()) changed_.assign(changed.begin(), changed.end());
}

// A repeat is only counted; its pixels are not compared with the kept frame.
void HeadlessPresenter::PresentAgain(const std::uint16_t* pixels, int width, int height, int pitch)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A frame never taken (or one of another size) is taken now.
        if (!keepFrames_ || (width == width_ && height == height_ && !frame_.empty())) {
            ++presents_;
            ++repeats_;
            return;
        }
    }
    // Counted by Present, but not as a repeat.
    Present(pixels, width, height, pitch);
}

void HeadlessPresenter::SetFullscreen(bool fullscreen)
{
    std::lock_guard<std::mutex> lock(mutex_);
    fullscreen_ = fullscreen;
}

bool HeadlessPresenter::IsFullscreen() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return fullscreen_;
}

std::uint32_t HeadlessPresenter::PresentCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return presents_;
}

std::uint32_t HeadlessPresenter::UnflaggedChanges() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return unflagged_;
}

std::vector<RowSpan> HeadlessPresenter::LastChangedRows() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return changed_;
}

std::uint32_t HeadlessPresenter::RepeatCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return repeats_;
}

// Pixels and size are read under one lock, so they belong to the same frame; either pointer may be
// null.
std::vector<std::uint16_t> HeadlessPresenter::LastFrame(int* width, int* height) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (width != nullptr) {
        *width = width_;
    }
    if (height != nullptr) {
        *height = height_;
    }
    return frame_;
}

} // namespace platform::video
