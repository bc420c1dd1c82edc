// The flowers standing in vases: a vase furniture of the configuration starts with
// the flowers its line names (kind and count), replicated with the furniture.
#pragma once

#include <cstdint>
#include <string>

#include "GameState.h"

namespace gameserver {

struct VaseFlowers {
    LONG type = 0;
    LONG count = 0; // 0: an empty vase
};

// The flowers in the furniture of that object row (none for a row without).
VaseFlowers VaseFlowersOf(GameState& state, std::int64_t furniture);

} // namespace gameserver

namespace gameserver {

// The account's four flower counts change by `delta` in one slot (0..3); false, and
// nothing changed, for another slot, an unknown account or a count that would fall
// below 0.
bool ChangeFlowers(GameState& state, const std::string& account, int slot, LONG delta);
// One flower of the kind joins the vase furniture of that object row: a vase of
// another kind (or an empty one) then holds this kind alone. False for a row that is
// no furniture.
bool AddFlowerToVase(GameState& state, std::int64_t furniture, LONG kind);

} // namespace gameserver
