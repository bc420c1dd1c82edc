#include "DisplayConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::winmsg {

int WindowDisplayConnection(std::uint32_t windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(wm.info.x11.display);
}

} // namespace platform::winmsg
