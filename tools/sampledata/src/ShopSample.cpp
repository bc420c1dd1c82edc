// The shops' pictures (framed panels in each dialog's colours; a darker pressed
// picture where a button asks), their language strings and the stand-in server's
// merchants with their goods.
#include "ShopSample.h"

#include <cstdint>
#include <string>

#include "SampleFishing.h"
#include "SampleItems.h"
#include "SampleRoom.h"
#include "SampleTextures.h"
#include "SampleWorldFiles.h"

namespace sampledata {

namespace {

std::uint32_t ShopDarker(std::uint32_t c) { return (c >> 1) & 0x7f7f7f; }
constexpr std::uint32_t kKeyColour = 0xFF00FF; // the renderer's see-through colour

struct ShopSkin {
    const char* name;
    int width, height;
    std::uint32_t fill;
    const char* pressedSuffix; // the pressed picture's suffix, or none
};

// Each head is its dialog's title bar, the width of the dialog and as high as the strip
// above its body, so the title reads on it.
const ShopSkin kShopSkins[] = {
    // The hair shop.
    {"hairbox_head", 216, 24, 0x402c67, nullptr},
    {"hairbox_ad", 208, 31, 0xd0bee7, nullptr},
    {"hairboxunder1", 216, 4, 0x6d6e6c, nullptr},
    {"hairboxunder21", 101, 20, 0xb6a4cb, nullptr},
    {"hairboxunder22", 62, 20, 0xd0bee7, "_"},
    {"hairboxunder23", 5, 20, 0xb6a4cb, nullptr},
    {"hairboxunder24", 39, 20, 0xd0bee7, "_"},
    {"hairboxunder25", 9, 20, 0xb6a4cb, nullptr},
    {"hairboxunder3", 216, 6, 0x6d6e6c, nullptr},
    {"nnmenu_head", 551, 25, 0x0059ad, nullptr},
    // The basket shop.
    {"npc_head", 181, 24, 0x008dfe, nullptr},
    {"barv", 4, 290, 0x63c2e3, nullptr},
    {"detail", 14, 14, 0x87b7e1, nullptr},
    {"big", 14, 14, 0x87b7e1, nullptr},
    {"mini", 14, 14, 0x87b7e1, nullptr},
    {"bag_common1", 40, 16, 0x63c2e3, nullptr},
    {"ds_upper", 40, 16, 0x63c2e3, nullptr},
    {"basket_in", 24, 22, 0x87b7e1, "_pr"},
    {"basket_out", 24, 22, 0x87b7e1, "_pr"},
    {"basket_total", 16, 22, 0x87b7e1, nullptr},
    {"basket_ok", 24, 22, 0x87b7e1, "_pr"},
    {"basket_cancel", 24, 22, 0x87b7e1, "_pr"},
    {"ad1", 173, 31, 0xd8ecf4, nullptr},
    {"ad2", 173, 31, 0xf4ecd8, nullptr},
    {"ad3", 173, 31, 0xecd8f4, nullptr},
    // The second trade window.
    {"deal_head", 196, 24, 0x8592d0, nullptr},
    {"deal_barv", 4, 308, 0x8592d0, nullptr},
    {"deal_barvr", 4, 308, 0x8592d0, nullptr},
    {"deal_up", 16, 9, 0xa5b2f0, nullptr},
    {"deal_down", 16, 9, 0xa5b2f0, nullptr},
    {"deal_btn", 40, 20, 0xa5b2f0, nullptr},
    {"deal_btn_on", 40, 20, 0x6572b0, nullptr},
    {"deal_btm_0", 20, 20, 0x8592d0, nullptr},
    {"deal_btm_1", 20, 20, 0x8592d0, nullptr},
    {"deal_btm_2", 20, 20, 0x8592d0, nullptr},
};

} // namespace

std::uint32_t SampleTemplateId(const std::string& key)
{
    // Templates are numbered from 0 in file order within their kind (the dress, set and
    // flower kinds are groups of their own).
    int counts[256] = {};
    for (const SampleItem& item : SampleItems()) {
        const int kind = item.kind & 0xff;
        if (item.key == key) return (static_cast<std::uint32_t>(kind) << 16) | static_cast<std::uint32_t>(counts[kind]);
        ++counts[kind];
    }
    return 0;
}

bool WriteShopSkins(const std::filesystem::path& folder, std::string* error)
{
    for (const ShopSkin& s : kShopSkins) {
        const std::string base = std::string("Interface/") + s.name;
        if (!WriteTexture(folder, base + ".gif", Framed(s.width, s.height, s.fill, ShopDarker(s.fill)), error))
            return false;
        if (s.pressedSuffix && !WriteTexture(folder, base + s.pressedSuffix + ".gif",
                                             Framed(s.width, s.height, ShopDarker(s.fill), s.fill), error))
            return false;
    }
    // The hair shop's selection frame goes over a 32-pixel icon: a pale rim round a
    // see-through middle.
    if (!WriteTexture(folder, "Interface/hairbox_sel1.gif", Framed(36, 36, kKeyColour, 0xede1f5), error)) return false;
    return true;
}

std::span<const SampleString> ShopSampleStrings()
{
    static const SampleString kStrings[] = {
        {21, "Choose a good first."},
        {23, "The purchase failed."},
        {24, "You bought the flowers."},
        {26, "Flowers cannot be bought now."},
        {28, "You bought %s."},
        {104, "Try a style on first."},
        {288, "%d"},
        {289, "%d p"},
        {440, "Hair shop"},
        {441, "Try on"},
        {442, "Price "},
        {653, "The goods are in your bag."},
        {655, "The basket is empty again."},
        {665, "Shop"},
        {734, "Your level is too low for that."},
        {748, "How many flowers?"},
        {749, "flowers"},
        {950, "Not for sale now."},
        {997, "That dress is for women."},
        {998, "That dress is for men."},
        {1049, "Buy %s for %d gold?"},
    };
    return kStrings;
}

std::string ShopServerConfig()
{
    // One merchant in the player's room, by the sitting corner: the client dresses every
    // shop merchant alike, so a second one there would be her twin (the sample's other
    // merchants fish at the Pier and sell in the arcade's first shop). She stands for
    // the room's shop: the dress, the sets, the hair and the flowers of the sample
    // templates, which the arcade's shop sells too.
    const std::string room = kSampleRoomCode;
    // Gifts and trades start above level 4, for both partners of a trade: demo2 and the
    // angler trade and give each other gifts, and the rod demo2 holds (a rod asks for
    // level 2) is one either can fish with.
    std::string config = "# the shops, and a second account to trade with\n"
                         "account demo2 demo2 level=6 money=5000\n"
                         "appearance demo2 nick=Demo2 sex=1 skin=2\n"
                         // demo2's own looks: dark skin (the cast's for others, the
                         // bronzing cream's for its own client), the shop's shirt and
                         // trousers.
                         "item demo2 SkinCream " +
                         std::to_string(SampleTemplateId("dark_cream")) + "\nitem demo2 Clothing " +
                         std::to_string(SampleTemplateId("m_shirt")) + " slot=3\nitem demo2 Clothing " +
                         std::to_string(SampleTemplateId("m_trousers")) +
                         " slot=6\n"
                         "item demo2 FishingRod " +
                         std::to_string(kSampleRodTemplate) +
                         "\n"
                         "merchant " +
                         room +
                         " 1 at=110,-300,0 text=Merchant\n"
                         // The arcade's first shop, where the taxi to the arcade lands:
                         // its seller stands behind the counter and says where one is.
                         "merchant " +
                         kSampleArcadeFirstShop + " 1 at=256,-200,0 text=Harbour_Bakery\n";
    const std::string set = " set=" + std::to_string(SampleTemplateId("m_suit_set"));
    const std::string womensSet = " set=" + std::to_string(SampleTemplateId("f_blouse_set"));
    const std::string mensSet = " set=" + std::to_string(SampleTemplateId("m_shirt_set"));
    const struct {
        const char* name;
        std::string more;
    } goods[] = {
        // Each at its item file's price: the list shows that price beside the good and
        // the buy question asks the shop's.
        {"m_coat01", " code=G price=30"},
        {"m_suit01", " code=N price=110" + set},
        {"m_hat01", " code=S price=50" + set},
        {"m_hair02", " price=10"},
        {"f_hair01", " price=10"},
        {"f_suit01", " code=L price=110"},
        // The shops' body-kind dress with a set of each, hair of the hair slot, skin
        // cream, and flowers with and without the level flag.
        {"f_blouse", " code=N price=140" + womensSet},
        {"f_skirt", " price=120" + womensSet},
        {"f_gloves", " price=40"},
        {"m_shirt", " code=N price=130" + mensSet},
        {"m_trousers", " price=110" + mensSet},
        {"m_cap", " code=S price=50"},
        {"m_hair_short", " count=0 price=60"},
        {"f_hair_long", " count=0 price=60"},
        {"skin_cream", " price=50"},
        {"flower0", " price=100 flower=0"},
        {"flower2", " price=102 flower=2"},
    };
    for (const std::string& shop : {room, std::string(kSampleArcadeFirstShop)})
        for (const auto& g : goods)
            if (const std::uint32_t id = SampleTemplateId(g.name))
                config += "shop " + shop + " " + std::to_string(id) + g.more + "\n";
    // The arcade's hair shop sells the hair styles alone.
    for (const auto& g : goods)
        if (const std::uint32_t id = SampleTemplateId(g.name);
            id && std::string(g.name).find("hair") != std::string::npos)
            config += "shop " + std::string(kSampleArcadeHairShop) + " " + std::to_string(id) + g.more + "\n";
    // Dress bought here sells back as the inventory asks: a third of the same price,
    // less as its 100 days of life run out. (Hair, cream and flowers are used at once.)
    for (const auto& g : goods) {
        const std::string name = g.name;
        const std::uint32_t id = SampleTemplateId(g.name);
        const std::size_t at = g.more.find(" price=");
        if (!id || at == std::string::npos || name.find("hair") != std::string::npos || name.rfind("flower", 0) == 0 ||
            name.find("cream") != std::string::npos)
            continue;
        config += "price " + std::to_string(id) + " " + std::to_string(std::stol(g.more.substr(at + 7))) + " 100\n";
    }
    return config;
}

} // namespace sampledata
