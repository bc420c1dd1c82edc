/*
 * Paints small pictures by formula, encodes them as GIF or JPEG in memory and writes them to disk
 * under their stored names. The painters return an RgbImage of three bytes a pixel, and
 * WriteTexture takes it from there: it picks the stored name, gives interface pictures their
 * common look, encodes, masks the encoded bytes and writes them. AddFramed and AddButton build
 * lists of named pictures, which WriteInterfacePictures passes on to WriteTexture one by one.
 * Nothing is kept between calls, and the shading noise comes from cell numbers alone, so the same
 * arguments paint the same pixels.
 */
#include "SampleTextures.h"

#include "InterfaceArt.h"
#include "SampleFiles.h"

#include <jpeglib.h>
#include <tarvofl/flFileLayer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "platform/ByteText.h"

namespace sampledata {
namespace {

// Packs a pixel as 0xRRGGBB. The index counts pixels row by row, not bytes.
std::uint32_t PixelAt(const RgbImage& image, std::size_t i)
{
    const std::uint8_t* p = image.pixels.data() + 3 * i;
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

// The point must lie inside the picture, as nothing is checked here. In a picture 16 wide, (2, 1)
// starts at byte 3 * (16 + 2) = 54.
void SetPixel(RgbImage& image, int x, int y, std::uint32_t rgb)
{
    std::uint8_t* p = image.pixels.data() + 3 * (static_cast<std::size_t>(y) * image.width + x);
    p[0] = static_cast<std::uint8_t>(rgb >> 16);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb);
}

// A square picture, black until painted.
RgbImage Blank(int size)
{
    RgbImage image;
    image.width = image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size) * size * 3, 0);
    return image;
}

// LZW codes of a fixed width: a clear code before every run of literal codes keeps
// the decoder's table from growing, so every code stays 9 bits wide.
class CodeWriter {
public:
    // Codes are packed low bit first. Fewer than 8 bits wait between calls, so at most 16 are held
    // at once. Code 256 gives byte 00 and leaves one set bit; code 5 after it makes 5 * 2 + 1 = 0B
    // and leaves two zero bits.
    void Put(int code)
    {
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += 9;
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<std::uint8_t>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Pads the waiting bits with zeros to a full byte. Call it once, after the last code, because
    // the waiting bits are not cleared.
    ImageBytes Finish()
    {
        if (m_count > 0) {
            m_bytes.push_back(static_cast<std::uint8_t>(m_bits & 0xFF));
        }
        return m_bytes;
    }

private:
    ImageBytes m_bytes;
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

} // namespace

// Needs width * height * 3 bytes of pixels. With libjpeg's standard error manager a fatal error
// ends the process, so there is no failure result to check.
ImageBytes EncodeJpeg(const RgbImage& image, int quality)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Given a null buffer, the library allocates one itself and leaves it to the caller to free.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. The quality comes
    // after, because the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes rows through a non-const pointer but only reads them when compressing.
        JSAMPROW row =
            const_cast<JSAMPROW>(image.pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * image.width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress, and the copy must be made
    // before the free.
    ImageBytes result(out, out + size);
    std::free(out);
    return result;
}

// The first 256 different colours, in reading order, become the palette and are kept exactly; any
// later colour takes the nearest of them. A picture with up to 256 colours therefore loses
// nothing.
ImageBytes EncodeGif(const RgbImage& image)
{
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    std::vector<std::uint32_t> palette;
    std::map<std::uint32_t, int> index;
    std::vector<std::uint8_t> indices(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t rgb = PixelAt(image, i);
        auto it = index.find(rgb);
        if (it == index.end()) {
            if (palette.size() < 256) {
                it = index.emplace(rgb, static_cast<int>(palette.size())).first;
                palette.push_back(rgb);
            } else {
                // Nearest by squared distance over red, green and blue; on a tie the earlier entry
                // wins. A distance of -1 marks that nothing has been compared yet.
                int best = 0;
                long bestDistance = -1;
                for (std::size_t p = 0; p < palette.size(); ++p) {
                    const long dr = static_cast<long>((palette[p] >> 16) & 0xFF) - ((rgb >> 16) & 0xFF);
                    const long dg = static_cast<long>((palette[p] >> 8) & 0xFF) - ((rgb >> 8) & 0xFF);
                    const long db = static_cast<long>(palette[p] & 0xFF) - (rgb & 0xFF);
                    const long d = dr * dr + dg * dg + db * db;
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        best = static_cast<int>(p);
                    }
                }
                // The match is not remembered in the index, so the next pixel of this colour
                // searches the palette again.
                indices[i] = static_cast<std::uint8_t>(best);
                continue;
            }
        }
        indices[i] = static_cast<std::uint8_t>(it->second);
    }
    ImageBytes out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, image.width);
    Put16(out, image.height);
    out.push_back(0xF7); // global table of 256 entries, 8 bits a channel
    out.push_back(0);
    out.push_back(0);
    for (int p = 0; p < 256; ++p) {
        // The header announces 256 entries, so unused ones are filled with black to keep the table
        // at 768 bytes.
        const std::uint32_t rgb = p < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(p)] : 0;
        out.push_back(static_cast<std::uint8_t>(rgb >> 16));
        out.push_back(static_cast<std::uint8_t>(rgb >> 8));
        out.push_back(static_cast<std::uint8_t>(rgb));
    }
    // The image descriptor: one image at (0, 0) covering the whole canvas, with no colour table of
    // its own.
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, image.width);
    Put16(out, image.height);
    out.push_back(0);
    out.push_back(8); // minimum code size: clear 256, end 257, codes 9 bits
    CodeWriter codes;
    for (std::size_t i = 0; i < count; ++i) {
        // A decoder adds one table entry for each code after the first. From 258 entries, 250
        // pixels bring it to 258 + 249 = 507, still under the 512 at which codes would grow to 10
        // bits. A longer run between clears would break the fixed width.
        if (i % 250 == 0) {
            codes.Put(256);
        }
        codes.Put(indices[i]);
    }
    codes.Put(257);
    const ImageBytes data = codes.Finish();
    // GIF data comes in blocks of at most 255 bytes, each led by its length: 600 bytes become
    // blocks of 255, 255 and 90.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    // An empty block ends the image data, and 0x3B after it ends the file.
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// Swaps the extension without regard to case: "a/b.GIF" becomes "a/b.dxr" and "a/b.jpg" becomes
// "a/b.css". Other extensions are only lowered, and a name without a dot stays as it is.
std::string StoredTextureName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return name;
    }
    const std::string ext = platform::AsciiLowered(name.substr(dot));
    return name.substr(0, dot) + (ext == ".gif" ? ".dxr" : ext == ".jpg" ? ".css" : ext);
}

