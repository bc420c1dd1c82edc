// The flowers standing in vases: a vase furniture of the configuration starts with
// the flowers its line names (kind and count), replicated with the furniture.
#pragma once

#include <cstdint>

#include "GameState.h"

namespace gameserver {

struct VaseFlowers {
    LONG type = 0;
    LONG count = 0; // 0: an empty vase
};

// The flowers in the furniture of that object row (none for a row without).
VaseFlowers VaseFlowersOf(GameState& state, std::int64_t furniture);

} // namespace gameserver
