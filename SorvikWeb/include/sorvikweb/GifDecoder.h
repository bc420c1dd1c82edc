// The skin's GIF images (GIF87a/89a), stored with every byte complemented. Only the
// first image of a file is decoded, into 8-bit RGB rows, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvikweb {

inline constexpr int kMaxSkinImageSide = 4096;
inline constexpr std::size_t kMaxSkinImagePixels = 4u << 20;

struct SkinImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width * height * 3

    bool Empty() const { return width == 0 || height == 0; }
    const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// The palette of a file without a global colour table: 16 colours over all 256 indexes.
const std::uint8_t* BuiltInColour(int index);

// Decodes complemented GIF bytes. False (image left empty) on any fault.
bool DecodeSkinGif(const std::uint8_t* stored, std::size_t size, SkinImage& image);
// Reads the named installation file and decodes it; an empty name loads nothing and
// succeeds. A file that cannot be opened shows "file error".
bool LoadSkinGif(const std::string& name, SkinImage& image);

} // namespace sorvikweb
