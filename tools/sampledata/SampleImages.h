// Image files of the sample installation: JPEG (libjpeg's compressor) and 8-bit GIF
// (written here, uncompressed LZW) in the masked form the installation stores
// (".jpg" names as ".css", ".gif" names as ".dxr"), and a file writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Baseline JPEG of w x h RGB pixels (row by row, top first).
Bytes EncodeJpeg(int w, int h, const std::vector<Rgb>& pixels);
// GIF of w x h palette indices with a 256-colour palette.
Bytes EncodeGif(int w, int h, const std::vector<std::uint8_t>& indices, const std::vector<Rgb>& palette);

// Writes the bytes (folders made); false with a reason when it cannot.
bool WriteBytes(const std::filesystem::path& path, const void* data, size_t size, std::string* error);
// Writes a texture under its installation name ("World_Tile\tile00.jpg"), masked,
// with the stored extension.
bool WriteTexture(const std::filesystem::path& folder, const std::string& name, const Bytes& image, std::string* error);
// The installation name as a path under the folder (backslashes become folders).
std::filesystem::path InstallPath(const std::filesystem::path& folder, const std::string& name);

} // namespace sampledata
