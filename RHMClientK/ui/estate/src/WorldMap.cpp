#include "estate/WorldMap.h"

#include <cmath>
#include <cstdio>

#include "platform/PathResolver.h"

namespace {

const std::string& MapNameOf(const PortalInfo& portal)
{
    return portal.displayName.empty() ? portal.title : portal.displayName;
}

// The arrow pointing along +x before it is turned.
constexpr int kArrow[3][8][2] = {
    {{0, 0}, {-7, 4}, {-7, 1}, {-10, 1}, {-10, -1}, {-7, -1}, {-7, -4}, {0, 0}},
    {{0, -1}, {-7, 3}, {-7, 0}, {-10, 0}, {-10, 0}, {-7, 0}, {-7, -3}, {0, -1}},
    {{0, -2}, {-7, 2}, {-7, 0}, {-10, 0}, {-10, 0}, {-7, 0}, {-7, -2}, {0, -2}},
};

// Truncated towards zero like a plain conversion, without leaving the int range for an
// avatar far outside the map.
int ToPixel(float v)
{
    if (!(v == v)) return 0;
    if (v >= 1e9f) return 1000000000;
    if (v <= -1e9f) return -1000000000;
    return static_cast<int>(v);
}

} // namespace

std::string WorldMapTitle(const PortalList& list, int64_t worldCode)
{
    if (worldCode < 0) return std::string();
    char digits[32];
    // The code is held in 64 bits: a ten-digit code does not fit a 32-bit int.
    std::snprintf(digits, sizeof digits, "%.10lld", static_cast<long long>(worldCode));
    const int zone = digits[2] - '0' - 1;
    const int town = digits[4] - '0' - 1;
    const std::string key = "z" + std::to_string(zone) + "_t" + std::to_string(town);
    const PortalInfo* townEntry = FindPortalByKey(list, key);
    if (!townEntry) return std::string();
    const std::string zonePage = PortalKeyField(townEntry->key, 0);
    for (const auto& portal : list) {
        if (portal && platform::EqualsNoCase(PortalKeyField(portal->key, 1), zonePage))
            return MapNameOf(*portal) + " / " + MapNameOf(*townEntry);
    }
    return std::string();
}

MapArrow WorldMapArrow(float avatarX, float avatarGround, float facing, int titleBarHeight)
{
    const float cx = avatarX * 0.03125f + 6.0f;
    const float cy = avatarGround * -0.03125f + static_cast<float>(titleBarHeight);
    const float a = -facing;
    const float c = std::cos(a), s = std::sin(a);
    MapArrow arrow;
    for (int line = 0; line < 3; ++line) {
        for (int i = 0; i < 8; ++i) {
            const float px = static_cast<float>(kArrow[line][i][0]);
            const float py = static_cast<float>(kArrow[line][i][1]);
            arrow[line][i].x = ToPixel(c * px - s * py + cx);
            arrow[line][i].y = ToPixel(c * py + s * px + cy);
        }
    }
    return arrow;
}
