// The storage line of the configuration: an item lying in a wardrobe or chest from the
// start.
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver {

bool ReadStoredLine(const std::vector<std::string>& words, Options& options, std::string& error)
{
    std::int64_t furniture = 0, templ = 0;
    if (words.size() != 5 || words[1].empty() || !ReadWholeNumber(words[2], furniture, 0xFFFF) || words[3].empty() ||
        !ReadWholeNumber(words[4], templ, 0xFFFFFFFFll)) {
        error = "stored needs a place, a furniture number, a kind and a template";
        return false;
    }
    options.stored.push_back({words[1], static_cast<int>(furniture), words[3], static_cast<DWORD>(templ)});
    return true;
}

} // namespace gameserver
