// Animated cursor files from outside bytes.
#include <cstdint>
#include <cstdlib>

#include "FuzzTarget.h"
#include "tarvofox/FXIcon.h"

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    FXCursor cursor(nullptr);
    if (fxReadAniCursor(data, size, cursor)) {
        // A negative step is caught before the cast, which would turn it into a huge index.
        for (FXint s : cursor.sequence())
            if (s < 0 || static_cast<std::size_t>(s) >= cursor.frames().size()) std::abort();
        // Widening both sides first avoids int overflow; a 32 by 32 frame needs 1024 pixels.
        for (const auto& f : cursor.frames())
            if (f.pixels.size() != static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height)) std::abort();
        (void)cursor.frameAt(12345);
    }
    return 0;
}
