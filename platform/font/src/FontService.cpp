// FreeType behind the process's one font service.
#include <platform/font/FontService.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <iconv.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform::font {

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Korean and Japanese faces, first installed one wins.
constexpr const char* kCjkCandidates[] = {
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",  "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/unfonts-core/UnDotum.ttf",
};

bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// An absolute path that exists is taken as it is, so bold and italic change nothing there.
// Otherwise the style picks the file name: mono with bold and italic gives
// DejaVuSansMono-BoldOblique.ttf, and an unknown face name gives DejaVuSans in the asked style.
std::string LatinFile(const FontSpec& spec)
{
    if (!spec.face.empty() && spec.face[0] == '/' && Exists(spec.face)) {
        return spec.face;
    }
    const std::string base = spec.face == "mono" ? "DejaVuSansMono" : "DejaVuSans";
    std::string style;
    if (spec.bold && spec.italic) {
        style = "-BoldOblique";
    } else if (spec.bold) {
        style = "-Bold";
    } else if (spec.italic) {
        style = "-Oblique";
    }
    std::string path = kDejaVu + base + style + ".ttf";
    if (!Exists(path)) {
        path = std::string(kDejaVu) + "DejaVuSans.ttf";
    }
    return path;
}

// One rendered character, in pixels. left and top place the bitmap from the pen and the baseline,
// top counting upwards; advance moves the pen.
struct Glyph {
    int width = 0, rows = 0, left = 0, top = 0, advance = 0;
    std::vector<std::uint8_t> bits; // one byte per pixel, 0 or 1
};

} // namespace

// A main face, an optional second face for characters the first lacks, and the glyphs rendered so
// far at this size. The font owns its faces, so it must be destroyed while the FreeType library
// still exists.
class Font {
public:
    FontSpec spec;
    FT_Face latin = nullptr;
    FT_Face cjk = nullptr;
    FontMetrics metrics;
    std::unordered_map<char32_t, Glyph> glyphs;

    ~Font()
    {
        if (latin != nullptr) {
            FT_Done_Face(latin);
        }
        if (cjk != nullptr) {
            FT_Done_Face(cjk);
        }
    }
};

// The state behind the service. Nothing in here takes the mutex; the public methods lock it and
// then call in. As std::mutex is not recursive, calling a locking FontService method from here
// would deadlock.
struct FontService::Impl {
    std::mutex mutex;
    FT_Library library = nullptr;
    unsigned codePage = 1252;
    std::map<std::tuple<int, bool, bool, bool, std::string>, std::unique_ptr<Font>> fonts;
    std::string cjkPath;
    // Opened at first use. A failed open is stored as well, so it is not tried again for each
    // character.
    std::map<unsigned, iconv_t> converters;

