#include "SharedImage.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>

namespace platform::video::detail {

struct SharedImage::X {
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    int completion = 0; // the event type of a finished send
};

namespace {
// The one error an attach may meet (a display that cannot reach our memory), caught
// while it is made; any other error stays the program's.
bool g_attachFailed = false;
int CatchAttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

Bool IsCompletion(Display*, XEvent* e, XPointer completion)
{
    return e->type == *reinterpret_cast<int*>(completion) ? True : False;
}
} // namespace

SharedImage::SharedImage() : x_(std::make_unique<X>()) {}

std::unique_ptr<SharedImage> SharedImage::Open(SDL_Window* window, int width, int height, std::string* why)
{
    auto fail = [why](const char* reason) -> std::unique_ptr<SharedImage> {
        if (why != nullptr) *why = reason;
        return nullptr;
    };
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return fail("not an X window");
    std::unique_ptr<SharedImage> s(new SharedImage());
    X& x = *s->x_;
    // A connection of our own: SDL reads every event of its own connection and would
    // take the completion events away.
    x.display = XOpenDisplay(XDisplayString(wm.info.x11.display));
    if (x.display == nullptr) return fail("the display cannot be opened again");
    x.window = wm.info.x11.window;
    if (!XShmQueryExtension(x.display)) return fail("the display has no shared memory");
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.display, x.window, &attributes)) return fail("the window has no attributes");
    const Visual* visual = attributes.visual;
    s->masks_ =
        PixelMasks32{static_cast<std::uint32_t>(visual->red_mask), static_cast<std::uint32_t>(visual->green_mask),
                     static_cast<std::uint32_t>(visual->blue_mask), 0};
    // A direct-colour window (SDL picks one where the display has it, for gamma ramps)
    // takes the same pixel words as SDL's own surface writes into it.
    if ((visual->c_class != TrueColor && visual->c_class != DirectColor) || !Widen565To32(s->masks_).Valid())
        return fail("the window's pixels are not 8-bit channels");
    x.image =
        XShmCreateImage(x.display, attributes.visual, attributes.depth, ZPixmap, nullptr, &x.segment, width, height);
    if (x.image == nullptr) return fail("no shared image");
    const bool littleEndian = std::endian::native == std::endian::little;
    if (x.image->bits_per_pixel != 32 || x.image->byte_order != (littleEndian ? LSBFirst : MSBFirst))
        return fail("the window's pixels are not 32-bit words");
    x.segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(x.image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (x.segment.shmid < 0) return fail("no shared memory segment");
    x.segment.shmaddr = x.image->data = static_cast<char*>(shmat(x.segment.shmid, nullptr, 0));
    if (x.segment.shmaddr == reinterpret_cast<char*>(-1)) {
        x.segment.shmaddr = x.image->data = nullptr;
        shmctl(x.segment.shmid, IPC_RMID, nullptr);
        return fail("the shared memory segment cannot be mapped");
    }
    x.segment.readOnly = True;
    // The attach is the one request that waits for the server: once, here.
    g_attachFailed = false;
    XSync(x.display, False);
    XErrorHandler previous = XSetErrorHandler(&CatchAttachError);
    const bool asked = XShmAttach(x.display, &x.segment) != 0;
    XSync(x.display, False);
    XSetErrorHandler(previous);
    // Marked for removal at once: it goes when both sides have let it go, also when
    // the program ends without closing.
    shmctl(x.segment.shmid, IPC_RMID, nullptr);
    if (!asked || g_attachFailed) return fail("the display cannot reach our memory");
    x.attached = true;
    XGCValues values{};
    values.graphics_exposures = False;
    x.gc = XCreateGC(x.display, x.window, GCGraphicsExposures, &values);
    x.completion = XShmGetEventBase(x.display) + ShmCompletion;
    s->pixels_ = reinterpret_cast<std::uint32_t*>(x.image->data);
    s->pitch_ = x.image->bytes_per_line / 4;
    return s;
}

SharedImage::~SharedImage()
{
    X& x = *x_;
    if (x.display == nullptr) return;
    if (x.attached) {
        WaitUntilRead();
        XShmDetach(x.display, &x.segment);
    }
    if (x.gc != nullptr) XFreeGC(x.display, x.gc);
    if (x.image != nullptr) {
        x.image->data = nullptr; // the segment's, not Xlib's to free
        XDestroyImage(x.image);
    }
    if (x.segment.shmaddr != nullptr) shmdt(x.segment.shmaddr);
    XCloseDisplay(x.display);
}

void SharedImage::WaitUntilRead()
{
    if (!sending_) return;
    XEvent e;
    XIfEvent(x_->display, &e, &IsCompletion, reinterpret_cast<XPointer>(&x_->completion));
    sending_ = false;
}

void SharedImage::Send(const FrameRect* rects, int count)
{
    if (count <= 0) return;
    X& x = *x_;
    // The server answers requests in turn: the last send's completion says that it has
    // read for all of them.
    for (int i = 0; i < count; ++i) {
        const FrameRect& r = rects[i];
        XShmPutImage(x.display, x.window, x.gc, x.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                     static_cast<unsigned>(r.h), i + 1 == count ? True : False);
    }
    XFlush(x.display);
    sending_ = true;
}

} // namespace platform::video::detail
