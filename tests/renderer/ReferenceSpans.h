// The span fillers as plain per-pixel loops, kept as the reference the renderer's
// faster span loops are compared against pixel for pixel.
#pragma once

#include <tarvofl/flTesting.h>

namespace rtest {

// Runs `setup` over `count` pixels with the renderer's current colour tables and
// returns the span state left behind, like tarvofl::testing::RunSpan.
tarvofl::testing::SpanValues ReferenceSpan(const tarvofl::testing::SpanSetup& setup, unsigned short* colour,
                                           unsigned short* depth, int count);

} // namespace rtest