bool WriteTexture(const std::filesystem::path& folder, const std::string& relative, const RgbImage& image,
                  std::string* error)
{
    const std::string stored = StoredTextureName(relative);
    // Decided from the stored name, so ".GIF" counts as well. Everything else is encoded as JPEG,
    // whatever its extension.
    const bool gif = stored.size() >= 4 && stored.compare(stored.size() - 4, 4, ".dxr") == 0;
    // Interface pictures take the common look whichever sample writes them.
    const RgbImage* picture = &image;
    // Declared outside the condition because picture may point to it until the encoding is done.
    RgbImage dressed;
    if (relative.rfind("Interface/", 0) == 0) {
        // The prefix is 10 characters long, so "Interface/panel.jpg" gives "panel".
        std::string name = relative.substr(10);
        name = name.substr(0, name.rfind('.'));
        // The look is applied to a copy, as the caller's picture is const. If
        // DressInterfacePicture returns false, the picture is encoded as it came.
        dressed = image;
        if (DressInterfacePicture(name, dressed)) picture = &dressed;
    }
    ImageBytes bytes = gif ? EncodeGif(*picture) : EncodeJpeg(*picture);
    // Changes the finished GIF or JPEG bytes in place, so it has to come after the encoding and
    // before the write.
    tarvofl::MaskTextureBytes(bytes.data(), bytes.size());
    return WriteBytes(folder / stored, bytes.data(), bytes.size(), error);
}

std::vector<std::string> PictureNames(const std::vector<NamedPicture>& pictures)
{
    std::vector<std::string> names;
    for (const NamedPicture& p : pictures) names.push_back(p.name);
    return names;
}

// Stops at the first picture that can't be written; those before it stay on disk. An empty list
// succeeds.
bool WriteInterfacePictures(const std::filesystem::path& folder, const std::vector<NamedPicture>& pictures,
                            std::string* error)
{
    for (const NamedPicture& p : pictures)
        if (!WriteTexture(folder, "Interface/" + p.name + (p.jpeg ? ".jpg" : ".gif"), p.image, error)) return false;
    return true;
}

