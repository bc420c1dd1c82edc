#include "SampleRoom.h"

#include <cstdio>
#include <utility>

#include "SampleActingFurniture.h"
#include "ShopSample.h"

namespace sampledata {

std::string SampleRoomServerConfig()
{
    char furniture[512];
    std::snprintf(furniture, sizeof furniture,
                  "furniture %s 0x%X at=230,-200,0 az=4.7124 owner=player appearance=0,1 link=http://127.0.0.1/\n"
                  "furniture %s 0x%X at=290,-220,0 owner=player type2=1\n",
                  kSampleRoomCode, kSampleSofaTemplate, kSampleRoomCode, kSampleLampTemplate);
    // Anna wears her own hair and clothes, so a visitor looks like nobody else there.
    std::string annasClothes;
    for (const auto& [key, slot] : {std::pair{"f_hair_long", 1}, std::pair{"f_blouse", 3}, std::pair{"f_skirt", 6}})
        annasClothes +=
            "item anna Clothing " + std::to_string(SampleTemplateId(key)) + " slot=" + std::to_string(slot) + "\n";
    // And the player holds a few things: a hat, gloves and an apple of the shops', and
    // a tarot card to read.
    std::string playersThings;
    for (const auto& [kind, key] : {std::pair{"Clothing", "m_hat01"}, std::pair{"Clothing", "m_gloves"},
                                    std::pair{"FoodItem", "apple"}, std::pair{"TaroCard", "tarot_card"}})
        playersThings += std::string("item player ") + kind + " " + std::to_string(SampleTemplateId(key)) + "\n";
    return std::string("# the worlds of the places, and the player's room furnished\n"
                       "account anna anna\n"
                       "appearance anna nick=Anna sex=2 at=260,-280,0 az=3.14\n") +
           annasClothes + playersThings +
           "environment 1010100001 world=0 title=Town_Square\n"
           "environment " +
           kSampleRoomCode + " world=" + std::to_string(kSampleRoomWorld) +
           " title=Sea_view owner=player floor=" + kSampleRoomFloor + kSampleRoomLight + "\n" + furniture +
           "resident anna " + kSampleRoomCode + "\n" + SampleStudioServerConfig();
}

} // namespace sampledata
