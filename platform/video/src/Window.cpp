// The client's SDL2 window: one streaming RGB565 texture, scaled to the window with the
// aspect ratio kept (letter-boxed in the desktop full screen).
#include <platform/video/Display.h>

#include <SDL.h>

#include <algorithm>

namespace platform::video {

struct Window::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    bool fullscreen = false;
    bool ownsVideo = false;
};

namespace {
// A click that gives a window the keyboard (a desktop's click-to-focus, or our own
// dialogs taking it as they open) is an ordinary click here: SDL would otherwise
// drop it, and the first click on a message box's button would do nothing.
void ClickThroughFocus() { SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1"); }
} // namespace

bool OpenDisplay(std::string* error)
{
    ClickThroughFocus();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error != nullptr) *error = SDL_GetError();
        return false;
    }
    // With no display at all SDL falls back to drawing off screen: nobody would see
    // the windows. That counts only when the driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || SDL_strstr(asked, driver) == nullptr)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error != nullptr) *error = std::string("no display found, only SDL's ") + driver + " driver";
        return false;
    }
    return true;
}

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, std::string* error)
{
    auto fail = [error](const char* what) -> std::unique_ptr<Window> {
        if (error != nullptr) {
            *error = std::string(what) + ": " + SDL_GetError();
        }
        return nullptr;
    };
    ClickThroughFocus();
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return fail("SDL video");
        }
        w->impl_->ownsVideo = true;
    }
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (w->window_ == nullptr) {
        return fail("window");
    }
    // Presenting waits for the vertical blank where the display has one: frames
    // shown faster than the screen refreshes are never seen.
    w->impl_->renderer = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (w->impl_->renderer == nullptr) {
        w->impl_->renderer = SDL_CreateRenderer(w->window_, -1, 0);
    }
    if (w->impl_->renderer == nullptr) {
        w->impl_->renderer = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (w->impl_->renderer == nullptr) {
        return fail("renderer");
    }
    SDL_RenderSetLogicalSize(w->impl_->renderer, width, height);
    w->impl_->texture = SDL_CreateTexture(w->impl_->renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (w->impl_->texture == nullptr) {
        return fail("texture");
    }
    w->impl_->frameWidth = width;
    w->impl_->frameHeight = height;
    return w;
}

Window::~Window()
{
    if (impl_ != nullptr) {
        if (impl_->texture != nullptr) {
            SDL_DestroyTexture(impl_->texture);
        }
        if (impl_->renderer != nullptr) {
            SDL_DestroyRenderer(impl_->renderer);
        }
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (impl_ != nullptr && impl_->ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::Present(const std::uint16_t* pixels, int width, int height, int pitch)
{
    if (pixels == nullptr || width != impl_->frameWidth || height != impl_->frameHeight || pitch < width) {
        return;
    }
    SDL_UpdateTexture(impl_->texture, nullptr, pixels, pitch * 2);
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

void Window::SetFullscreen(bool fullscreen)
{
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        impl_->fullscreen = fullscreen;
        if (!fullscreen) {
            SDL_SetWindowSize(window_, impl_->frameWidth, impl_->frameHeight);
        }
    }
}

bool Window::IsFullscreen() const { return impl_->fullscreen; }

bool Window::IsShown() const
{
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0;
}

void Window::Show()
{
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

bool Window::WaitsForVerticalBlank() const
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

int Window::RefreshRate() const
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

std::uint32_t Window::GetWindowId() const { return SDL_GetWindowID(window_); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool Window::WindowToFrame(int wx, int wy, int* fx, int* fy) const
{
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const int fw = impl_->frameWidth, fh = impl_->frameHeight;
    if (ww <= 0 || wh <= 0 || fw <= 0 || fh <= 0) {
        return false;
    }
    // The frame is scaled by the smaller factor and centred.
    const double scale = std::min(static_cast<double>(ww) / fw, static_cast<double>(wh) / fh);
    const double ox = (ww - fw * scale) / 2.0, oy = (wh - fh * scale) / 2.0;
    const int x = static_cast<int>((wx - ox) / scale), y = static_cast<int>((wy - oy) / scale);
    if (fx != nullptr) {
        *fx = x;
    }
    if (fy != nullptr) {
        *fy = y;
    }
    return wx >= ox && wy >= oy && x >= 0 && y >= 0 && x < fw && y < fh;
}

} // namespace platform::video