RgbImage Checker(int size, std::uint32_t colourA, std::uint32_t colourB, int cells)
{
    RgbImage image = Blank(size);
    // At least one pixel, so the divisions below never meet zero. Size 64 with 8 cells gives cells
    // of 8 pixels, and (8, 0) is the first pixel in colourB.
    const int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            SetPixel(image, x, y, ((x / cell + y / cell) % 2 == 0) ? colourA : colourB);
        }
    }
    return image;
}

RgbImage Gradient(int size, std::uint32_t from, std::uint32_t to)
{
    RgbImage image = Blank(size);
    for (int y = 0; y < size; ++y) {
        // Runs from 0 in the top row to 1 in the bottom row; a single row has no span to divide by
        // and takes the first colour. From black to white at size 3, the middle row is 127.5,
        // rounded to 128.
        const double t = size > 1 ? static_cast<double>(y) / (size - 1) : 0.0;
        std::uint32_t rgb = 0;
        for (int shift : {16, 8, 0}) {
            const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
            rgb |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
        }
        for (int x = 0; x < size; ++x) {
            SetPixel(image, x, y, rgb);
        }
    }
    return image;
}

RgbImage Disc(int size, std::uint32_t colour)
{
    RgbImage image = Blank(size);
    // The centre falls between pixels when the size is even: size 16 gives centre and radius 7.5.
    // The corner, about 10.6 away, gets 0xFF00FF, the key colour that SnowFlake also uses for its
    // ground.
    const double c = (size - 1) / 2.0, r = size / 2.0 - 0.5;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c);
            SetPixel(image, x, y, d <= r ? colour : 0xFF00FFu);
        }
    }
    return image;
}

namespace {

// A repeatable value in [0, 1) for a cell of a picture, so each board, stone and pane
// has a shade of its own.
double CellNoise(int a, int b)
{
    // Unsigned arithmetic wraps on overflow by definition, so the hash is the same on every
    // platform.
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits over 65536 give at most 65535 / 65536, which keeps the result below 1.
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536.0;
}

// Scales each channel on its own and clamps it: 200 at 1.35 would be 270 and becomes 255, so
// strong factors can shift the hue of bright colours.
std::uint32_t Shade(std::uint32_t rgb, double factor)
{
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double c = ((rgb >> shift) & 0xFF) * factor;
        out |= static_cast<std::uint32_t>(std::clamp(std::lround(c), 0L, 255L)) << shift;
    }
    return out;
}

} // namespace

RgbImage WoodGrain(int size, std::uint32_t wood)
{
    RgbImage image = Blank(size);
    // Four boards to a picture, but never thinner than 4 pixels: size 64 gives boards of 16 with
    // seams at rows 0, 16, 32 and 48.
    const int board = std::max(4, size / 4);
    for (int y = 0; y < size; ++y) {
        const int row = y / board;
        // Between 0.85 and 1.15, the same for the whole board. The 7 here and the 3 below only
        // pick separate noise values for the same row.
        const double boardShade = 0.85 + 0.3 * CellNoise(row, 7);
        for (int x = 0; x < size; ++x) {
            // Grain: wavy lines along the board, darker where the rings crowd.
            const double wave = std::sin((x + row * 17) * 2 * 3.14159265 / size * 2) * 2.5;
            const double ring = std::sin((y % board + wave + CellNoise(row, 3) * board) * 1.7);
            double f = boardShade * (0.92 + 0.1 * ring);
            // The seam replaces the grain, and the shadow then multiplies whatever is there, so
            // the order matters: the first pixel of a seam ends at 0.55 * 0.9 = 0.495.
            if (y % board == 0) f = 0.55;                  // the seam between boards
            if (y % board == 1 || x % size == 0) f *= 0.9; // its shadow
            SetPixel(image, x, y, Shade(wood, f));
        }
    }
    return image;
}

RgbImage ClothWeave(int size, std::uint32_t cloth)
{
    RgbImage image = Blank(size);
    constexpr int kThread = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Over and under: the warp lies on top in one cell, the weft in the next;
            // a thread is lit along its middle and shaded at its sides.
            const bool warpOnTop = ((x / kThread) + (y / kThread)) % 2 == 0;
            // Runs from 0 to 3, so the distance from the middle is 0.5 or 1.5 and the factor below
            // is 0.91 or 0.73.
            const int across = warpOnTop ? x % kThread : y % kThread;
            const double round = 1.0 - 0.18 * std::abs(across - (kThread - 1) / 2.0);
            SetPixel(image, x, y, Shade(cloth, (warpOnTop ? 1.05 : 0.88) * round));
        }
    return image;
}

