// The one font service of the process: every piece of text that is drawn or measured
// (renderer text, widget layout, edit boxes) goes through it, so what is measured is
// exactly what is drawn.
//
// Text is passed as bytes in the installation's code page (1252, 949 or 932), exactly
// as it is kept everywhere else; the service converts to Unicode only to look glyphs
// up. Double-byte characters are never split: a lead byte whose trail byte is missing
// is dropped.
//
// Fonts are picked by file path from the Debian font packages (DejaVu for Latin text;
// Korean and Japanese glyphs come from fonts-nanum / fonts-ipafont / fonts-noto-cjk
// when one of them is installed, otherwise those characters are drawn as empty boxes
// of the font's average width so that layout stays stable).
//
// Glyphs are rendered without anti-aliasing (one bit per pixel), as the 16-bit frame
// shows them, so a drawn pixel is always exactly the requested colour.
//
// Thread safety: every member may be called from any thread; calls are serialised by
// one internal lock. Font handles stay valid until the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::font {

class Font; // opaque; owned by the service

// How a font is asked for. Equal specifications give the same handle.
struct FontSpec {
    int pixelHeight = 12; // character (em) height in pixels, as a GDI font height; 4..200
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string face; // "" = the default face; "mono" = a fixed-pitch face;
                      // or an absolute path of a font file (.ttf/.otf/.ttc)
};

struct TextExtent {
    int width = 0;  // advance of the whole text in pixels
    int height = 0; // the font's line height
};

struct FontMetrics {
    int height = 0; // line height (ascent + descent)
    int ascent = 0; // baseline distance from the top of the cell
    int descent = 0;
    int averageWidth = 0; // average character width (the width of 'x')
    int maxWidth = 0;
};

// Where DrawText writes: a 16-bit pixel buffer with a row pitch and an inclusive clip
// rectangle. Pixels outside the buffer are never touched, whatever the clip says.
struct DrawTarget {
    std::uint16_t* pixels = nullptr;
    int pitch = 0; // pixels per row
    int width = 0;
    int height = 0;
    int clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1; // inclusive
    std::uint16_t colour = 0;                                       // pixel value of glyph pixels
    bool opaque = false;                                            // fill the text cell with `background` first
    std::uint16_t background = 0;
};

class FontService {
public:
    // The process-wide service.
    static FontService& Instance();

    // Code page of the bytes given to every other call: 1252 (default), 949, 932.
    // Unknown values are refused (false) and leave the current one.
    bool SetCodePage(unsigned codePage);
    unsigned GetCodePage() const;

    // A font for these settings; never null (a missing face falls back to the
    // default face). The handle lives as long as the process.
    Font* CreateFont(const FontSpec& spec);
    // The default font (DejaVu Sans, 12 pixels).
    Font* DefaultFont();

    FontMetrics GetMetrics(Font* font);

    // Width and height of `length` bytes of text (no line breaks are interpreted).
    TextExtent MeasureText(Font* font, const char* text, std::size_t length);
    // How many bytes of the text fit in maxWidth pixels, never splitting a character.
    std::size_t FitText(Font* font, const char* text, std::size_t length, int maxWidth);
    // Pixel x offset at which each character starts; `offsets` gets one entry per byte
    // (the trail byte of a double-byte character repeats its lead's offset) plus one
    // for the end. Used by edit boxes to place the caret.
    void CharacterOffsets(Font* font, const char* text, std::size_t length, int* offsets);

    // Draws the text with its cell's top-left corner at (x, y). Returns the advance.
    int DrawText(Font* font, const char* text, std::size_t length, int x, int y, const DrawTarget& target);

    // Length in bytes of the character starting at text[0] in the current code page
    // (1 or 2); 0 when length is 0.
    std::size_t CharLength(const char* text, std::size_t length) const;

    // Font files in use, for the diagnostics and the report of missing scripts.
    std::string LatinFontPath() const;
    std::string CjkFontPath() const; // "" when no CJK font is installed

    FontService(const FontService&) = delete;
    FontService& operator=(const FontService&) = delete;

private:
    FontService();
    ~FontService();
    struct Impl;
    Impl* impl_ = nullptr;
};

} // namespace platform::font

// The font handle the renderer's text functions and the widget toolkit pass around.
using HFONT = platform::font::Font*;
