#include "SampleSkin.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteText.h"

namespace sampledata {
// A named namespace: the writer is built as one unity source, and other samples have
// file-local helpers of the same names.
namespace skinpaint {

constexpr int kSide = 64; // every character texture is 64 x 64
constexpr std::uint32_t kKey = 0xFF00FF;

struct Canvas {
    RgbImage image;
    Canvas()
    {
        image.width = image.height = kSide;
        image.pixels.assign(static_cast<std::size_t>(kSide) * kSide * 3, 0);
    }
    void Set(int x, int y, std::uint32_t rgb)
    {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
        std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * kSide + x) * 3];
        p[0] = static_cast<std::uint8_t>(rgb >> 16);
        p[1] = static_cast<std::uint8_t>(rgb >> 8);
        p[2] = static_cast<std::uint8_t>(rgb);
    }
    void Rect(int x0, int y0, int x1, int y1, std::uint32_t rgb)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, rgb);
    }
};

// A colour made lighter (amount > 0) or darker, each channel clamped.
std::uint32_t Shade(std::uint32_t rgb, int amount)
{
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const int c = std::clamp(static_cast<int>((rgb >> shift) & 0xFF) + amount, 0, 255);
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// A small fixed pseudo-random number of a texel, so cloth and hair have grain.
int Grain(int x, int y, int seed)
{
    // Unsigned products: they wrap where signed ones would overflow.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                      static_cast<std::uint32_t>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 9) - 4;
}

struct Band {
    int y0, y1;
};
Band BandOf(int band, int bands) { return {band * kSide / bands, (band + 1) * kSide / bands}; }

// Skin: the tone, a shade darker towards the band's bottom.
void Skin(Canvas& c, Band b, std::uint32_t tone)
{
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = 0; x < kSide; ++x)
            c.Set(x, y, Shade(tone, -(y - b.y0) * 10 / std::max(1, b.y1 - b.y0) + Grain(x, y, 1) / 2));
}

// Woven cloth: the colour with a faint weave and a seam at the band's top.
void Cloth(Canvas& c, Band b, std::uint32_t colour)
{
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = 0; x < kSide; ++x) c.Set(x, y, Shade(colour, ((x + y) % 4 == 0 ? -8 : 0) + Grain(x, y, 2)));
    for (int x = 0; x < kSide; ++x) c.Set(x, b.y0, Shade(colour, -30));
}

// Hair: strands running down, each column its own shade.
void Hair(Canvas& c, Band b, std::uint32_t colour)
{
    for (int x = 0; x < kSide; ++x) {
        const int strand = Grain(x, 0, 3) * 6;
        for (int y = b.y0; y < b.y1; ++y)
            c.Set(x, y, Shade(colour, strand + Grain(x, y, 4) + ((y - b.y0) % 11 == 0 ? 14 : 0)));
    }
}

// Shoes: dark leather with a pale sole.
void Shoes(Canvas& c, Band b)
{
    Cloth(c, b, 0x3A2A20);
    c.Rect(0, b.y1 - 3, kSide, b.y1, 0xD8D0C0);
}

// ---- what a name asks for ----

struct Look {
    const char* item;
    std::uint32_t colour;
};
// The colours of the sample's dress items; an item not listed takes one from its name.
const Look kLooks[] = {
    {"m_hair01", 0x1A1410},
    {"m_hair02", 0x8A6A40},
    {"m_hair_short", 0x5A2E18},
    {"f_hair01", 0x201818},
    {"f_hair_long", 0x9A5A28},
    {"f_cap", 0xD04060},
    {"m_cap", 0x3060B0},
    {"m_hat01", 0x2E7D46},
    {"m_shirt", 0x4A80C8},
    {"m_trousers", 0x3A3A48},
    {"m_gloves", 0x303848},
    {"f_blouse", 0xE07890},
    {"f_skirt", 0x5A3A90},
    {"f_gloves", 0xF0F0F0},
    {"m_suit01", 0x2C2C3C},
    {"f_suit01", 0x6A2040},
    {"m_coat01", 0x8A6A3A},
    {"m_hat", 0x6A4A2A}, // the bone file's own hat
    // The merchants' uniforms: shop green.
    {"f_shop_skirt", 0x1F6A4A},
    {"f_shop_sleeves", 0x2F8A5E},
    {"m_shop_trousers", 0x1F4A3A},
    {"m_shop_sleeves", 0x2F8A5E},
};