RgbImage StoneWall(int size, std::uint32_t stone, std::uint32_t mortar)
{
    RgbImage image = Blank(size);
    // Size 64 gives rows of 16 and stones of 32, with odd rows shifted by 16 so that the upright
    // joints don't line up.
    const int rowHeight = std::max(4, size / 4), stoneWidth = std::max(8, size / 2);
    for (int y = 0; y < size; ++y) {
        const int row = y / rowHeight;
        const int offset = (row % 2) * stoneWidth / 2;
        for (int x = 0; x < size; ++x) {
            const int along = (x + offset) % stoneWidth, column = (x + offset) / stoneWidth;
            const int in = y % rowHeight;
            // Mortar takes the first two pixels of each row and each stone, which is why the lit
            // edge below is at 2.
            if (in < 2 || along < 2) {
                SetPixel(image, x, y, mortar);
                continue;
            }
            // Each stone its own shade, lit at its top edge and shaded at its foot.
            double f = 0.8 + 0.35 * CellNoise(row, column % (size / stoneWidth + 1));
            if (in == 2 || along == 2) f *= 1.15;
            if (in == rowHeight - 1 || along == stoneWidth - 1) f *= 0.8;
            // A fine grain of up to 5 percent either way, taken from the pixel rather than the
            // stone.
            f *= 0.95 + 0.1 * CellNoise(x * 13 + row, y * 7);
            SetPixel(image, x, y, Shade(stone, f));
        }
    }
    return image;
}

RgbImage WindowPanes(int size, std::uint32_t glass, std::uint32_t frame)
{
    RgbImage image = Blank(size);
    // At size 64 the bar is 4 and half is 32, so the outer frame is 4 pixels wide and the middle
    // bars cover 29 to 35.
    const int bar = std::max(1, size / 16), half = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool onFrame = x < bar || y < bar || x >= size - bar || y >= size - bar || std::abs(x - half) < bar ||
                                 std::abs(y - half) < bar;
            // Leaving here also guards the divisions below: at size 1 half is 0, but the only
            // pixel is frame.
            if (onFrame) {
                SetPixel(image, x, y, frame);
                continue;
            }
            // Light from the top of each pane, and a sheen across it.
            const int px = x % half, py = y % half;
            double f = 1.1 - 0.3 * py / half;
            // A diagonal band that replaces the vertical shading. At size 64 it covers the pixels
            // where px - py is 7, 8 or 9.
            if (std::abs(px - py - half / 4) < std::max(1, size / 24)) f = 1.35;
            SetPixel(image, x, y, Shade(glass, f));
        }
    return image;
}

RgbImage SnowCover(int size)
{
    RgbImage image = Blank(size);
    constexpr double kTurn = 2 * 3.14159265;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Drifts of whole waves across the picture, so that its edges meet; blue-grey
            // in their hollows, white on their crests.
            const double u = static_cast<double>(x) / size, v = static_cast<double>(y) / size;
            // The wave counts across u and v are whole numbers, and a fractional one would show a
            // seam when tiled. The weights 0.3 and 0.2 around 0.5 keep the drift within 0 to 1.
            const double drift = 0.5 + 0.3 * std::sin(kTurn * (u + 2 * v)) + 0.2 * std::sin(kTurn * (3 * u - v) + 1.3);
            // Stays below 0.45 + 0.06 = 0.51, so even the deepest hollow is only about halfway to
            // the shadow colour.
            const double hollow = std::clamp(0.45 * (1 - drift) + 0.06 * CellNoise(x, y), 0.0, 1.0);
            std::uint32_t rgb = 0;
            for (int shift : {16, 8, 0}) {
                const double crest = (0xF8FAFFu >> shift) & 0xFF, shadow = (0xB8C8DCu >> shift) & 0xFF;
                rgb |= static_cast<std::uint32_t>(std::lround(crest + (shadow - crest) * hollow)) << shift;
            }
            // The offsets take the noise from another cell than the grain above, so glints don't
            // simply follow it. The threshold lets through roughly one pixel in 40.
            if (CellNoise(x + 101, y + 57) > 0.975) rgb = 0xFFFFFF; // a glint
            SetPixel(image, x, y, rgb);
        }
    return image;
}

