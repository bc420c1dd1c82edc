// The web board panel's sample skin: the complemented container "Interface\dialog1.dxr"
// with a section per board page, its GIF images (written by our own encoder, stored
// complemented), and the board pages the demo's board server serves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

struct SkinPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // top row first
};

// A page's frame: the top and bottom images' width, the side images' height, and what
// its image files' names begin with ("Interface\\board\\" + images + "top.gif" and so
// on). The boards share a small frame; the help page's is large enough for its whole text.
struct PanelFrame {
    int width = 0, height = 0;
    const char* images = "";
};
inline constexpr PanelFrame kBoardFrame = {320, 240, ""};
inline constexpr PanelFrame kHelpFrame = {520, 400, "help_"};

// The sample skin's pictures of a frame by slot: 0 top, 2 left, 3 right, 4 bottom,
// 5 refresh, 6 minimise, 7 close (slot 1 is unused and empty).
SkinPicture SamplePanelPicture(int slot, const PanelFrame& frame);
// Where the sample skin puts its buttons (refresh, minimise, close) in the title strip:
// at the right end of the frame's top image.
inline constexpr int SampleButtonX(int button, const PanelFrame& frame) { return frame.width - 68 + 22 * button; }
inline constexpr int kSampleButtonY = 4;

// GIF bytes of a picture (plain, not complemented). interlaced: rows in the four
// passes; globalTable: false puts the palette in the image's own table, or with
// builtInPalette the picture must use only the panel's 16 built-in colours.
enum class GifTable { Global, Local, BuiltIn };
std::vector<std::uint8_t> EncodeGif(const SkinPicture& picture, GifTable table, bool interlaced,
                                    bool version87 = false);

// Writes the container, the images and the board pages under folder. boardAddress is
// the demo board server's address ("http://127.0.0.1:8300").
bool WritePanelSkin(const std::filesystem::path& folder, const std::string& boardAddress, std::string* error);

} // namespace sampledata
