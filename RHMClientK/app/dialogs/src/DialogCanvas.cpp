/*
 * Lends dialogs a 16-bit pixel buffer to draw into and opens the windows that show it. A Scope
 * points the drawing library's shared state at the buffer while it lives and then puts the
 * caller's origin, clip and colours back, so a dialog can paint between other drawing. Windows
 * come from an installed factory, or from the platform when there is none.
 */
#include "dialogs/DialogCanvas.h"

#include <tarvofl/tarvofl.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "app/Strings.h"

// A size of zero or less becomes 1, so the buffer holds at least one pixel.
CDialogCanvas::CDialogCanvas(int width, int height)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0)
{
}

std::uint16_t CDialogCanvas::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

CDialogCanvas::Scope::Scope(CDialogCanvas& canvas)
{
    POINT origin{};
    flGet2DOrigin(origin);
    m_originX = origin.x;
    m_originY = origin.y;
    flgetClipRectangle(m_clip[0], m_clip[1], m_clip[2], m_clip[3]);
    COLORREF c = 0;
    flgetForeground(c);
    m_fore = c;
    flgetBackground(c);
    m_back = c;
    flSetCurrentBufferDCWidthHeight(reinterpret_cast<unsigned char*>(canvas.m_pixels.data()), flGetDisplayDC(),
                                    canvas.m_width, canvas.m_height);
    POINT zero{};
    flSet2DOrigin(zero);
    // The clip names the last pixel inside: a canvas 300 wide clips at 299.
    flsetClipRectangle(0, 0, canvas.m_width - 1, canvas.m_height - 1);
}

CDialogCanvas::Scope::~Scope()
{
    flRenderPrimary();
    POINT origin{m_originX, m_originY};
    flSet2DOrigin(origin);
    flsetClipRectangle(m_clip[0], m_clip[1], m_clip[2], m_clip[3]);
    flsetForeground(m_fore);
    flsetBackground(m_back);
}

namespace {
std::mutex g_factoryLock;
DialogSurfaceFactory g_factory;

} // namespace

void SetDialogSurfaceFactory(DialogSurfaceFactory factory)
{
    std::lock_guard<std::mutex> guard(g_factoryLock);
    g_factory = std::move(factory);
}

std::unique_ptr<platform::video::DialogSurface> OpenDialogSurface(const std::string& title, int width, int height)
{
    // The factory is copied under the lock but called after it is released, so a factory that
    // calls SetDialogSurfaceFactory does not deadlock.
    DialogSurfaceFactory factory;
    {
        std::lock_guard<std::mutex> guard(g_factoryLock);
        factory = g_factory;
    }
    if (factory) return factory(title, width, height);
    std::string error;
    auto surface = platform::video::CreateDialogWindow(title, width, height,
                                                       ("CP" + std::to_string(ResourceCodePage())).c_str(), &error);
    if (!surface) std::fprintf(stderr, "dialog \"%s\": no window: %s\n", title.c_str(), error.c_str());
    return surface;
}