    ~Impl()
    {
        // Fonts go before the library: FT_Done_FreeType destroys the faces still open on it, and
        // ~Font would then release them a second time.
        fonts.clear();
        for (auto& [cp, cd] : converters) {
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                iconv_close(cd);
            }
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

    // Under 949, 0xB0 followed by another byte gives 2 and 0x41 gives 1; 1252 has no lead bytes.
    // The trail byte's value is not checked, so a bad pair is still consumed as one character.
    std::size_t CharLen(const char* text, std::size_t length) const
    {
        if (length == 0) {
            return 0;
        }
        const auto b = static_cast<unsigned char>(text[0]);
        bool lead = false;
        if (codePage == 949) {
            lead = b >= 0x81 && b <= 0xFE;
        } else if (codePage == 932) {
            lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        }
        if (!lead) {
            return 1;
        }
        return length >= 2 ? 2 : 0; // a lead byte without its trail byte is dropped
    }

    // Unicode of one character; 0xFFFD when the code page has none.
    char32_t Decode(const char* text, std::size_t n)
    {
        if (n == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
            // The Korean and Japanese code pages show their currency sign where ASCII
            // has the backslash (prices end in it).
            if (text[0] == '\\' && codePage == 949) {
                return U'\u20A9';
            }
            if (text[0] == '\\' && codePage == 932) {
                return U'\u00A5';
            }
            return static_cast<unsigned char>(text[0]);
        }
        auto it = converters.find(codePage);
        if (it == converters.end()) {
            const std::string from = "CP" + std::to_string(codePage);
            it = converters.emplace(codePage, iconv_open("UTF-32LE", from.c_str())).first;
        }
        if (it->second == reinterpret_cast<iconv_t>(-1)) {
            return 0xFFFD;
        }
        // Resets the converter, so that an earlier failed conversion cannot affect this one.
        iconv(it->second, nullptr, nullptr, nullptr, nullptr);
        char in[2] = {text[0], n > 1 ? text[1] : '\0'};
        unsigned char out[8] = {};
        char* inp = in;
        char* outp = reinterpret_cast<char*>(out);
        std::size_t inLeft = n, outLeft = sizeof out;
        // Exactly one UTF-32 unit must come out: 8 bytes of room less 4 used leaves 4. Input that
        // yields two code points counts as unknown.
        if (iconv(it->second, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 4) {
            return 0xFFFD;
        }
        // Put together as little-endian whatever the host's order: AC 20 00 00 becomes U+20AC, the
        // euro sign that 1252 holds at 0x80.
        return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                     (static_cast<std::uint32_t>(out[3]) << 24));
    }

    // Renders a character on its first use and caches it. Measuring and drawing both come through
    // here and so share one advance. The reference stays good while other glyphs are added, since
    // unordered_map does not move its elements, but not past SetCodePage, which can empty the
    // cache.
    const Glyph& GlyphFor(Font* font, char32_t ch)
    {
        auto it = font->glyphs.find(ch);
        if (it != font->glyphs.end()) {
            return it->second;
        }
        Glyph g;
        FT_Face face = nullptr;
        FT_UInt index = 0;
        // Index 0 means the face lacks the character, which gives the second face its turn.
        if (font->latin != nullptr && (index = FT_Get_Char_Index(font->latin, ch)) != 0) {
            face = font->latin;
        } else if (font->cjk != nullptr && (index = FT_Get_Char_Index(font->cjk, ch)) != 0) {
            face = font->cjk;
        }
        if (face != nullptr && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
            face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            g.width = static_cast<int>(bm.width);
            g.rows = static_cast<int>(bm.rows);
            g.left = face->glyph->bitmap_left;
            g.top = face->glyph->bitmap_top;
            // Advances are in 1/64 pixel; adding 32 rounds to the nearest, so 480 (7.5 pixels)
            // gives 8.
            g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
            g.bits.resize(static_cast<std::size_t>(g.width) * g.rows);
            for (int y = 0; y < g.rows; ++y) {
                const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                for (int x = 0; x < g.width; ++x) {
                    // FreeType packs eight pixels to a byte, the leftmost in the top bit: x = 10
                    // reads byte 1 shifted right by 5.
                    g.bits[static_cast<std::size_t>(y) * g.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
                }
            }
        } else if (ch >= 0x20) {
            // No glyph anywhere: an empty box keeps the layout's width.
            const int w = std::max(font->metrics.averageWidth, 2);
            // Without any face, size 12 has ascent 9 and average width 6: the box is 5 wide and 6
            // high in an advance of 6, standing on the baseline.
            const int h = std::max(font->metrics.ascent * 2 / 3, 2);
            g.width = w - 1;
            g.rows = h;
            g.left = 0;
            g.top = h;
            g.advance = w;
            g.bits.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
            for (int y = 0; y < g.rows; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    if (y == 0 || y == g.rows - 1 || x == 0 || x == g.width - 1) {
                        g.bits[static_cast<std::size_t>(y) * g.width + x] = 1;
                    }
                }
            }
        }
        return font->glyphs.emplace(ch, std::move(g)).first->second;
    }

    template <typename Visit>
    void ForEachChar(Font* font, const char* text, std::size_t length, Visit visit)
    {
        std::size_t i = 0;
        while (i < length) {
            const std::size_t n = CharLen(text + i, length - i);
            // Only a lead byte at the very end gets here, so the bytes visited can fall one short
            // of length.
            if (n == 0) {
                break;
            }
            visit(i, n, GlyphFor(font, Decode(text + i, n)));
            i += n;
        }
    }

    Font* Create(const FontSpec& requested)
    {
        FontSpec spec = requested;
        spec.pixelHeight = std::clamp(spec.pixelHeight, 4, 200);
        // Made from the clamped height, so requests for 2 and 4 pixels share one handle. underline
        // belongs to the key because DrawText reads it from the font, though it changes neither
        // file nor glyphs.
        const auto key = std::make_tuple(spec.pixelHeight, spec.bold, spec.italic, spec.underline, spec.face);
        auto it = fonts.find(key);
        if (it != fonts.end()) {
            return it->second.get();
        }
        auto font = std::make_unique<Font>();
        font->spec = spec;
        if (library != nullptr) {
            if (FT_New_Face(library, LatinFile(spec).c_str(), 0, &font->latin) != 0) {
                // A file that will not open is no error for the caller: GlyphFor and ~Font skip a
                // null face.
                font->latin = nullptr;
            } else {
                FT_Set_Pixel_Sizes(font->latin, 0, static_cast<FT_UInt>(spec.pixelHeight));
            }
            if (!cjkPath.empty()) {
                if (FT_New_Face(library, cjkPath.c_str(), 0, &font->cjk) != 0) {
                    font->cjk = nullptr;
                } else {
                    FT_Set_Pixel_Sizes(font->cjk, 0, static_cast<FT_UInt>(spec.pixelHeight));
                }
            }
        }
        FontMetrics& m = font->metrics;
        if (font->latin != nullptr) {
            const FT_Size_Metrics& sm = font->latin->size->metrics;
            // Rounded up from 1/64 pixel: 592 (9.25 pixels) gives 10. FreeType's descender is
            // negative below the baseline, hence the sign change in the next line.
            m.ascent = static_cast<int>((sm.ascender + 63) >> 6);
            m.descent = static_cast<int>((-sm.descender + 63) >> 6);
            m.height = m.ascent + m.descent;
            m.maxWidth = static_cast<int>((sm.max_advance + 63) >> 6);
            FT_UInt x = FT_Get_Char_Index(font->latin, 'x');
            if (x != 0 && FT_Load_Glyph(font->latin, x, FT_LOAD_DEFAULT) == 0) {
                m.averageWidth = static_cast<int>((font->latin->glyph->advance.x + 32) >> 6);
            }
        } else {
            m.ascent = spec.pixelHeight * 4 / 5;
            m.descent = spec.pixelHeight - m.ascent;
            m.height = spec.pixelHeight;
            m.averageWidth = spec.pixelHeight / 2;
            m.maxWidth = spec.pixelHeight;
        }
        if (m.averageWidth <= 0) {
            m.averageWidth = std::max(spec.pixelHeight / 2, 1);
        }
        Font* result = font.get();
        fonts.emplace(key, std::move(font));
        return result;
    }
};

FontService& FontService::Instance()
{
    static FontService service;
    return service;
}

FontService::FontService() : impl_(new Impl)
{
    // With a null library, Create opens no faces and works out the metrics from the pixel height,
    // so text is still laid out, as boxes.
    if (FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
    }
    for (const char* path : kCjkCandidates) {
        if (Exists(path)) {
            impl_->cjkPath = path;
            break;
        }
    }
}

FontService::~FontService() { delete impl_; }

bool FontService::SetCodePage(unsigned codePage)
{
    if (codePage != 1252 && codePage != 949 && codePage != 932) {
        return false;
    }
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->codePage != codePage) {
        impl_->codePage = codePage;
        for (auto& [key, font] : impl_->fonts) {
            font->glyphs.clear(); // the same bytes now name other characters
        }
    }
    return true;
}

