/*
 * Gives sample items their names, descriptions and icons, all drawn from one table of looks. Names
 * and descriptions need the exact key and fall back to text made from the key itself. Icons are
 * more lenient: LookOfIcon strips numbers and endings from the icon's name until a look fits, and
 * SampleItemIcon turns that look into a tile. Rod stages and the extra pictures of fish leave this
 * path and are drawn on the see-through colour instead. The table is constant, so calls share no
 * changing state and may come in any order.
 */
#include "SampleItemNames.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "InterfaceArt.h"
#include "SampleSkin.h"

namespace sampledata {

namespace {

using P = Pictogram;

// One row of the table. Because 0 in colour means the dress colour, pure black cannot be asked
// for; the pianos use near blacks such as 0x1A1A1A.
struct ItemLook {
    const char* key;
    const char* name;        // none: the key is the name (nobody reads it)
    const char* description; // none: made from the name
    // Fish has a second meaning: SampleItemIcon draws the numbered icons of such a row without a
    // tile and takes colour as it stands, so a Fish row needs a colour other than 0.
    Pictogram picture;
    std::uint32_t colour; // 0xRRGGBB; 0: the dress colour the skin paints it in
};

// Keys are compared with their case, which is why money and Money both have a row. The search
// takes the first match, so a repeated key further down would never be found. Line breaks in the
// descriptions are set by hand, and no line is longer than 16 characters.
constexpr ItemLook kItemLooks[] = {
    // Dress: hair, hats, suits and the shops' body-kind clothes with their sets.
    {"m_hair01", "Curly hair", "Short dark\ncurls.", P::Hair, 0},
    {"m_hair02", "Spiky hair", "Sandy spikes.", P::Hair, 0},
    {"f_hair01", "Bobbed hair", "A black bob.", P::Hair, 0},
    {"m_hair_short", "Short hair", "Short brown\nhair.", P::Hair, 0},
    {"f_hair_long", "Long hair", "Long auburn\nhair.", P::Hair, 0},
    {"m_hat01", "Green hat", "A felt hat with\na dark band.", P::Hat, 0},
    {"m_suit01", "Dark suit", "A suit for the\nevening.", P::Coat, 0},
    {"f_suit01", "Evening dress", "A long wine-red\ndress.", P::Dress, 0},
    {"m_coat01", "Brown coat", "A warm coat for\nthe winter.", P::Coat, 0},
    {"m_hair_set", "Two hair styles", "Curly and spiky\nhair together.", P::Hair, 0x5A3A20},
    {"m_suit_set", "Suit and hat", "The dark suit\nwith the green\nhat.", P::Coat, 0x2C2C3C},
    {"f_blouse", "Pink blouse", "A light summer\nblouse.", P::Shirt, 0},
    {"f_skirt", "Purple skirt", "A pleated skirt.", P::Skirt, 0},
    {"f_gloves", "White gloves", "Soft white\ngloves.", P::Glove, 0},
    {"f_cap", "Red cap", "A cap with a\npeak.", P::Cap, 0},
    {"m_shirt", "Blue shirt", "A shirt with\nbuttons.", P::Shirt, 0},
    {"m_trousers", "Grey trousers", "Trousers for\nevery day.", P::Trousers, 0},
    {"m_gloves", "Dark gloves", "Leather gloves.", P::Glove, 0},
    {"m_cap", "Blue cap", "A cap with a\npeak.", P::Cap, 0},
    {"m_running_shoes", "Running shoes", "Light shoes:\nyou run in them.", P::Shoe, 0xE0602A},
    {"f_blouse_set", "Blouse and skirt", "The pink blouse\nwith the purple\nskirt.", P::Shirt, 0xE07890},
    {"m_shirt_set", "Shirt and trousers", "The blue shirt\nwith the grey\ntrousers.", P::Shirt, 0x4A80C8},
    // What the merchants wear.
    {"f_shop_skirt", "Shop skirt", "The merchants'\nlong skirt.", P::Skirt, 0},
    {"f_shop_sleeves", "Shop sleeves", "The merchants'\nsleeves.", P::Shirt, 0},
    {"m_shop_trousers", "Work trousers", "The merchants'\ntrousers.", P::Trousers, 0},
    {"m_shop_sleeves", "Work sleeves", "The merchants'\nsleeves.", P::Shirt, 0},
    // Furniture.
    {"sofa", "Sofa", "A deep sofa for\ntwo.", P::Sofa, 0x8A2A3A},
    {"wall_panel", "Wall panel", "A panelled wall.", P::Arch, 0xB89A70},
    {"chair", "Wooden chair", "A plain chair.", P::Chair, 0x9A6A3A},
    {"stand_lamp", "Standing lamp", "A lamp with a\ncream shade.", P::Lamp, 0xF2E6B0},
    {"bed", "Double bed", "A bed for two.", P::Bed, 0x4A70B0},
    {"ad_tower", "Advert tower", "A tower for\nposters.", P::Tower, 0x607080},
    {"menu_board", "Menu board", "A board with the\nday's menu.", P::Note, 0xF0E8D0},
    {"storage_box", "Storage box", "A box to keep\nthings in.", P::Chest, 0xA07040},
    {"radio", "Radio", "It plays two\nsongs.", P::Radio, 0xC08040},
    {"bird_song", "Birdsong", "Birds sing where\nit stands.", P::Butterfly, 0x70B0E0},
    {"wall", "Wall", "A brick wall.", P::Arch, 0xB05A40},
    {"wall_set", "Wall set", "A wall in two\nlooks.", P::Arch, 0xB07A60},
    {"vase", "Vase", "A vase for\nflowers.", P::Vase, 0x4A8AC0},
    {"flowerpot", "Flowerpot", "A clay pot.", P::Pot, 0xC0603A},
    {"table", "Table", "A wooden table.", P::Table, 0x9A6A3A},
    {"rug", "Rug", "A woven rug.", P::Rug, 0xA03030},
    {"fountain", "Fountain", "A little\nfountain.", P::Fountain, 0xB8B8C0},
    {"game_chair", "Game chair", "A chair at the\ngame table.", P::Chair, 0x3A7A4A},
    {"notice_board", "Notice board", "Notes for the\nvisitors.", P::Board, 0x8A6A40},
    {"windmill_wing", "Windmill", "Its wings turn\nin the wind.", P::Windmill, 0x8A5A3A},
    {"piano", "Piano", "An upright\npiano.", P::Piano, 0x2A2A2A},
    {"wall_arch", "Wall arch", "A wall with an\narch.", P::Arch, 0xC0A080},
    {"wall_set3", "Arched wall set", "A wall in three\nlooks, one with\nan arch.", P::Arch, 0xB07A60},
    {"wardrobe", "Wardrobe", "Keeps your\nclothes.", P::Cupboard, 0x8A5A30},
    {"chest", "Chest", "Keeps your\nthings.", P::Chest, 0x7A4A20},
    {"notice_stand", "Notice stand", "Notes for the\nvisitors.", P::Board, 0x7A6A50},
    {"shop_counter", "Shop counter", "Where the goods\nare sold.", P::Table, 0xA07A50},
    {"menu_sign", "Menu sign", "What the kitchen\noffers.", P::Note, 0xF0E0C0},
    {"grand_piano", "Grand piano", "A grand piano.", P::Piano, 0x1A1A1A},
    {"url_picture", "Picture frame", "A picture that\nopens a page.", P::Frame, 0xB08A40},
    {"bench", "Bench", "A bench for\nthree.", P::Bench, 0x7A8A50},
    {"twin_lamp", "Twin lamp", "A lamp with two\nshades.", P::Lamp, 0xF0D890},
    {"jukebox", "Jukebox", "Plays your\nchoice of songs.", P::Radio, 0xC04060},
    {"organ", "Organ", "A church organ.", P::Piano, 0x5A3A20},
    {"styling_chair", "Styling chair", "Sit down for a\nnew hair style.", P::Chair, 0xC04A8A},
    // Things.
    {"present_box", "Present", "A box with\nsomething\ninside.", P::Gift, 0xD04060},
    {"money", "Money", "Gold coins.", P::Coin, 0xF0C040},
    {"Money", "Money", "Gold coins.", P::Coin, 0xF0C040},
    {"flower0", "Rose", "A red rose.", P::Blossom, 0xE04060},
    {"flower1", "Sunflower", "A bright\nsunflower.", P::Blossom, 0xF0D040},
    {"flower2", "Violet", "A sweet violet.", P::Blossom, 0x8040E0},
    {"flower3", "Lily", "A white lily.", P::Blossom, 0xF4F4F4},
    {"flower4", "Marigold", "An orange\nmarigold.", P::Blossom, 0xF08020},
    {"flower5", "Cornflower", "A blue\ncornflower.", P::Blossom, 0x4070E0},
    {"flower6", "Carnation", "A pink\ncarnation.", P::Blossom, 0xF090C0},
    {"apple", "Apple", "A fresh apple.", P::Apple, 0xD03030},
    {"carp", "Carp", "A river fish.", P::Fish, 0xB08A40},
    {"perch", "Perch", "A lake fish.", P::Fish, 0x7A9A50},
    {"rod", "Fishing rod", "A fishing rod.", P::Rod, 0x8A5A30},
    {"starter_rod", "Starter rod", "A light rod for\nbeginners.", P::Rod, 0x4A8AC0},
    {"long_rod", "Long rod", "A long rod for\nthe deep water.", P::Rod, 0x2A4A2A},
    {"worm", "Worms", "Bait.", P::Worm, 0xE08A90},
    {"fly", "Flies", "Bait.", P::Butterfly, 0x404040},
    {"shrimp", "Shrimps", "Bait.", P::Worm, 0xF0906A},
    {"skin_cream", "Tanning cream", "Gives the skin a\ntan.", P::Jar, 0xE0B080},
    {"dark_cream", "Bronzing cream", "Gives the skin a\ndeep tan.", P::Jar, 0x9A6040},
    {"tarot_card", "Tarot card", "A card of the\ntarot deck.", P::Card, 0xE0D0A0},
    // What nobody reads by name: scenery, creatures and effects keep their keys.
    {"stone", nullptr, nullptr, P::Stone, 0x8A8A8A},
    {"building", nullptr, nullptr, P::Arch, 0xC09070},
    {"street_lamp", nullptr, nullptr, P::Lamp, 0x303030},
    {"note", nullptr, nullptr, P::Note, 0xF4F0E0},
    {"gate", nullptr, nullptr, P::Arch, 0x8A8A90},
    {"door", nullptr, nullptr, P::Arch, 0x8A8A90},
    {"windmill", nullptr, nullptr, P::Windmill, 0x8A5A3A},
    {"butterflies", nullptr, nullptr, P::Butterfly, 0xF0A040},
    {"butterfly", nullptr, nullptr, P::Butterfly, 0xF0A040},
    {"moth", nullptr, nullptr, P::Butterfly, 0xB0A090},
    {"firefly", nullptr, nullptr, P::Butterfly, 0xE0F060},
    {"locust", nullptr, nullptr, P::Butterfly, 0x6A9A3A},
    {"crab", nullptr, nullptr, P::Fish, 0xD05030},
    {"oak", nullptr, nullptr, P::Tree, 0x3F8F3F},
    {"pine", nullptr, nullptr, P::Tree, 0x2A6A3A},
    {"birch", nullptr, nullptr, P::Tree, 0x7AB04A},
    {"cherry", nullptr, nullptr, P::Tree, 0xF0A0C0},
    {"spruce", nullptr, nullptr, P::Tree, 0x1F5A3A},
    {"poplar", nullptr, nullptr, P::Tree, 0x5A9A3A},
    {"sparkle", nullptr, nullptr, P::Sparkle, 0xF0E060},
    {"stars", nullptr, nullptr, P::Sparkle, 0xF0F0A0},
    {"glitter", nullptr, nullptr, P::Sparkle, 0xE0E0F0},
    {"garland", nullptr, nullptr, P::Sparkle, 0x60C060},
    {"xmas_lights", nullptr, nullptr, P::Sparkle, 0xE04040},
    {"runner", nullptr, nullptr, P::Sparkle, 0x60A0F0},
    {"smoke", nullptr, nullptr, P::Stone, 0xB0B0B0},
    {"chimney", nullptr, nullptr, P::Stone, 0x909090},
    {"mist", nullptr, nullptr, P::Stone, 0xD0D8E0},
    {"dust", nullptr, nullptr, P::Stone, 0xC0A880},
    {"snowfall", nullptr, nullptr, P::Sparkle, 0xF0F8FF},
    {"bubbles", nullptr, nullptr, P::Sparkle, 0x80C0F0},
    {"lamp_glow", nullptr, nullptr, P::Bulb, 0xF0E080},
    {"lamp_haze", nullptr, nullptr, P::Bulb, 0xF0D0A0},
    {"m_nude", nullptr, nullptr, P::Shirt, 0xE8E8E0},
    {"f_nude", nullptr, nullptr, P::Shirt, 0xF0E0E8},
    {"spare", nullptr, nullptr, P::Shirt, 0xA0A0A0},
};

// Searches the table from the top for exactly this key. The pointer leads into the constant table,
// so it stays good and the caller must not free it.
const ItemLook* FindLook(const std::string& key)
{
    for (const ItemLook& l : kItemLooks)
        if (key == l.key) return &l;
    // Null is an ordinary answer: each caller has its own fallback for a key without a row.
    return nullptr;
}

// Sets cut to where the trailing digits begin: 5 for "carp_2", 3 for "rod3". Without trailing
// digits cut is the full length and the result is false; a name of digits alone gives cut 0 and
// true.
bool EndsInDigits(const std::string& s, std::size_t& cut)
{
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    cut = s.size();
    while (cut > 0 && std::isdigit(static_cast<unsigned char>(s[cut - 1]))) --cut;
    return cut < s.size();
}

// The look an icon name belongs to: its key, or the key before a frame or stage
// number ("carp_2", "rod3"), or a family's first letters ("m_nude04", "spare").
const ItemLook* LookOfIcon(const std::string& icon)
{
    // The full name goes first, since many keys end in digits or in _set themselves: "flower3" is
    // the lily and "wall_set" has its own row, and neither may be cut down.
    if (const ItemLook* l = FindLook(icon)) return l;
    std::size_t cut = 0;
    if (EndsInDigits(icon, cut)) {
        std::string stem = icon.substr(0, cut);
        // "wall_set2" has no row of its own and finds "wall_set" here, while "wall_set3" was
        // already matched in full.
        if (const ItemLook* l = FindLook(stem)) return l;
        // An underscore before the number goes too: "carp_2" leaves "carp_", then "carp". The
        // empty test guards back() for a name made of digits alone.
        if (!stem.empty() && stem.back() == '_')
            if (const ItemLook* l = FindLook(stem.substr(0, stem.size() - 1))) return l;
    }
    // Matches on the beginning alone, so any icon starting with "spare" gets the spare look,
    // whatever follows. The digit step above already covers "m_nude04"; this one catches endings
    // that are not numbers.
    for (const char* family : {"m_nude", "f_nude", "spare"})
        if (icon.rfind(family, 0) == 0) return FindLook(family);
    // A box or set without a row of its own borrows the look of the single item: "worm_box"
    // becomes "worm". The size test keeps the subtraction from wrapping below zero and leaves at
    // least one letter as the key.
    for (const char* tail : {"_box", "_set"})
        if (icon.size() > std::strlen(tail) &&
            icon.compare(icon.size() - std::strlen(tail), std::strlen(tail), tail) == 0)
            if (const ItemLook* l = FindLook(icon.substr(0, icon.size() - std::strlen(tail)))) return l;
    // No rule fitted; SampleItemIcon then draws a grey gift.
    return nullptr;
}

} // namespace

// Returns the name to show for a key, or the key itself when it has no row or its row has no name:
// "sofa" gives "Sofa", "oak" stays "oak".
std::string SampleItemName(const std::string& key)
{
    const ItemLook* l = FindLook(key);
    return l && l->name ? l->name : key;
}

// Returns the row's text with its line breaks, or a sentence made from the name: "oak" gives "The
// oak." and an unknown key is put in the same way.
std::string SampleItemDescription(const std::string& key)
{
    // Looked up here for the description only; SampleItemName searches again for the name, which
    // matters just for rows without a description.
    const ItemLook* l = FindLook(key);
    if (l && l->description) return l->description;
    return "The " + SampleItemName(key) + ".";
}

namespace {

// A rod's pictures after its icon are drawn in the world, not listed: the float (its
// second) and two pictures of the line above it, on the see-through key colour.
RgbImage RodPicture(int which, int size)
{
    // Pixels that are not drawn keep this magenta. SampleItemIcon fills the swimming fish's
    // background with the same value, so the two have to change together.
    constexpr std::uint32_t kSeeThrough = 0xFF00FF;
    RgbImage image = Filled(size, size, kSeeThrough);
    // Writes one pixel, three bytes each in the order red, green, blue, row after row. Points
    // outside the picture are dropped.
    const auto put = [&](int x, int y, std::uint32_t c) {
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)) * 3];
        p[0] = static_cast<std::uint8_t>(c >> 16), p[1] = static_cast<std::uint8_t>(c >> 8),
        p[2] = static_cast<std::uint8_t>(c);
    };
    const double mid = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the picture's middle to the pixel's centre, so the shapes come out
            // even on both sides. At size 32, columns 15 and 16 have u of -0.5 and 0.5.
            const double u = (x + 0.5) - mid, v = (y + 0.5) - mid;
            if (which == 1) {
                // The float: a red cap over a white belly, a stick on top.
                const double r = size * 0.3;
                // At size 32 the radius is 9.6. Negative v is the upper half and gets the red. The
                // stick is two pixels wide there and fills rows 1 to 5, stopping short of the top
                // edge.
                if (u * u + v * v <= r * r) put(x, y, v < 0 ? 0xE03030 : 0xF8F8F8);
                else if (std::abs(u) < 1.0 && v < -r && v > -size * 0.48) put(x, y, 0x303030);
            } else {
                // The line: straight down, or slanting a little as it pulls.
                const double slant = which == 3 ? (v / size) * size * 0.25 : 0.0;
                // Half a width of 0.8 gives two columns at an even size and one at an odd size.
                // For picture 3 the line shifts by a quarter of v: at size 32 from about 3.9
                // pixels left at the top to 3.9 right at the bottom.
                if (std::abs(u - slant) < 0.8) put(x, y, 0x404848);
            }
        }
    return image;
}

} // namespace

