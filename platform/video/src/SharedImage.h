// The frame's pixels in an X shared-memory image that this library sends to the window
// itself, on a display connection of its own.
//
// SDL's window surface sends its rectangles the same way, but then waits for the X
// server to answer (a full round trip every frame) before it lets the program write to
// the image again. Here each send asks the server for its completion event instead, and
// only the next write into the image waits for it: at sixty frames a second the server
// has long finished reading by then, so nothing waits and nothing is asked.
#pragma once

#include <platform/video/FrameRows.h>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform::video::detail {

class SharedImage {
public:
    // An image of width x height pixels for the window, or null with the reason in *why
    // when the window is not on an X display, the display shares no memory with us (a
    // remote one) or keeps pixels in a layout other than 32-bit with 8-bit channels.
    static std::unique_ptr<SharedImage> Open(SDL_Window* window, int width, int height, std::string* why);
    ~SharedImage();

    // The image's channels, and its pixels (`Pitch()` pixels a row) to write the frame
    // into; WaitUntilRead first.
    const PixelMasks32& Masks() const { return masks_; }
    std::uint32_t* Pixels() const { return pixels_; }
    int Pitch() const { return pitch_; }

    // Returns once the server has read the image for the last Send: its completion event
    // has come (normally long since, so this only takes it from the connection).
    void WaitUntilRead();
    // Sends the rectangles of the image to the same place of the window, and flushes.
    void Send(const FrameRect* rects, int count);

    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

private:
    struct X;
    SharedImage();
    std::unique_ptr<X> x_;
    PixelMasks32 masks_;
    std::uint32_t* pixels_ = nullptr;
    int pitch_ = 0;
    bool sending_ = false;
};

} // namespace platform::video::detail