namespace {

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // The position of the nearest point along the segment, held between its two ends. The ends
    // must differ, or the division would be by zero.
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

} // namespace

// Collects the arms and twigs as strokes first, then paints each pixel by its distance to the
// nearest stroke edge.
RgbImage SnowFlake(int size)
{
    RgbImage image = Blank(size);
    constexpr double kTurn = 2 * 3.14159265;
    const double c = (size - 1) / 2.0, arm = size * 0.46;
    const double armWidth = std::max(1.0, size / 20.0), twigWidth = std::max(0.8, size / 28.0);
    struct Stroke {
        double ax, ay, bx, by, width;
    };
    std::vector<Stroke> strokes;
    for (int k = 0; k < 6; ++k) {
        // The first arm points straight up, at a quarter turn, and the others follow 60 degrees
        // apart. The sine is negated because y grows downwards.
        const double a = kTurn * (0.25 + k / 6.0), ux = std::cos(a), uy = -std::sin(a);
        strokes.push_back({c, c, c + arm * ux, c + arm * uy, armWidth});
        // Two pairs of twigs on each arm, swept out towards its tip.
        for (const auto& [along, length] : {std::pair{0.5, 0.32}, std::pair{0.78, 0.2}})
            for (double side : {-1.0, 1.0}) {
                // Twigs leave at 60 degrees to either side of the arm. The pair starting at 0.5
                // with length 0.32 reaches 0.5 + 0.32 * 0.5 = 0.66 of the way to the tip.
                const double b = a + side * kTurn / 6;
                const double sx = c + arm * along * ux, sy = c + arm * along * uy;
                strokes.push_back(
                    {sx, sy, sx + arm * length * std::cos(b), sy - arm * length * std::sin(b), twigWidth});
            }
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x - c, y - c), heart = size / 9.0;
            // Negative inside a stroke and positive outside, so a stroke's width is measured from
            // its centre line to its edge. The large start value lets any stroke win outside the
            // heart.
            double edge = r <= heart ? 0 : 1e9; // a small round heart
            for (const Stroke& s : strokes)
                edge = std::min(edge, SegmentDistance(x, y, s.ax, s.ay, s.bx, s.by) - s.width);
            if (edge > 0) {
                SetPixel(image, x, y, 0xFF00FF); // the key colour: the ground shows through
                continue;
            }
            // White at the heart, icy blue towards the tips, a touch deeper at the rims.
            const double t = std::clamp((r - heart) / (arm - heart), 0.0, 1.0) * (edge > -0.7 ? 1.0 : 0.6);
            // Blends from white at t = 0 to 0xB0CCF0 at t = 1: at 0.6, red is 255 - 79 * 0.6 =
            // 207.6, rounded to 208.
            std::uint32_t rgb = 0;
            for (int shift : {16, 8, 0}) {
                const double white = (0xFFFFFFu >> shift) & 0xFF, tip = (0xB0CCF0u >> shift) & 0xFF;
                rgb |= static_cast<std::uint32_t>(std::lround(white + (tip - white) * t)) << shift;
            }
            SetPixel(image, x, y, rgb);
        }
    return image;
}

// Unlike the square painters it takes any width and height. The rim is one pixel wide, so a
// picture of 2 pixels or less either way is all rim.
RgbImage Framed(int width, int height, std::uint32_t fill, std::uint32_t rim)
{
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const std::uint32_t c = edge ? rim : fill;
            std::uint8_t* p =
                &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    return image;
}

// Appends in the order given. The jpeg flag travels along and later decides the extension in
// WriteInterfacePictures.
void AddFramed(std::vector<NamedPicture>& pictures, std::span<const FramedSkin> skins)
{
    for (const FramedSkin& s : skins) pictures.push_back({s.name, Framed(s.width, s.height, s.fill, s.rim), s.jpeg});
}

// Adds one picture per state, told apart by suffix: "ok" becomes "ok", "ok_" with the pressed fill
// and, if asked for, "ok_d" in fixed greys that ignore the given colours.
void AddButton(std::vector<NamedPicture>& pictures, const std::string& name, int width, int height, std::uint32_t fill,
               std::uint32_t pressedFill, std::uint32_t rim, bool disabled)
{
    pictures.push_back({name, Framed(width, height, fill, rim)});
    pictures.push_back({name + "_", Framed(width, height, pressedFill, rim)});
    if (disabled) pictures.push_back({name + "_d", Framed(width, height, 0x909090, 0x606060)});
}

} // namespace sampledata
