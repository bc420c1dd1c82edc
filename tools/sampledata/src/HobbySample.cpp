// The hobby dialogs' pictures: framed panels; the gauge background is 138 pixels long
// (the hit window and the timer are measured on it) and the hit-window picture as long,
// since the panel shows as much of it as the window is wide.
#include "HobbySample.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "InterfaceArt.h"
#include "SampleCreatureSounds.h"
#include "SampleTextures.h"

namespace sampledata {

namespace {

// A trailing underscore names the pressed face, a lighter fill on the same rim, as with
// fishbox_throw and fishbox_throw_. HobbyPictures draws the fishing labels while these rows alone
// are in its list, so a fishing button must be here and not in the later panel table to get its
// label.
const FramedSkin kSkins[] = {
    {"fishbox_head", 170, 25, 0x2d505c, 0x15252a},         {"fishbox_left", 8, 225, 0x4e8da3, 0x2d505c},
    {"fishbox_right", 9, 225, 0x4e8da3, 0x2d505c},         {"fishbox_sepbar", 153, 5, 0x2d505c, 0x4e8da3},
    {"fishbox_ad", 153, 26, 0xe8f0d8, 0x8cb9c8},           {"fishbox_bottom", 153, 6, 0x4e8da3, 0x2d505c},
    {"fishbox_throw", 58, 63, 0x3070c0, 0x103060, true},   {"fishbox_throw_", 58, 63, 0x60a0f0, 0x103060, true},
    {"fishbox_pull", 58, 63, 0xc07030, 0x603010, true},    {"fishbox_pull_", 58, 63, 0xf0a060, 0x603010, true},
    {"fishbox_contain", 58, 63, 0x30a050, 0x105020, true}, {"fishbox_contain_", 58, 63, 0x60d080, 0x105020, true},
    {"fishingrandom", 27, 27, 0xa050c0, 0x502060, true},   {"fishingrandom_", 27, 27, 0xd080f0, 0x502060, true},
    {"fishbox_log", 27, 27, 0xc0b040, 0x605010, true},     {"fishbox_log_", 27, 27, 0xf0e070, 0x605010, true},
    {"fishbox_bkground", 138, 8, 0x8cb9c8, 0x2d515d},      {"fishbox_range", 138, 8, 0x40e040, 0x208020},
    {"fishbox_warn", 138, 8, 0xf03030, 0x801010},          {"fishbox_timer", 6, 16, 0xf0f000, 0x606000, true},
    {"fishbox_hp_b", 20, 6, 0xe04040, 0x601010},           {"fishbox_hp", 20, 6, 0x404040, 0x202020, true},
    {"fishbox_fish", 30, 18, 0xf0a0c0, 0x804060},          {"fishlogbox_head", 238, 22, 0x2d505c, 0x15252a},
    {"fishlogbox_left", 8, 196, 0x4e8da3, 0x2d505c},       {"fishlogbox_right", 9, 196, 0x4e8da3, 0x2d505c},
    {"fishlogbox_sep", 221, 6, 0x2d505c, 0x4e8da3},        {"fishlogbox_ad", 221, 33, 0xe8f0d8, 0x8cb9c8},
    {"fishlogbox_bottom", 221, 6, 0x4e8da3, 0x2d505c},     {"fishlogbox_sel", 47, 20, 0xf0e070, 0xa08020},
    {"new_flow_header", 139, 26, 0x0a1a53, 0x050d27},      {"new_flow_headermini", 40, 26, 0x0a1a53, 0x050d27},
    {"new_flow_give", 51, 22, 0x74aebc, 0x1f3038},         {"new_flow_give_", 51, 22, 0xb4d3db, 0x1f3038},
    {"new_flow_close", 52, 22, 0x74aebc, 0x1f3038},        {"new_flow_close_", 52, 22, 0xb4d3db, 0x1f3038},
};

// Placeholders must keep their number and order: 1043 takes the count, the percentage and the
// gold, and %% prints one percent sign, so 3, 90 and 120 give "3 fish sold at 90% for 120 gold."
// Some sentences are cut into lines with an id each: 350 and 351 form one, 352 to 354 another. The
// names from 896 to 917 are 22, as many as the tarot card faces drawn below.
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

// The tarot boxes', the instruments', the jukebox's, the flower card's and the cook
// box's panels.
const FramedSkin kHobbyPanels[] = {
    // Tarot.
    {"taro_header", 328, 25, 0x15344c, 0x0a1a26},
    {"taro_x", 15, 15, 0xc04040, 0x601010},
    {"taro_left", 9, 249, 0x7ca4b4, 0x44535c},
    {"taro_right", 9, 249, 0x7ca4b4, 0x44535c},
    {"taro_bottom", 328, 7, 0x7ca4b4, 0x44535c},
    {"taro_introback", 310, 173, 0xcdecf6, 0x97cadb},
    {"taro_table_intro_header", 208, 25, 0x15344c, 0x0a1a26},
    {"taro_table_main_header", 443, 25, 0x15344c, 0x0a1a26},
    {"taro_table_intro_left", 9, 97, 0x7ca4b4, 0x44535c},
    {"taro_table_intro_right", 9, 97, 0x7ca4b4, 0x44535c},
    {"taro_table_intro_bottom", 208, 7, 0x7ca4b4, 0x44535c},
    {"taro_table_main_left", 9, 249, 0x7ca4b4, 0x44535c},
    {"taro_table_main_right", 9, 249, 0x7ca4b4, 0x44535c},
    {"taro_table_main_bottom", 443, 7, 0x7ca4b4, 0x44535c},
    {"taro_main_plate", 98, 66, 0x604080, 0x302040},
    // The piano and the organ.
    {"PianoForte1", 426, 1, 0x402010, 0x402010},
    {"PianoForte21", 27, 31, 0x603018, 0x301008},
    {"PianoForte22", 372, 31, 0x603018, 0x301008},
    {"PianoForte23", 27, 31, 0x603018, 0x301008},
    {"PianoForte3", 426, 8, 0x502810, 0x301008},
    {"PianoForte41", 18, 105, 0x502810, 0x301008},
    {"PianoForte42", 18, 105, 0x502810, 0x301008},
    {"PianoForte5", 426, 8, 0x502810, 0x301008},
    {"instrumentClose", 15, 15, 0xc04040, 0x601010},
    {"ebony", 10, 70, 0x181818, 0x000000},
    {"ebony_", 10, 70, 0x484848, 0x000000},
    // The jukebox.
    {"audiobox_head", 231, 24, 0x2d4892, 0x00135c},
    {"audioboxunder1", 231, 4, 0x757557, 0x3a3a2b},
    {"audioboxunder21", 82, 20, 0x757557, 0x3a3a2b},
    {"audioboxunder23", 7, 20, 0x757557, 0x3a3a2b},
    {"audioboxunder25", 82, 20, 0x757557, 0x3a3a2b},
    {"audioboxunder3", 231, 6, 0x757557, 0x3a3a2b},
    {"menubox_ad1", 223, 34, 0xe8f0d8, 0x8cb9c8},
    // The flower card and the cook box.
    {"flower_rec_head", 337, 22, 0x2c3e15, 0x16200a},
    {"flower_rec_close", 15, 15, 0xc04040, 0x601010},
    {"flower_rec_body", 337, 61, 0xd8ecc0, 0x2c3e15, true},
    {"cookboxunder1", 205, 4, 0x6c6c6c, 0x363636},
    {"cookboxunder21", 90, 20, 0x6c6c6c, 0x363636},
    {"cookboxunder23", 5, 20, 0x6c6c6c, 0x363636},
    {"cookboxunder25", 9, 20, 0x6c6c6c, 0x363636},
    {"cookboxunder3", 205, 6, 0x6c6c6c, 0x363636},
};

// Buttons, all on one dark rim: pressed a shade lighter, grey where disabled.
struct HobbyButton {
    const char* name = nullptr;
    int width = 0, height = 0;
    std::uint32_t fill = 0;
    // Asks for a grey face besides the normal and the pressed one; taro_main_mix has it,
    // taro_main_edit does not.
    bool disabled = false;
};
const HobbyButton kButtons[] = {
    // Tarot.
    {"taro_main_mix", 55, 16, 0x5b7487, true},
    {"taro_main_result", 55, 16, 0x5b7487, true},
    {"taro_main_retry", 55, 16, 0x5b7487, true},
    {"taro_main_view", 55, 16, 0x5b7487, true},
    {"taro_main_send", 55, 16, 0x5b7487, true},
    {"taro_main_next", 55, 16, 0x5b7487, true},
    {"taro_main_first", 55, 16, 0x5b7487, false},
    {"taro_main_edit", 55, 16, 0x5b7487, false},
    {"taro_recv_end", 55, 16, 0x5b7487, true},
    {"taro_table_intro_btn1", 112, 40, 0x3070a0, false},
    {"taro_table_intro_btn2", 112, 40, 0x30a070, false},
    {"taro_table_main_mix", 60, 16, 0x5b7487, true},
    {"taro_table_main_arrange", 60, 16, 0x5b7487, true},
    {"taro_table_card", 20, 34, 0xe0d0a0, true},
    {"taro_table_send_one", 105, 21, 0x5b7487, true},
    {"taro_table_send_all", 105, 21, 0x5b7487, true},
    // The piano and the organ.
    {"instrumentPrimary", 15, 15, 0x40c040, false},
    {"instrumentAlternative", 15, 15, 0x4040c0, false},
    {"ivory0", 18, 105, 0xf8f4e8, false},
    {"ivory1", 19, 105, 0xf8f4e8, false},
    // The jukebox.
    {"audioboxunder22", 30, 20, 0x40a040, false},
    {"audioboxunder24", 30, 20, 0xa04040, false},
    // The flower card and the cook box.
    {"cookboxunder22", 62, 20, 0xc08040, false},
    {"cookboxunder24", 39, 20, 0x8080c0, false},
};

void AddHobbyButton(std::vector<NamedPicture>& out, const std::string& name, int width, int height, std::uint32_t fill,
                    bool disabled)
{
    // The OR sets one bit in each colour channel, so a channel can rise by 0x40 but cannot carry
    // into its neighbour as an addition could. 0x3070a0 becomes 0x7070e0: the green channel
    // already has the bit and keeps its value.
    AddButton(out, name, width, height, fill, fill | 0x404040, 0x15344c, disabled);
}

// Every picture: the tables, then the ones numbered in runs.
std::vector<NamedPicture> HobbyPictures()
{
    std::vector<NamedPicture> out;
    AddFramed(out, kSkins);
    // The fishing box's buttons say what they do: cast, pull, keep the catch and the log
    // of catches; the random mode shows a die. Pressed ones the same.
    const struct {
        const char* name;
        const char* label;
    } kFishingLabels[] = {{"fishbox_throw", "Cast"},
                          {"fishbox_pull", "Pull"},
                          {"fishbox_contain", "Keep"},
                          {"fishingrandom", nullptr},
                          {"fishbox_log", "Log"}};
    // Runs before the other tables are added, so it compares names with the first table's pictures
    // alone. The labels are drawn onto pictures already in the list, hence the non-const
    // reference.
    for (NamedPicture& p : out)
        for (const auto& l : kFishingLabels) {
            // Matches the normal and the pressed name exactly, so fishbox_log and fishbox_log_
            // both get the word while fishlogbox_head is passed over.
            if (p.name != l.name && p.name != std::string(l.name) + "_") continue;
            // The text may be up to 16 pixels high on the 58-pixel buttons and 12 on the 27-pixel
            // ones. DrawCentredText goes smaller until the word fits in the width less 4. An entry
            // without a label gets the die, inset by 4 pixels on each side.
            if (l.label)
                DrawCentredText(p.image, l.label, p.image.width / 2, p.image.height / 2, p.image.width - 4,
                                p.image.width > 40 ? 16 : 12, true, 0xFFFFFF);
            else DrawPictogram(p.image, Pictogram::Dice, 4, 4, p.image.width - 8, p.image.height - 8, 0xFFFFFF);
        }
    AddFramed(out, kHobbyPanels);
    // The flower box's four kinds: the flower itself on a pale ground (the count is
    // written in the lower right corner), brighter ground when picked, grey when none.
    const struct {
        int width, height;
        std::uint32_t petals, rim;
    } kFlowers[] = {{64, 73, 0xe04060, 0x601020},
                    {65, 73, 0xf0c020, 0x606010},
                    {64, 72, 0x8040e0, 0x301060},
                    {65, 72, 0xf4f4f4, 0x808080}};
    for (int k = 0; k < 4; ++k) {
        const auto& f = kFlowers[k];
        const std::string name = "new_flow_fl" + std::to_string(k + 1);
        // Builds one state of a flower; ground and petals vary while size and rim stay. The
        // pictogram's box starts at 4, 4 and ends 16 pixels short of the right edge and 18 short
        // of the bottom, which keeps the corner for the count free.
        const auto flower = [&](std::uint32_t ground, std::uint32_t petals) {
            RgbImage picture = Framed(f.width, f.height, ground, f.rim);
            DrawPictogram(picture, Pictogram::Blossom, 4, 4, f.width - 20, f.height - 22, petals);
            return picture;
        };
        out.push_back({name, flower(0xdcecd8, f.petals)});
        out.push_back({name + "_", flower(0xfff4b0, f.petals)});
        // The grey state replaces the petal colour as well as the ground. The stem, the leaf and
        // the flower's centre keep their fixed colours, because Blossom takes just its petals from
        // the caller.
        out.push_back({name + "_d", flower(0xb0b0b0, 0x808080)});
    }
    for (const HobbyButton& b : kButtons) AddHobbyButton(out, b.name, b.width, b.height, b.fill, b.disabled);
    // Adds to the red channel alone: the three fills are 0x5050a0, 0x7050a0 and 0x9050a0.
    for (std::uint32_t i = 1; i <= 3; ++i)
        AddHobbyButton(out, "taro_intro_btn" + std::to_string(i), 68, 68, 0x3050a0 + 0x200000 * i, false);
    // Red and blue rise together by 0x10 a frame, from 0x604080 to 0xa040c0 in the fifth, so
    // successive frames can be told apart.
    for (std::uint32_t i = 0; i < 5; ++i)
        out.push_back({"taro_main_ani" + std::to_string(i), Framed(111, 44, 0x604080 + 0x100010 * i, 0x302040)});
    out.push_back({"tarocard_back", Framed(120, 240, 0x402060, 0xe0c060), true});
    // Cards are numbered from 0 to 21, with a plain and a "_b" picture each. The plain face
    // darkens with the number, from 0xf0e0b0 for card 0 to 0x1e625c for card 21, so cards differ
    // by shade and not by a drawn figure.
    for (std::uint32_t c = 0; c < 22; ++c) {
        out.push_back({"tarocard" + std::to_string(c), Framed(120, 240, 0xf0e0b0 - c * 0x0a0604, 0x604020), true});
        out.push_back(
            {"tarocard" + std::to_string(c) + "_b", Framed(120, 240, 0xb0e0f0 - c * 0x0a0604, 0x204060), true});
    }
    return out;
}

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const SampleString> HobbySampleStrings() { return kStrings; }

// Builds the full list and keeps the names, so this answer and WriteHobbySkins share one source.
std::vector<std::string> HobbySamplePictureNames() { return PictureNames(HobbyPictures()); }

bool WriteHobbySkins(const std::filesystem::path& folder, std::string* error)
{
    return WriteInterfacePictures(folder, HobbyPictures(), error);
}

// Maps the 144 ids from 99 to 242 to four runs of 36 names, and any other id to an empty string.
// Id 99 gives S_GM0130 and 134 gives S_GM0153; 135 starts the next run with S_GM01B0, and 242
// gives S_GM10D3.
std::string NoteSoundName(int id)
{
    if (id < 99 || id > 242) return {};
    static constexpr unsigned kRunStarts[4] = {0x0130, 0x01B0, 0x1030, 0x10B0};
    char name[16];
    // The name is four letters and signs, four hexadecimal digits and the end mark, nine bytes in
    // all, so it fits the buffer.
    std::snprintf(name, sizeof name, "S_GM%04X", kRunStarts[(id - 99) / 36] + static_cast<unsigned>((id - 99) % 36));
    return name;
}

// Writes one short wave file for each id that NoteSoundName knows. The first failure stops the
// loop and returns false; files written before it stay where they are. The loop's bounds must
// match NoteSoundName's, since an id outside them would produce a file called just ".wav".
bool WriteHobbySounds(const std::filesystem::path& folder, std::string* error)
{
    constexpr std::uint32_t kRate = 11025;
    constexpr double kPi = 3.14159265358979;
    for (int id = 99; id <= 242; ++id) {
        const int run = (id - 99) / 36;
        // Twelve steps double the pitch. A run climbs from 130.81 Hz by semitones, reaching about
        // 261.6 Hz at step 12 and about 988 Hz at step 35. Even the third harmonic of that last
        // note, near 2963 Hz, is below half the sample rate.
        const double pitch = 130.81 * std::pow(2.0, ((id - 99) % 36) / 12.0);
        // Runs 0 and 1 fade like a struck string, 2 and 3 hold like an organ. Within each pair the
        // odd run has the stronger second harmonic.
        const bool organ = run >= 2, second = run % 2 == 1;
        std::vector<std::int16_t> s(kRate / 4);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The organ holds full level until 0.225 seconds and then falls in a straight line, so
            // the note ends near zero without a click. The other voice decays from the start and
            // is down to about 5 percent at the end.
            const double envelope = organ ? std::min(1.0, (0.25 - t) * 40) : std::exp(-t * 12);
            double wave = std::sin(2 * kPi * pitch * t) + (second ? 0.5 : 0.25) * std::sin(4 * kPi * pitch * t);
            if (organ) wave += 0.3 * std::sin(6 * kPi * pitch * t);
            // The harmonics add up to at most 1.8, so a sample stays within 9000 either way and
            // the narrowing to 16 bits cannot overflow.
            s[i] = static_cast<std::int16_t>(5000.0 * envelope * wave);
        }
        if (!WriteBytes(folder / "wav" / (NoteSoundName(id) + ".wav"), WaveFile(s, kRate), error)) return false;
    }
    return true;
}

} // namespace sampledata
