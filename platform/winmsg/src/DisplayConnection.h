// The X display connection a window's events come through, apart from the pump so
// that the X headers' macros stay out of the code that names input events.
#pragma once

#include <cstdint>

namespace platform::winmsg {

// The descriptor of the X connection SDL reads the window's events from; -1 when the
// window is not on X (or not known).
int WindowDisplayConnection(std::uint32_t windowId);

} // namespace platform::winmsg
