/*
 * Makes the estate, interior, room profile, environment and title bar pictures, the strings that
 * go with them, and the server's re-dressing prices. One table of panels drives the pictures:
 * EstatePictures turns each row into a framed image, and both the name list and the writer call
 * it, so the names reported match the pictures handed to the writer. The strings and the price
 * lines are independent of that table and of each other.
 */
#include "EstateSample.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "InterfaceArt.h"
#include "SampleActingFurniture.h"
#include "SampleRoom.h"
#include "SampleTextures.h"

namespace sampledata {

namespace {

// One row of the picture table. The name is the picture's base name, and the frame colour is not
// stored, as it is derived from the fill.
struct EstatePanel {
    const char* name;
    int width, height;
    // Given as 0xRRGGBB; colours in the toolkit's byte order must pass through FromToolkit first.
    std::uint32_t fill;
    bool pressed; // a darker "<name>_" as well
};

// Halves each channel at once. The mask drops the bit that the shift pushes from one channel into
// the top of the next: 0xbfe3ee shifts to 0x5ff1f7, and masking gives 0x5f7177.
constexpr std::uint32_t Darker(std::uint32_t c) { return (c >> 1) & 0x7f7f7f; }

// A colour the dialogs give as a toolkit word (red in the low byte), as 0xRRGGBB.
constexpr std::uint32_t FromToolkit(std::uint32_t word)
{
    // Swaps the red and blue bytes, keeps green in the middle and drops the top byte: 0xff075ea7
    // becomes 0xa75e07.
    return ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
}

// A new panel needs only a row here. Renaming one takes more care: EstatePictures picks the
// pictures that get a pictogram by name, and WriteEstateSkins does the same for the JPEG title
// strips, so a name changed only here silently loses that treatment.
constexpr EstatePanel kPanels[] = {
    // The estate box.
    {"estatebox_head1", 139, 18, 0x2c1c84, false},
    {"estatebox_head2", 139, 18, 0x1c6c84, false},
    {"estatebox_front1", 430, 240, 0xbfe3ee, false},
    {"estatebox_front2", 430, 240, 0xc7ead0, false},
    {"estatebox_btn11", 57, 23, 0x5e92b9, true},
    {"estatebox_btn12", 57, 23, 0x5e92b9, true},
    {"estatebox_btn41", 38, 23, 0x4a9a6a, true},
    {"estatebox_btn42", 66, 23, 0x8a6e5e, true},
    {"estatebox_listleft", 5, 254, 0x30488f, false},
    {"estatebox_listtop", 418, 5, 0x30488f, false},
    {"estatebox_listright", 5, 254, 0x30488f, false},
    {"estatebox_listbottom", 418, 4, 0x30488f, false},
    {"estatebox_room0", 64, 48, 0xd8b070, true},
    {"estatebox_room1", 64, 48, 0xa0c8e8, true},
    {"estatebox_room2", 64, 48, 0xe8a0b0, true},
    {"estatebox_room3", 64, 48, 0xa0e8b8, true},
    {"estatebox_room4", 64, 48, 0xe8d8a0, true},
    {"estatebox_room5", 64, 48, 0xc0a0e8, true},
    {"estatebox_room6", 64, 48, 0x90d0d0, true},
    // The interior dialog and its confirmation.
    // The interior dialog's pictures in its own scheme (the dialog's colours).
    {"ds_change", 200, 86, FromToolkit(0xff075ea7), false},
    {"ds_x", 12, 12, 0xc04040, false},
    {"ds_x_on", 12, 12, 0xe06060, false},
    {"interior_type", 31, 26, FromToolkit(0xff2792d2), false},
    {"interior_texture", 31, 26, FromToolkit(0xff2792d2), false},
    {"confirm1", 254, 12, 0x2a4a32, false},
    {"confirm2", 10, 220, 0x2a4a32, false},
    {"confirm3", 11, 220, 0x2a4a32, false},
    {"confirm4", 254, 10, 0x2a4a32, false},
    {"confirm_yes", 40, 17, 0x49854f, true},
    {"confirm_no", 61, 17, 0x854f49, true},
    // The room profile box.
    {"roominfobox_head", 412, 27, 0x6a906c, false},
    {"roominfobox_left", 11, 260, 0x6a906c, false},
    {"roominfobox_right", 9, 260, 0x6a906c, false},
    {"roominfobox_bottom", 412, 10, 0x6a906c, false},
    {"new_room_confirm", 44, 18, 0x86ac8e, true},
    {"new_room_cancel", 44, 18, 0xac868e, true},
    {"new_room_apply", 44, 18, 0x8e86ac, true},
    {"new_room_close", 44, 18, 0xac8e86, true},
    // The environment box.
    {"envbox_head", 167, 23, 0x000831, false},
    {"envbox_left", 8, 114, 0x1a2a6a, false},
    {"envbox_right", 8, 114, 0x1a2a6a, false},
    {"envbox_bottom", 167, 8, 0x1a2a6a, false},
    {"envbox_btn1", 58, 27, 0xd0b040, true},
    {"envbox_btn2", 58, 27, 0x40b0d0, true},
    {"envbox_btn3", 32, 32, 0xb040d0, true},
    {"envbox_btnhead", 58, 10, 0x404870, false},
    {"envbox_rgb", 6, 30, 0x808080, false},
    {"envbox_dot", 6, 6, 0xffe040, false},
    {"envbox_special", 8, 8, 0xb040d0, false},
    {"envbox_traffic", 8, 20, 0x40d040, false},
    // The travel box's and the building entrance box's title bars (the estate box
    // shares the entrance box's).
    {"movebox_head", 451, 20, 0x30488f, false},
    {"enterbox_head", 451, 20, 0x30488f, false},
    // The world map's title bar.
    {"tarvomaphead", 266, 26, 0x30488f, false},
    {"tarvomapheadmini", 40, 26, 0x30488f, false},
    // The close button of the estate and room boxes' title bars.
    {"steel_xi", 14, 14, 0x8a8a9a, true},
};

// Builds the whole list afresh on each call, in table order, with a pressed picture directly after
// its normal one. As the table is constant, the pictures' names and order are the same every time.
std::vector<NamedPicture> EstatePictures()
{
    std::vector<NamedPicture> pictures;
    for (const EstatePanel& p : kPanels) {
        pictures.push_back({p.name, Framed(p.width, p.height, p.fill, Darker(p.fill))});
        // The interior's tabs show what they offer: another look of a wall set, or
        // another texture for a part; its corner closes it.
        const std::string name = p.name;
        // Refers into the vector, so it must not be used after the push_back for the pressed
        // picture below, which may move the elements.
        RgbImage& picture = pictures.back().image;
        if (name == "interior_type") DrawPictogram(picture, Pictogram::Arch, 4, 3, 23, 20, 0xFFFFFF);
        if (name == "interior_texture") DrawPictogram(picture, Pictogram::Rug, 4, 3, 23, 20, 0xFFFFFF);
        if (name == "ds_x" || name == "ds_x_on") DrawPictogram(picture, Pictogram::Cross, 1, 1, 10, 10, 0xFFFFFF);
        // The pressed look swaps the two colours, so 0x4a9a6a with a 0x254d35 frame becomes the
        // reverse. It is drawn anew rather than copied, so a pictogram added above would not
        // appear on it; the rows that have one are not pressed rows.
        if (p.pressed)
            pictures.push_back({std::string(p.name) + "_", Framed(p.width, p.height, Darker(p.fill), p.fill)});
    }
    return pictures;
}

} // namespace

std::vector<std::string> EstateSamplePictureNames() { return PictureNames(EstatePictures()); }

// Four title strips are written a second time under a .jpg name, from the same images as the first
// pass. The first failure ends the work and returns false, with the error text left to the writer
// that failed.
bool WriteEstateSkins(const std::filesystem::path& folder, std::string* error)
{
    if (!WriteInterfacePictures(folder, EstatePictures(), error)) return false;
    // The room and travel boxes load their title strips as JPEG pictures.
    for (const NamedPicture& p : EstatePictures())
        if (p.name == "roominfobox_head" || p.name == "envbox_head" || p.name == "movebox_head" ||
            p.name == "enterbox_head")
            if (!WriteTexture(folder, "Interface/" + p.name + ".jpg", p.image, error)) return false;
    return true;
}

// Each entry pairs a string number with its text, and the numbers have gaps. Entries 509, 514 and
// 693 carry printf-style placeholders, whose order and types have to stay as they are when the
// wording changes. The spaces at the edges of 481, 490 and 656 are part of the text. The array is
// static because the caller receives only a view of it.
std::span<const SampleString> EstateSampleStrings()
{
    static const SampleString kStrings[] = {
        // The room profile box.
        {135, "Open to all"},
        {136, "Friends only"},
        {137, "With password"},
        {144, "About"},
        {145, "Admission"},
        {146, "Password"},
        {148, "Send away"},
        {728, "Owner"},
        {729, "Visitors"},
        {730, "Admission"},
        // The estate box.
        {480, "Cosy room"},
        {481, " gold, furnished"},
        {482, "A small room with a bed and a lamp."},
        {483, "Bright room"},
        {484, "A room with a big window."},
        {485, "Garden room"},
        {486, "A room opening onto a garden."},
        {487, "Attic room"},
        {488, "A room under the roof."},
        {489, "Hall"},
        {490, " gold"},
        {491, "A hall for many guests."},
        {492, "Terrace hall"},
        {493, "A hall with a terrace."},
        {494, "Buy a room of your own, or sell the one you have."},
        {495, "Pick the kind of room you want."},
        {496, "You already have a room."},
        {497, "You have a room already; sell it first."},
        {498, "You do not have enough gold for that room."},
        {500, "The room could not be bought."},
        {501, "You have no room to sell."},
        {503, "Cosy"},
        {504, "Bright"},
        {505, "Garden"},
        {506, "Attic"},
        {507, "Hall"},
        {508, "Terrace"},
        {509, "You are buying: %s"},
        {510, "Press OK to buy it."},
        {511, "Check the room and press OK."},
        {512, "Rooms upstairs are lent for a while."},
        {513, "Press OK to borrow one."},
        {514, "%s: %d gold, %d places. %s"},
        {686, "Welcome to the estate office."},
        {687, "Here you buy a room of your own"},
        {688, "or sell the room you have."},
        {689, "One room per person."},
        {690, "You are selling your room."},
        {691, "Its furniture goes back to your bag."},
        {692, "You are paid back:"},
        {693, "%d gold"},
        {694, "Press OK to sell your room."},
        {721, "Small room"},
        {722, "A small room to start with."},
        {723, "Every room comes with a door and a key."},
        {745, "Small"},
        {1066, "Estate"},
        // The interior dialogs.
        {639, "Do you want to buy"},
        {640, "these changes?"},
        {641, "Part"},
        {642, "Total"},
        {643, "Your gold pays for it."},
        {644, "You do not have enough gold for these changes."},
        // The room cards and the name box.
        {656, "People: "},
        {657, "There is no room of that name."},
        {658, "Type a room's name."},
        {659, "The room is full."},
        {660, "The room is closed."},
        {661, "Room name"},
        {662, "Type the name of the room you want to visit."},
    };
    return kStrings;
}

// Returns a comment line followed by nine price lines: six for the sofa, one for each pair of part
// and texture, and three for the wall set, one for each variant. The templates are taken from the
// shared constants, so the prices follow the furniture if its numbers change.
std::string EstateServerConfig()
{
    std::string out = "# re-dressing prices of the sample furniture\n";
    // The longest line takes about 50 characters with a ten-digit template number. snprintf would
    // cut a longer one and lose its line break, joining it to the next.
    char line[96];
    for (int part = 0; part < 2; ++part)
        for (int texture = 0; texture < 3; ++texture) {
            // The price is the texture's own index, so texture 0 costs nothing and texture 2 costs
            // 2, whichever part it is for.
            std::snprintf(line, sizeof line, "interior-price %u part=%d texture=%d price=%d\n", kSampleSofaTemplate,
                          part, texture, texture);
            out += line;
        }
    for (int variant = 0; variant < 3; ++variant) {
        // A wall set is priced by variant alone, with no part or texture in the line; variant 0 is
        // again free.
        std::snprintf(line, sizeof line, "interior-price %u variant=%d price=%d\n", kSampleWallSet3Template, variant,
                      variant);
        out += line;
    }
    return out;
}

} // namespace sampledata
