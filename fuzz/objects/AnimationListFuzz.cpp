// The animation list's records from arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "app/YStream.h"
#include "objects/ActionTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CYStream s;
    if (!s.OpenMemory(data, size, false)) return 0;
    s.ReadShort();
    ReadAnimationRecords(s);
    FreeAnimationList();
    return 0;
}
