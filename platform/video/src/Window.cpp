// The client's SDL2 window. Frames reach it one of two ways:
// - with a GPU, as one streaming RGB565 texture drawn by an accelerated SDL renderer
//   and scaled to the window with the aspect ratio kept (letter-boxed in the desktop
//   full screen);
// - without one, through the window's own surface: each frame is compared with the one
//   shown, only the changed spans are widened into the surface and only their
//   rectangles are sent. A software OpenGL would run a whole 3D pipeline twice a frame
//   to do the same, at many times the cost of drawing the frame. On an X display the
//   surface is our own shared-memory image, sent without waiting for the server (see
//   SharedImage.h); SDL's window surface where that cannot be, and for a window of
//   another size than the frame (the desktop full screen), which gets the frame scaled.
#include <platform/video/Display.h>
#include <platform/video/FrameRows.h>

#include "SharedImage.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

namespace platform::video {

namespace {
// The display lost what a window showed (exposed, shown again, resized): its next frame
// is sent whole, whatever changed. Set from SDL's event watch, which sees the window's
// events as they are queued without taking them from the program.
struct ExposureWatch {
    std::atomic<bool> resend{true};
    std::uint32_t windowId = 0;
};
} // namespace

struct Window::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Presenting waits for a vertical blank of real display hardware.
    bool realVerticalBlank = false;
    // The window-surface path: the rows shown, the surface they were written to (a new
    // one after every size change), and the frame in the window's layout when the
    // surface is not the frame's size and the frame is scaled onto it.
    FrameRows rows;
    SDL_Surface* surface = nullptr;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    SDL_Surface* scaled = nullptr;
    std::optional<Widen565To32> widen;
    std::uint32_t widenFormat = 0;
    // On an X display, the frame-sized window's own image, and what `rows` last wrote
    // to: a frame sent the other way leaves the other target behind.
    std::unique_ptr<detail::SharedImage> shared;
    std::optional<Widen565To32> sharedWiden;
    bool rowsInShared = false;
    ExposureWatch watch;
    std::string path;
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

// OpenGL drawn by the processor names itself in its renderer string: Mesa's llvmpipe,
// softpipe and older software rasteriser, and the basic render driver of a Windows
// host's Linux subsystem. SDL's renderer flags call all of them accelerated.
bool SoftwareOpenGl(const char* renderer)
{
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast",
                                            "SWR",      "lavapipe", "Basic Render Driver"};
    for (const char* name : kSoftware)
        if (SDL_strstr(renderer, name) != nullptr) return true;
    return false;
}

