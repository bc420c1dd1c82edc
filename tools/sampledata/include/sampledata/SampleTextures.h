// Texture images in the renderer's stored form: "x.jpg" is kept as the masked JPEG
// "x.css", "x.gif" as the masked GIF "x.dxr". Sizes are powers of two up to 256;
// the renderer's key colour (magenta, 255 0 255) marks transparent texels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sampledata {

using ImageBytes = std::vector<std::uint8_t>;

// An RGB picture, three bytes a pixel, rows top to bottom.
struct RgbImage {
    int width = 0;
    int height = 0;
    ImageBytes pixels;
};

ImageBytes EncodeJpeg(const RgbImage& image, int quality = 92);
// A GIF89a of at most 256 colours (an image with more keeps the first 256 seen and
// maps the rest to the nearest of them).
ImageBytes EncodeGif(const RgbImage& image);

// The stored file name of a texture name: ".jpg" -> ".css", ".gif" -> ".dxr".
std::string StoredTextureName(const std::string& name);
// Encodes by the name's extension, masks and writes folder/relative-stored-name.
// relative uses forward slashes ("material/wood01.jpg").
bool WriteTexture(const std::filesystem::path& folder, const std::string& relative, const RgbImage& image,
                  std::string* error);

// A picture of the interface folder by its name (no extension), written as "<name>.gif"
// (as "<name>.jpg" for a JPEG).
struct NamedPicture {
    std::string name;
    RgbImage image;
    bool jpeg = false;
};
std::vector<std::string> PictureNames(const std::vector<NamedPicture>& pictures);
bool WriteInterfacePictures(const std::filesystem::path& folder, const std::vector<NamedPicture>& pictures,
                            std::string* error);

// Small procedural pictures.
RgbImage Checker(int size, std::uint32_t colourA, std::uint32_t colourB, int cells); // 0xRRGGBB
RgbImage Gradient(int size, std::uint32_t from, std::uint32_t to);
// A disc on the key colour: the part outside it is transparent.
RgbImage Disc(int size, std::uint32_t colour);
// A panel of one colour with a one-pixel rim of another (0xRRGGBB).
RgbImage Framed(int width, int height, std::uint32_t fill, std::uint32_t rim);
// Materials: boards with their grain and seams, a woven cloth, a wall of stones laid
// in mortar, a window of four panes in its frame (0xRRGGBB, square, size a power of two).
RgbImage WoodGrain(int size, std::uint32_t wood);
RgbImage ClothWeave(int size, std::uint32_t cloth);
RgbImage StoneWall(int size, std::uint32_t stone, std::uint32_t mortar);
RgbImage WindowPanes(int size, std::uint32_t glass, std::uint32_t frame);
// Lying snow: white with soft blue-grey drifts and a few glints; it tiles seamlessly.
RgbImage SnowCover(int size);
// A falling flake: a six-armed star, white at its heart and icy blue at its tips, on
// the key colour.
RgbImage SnowFlake(int size);
// A picture of one colour (0xRRGGBB).
inline RgbImage Filled(int width, int height, std::uint32_t colour) { return Framed(width, height, colour, colour); }

// A row of a table of interface panels: name (no extension), size, fill and rim
// (0xRRGGBB), a JPEG where asked.
struct FramedSkin {
    const char* name = nullptr;
    int width = 0, height = 0;
    std::uint32_t fill = 0, rim = 0;
    bool jpeg = false;
};
// The rows as framed pictures, added to the list.
void AddFramed(std::vector<NamedPicture>& pictures, std::span<const FramedSkin> skins);
// A button's pictures, added to the list: normal, pressed ("_") with its own fill on
// the same rim, and where asked disabled ("_d") in grey.
void AddButton(std::vector<NamedPicture>& pictures, const std::string& name, int width, int height, std::uint32_t fill,
               std::uint32_t pressedFill, std::uint32_t rim, bool disabled);

} // namespace sampledata
