// Where a window's input comes from, apart from the pump so that the X headers' macros
// stay out of the code that names input events.
#pragma once

#include <cstdint>

namespace platform::winmsg {

// How a still loop can sleep until the window has input.
enum class InputWait {
    // The window system's connection: a descriptor that turns readable when the server
    // sends something (X11, Wayland).
    connection,
    // A video driver without a window system (dummy, offscreen): nothing comes from
    // outside, so only this process's own news (a post, a wake of the loop) ends a wait.
    processOnly,
    // Any other window system: SDL's own wait, which looks every millisecond.
    sdlWait,
};

struct WindowInput {
    InputWait wait = InputWait::sdlWait;
    int fd = -1; // the connection's descriptor, for InputWait::connection
    // Wayland's held keys repeat inside SDL's event pump, not on the connection.
    bool pumpRepeatsKeys = false;
};

// How the window's input is waited for.
WindowInput WindowInputSource(std::uint32_t windowId);

} // namespace platform::winmsg