unsigned FontService::GetCodePage() const
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->codePage;
}

Font* FontService::CreateFont(const FontSpec& spec)
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->Create(spec);
}

Font* FontService::DefaultFont()
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->Create(FontSpec{});
}

FontMetrics FontService::GetMetrics(Font* font)
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Goes to Create directly, since DefaultFont would lock the mutex already held here.
    if (font == nullptr) {
        font = impl_->Create(FontSpec{});
    }
    return font->metrics;
}

TextExtent FontService::MeasureText(Font* font, const char* text, std::size_t length)
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (font == nullptr) {
        font = impl_->Create(FontSpec{});
    }
    TextExtent e;
    e.height = font->metrics.height;
    if (text != nullptr) {
        impl_->ForEachChar(font, text, length, [&](std::size_t, std::size_t, const Glyph& g) { e.width += g.advance; });
    }
    return e;
}

std::size_t FontService::FitText(Font* font, const char* text, std::size_t length, int maxWidth)
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (font == nullptr) {
        font = impl_->Create(FontSpec{});
    }
    std::size_t fit = 0;
    int width = 0;
    bool full = false;
    if (text != nullptr) {
        impl_->ForEachChar(font, text, length, [&](std::size_t at, std::size_t n, const Glyph& g) {
            // full stays set after the first character that does not fit, so a later narrow one is
            // not counted past the gap: advances 6, 12, 3 with maxWidth 10 give only the first
            // character.
            if (full || width + g.advance > maxWidth) {
                full = true;
                return;
            }
            width += g.advance;
            fit = at + n;
        });
    }
    return fit;
}

