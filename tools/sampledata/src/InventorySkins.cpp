// The inventory's, the union and repair boxes', the detail panels' and the money
// dialogs' pictures: framed panels in the boxes' greens, a darker pressed picture and a
// grey disabled one where the boxes ask.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "InventorySample.h"
#include "SampleTextures.h"

namespace sampledata {

namespace {

// Halves each of the three 8-bit channels at once. The shift drops the lowest bit of one channel
// into the top of the next, and the mask clears those strays: 0x2f7a4a shifts to 0x17bd25 and
// comes out as 0x173d25.
std::uint32_t InventoryDarker(std::uint32_t c) { return (c >> 1) & 0x7f7f7f; }

// One row yields one to three files, all of the same width and height; the states differ in colour
// alone.
struct InventorySkin {
    const char* name;
    int width, height;
    // Three 8-bit channels in the low 24 bits. The second colour of the frame is worked out from
    // it, so a row needs just this one.
    std::uint32_t fill;
    bool pressed;  // "<name>_" as well
    // Drawn in fixed greys, so the row's fill has no part in it.
    bool disabled; // "<name>_d" as well
};

// The name is the file's stem, so two rows with the same name would write the same file twice and
// the later one would stay. "new_inv_sel" is also looked up by name in the writing loop; renaming
// that row alone would leave its picture filled in.
const InventorySkin kInventorySkins[] = {
    {"new_inv_header", 216, 26, 0x2f7a4a, false, false},
    {"new_inv_minititle", 40, 26, 0x2f7a4a, false, false},
    {"new_inv_sel", 32, 32, 0xf2d25a, false, false},
    {"new_inv_gold", 35, 22, 0xd8b040, true, false},
    {"new_inv_repair", 40, 22, 0x5a8fd8, true, false},
    {"new_inv_deal", 40, 22, 0xd87a5a, true, false},
    {"new_inv_give", 40, 22, 0xd85aa8, true, true},
    {"new_inv_union", 40, 22, 0x8a5ad8, true, false},
    {"new_inv_disposal", 40, 22, 0x7a7a7a, true, false},
    {"itemshop", 102, 22, 0x40a0c0, true, true},
    {"cashadd", 102, 22, 0xc0a040, true, true},
    {"new_inv_under_bar", 207, 6, 0x26653d, false, false},
    {"new_inv_ad0", 207, 31, 0xe8f4d8, false, false},
    {"unionboxunder1", 205, 4, 0x226b3b, false, false},
    {"unionboxunder21", 62, 20, 0x226b3b, false, false},
    {"complexbutn", 49, 20, 0x73db9c, true, false},
    {"dealboxunder21", 116, 20, 0x004395, false, false},
    {"dealboxunder22", 26, 20, 0x73db9c, true, false},
    {"dealboxunder23", 5, 20, 0x226b3b, false, false},
    {"dealboxunder24", 49, 20, 0x73db9c, true, false},
    {"dealboxunder25", 9, 20, 0x226b3b, false, false},
    {"dealboxunder3", 205, 7, 0x226b3b, false, false},
    {"itembox_ad1", 197, 31, 0xd8ecf4, false, false},
    {"itembox_ad2", 197, 31, 0xf4ecd8, false, false},
    // The finance box and the balance book.
    {"financebox21", 12, 127, 0x2f7a4a, false, false},
    {"financebox26", 10, 127, 0x2f7a4a, false, false},
    {"financebox22", 61, 17, 0xd8b040, true, false},
    {"financebox23", 61, 17, 0xd8b040, true, false},
    {"financebox24", 61, 17, 0x5a8fd8, true, false},
    {"financebox25", 61, 17, 0x5a8fd8, true, false},
    {"financebox3", 131, 5, 0x26653d, false, false},
    {"financebox41", 51, 14, 0x2f7a4a, false, false},
    {"financebox42", 28, 14, 0xd87a5a, true, false},
    {"financebox43", 52, 14, 0x2f7a4a, false, false},
    {"financebox5", 131, 5, 0x26653d, false, false},
    {"balancebox11", 81, 13, 0x73db9c, true, false},
    {"balancebox12", 81, 13, 0x73db9c, true, false},
    {"balancebox_left", 10, 266, 0x2f7a4a, false, false},
    {"balancebox_right", 10, 266, 0x2f7a4a, false, false},
    {"balancebox_bottom", 221, 12, 0x2f7a4a, false, false},
    {"balancebox_plus", 9, 9, 0xe8f4d8, false, false},
    {"balancebox_minus", 9, 9, 0xe8f4d8, false, false},
    {"balancebox_combobtn", 9, 14, 0x73db9c, false, false},
    // The deal panel's state pictures and stars.
    {"FOOD", 16, 16, 0xd8b040, false, false},
    {"WATER", 16, 16, 0x5a8fd8, false, false},
    {"CONDITION", 16, 16, 0x8a5ad8, false, false},
    {"HEALTH", 16, 16, 0xd85a5a, false, false},
    {"ystar", 12, 12, 0xf2d25a, false, false},
    {"gstar", 12, 12, 0x909090, false, false},
    {"dealboxunder1", 205, 4, 0x004395, false, false},
    {"new_deal_gold", 74, 20, 0xd8b040, true, false},
    {"dealbox_head", 205, 24, 0x0564b4, false, false},
    {"storageboxunder1", 205, 4, 0x539d9e, false, false},
    {"storageboxunder21", 116, 20, 0x539d9e, false, false},
    {"interior_btn", 68, 20, 0xa1f7f9, true, false},
    {"storageboxunder22", 39, 20, 0x73dcde, true, false},
    {"storageboxunder23", 3, 20, 0x256366, false, false},
    {"storageboxunder24", 39, 20, 0x73dcde, true, false},
    {"storageboxunder25", 8, 20, 0x256366, false, false},
    {"storageboxunder3", 205, 7, 0x539d9e, false, false},
    {"nn_menu_bar1", 30, 26, 0x0059ad, false, false},
    {"nn_menu_bar2", 10, 26, 0x0059ad, false, false},
    {"nn_menu_bar3", 15, 26, 0x0059ad, false, false},
    {"nn_menu_bar4", 30, 26, 0x0059ad, false, false},
    {"nnmenu_set_buy", 87, 26, 0x18cbf7, true, true},
    {"nnmenu_buy", 50, 26, 0x18cbf7, true, false},
    {"nnmenu_cancel", 50, 26, 0x18cbf7, true, false},
    {"nnmenu_cashbook", 60, 26, 0x18cbf7, true, false},
};

} // namespace

// Works through the table in order and stops at the first write that fails, passing on the error
// text holder to the writer. Files written before the failure stay on disk; true means that every
// picture of every row was written.
bool WriteInventorySkins(const std::filesystem::path& folder, std::string* error)
{
    for (const InventorySkin& s : kInventorySkins) {
        // Kept without the extension because the state suffix goes before it: "new_inv_give"
        // becomes new_inv_give.gif, new_inv_give_.gif and new_inv_give_d.gif.
        const std::string base = std::string("Interface/") + s.name;
        RgbImage picture = Framed(s.width, s.height, s.fill, InventoryDarker(s.fill));
        // A chosen wear place is ringed: the thing worn there stays in sight inside.
        if (std::string_view(s.name) == "new_inv_sel")
            for (int y = 3; y < s.height - 3; ++y)
                for (int x = 3; x < s.width - 3; ++x) {
                    // Rows lie one after another without padding, three bytes to a pixel, so x =
                    // 3, y = 3 in the 32 wide picture starts at byte (3 * 32 + 3) * 3 = 297. The
                    // loops run from 3 to 28, which clears 26 by 26 pixels and leaves a ring three
                    // pixels thick.
                    std::uint8_t* px = &picture.pixels[(static_cast<std::size_t>(y) * s.width + x) * 3];
                    px[0] = 0xFF, px[1] = 0x00, px[2] = 0xFF; // the see-through colour
                }
        // Comes after the ring is cut, since the picture is written as it stands here.
        if (!WriteTexture(folder, base + ".gif", picture, error)) return false;
        // The same two colours change places: 0xd8b040 with 0x6c5820 in the normal picture becomes
        // 0x6c5820 with 0xd8b040 in the pressed one.
        if (s.pressed &&
            !WriteTexture(folder, base + "_.gif", Framed(s.width, s.height, InventoryDarker(s.fill), s.fill), error))
            return false;
        if (s.disabled && !WriteTexture(folder, base + "_d.gif", Framed(s.width, s.height, 0x909090, 0x606060), error))
            return false;
    }
    return true;
}

} // namespace sampledata