std::uint32_t ItemColour(const std::string& item)
{
    for (const Look& l : kLooks)
        if (item == l.item) return l.colour;
    std::uint32_t h = 2166136261u;
    for (char ch : item) h = (h ^ static_cast<std::uint8_t>(ch)) * 16777619u;
    return 0x303030u + (h & 0x9F9F9Fu);
}

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The default dress: an undershirt and shorts over the skin, shoes, the body's hair.
RgbImage Undressed(const std::string& part, bool woman, std::uint32_t tone)
{
    Canvas c;
    const std::uint32_t shorts = woman ? 0x7A3050 : 0x2A3A70;
    const std::uint32_t vest = woman ? 0xF0E0E8 : 0xE8E8E0;
    const int bands = PartBands(part);
    if (Has(part, "body")) {
        Cloth(c, BandOf(0, bands), vest);
        Cloth(c, BandOf(1, bands), shorts);
    } else if (Has(part, "arm") || Has(part, "head")) {
        for (int b = 0; b < bands; ++b) Skin(c, BandOf(b, bands), tone);
    } else if (Has(part, "leg")) {
        Cloth(c, BandOf(0, bands), shorts);
        Skin(c, BandOf(1, bands), tone);
        Shoes(c, BandOf(2, bands));
    } else if (Has(part, "hair")) {
        Hair(c, BandOf(0, 1), woman ? 0xC8A050 : 0x3A2414);
    } else {
        Cloth(c, BandOf(0, 1), ItemColour(part));
    }
    return c.image;
}

// What a dress item puts on a part.
RgbImage Dressed(const std::string& item, const std::string& part, std::uint32_t tone)
{
    Canvas c;
    const std::uint32_t colour = ItemColour(item);
    const int bands = PartBands(part);
    if (Has(item, "hair")) {
        Hair(c, BandOf(0, 1), colour);
    } else if (Has(item, "cap") || Has(item, "hat")) {
        Cloth(c, BandOf(0, 1), colour);
        c.Rect(0, kSide - 12, kSide, kSide - 6, Shade(colour, Has(item, "hat") ? -70 : 60)); // the band
    } else if (Has(item, "glove")) {
        Skin(c, BandOf(0, bands), tone);
        Skin(c, BandOf(1, bands), tone);
        Cloth(c, BandOf(2, bands), colour);
    } else if (Has(item, "skirt")) {
        Cloth(c, BandOf(0, bands), colour);
        Skin(c, BandOf(1, bands), tone);
        Shoes(c, BandOf(2, bands));
    } else if (Has(part, "leg")) {
        Cloth(c, BandOf(0, bands), colour);
        Cloth(c, BandOf(1, bands), colour);
        Shoes(c, BandOf(2, bands));
    } else if (Has(part, "arm")) {
        Cloth(c, BandOf(0, bands), colour); // sleeves
        Cloth(c, BandOf(1, bands), colour);
        Skin(c, BandOf(2, bands), tone);
    } else if (Has(part, "body")) {
        for (int b = 0; b < bands; ++b) Cloth(c, BandOf(b, bands), colour);
        const Band chest = BandOf(0, bands);
        c.Rect(0, chest.y0, kSide, chest.y0 + 4, Shade(colour, 50)); // the collar
        for (int y = chest.y0 + 8; y < BandOf(bands - 1, bands).y1; y += 8)
            c.Rect(31, y, 33, y + 2, Shade(colour, -60)); // buttons
    } else {
        Cloth(c, BandOf(0, 1), colour);
    }
    return c.image;
}

