#include "replica/ArrivalSpots.h"

#include <cmath>

namespace in_stage_client {

namespace {

constexpr int kRings = 8;
constexpr float kTurn = 6.2831853f;

bool Free(const C3DVector& spot, const std::vector<C3DVector>& taken)
{
    for (const C3DVector& t : taken)
        if (std::hypot(t.x - spot.x, t.y - spot.y) < kPersonalSpace) return false;
    return true;
}

} // namespace

C3DVector FreeSpotNear(const C3DVector& asked, const std::vector<C3DVector>& taken, unsigned start)
{
    if (Free(asked, taken)) return asked;
    for (int ring = 1; ring <= kRings; ++ring) {
        // As many spots on a ring as fit kPersonalSpace apart.
        const int spots = 6 * ring;
        // A unit over, so that a spot of the first ring is clear of somebody standing
        // on the asked one whatever the rounding.
        const float radius = kPersonalSpace * static_cast<float>(ring) + 1.0f;
        for (int k = 0; k < spots; ++k) {
            const int i = static_cast<int>((start + static_cast<unsigned>(k)) % static_cast<unsigned>(spots));
            const float angle = kTurn * static_cast<float>(i) / static_cast<float>(spots);
            const C3DVector spot{asked.x + radius * std::cos(angle), asked.y + radius * std::sin(angle), asked.z};
            if (Free(spot, taken)) return spot;
        }
    }
    // A crowd this thick: the spot asked for is as good as any.
    return asked;
}

} // namespace in_stage_client
