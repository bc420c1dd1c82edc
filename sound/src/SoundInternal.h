// Shared between the device's source files; not part of the library's interface.
#pragma once

#include <filesystem>
#include <string>

#include "sound/YSoundDevice.h"

namespace ysnd {

// A diagnostic line for the debugger output.
void DebugLine(const char* line);

// The file a name stands for: an absolute name as given, a relative one (with
// backslashes, in any case) below `base`. Empty when the name would leave `base`.
std::filesystem::path ResolveSoundName(const std::string& base, const char* name);

// The system back-ends: OpenAL Soft for effects, FluidSynth for MIDI.
YSoundBackends CreateDefaultBackends(IMidiNoticeSink& notices);

} // namespace ysnd
