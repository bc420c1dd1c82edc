// The client's one OS window and the presenters that show a finished 16-bit frame.
//
// The renderer draws every frame into its own 800 x 600 RGB565 buffer and hands it to
// a Presenter once per frame. `Window` is the real one (an SDL2 window: an accelerated
// SDL renderer where a GPU draws OpenGL, else the window's own surface, sent only the
// rows that changed); `HeadlessPresenter` keeps the last frame in memory for tests and
// CI and needs no video driver at all.
//
// Window and event ownership: `Window` owns the SDL window. Input code translates SDL
// events itself and recognises this window's events by GetWindowId(); this library
// never polls or consumes events.
//
// Full screen is always the desktop's own mode (SDL_WINDOW_FULLSCREEN_DESKTOP) with the
// frame scaled to fit and letter-boxed; the display mode is never changed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include <platform/video/FrameRows.h>

struct SDL_Window;

namespace platform::video {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows width x height pixels (RGB565, red at bit 11, `pitch` pixels per row).
    virtual void Present(const std::uint16_t* pixels, int width, int height, int pitch) = 0;
    // As Present, from a drawer that knows where it may have changed the frame since the
    // last one presented: `changed` holds the columns of each row (height of them), and
    // the pixels outside them are the last frame's, neither compared nor sent.
    virtual void PresentChangedRows(const std::uint16_t* pixels, int width, int height, int pitch,
                                    std::span<const RowSpan> changed) = 0;
    // The frame of the last Present again, the same pixels: shown anew only where the
    // display lost it (exposed, resized, switched), else nothing is compared or sent.
    virtual void PresentAgain(const std::uint16_t* pixels, int width, int height, int pitch) = 0;
    // Switches between a window of the frame's size and the scaled desktop full screen.
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;
    // Whether the frame can be seen, and showing it (a presenter without a window
    // always shows).
    virtual bool IsShown() const { return true; }
    virtual void Show() {}
};

// Keeps a copy of every presented frame; never touches a display.
class HeadlessPresenter final : public Presenter {
public:
    HeadlessPresenter() = default;
    // A presenter that only counts: a headless run nobody takes frames from need not
    // copy every frame it shows (LastFrame is then empty).
    explicit HeadlessPresenter(bool keepFrames) : keepFrames_(keepFrames) {}

    void Present(const std::uint16_t* pixels, int width, int height, int pitch) override;
    void PresentChangedRows(const std::uint16_t* pixels, int width, int height, int pitch,
                            std::span<const RowSpan> changed) override;
    void PresentAgain(const std::uint16_t* pixels, int width, int height, int pitch) override;
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override;

    // Rows that differ from the kept frame outside the columns a drawer gave for them (a
    // window would have gone on showing the old pixels), over every frame kept.
    std::uint32_t UnflaggedChanges() const;
    // The columns of each row given with the last frame handed over (every row whole for
    // a frame given whole).
    std::vector<RowSpan> LastChangedRows() const;
    // Every frame shown, and of them the ones shown again unchanged.
    std::uint32_t PresentCount() const;
    std::uint32_t RepeatCount() const;
    // Copy of the last frame, width x height pixels, rows back to back.
    std::vector<std::uint16_t> LastFrame(int* width = nullptr, int* height = nullptr) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::uint16_t> frame_;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t presents_ = 0;
    std::uint32_t repeats_ = 0;
    std::uint32_t unflagged_ = 0;
    std::vector<RowSpan> changed_;
    bool fullscreen_ = false;
    bool keepFrames_ = true;
};

// Connects to the display (initialises SDL's video subsystem) without opening a
// window, so a program can tell at its start that it has nowhere to show anything.
// False with a reason in *error.
bool OpenDisplay(std::string* error = nullptr);

class Window final : public Presenter {
public:
    // Initialises SDL's video subsystem when needed and opens a window whose client
    // area is width x height. Returns null with a reason in *error when that fails.
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height,
                                          std::string* error = nullptr);
    ~Window() override;

    void Present(const std::uint16_t* pixels, int width, int height, int pitch) override;
    void PresentChangedRows(const std::uint16_t* pixels, int width, int height, int pitch,
                            std::span<const RowSpan> changed) override;
    void PresentAgain(const std::uint16_t* pixels, int width, int height, int pitch) override;
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override;
    bool IsShown() const override;
    void Show() override;

    SDL_Window* GetSDLWindow() const { return window_; }
    // How frames reach the window, for traces: "the window's surface (...)" or "the ...
    // renderer on ...". RHM_PRESENT_PATH=renderer or =surface chooses one whatever the
    // display has (benchmarks measure one against the other).
    const std::string& PresentPath() const;
    // True when presenting waits for a vertical blank of real display hardware (never
    // through the window's surface, nor with an OpenGL drawn by the processor).
    bool WaitsForVerticalBlank() const;
    // The display's refresh rate in Hz, 0 when it does not say.
    int RefreshRate() const;
    std::uint32_t GetWindowId() const;
    void SetTitle(const std::string& title);
    // The display lost part of what the window showed (a window over it went before
    // the exposure was seen): the next frame goes whole, changed or not.
    void SendWholeNextTime();
    // Maps a point of the window (as SDL mouse events give it) to frame pixels,
    // undoing the full-screen scaling. False when the point lies in the border.
    bool WindowToFrame(int wx, int wy, int* fx, int* fy) const;

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

private:
    Window() = default;
    bool OpenSurface();
    bool OpenRenderer();
    void PresentToSurface(const std::uint16_t* pixels, int pitch, std::span<const RowSpan> changed);
    bool SharedImageFits() const;
    void PresentToSharedImage(const std::uint16_t* pixels, int pitch, std::span<const RowSpan> changed);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SDL_Window* window_ = nullptr;
};

} // namespace platform::video