// One face picture on the key colour: eyes, brows, nose and mouth.
RgbImage Face(bool woman, int row, int frame)
{
    Canvas c;
    c.Rect(0, 0, kSide, kSide, kKey);
    const std::uint32_t brow = woman ? 0x6A4A28 : 0x2A1C12;
    const std::uint32_t iris = woman ? 0x2E6A9A : 0x5A3A20;
    for (int eye : {20, 44}) {
        c.Rect(eye - 7, woman ? 16 : 15, eye + 7, woman ? 18 : 19, brow);
        if (frame == 2) {
            c.Rect(eye - 6, 27, eye + 6, 29, 0x301C14); // shut
            continue;
        }
        const int top = frame == 1 ? 26 : 22;
        c.Rect(eye - 6, top, eye + 6, 31, 0xF8F8F0);
        c.Rect(eye - 3, std::max(top, 23), eye + 3, 31, iris);
        c.Rect(eye - 1, std::max(top, 25), eye + 1, 29, 0x101010);
        c.Rect(eye - 6, top - 1, eye + 6, top + (woman ? 1 : 0), 0x301C14); // the lid's edge
    }
    c.Rect(29, 40, 31, 42, 0x7A4A3A); // nostrils
    c.Rect(33, 40, 35, 42, 0x7A4A3A);
    const std::uint32_t lips = woman ? 0xC03048 : 0xA04040;
    if (row == 1) {
        // A smile: the corners up, the lips curved.
        c.Rect(23, 47, 41, 50, lips);
        c.Rect(20, 45, 23, 48, lips);
        c.Rect(41, 45, 44, 48, lips);
        c.Rect(25, 48, 39, 49, 0xF8F8F0); // teeth
    } else {
        c.Rect(23, 48, 41, 51, lips);
    }
    return c.image;
}

// The file name without folder and extension.
std::string Stem(const std::string& name)
{
    std::string s = name.substr(name.find_last_of("\\/") == std::string::npos ? 0 : name.find_last_of("\\/") + 1);
    return s.substr(0, s.rfind('.'));
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

} // namespace skinpaint

std::uint32_t SkinTone(int skinType)
{
    static const std::uint32_t kTones[kSkinTypes] = {0xF2CCA6, 0xC68E5E, 0x7A4E32};
    return kTones[std::clamp(skinType, 0, kSkinTypes - 1)];
}

int PartBands(const std::string& part)
{
    if (skinpaint::Has(part, "arm") || skinpaint::Has(part, "leg")) return 3;
    if (skinpaint::Has(part, "body")) return 2;
    return 1;
}

bool IsCharacterTexture(const std::string& installName)
{
    const std::string lower = platform::AsciiLowered(installName);
    return lower.rfind("m1_character\\texture\\", 0) == 0 || lower.rfind("f1_character\\texture\\", 0) == 0 ||
           lower.rfind("m1_character/texture/", 0) == 0 || lower.rfind("f1_character/texture/", 0) == 0;
}

std::uint32_t DressColour(const std::string& item) { return skinpaint::ItemColour(platform::AsciiLowered(item)); }

RgbImage CharacterTexture(const std::string& name)
{
    const std::string stem = platform::AsciiLowered(skinpaint::Stem(name));
    const bool woman = stem.rfind("f_", 0) == 0;
    // A face: "<m|f>_face" and two digits.
    if (stem.size() == 8 && stem.compare(1, 5, "_face") == 0 && skinpaint::IsDigit(stem[6]) &&
        skinpaint::IsDigit(stem[7]))
        return skinpaint::Face(woman, stem[6] - '0', stem[7] - '0');
    // A dress item's: the part follows the item's name after the last "_m_" or "_f_",
    // and the skin type ends it.
    const std::size_t split = std::max(stem.rfind("_m_") == std::string::npos ? 0 : stem.rfind("_m_"),
                                       stem.rfind("_f_") == std::string::npos ? 0 : stem.rfind("_f_"));
    if (split > 0 && skinpaint::IsDigit(stem.back())) {
        const std::string item = stem.substr(0, split);
        const std::string part = stem.substr(split + 1, stem.size() - split - 2);
        const std::uint32_t tone = SkinTone(stem.back() - '0');
        return skinpaint::Has(item, "_nude") ? skinpaint::Undressed(part, woman, tone)
                                             : skinpaint::Dressed(item, part, tone);
    }
    // The bone file's own: the part undressed in the first tone.
    return skinpaint::Undressed(stem, woman, SkinTone(0));
}

} // namespace sampledata
