#include "DisplayConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <string_view>

namespace platform::winmsg {

namespace {
// SDL links the Wayland client library itself; its connection's descriptor is read
// through the copy already in the process, so the program needs no link of its own.
int WaylandDisplayFd(wl_display* display)
{
    if (!display) return -1;
    void* library = ::dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return -1;
    using GetFd = int (*)(wl_display*);
    auto getFd = reinterpret_cast<GetFd>(::dlsym(library, "wl_display_get_fd"));
    const int fd = getFd ? getFd(display) : -1;
    ::dlclose(library);
    return fd;
}

InputWait InputWaitForDriver(std::string_view driver)
{
    return driver == "dummy" || driver == "offscreen" ? InputWait::processOnly : InputWait::sdlWait;
}
} // namespace

WindowInput WindowInputSource(std::uint32_t windowId)
{
    WindowInput input;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (window && SDL_GetWindowWMInfo(window, &wm)) {
        int fd = -1;
        if (wm.subsystem == SDL_SYSWM_X11) fd = ConnectionNumber(wm.info.x11.display);
        if (wm.subsystem == SDL_SYSWM_WAYLAND) {
            fd = WaylandDisplayFd(wm.info.wl.display);
            input.pumpRepeatsKeys = true;
        }
        if (fd >= 0) {
            input.wait = InputWait::connection;
            input.fd = fd;
            return input;
        }
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    input.wait = InputWaitForDriver(driver ? driver : "");
    return input;
}

} // namespace platform::winmsg
