// Z-mesh bytes of both layouts into a model-cache slot (no render context: materials
// get no texture).
#include <cstddef>
#include <cstdint>

#include "world/ZModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZModelSlot slot;
    slot.scale = 0.02f;
    ReadZMeshBytes(slot, data, size);
    if (slot.state == 1) {
        BeginZPick(1);
    }
    return 0;
}