// Whether this machine has a GPU device at all: a kernel graphics driver's nodes, or
// the proprietary driver's. Without one, no OpenGL here can be drawn by a GPU.
bool GpuDevicePresent()
{
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

// The OpenGL renderer string of a context on a hidden window, empty when this display
// gives no OpenGL at all or the machine has no GPU to draw it. Asked once a process: a
// software OpenGL's first context takes a good part of a second and leaves its threads.
const std::string& OpenGlRenderer()
{
    static const std::string renderer = [] {
        std::string name;
        if (!GpuDevicePresent()) return name;
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (probe == nullptr) return name;
        if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
            using GetString = const unsigned char* (*)(unsigned);
            constexpr unsigned kGlRenderer = 0x1F01;
            const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
            if (text != nullptr) name = reinterpret_cast<const char*>(text);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(probe);
        return name;
    }();
    return renderer;
}

enum class Path { renderer, surface };

// RHM_PRESENT_PATH ("renderer" or "surface") chooses for benchmarks and tests that
// measure one way against the other; otherwise the renderer only where a GPU draws.
Path ChoosePath()
{
    if (const char* asked = SDL_getenv("RHM_PRESENT_PATH")) {
        if (SDL_strcmp(asked, "renderer") == 0) return Path::renderer;
        if (SDL_strcmp(asked, "surface") == 0) return Path::surface;
    }
    const std::string& gl = OpenGlRenderer();
    return !gl.empty() && !SoftwareOpenGl(gl.c_str()) ? Path::renderer : Path::surface;
}

int WatchWindowEvents(void* data, SDL_Event* e)
{
    auto* watch = static_cast<ExposureWatch*>(data);
    if (e->type != SDL_WINDOWEVENT || e->window.windowID != watch->windowId) return 1;
    switch (e->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: watch->resend = true; break;
    default: break;
    }
    return 1;
}

// The frame scaled by the smaller factor and centred in a w x h area.
SDL_Rect LetterBox(int w, int h, int frameWidth, int frameHeight)
{
    const double scale = std::min(static_cast<double>(w) / frameWidth, static_cast<double>(h) / frameHeight);
    SDL_Rect r;
    r.w = static_cast<int>(frameWidth * scale);
    r.h = static_cast<int>(frameHeight * scale);
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}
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

bool Window::OpenSurface()
{
    // SDL would otherwise put the window's surface on a texture of an OpenGL renderer:
    // the very pipeline this path is for avoiding.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Impl& im = *impl_;
    std::string why;
    im.shared = detail::SharedImage::Open(window_, im.frameWidth, im.frameHeight, &why);
    if (im.shared != nullptr) {
        im.sharedWiden.emplace(im.shared->Masks());
        im.path = "the window's surface (an X shared-memory image, not waited for), changed rows only";
    } else {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (s == nullptr) return false;
        im.path =
            std::string("the window's surface (") + SDL_GetPixelFormatName(s->format->format) + "), changed rows only";
    }
    im.watch.windowId = SDL_GetWindowID(window_);
    SDL_AddEventWatch(&WatchWindowEvents, &im.watch);
    return true;
}

bool Window::OpenRenderer()
{
    // Presenting waits for the vertical blank where the display has one: frames
    // shown faster than the screen refreshes are never seen.
    Impl& im = *impl_;
    im.renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (im.renderer == nullptr) im.renderer = SDL_CreateRenderer(window_, -1, 0);
    if (im.renderer == nullptr) im.renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (im.renderer == nullptr) return false;
    SDL_RenderSetLogicalSize(im.renderer, im.frameWidth, im.frameHeight);
    im.texture = SDL_CreateTexture(im.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, im.frameWidth,
                                   im.frameHeight);
    if (im.texture == nullptr) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(im.renderer, &info);
    // A software OpenGL "waits" for a blank that no hardware gives: the frames are then
    // paced by the clock instead.
    const std::string& gl = OpenGlRenderer();
    const bool gpu = (info.flags & SDL_RENDERER_ACCELERATED) != 0 && !gl.empty() && !SoftwareOpenGl(gl.c_str());
    im.realVerticalBlank = gpu && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    im.path = std::string("the ") + (info.name != nullptr ? info.name : "?") + " renderer" +
              (gl.empty() ? std::string() : " on " + gl);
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
    w->impl_->frameWidth = width;
    w->impl_->frameHeight = height;
    // Chosen before the window exists: the OpenGL probe opens a window of its own.
    const Path path = ChoosePath();
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_SHOWN);
    if (w->window_ == nullptr) {
        return fail("window");
    }
    // A window surface this driver cannot give leaves the renderer, whatever draws it.
    if (path == Path::surface && w->OpenSurface()) return w;
    if (!w->OpenRenderer()) {
        return fail(w->impl_->renderer == nullptr ? "renderer" : "texture");
    }
    return w;
}