// Draws the icon as a square of the given size. It always returns a picture: a name that no rule
// knows gets the grey gift tile. The special cases come before the general tile at the end, and
// their order counts.
RgbImage SampleItemIcon(const std::string& icon, int size)
{
    // Must come before the look is sought, because LookOfIcon would cut "rod3" down to "rod" and
    // give it the ordinary tile. The last character becomes the picture number, 1 to 3.
    if (icon == "rod1" || icon == "rod2" || icon == "rod3") return RodPicture(icon.back() - '0', size);
    const ItemLook* l = LookOfIcon(icon);
    if (!l) return ItemTile(size, Pictogram::Gift, 0x8A8A8A);
    // A fish's pictures after its icon are the fish swimming on the line, seen in the
    // world: the fish alone on the see-through key colour.
    if (l->picture == Pictogram::Fish && icon != l->key) {
        // "carp" itself equals its key and goes on to the tile below; "carp_2" finds the same row
        // under another name and ends here.
        RgbImage swimming = Filled(size, size, 0xFF00FF);
        DrawPictogram(swimming, Pictogram::Fish, 0, 0, size, size, l->colour);
        return swimming;
    }
    // The worm row has to exist for this line to be reached, as "worm_box" gets its look through
    // the _box ending. Without this case the box would show the worm's own tile.
    if (icon == "worm_box") return ItemTile(size, Pictogram::Chest, 0x7A9AB0);
    // The row's key is passed to DressColour, not the icon's name, so an icon found through a
    // shortened name is coloured like the dress it belongs to.
    return ItemTile(size, l->picture, l->colour ? l->colour : DressColour(l->key));
}

} // namespace sampledata
