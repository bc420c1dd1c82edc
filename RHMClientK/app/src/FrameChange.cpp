#include "app/FrameChange.h"

namespace {
// Set at the start: the first frame has nothing to keep.
bool g_frameChanged = true;
} // namespace

void MarkFrameChanged() { g_frameChanged = true; }

bool TakeFrameChanged()
{
    const bool changed = g_frameChanged;
    g_frameChanged = false;
    return changed;
}
