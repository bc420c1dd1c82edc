// The toolkit's tables of functions are handed over whole: a slot left empty would
// skip its part of the drawing in silence, so the first empty one stops the process
// where the table is given, naming the table and the slot.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/Seam.h"

namespace tarvofox_detail {

// `names` names the table's slots in their order.
template <class Table, std::size_t N>
void StopOnEmptySlot(const Table& table, const char* const (&names)[N], const char* seam)
{
    static_assert(std::is_trivially_copyable_v<Table> && sizeof(Table) == N * sizeof(void (*)()),
                  "a name for each slot of a table of function pointers");
    void (*slots[N])();
    std::memcpy(slots, &table, sizeof slots);
    for (std::size_t i = 0; i < N; ++i)
        if (!slots[i]) platform::StopOnMissingSeam((std::string(seam) + ", its slot " + names[i] + ",").c_str());
}

} // namespace tarvofox_detail
