// The look of the sample's interface pictures: one palette, bevelled buttons that say
// (in the client's own font) or show (a small pictogram) what they do, and title bars
// and frames for the dialog skins. Every writer of an interface picture passes it
// through DressInterfacePicture, so a button looks the same whichever sample writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SampleTextures.h"

namespace sampledata {

// The palette (0xRRGGBB).
inline constexpr std::uint32_t kFace = 0x2E5E8E;       // a button's face
inline constexpr std::uint32_t kFaceLight = 0x7FAEDC;  // its lit edge
inline constexpr std::uint32_t kFaceShadow = 0x132C47; // its shaded edge
inline constexpr std::uint32_t kPressedFace = 0x1C3F63;
inline constexpr std::uint32_t kDisabledFace = 0x8C9096;
inline constexpr std::uint32_t kInk = 0xFFFFFF; // text and pictograms on a face
inline constexpr std::uint32_t kDisabledInk = 0xD4D7DB;
// A title bar's gradient: dark under a light title, pale under a dark one.
inline constexpr std::uint32_t kTitleTop = 0x2A5C8C;
inline constexpr std::uint32_t kTitleBottom = 0x1E4672;
inline constexpr std::uint32_t kPaleTitleTop = 0xE6EEF7;
inline constexpr std::uint32_t kPaleTitleBottom = 0xB4CBE3;

enum class FaceState { Normal, Pressed, Disabled };

// What a button carries: a word, or a pictogram.
enum class Pictogram {
    None,
    Bag,
    Phone,
    Map,
    Camera,
    Gear,
    Flower,
    Star,
    Board,
    Help,
    Cross,
    Bulb,
    Smiley,
    Bubble,
    Shout,
    Whisper,
    Figure,
    Lines,
    Plus,
    Minus,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Play,
    Stop,
    Party,    // two people side by side
    Pin,      // a drawing pin: something stays where it is
    LoosePin, // the pin pulled out, lying on its side: nothing stays put
    Dice,
    Tick,
    // What items show in the lists: dress, furniture and things.
    Coin,
    Shirt,
    Trousers,
    Skirt,
    Dress,
    Coat,
    Glove,
    Cap,
    Hat,
    Shoe,
    Hair,
    Sofa,
    Chair,
    Lamp,
    Bed,
    Table,
    Vase,
    Pot,
    Rug,
    Radio,
    Piano,
    Cupboard,
    Chest,
    Gift,
    Apple,
    Fish,
    Rod,
    Worm,
    Jar,
    Card,
    Tree,
    Stone,
    Fountain,
    Note,
    Bench,
    Frame,
    Tower,
    Windmill,
    Arch,
    Butterfly,
    Sparkle,
    Blossom,
    Heart
};

// Draws text centred on (centreX, centreY), at the largest of the client's font sizes
// from maxHeight down to 8 pixels that keeps it inside maxWidth. Returns the pixel
// height used, or 0 when even the smallest size does not fit (nothing is drawn then).
int DrawCentredText(RgbImage& image, const std::string& text, int centreX, int centreY, int maxWidth, int maxHeight,
                    bool bold, std::uint32_t colour);
// Width of the text in the client's default face at that pixel height.
int TextWidth(const std::string& text, int pixelHeight, bool bold);

// Draws text from (x, y) in lines no wider than width, breaking only between words (a
// word longer than a line stands alone on it). Returns the y below the last line.
int DrawWrappedText(RgbImage& image, const std::string& text, int x, int y, int width, int pixelHeight, bool bold,
                    std::uint32_t colour);
// The lines DrawWrappedText makes of the text.
std::vector<std::string> WrapWords(const std::string& text, int width, int pixelHeight, bool bold);

void DrawPictogram(RgbImage& image, Pictogram kind, int x, int y, int w, int h, std::uint32_t colour);
// An item's picture for the item lists: the pictogram in the item's colour with a dark
// outline, on a pale tile with a rim.
RgbImage ItemTile(int size, Pictogram kind, std::uint32_t colour);

// A bevelled button face of the picture's size in the palette.
void PaintFace(RgbImage& image, FaceState state);

// A page of the beginner's tips: a picture on the left, the title and the wrapped text
// on the right.
RgbImage TipPage(int width, int height, Pictogram picture, const std::string& title, const std::string& text);
// A view of the sample town for the loading screens: sky, hills, trees, houses, a lamp
// and the lake, with a caption along the bottom.
RgbImage TownView(int width, int height, std::uint32_t sky, const std::string& caption);

// Repaints a picture by its name (under "Interface\", without extension): a button of
// the label table gets its face and its word or pictogram in its state (a name ending
// "_", "_pr", "_on" is pressed, "_d", "_off", "_dis" disabled); a title bar ("..._head",
// "..._header") gets the title gradient (the pale one where its dialog writes the title
// dark), a frame piece ("..._left", "..._topbar", ...) the frame's blue, and a picture
// that carries its dialog's words (the estate box's heads, the character editor's
// panels) gets them. Other pictures are left as they are. Returns whether it changed
// the picture.
bool DressInterfacePicture(const std::string& name, RgbImage& image);

} // namespace sampledata
