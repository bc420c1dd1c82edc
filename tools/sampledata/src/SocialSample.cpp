/*
 * Builds the sample data behind the social dialogs: their pictures, their language strings, one
 * registry setting and a piece of the server's config text. SocialPictures draws the whole picture
 * list in memory, and both the name listing and the writer call it, so the names given out and the
 * pictures written come from one source. WriteSocialSample puts the pictures on disk first and
 * goes on to the registry value only if that worked. The strings are handed out as a view of a
 * constant table, and SocialServerConfig returns its text without writing anything itself.
 */
#include "SocialSample.h"

#include <cstdint>

#include "InterfaceArt.h"
#include "SampleTextures.h"
#include "platform/Registry.h"

namespace sampledata {

namespace {

// Buttons come in pairs: normal, pressed ("_") and, where the dialogs ask, disabled ("_d").
// The jail button's plates ("black_...") are light: the button writes its word on them.
const FramedSkin kSocialSkins[] = {
    {"new_ava_header", 219, 27, 0x0a1a53, 0x050d27},
    {"new_ava_minititle", 40, 27, 0x0a1a53, 0x050d27},
    {"new_ava_levelup", 46, 18, 0xf0c040, 0x806010},
    {"new_ava_save", 34, 17, 0x74aebc, 0x1f3038},
    {"new_ava_save_", 34, 17, 0xb4d3db, 0x1f3038},
    {"new_ava_flo1", 19, 15, 0xe04060, 0x601020},
    {"new_ava_flo2", 19, 15, 0xf0e040, 0x606010},
    {"new_ava_flo3", 19, 15, 0x8040e0, 0x301060},
    {"new_ava_flo4", 19, 15, 0xf0f0f0, 0x808080},
    {"new_ava_star", 12, 12, 0xf8d030, 0x806010},
    {"new_ava_star_", 12, 12, 0xd0d0d0, 0x808080},
    {"new_ava_bar1", 2, 8, 0xe04060, 0xe04060},
    {"new_ava_bar2", 2, 8, 0xf0c020, 0xf0c020},
    {"new_ava_bar3", 2, 8, 0x8040e0, 0x8040e0},
    {"new_ava_bar4", 2, 8, 0x40a0e0, 0x40a0e0},
    {"new_ava_levelbar", 1, 10, 0x40c040, 0x40c040},
    {"register_friend", 58, 18, 0x3070c0, 0x103060},
    {"register_friend_", 58, 18, 0x60a0f0, 0x103060},
    {"register_friend_d", 58, 18, 0x909090, 0x606060},
    {"partyregist", 58, 18, 0x30a050, 0x105020},
    {"partyregist_", 58, 18, 0x60d080, 0x105020},
    {"partyregist_d", 58, 18, 0x909090, 0x606060},
    {"partyInfo", 58, 18, 0xc07030, 0x603010},
    {"partyInfo_", 58, 18, 0xf0a060, 0x603010},
    {"partyInfo_d", 58, 18, 0x909090, 0x606060},
    {"partyregiston", 58, 18, 0x30c0a0, 0x106050},
    {"partyregiston_", 58, 18, 0x70f0d0, 0x106050},
    {"partyregistoff", 58, 18, 0xc03060, 0x601030},
    {"partyregistoff_", 58, 18, 0xf070a0, 0x601030},
    {"black_normal", 34, 17, 0xd8d8d8, 0x101010},
    {"black_press", 34, 17, 0xa8a8a8, 0x101010},
    {"black_normal_d", 34, 17, 0x909090, 0x606060},
    // The details button's picture is a small square before its word, which the
    // button's 72 pixels hold beside it.
    {"detailuserinfoi", 16, 18, 0x5060a0, 0x202850},
    {"detailuserinfoi_", 16, 18, 0x90a0e0, 0x202850},
    {"detailuserinfoi_d", 16, 18, 0x909090, 0x606060},
    {"party_header", 220, 26, 0x141414, 0x0a220a},
    {"party_center", 220, 96, 0xbaeac0, 0x6b926b},
    {"party_bottom", 220, 38, 0xa3d3a3, 0x6b926b},
    {"party_arrow", 10, 10, 0xf0c040, 0x806010},
    {"party_arrowd", 10, 10, 0x6b926b, 0x0a220a},
    {"partyrelease", 58, 18, 0xc04040, 0x601010},
    {"partyrelease_", 58, 18, 0xf08080, 0x601010},
    {"partyrelease_d", 58, 18, 0x909090, 0x606060},
    {"partyinforefresh", 58, 18, 0x40a0c0, 0x105060},
    {"partyinforefresh_", 58, 18, 0x80d0f0, 0x105060},
    {"partyinforefresh_d", 58, 18, 0x909090, 0x606060},
    {"DetailUserInfo", 58, 18, 0x5060a0, 0x202850},
    {"DetailUserInfo_", 58, 18, 0x90a0e0, 0x202850},
    {"DetailUserInfo_d", 58, 18, 0x909090, 0x606060},
    {"skillbox_head", 101, 23, 0x0a1a53, 0x050d27},
    {"skillbox_bg", 93, 235, 0xdfe8f0, 0x7f8aa6},
    {"skillbox_numberbox", 16, 11, 0x203060, 0x101830},
    {"skillbox_give", 76, 21, 0x74aebc, 0x1f3038},
    {"skillbox_give_", 76, 21, 0xb4d3db, 0x1f3038},
    {"logininfo_head", 226, 10, 0x5d8a65, 0x2c4a33},
    {"logininfo_left", 5, 134, 0x5d8a65, 0x2c4a33},
    {"logininfo_right", 6, 134, 0x5d8a65, 0x2c4a33},
    {"logininfo_bottom", 226, 5, 0x5d8a65, 0x2c4a33},
    {"officialbb_close", 9, 9, 0xc04040, 0x601010},
    {"new_room_header", 300, 25, 0x0a1a53, 0x050d27},
    {"new_room_confirm", 40, 20, 0x30a050, 0x105020},
    {"new_room_confirm_", 40, 20, 0x60d080, 0x105020},
    {"new_room_cancel", 40, 20, 0xc04040, 0x601010},
    {"new_room_cancel_", 40, 20, 0xf08080, 0x601010},
    {"ci_l_bar", 40, 520, 0x1a392b, 0x0d1c15},
    {"ci_tarvo", 200, 60, 0x2b5a43, 0x1a392b},
    {"ci_r_bar", 40, 520, 0x1a392b, 0x0d1c15},
    {"ci_title", 420, 24, 0x2b5a43, 0x1a392b},
    {"ci_btn_1", 40, 40, 0x2b5a43, 0x1a392b},
    {"ci_man", 40, 40, 0x3070c0, 0x103060},
    {"ci_man_on", 40, 40, 0x60a0f0, 0x103060},
    {"ci_woman", 40, 40, 0xc04070, 0x601030},
    {"ci_woman_on", 40, 40, 0xf080b0, 0x601030},
    {"ci_btn_2", 20, 40, 0x2b5a43, 0x1a392b},
    {"ci_w", 30, 40, 0xf0e0d0, 0x807060},
    {"ci_w_on", 30, 40, 0xfff8f0, 0x807060},
    {"ci_y", 30, 40, 0xe0c080, 0x806030},
    {"ci_y_on", 30, 40, 0xf8e0a0, 0x806030},
    {"ci_b", 30, 40, 0x805030, 0x402010},
    {"ci_b_on", 30, 40, 0xa07050, 0x402010},
    {"ci_btn_sli", 190, 40, 0x2b5a43, 0x1a392b},
    {"ci_btn_s_btn", 10, 10, 0xf0f0f0, 0x808080},
    {"ci_bottom", 420, 26, 0x2b5a43, 0x1a392b},
    {"ci_title_r", 300, 24, 0x2b5a43, 0x1a392b},
    {"ci_save", 100, 40, 0x30a050, 0x105020},
    {"ci_save_on", 100, 40, 0x60d080, 0x105020},
    {"ci_btn_m", 40, 40, 0x2b5a43, 0x1a392b},
    {"ci_exit", 100, 40, 0xc04040, 0x601010},
    {"ci_exit_on", 100, 40, 0xf08080, 0x601010},
    {"ci_btn_r", 60, 40, 0x2b5a43, 0x1a392b},
    {"ci_bottom_r", 300, 26, 0x2b5a43, 0x1a392b},
    {"ci_border_l", 40, 80, 0x1a392b, 0x0d1c15},
    {"ci_nick", 120, 80, 0x2b5a43, 0x1a392b},
    {"ci_nick_field", 200, 80, 0xdfe8e0, 0x1a392b},
    {"ci_nick_r", 40, 80, 0x2b5a43, 0x1a392b},
    {"ci_nick_bar", 360, 80, 0x2b5a43, 0x1a392b},
    {"ci_border_r", 40, 80, 0x1a392b, 0x0d1c15},
};

// The twelve skill icons, each in a colour of its own: normal, pressed ("_") a shade
// lighter, disabled ("_d") grey.
constexpr std::uint32_t kSkillColours[12] = {0xe04060, 0xf0a020, 0xf0e040, 0x60c040, 0x30a0a0, 0x3070c0,
                                             0x8040e0, 0xc040c0, 0xa06030, 0x40e0c0, 0xe0e0e0, 0xf06030};

// Entries are grouped by dialog and not sorted by number (44 comes after 209, 746 after 1016), so
// a search must not rely on their order. No number appears twice here or in the shops' table.
// Texts with %s or %d are printf-style patterns: a new wording has to keep the same placeholders
// in the same order, such as the name, days and hours of 114. The space at the start of texts like
// " left the party." is part of the text, as a name is meant to stand before it.
constexpr SampleString kSocialStrings[] = {
    // The profile box.
    {700, "Level"},
    {701, "Lv."},
    {703, "Role"},
    {704, "Flower points"},
    {705, "Lover"},
    {706, "Friend"},
    // A title with its step ("Grower/Leaf") fits the box's 87-pixel title label.
    {707, "Seed"},
    {708, "Leaf"},
    {709, "Bud"},
    {710, "Stem"},
    {711, "Fern"},
    {712, "Lily"},
    {713, "Iris"},
    {714, "Rose"},
    {1012, "Sower"},
    {1013, "Grower"},
    {1014, "Florist"},
    {1015, "Sage"},
    {1016, "Master"},
    {746, "Game master"},
    {747, "Guide"},
    {753, "%s's profile"},
    {754, "(hidden)"},
    {1001, "Mate"},
    {1002, "Houses"},
    {1056, "Jail"},
    {1058, "Details"},
    {1059, "%s takes no party invitations."},
    {243, "Staff: game master"},
    {245, "Staff: senior guide"},
    {246, "Staff: guide"},
    {255, "Staff: helper"},
    {256, "Staff: trainee"},
    // The party dialog.
    {627, " invites you to a party. Join?"},
    {628, "The party has ended."},
    {629, " left the party."},
    {633, " joined the party."},
    {634, "The party is full."},
    {724, "That avatar is in another party."},
    {725, " turned down the invitation."},
    {726, "That avatar is not here."},
    {727, "The invitation was withdrawn."},
    // The skill box.
    {1371, "That avatar cannot take skills now."},
    {1372, "That avatar has had enough skills today."},
    {1373, "That avatar is too far away."},
    {1374, "No uses of this skill are left."},
    {1375, "The skill does not work on that avatar."},
    {1381, "Skills"},
    {1382, "Cheer switch"},
    {1383, "Smile"},
    {1384, "Wave"},
    {1385, "Dance"},
    {1386, "Hug"},
    {1387, "Clap"},
    {1388, "Bow"},
    {1389, "Sing"},
    {1390, "Bless"},
    {1391, "Sparkle"},
    {1392, "Rainbow"},
    {1393, "Fireworks"},
    {1394, "Choose a skill first."},
    {1395, "Skills go to avatars."},
    {1396, "Wait a little before the next skill."},
    // The location card and the jail box.
    {204, "%s"},
    {205, "Visitors today: %d"},
    {206, "Visitors in all: %d"},
    {207, "People here: %d"},
    {208, "PM %d o'clock"},
    {209, "%02d-%02d-%02d AM %d:%02d"},
    {44, "%s asks you to go to jail. Go?"},
    {113, "Send %s to jail"},
    {114, "Send %s to jail for %d days and %d hours?"},
    {241, "Jail"},
    {247, "Days"},
    {248, "Hours"},
    {249, "%s h"},
    {250, "%s d"},
    // The character editor.
    {559, "Change the sex? The dress goes."},
    {560, "Give the character a name."},
    {561, "The character is saved."},
};

// Draws every picture anew on each call, the framed ones of the table first and the twelve skill
// icons after them. The caller owns the list. A picture added here reaches both the name list and
// the folder without another change.
std::vector<NamedPicture> SocialPictures()
{
    std::vector<NamedPicture> pictures;
    AddFramed(pictures, kSocialSkins);
    // Each skill's picture shows what it does (its tool tip names it), no two alike:
    // cheer switch, smile, wave, dance, hug, clap, bow, sing, bless, sparkle, rainbow
    // and fireworks.
    constexpr Pictogram kSkillPictures[12] = {Pictogram::Bulb,      Pictogram::Smiley, Pictogram::Figure,
                                              Pictogram::Party,     Pictogram::Heart,  Pictogram::Bubble,
                                              Pictogram::ArrowDown, Pictogram::Shout,  Pictogram::Flower,
                                              Pictogram::Sparkle,   Pictogram::Lines,  Pictogram::Star};
    // k counts from 1 because it is part of the picture's name, while both tables count from 0,
    // hence the k - 1. Icon k belongs to string 1381 + k: icon 1 is the bulb for 1382, "Cheer
    // switch", and icon 12 the star for 1393, "Fireworks". Moving an entry in one of the tables
    // means moving it in the others.
    for (int k = 1; k <= 12; ++k) {
        // The lighter shade is halfway to white: each channel is halved and 0x80 added, so
        // 0xe04060 becomes 0x702030 and then 0xf0a0b0. The mask drops the bit that an odd channel
        // would shift down into its neighbour. A halved channel is at most 0x7f, so the sum stays
        // within 0xff and never carries into the next channel.
        const std::uint32_t c = kSkillColours[k - 1], light = (c >> 1 & 0x7f7f7f) + 0x808080;
        // Has to be taken before AddButton, which appends this icon's pictures: it marks where
        // they begin.
        const std::size_t first = pictures.size();
        AddButton(pictures, "skillbox_icon" + std::to_string(k), 38, 38, c, light, 0x202020, true);
        // Draws the same white sign on each picture the button just added, however many states
        // that is, and leaves the earlier pictures alone. The numbers fit the 38-pixel icon (6 +
        // 26 + 6), so a new icon size needs new numbers here too.
        for (std::size_t i = first; i < pictures.size(); ++i)
            DrawPictogram(pictures[i].image, kSkillPictures[k - 1], 6, 6, 26, 26, 0xFFFFFF);
    }
    return pictures;
}

} // namespace

// The view points into a constant table that lives as long as the program, so callers may keep it
// and nothing is copied.
std::span<const SampleString> SocialSampleStrings() { return kSocialStrings; }

// Draws the full set just to read the names from it, which costs more than a separate list of
// names but cannot drift from what WriteSocialSample writes.
std::vector<std::string> SocialSamplePictureNames() { return PictureNames(SocialPictures()); }

// Returns true only if the pictures and the registry value were both written. If just the registry
// part fails, the pictures already written stay in the folder.
bool WriteSocialSample(const std::filesystem::path& folder, std::string* error)
{
    // Leaves before the registry files are set, so there is nothing to put back on this path.
    if (!WriteInterfacePictures(folder, SocialPictures(), error)) return false;
    // The report page joins the installation's settings.
    platform::SetRegistryFiles(folder / "settings.reg", folder / ".sample-user.reg");
    // Null until the key is open, which is what the close below tests. From here on a failure is
    // carried in ok instead of returning at once, so that closing the key, resetting the registry
    // files and removing the user file happen either way.
    HKEY key = nullptr;
    // Opens the key if it already exists and creates it otherwise, so running the tool again over
    // the same folder works the same way.
    bool ok = RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brimvale\\VIDaziv_A", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
    // Held in a string for its length: the size given for a REG_SZ value counts the closing null,
    // hence size() + 1 below. A page address of 20 characters is stored as 21 bytes.
    const std::string page = kSampleReportPage;
    if (ok)
        ok = RegSetValueExA(key, "BlockReportPage", 0, REG_SZ, reinterpret_cast<const BYTE*>(page.c_str()),
                            static_cast<DWORD>(page.size() + 1)) == ERROR_SUCCESS;
    // Tests key and not ok, because the key is also open when setting the value has failed.
    if (key) RegCloseKey(key);
    // Comes after the close, while the key's own files are still the ones set. Without it the
    // sample's files would stay set for registry calls made later in the same program.
    platform::SetRegistryFiles({}, {});
    // With an error code, remove does not throw, and a file that was not there is no error. The
    // result is ignored on purpose: a leftover user file does not make the sample fail.
    std::error_code ec;
    std::filesystem::remove(folder / ".sample-user.reg", ec);
    // One message covers both the failed key and the failed value. The caller may pass no error
    // string.
    if (!ok && error) *error = "cannot write the report page setting";
    return ok;
}

// Each command is a line of its own with its fields parted by spaces, so a value writes its spaces
// as underscores, as in Flower_lover. A new line needs its closing \n, or the next command runs
// into it.
std::string SocialServerConfig()
{
    std::string lines = "# staff of ranks 1 to 5 in Town Square, two profiles, two friends and a message\n";
    // Writes three lines for each rank, the account before the lines that refer to it. Rank 3
    // gives account staff3, nick Staff_3 at 380,-300,0 and grade=3. The 60 * rank sets the five
    // side by side, from 260 to 500, so that they do not stand on one spot.
    for (int rank = 1; rank <= 5; ++rank) {
        const std::string id = "staff" + std::to_string(rank);
        lines += "account " + id + " staff\nappearance " + id + " nick=Staff_" + std::to_string(rank) +
                 " at=" + std::to_string(200 + 60 * rank) + ",-300,0\nstaff 1010100001 " + id +
                 " grade=" + std::to_string(rank) + "\n";
    }
    // The ties between the two run both ways and are written out twice: each profile names the
    // other as mate, and each has a friend line for the other. Change them in pairs. No account
    // line for player or anna is written here, so the config has to get those two accounts from
    // elsewhere. Houses are parted by slashes, and anna's are left empty.
    lines += "profile player role=Flower_lover points=120,80,40,0 lover=55 friend=230 ratio=42.5 mate=anna "
             "houses=Sea_view/Hill_top/\n"
             "profile anna role=Gardener points=300,10,10,10 lover=70 friend=12 ratio=7.25 mate=player houses=\n"
             // The player's phone has a friend on its friends page: Anna, and she has the player.
             "friend player Friends anna\nfriend anna Friends player\n"
             // ...and a message from her on its messages page, unread until it is opened.
             "message player anna 2026-05-06T09:30 Hello!_I_am_waiting_for_you_in_your_room.\n";
    return lines;
}

} // namespace sampledata
