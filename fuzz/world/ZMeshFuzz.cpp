// Z-mesh bytes of both layouts into a model-cache slot (no render context: materials
// get no texture).
#include <cstddef>
#include <cstdint>

#include "FuzzTarget.h"
#include "radedoziraze/KWException.h"
#include "world/ZModel.h"

// Refused files give a warning each; the fuzzer keeps them out of the working folder.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gKWProcessWarning = nullptr;
    return 0;
}

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    ZModelSlot slot;
    slot.scale = 0.02f;
    ReadZMeshBytes(slot, data, size);
    if (slot.state == 1) {
        BeginZPick(1);
    }
    return 0;
}
