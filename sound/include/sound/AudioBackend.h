// The sound device plays its effects through the OS layer's sound-effect output; the
// library knows that output by these names.
#pragma once

#include "platform/audio/AudioOutput.h"
#include "sound/WaveFormat.h"

namespace ysnd {

using platform::audio::IAudioBackend;
using platform::audio::IAudioBuffer;
using platform::audio::kVolumeMax;
using platform::audio::kVolumeMin;

} // namespace ysnd
