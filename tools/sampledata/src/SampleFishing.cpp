#include "SampleFishing.h"

#include <string>

#include "SampleWorlds.h"
#include "ShopSample.h"

namespace sampledata {

std::string SampleFishingServerConfig()
{
    const std::string rod = std::to_string(kSampleRodTemplate), carp = std::to_string(kSampleCarpTemplate);
    // A cast into the lake bites after 3 s and 2 s more; a carp of 20 cm and strength 1
    // tires after one good pull. Town Square and the Pier lie on one ground, so both
    // fish the same lake; a cast onto land or the plaza catches nothing. The rod lasts
    // 30 days; a carp's list price is 2000, so a 20 cm carp sells for 40 gold.
    const std::string carpBite = " result=0 size=0 fish=0 length=20 strength=1 cast=3 bite=2 kind=0\n";
    return "# fishing in the lake: an angler of level 25 (every bite holds) owns the sample rod (it asks for level 2)\n"
           "fishing 1010100001" +
           carpBite + "fishing 1010100002" + carpBite + SampleWaterLines("1010100001") +
           SampleWaterLines("1010100002") +
           "account angler angler level=25\n"
           "appearance angler nick=Angler skin=1\n"
           // The angler's own looks: tanned, with short hair. The skin others see is the
           // cast's; its own client takes it from the tanning cream it carries.
           "item angler Clothing " +
           std::to_string(SampleTemplateId("m_hair_short")) +
           " slot=1\n"
           "item angler SkinCream " +
           std::to_string(SampleTemplateId("skin_cream")) +
           "\n"
           "item angler FishingRod " +
           rod +
           "\n"
           "price " +
           rod +
           " 100 30\n"
           "price " +
           carp +
           " 2000 3\n"
           // The fishing merchant at the Pier, beside the path from the arrival to the
           // water: a man in work clothes, where the shop's merchant is a woman in green.
           "merchant 1010100002 100 at=3077,-5363,71 text=Fishing_merchant\n";
}

} // namespace sampledata
