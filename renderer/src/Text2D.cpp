// Text through the process's font service, clipped to the 2D clip rectangle.
#include "Draw2D.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace tarvofl::detail;
using platform::font::FontService;

namespace {

// Draws text into the current 2D target through the font service, with every public entry point
// ending in this one function. It checks the target and text, offers the call to the signature
// code, which may take it over, and otherwise fills a draw target from the global 2D state. The
// entry points differ in where position, colour and opacity come from: some use the global 2D
// settings, the formatted one its own arguments.
void DrawTextAt(int x, int y, const char* text, int length, COLORREF colour, bool opaque)
{
    if (g_target.dc == nullptr || g_target.colour == nullptr || text == nullptr || length <= 0) {
        return; // a target without a device context takes no text
    }
    if (g_sig.active) {
        // The text is folded separately because the argument block below holds just position,
        // colour and opacity; two different strings at one spot would otherwise look alike.
        SignatureFold(0x2D9u, text, static_cast<std::size_t>(length));
    }
    const std::int64_t args[4] = {x, y, static_cast<std::int64_t>(colour), opaque ? 1 : 0};
    if (SignatureTakes2D(0x2D8u, args, sizeof args)) {
        return;
    }
    const Clip c = EffectiveClip();
    platform::font::DrawTarget target;
    target.pixels = g_target.colour;
    target.pitch = g_target.width;
    target.width = g_target.width;
    target.height = g_target.height;
    target.clipLeft = c.left, target.clipTop = c.top, target.clipRight = c.right, target.clipBottom = c.bottom;
    // The mask drops the top byte of the COLORREF, leaving the three colour channels.
    target.colour = ColourToPixel(colour & 0xFFFFFF);
    target.opaque = opaque;
    target.background = ColourToPixel(g_2d.background & 0xFFFFFF);
    FontService& fonts = FontService::Instance();
    HFONT font = g_2d.font != nullptr ? g_2d.font : fonts.DefaultFont();
    fonts.DrawText(font, text, static_cast<std::size_t>(length), x, y, target);
}

} // namespace

void fldrawText(int x, int y, const char* text, int length)
{
    DrawTextAt(x + g_2d.originX, y + g_2d.originY, text, length, g_2d.foreground, g_2d.textOpaque);
}

// Style 1 adds a dark copy one pixel right and down, style 2 a second copy one pixel left that
// thickens the strokes, and style 3 both. Other styles draw nothing.
void fldrawTextEx(int x, int y, const char* text, int length, unsigned int style)
{
    const COLORREF saved = g_2d.foreground;
    switch (style) {
    case 0: fldrawText(x, y, text, length); break;
    case 1:
        // The colour is switched through the global because fldrawText reads it there. The dark
        // copy goes first so that the real text lands on top.
        g_2d.foreground = 0x0A0A0A;
        fldrawText(x + 1, y + 1, text, length);
        g_2d.foreground = saved;
        fldrawText(x, y, text, length);
        break;
    case 2:
        fldrawText(x, y, text, length);
        fldrawText(x - 1, y, text, length);
        break;
    case 3:
        g_2d.foreground = 0x0A0A0A;
        fldrawText(x + 1, y + 1, text, length);
        g_2d.foreground = saved;
        fldrawText(x, y, text, length);
        fldrawText(x - 1, y, text, length);
        break;
    default: break;
    }
    g_2d.foreground = saved;
}

// Coordinates are used as given, without the 2D origin that fldrawText adds. The result is true
// even when nothing is drawn.
bool flDraw2DText(int x, int y, int, COLORREF colour, const char* format, ...)
{
    char buffer[1024] = {};
    if (format == nullptr) {
        return true;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The length is measured in the buffer because vsnprintf returns the untruncated length: a
    // 2000-character result would report 2000, but just 1023 are stored.
    DrawTextAt(x, y, buffer, static_cast<int>(std::strlen(buffer)), colour, false);
    return true;
}
