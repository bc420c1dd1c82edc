// The hobby dialogs' pictures: framed panels; the gauge background is 138 pixels long
// (the hit window and the timer are measured on it) and the hit-window picture as long,
// since the panel shows as much of it as the window is wide.
#include "HobbySample.h"

#include <cstdint>
#include <vector>

#include "SampleTextures.h"

namespace sampledata {

namespace {

// One picture to be written: a filled panel with a rim, described by data alone so that adding a
// picture needs just a new row in kSkins.
struct Skin {
    // Must carry its extension: WriteHobbySkins uses it as the file name as it stands, and
    // HobbySamplePictureNames cuts it off again.
    const char* file; // with its extension: ".gif" or ".jpg"
    int width, height;
    std::uint32_t fill, rim;
};

// The frame pieces have to add up: fishbox_left, fishbox_bottom and fishbox_right are 8 + 153 + 9
// = 170 pixels wide, the width of fishbox_head, and the fishlogbox pieces give 8 + 221 + 9 = 238
// in the same way. Change one width and its neighbours must follow. A name ending in "_" before
// the extension is the twin of the plain one, with the same size and rim but a lighter fill; the
// four "_d" flowers share one grey fill and rim.
const Skin kSkins[] = {
    {"fishbox_head.gif", 170, 25, 0x2d505c, 0x15252a},      {"fishbox_left.gif", 8, 225, 0x4e8da3, 0x2d505c},
    {"fishbox_right.gif", 9, 225, 0x4e8da3, 0x2d505c},      {"fishbox_sepbar.gif", 153, 5, 0x2d505c, 0x4e8da3},
    {"fishbox_ad.gif", 153, 26, 0xe8f0d8, 0x8cb9c8},        {"fishbox_bottom.gif", 153, 6, 0x4e8da3, 0x2d505c},
    {"fishbox_throw.jpg", 58, 63, 0x3070c0, 0x103060},      {"fishbox_throw_.jpg", 58, 63, 0x60a0f0, 0x103060},
    {"fishbox_pull.jpg", 58, 63, 0xc07030, 0x603010},       {"fishbox_pull_.jpg", 58, 63, 0xf0a060, 0x603010},
    {"fishbox_contain.jpg", 58, 63, 0x30a050, 0x105020},    {"fishbox_contain_.jpg", 58, 63, 0x60d080, 0x105020},
    {"fishingrandom.jpg", 27, 27, 0xa050c0, 0x502060},      {"fishingrandom_.jpg", 27, 27, 0xd080f0, 0x502060},
    {"fishbox_log.jpg", 27, 27, 0xc0b040, 0x605010},        {"fishbox_log_.jpg", 27, 27, 0xf0e070, 0x605010},
    {"fishbox_bkground.gif", 138, 8, 0x8cb9c8, 0x2d515d},   {"fishbox_range.gif", 138, 8, 0x40e040, 0x208020},
    {"fishbox_warn.gif", 138, 8, 0xf03030, 0x801010},       {"fishbox_timer.jpg", 6, 16, 0xf0f000, 0x606000},
    {"fishbox_hp_b.gif", 20, 6, 0xe04040, 0x601010},        {"fishbox_hp.jpg", 20, 6, 0x404040, 0x202020},
    {"fishbox_fish.gif", 30, 18, 0xf0a0c0, 0x804060},
    {"fishlogbox_head.gif", 238, 22, 0x2d505c, 0x15252a},   {"fishlogbox_left.gif", 8, 196, 0x4e8da3, 0x2d505c},
    {"fishlogbox_right.gif", 9, 196, 0x4e8da3, 0x2d505c},   {"fishlogbox_sep.gif", 221, 6, 0x2d505c, 0x4e8da3},
    {"fishlogbox_ad.gif", 221, 33, 0xe8f0d8, 0x8cb9c8},     {"fishlogbox_bottom.gif", 221, 6, 0x4e8da3, 0x2d505c},
    {"fishlogbox_sel.gif", 47, 20, 0xf0e070, 0x605010},
    {"new_flow_header.gif", 139, 26, 0x0a1a53, 0x050d27},   {"new_flow_headermini.gif", 40, 26, 0x0a1a53, 0x050d27},
    {"new_flow_give.gif", 51, 22, 0x74aebc, 0x1f3038},      {"new_flow_give_.gif", 51, 22, 0xb4d3db, 0x1f3038},
    {"new_flow_close.gif", 52, 22, 0x74aebc, 0x1f3038},     {"new_flow_close_.gif", 52, 22, 0xb4d3db, 0x1f3038},
    {"new_flow_fl1.gif", 64, 73, 0xe04060, 0x601020},       {"new_flow_fl1_.gif", 64, 73, 0xf080a0, 0x601020},
    {"new_flow_fl1_d.gif", 64, 73, 0x909090, 0x606060},     {"new_flow_fl2.gif", 65, 73, 0xf0e040, 0x606010},
    {"new_flow_fl2_.gif", 65, 73, 0xf8f0a0, 0x606010},      {"new_flow_fl2_d.gif", 65, 73, 0x909090, 0x606060},
    {"new_flow_fl3.gif", 64, 72, 0x8040e0, 0x301060},       {"new_flow_fl3_.gif", 64, 72, 0xc0a0f8, 0x301060},
    {"new_flow_fl3_d.gif", 64, 72, 0x909090, 0x606060},     {"new_flow_fl4.gif", 65, 72, 0xf0f0f0, 0x808080},
    {"new_flow_fl4_.gif", 65, 72, 0xffffff, 0x808080},      {"new_flow_fl4_d.gif", 65, 72, 0x909090, 0x606060},
};

// The rows are not sorted by id (472 stands before 444, and 473 after 479), so code reading the
// table must not count on order. Rows 350 to 354 are sentences broken over several ids and have to
// be edited together. The card names run without a gap from 896, so card number 13, Death, is at
// 896 + 13 = 909. In the format texts the order of the placeholders is part of the contract with
// whoever fills them in, and a doubled percent sign stands for one printed sign: 1043 filled with
// 3, 80 and 120 reads "3 fish sold at 80% for 120 gold."
constexpr SampleString kStrings[] = {
    {472, "Fishing log"},
    {444, "%s (level %d)"},
    {445, "Choose a flower first."},
    {446, "Flowers go to avatars and vases."},
    {447, "You have no flower of this kind."},
    {449, "The flower is in the vase."},
    {453, "%s did not take the flower."},
    {454, "You gave %s a flower."},
    {474, "Fish"},
    {475, "Holder"},
    {476, "Longest"},
    {477, "Dearest"},
    {478, "Most"},
    {479, "%d fish"},
    {473, "No room for the fish. Sell it for %d gold?"},
    {1039, "%d fish sold for %d gold."},
    {1040, "%d fish kept."},
    {1043, "%d fish sold at %d%% for %d gold."},
    {1044, "%d fish kept (%d%%)."},
    {1054, "Fishing mode on"},
    {1055, "Fishing mode off"},
    {1057, "No room for the fish. Sell it for %d gold (%d%%)?"},
    {349, "Pick a song, then play."},
    {350, "The jukebox plays the songs"},
    {351, "of the room it stands in."},
    {352, "Stop ends the song"},
    {353, "and brings the room's"},
    {354, "own music back."},
    {759, "Choose a kind of reading."},
    {760, "Shuffle, then draw a card."},
    {761, "Past and present"},
    {762, "Love"},
    {763, "Today"},
    {919, "Select an avatar to send the reading to."},
    {942, "%s has read your card."},
    {943, "The reading went to %s."},
    {944, "Read the card; edit the text and send it."},
    {945, "A tarot card for you."},
    {946, "Mind your words."},
    {896, "The Fool"},
    {897, "The Magician"},
    {898, "The High Priestess"},
    {899, "The Empress"},
    {900, "The Emperor"},
    {901, "The Hierophant"},
    {902, "The Lovers"},
    {903, "The Chariot"},
    {904, "Strength"},
    {905, "The Hermit"},
    {906, "Wheel of Fortune"},
    {907, "Justice"},
    {908, "The Hanged Man"},
    {909, "Death"},
    {910, "Temperance"},
    {911, "The Devil"},
    {912, "The Tower"},
    {913, "The Star"},
    {914, "The Moon"},
    {915, "The Sun"},
    {916, "Judgement"},
    {917, "The World"},
};

} // namespace

// The table has static lifetime, so the span stays valid for the whole run and the caller owns
// nothing.
std::span<const SampleString> HobbySampleStrings() { return kStrings; }

// Gives the names in table order and without extension, so a .gif and a .jpg row look alike here;
// two rows differing just in extension would give the same name twice.
std::vector<std::string> HobbySamplePictureNames()
{
    std::vector<std::string> names;
    for (const Skin& s : kSkins) {
        const std::string file = s.file;
        // Cuts at the last dot: "fishbox_throw_.jpg" gives "fishbox_throw_", keeping the
        // underscore that tells the twins apart.
        names.push_back(file.substr(0, file.rfind('.')));
    }
    return names;
}

// Writes the rows in table order and stops at the first one that fails, leaving error to
// WriteTexture. Files written before the failure stay in the folder, so false can mean a partly
// filled "Interface" directory.
bool WriteHobbySkins(const std::filesystem::path& folder, std::string* error)
{
    for (const Skin& s : kSkins)
        if (!WriteTexture(folder, std::string("Interface/") + s.file, Framed(s.width, s.height, s.fill, s.rim), error))
            return false;
    return true;
}

} // namespace sampledata
