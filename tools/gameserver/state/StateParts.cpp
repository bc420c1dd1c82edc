/*
 * Builds the list of state parts by including StateParts.inc twice: first to declare the
 * accessors, then to collect their addresses.
 */
#include "GameState.h"

namespace gameserver {

#define RHM_STATE_PART(name) const StatePart& name##StatePart();
#include "StateParts.inc"
#undef RHM_STATE_PART

std::span<const StatePart* const> StateParts()
{
    static const StatePart* const parts[] = {
#define RHM_STATE_PART(name) &name##StatePart(),
#include "StateParts.inc"
#undef RHM_STATE_PART
    };
    return parts;
}

} // namespace gameserver
