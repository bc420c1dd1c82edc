#pragma once
// The sample travel map: the portal list (three zones, five towns, their places and
// buildings, every option of the list, and the page the sample room's door opens, with
// the way out to Town Square) and every picture the travel box and the
// building entrance box load, as small procedural GIFs in their stored form.
#include <filesystem>
#include <string>

#include "SampleTextures.h"

namespace sampledata {

// The list's plain token text (the file stores it with every byte complemented).
std::string TravelPortalListText();
// "Interface\portal_list.yb" in its stored form.
std::string TravelPortalList();
// The stand-in server's matching state, as its configuration lines: every place of
// the map held there, the buildings' rooms and shops, the crowding of the zones'
// towns, and the room of the sample account "player".
std::string TravelServerConfig();
// The pictures of the travel and entrance boxes and of the map's buttons.
bool WriteTravelSkins(const std::filesystem::path& folder, std::string* error);

// The legend's mark ("movebox_mark"): a chip beside each of the six lines the box
// writes under it, see-through (the key colour) between them.
RgbImage TravelLegendMark();
// Where a point of a town's ground lies in the travel box: the town maps show the
// 8192 units of a town's side in their 256 pixels, from (13, 24).
struct TravelMapPoint {
    int x, y;
};
TravelMapPoint TownMapPoint(float x, float y);
// The map of a zone page ("z0".."z8", 256 x 248) or a town page ("t0".."t4", 256 x
// 256), with the names of the page's towns or places under their buttons.
RgbImage TravelMapPicture(const std::string& page);

} // namespace sampledata
