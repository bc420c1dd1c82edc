#include "ChatSample.h"

#include <cstdint>

#include "InterfaceArt.h"
#include "SampleTextures.h"

namespace sampledata {

std::span<const SampleString> ChatSampleStrings()
{
    static const SampleString kStrings[] = {
        {240, "The official board has a new article."},
        {393, "Clap"},
        {394, "Laugh"},
        {395, "Wave"},
        {396, "Cry"},
        {397, "Bow"},
        // Emote words: typed alone, the avatar acts them out.
        {562, "/bow"},
        {563, "/greet"},
        {564, "/hello"},
        {565, "/cry"},
        {566, "/sob"},
        {567, "/clap"},
        {568, "/cheer"},
        {569, "/bravo"},
        {570, "/grin"},
        {571, "/lol"},
        {575, "/wave"},
        {576, "/bye"},
        {598, "/weep"},
        {599, "/giggle"},
        {602, "/waves"},
        {603, "/byebye"},
        {604, "/ciao"},
        {615, "/taxicab"},
        {616, "taxicab"},
        {617, "There are no taxis indoors: the door takes you out."},
        {618, "Put your fishing rod away first."},
        {619, "Icon "},
        {620, ""},
        {621, "Chat"},
        {622, ""},
        {623, ""},
        {624, "Whisper"},
        {625, "Party"},
        {626, "Yell"},
        {751, "Select the person to whisper to first."},
        {1046, "You are not in a party."},
    };
    return kStrings;
}

namespace {

void Put(RgbImage& image, int x, int y, std::uint32_t colour)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
    image.pixels[at] = static_cast<std::uint8_t>(colour >> 16);
    image.pixels[at + 1] = static_cast<std::uint8_t>(colour >> 8);
    image.pixels[at + 2] = static_cast<std::uint8_t>(colour);
}

// A button face: a frame, a lighter inside, a mark whose rows differ per button;
// the pressed face is darker.
RgbImage Button(int mark, bool pressed)
{
    const std::uint32_t face = pressed ? 0x2A5C80 : 0x4987B1;
    // 23 x 18: the empty bar (46 pixels) holds two columns of them.
    RgbImage image = Filled(23, 18, 0x102030);
    for (int y = 1; y < 17; ++y)
        for (int x = 1; x < 22; ++x) Put(image, x, y, face);
    for (int y = 5; y < 13; ++y)
        for (int x = 8; x < 16; ++x)
            if (((x + y + mark) % (mark + 2)) == 0) Put(image, x, y, 0xF0F0F0);
    return image;
}

RgbImage Strip(int w, int h, std::uint32_t colour, std::uint32_t edge)
{
    RgbImage image = Filled(w, h, colour);
    for (int y = 0; y < h; ++y) {
        Put(image, 0, y, edge);
        Put(image, w - 1, y, edge);
    }
    return image;
}

} // namespace

namespace {

using Picture = NamedPicture;

std::vector<Picture> ChatPictures()
{
    std::vector<Picture> pictures;
    const char* const kButtons[] = {"chat_icon",    "chat_yell",      "chat_chat",   "chat_loud_whisper",
                                    "chat_whisper", "chat_animation", "chat_history"};
    int mark = 0;
    for (const char* b : kButtons) {
        pictures.push_back({b, Button(mark, false)});
        pictures.push_back({std::string(b) + "_pr", Button(mark, true)});
        ++mark;
    }
    pictures.push_back({"chat_title", Filled(64, 16, 0x4987B1)});
    pictures.push_back({"ci_head", Filled(208, 16, 0x2F694A)}); // the icon picker's width
    // The picker's close button: a cross, small enough that its row leaves the icon list
    // room for two whole rows in the picker's fixed height.
    RgbImage close = Strip(10, 10, 0x96C6AD, 0x23543A);
    DrawPictogram(close, Pictogram::Cross, 1, 1, 8, 8, 0x0A0A0A);
    pictures.push_back({"ci_x", close});
    // The history's head spans its dialog's width and title band, and names it: the
    // dialog has no title of its own.
    pictures.push_back({"chattinghistory_head", Filled(284, 25, 0x67926D)});
    pictures.push_back({"chattinghistory_minititle", Filled(64, 16, 0x67926D)});
    pictures.push_back({"chattinghistory_left", Strip(16, 256, 0xAEE2B3, 0x67926D)});
    pictures.push_back({"chattinghistory_right", Strip(16, 256, 0xAEE2B3, 0x67926D)});
    pictures.push_back({"chattinghistory_bottom", Filled(256, 16, 0x67926D)});
    pictures.push_back({"bodylanguagebox_head", Filled(128, 32, 0x6B906E)});
    pictures.push_back({"bodylanguagebox_minititle", Filled(64, 16, 0x6B906E)});
    pictures.push_back({"bodylanguagebox_arrow", Filled(8, 8, 0x141414)});
    pictures.push_back({"bodylanguagebox_left", Strip(16, 128, 0xBDEAC0, 0x6B906E)});
    pictures.push_back({"bodylanguagebox_right", Strip(16, 128, 0xBDEAC0, 0x6B906E)});
    pictures.push_back({"bodylanguagebox_bottom", Filled(128, 16, 0x6B906E)});
    return pictures;
}

} // namespace

std::vector<std::string> ChatSamplePictureNames() { return PictureNames(ChatPictures()); }

bool WriteChatSample(const std::filesystem::path& folder, std::string* error)
{
    return WriteInterfacePictures(folder, ChatPictures(), error);
}

} // namespace sampledata
