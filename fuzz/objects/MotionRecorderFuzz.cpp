// A motion recording from arbitrary bytes, played back onto a plain object and
// written out again.
#include <cstddef>
#include <cstdint>

#include "FuzzTarget.h"
#include "objects/MotionRecorder.h"
#include "objects/SceneryItems.h"

int FuzzOneInput(const uint8_t* data, size_t size)
{
    DWORD now = 0;
    CYMotionRecorder r([&now] { return now; });
    r.Parse(data, size);
    CYZMeshItemObject object("Fuzz");
    for (int i = 0; i < 4; ++i) {
        now += 250;
        r.Play(object);
    }
    (void)r.Serialise();
    return 0;
}