Window::~Window()
{
    if (impl_ != nullptr) {
        impl_->shared.reset(); // its connection draws into the window: gone before it
        if (impl_->watch.windowId != 0) SDL_DelEventWatch(&WatchWindowEvents, &impl_->watch);
        if (impl_->scaled != nullptr) SDL_FreeSurface(impl_->scaled);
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

const std::string& Window::PresentPath() const { return impl_->path; }

void Window::Present(const std::uint16_t* pixels, int width, int height, int pitch)
{
    if (pixels == nullptr || width != impl_->frameWidth || height != impl_->frameHeight || pitch < width) {
        return;
    }
    if (impl_->renderer == nullptr) {
        PresentToSurface(pixels, pitch, FrameRows::kEveryRow);
        return;
    }
    SDL_UpdateTexture(impl_->texture, nullptr, pixels, pitch * 2);
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

void Window::PresentChangedRows(const std::uint16_t* pixels, int width, int height, int pitch,
                                std::span<const RowSpan> changed)
{
    // The accelerated renderer takes the whole frame as one texture.
    if (impl_->renderer != nullptr || pixels == nullptr || width != impl_->frameWidth || height != impl_->frameHeight ||
        pitch < width) {
        Present(pixels, width, height, pitch);
        return;
    }
    PresentToSurface(pixels, pitch, changed);
}

void Window::PresentAgain(const std::uint16_t* pixels, int width, int height, int pitch)
{
    // The accelerated renderer's buffers are the driver's, whatever it kept of them:
    // given the frame again.
    if (impl_->renderer != nullptr) {
        Present(pixels, width, height, pitch);
        return;
    }
    // The window's surface holds the frame unless the display lost it or the surface
    // was made anew (a size change, the full screen).
    const Impl& im = *impl_;
    if (SharedImageFits()) {
        if (im.watch.resend.load() || !im.rowsInShared) Present(pixels, width, height, pitch);
        return;
    }
    const SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr) return;
    if (im.watch.resend.load() || s != im.surface || s->w != im.surfaceWidth || s->h != im.surfaceHeight)
        Present(pixels, width, height, pitch);
}

bool Window::SharedImageFits() const
{
    if (impl_->shared == nullptr) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w == impl_->frameWidth && h == impl_->frameHeight;
}

void Window::PresentToSharedImage(const std::uint16_t* pixels, int pitch, std::span<const RowSpan> changed)
{
    Impl& im = *impl_;
    detail::SharedImage& image = *im.shared;
    const bool resend = im.watch.resend.exchange(false);
    const bool everything = !im.rowsInShared;
    im.rowsInShared = true;
    // The server may still be reading what the last frame sent.
    image.WaitUntilRead();
    std::uint32_t* base = image.Pixels();
    const int imagePitch = image.Pitch();
    const auto& rects = im.rows.Update(
        pixels, im.frameWidth, im.frameHeight, pitch, changed, everything,
        [&](int y, int x0, int x1, const std::uint16_t* source) {
            im.sharedWiden->Row(source, base + static_cast<std::ptrdiff_t>(y) * imagePitch + x0, x1 - x0);
        });
    if (resend || everything) {
        const FrameRect whole{0, 0, im.frameWidth, im.frameHeight};
        image.Send(&whole, 1);
        return;
    }
    image.Send(rects.data(), static_cast<int>(rects.size()));
}

void Window::PresentToSurface(const std::uint16_t* pixels, int pitch, std::span<const RowSpan> changed)
{
    Impl& im = *impl_;
    if (SharedImageFits()) {
        PresentToSharedImage(pixels, pitch, changed);
        return;
    }
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr) return;
    // The rows last went to the shared image: this surface has not had them.
    if (im.rowsInShared) {
        im.rowsInShared = false;
        im.surface = nullptr;
    }
    const bool newSurface = s != im.surface || s->w != im.surfaceWidth || s->h != im.surfaceHeight;
    im.surface = s;
    im.surfaceWidth = s->w;
    im.surfaceHeight = s->h;
    const bool resend = im.watch.resend.exchange(false) || newSurface;
    const bool direct = s->w == im.frameWidth && s->h == im.frameHeight;
    // A window of another size (the desktop full screen) gets the frame in its own
    // layout first, then scaled onto it.
    SDL_Surface* target = s;
    bool everything = newSurface;
    if (!direct) {
        if (im.scaled != nullptr && im.scaled->format->format != s->format->format) {
            SDL_FreeSurface(im.scaled);
            im.scaled = nullptr;
        }
        if (im.scaled == nullptr) {
            im.scaled = SDL_CreateRGBSurfaceWithFormat(0, im.frameWidth, im.frameHeight, s->format->BitsPerPixel,
                                                       s->format->format);
            if (im.scaled == nullptr) return;
            everything = true;
        }
        target = im.scaled;
    }
    const SDL_PixelFormat& format = *target->format;
    if (format.BytesPerPixel == 4 && im.widenFormat != format.format) {
        im.widen.emplace(PixelMasks32{format.Rmask, format.Gmask, format.Bmask, format.Amask});
        im.widenFormat = format.format;
    }
    const bool widen32 = format.BytesPerPixel == 4 && im.widen->Valid();
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    auto* base = static_cast<std::uint8_t*>(target->pixels);
    const int targetPitch = target->pitch, bytes = format.BytesPerPixel;
    const std::uint32_t targetFormat = format.format;
    const auto& rects = im.rows.Update(pixels, im.frameWidth, im.frameHeight, pitch, changed, everything,
                                       [&](int y, int x0, int x1, const std::uint16_t* source) {
                                           std::uint8_t* out =
                                               base + static_cast<std::ptrdiff_t>(y) * targetPitch + x0 * bytes;
                                           if (widen32) {
                                               im.widen->Row(source, reinterpret_cast<std::uint32_t*>(out), x1 - x0);
                                           } else if (targetFormat == SDL_PIXELFORMAT_RGB565) {
                                               std::memcpy(out, source, static_cast<std::size_t>(x1 - x0) * 2);
                                           } else {
                                               SDL_ConvertPixels(x1 - x0, 1, SDL_PIXELFORMAT_RGB565, source,
                                                                 (x1 - x0) * 2, targetFormat, out, targetPitch);
                                           }
                                       });
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (!direct) {
        if (rects.empty() && !resend) return;
        if (newSurface) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_Rect box = LetterBox(s->w, s->h, im.frameWidth, im.frameHeight);
        SDL_BlitScaled(im.scaled, nullptr, s, &box);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (resend) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (rects.empty()) return;
    SDL_Rect sent[FrameRows::kMaxRects];
    for (std::size_t i = 0; i < rects.size(); ++i) sent[i] = SDL_Rect{rects[i].x, rects[i].y, rects[i].w, rects[i].h};
    SDL_UpdateWindowSurfaceRects(window_, sent, static_cast<int>(rects.size()));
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

void Window::SendWholeNextTime() { impl_->watch.resend = true; }

bool Window::WaitsForVerticalBlank() const { return impl_->realVerticalBlank; }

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
