// The wave format record that travels between the WAVE reader, the converters and
// the audio output (the OS layer's record, platform/audio/AudioOutput.h), and the
// compressed forms the converters turn into PCM.
#pragma once

#include "platform/Types.h"
#include "platform/audio/AudioOutput.h"

namespace ysnd {

using platform::audio::IsPlayablePcm;
using platform::audio::WAVE_FORMAT_PCM;
using platform::audio::YWaveFormat;

inline constexpr WORD WAVE_FORMAT_ADPCM = 0x0002;     // the MS ADPCM form
inline constexpr WORD WAVE_FORMAT_IMA_ADPCM = 0x0011; // the IMA/DVI ADPCM form

} // namespace ysnd
