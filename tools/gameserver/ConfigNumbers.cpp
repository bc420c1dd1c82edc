// The numbers and texts of the configuration lines.
#include <string>

#include "gameserver/GameServer.h"

namespace gameserver {

bool ReadWholeNumber(const std::string& text, std::int64_t& out, std::int64_t high)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoll(text);
    return out <= high;
}

std::string ConfigText(std::string word)
{
    for (char& c : word)
        if (c == '_') c = ' ';
    return word;
}

} // namespace gameserver
