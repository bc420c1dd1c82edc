// The animation list's records from arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzTarget.h"
#include "app/YStream.h"
#include "objects/ActionTable.h"

int FuzzOneInput(const uint8_t* data, size_t size)
{
    CYStream s;
    if (!s.OpenMemory(data, size, false)) return 0;
    s.ReadShort();
    ReadAnimationRecords(s);
    FreeAnimationList();
    return 0;
}
