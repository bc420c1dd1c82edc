// A dialog's own frame and the window it is shown in. The dialogs draw with the
// renderer's 2D calls into their own pixels, never into the game's frame, so they can
// be shown before the game window exists and while it is being shut down.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/video/DialogSurface.h"

class CDialogCanvas {
public:
    CDialogCanvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::uint16_t* Pixels() const { return m_pixels.data(); }
    // The pixel at (x, y); 0 outside.
    std::uint16_t At(int x, int y) const;
    void Present(platform::video::DialogSurface& surface) const { surface.Present(m_pixels.data(), m_width); }

    // While a Scope lives, the renderer's 2D calls draw into the canvas with the
    // origin at its top-left corner and the clip on the whole canvas; afterwards the
    // renderer draws into its primary frame again with the origin, clip and colours it
    // had.
    class Scope {
    public:
        explicit Scope(CDialogCanvas& canvas);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LONG m_originX = 0, m_originY = 0;
        int m_clip[4] = {};
        DWORD m_fore = 0, m_back = 0;
    };

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint16_t> m_pixels;
};

// The renderer's pixel value of an RGB colour (five bits each).
constexpr std::uint16_t DialogPixel(int r, int g, int b)
{
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | (b >> 3));
}

// Where the dialogs get their windows: a real SDL window unless a factory is set
// (tests hand out headless surfaces). Null when no window can be had.
using DialogSurfaceFactory =
    std::function<std::unique_ptr<platform::video::DialogSurface>(const std::string& title, int width, int height)>;
void SetDialogSurfaceFactory(DialogSurfaceFactory factory);
std::unique_ptr<platform::video::DialogSurface> OpenDialogSurface(const std::string& title, int width, int height);