// offsets needs room for length + 1 entries, even when text is null. A two-byte character of
// advance 12 and then a one-byte one of advance 7 give 0, 0, 12, 19.
void FontService::CharacterOffsets(Font* font, const char* text, std::size_t length, int* offsets)
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (offsets == nullptr) {
        return;
    }
    if (font == nullptr) {
        font = impl_->Create(FontSpec{});
    }
    int x = 0;
    std::size_t done = 0;
    if (text != nullptr) {
        impl_->ForEachChar(font, text, length, [&](std::size_t at, std::size_t n, const Glyph& g) {
            for (std::size_t k = 0; k < n; ++k) {
                offsets[at + k] = x;
            }
            x += g.advance;
            done = at + n;
        });
    }
    for (std::size_t k = done; k <= length; ++k) {
        offsets[k] = x; // a dropped lead byte and the end share the final offset
    }
}

int FontService::DrawText(Font* font, const char* text, std::size_t length, int x, int y, const DrawTarget& target)
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (font == nullptr) {
        font = impl_->Create(FontSpec{});
    }
    if (text == nullptr || target.pixels == nullptr) {
        return 0;
    }
    // The clip is cut to the buffer here, so the one test in put covers both. A target left with
    // its default clip draws nothing, yet the advance is still returned.
    const int left = std::max(target.clipLeft, 0), top = std::max(target.clipTop, 0);
    const int right = std::min(target.clipRight, target.width - 1),
              bottom = std::min(target.clipBottom, target.height - 1);
    auto put = [&](long long px, long long py, std::uint16_t colour) {
        if (px >= left && px <= right && py >= top && py <= bottom) {
            target.pixels[py * target.pitch + px] = colour;
        }
    };
    const int ascent = font->metrics.ascent;
    // The fill is a pass of its own before any glyph: filling cell by cell would wipe ink of the
    // previous glyph that reaches into the next cell.
    if (target.opaque) {
        int width = 0;
        impl_->ForEachChar(font, text, length, [&](std::size_t, std::size_t, const Glyph& g) { width += g.advance; });
        for (long long py = y; py < static_cast<long long>(y) + font->metrics.height; ++py) {
            for (long long px = x; px < static_cast<long long>(x) + width; ++px) {
                put(px, py, target.background);
            }
        }
    }
    long long pen = x;
    impl_->ForEachChar(font, text, length, [&](std::size_t, std::size_t, const Glyph& g) {
        // top counts up from the baseline while rows count down: y 20, ascent 9 and top 6 put the
        // first row at 23, and a six-row glyph ends at 28, just above row 29.
        const long long gx = pen + g.left, gy = static_cast<long long>(y) + ascent - g.top;
        for (int r = 0; r < g.rows; ++r) {
            for (int c = 0; c < g.width; ++c) {
                if (g.bits[static_cast<std::size_t>(r) * g.width + c]) {
                    put(gx + c, gy + r, target.colour);
                }
            }
        }
        // Drawn over the whole advance, so the line runs on through spaces and from one character
        // to the next.
        if (font->spec.underline) {
            for (int c = 0; c < g.advance; ++c) {
                put(pen + c, static_cast<long long>(y) + ascent + 1, target.colour);
            }
        }
        pen += g.advance;
    });
    return static_cast<int>(pen - x);
}

// A lead byte without its trail byte also gives 0, so a caller stepping through text by this
// length must stop there.
std::size_t FontService::CharLength(const char* text, std::size_t length) const
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return text == nullptr ? 0 : impl_->CharLen(text, length);
}

// Reads no shared state and so takes no lock. It names the default font's file, whatever other
// fonts have been created.
std::string FontService::LatinFontPath() const { return LatinFile(FontSpec{}); }

std::string FontService::CjkFontPath() const
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->cjkPath;
}

} // namespace platform::font
