// A dialog's own window: it shows the dialog's finished frames (RGB565, the dialog's
// size) and hands over the input of that window only, in the dialog's pixel
// coordinates. The program opens an SDL window; tests use the headless surface and
// inject the input they want.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/input/InputEvent.h"
#include "platform/video/Display.h"

namespace platform::video {

class DialogSurface {
public:
    virtual ~DialogSurface() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Shows a frame of Width() x Height() pixels.
    virtual void Present(const std::uint16_t* pixels, int pitch) = 0;
    // The next input event of this window; false when none waits. Closing the window
    // arrives as EventType::Quit; so does a close of another window of the program
    // (the one the dialog stands over), since the dialog has no close box of its own.
    virtual bool Poll(input::InputEvent& ev) = 0;
    // Blocks until input arrives or ms pass.
    virtual void Wait(std::uint32_t ms) = 0;
    // Starts moving the window with the pointer, as a drag of a caption would, until
    // the left button is released.
    virtual void BeginMove() = 0;
};

// No display at all: injected events, frames kept in a headless presenter. When the
// injected events run out (and closeWhenDrained is set) it reports the window closed,
// so a modal loop under test always ends.
class HeadlessDialogSurface final : public DialogSurface {
public:
    HeadlessDialogSurface(int width, int height) : m_width(width), m_height(height) {}

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void Present(const std::uint16_t* pixels, int pitch) override;
    bool Poll(input::InputEvent& ev) override;
    void Wait(std::uint32_t) override {}
    void BeginMove() override { ++m_moves; }

    void Inject(const input::InputEvent& ev) { m_events.push_back(ev); }
    // Helpers for the common events.
    void Motion(int x, int y);
    void Click(int x, int y);       // motion, press, release
    void Key(std::uint32_t keysym); // press and release
    void Type(const std::string& text);
    std::size_t Pending() const { return m_events.size(); }

    HeadlessPresenter& Frames() { return m_presenter; }
    int Moves() const { return m_moves; }
    bool closeWhenDrained = true;

private:
    int m_width = 0;
    int m_height = 0;
    std::deque<input::InputEvent> m_events;
    HeadlessPresenter m_presenter;
    int m_moves = 0;
    std::uint32_t m_time = 0;
};

// The desktop's size in pixels; false (and nothing written) without a display.
bool DesktopSize(int* width, int* height);
// The window that has the keyboard now (0: none, or no display) and giving it back,
// raised, when a dialog that took it closes: without a window manager nobody else
// would, and the keys would reach no window at all.
std::uint32_t KeyboardFocusWindow();
void GiveKeyboardFocus(std::uint32_t windowId);

// A borderless SDL window of width x height in the middle of the desktop, raised and
// given the keyboard, typed text taken in the given code page. Null with a reason in *error when no window can be had.
std::unique_ptr<DialogSurface> CreateDialogWindow(const std::string& title, int width, int height,
                                                  const std::string& codePage = "CP1252", std::string* error = nullptr);

} // namespace platform::video
