// Language strings that come in runs the client indexes by number: the level-up tip's
// texts per level (and per body for its detail), the card readings of the card table,
// the fishing results, and the few single messages of the main window's events.
#pragma once

#include <span>

#include "SampleStrings.h"

namespace sampledata {

std::span<const SampleString> GameTextSampleStrings();

} // namespace sampledata
