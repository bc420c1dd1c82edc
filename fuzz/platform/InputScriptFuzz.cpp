// The input script's line reader: any bytes as one line, and as a file read in pieces.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTarget.h"
#include "platform/input/InputScript.h"

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    }();
    if (!ready) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        platform::input::InputScript::Push(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}
